#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

// The go-to dialog: a network (function blocks only), a row and a column.
class gotoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit gotoDlg(QWidget *parent);

    // Shows or hides the network number field.
    void setNetworkMode(bool on);
    bool isNetworkMode() const { return m_networkMode; }
    void setPosition(int network, int row, int column);
    // The number of networks of the active window, asked at each Go in network mode: a
    // larger network number is brought down to it instead of going.
    void setNetworkLimitQuery(std::function<int()> query) { m_networkLimit = std::move(query); }
    void retranslate();

public slots:
    // Emits gotoIndex with the fields.
    void go();

signals:
    void gotoIndex(int no, int row, int col);

private:
    QLabel *m_networkLabel;
    QSpinBox *m_network;
    QLabel *m_rowLabel;
    QSpinBox *m_row;
    QLabel *m_columnLabel;
    QSpinBox *m_column;
    QPushButton *m_goButton;
    QPushButton *m_closeButton;
    bool m_networkMode = false;
    std::function<int()> m_networkLimit;
};
