#pragma once

#include "basedlg.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The go-to dialog: a network (function blocks only), a row and a column. Entries out
// of range are corrected in their field instead of going.
class gotoDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit gotoDlg(QWidget *parent);

    // Shows or hides the network number field.
    void setNetworkMode(bool on);
    bool isNetworkMode() const { return m_networkMode; }
    // Fills the three fields.
    void setPosition(int network, int row, int column);
    // The number of networks of the active function-block window (0 when none is
    // active), asked at each Go in network mode; without it networks have no limit.
    void setNetworkLimitQuery(std::function<int()> query) { m_networkLimit = std::move(query); }
    QLineEdit *networkField() const { return m_network; }
    QLineEdit *rowField() const { return m_row; }
    QLineEdit *columnField() const { return m_column; }
    QPushButton *gotoButton() const { return m_goButton; }

public slots:
    void retranslate();
    void gotoSlot();
    void go() { gotoSlot(); }

signals:
    void gotoIndex(int no, int row, int col);

private:
    QLabel *m_networkLabel;
    QLineEdit *m_network;
    QLabel *m_rowLabel;
    QLineEdit *m_row;
    QLabel *m_columnLabel;
    QLineEdit *m_column;
    QPushButton *m_goButton;
    QPushButton *m_closeButton;
    bool m_networkMode = false;
    std::function<int()> m_networkLimit;
};
