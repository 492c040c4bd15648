#pragma once

#include "basedlg.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The property of an interrupt program: its name and what triggers it (an input edge,
// a timer period, a counter or an analog interrupt). The code is the preview's last
// four characters ("I" and three digits).
class InterruptPropertyDlg : public baseDlg
{
    Q_OBJECT
public:
    InterruptPropertyDlg(const QString &title, QWidget *parent = nullptr);
    ~InterruptPropertyDlg() override;

    // The name, selected after its "INT_" prefix.
    void setOldName(const QString &name);
    // Presets the kind from a code such as I001; a code that is not "I" and three
    // characters leaves the dialog as built.
    void setInterruptKind(const QString &code);
    // "<name>(<code>)"; "Not set" keeps the old code.
    QString applyToProgram() const;

    // For the caller's checks and the tests.
    QString previewText() const;
    QString checkedKind() const;
    QComboBox *numberList() const { return m_number; }
    QComboBox *edgeList() const { return m_edge; }
    QSpinBox *periodBox() const { return m_period; }
    QGroupBox *detailGroup() const { return m_detail; }
    QRadioButton *kindButton(const QString &objectName) const;
    QPushButton *okButton() const { return m_ok; }

signals:
    // repeat comes preset to true; the receiver clears it when the text is free.
    void checkRepeatName(int type, QString name, bool *repeat);

public slots:
    void confirmSlot();
    void buttonGroupSlot(int index);
    void numBoxChanged(QString text);
    void edgeBoxChanged(QString text);
    void spinBoxChanged(int value);

private:
    QString code() const;
    void setPreview(const QString &text);

    QLineEdit *m_name;
    QLabel *m_preview;
    QButtonGroup *m_kinds;
    QComboBox *m_number;
    QComboBox *m_edge;
    QGroupBox *m_detail;
    QLabel *m_unit;
    QSpinBox *m_period;
    QPushButton *m_ok;
    QString m_oldName;
    QString m_oldCode;
};
