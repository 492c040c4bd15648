#pragma once

#include "basedlg.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Project Type Modify": confirms that the whole project changes between ladder
// language and SFC language. The choice that applies to the project is the one offered.
class projectTypeModifyDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit projectTypeModifyDlg(QWidget *parent);
    void retranslate();
    // OK, which confirms the one possible change.
    QPushButton *modifyButton() const { return m_modify; }
    QRadioButton *toSfcChoice() const { return m_toSfc; }
    QRadioButton *toLadderChoice() const { return m_toLadder; }

public slots:
    void onConfirm();

private:
    QGroupBox *m_box;
    QRadioButton *m_toSfc;
    QRadioButton *m_toLadder;
    QPushButton *m_modify;
    QPushButton *m_cancel;
};
