#pragma once

#include <QDialog>

class Ui_WarmStartDlg;

// "Warm Start": restarts the connected controller's CPU and waits until it answers on
// the link again.
class WarmStartDlg : public QDialog
{
    Q_OBJECT
public:
    explicit WarmStartDlg(QWidget *parent);
    ~WarmStartDlg() override;

    Ui_WarmStartDlg *form() const { return ui; }

public slots:
    void onBtnExecuteClicked();
    void onBtnCloseClicked();
    void onTimeOut();

private:
    Ui_WarmStartDlg *ui;
    bool m_timedOut = false;
    bool m_running = false;
};
