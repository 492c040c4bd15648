#pragma once

#include "basedlg.h"

#include <QMap>
#include <QMutex>
#include <QString>

class QComboBox;
class QGroupBox;
class QIPLineEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Communication Config": how the PC reaches the controller (a serial port with its baud
// rate, USB, or Ethernet with the controller's address), the connection test, the LAN
// search, and, with no project open, a project for the controller found. The main
// window's instance is also the store of the Ethernet target the link connects to:
// every other instance starts from its settings and hands a confirmed target to it.
class commConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    explicit commConfigDlg(QWidget *parent);
    // Lists these serial ports until it is next shown (a reading just made by the caller).
    commConfigDlg(const QStringList &serialPorts, QWidget *parent);
    ~commConfigDlg() override;

    // Makes this instance the store of the link's settings (null: none).
    static void setLinkStore(commConfigDlg *store);

    void initPortSettings();
    void updateBaudRates();
    void retranslateUi();
    void setIpRange(const QString &ip);
    QString startingIp() const;
    QString endingIp() const;
    int port() const;
    QString portName() const;
    QString serialParameterString() const;
    void applySavedSettings(QString portText, const QString &ip, const QString &serialParameters);
    // What the command that opened the dialog waits for, shown above the choices (empty:
    // nothing waits, the line is hidden).
    void setWaitingFor(const QString &text);
    // The address and port the Ethernet link connects to; safe from any thread.
    void ethernetTarget(QString &ip, int &port) const;

signals:
    void readPlcProject(QString plcModel, QMap<QString, QString> info);

public slots:
    void connectTypeChange();
    void communicationTest();
    void confirmClicked_slot();
    void searchServerIp();
    void onStartingIpChanged();
    void onEndingIpChanged();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initUi(const QStringList &serialPorts);
    void fillPortCombo(const QStringList &serialPorts);
    void loadSerialSettings();
    void showSerialRows();
    void showEthernetRows();
    void applySerialSettings();
    bool applyLinkSettings(); // false: the address is refused, nothing applied
    void setEthernetRowsVisible(bool on);
    void fitSize();
    void setTarget(const QString &ip, int port);
    // The address shown and used: the starting address, the range end after it, the target.
    void takeAddress(const QString &ip, int port);
    static QStringList baudList();
    // The choice the link was last given (or the one shown at opening): a cancelled
    // choice goes back to it, so that the choice saved at project close is the link's.
    void keepAppliedChoice();

    QString m_appliedPort;
    QString m_appliedBaud;

    QLabel *m_waitLabel = nullptr;
    QComboBox *m_portCombo = nullptr;
    QGroupBox *m_paramGroup = nullptr;
    QLabel *m_baudLabel = nullptr;
    QComboBox *m_baudCombo = nullptr;
    QLabel *m_dataBitsLabel = nullptr;
    QComboBox *m_dataBitsCombo = nullptr;
    QLabel *m_checkBitLabel = nullptr;
    QComboBox *m_checkBitCombo = nullptr;
    QLabel *m_stopBitLabel = nullptr;
    QComboBox *m_stopBitCombo = nullptr;
    QLabel *m_startLabel = nullptr;
    QIPLineEdit *m_startEdit = nullptr;
    QLabel *m_endLabel = nullptr;
    QIPLineEdit *m_endEdit = nullptr;
    QLabel *m_portLabel = nullptr;
    QLineEdit *m_portEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QString m_startingIp;
    QString m_endingIp;
    int m_port;
    QLabel *m_timeoutLabel = nullptr;
    QLineEdit *m_timeoutEdit = nullptr;
    QLabel *m_unitLabel = nullptr;
    QPushButton *m_testButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QGroupBox *m_linkGroup = nullptr;
    // The target as the communication thread reads it.
    mutable QMutex m_targetMutex;
    QString m_targetIp;
    int m_targetPort;
};
