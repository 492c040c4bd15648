#pragma once

#include "basedlg.h"
#include "devicesearch.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

// "Searched Device": runs the LAN search over a range and lists the controllers found;
// the user suspends or continues the scan and confirms one row, whose address becomes
// selectedIp().
class searchDeviceDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit searchDeviceDlg(QWidget *parent);
    ~searchDeviceDlg() override;

    void setSearchRange(const QString &start, const QString &end, int timeoutMs);
    QString selectedIp() const { return m_selectedIp; }
    void showDevices(const QList<DeviceSearchEntry> &devices);
    // Clears the table and starts the scan; exec() does so before its modal loop.
    void startSearch();
    searchingThread *thread() const { return m_thread; }
    int exec() override;

public slots:
    void stopClicked_slot();
    void confirmClicked_slot();
    void cancelClicked_slot();
    void onUpdateSearchingIP(QString strIP);

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void takeNewDevices();
    void stopSearch();

    QString m_selectedIp = QStringLiteral("192.168.1.1");
    QTableWidget *m_table = nullptr;
    QLabel *m_statusLabel = nullptr;
    searchingThread *m_thread = nullptr;
    bool m_running = true;
    QPushButton *m_suspendButton = nullptr;
};
