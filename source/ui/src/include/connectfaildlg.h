#pragma once

#include "basedlg.h"

// The "Connection Fail" box: why an exchange with the controller failed, for the
// reason code the link reported (0 link could not be opened, 1 other controller
// model, 2 send failed, 3 no or short reply, 4 wrong reply, 5 protected registers).
// Built, run modally and destroyed for each report.
class connectFailDlg : public baseDlg
{
    Q_OBJECT
public:
    connectFailDlg(int reason, QWidget *parent);
    ~connectFailDlg() override;

private:
    // The help lines for a code: the heading first, then the reason lines. The link
    // type decides the lines of code 0 (4 Ethernet, anything else serial).
    static QStringList helpLines(int reason, int linkType);
    void initUi();

    int m_reason;
};
