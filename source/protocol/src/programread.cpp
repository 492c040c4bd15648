// The upload's frames and the analysis of their replies. Every count and offset taken
// from a reply is checked against the reply's length before it is used.
#include "programread.h"
#include "controllerversion.h"
#include "replytext.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Chunk reads send their byte count as two hex digits, so a chunk must stay at or below 255. With
// 254 a full getRead reply is 2 * 254 + 4 = 512 characters.
constexpr int ChunkBytes = 254;
// Largest program area a head may announce (a program of 4M steps and its tables).
constexpr qint64 MaxProgramArea = 0x4000000;

// The context "programRead" must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup
// falls back to the source text.
QString translated(const char *text)
{
    return QCoreApplication::translate("programRead", text);
}

using vl408text::hexUpper;
// Pads to width but does not cut: a value that needs more digits makes the text longer and shifts
// every field after it in a frame. Callers therefore mask or bound values first, as with first &
// 0xFFFF. For example 64 at width 2 gives "40".
QString hexWidth(qint64 value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}
QByteArray hexBytes(qint64 value, int width)
{
    return hexWidth(value, width).toLatin1();
}

// A reply read by character position; every read is bounded by the reply's length.
class ReplyFields
{
public:
    // A null reply is given length 0, so every read on it fails through the bounds test instead of
    // touching the pointer.
    ReplyFields(const char *reply, int length)
        : m_reply(reply)
        , m_length(reply ? length : 0)
    {}
    // The state is sticky: one read out of range or with a non-hex character leaves it false for
    // the life of the object. Callers can therefore read a whole record and test once before
    // storing it.
    bool ok() const { return m_ok; }
    int length() const { return m_length; }
    // digits hexadecimal characters at pos, first digit most significant.
    qint64 hex(int pos, int digits)
    {
        if (pos < 0 || digits <= 0 || pos + digits > m_length) {
            m_ok = false;
            return 0;
        }
        bool ok = false;
        const qint64 v =
            programCommunication::hexNumber(QString::fromLatin1(m_reply + pos, digits), &ok);
        m_ok = m_ok && ok;
        return v;
    }
    // base is a character position, while index counts bytes of two characters from there. With
    // base 9, index 2 reads characters 13 and 14.
    int byte(int base, int index) { return int(hex(base + 2 * index, 2)); }
    // Low byte first: the characters "3412" give 0x1234.
    int u16(int base, int index) { return byte(base, index) | (byte(base, index + 1) << 8); }
    quint32 u32(int base, int index)
    {
        // The low word comes first too, and the cast to quint32 before the shift keeps a set top
        // bit out of signed overflow.
        return quint32(u16(base, index)) | (quint32(u16(base, index + 2)) << 16);
    }
    float f32(int base, int index)
    {
        const quint32 pattern = u32(base, index);
        float f;
        // The bit pattern is copied rather than converted: "0000803F" gives 0x3F800000, which is
        // 1.0. memcpy avoids the aliasing rules a pointer cast would break.
        std::memcpy(&f, &pattern, sizeof f);
        return f;
    }
    // A flag byte: only its low digit counts.
    bool flag(int base, int index)
    {
        const int pos = base + 2 * index + 1;
        if (pos >= m_length) {
            m_ok = false;
            return false;
        }
        // Any character but '0' counts as set, and unlike hex() this does not reject a character
        // that is no hex digit.
        return m_reply[pos] != '0';
    }
    char at(int pos)
    {
        if (pos < 0 || pos >= m_length) {
            m_ok = false;
            return 0;
        }
        return m_reply[pos];
    }

private:
    const char *m_reply;
    int m_length;
    bool m_ok = true;
};

// M and S share one numbering in the replies, with S starting at 8192: 8191 is "M8191" and 8192 is
// "S0".
QString bitDeviceText(int n)
{
    return n <= 8191 ? QStringLiteral("M") + QString::number(n)
                     : QStringLiteral("S") + QString::number(n - 8192);
}

// D and R share one numbering split at 8512: 8511 is "D8511" and 8512 is "R0".
QString wordDeviceText(int n)
{
    return n < 8512 ? QStringLiteral("D") + QString::number(n)
                    : QStringLiteral("R") + QString::number(n - 8512);
}

// An empty area gives 0 instead of a division by zero.
float fraction(qint64 done, qint64 total)
{
    return total > 0 ? float(double(done) / double(total)) : 0.0f;
}

// Data-block device codes and the answer bytes per device; empty code for others.
QByteArray deviceCode(const QString &device, int &bytes)
{
    static const struct
    {
        const char *name;
        const char *code;
        int bytes;
    } codes[] = {{"M", "02", 1}, {"S", "03", 1}, {"T", "06", 2},
                 {"C", "07", 2}, {"D", "09", 2}, {"R", "11", 2}};
    for (const auto &c : codes) {
        if (device == QLatin1String(c.name)) {
            bytes = c.bytes;
            return c.code;
        }
    }
    bytes = 0;
    return {};
}

} // namespace

// Returns 0 for a device that data-block reads do not support, the same devices the frame builders
// below skip.
int programRead::dataBlockBytes(const QString &device)
{
    int bytes = 0;
    deviceCode(device, bytes);
    return bytes;
}

QString comPortName(int port)
{
    return QStringLiteral("COM%1").arg(port);
}

QString programRead::protocolReadText(const QString &port)
{
    return translated(QT_TRANSLATE_NOOP("programRead", "%1 Protocol Config Read Successful !"))
        .arg(port);
}
QString programRead::protocolMissingText(const QString &port)
{
    return translated(QT_TRANSLATE_NOOP("programRead", "%1 Protocol Config Inexistence !"))
        .arg(port);
}
QString programRead::rtuMissingText(const QString &port)
{
    return translated(QT_TRANSLATE_NOOP("programRead", "%1 Modbus RTU Config Inexistence !"))
        .arg(port);
}
QString programRead::rtuReadText(const QString &port)
{
    return translated(QT_TRANSLATE_NOOP("programRead", "%1 Modbus RTU Config Read Successful !"))
        .arg(port);
}

programRead::programRead() = default;

// The marker that stands for "no password": passwordStep sends no password frame when m_password
// equals it. An unset or empty environment variable selects the built-in marker, so the result is
// not empty and an empty password does not count as the marker.
QString programRead::noPasswordText()
{
    const QByteArray v = qgetenv("security.upload.noPasswordText");
    return v.isEmpty() ? QStringLiteral("_YSIUWB_") : QString::fromLatin1(v);
}

void programRead::setPasswordToWrite(const QString &password)
{
    m_password = password;
    // Clearing the flag makes the next read on an old controller begin with the new password, even
    // if the previous one was sent but its read was not yet built.
    m_passwordSent = false;
}

bool programRead::laterThanV109() const
{
    const tv::ControllerModel c(m_plcType, tv::FirmwareVersion::fromText(m_plcVersion));
    return c.isRZ50Family() && c.firmwareAfter(1, 9);
}

// ---- program and annotation frames --------------------------------------------------

void programRead::initData()
{
    // The base state is reset first and the ENQ frame is built last, because the memset in between
    // would wipe a frame already placed in m_frame.
    init();
    std::memset(m_frame.buf, 0, sizeof m_frame.buf);
    m_frame.replyLen = 1;
    m_uploadStep = 1;
    m_statusText.clear();
    m_uploadFile.clear();
    m_retryCount = 0;
    m_programWords.clear();
    m_wordIndex = 0;
    getENQ(m_frame);
}

int programRead::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

// Returns 1 when frame now holds the password frame, and -1 when the caller should build its own
// read. The flag is cleared on the second call, so with a password set the results alternate 1,
// -1, 1, -1 and each chunk read is preceded by its own password frame.
int programRead::passwordStep(FRAME_FUN &frame)
{
    if (m_password != noPasswordText() && !m_passwordSent) {
        m_passwordSent = true;
        getPasswordRW(frame, m_password);
        return 1;
    }
    m_passwordSent = false;
    return -1;
}

int programRead::getReadProgram(FRAME_FUN &frame)
{
    // A return of 1 here means the password frame goes out and the upload is not finished.
    // m_chunkIndex and m_chunkOffset are untouched, so the next call reads the chunk that was due.
    if (isOldPlc() && passwordStep(frame) == 1)
        return 1;
    return getReadProgram_RZC8(frame);
}

// Builds the read of the current chunk and moves the index and offset on to the next. The return
// value is the next chunk index, and 0 says this frame is the last. A length of 600 gives chunks
// of 254, 254 and 92 bytes with returns 1, 2 and 0.
int programRead::getReadProgram_RZC8(FRAME_FUN &frame)
{
    const int k = qMax(0, m_chunkIndex);
    const int remaining = qMax(0, m_programLength - m_chunkOffset);
    m_chunkAddress = 0x805C + ChunkBytes * k;
    int n;
    // The comparison is strict so that exactly 254 remaining bytes form the last chunk, instead of
    // being followed by an empty read.
    if (remaining > ChunkBytes) {
        n = ChunkBytes;
        m_chunkIndex = k + 1;
        m_chunkOffset = ChunkBytes * (k + 1);
    } else {
        n = remaining;
        m_chunkIndex = 0;
        m_chunkOffset = 0;
    }
    m_progress = fraction(qint64(ChunkBytes) * k + n, m_programLength);
    getRead(hexUpper(m_chunkAddress), hexWidth(n, 2), frame.buf, frame.frameLen);
    frame.replyLen = 2 * n + 4;
    frame.dataStart = 1;
    frame.dataLen = 2 * n;
    frame.replyKind = 3;
    return m_chunkIndex;
}

// Like the RZC8 read, but the 64-byte head was read before: the head request must have set
// m_chunkOffset to 64, otherwise the first chunk counts 64 bytes too many as remaining.
int programRead::getReadProgram_RZ50(FRAME_FUN &frame)
{
    const int k = qMax(0, m_chunkIndex);
    const int remaining = qMax(0, m_programLength - m_chunkOffset);
    int n;
    if (remaining > ChunkBytes) {
        n = ChunkBytes;
        m_chunkIndex = k + 1;
        // 318 is 254 + 64, the bytes behind the next chunk's start with the head included. For a
        // length of 664 the remaining counts are 600, 346 and 92.
        m_chunkOffset = ChunkBytes * k + 318;
    } else {
        n = remaining;
        m_chunkIndex = 0;
        m_chunkOffset = 0;
    }
    // The 64 head bytes count as done, so the last chunk brings the fraction to exactly 1.
    m_progress = fraction(qint64(ChunkBytes) * k + 64 + n, m_programLength);
    if (laterThanV109()) {
        m_chunkAddress = 0x40 + ChunkBytes * k;
        getReadRZ50Program(hexWidth(m_chunkAddress, 4), hexWidth(n, 2), frame.buf, frame.frameLen);
    } else {
        // 0x809C is 0x805C + 0x40, the first byte after the head.
        m_chunkAddress = 0x809C + ChunkBytes * k;
        getRead(hexUpper(m_chunkAddress), hexWidth(n, 2), frame.buf, frame.frameLen);
    }
    frame.replyLen = 2 * n + 4;
    frame.dataStart = 1;
    frame.dataLen = 2 * n;
    frame.replyKind = 3;
    return m_chunkIndex;
}

// Same walk as the RZ50 read, 64 bytes past the head at 0x70000000. The count has four digits
// here, and the expected reply is eight characters longer than that of getRead, as with the two
// head requests (140 against 132).
int programRead::getReadProgram_RZ60(FRAME_FUN &frame)
{
    const int k = qMax(0, m_chunkIndex);
    const int remaining = qMax(0, m_programLength - m_chunkOffset);
    m_chunkAddress = int(0x70000040u + quint32(ChunkBytes * k));
    int n;
    if (remaining > ChunkBytes) {
        n = ChunkBytes;
        m_chunkIndex = k + 1;
        m_chunkOffset = ChunkBytes * k + 318;
    } else {
        n = remaining;
        m_chunkIndex = 0;
        m_chunkOffset = 0;
    }
    m_progress = fraction(n + qint64(ChunkBytes) * k + 64, m_programLength);
    buildFrame(frame, "u" + hexBytes(quint32(m_chunkAddress), 8) + hexBytes(n, 4), 2 * n + 12, 1,
               2 * n, 3);
    return m_chunkIndex;
}

// The RZ60 test comes first, and the password step belongs to the RZ30 path alone. As in
// getReadProgram, a 1 from it means the same chunk is still to be read.
int programRead::getReadAnnotation(FRAME_FUN &frame)
{
    if (isRZ60Series())
        return getReadAnnotation_RZ60(frame);
    if (laterThanV109())
        return getReadAnnotation_RZ50(frame);
    if (isOldPlc() && passwordStep(frame) == 1)
        return 1;
    return getReadAnnotation_RZ30(frame);
}

int programRead::getReadAnnotation_RZ30(FRAME_FUN &frame)
{
    const int k = qMax(0, m_chunkIndex);
    // m_annotationLength counts units of two bytes, hence the doubling, done in 64 bits so that a
    // large length cannot overflow. A length of 200 is 400 bytes, read as 254 and 146.
    const qint64 total = 2 * qint64(qMax(0, m_annotationLength));
    const qint64 remaining = qMax<qint64>(0, total - m_chunkOffset);
    m_chunkAddress = m_annotationOffset + 0x8000 + ChunkBytes * k;
    int n;
    if (remaining <= ChunkBytes) {
        n = int(remaining);
        m_chunkOffset = 0;
        m_chunkIndex = 0;
    } else {
        n = ChunkBytes;
        m_chunkIndex = k + 1;
        m_chunkOffset = ChunkBytes * k + ChunkBytes;
    }
    m_progress = fraction(qint64(ChunkBytes) * k + n, total);
    getRead(hexUpper(m_chunkAddress), hexWidth(n, 2), frame.buf, frame.frameLen);
    frame.replyLen = 2 * n + 4;
    frame.dataStart = 1;
    frame.dataLen = 2 * n;
    frame.replyKind = 6;
    return m_chunkIndex;
}

// The RZ50 class and the RZ60 announce the annotation length in the first answer.
static int announcedChunk(programRead &r, int k)
{
    // The real length is not known before the first answer. With offset 0, the provisional 1016
    // exceeds 508, so the first request is a full chunk and a second one follows it.
    if (k == 0)
        r.m_annotationLength = 1016;
    const qint64 c = qint64(r.m_annotationLength) - r.m_chunkOffset;
    // A length below what has been read already ends the walk, yet the frame still asks for a full
    // chunk. A length of 100 at k = 1 gives c = 100 - 254, so 254 bytes are requested and the
    // index returns to 0.
    if (c < 0) {
        r.m_chunkOffset = 0;
        r.m_chunkIndex = 0;
        return ChunkBytes;
    }
    if (c > 2 * ChunkBytes) {
        r.m_chunkIndex = k + 1;
        r.m_chunkOffset = ChunkBytes * k + ChunkBytes;
        return ChunkBytes;
    }
    r.m_chunkOffset = 0;
    r.m_chunkIndex = 0;
    // Half of c, rounded up: 101 gives 51 bytes. Since c is at most 508 here, the result stays
    // within one chunk.
    return int((c + 1) / 2);
}

int programRead::getReadAnnotation_RZ50(FRAME_FUN &frame)
{
    // k must be taken before announcedChunk, which already moves m_chunkIndex to the next chunk.
    // The address and progress below belong to the current one.
    const int k = qMax(0, m_chunkIndex);
    const int n = announcedChunk(*this, k);
    m_chunkAddress = ChunkBytes * k;
    m_progress = fraction(qint64(ChunkBytes) * k + n, m_annotationLength);
    getReadRZ50Annotation(hexWidth(m_chunkAddress, 4), hexWidth(n, 2), frame.buf, frame.frameLen);
    frame.replyLen = 2 * n + 4;
    frame.dataStart = 1;
    frame.dataLen = 2 * n;
    frame.replyKind = 6;
    return m_chunkIndex;
}

int programRead::getReadAnnotation_RZ60(FRAME_FUN &frame)
{
    // As in the RZ50 read, k is saved before announcedChunk changes m_chunkIndex.
    const int k = qMax(0, m_chunkIndex);
    const int n = announcedChunk(*this, k);
    m_chunkAddress = int(0x78000000u + quint32(ChunkBytes * k));
    m_progress = fraction(qint64(ChunkBytes) * k + n, m_annotationLength);
    buildFrame(frame, "u" + hexBytes(quint32(m_chunkAddress), 8) + "00" + hexBytes(n, 2), 2 * n + 4,
               1, 2 * n, 6);
    return m_chunkIndex;
}

void programRead::getEndIndex(FRAME_FUN &frame)
{
    buildFrame(frame, "E41805C0F00", 9, 2, 4, 0);
}

// Sets m_programLength from the answer to getEndIndex. Five hex digits are an address: 180C0 lies
// 100 bytes past 1805C and gives 102. The four characters FFFF give an empty program. Any other
// answer leaves the length as it was.
void programRead::analyProgramEnd(const char *reply, int length)
{
    const QByteArray text = replyText(reply, length);
    if (text.size() == 5) {
        bool ok = false;
        const qint64 end = hexNumber(QString::fromLatin1(text), &ok);
        // The answer is the address of the END word; the program read takes the word
        // itself too, so that the listing ends with its END line.
        if (ok && end >= 0x1805C)
            m_programLength = int(end - 0x1805C) + 2;
    } else if (text.size() == 4 && text.contains("FFFF")) {
        m_programLength = 0;
    }
}

// ---- program head and data blocks ---------------------------------------------------

void programRead::getProgramHeadInfo(FRAME_FUN &frame)
{
    if (laterThanV109()) {
        getReadRZ50Program(QStringLiteral("0000"), QStringLiteral("40"), frame.buf, frame.frameLen);
        m_chunkAddress = 0;
    } else {
        getRead(QStringLiteral("805C"), QStringLiteral("40"), frame.buf, frame.frameLen);
        m_chunkAddress = 0x805C;
    }
    frame.replyLen = 132;
    frame.dataStart = 1;
    frame.dataLen = 128;
    frame.replyKind = 4;
    // The head is 64 bytes long, so the RZ50 program read that follows counts them as already
    // fetched.
    m_chunkOffset = 64;
}

void programRead::getProgramHeadInfoX6(FRAME_FUN &frame)
{
    // Eight characters precede the data in this reply, which is why analyProgramHeadInfoX6 starts
    // at position 9 and not at 1.
    buildFrame(frame, "u700000000040", 140, 1, 128, 4);
    m_chunkAddress = 0x70000000;
    m_chunkOffset = 64;
}

// Takes the program length from a head whose data starts at character d. False means a wrong reply
// length or an area above the limit, and nothing is stored then.
bool programRead::readHead(const char *reply, int length, int expected, int d)
{
    if (!reply || length != expected)
        return false;
    // The first eight characters are compared as text, cut at a NUL. A mark that sorts below
    // "FFFF0100" is accepted without sizes, so m_programLength and the section sizes keep their
    // earlier values.
    QByteArray mark(reply + d, 8);
    const int zero = mark.indexOf('\0');
    if (zero >= 0)
        mark.truncate(zero);
    if (mark < QByteArray("FFFF0100"))
        return true;
    qint64 sizes[3];
    for (int s = 0; s < 3; ++s) {
        const char *f = reply + d + 8 * (s + 1);
        // Each size is four bytes, low byte first, so the character pairs are reversed before
        // conversion: "10020000" becomes "00000210", which is 528. Text that is not hexadecimal
        // counts as 0.
        const QString text = QString::fromLatin1(QByteArray(f + 6, 2) + QByteArray(f + 4, 2) +
                                                 QByteArray(f + 2, 2) + QByteArray(f, 2));
        sizes[s] = hexNumber(text);
    }
    // The sum includes the 64 bytes of the head: sizes 512, 100 and 0 give 676. It is formed in 64
    // bits and tested before the casts to int, so three sizes near 4G cannot wrap to a small
    // total.
    const qint64 total = sizes[0] + sizes[1] + sizes[2] + 64;
    if (total > MaxProgramArea)
        return false;
    m_sectionSize1 = int(sizes[0]);
    m_sectionSize2 = int(sizes[1]);
    m_sectionSize3 = int(sizes[2]);
    m_programLength = int(total);
    return true;
}

bool programRead::analyProgramHeadInfo(const char *reply, int length)
{
    return readHead(reply, length, 132, 1);
}
bool programRead::analyProgramHeadInfoX6(const char *reply, int length)
{
    return readHead(reply, length, 140, 9);
}

// Packs the next single devices into one request and returns 0 when no usable one is left.
// m_singleIndex is not moved here, so a repeated call builds the same frame until it is advanced.
// Entries with an unsupported device are passed over and add nothing to the expected reply.
int programRead::getDataBlockSendFrame(FRAME_FUN &frame)
{
    QByteArray entries;
    int count = 0, dataBytes = 0;
    for (int i = qMax(0, m_singleIndex); i < m_dataBlockSingles.size() && count < MaxSingleEntries;
         ++i) {
        const DataBlock &e = m_dataBlockSingles.at(i);
        int bytes = 0;
        const QByteArray code = deviceCode(e.device, bytes);
        if (code.isEmpty())
            continue;
        entries += code + hexBytes(e.first & 0xFFFF, 4);
        dataBytes += bytes;
        ++count;
    }
    if (count == 0)
        return 0;
    // An entry is three bytes, one of code and two of address, so MaxSingleEntries must not exceed
    // 85 or the count outgrows its two digits. D100 and M5 give count 06 with entries 090064 and
    // 020005, and a reply of 2 * 3 + 4 = 10 characters.
    buildFrame(frame, "E07" + hexBytes(3 * count, 2) + entries, 2 * dataBytes + 4, 0, 0, 52);
    return 1;
}

// Requests the next piece of the current range and returns 0 when no usable range is left. After
// the call m_rangeOffset is 0 if the piece finishes the range. m_rangeIndex is moved only past
// unsupported devices, so the step to the next range has to come from the caller's side.
int programRead::getDataBlockRangSendFrame(FRAME_FUN &frame)
{
    m_rangeIndex = qMax(0, m_rangeIndex);
    int bytes = 0;
    QByteArray code;
    while (m_rangeIndex < m_dataBlockRanges.size()) {
        code = deviceCode(m_dataBlockRanges.at(m_rangeIndex).device, bytes);
        if (!code.isEmpty())
            break;
        ++m_rangeIndex;
    }
    if (code.isEmpty())
        return 0;
    const DataBlock &e = m_dataBlockRanges.at(m_rangeIndex);
    const qint64 first = qint64(m_rangeOffset) + e.first;
    // A range whose end lies before its start still asks for one device.
    const qint64 remaining = qMax<qint64>(1, qint64(e.last) - first + 1);
    int countByte, replyLen;
    if (bytes == 1) {
        // Exactly 255 devices take the other branch: they fit one frame with the same count, and
        // the offset of 0 marks the range as finished.
        if (remaining >= 256) {
            countByte = 0xFF;
            m_rangeOffset += 255;
            replyLen = 514;
        } else {
            countByte = int(remaining);
            m_rangeOffset = 0;
            replyLen = int(2 * remaining + 4);
        }
    } else if (remaining >= 128) {
        // The count is in bytes, 254 for 127 two-byte devices. D0 to D299 is read as 127, 127 and
        // 46 devices, the last with count 92 and a reply of 4 * 46 + 4 = 188.
        countByte = 0xFE;
        m_rangeOffset += 127;
        replyLen = 512;
    } else {
        countByte = int(2 * remaining);
        m_rangeOffset = 0;
        replyLen = int(4 * remaining + 4);
    }
    buildFrame(frame, "E08" + code + hexBytes(first & 0xFFFF, 4) + hexBytes(countByte, 2), replyLen,
               0, 0, 53);
    return 1;
}

// ---- communication settings ---------------------------------------------------------

static QByteArray portDigit(int port)
{
    return QByteArray::number(qBound(0, port, 2));
}

// Reply kinds run in threes per port: protocol 28, 31, 34, then RTU count 29, 32, 35 and RTU list
// 30, 33, 36. The control character is a separate literal because a digit behind \x19 would be
// read as part of the escape.
void programRead::getComProtocolFrame(int port, FRAME_FUN &frame)
{
    buildFrame(frame, QByteArray("\x19") + "0" + portDigit(port), 20, 1, 0,
               28 + 3 * qBound(0, port, 2));
}

void programRead::getRS2ProtocolFrame(int port, FRAME_FUN &frame)
{
    buildFrame(frame, QByteArray("\x18") + "020" + portDigit(port), 28, 1, 0,
               41 + qBound(0, port, 2));
}

void programRead::getComModbusRtuCountFrame(int port, FRAME_FUN &frame)
{
    buildFrame(frame, QByteArray("\x20") + "010" + portDigit(port), 6, 1, 0,
               29 + 3 * qBound(0, port, 2));
}

// Requests up to 20 list entries and returns true when the frame covers the rest. It needs
// rtuCount from analyComModbusRtuCount. A count of 45 gives 20, 20 and 5 entries, the last with a
// reply of 24 * 5 + 4 = 124.
bool programRead::getComModbusRtuInfoFrame(int port, FRAME_FUN &frame)
{
    const int p = qBound(0, port, 2);
    const int first = 20 * qMax(0, m_rtuFrameIndex);
    const int remaining = qMax(0, m_com[p].rtuCount - first);
    const bool last = remaining <= 20;
    const int n = last ? remaining : 20;
    buildFrame(frame,
               QByteArray("\x20") + "020" + portDigit(p) + hexBytes(first & 0xFF, 2) +
                   hexBytes(n, 2),
               24 * n + 4, 1, 0, 30 + 3 * p);
    // The index is shared by the three ports and is raised even after the last frame, so it must
    // be 0 again before another port's list is read.
    ++m_rtuFrameIndex;
    return last;
}

void programRead::getEthernetProtocolConnectionsFrame(FRAME_FUN &frame)
{
    buildFrame(frame, "C08", 10, 1, 0, 26);
}

void programRead::getEthernetModbusInfoFrame(FRAME_FUN &frame)
{
    buildFrame(frame, "C07" + hexBytes(qBound(0, m_ethModbusIndex, 7), 2), 206, 0, 0, 27);
}

void programRead::getEthernetProtocolConnectionsFrame2(int ethPort, FRAME_FUN &frame)
{
    buildFrame(frame, ethPort == 2 ? "u601420000003" : "u601020000003", 18, 1, 0, 26);
}

// Reads the next window of 0x140 bytes. analyEthernetProtocolConnections2 sets the start address,
// so its request must come first. Each call moves the address on, so a repeat has to resend the
// built frame rather than call this again.
void programRead::getEthernetModbusInfoFrame2(FRAME_FUN &frame)
{
    buildFrame(frame, "u" + hexBytes(m_ethReadAddress, 8) + "0140", 654, 1, 0, 27);
    m_ethReadAddress += 0x140;
}

bool programRead::analyComProtocol(int port, const char *reply, int length)
{
    const int p = qBound(0, port, 2);
    const QString name = comPortName(p);
    // A reply of seven characters says the port has no configuration. That is a valid answer, so
    // the result is true.
    if (length == 7) {
        m_com[p].modbusPresent = false;
        m_statusText = protocolMissingText(name);
        m_lastComPort = name;
        return true;
    }
    ReplyFields r(reply, length);
    const qint64 a = r.hex(1, 4), b = r.hex(5, 4), c = r.hex(9, 4), d = r.hex(13, 2),
                 e = r.hex(15, 2);
    if (!r.ok())
        return false;
    m_statusText = protocolReadText(name);
    m_com[p].modbusPresent = true;
    // The record's order differs from the reply's: the two-digit value at position 15 goes second,
    // and the one at 13 goes last. Nothing is stored until all five fields have been read.
    m_com[p].modbus = {int(a), int(e), int(b), int(c), int(d)};
    m_lastComPort = name;
    return true;
}

bool programRead::analyRS2Protocol(int port, const char *reply, int length)
{
    const int p = qBound(0, port, 2);
    const QString name = comPortName(p);
    if (length == 7) {
        m_com[p].rs2Present = false;
        m_statusText = protocolMissingText(name);
        return true;
    }
    ReplyFields r(reply, length);
    std::array<qint32, 6> v{};
    // Six values of four digits at positions 1, 5 and so on up to 21. They are gathered in a local
    // array so that a bad digit leaves the port's old values alone.
    for (int i = 0; i < 6; ++i)
        v[size_t(i)] = int(r.hex(1 + 4 * i, 4));
    if (!r.ok())
        return false;
    m_statusText = protocolReadText(name);
    m_com[p].rs2Present = true;
    m_com[p].rs2 = v;
    return true;
}

bool programRead::analyComModbusRtuCount(int port, const char *reply, int length)
{
    const int p = qBound(0, port, 2);
    ReplyFields r(reply, length);
    const int count = int(r.hex(1, 2));
    if (!r.ok())
        return false;
    m_com[p].rtuCount = count;
    if (count == 0) {
        m_statusText = rtuMissingText(comPortName(p));
        // The RTU bits of the ports lie two apart, so port 1 clears ReadCom0Rtu shifted left by 2.
        // An empty list thereby drops out of the read pattern.
        m_readPattern &= ~(quint32(ReadCom0Rtu) << (2 * p));
    }
    return true;
}

// Appends the entries of one frame, so a list longer than 20 builds up over several replies and
// must be empty when the port's first one arrives. If an entry fails, those before it stay in the
// list.
bool programRead::analyComModbusRtuInfo(int port, const char *reply, int length)
{
    const int p = qBound(0, port, 2);
    ComPort &com = m_com[p];
    ReplyFields r(reply, length);
    // Both limits are needed: the reply length keeps the trailer from being read as an entry, and
    // rtuCount stops at the announced number. A reply of 484 characters holds 20 entries, since 1
    // + 24 * 20 = 481.
    for (int k = 0; 1 + 24 * (k + 1) < length && com.rtuList.size() < com.rtuCount; ++k) {
        const int base = 1 + 24 * k;
        ModbusRtuInfo e;
        e.fields[2] = QString::number(r.byte(base, 1));
        e.fields[3] = QString::number(r.byte(base, 2));
        e.fields[4] = QString::number(r.byte(base, 3));
        e.fields[5] = bitDeviceText(r.u16(base, 4));
        e.fields[6] = QString::number(r.u16(base, 6));
        e.fields[7] = QString::number(r.u16(base, 8));
        e.fields[8] = wordDeviceText(r.u16(base, 10));
        if (!r.ok())
            return false;
        com.rtuList.append(e);
    }
    if (com.rtuList.size() >= com.rtuCount)
        m_statusText = rtuReadText(comPortName(p));
    return true;
}

bool programRead::analyEthernetProtocolConnections(const char *reply, int length)
{
    ReplyFields r(reply, length);
    if (length == 10) {
        // The three counts are the low digits of the bytes at positions 1, 3 and 5. The RZ30 also
        // uses the high digit of the third byte.
        const int v1 = int(r.hex(2, 1)), v2 = int(r.hex(4, 1)), v3 = int(r.hex(6, 1));
        const int v4 = isRZ30Series() ? int(r.hex(5, 1)) : 0;
        if (r.ok()) {
            m_eth1Connections = {v1, v2, v3, v4};
            return true;
        }
    }
    // A spoiled answer fails the read: the project keeps its own values.
    m_eth1Connections = {-1, -1, -1, -1};
    return false;
}

bool programRead::analyEthernetProtocolConnections2(const char *reply, int length, int ethPort)
{
    // The address of the Modbus list is set before the reply is examined, so it is ready for
    // getEthernetModbusInfoFrame2 even when this answer fails.
    m_ethReadAddress = ethPort == 2 ? 0x60143000u : 0x60103000u;
    std::array<qint32, 4> &values = ethPort == 2 ? m_eth2Connections : m_eth1Connections;
    ReplyFields r(reply, length);
    if (length == 18) {
        // The bytes arrive in reverse order, the last one belonging to values[0]. The fourth value
        // is not part of this answer and stays unchanged.
        const int v3 = int(r.hex(10, 1)), v2 = int(r.hex(12, 1)), v1 = int(r.hex(14, 1));
        if (r.ok()) {
            values[0] = v1;
            values[1] = v2;
            values[2] = v3;
            return true;
        }
    }
    values[0] = values[1] = values[2] = -1;
    return false;
}

// Reads one connection: four address bytes, an entry count at position 9, then entries of 24
// characters from position 11. m_ethModbusDone ends the walk, on a nine-character reply, a spoiled
// one, or after index 7.
bool programRead::analyEthernetModbusInfo(const char *reply, int length)
{
    if (length == 9) {
        m_ethModbusDone = true;
        return true;
    }
    ReplyFields r(reply, length);
    const QString ip = QStringLiteral("%1.%2.%3.%4")
                           .arg(r.byte(1, 0))
                           .arg(r.byte(1, 1))
                           .arg(r.byte(1, 2))
                           .arg(r.byte(1, 3));
    const int n = r.byte(9, 0);
    if (!r.ok()) {
        m_ethModbusDone = true;
        return false;
    }
    // The announced count alone is not trusted to fit: an entry must also end before the three
    // closing characters. In a 206-character reply the eighth ends at 11 + 192 = 203, so eight is
    // the most that can be read.
    for (int k = 0; k < n && 11 + 24 * (k + 1) <= length - 3; ++k) {
        const int base = 11 + 24 * k;
        ModbusInfo e;
        e.fields[1] = ip;
        e.fields[2] = QString::number(r.byte(base, 0));
        e.fields[3] = QString::number(r.byte(base, 1));
        if (e.fields[2] == QLatin1String("1"))
            e.fields[4] = bitDeviceText(r.u16(base, 2));
        e.fields[5] = QString::number(r.u16(base, 4));
        e.fields[6] = QString::number(r.u16(base, 6));
        e.fields[7] = wordDeviceText(r.u16(base, 8));
        e.fields[9] = QString::number(r.byte(base, 10));
        if (!r.ok()) {
            m_ethModbusDone = true;
            return false;
        }
        m_eth1ModbusList.append(e);
    }
    // The index moves on only after a good reply, so getEthernetModbusInfoFrame asks for the next
    // connection, from 0 to 7.
    if (++m_ethModbusIndex > 7)
        m_ethModbusDone = true;
    return true;
}

// Reads one window of 16-byte entries, each carrying its own address. If the window is full,
// m_ethModbusDone stays false and the next window has to be read. A reply too short for one entry
// ends the list without an error.
bool programRead::analyEthernetModbusInfo2(const char *reply, int length, int ethPort)
{
    const int e = (length - 12) / 32;
    if (e <= 0) {
        m_ethModbusDone = true;
        return true;
    }
    QList<ModbusInfo> &list = ethPort == 2 ? m_eth2ModbusList : m_eth1ModbusList;
    ReplyFields r(reply, length);
    for (int k = 0; k < e; ++k) {
        const int base = 9 + 32 * k;
        const int b0 = r.byte(base, 0);
        if (!r.ok()) {
            m_ethModbusDone = true;
            return false;
        }
        // A first address byte of 0 or 0xFF marks the end of the list, and the rest of the window
        // is ignored.
        if (b0 == 0 || b0 == 0xFF) {
            m_ethModbusDone = true;
            break;
        }
        ModbusInfo m;
        m.fields[1] = QStringLiteral("%1.%2.%3.%4")
                          .arg(b0)
                          .arg(r.byte(base, 1))
                          .arg(r.byte(base, 2))
                          .arg(r.byte(base, 3));
        m.fields[2] = QString::number(r.byte(base, 4));
        m.fields[3] = QString::number(r.byte(base, 5));
        if (m.fields[2] == QLatin1String("1"))
            m.fields[4] = bitDeviceText(r.u16(base, 6));
        m.fields[5] = QString::number(r.u16(base, 8));
        m.fields[6] = QString::number(r.u16(base, 10));
        m.fields[7] = wordDeviceText(r.u16(base, 12));
        m.fields[9] = QString::number(r.byte(base, 14));
        if (!r.ok()) {
            m_ethModbusDone = true;
            return false;
        }
        list.append(m);
        // The limit counts the rows of the whole list, not of this window, so a list without an
        // end mark still stops.
        if (list.size() >= MaxModbusTcpRows) {
            m_ethModbusDone = true;
            break;
        }
    }
    return true;
}

// ---- cam properties and axis parameters ---------------------------------------------

void programRead::getCamPropertyFrame(FRAME_FUN &frame)
{
    if (isRZ60Series())
        buildFrame(frame, "u605000000180", 780, 1, 0, 44);
    else
        buildFrame(frame, "D03", 388, 1, 0, 44);
}

void programRead::getAxisCountFrame(FRAME_FUN &frame)
{
    buildFrame(frame, "#0004FE000002", 17, 1, 0, 47);
}

void programRead::getAxisDataFrame(FRAME_FUN &frame)
{
    // Blocks are 47 bytes apart, or 0x200 on the RZ60: index 2 is at 0x4005E, or at 0x60400400.
    const quint32 index = quint32(qMax(0, m_axisIndex));
    if (isRZ60Series())
        buildFrame(frame, "u" + hexBytes(0x60400000u + 0x200u * index, 8) + "0049", 156, 1, 0, 48);
    else
        buildFrame(frame, "#" + hexBytes(0x40000u + 47u * index, 8) + "002F", 106, 1, 0, 48);
    // Raised once the frame is built, so while its reply is analysed m_axisIndex is the axis
    // number counted from 1. analyAxisData depends on this.
    ++m_axisIndex;
}

// Appends one record of 24 bytes per cam table. m_camProperties must be empty beforehand, because
// its size decides when to stop.
bool programRead::analyCamProperty(const char *reply, int length)
{
    const bool x6 = isRZ60Series();
    if (!reply || length < (x6 ? 780 : 388))
        return false;
    const int start = x6 ? 9 : 1;
    // The RZ60 answers all sixteen records its tables can have, the others eight.
    const int records = x6 ? 16 : 8;
    ReplyFields r(reply, length);
    for (int k = 0; k < records && start + 48 * (k + 1) <= length; ++k) {
        const int base = start + 48 * k;
        const int n = r.byte(base, 0);
        if (!r.ok())
            return false;
        // The first byte of each record is the number of tables. A value outside 1 to 16 means
        // there are none, which is a valid answer that removes the cam block from the read
        // pattern.
        if (n < 1 || n > 16) {
            m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "ECAM Inexistence !"));
            m_readPattern &= ~quint32(ReadCam);
            return true;
        }
        CamProperty c;
        c.tableCount = quint8(n);
        c.property1 = quint8(r.byte(base, 1));
        c.nodeCount = quint16(r.u16(base, 2));
        c.property2 = r.f32(base, 4);
        c.property3 = r.f32(base, 8);
        c.property4 = r.f32(base, 12);
        c.property5 = r.f32(base, 16);
        c.property6 = r.f32(base, 20);
        if (!r.ok())
            return false;
        m_camProperties.append(c);
        // Stops at the announced number, so with n = 3 the remaining records of the reply are not
        // read.
        if (m_camProperties.size() >= n)
            break;
    }
    return true;
}

// The count is needed before the axis blocks, since analyAxisData compares against it. Zero axes
// is a good answer and returns true, while an unreadable count returns false. Both clear ReadAxis.
bool programRead::analyAxisCount(const char *reply, int length)
{
    ReplyFields r(reply, length);
    const int count = length == 16 ? r.u16(9, 0) : 0;
    if (length != 16 || !r.ok()) {
        // Without a count the blocks cannot be requested: end the axis block.
        m_axisCount = 0;
        m_readPattern &= ~quint32(ReadAxis);
        return false;
    }
    m_axisCount = count;
    if (count == 0) {
        m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "Axis Config Inexistence !"));
        m_readPattern &= ~quint32(ReadAxis);
    }
    return true;
}

static QString axisReadText()
{
    return translated(QT_TRANSLATE_NOOP("programRead", "Axis Config Read Successful !"));
}

bool programRead::analyAxisData(const char *reply, int length)
{
    ReplyFields r(reply, length);
    AxisParam a;
    if (length == 106) {
        const int d = 9;
        a.axisNo = m_axisIndex;
        a.value1 = qint32(r.u32(d, 0));
        a.value2 = r.f32(d, 4);
        // The pointers give the fields in reply order: eight values of four bytes from byte 8,
        // then seven flag bytes from byte 40. The last flag is byte 46, which closes the 47-byte
        // block.
        qint32 *ints[] = {&a.value3, &a.value4, &a.value5, &a.value6,
                          &a.value7, &a.value8, &a.value9, &a.value10};
        for (int i = 0; i < 8; ++i)
            *ints[i] = qint32(r.u32(d, 8 + 4 * i));
        bool *flags[] = {&a.flag1, &a.flag2, &a.flag3, &a.flag4, &a.flag5, &a.flag6, &a.flag7};
        for (int i = 0; i < 7; ++i)
            *flags[i] = r.flag(d, 40 + i);
    }
    if (length != 106 || !r.ok()) {
        // A block that cannot be read ends the axis block instead of asking again.
        m_readPattern &= ~quint32(ReadAxis);
        return false;
    }
    m_axisParams.append(a);
    // The announced count decides the end here, so ReadAxis stays set until that many blocks are
    // stored.
    if (m_axisParams.size() >= m_axisCount) {
        m_statusText = axisReadText();
        m_readPattern &= ~quint32(ReadAxis);
    }
    return true;
}

// Here no count is used: the axis number inside the block decides. A number outside 1 to 32 ends
// the list successfully. A wrong length leaves ReadAxis set, whereas unreadable content clears it.
bool programRead::analyAxisDataX6(const char *reply, int length)
{
    ReplyFields r(reply, length);
    const int d = 9;
    // A block answered short is a broken reply, not the end of the axes: the read fails.
    if (length != 158)
        return false;
    const int axis = r.u16(d, 0);
    if (!r.ok())
        return false;
    if (axis < 1 || axis > 32) {
        m_statusText = axisReadText();
        m_readPattern &= ~quint32(ReadAxis);
        return true;
    }
    AxisParam a;
    a.axisNo = axis;
    a.value1 = qint32(r.u32(d, 4));
    a.value2 = r.f32(d, 8);
    // The values are not contiguous: bytes 28 to 31 are skipped, and byte 29 among them is the
    // third flag. Offsets and field pointers are matched by position, so both arrays must change
    // together.
    const int offsets[] = {12, 16, 20, 24, 32, 36, 40, 44};
    qint32 *ints[] = {&a.value3, &a.value4, &a.value5, &a.value6,
                      &a.value7, &a.value8, &a.value9, &a.value10};
    for (int i = 0; i < 8; ++i)
        *ints[i] = qint32(r.u32(d, offsets[i]));
    const int flagBytes[] = {2, 3, 29, 48, 49, 50, 51};
    bool *flags[] = {&a.flag1, &a.flag2, &a.flag3, &a.flag4, &a.flag5, &a.flag6, &a.flag7};
    for (int i = 0; i < 7; ++i)
        *flags[i] = r.flag(d, flagBytes[i]);
    a.value11 = r.u16(d, 52);
    a.value12 = qint32(r.u32(d, 56));
    a.value13 = qint32(r.u32(d, 60));
    a.value14 = qint32(r.u32(d, 64));
    a.value15 = qint32(r.u32(d, 68));
    // Byte 72 is the last of the 0x49 bytes that getAxisDataFrame requests for a block.
    a.flag8 = r.flag(d, 72);
    if (!r.ok()) {
        m_statusText = axisReadText();
        m_readPattern &= ~quint32(ReadAxis);
        return false;
    }
    m_axisParams.append(a);
    return true;
}
