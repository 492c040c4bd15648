/*
 * Declares the dialog that downloads a configuration file to the PLC and the progress window it
 * owns, which the dialog fills from status signals while the transfer runs.
 */
#pragma once

#include "basedlg.h"
#include "enirecords.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Progress window of an EtherCAT configuration transfer (download or upload).
class EtherCatChildDlg : public baseDlg
{
    Q_OBJECT
public:
    EtherCatChildDlg(const QString &mode, QWidget *parent);

    void setProgress(float value);
    QProgressBar *progressBar() const { return m_progressBar; }
    QString message() const;

signals:
    void etherCatSig(EtherCATInfo_RENI readEniCfig);

public slots:
    void closeChildSlot();

private:
    QString m_mode;
    QLabel *m_messageLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_closeButton = nullptr;
};

// Sends an ENI file to the controller (operation 32) and follows the transfer.
class downEtherCatConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    downEtherCatConfigDlg(const QString &path, QWidget *parent);
    ~downEtherCatConfigDlg() override;

    QString statusText() const { return m_statusText; }
    EtherCatChildDlg *childDlg() const { return m_childDlg; }

signals:
    // Emitted once the end token has arrived and the outcome message is closed; attempts that stop
    // earlier emit nothing.
    void sigDownStatus(bool ok);

public slots:
    void loadBtnSlot();
    void ethDownBtnSlot();
    void currentStatusSlot(QStringList lines);

private:
    void showStatus();

    QLineEdit *m_pathEdit = nullptr;
    QLabel *m_statusLabel = nullptr;
    // Log of the current attempt, one line per step; the label shows a copy of it.
    QString m_statusText;
    QPushButton *m_downloadButton = nullptr;
    EtherCatChildDlg *m_childDlg = nullptr;
    // Kept so that the destructor can cut the PLC's signal before the child window is deleted.
    QMetaObject::Connection m_statusConnection;
    bool m_finished = false; // "OVER" seen in the current attempt
};
