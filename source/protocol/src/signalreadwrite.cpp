/*
 * Turns lists of operands into controller frames and decodes the replies. A read takes two
 * exchanges: the first frame registers the addresses and is acknowledged, the second fetches the
 * values, and m_step tells which one is due. A write sends one frame per operand and takes the
 * next from m_pendingWrites at each acknowledgement. The init call must come first, because the
 * reply carries no names and is decoded purely by the order of m_wordNames and m_bitNames. The
 * functions at the end share one object, so only one read or write can be in progress.
 */
#include "signalreadwrite.h"

#include "programcommunication.h"
#include "replytext.h"

#include <spdlog/spdlog.h>

#include <cstring>

using vl408text::hex2;
using vl408text::hex4;
using vl408text::hexByte;

namespace {

bool startsWith(const QString &operand, const char *prefix)
{
    return operand.startsWith(QLatin1String(prefix));
}

// Addresses travel low byte first: 0x4002 becomes the text 0240.
QByteArray slot(quint32 address)
{
    return hex2(int(address & 0xFF)) + hex2(int((address >> 8) & 0xFF));
}

} // namespace

bool signalReadWrite::isLong(const QString &operand)
{
    return startsWith(operand, "32CV");
}

// Two-letter prefixes are tried before the single-letter fallback, otherwise SM5 would be taken as
// S. The list depends on the use: a write accepts word and contact prefixes together, and then the
// word argument has no effect.
void signalReadWrite::splitOperand(const QString &operand, bool word, bool write, QString &prefix,
                                   int &number)
{
    prefix.clear();
    if (startsWith(operand, "32CV")) {
        prefix = QStringLiteral("32CV");
    } else {
        const char *const wordPrefixes[] = {"SD", "TV", "CV"};
        const char *const bitPrefixes[] = {"SM", "CO", "TO"};
        const char *const writePrefixes[] = {"SM", "SD", "CV", "TV", "CO", "TO"};
        if (write) {
            for (const char *p : writePrefixes)
                if (prefix.isEmpty() && startsWith(operand, p))
                    prefix = QLatin1String(p);
        } else if (word) {
            for (const char *p : wordPrefixes)
                if (prefix.isEmpty() && startsWith(operand, p))
                    prefix = QLatin1String(p);
        } else {
            for (const char *p : bitPrefixes)
                if (prefix.isEmpty() && startsWith(operand, p))
                    prefix = QLatin1String(p);
        }
        if (prefix.isEmpty())
            prefix = operand.left(1);
    }
    // X and Y are numbered in octal, so X17 is number 15, while M17 stays 17.
    const int base = prefix == QLatin1String("X") || prefix == QLatin1String("Y") ? 8 : 10;
    bool ok = false;
    number = operand.mid(prefix.size()).toInt(&ok, base);
    if (!ok)
        number = 0;
}

// Byte address of a word operand. Ordinary words are 2 bytes apart, so D10 is 0x4000 + 20 =
// 0x4014; 32CV values take 4 bytes and start at number 200, so 32CV201 is 0x0C04.
quint32 signalReadWrite::wordAddress(const QString &prefix, int number)
{
    if (prefix == QLatin1String("D"))
        return quint32(0x4000 + 2 * number);
    if (prefix == QLatin1String("SD"))
        return number >= 1024 ? quint32(0x8000 + 2 * (number - 8000))
                              : quint32(0x1E00 + 2 * number);
    if (prefix == QLatin1String("TV"))
        return quint32(0x1000 + 2 * number);
    if (prefix == QLatin1String("CV"))
        return quint32(0x0A00 + 2 * number);
    if (prefix == QLatin1String("32CV"))
        return quint32(0x0C00 + 4 * (number - 200));
    // From number 1 on, V and Z alternate in one area, hence the step of 4: Z1 is 0x816C, V1
    // 0x816E, Z2 0x8170. Number 0 of each lies apart from it.
    if (prefix == QLatin1String("V"))
        return number == 0 ? 0x803A : quint32(0x816E + 4 * (number - 1));
    if (prefix == QLatin1String("Z"))
        return number == 0 ? 0x8038 : quint32(0x816C + 4 * (number - 1));
    return quint32(2 * number);
}

// Bit addresses count single bits, so M10 is 0x400A. X and Y continue in another area from number
// 256, which is written X400 in octal: X400 maps to 0 and Y400 to 0x0400.
quint32 signalReadWrite::bitAddress(const QString &prefix, int number)
{
    if (prefix == QLatin1String("X"))
        return number >= 256 ? quint32(number - 256) : quint32(0x6500 + number);
    if (prefix == QLatin1String("Y"))
        return number >= 256 ? quint32(0x0400 + number - 256) : quint32(0x5E00 + number);
    if (prefix == QLatin1String("M"))
        return quint32(0x4000 + number);
    if (prefix == QLatin1String("S"))
        return quint32(0x6700 + number);
    if (prefix == QLatin1String("SM"))
        return number >= 1024 ? quint32(0x6000 + number - 8000) : quint32(0x7700 + number);
    if (prefix == QLatin1String("T"))
        return quint32(0x6300 + number);
    if (prefix == QLatin1String("C"))
        return quint32(0x6200 + number);
    if (prefix == QLatin1String("TO"))
        return quint32(0x9800 + number);
    if (prefix == QLatin1String("CO"))
        return quint32(0x9700 + number);
    return quint32(number);
}

// Words and bits are split here, and the values come back in that grouping: all words first, then
// all bits, each in list order. A caller that mixes them must match the results accordingly. A
// refused read leaves both frames empty, which getSendFrame reports as length 0.
void signalReadWrite::initSignalRead(const QList<VARIABLE2> &list)
{
    m_writeMode = false;
    m_step = 0;
    m_retries = 0;
    m_wordNames.clear();
    m_bitNames.clear();
    m_pendingWrites.clear();
    for (const VARIABLE2 &v : list) {
        if (v.dataType == QLatin1String("BIT"))
            m_bitNames.append(v.operand);
        else
            m_wordNames.append(v.operand);
    }
    int longCount = 0;
    if (!madeReadSendFrame(longCount)) {
        m_frame.clear();
        m_resultFrame.clear();
        return;
    }
    madeSendFrame1790(m_bitNames.size(), m_wordNames.size(), longCount);
    // Bits are packed eight to a byte and a long value counts as two words. With 9 bits and 3
    // words, one of them long, this is 2 + 2 * 4 = 10 bytes. The limit of 223 keeps the count plus
    // 32 within the two hexadecimal digits of the result request.
    const int valueBytes = (m_bitNames.size() + 7) / 8 + 2 * (m_wordNames.size() + longCount);
    if (valueBytes > MaxValueBytes) {
        SPDLOG_ERROR(
            "VL408 signal read: {} value bytes exceed one read (at most {}); the read is refused",
            valueBytes, MaxValueBytes);
        m_frame.clear();
        m_resultFrame.clear();
    }
}

bool signalReadWrite::madeReadSendFrame(int &longCount)
{
    longCount = 0;
    int rCount = 0;
    QByteArray entries;
    for (const QString &name : qAsConst(m_wordNames)) {
        QString prefix;
        int number = 0;
        splitOperand(name, true, false, prefix, number);
        if (prefix == QLatin1String("32CV"))
            ++longCount;
        // An R operand takes two slots, the marker 0xFFC0 and then its number, so rCount adds the
        // extra one to the entry total.
        if (prefix == QLatin1String("R")) {
            ++rCount;
            entries += slot(0xFFC0) + slot(quint32(number));
        } else {
            entries += slot(wordAddress(prefix, number));
        }
    }
    for (const QString &name : qAsConst(m_bitNames)) {
        QString prefix;
        int number = 0;
        splitOperand(name, false, false, prefix, number);
        entries += slot(bitAddress(prefix, number));
    }
    const int W = m_wordNames.size();
    const int Bt = m_bitNames.size();
    const int n = W + Bt + rCount;
    if (n > MaxEntries) {
        SPDLOG_ERROR("VL408 signal read: {} request entries exceed one read (at most {}); the read "
                     "is refused",
                     n, MaxEntries);
        return false;
    }
    // The length counts 2 bytes per entry plus 4 for the word count, C1 and the two-byte bit
    // count. One R word and one bit make 3 entries, so 10 bytes. At 125 entries it is 254, the
    // last even value that fits one byte. W counts operands, without the additional R slots.
    m_frame = programCommunication::textFrame("E10"
                                              "1400" +
                                              hex2(2 * n + 4) + hex2(W) + "C1" + hex2(Bt) +
                                              hex2(Bt >> 8) + entries);
    return true;
}

void signalReadWrite::madeSendFrame1790(int bitCount, int wordCount, int longCount)
{
    const int valueBytes = (bitCount + 7) / 8 + 2 * (wordCount + longCount);
    m_resultFrame = programCommunication::textFrame("E00"
                                                    "1790" +
                                                    hex2(valueBytes + 32));
    // Two characters per byte plus four of framing; 10 value bytes give 2 * 42 + 4 = 88. The extra
    // 32 bytes lie between the words and the bits, where dealRcvFrame skips them.
    m_resultReplyLength = 2 * (valueBytes + 32) + 4;
}

bool signalReadWrite::initSignalWrite(const QList<VARIABLE2> &list)
{
    m_writeMode = true;
    m_step = 0;
    m_retries = 0;
    m_wordNames.clear();
    m_bitNames.clear();
    m_pendingWrites = list;
    m_frame.clear();
    return madeWriteSendFrame();
}

// Takes the operand off the list as its frame is built. m_frame then keeps that frame until the
// next acknowledgement, so a bad reply leads to the same operand being sent again. False means
// that nothing is left to write.
bool signalReadWrite::madeWriteSendFrame()
{
    if (m_pendingWrites.isEmpty())
        return false;
    const VARIABLE2 v = m_pendingWrites.takeFirst();
    QString prefix;
    int number = 0;
    splitOperand(v.operand, true, true, prefix, number);
    const bool bit = prefix == QLatin1String("X") || prefix == QLatin1String("Y") ||
                     prefix == QLatin1String("M") || prefix == QLatin1String("S") ||
                     prefix == QLatin1String("SM") || prefix == QLatin1String("T") ||
                     prefix == QLatin1String("C");
    if (bit) {
        // Only the low byte counts, and only the value 1 switches on; 0 and 2 both send E8.
        const bool on = (v.writeValue & 0xFF) == 1;
        m_frame = programCommunication::textFrame(QByteArray(on ? "E7" : "E8") +
                                                  slot(bitAddress(prefix, number)));
        return true;
    }
    // The declared type alone sets the width of the data, not the operand's prefix.
    const bool two = v.dataType == QLatin1String("DWORD") || v.dataType == QLatin1String("FLOAT");
    // CO and TO are written as words and take the last row of the word table.
    const bool contact = prefix == QLatin1String("CO") || prefix == QLatin1String("TO");
    QByteArray text;
    if (prefix == QLatin1String("R"))
        text = "E16" + hex4(2 * number);
    else
        text = "E10" + hex4(int(contact ? quint32(2 * number) : wordAddress(prefix, number)));
    const int bytes = two ? 4 : 2;
    text += hex2(bytes);
    const quint32 value = quint32(v.writeValue);
    // Low byte first, as in the addresses: the word 0x1234 is sent as 3412.
    for (int i = 0; i < bytes; ++i)
        text += hex2(int((value >> (8 * i)) & 0xFF));
    m_frame = programCommunication::textFrame(text);
    return true;
}

// In a read each call moves on to the other frame, so call it exactly once per transmission. The
// return value is the reply length to expect: 1 for an acknowledgement, m_resultReplyLength for
// the values. The buffer must have room for the whole frame, since length is only an output.
int signalReadWrite::getSendFrame(char *buffer, int &length)
{
    const QByteArray &frame = (m_writeMode || m_step == 0) ? m_frame : m_resultFrame;
    if (frame.isEmpty()) {
        length = 0;
        return 0;
    }
    std::memcpy(buffer, frame.constData(), size_t(frame.size()));
    length = frame.size();
    if (m_writeMode)
        return 1;
    if (m_step == 0) {
        m_step = 1;
        return 1;
    }
    m_step = 0;
    return m_resultReplyLength;
}

int signalReadWrite::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    if (reply && length == 1 && reply[0] == vl408::ACK) {
        if (m_writeMode) {
            m_retries = 0;
            return madeWriteSendFrame() ? READ_OK : COMM_OK;
        }
        // The accepted list is only half of a read: the retries count until its values
        // came, or a result area that never reads well would be asked for forever.
        return READ_OK;
    }
    if (reply && vl408text::isDataFrame(reply, length)) {
        // Values come only from inside the reply: a reply shorter than the lists need is a bad one.
        int needed = 64 + 2 * ((m_bitNames.size() + 7) / 8);
        // Counts characters, two per byte. One word, one long and 9 bits need 64 + 4 + 4 + 8 = 80,
        // so the reply must have at least 84 with its framing.
        for (const QString &w : qAsConst(m_wordNames))
            needed += isLong(w) ? 8 : 4;
        if (!m_writeMode && length - 4 >= needed) {
            QStringList values;
            int p = 1;
            for (const QString &w : qAsConst(m_wordNames)) {
                if (isLong(w)) {
                    quint32 v = 0;
                    for (int b = 0; b < 4; ++b)
                        v |= quint32(hexByte(reply, p + 2 * b)) << (8 * b);
                    values.append(QString::number(qint32(v)));
                    p += 8;
                } else {
                    // Joined low byte first and then read as signed: FFFF gives -1.
                    const quint16 v = quint16(hexByte(reply, p) | (hexByte(reply, p + 2) << 8));
                    values.append(QString::number(qint16(v)));
                    p += 4;
                }
            }
            p += 64;
            // Bit i sits in byte i / 8 at position i % 8, lowest first; the tenth bit, i = 9, is
            // bit 1 of the second byte.
            for (int i = 0; i < m_bitNames.size(); ++i)
                values.append(QString::number((hexByte(reply, p + 2 * (i / 8)) >> (i % 8)) & 1));
            m_retries = 0;
            if (messages) {
                messages->append(values);
                // Prepended after the values, so the title leads the list even if the caller
                // passed one that already had entries.
                messages->prepend(QStringLiteral("Signal Read"));
            }
            return COMM_OK;
        }
    }
    // The fourth bad reply gives up. Before that, step 0 makes a read register its addresses again
    // instead of asking only for the values.
    if (++m_retries >= 4) {
        m_retries = 0;
        return READ_ERROR;
    }
    m_step = 0;
    return READ_OK;
}

namespace {
signalReadWrite signalRW;
}

void signalReadWrite_initSignalRead(const QList<VARIABLE2> &list)
{
    signalRW.initSignalRead(list);
}
bool signalReadWrite_initSignalWrite(const QList<VARIABLE2> &list)
{
    return signalRW.initSignalWrite(list);
}
int signalReadWrite_getSendFrame(char *buffer, int &length)
{
    return signalRW.getSendFrame(buffer, length);
}
int signalReadWrite_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return signalRW.dealRcvFrame(reply, length, messages);
}
