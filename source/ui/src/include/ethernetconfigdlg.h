#pragma once

#include "basedlg.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QIPLineEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class IpSettingsRead;

// The IP settings (address, subnet mask, gateway) of the controller's net port 1 or 2,
// as the project keeps them: shown, read back from the controller ("Reading") and stored
// on Confirm. A title ending in "2" edits net port 2.
class EthernetConfigDlg : public baseDlg
{
    Q_OBJECT
public:
    EthernetConfigDlg(const QString &title, QWidget *parent);
    ~EthernetConfigDlg() override;

    int exec() override;
    QString ipAddress() const { return m_ip; }
    int listenPort() const { return m_listenPort; }
    QStringList ipSettings() const { return {m_ip, m_mask, m_gateway}; }
    QString netPort() const { return m_netPort; }
    // The port's section file: written into folder, read from the project's folder into
    // the stored settings (not the editors).
    bool saveSectionFile(const QString &folder);
    bool loadSectionFile();

    QIPLineEdit *ipEdit() const { return m_ipEdit; }
    QIPLineEdit *maskEdit() const { return m_maskEdit; }
    QIPLineEdit *gatewayEdit() const { return m_gatewayEdit; }
    QPushButton *readButton() const { return m_readButton; }

signals:
    // The controller's address was read: the communication settings take it as the
    // start of their range.
    void controllerIpRead(QString ip);

public slots:
    void onOkBtnSlot();
    void onReadBtnSlot();
    void onReadIpInfo(QStringList list);

private:
    void buildForm();
    void setTexts();

    QGroupBox *m_ipGroup = nullptr;
    QLabel *m_ipLabel = nullptr;
    QLabel *m_maskLabel = nullptr;
    QLabel *m_gatewayLabel = nullptr;
    QIPLineEdit *m_ipEdit = nullptr;
    QIPLineEdit *m_maskEdit = nullptr;
    QIPLineEdit *m_gatewayEdit = nullptr;
    QGroupBox *m_portGroup = nullptr;
    QLabel *m_listenPortLabel = nullptr;
    QLineEdit *m_listenPortEdit = nullptr;
    QPushButton *m_readButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QString m_ip;
    QString m_mask;
    QString m_gateway;
    int m_listenPort = 2019;
    QString m_netPort = QStringLiteral("1");
    IpSettingsRead *m_read = nullptr;
};
