#pragma once

#include "basedlg.h"

#include <QStringList>

class QListWidget;

// "Reg value write": the registers of the element under the cursor, to be written on
// the controller while monitoring.
class writeRegDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit writeRegDlg(QWidget *parent = nullptr);
    // Fills the register list from an element's operands; constants are left out.
    void setOperands(const QStringList &operands);
    QStringList registers() const;
    void retranslateUi();

private:
    QListWidget *m_list;
};
