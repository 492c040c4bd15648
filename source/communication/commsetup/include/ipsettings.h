#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The IP settings (address, subnet mask, gateway) of the controller's net port 1 or 2.
namespace tvcomm {

// The position (0 address, 1 mask, 2 gateway) of the first setting that is not a whole
// dotted quad; -1 when all three are. A half-filled field ("192.168..") is invalid: a
// download of it would cut the controller off the network.
int firstInvalidSetting(const QStringList &settings);

// The settings the controller model object keeps for the net port ("1" or "2").
QStringList storedIpSettings(const QString &netPort);
// Stores valid settings for the net port in the controller model object; false (and
// nothing stored) when one of them is invalid or there is no model object.
bool storeIpSettings(const QString &netPort, const QStringList &settings);

// The section file "EthernetConfig.syc" of the port settings: the parameter section
// frame, the tag "Ip Address", then address, mask and gateway. The write replaces the
// file only once it is complete; the read is false for a missing, foreign, damaged or
// other-password file and leaves settings alone then.
bool writeIpSection(const QString &folder, const QString &password, const QStringList &settings);
bool readIpSection(const QString &folder, const QString &password, QStringList &settings);

} // namespace tvcomm

// Reads the IP settings of one net port from the controller over the current link: the
// connection test, then the read (operation 20). The answer comes from the communication
// thread afterwards; finished() reports it once.
class IpSettingsRead : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        LinkFailed, // the test or the exchange failed; the link has told the user
        Read,       // settings holds address, mask and gateway as the controller sent them
        BadAnswer,  // the controller's answer had another form
    };
    Q_ENUM(Outcome)

    explicit IpSettingsRead(QObject *parent = nullptr);

    // Runs the exchanges (blocking as the link's waits do); finished() follows, at the
    // latest once the event loop has run after this returns.
    void start(const QString &netPort);
    bool isDone() const { return m_done; }
    Outcome outcome() const { return m_outcome; }
    QStringList settings() const { return m_settings; }

signals:
    void finished(IpSettingsRead::Outcome outcome, QStringList settings);

private slots:
    void onAnswer(const QStringList &report);

private:
    void conclude();
    void finish(Outcome outcome, const QStringList &settings = {});

    bool m_waiting = false;
    bool m_done = false;
    Outcome m_outcome = LinkFailed;
    QStringList m_settings;
};
