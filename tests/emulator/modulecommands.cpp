// The controller's side of the QV35 expansion-module and board configuration: what "5"
// and "H" write, "8" and "I" read back. Until expansion modules were written, "8" keeps
// answering the four-character module records of the single exchange.
#include "controller.h"
#include "framefields.h"

#include <QMutexLocker>

namespace tvemu {

using namespace frame;

namespace {

int le16At(const QByteArray &bytes, int at)
{
    return quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8);
}

// count, start address, then count records of type, length and that many bytes, with
// nothing after the last.
bool wellFormedExpansion(const QByteArray &payload)
{
    if (payload.size() < 4)
        return false;
    const int count = le16At(payload, 0);
    int at = 4;
    for (int i = 0; i < count; ++i) {
        if (at + 4 > payload.size())
            return false;
        at += 4 + le16At(payload, at + 2);
    }
    return at == payload.size();
}

} // namespace

void Controller::setExpansionModules(const QByteArray &payload)
{
    QMutexLocker lock(&m_mutex);
    m_expansionModules = payload;
}

QByteArray Controller::expansionModules() const
{
    QMutexLocker lock(&m_mutex);
    return m_expansionModules;
}

QByteArray Controller::boardRecord() const
{
    QMutexLocker lock(&m_mutex);
    return m_boardRecord;
}

void Controller::setBoardRecord(const QByteArray &record)
{
    QMutexLocker lock(&m_mutex);
    m_boardRecord = record;
}

void Controller::installModuleCommands()
{
    const QByteArray ack(1, ACK);
    const QByteArray nak(1, NAK);
    // The download's module configuration (a byte count first) keeps its meaning; any
    // other text must be a well-formed expansion list.
    addCommand("5", -1, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o) || o.size() % 2 != 0)
            return nak;
        if (o.size() >= 4 && int(hexOf(o.left(4))) * 2 == o.size() - 4) {
            m_moduleConfig = QString::fromLatin1(o.mid(4));
            return ack;
        }
        const QByteArray payload = QByteArray::fromHex(o);
        if (!wellFormedExpansion(payload))
            return nak;
        m_expansionModules = payload;
        return ack;
    });
    addCommand("8", 1, [this](const QByteArray &) {
        if (!m_expansionModules.isEmpty())
            return textFrame(hexBytes(m_expansionModules));
        QByteArray data;
        for (const QString &r : qAsConst(m_moduleRecords))
            data += r.toLatin1().left(4).leftJustified(4, '\0');
        return textFrame(data);
    });
    addCommand("H", 25, [this, ack, nak](const QByteArray &o) {
        if (!upperHex(o))
            return nak;
        m_boardRecord = QByteArray::fromHex(o);
        return ack;
    });
    addCommand("I", 1, [this](const QByteArray &) { return textFrame(hexBytes(m_boardRecord)); });
}

QByteArray Controller::navigationRecord() const
{
    QMutexLocker lock(&m_mutex);
    return m_navigationRecord;
}

void Controller::installNavigationCommands()
{
    // "Q" and the 31-byte record as 62 hexadecimal characters; anything else is refused
    // and leaves the last record as it was.
    addCommand("Q", 63, [this](const QByteArray &o) {
        if (!anyCaseHexField(o))
            return QByteArray(1, NAK);
        m_navigationRecord = QByteArray::fromHex(o);
        return QByteArray(1, ACK);
    });
}

} // namespace tvemu
