// The controller's side of the password frames, in both protocols: the current one
// (check, login, change, remove, verify, shields, takes effect, and the old-form check
// and clear) and the one of old RZ10 to RZ30 firmware, which reuses the same sub-command
// digits with a "03" field after the byte count.
#include "controller.h"

#include "controllerversion.h"

#include <QMutexLocker>

namespace tvemu {

const QString Controller::PasswordKey = QStringLiteral("password");
const QString Controller::ShieldKey = QStringLiteral("shieldMain");

namespace {

constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// A refusal carrying one data byte, and the reply without data of the old form.
QByteArray refused()
{
    return Controller::textFrame("@01");
}
QByteArray oldRefused()
{
    return Controller::textFrame("@1");
}
QByteArray oldEmpty()
{
    return Controller::textFrame("@");
}

// The password after a byte count (and the old form's "03" field); null when the count
// is not two hex digits or the field is missing.
QByteArray passwordAfterCount(const QByteArray &operands, bool oldForm)
{
    bool ok = false;
    operands.left(2).toInt(&ok, 16);
    if (!ok || operands.size() < 2)
        return QByteArray();
    if (!oldForm)
        return operands.mid(2).isNull() ? QByteArray("") : operands.mid(2);
    if (operands.mid(2, 2) != "03")
        return QByteArray();
    return operands.mid(4).isNull() ? QByteArray("") : operands.mid(4);
}

} // namespace

bool Controller::loggedIn() const
{
    QMutexLocker lock(&m_mutex);
    return m_loggedIn;
}

bool Controller::oldPasswordProtocol() const
{
    return tv::ControllerModel(m_config.model, tv::FirmwareVersion::fromText(m_config.firmware))
        .hasOldFirmware();
}

bool Controller::passwordMatches(const QByteArray &password) const
{
    const QString held = m_config.passwords.value(PasswordKey);
    return held.isEmpty() || QString::fromLatin1(password).compare(held, Qt::CaseInsensitive) == 0;
}

void Controller::installPasswordCommands()
{
    const QByteArray ack(1, ACK), nak(1, NAK);
    // Check and login: kind, for kinds with bit 3 a sixteen-character zero field, count,
    // password. A lone ACK when no password is held or the password matches.
    addCommand("@00", -1, [this, ack, nak](const QByteArray &o) {
        bool ok = false;
        const int kind = o.left(2).toInt(&ok, 16);
        if (!ok)
            return nak;
        QByteArray rest = o.mid(2);
        if ((kind & 0x08) && rest.size() >= 18 && rest.startsWith(QByteArray(16, '0')))
            rest = rest.mid(16);
        const QByteArray password = passwordAfterCount(rest, false);
        if (password.isNull())
            return nak;
        if (!passwordMatches(password))
            return refused();
        m_loggedIn = true;
        return ack;
    });
    // Change (current: count, password; old: count, "03", password). Allowed without a
    // password held or after a login.
    addCommand("@01", -1, [this, ack, nak](const QByteArray &o) {
        const bool old = oldPasswordProtocol();
        const QByteArray password = passwordAfterCount(o, old);
        if (password.isNull())
            return nak;
        if (old) // the old form of "01" is the check
            return passwordMatches(password) ? oldEmpty() : oldRefused();
        if (!passwordMatches(QByteArray()) && !m_loggedIn)
            return refused();
        m_config.passwords.insert(PasswordKey, QString::fromLatin1(password));
        return ack;
    });
    // Remove: the password must match.
    addCommand("@02", -1, [this, ack, nak](const QByteArray &o) {
        const QByteArray password = passwordAfterCount(o, false);
        if (password.isNull())
            return nak;
        if (!passwordMatches(password))
            return refused();
        m_config.passwords.remove(PasswordKey);
        return ack;
    });
    // Verify.
    addCommand("@03", -1, [this, ack, nak](const QByteArray &o) {
        const QByteArray password = passwordAfterCount(o, false);
        if (password.isNull())
            return nak;
        return passwordMatches(password) ? ack : refused();
    });
    // Old login: a lone ACK, a NAK on a wrong password. A controller without a password
    // takes the one sent as its new password.
    addCommand("@04", -1, [this, ack, nak](const QByteArray &o) {
        const QByteArray password = passwordAfterCount(o, true);
        if (password.isNull() || !passwordMatches(password))
            return nak;
        if (m_config.passwords.value(PasswordKey).isEmpty() && !password.isEmpty())
            m_config.passwords.insert(PasswordKey, QString::fromLatin1(password));
        m_loggedIn = true;
        return ack;
    });
    // Old change.
    addCommand("@05", -1, [this, nak](const QByteArray &o) {
        const QByteArray password = passwordAfterCount(o, true);
        if (password.isNull())
            return nak;
        if (!passwordMatches(QByteArray()) && !m_loggedIn)
            return oldRefused();
        m_config.passwords.insert(PasswordKey, QString::fromLatin1(password));
        return oldEmpty();
    });
    // Old verification (also sent by uploads and downloads of old controllers).
    addCommand("@06", -1, [this, nak](const QByteArray &o) {
        // A controller set up with a read password (tests of the upload) answers the
        // upload's alternation: ACK when it matches, NAK otherwise.
        const QString upload = m_config.passwords.value(QStringLiteral("upload"));
        if (!upload.isEmpty())
            return upload == QString::fromLatin1(o.mid(4)) ? QByteArray(1, ACK) : nak;
        const QByteArray password = passwordAfterCount(o, true);
        if (password.isNull())
            return nak;
        return passwordMatches(password) ? oldEmpty() : oldRefused();
    });
    // Clear (old remove): the password must match.
    addCommand("@07", -1, [this, nak](const QByteArray &o) {
        const QByteArray password = passwordAfterCount(o, true);
        if (password.isNull())
            return nak;
        if (!passwordMatches(password))
            return oldRefused();
        m_config.passwords.remove(PasswordKey);
        return oldEmpty();
    });
    // Frames of one fixed length come after the general forms of their prefix: among
    // equal prefixes the command added last answers.
    // Length of the password held, in bytes.
    addCommand("@06", 3, [this](const QByteArray &) {
        const int bytes = m_config.passwords.value(PasswordKey).size() / 2;
        return textFrame("@" +
                         QByteArray::number(bytes & 0xFF, 16).toUpper().rightJustified(2, '0'));
    });
    // The old-form check of current controllers: empty data without a password.
    addCommand("@010003", 7, [this](const QByteArray &) {
        return m_config.passwords.value(PasswordKey).isEmpty() ? oldEmpty() : oldRefused();
    });
    // Shield of the main program: the two shield counts, or the short reply without them.
    addCommand("@04", 3, [this](const QByteArray &) {
        const QString counts = m_config.passwords.value(ShieldKey);
        if (counts.size() != 4)
            return textFrame("@00");
        return textFrame("@" + counts.toLatin1() + QByteArray(12, '0'));
    });
    // Shield of the subroutines.
    addCommand("@05", 3, [ack](const QByteArray &) { return ack; });
    // A new password takes effect.
    addCommand("@07", 3, [ack](const QByteArray &) { return ack; });
}

} // namespace tvemu
