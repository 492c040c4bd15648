#pragma once

#include "basedlg.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// The PID instruction wizard: the parameter block of a PID instruction, the contact that
// writes it and the contact that runs the instruction. "Confirm" turns the form into an
// instruction list (lines of type code and operands) for the active program editor.
class PIDConfigureDlg : public baseDlg
{
    Q_OBJECT
public:
    PIDConfigureDlg(QString title, QWidget *parent);
    ~PIDConfigureDlg() override;

    // Replaces list with the lines built by the last "Confirm" (empty before).
    void getInstructionList(QList<QStringList> &list) const;

    static int conditionTypeCode(const QString &condition);
    // The model's MOV and PID codes (the RZ50 family numbers them apart).
    static int moveTypeCode();
    static int pidTypeCode();

    // The form, for tests and the screenshot.
    QTableWidget *parameterTable() const { return m_table; }
    QComboBox *triggerConditionBox() const { return m_trigCond; }
    QComboBox *triggerDeviceBox() const { return m_trigDevice; }
    QSpinBox *triggerNumberBox() const { return m_trigNumber; }
    QComboBox *configConditionBox() const { return m_cfgCond; }
    QComboBox *configDeviceBox() const { return m_cfgDevice; }
    QSpinBox *configNumberBox() const { return m_cfgNumber; }
    QSpinBox *targetBox() const { return m_targetBox; }
    QSpinBox *currentBox() const { return m_currentBox; }
    QSpinBox *configureBox() const { return m_configureBox; }
    QSpinBox *outBox() const { return m_outBox; }
    // Row 1..6's radio of that choice (0 first, 1 second, 2 third).
    QRadioButton *radio(int row, int choice) const;
    QSpinBox *valueBox(int row) const;
    bool isRowEnabled(int row) const;

public slots:
    void samplValueSlot(int value);
    void targetValueSlot(int value);
    void currentValueSlot(int value);
    void outValueSlot(int value);
    void configureSlot(int value);
    void actionPositiveSlot(bool check);
    void inAlarmSlot(bool check);
    void outAlarmSlot(bool check);
    void actionValueSlot(bool check);
    void ULSetSlot(bool check);
    void onModeChanged(int id);
    void PIDInsTriggerConditionSlot(QString condition);
    void PIDParameterSettingConditionSlot(QString condition);
    void regInsSlot(QString device);
    void regConfigSlot(QString device);
    void confirmSlot();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void setTriggerDeviceList(const QStringList &devices);
    void setConfigDeviceList(const QStringList &devices);
    void setRowEnabled(int row, bool enabled);
    void relabel();
    void fitColumns();
    void stretchNotes(); // the notes column fills the table, never narrower than its texts
    QString contactOperand(const QComboBox *device, const QSpinBox *number) const;

    int m_samplingTime = 0;
    int m_counterAction = 0;
    int m_inAlarm = 0;
    int m_outAlarm = 0;
    int m_selfTuning = 0;
    int m_limits = 0;
    int m_mode = 0;
    int m_target = 0;
    int m_current = 0;
    int m_blockStart = 0;
    int m_output = 0;
    QList<QStringList> m_result;
    int m_notesWidth = 0;

    QComboBox *m_trigCond = nullptr;
    QComboBox *m_trigDevice = nullptr;
    QSpinBox *m_trigNumber = nullptr;
    QComboBox *m_cfgCond = nullptr;
    QComboBox *m_cfgDevice = nullptr;
    QSpinBox *m_cfgNumber = nullptr;
    QSpinBox *m_targetBox = nullptr;
    QSpinBox *m_currentBox = nullptr;
    QSpinBox *m_configureBox = nullptr;
    QSpinBox *m_outBox = nullptr;
    QTableWidget *m_table = nullptr;
    QRadioButton *m_radios[7][3] = {};
    QButtonGroup *m_modeGroup = nullptr;
};
