#pragma once

#include "basedlg.h"

#include <QList>
#include <QStringList>

class PlcDiagnosisJob;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

// One error register of the diagnosis: number, last code stored, level (1 serious,
// 2 moderate, 3 minor) and its name in both languages.
struct faultRegisterInfo
{
    QString reg;
    int value = 0;
    int level = 3;
    QString textEn;
    QString textZh;
};

// "PLC Diagnosis": reads the controller's error registers over and over (from the
// controller, the online monitor or the simulator), lists the errors that are set and
// mirrors the RUN and ERROR lamps; runs and stops the controller, opens storage
// clean-up, the clock, the help of an error and the program at the faulting step.
class faultDiagnosisDlg : public baseDlg
{
    Q_OBJECT
public:
    // At most this many rows stay in the table; longer lists are cut to the registers.
    static constexpr int kRows = 5;

    explicit faultDiagnosisDlg(QWidget *parent = nullptr);
    ~faultDiagnosisDlg() override;

    // Full mode: the control panel shown and the reading started; exec() runs this and
    // then the modal loop.
    void beginFullMode();
    int exec() override;
    void showDiagnosis();

    bool isRunning() const { return running; }
    bool isMonitorMode() const { return monitorMode; }
    const QList<faultRegisterInfo> &errorRegisters() const { return registers; }
    QTableWidget *errorTable() const { return m_table; }
    QString runLampStyle() const;
    QString errorLampStyle() const;
    QString powerLampStyle() const;

    static QString greenStyle();
    static QString darkStyle();
    static QString redStyle();

signals:
    // Open the program that holds this step and move to it.
    void jumpToFault(int step);

public slots:
    void updateErrorInfoTable(const QStringList &list);
    void onCurBtnSlot();
    void onJumpBtnSlot();
    void onHelpBtnSlot();
    void onRunBtnSlot();
    void onStopBtnSlot();
    void onRAMClearBtnSlot();
    void onTimeSetBtnSlot();
    void simulaterFaultDiagnosisSlot();
    void onDgsStartOrStopBtnSlot();

    // Escape ends the dialog without a close event: the reading stops here as well.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initErrorRegisters();
    void clearTable();
    void startDiagnosis();
    void stopDiagnosis();
    void addErrorRow(int level, int code, const QString &step, const QString &text);
    QString registerText(int index) const;
    void runOrStop(bool run);

    QTableWidget *m_table;
    QPushButton *m_startStopButton;
    QWidget *m_controlPanel;
    QLabel *m_powerLamp;
    QLabel *m_runLamp;
    QLabel *m_battLamp;
    QLabel *m_errorLamp;
    QPushButton *m_ramClearButton;
    QPushButton *m_timeSetButton;
    QTimer *m_pollTimer;
    PlcDiagnosisJob *m_job;
    bool running = false;
    bool monitorMode = false;
    bool m_rz50 = false;
    QStringList lastList;
    QList<faultRegisterInfo> registers;
};
