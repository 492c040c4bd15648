/*
 * Implements the cipher behind element files and passwords. Two byte-array keys guarded by one
 * mutex are looked up at call time: a value set for the process wins, then the environment, then a
 * built-in default. A key seeds a 256-entry state table, and applying the cipher walks that table
 * while XOR-ing its output over the data. The array and hex functions each build a new state per
 * call, whereas an object kept by the caller carries its position from piece to piece.
 */
#include "scramble.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_keyMutex;
QByteArray g_programFileKey;
QByteArray g_passwordKey;

QByteArray keyFromSetting(const char *variable, const char *fallback)
{
    const QByteArray v = qgetenv(variable);
    return v.isEmpty() ? QByteArray(fallback) : v;
}

// a and b are indices. Values 3 and 5 become 6 and 5, then 6 and 3, then 5 and 3. With a == b the
// first step already gives 0, so that value is lost from the table.
inline void xorSwap(unsigned char *s, int a, int b)
{
    s[a] ^= s[b];
    s[b] ^= s[a];
    s[a] ^= s[b];
}

} // namespace

QByteArray programFileKey()
{
    QMutexLocker lock(&g_keyMutex);
    // The returned copy is made while the lock is still held, so a concurrent setScrambleKeys
    // cannot disturb it.
    return g_programFileKey.isEmpty() ? keyFromSetting("security.scramble.programFileKey", "korbel")
                                      : g_programFileKey;
}

QByteArray passwordKey()
{
    QMutexLocker lock(&g_keyMutex);
    return g_passwordKey.isEmpty() ? keyFromSetting("security.scramble.passwordKey", "vespin")
                                   : g_passwordKey;
}

void setScrambleKeys(const QByteArray &programFile, const QByteArray &password)
{
    QMutexLocker lock(&g_keyMutex);
    g_programFileKey = programFile;
    g_passwordKey = password;
}

Rc4Stream::Rc4Stream(const QByteArray &key)
{
    if (key.isEmpty())
        return;
    m_keyed = true;
    for (int k = 0; k < 256; ++k)
        m_s[k] = static_cast<unsigned char>(k);
    const int keyLen = key.size();
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        // The key repeats over the 256 rounds. With a key starting with "A" (65), round 0 gives j
        // = 0 + 0 + 65, so entries 0 and 65 trade places. The cast keeps key bytes above 127 from
        // counting as negative.
        j = (j + m_s[i] + static_cast<unsigned char>(key.at(i % keyLen))) & 0xFF;
        xorSwap(m_s, i, j);
    }
}

void Rc4Stream::apply(char *data, qint64 size)
{
    if (!m_keyed)
        return;
    unsigned char *s = m_s;
    auto *p = reinterpret_cast<unsigned char *>(data);
    // The exchange of xorSwap with its outcomes spelled out: entries held in registers
    // instead of three dependent read-modify-writes of the state a byte. An exchange of
    // an entry with itself leaves 0 there, and the byte then uses s[0 + 0].
    unsigned char i = static_cast<unsigned char>(m_i);
    unsigned char j = static_cast<unsigned char>(m_j);
    for (qint64 n = 0; n < size; ++n) {
        ++i;
        const unsigned char a = s[i];
        j = static_cast<unsigned char>(j + a);
        const unsigned char b = s[j];
        unsigned char k = 0;
        if (i != j) {
            s[i] = b;
            s[j] = a;
            k = static_cast<unsigned char>(a + b);
        } else {
            s[i] = 0;
        }
        p[n] ^= s[k];
    }
    // Saved so that the next piece continues the key stream where this one stopped.
    m_i = i;
    m_j = j;
}

void rc4Apply(QByteArray &data, const QByteArray &key)
{
    if (data.isEmpty() || key.isEmpty())
        return;
    Rc4Stream(key).apply(data.data(), data.size()); // data() detaches
}

void rc4InPlace(QByteArray &bytes)
{
    rc4Apply(bytes, programFileKey());
}

QString rc4Hex(const QString &text, const QString &key)
{
    QByteArray data = text.toLatin1();
    rc4Apply(data, key.toLatin1());
    return QString::fromLatin1(data.toHex().toUpper());
}

QString scramblePassword(const QString &password)
{
    return rc4Hex(password, QString::fromLatin1(passwordKey()));
}
