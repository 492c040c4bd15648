/*
 * Builds request frames, checks replies and collects what they carry, as the common base of the
 * protocol classes. A text body is wrapped in STX, ETX and a checksum, stored with its expected
 * reply length and kind, and copied out by handOut. dealRcvData then routes the reply by that kind
 * into the program, configuration or annotation buffers, which grow from reply to reply until init
 * clears them. The model text, with the firmware version for layout questions, decides which
 * address form and record layout apply. Version and original controller information are static and
 * so shared by all protocol objects.
 */
#include "programcommunication.h"
#include "replytext.h"

#include "controllerversion.h"

#include <QTextCodec>

#include <cstring>

namespace {

// Number of bytes of the parameter area read at the start of the parameter area.
constexpr int ParameterAreaBytes = 0x5C;
// Keeps the byte count within two hexadecimal digits (FE). A full chunk comes back as 508 digits
// plus four framing characters, 512 in all.
constexpr int MaxChunkBytes = 254;
// Largest annotation length an upload header may announce (bounded before use).
constexpr qint64 MaxAnnotationLength = 0x00FFFFFF;

using vl408text::hexUpper;

// Leaves buf and frameLen alone, so the frame text has to be built separately.
void setFrameFields(FRAME_FUN &frame, int replyLen, int dataStart, int dataLen, int replyKind)
{
    frame.replyLen = replyLen;
    frame.dataStart = dataStart;
    frame.dataLen = dataLen;
    frame.replyKind = replyKind;
}

// Unreadable text and values above 0x7FFFFFFF both become 0, so callers cannot tell them from a
// real zero. Use hexNumber where that matters.
int hexValue(const QString &text)
{
    bool ok = false;
    const qint64 v = programCommunication::hexNumber(text, &ok);
    return ok && v <= 0x7FFFFFFF ? int(v) : 0;
}

tv::ControllerModel modelOf(const QString &type)
{
    // Knows the model text only; questions that depend on firmware go through connectedModel.
    return tv::ControllerModel(type);
}

// The connected controller: the model text with the firmware of the last connection test.
tv::ControllerModel connectedModel(const QString &type)
{
    return tv::ControllerModel(type,
                               tv::FirmwareVersion::fromText(programCommunication::m_plcVersion));
}

} // namespace

// Static, so a version stored through one protocol object changes the layout choice of all the
// others.
QString programCommunication::m_plcVersion;
QString programCommunication::m_oriplcInfo;

programCommunication::programCommunication()
{
    // A zero frameLen makes handOut deliver nothing until a first frame has been built.
    std::memset(&m_frame, 0, sizeof m_frame);
}

programCommunication::~programCommunication() = default;

// Run before a new transfer. Replies are appended, so old chunks would otherwise stay in front,
// and an annotation upload would not recognise its first reply. The held frame, the model and the
// sizes taken from the configuration are left as they are.
void programCommunication::init()
{
    m_chunkAddress = 0;
    m_chunkOffset = 0;
    m_chunkIndex = 0;
    m_programCode.clear();
    m_configCode.clear();
    m_configValue.clear();
    m_annotationCode.clear();
    m_programEndFound = false;
    m_retryCount = 0;
}

// ---- frame text helpers -------------------------------------------------------------

void programCommunication::checkSumming(QString body, QString &out)
{
    // Starts with the code of ETX, which the checksum covers although the body does not contain
    // it.
    quint32 sum = 3;
    for (const QChar c : body)
        sum += c.unicode();
    // Keeps the last two digits: "A" gives 0x41 + 3 = "44". Letters come out in lower case here,
    // whereas textFrame writes upper case.
    out = QString::number(sum, 16).right(2);
}

bool programCommunication::returnValueCheckSumming(const char *reply, int length)
{
    if (!reply || length < 1)
        return false;
    // Control answers have no checksum, so the first byte alone decides. Callers that need a lone
    // ACK must test the length themselves.
    if (reply[0] == vl408::ACK || reply[0] == vl408::NAK)
        return true;
    const char *stx = static_cast<const char *>(std::memchr(reply, vl408::STX, size_t(length)));
    const char *etx = static_cast<const char *>(std::memchr(reply, vl408::ETX, size_t(length)));
    if (!stx || !etx || etx < stx)
        return false;
    const int etxIndex = int(etx - reply);
    // Both checksum digits must have arrived. With ETX at index 2, the reply needs at least five
    // bytes.
    if (etxIndex + 2 >= length)
        return false;
    quint32 sum = 0;
    // The sum runs from the character after STX up to and including ETX; STX itself is not
    // counted.
    for (const char *p = stx + 1; p <= etx; ++p)
        sum += quint8(*p);
    const QByteArray expected = QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
    return reply[etxIndex + 1] == expected.at(0) && reply[etxIndex + 2] == expected.at(1);
}

// Tells whether a reply fits the request that was sent, by its form, its length or the address it
// returns. It does not verify the checksum; that is the task of returnValueCheckSumming.
bool programCommunication::replyAnswers(const FRAME_FUN &sent, const char *reply, int length)
{
    if (!reply || length < 1)
        return false;
    constexpr int PasswordStep = 22; // answered by the controller's password forms
    if (sent.replyKind == PasswordStep)
        return true;
    // The RZ60 annotation record (STX "B" ETX, address, count, text): an ACK, or its
    // address echoed.
    if (sent.frameLen > 11 && sent.buf[1] == 'B' && sent.buf[2] == vl408::ETX)
        return (length == 1 && reply[0] == vl408::ACK) ||
               (reply[0] == vl408::STX && replyText(reply, length) == QByteArray(sent.buf + 3, 8));
    // Requests that expect a single byte accept only an ACK, so a NAK is not counted as an answer.
    if (sent.replyLen <= 1)
        return length == 1 && reply[0] == vl408::ACK;
    if (reply[0] != vl408::STX)
        return false;
    const QByteArray text = replyText(reply, length);
    // Strips STX in front and ETX with two checksum digits behind, four characters in all, to get
    // back the body given to buildFrame.
    const QByteArray body =
        sent.frameLen > 4 ? QByteArray(sent.buf + 1, sent.frameLen - 4) : QByteArray();
    // Writes answered with their end address: "d" address(8) count(4) data, and the axis
    // write 22h "0004" offset(4) count(4) data.
    bool ok = false;
    // The reply must name the address just past the written data. Address "00001000" with count
    // "0040" has to be answered with "00001040".
    if (body.startsWith('d') && body.size() >= 13) {
        const quint32 end = body.mid(1, 8).toUInt(&ok, 16) + body.mid(9, 4).toUInt(nullptr, 16);
        return ok && text.size() == 8 && hexNumber(QString::fromLatin1(text)) == end;
    }
    // The literal is split because a hexadecimal escape takes in every hex digit after it; joined,
    // "0004" would become part of the character code.
    if (body.startsWith("\x22"
                        "0004") &&
        body.size() >= 13) {
        // Same rule with a four-digit offset: offset "0100" and count "0020" need the reply
        // "00000120".
        const quint32 end = body.mid(5, 4).toUInt(&ok, 16) + body.mid(9, 4).toUInt(nullptr, 16);
        return ok && text.size() == 8 && hexNumber(QString::fromLatin1(text)) == end;
    }
    // Any other reply is judged by size alone: an expected length of 8 means four text characters
    // between STX and ETX.
    return text.size() == sent.replyLen - 4;
}

void programCommunication::toASCII(QString frame, QStringList &out)
{
    // Three leading and five trailing characters are not body text, so a shorter frame has nothing
    // to convert.
    if (frame.size() < 8)
        return;
    out.append(QStringLiteral("02"));
    // Of a 12-character frame, characters 3 to 6 are the body. The last two are the checksum and
    // are added after the "03" below.
    const QString body = frame.mid(3, frame.size() - 8);
    for (const QChar c : body)
        out.append(QString::number(c.unicode(), 16));
    out.append(QStringLiteral("03"));
    out.append(QString::number(frame.at(frame.size() - 2).unicode(), 16));
    out.append(QString::number(frame.at(frame.size() - 1).unicode(), 16));
}

// Spaces are skipped only between pairs, and a single digit left at the end is dropped: "41 42 4"
// gives the two bytes 41 and 42. A pair that is not hexadecimal becomes a zero byte.
void programCommunication::toByteArray(QString hex, QByteArray &out)
{
    out.clear();
    int i = 0;
    const int n = hex.size();
    while (i < n) {
        if (hex.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        out.append(char(hexValue(hex.mid(i, 2))));
        i += 2;
    }
}

// Pads but never shortens: "5C" at width 4 becomes "005C", while text already longer than the
// width is returned whole.
void programCommunication::complementString(QString text, int width, QString &out)
{
    while (text.size() < width)
        text.prepend(QLatin1Char('0'));
    out = text;
}

QByteArray programCommunication::textFrame(const QByteArray &body)
{
    QByteArray frame;
    frame.reserve(body.size() + 4);
    frame.append(vl408::STX);
    frame.append(body);
    frame.append(vl408::ETX);
    // Begins with ETX so that the loop need only add the body. "E7" gives 0x45 + 0x37 + 3,
    // checksum "7F".
    quint32 sum = vl408::ETX;
    for (const char c : body)
        sum += quint8(c);
    frame.append(QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0'));
    return frame;
}

void programCommunication::buildTextFrame(const QByteArray &body, char *buffer, int &length)
{
    // Four bytes are kept free for STX, ETX and the checksum. A longer body is cut before the
    // checksum is made, so the frame stays well formed but lacks its end. The buffer must hold
    // FrameBufferSize bytes.
    const QByteArray frame = textFrame(body.left(vl408::FrameBufferSize - 4));
    std::memcpy(buffer, frame.constData(), size_t(frame.size()));
    length = frame.size();
}

void programCommunication::buildFrame(FRAME_FUN &frame, const QByteArray &body, int replyLen,
                                      int dataStart, int dataLen, int replyKind)
{
    buildTextFrame(body, frame.buf, frame.frameLen);
    setFrameFields(frame, replyLen, dataStart, dataLen, replyKind);
}

QByteArray programCommunication::replyText(const char *reply, int length)
{
    if (!reply || length < 2)
        return {};
    // Wraps the caller's memory without copying it; only the text returned below is a copy of its
    // own.
    const QByteArray bytes = QByteArray::fromRawData(reply, length);
    const int stx = bytes.indexOf(vl408::STX);
    const int etx = bytes.indexOf(vl408::ETX);
    // Also catches a missing ETX, whose index is -1. The result is then empty, just as for a frame
    // without text.
    if (stx < 0 || etx < stx)
        return {};
    return QByteArray(reply + stx + 1, etx - stx - 1);
}

// Stricter than Qt's own conversion: signs, spaces and a "0x" prefix are refused. The result is 0
// on failure, so ok is what separates an error from a real zero.
qint64 programCommunication::hexNumber(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    // Fifteen digits take 60 bits, so the value can never overflow the signed 64-bit result.
    if (text.isEmpty() || text.size() > 15)
        return 0;
    qint64 value = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        int digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else
            return 0;
        value = value * 16 + digit;
    }
    if (ok)
        *ok = true;
    return value;
}

int programCommunication::handOut(const FRAME_FUN &frame, char *buffer, int &length)
{
    // Bounds the copy by the frame buffer's size, whatever frameLen holds. The caller's buffer
    // needs the same room.
    const int n = qBound(0, int(frame.frameLen), vl408::FrameBufferSize);
    if (buffer && n > 0)
        std::memcpy(buffer, frame.buf, size_t(n));
    length = n;
    // Handed back so that the caller knows how many bytes to wait for.
    return frame.replyLen;
}

// ---- shared request frames ----------------------------------------------------------

void programCommunication::getENQ(FRAME_FUN &frame)
{
    // A bare control byte without STX or checksum, answered by one byte.
    frame.buf[0] = vl408::ENQ;
    frame.frameLen = 1;
    setFrameFields(frame, 1, 0, 0, 1);
}

void programCommunication::getModelAndVersion(FRAME_FUN &frame)
{
    // The expected 8 characters are four data digits plus four of framing, and the data starts
    // right after STX.
    buildFrame(frame, "00E0202", 8, 1, 4, 2);
}

void programCommunication::getSequencerNameaAndVersion(FRAME_FUN &frame)
{
    // Stores the same kind 2 as getModelAndVersion, so the kind does not tell the two replies
    // apart.
    buildFrame(frame, "00ECA02", 8, 1, 4, 2);
}

void programCommunication::getPLCRunOrStop(FRAME_FUN &frame)
{
    // The reply holds two digits; dataStart 2 points at the second, which dealRcvData compares
    // with '9'.
    buildFrame(frame, "E008C0001", 6, 2, 1, 7);
}

void programCommunication::getPasswordRW(FRAME_FUN &frame, const QString &password)
{
    // Eight password characters give the count "04" and the body "@060403" followed by the
    // password.
    QString digits;
    complementString(hexUpper((password.size() / 2) & 0xFF), 2, digits);
    const QByteArray body = QByteArray("@06") + digits.toLatin1() + "03" + password.toLatin1();
    buildFrame(frame, body, 6, 0, 0, 22);
}

void programCommunication::getMandatorySet(FRAME_FUN &frame, const QString &address)
{
    // The address goes into the frame unchanged, so the caller must supply it in the controller's
    // digit form. Kind 0 makes dealRcvData ignore the answer, which is a plain ACK.
    buildFrame(frame, "E7" + address.toLatin1(), 1, 0, 0, 0);
}

void programCommunication::getMandatoryReset(FRAME_FUN &frame, const QString &address)
{
    buildFrame(frame, "E8" + address.toLatin1(), 1, 0, 0, 0);
}

void programCommunication::getRead(const QString &address, const QString &count, char *buffer,
                                   int &length)
{
    QString body;
    if (address.size() <= 4) {
        body = QStringLiteral("E01") + address + count;
    } else {
        // A fifth digit moves into the command: "10000" becomes "E02" and "0000", while addresses
        // of up to four digits use "E01". A first character that is not a decimal digit counts as
        // 0.
        const int digit = qMax(0, address.at(0).digitValue());
        body = QStringLiteral("E0") + QString::number(digit + 1) + address.mid(1) + count;
    }
    buildTextFrame(body.toLatin1(), buffer, length);
}

static void rz50Read(const char *shortPrefix, const QString &address, const QString &count,
                     char *buffer, int &length)
{
    // A short address takes its bank from the prefix, a long one from its own leading digits:
    // offset "0100" with prefix "E0120" and the full address "200100" both give "E01200100". A
    // short address is not padded here, so callers pass four digits.
    QString body;
    if (address.size() <= 4) {
        body = QLatin1String(shortPrefix) + address + count;
    } else {
        QString bank;
        programCommunication::complementString(
            hexUpper(programCommunication::hexNumber(address.left(address.size() - 4))), 2, bank);
        body = QStringLiteral("E01") + bank + address.right(4) + count;
    }
    programCommunication::buildTextFrame(body.toLatin1(), buffer, length);
}

void programCommunication::getReadRZ50Param(const QString &address, const QString &count,
                                            char *buffer, int &length)
{
    rz50Read("E0100", address, count, buffer, length);
}

void programCommunication::getReadRZ50Program(const QString &address, const QString &count,
                                              char *buffer, int &length)
{
    rz50Read("E0120", address, count, buffer, length);
}

void programCommunication::getReadRZ50Annotation(const QString &address, const QString &count,
                                                 char *buffer, int &length)
{
    rz50Read("E01C0", address, count, buffer, length);
}

// Returns the index of the chunk to request next; 0 means the area has been asked for completely.
int programCommunication::getReadCodeAttribute(FRAME_FUN &frame)
{
    return usesRZ50Layout() ? getReadCodeAttribute_RZ50(frame) : getReadCodeAttribute_RZ30(frame);
}

int programCommunication::getReadCodeAttribute_RZ30(FRAME_FUN &frame)
{
    int k = m_chunkIndex;
    // An index outside the area starts again at the first chunk.
    if (k < 0 || MaxChunkBytes * k >= ParameterAreaBytes)
        k = 0;
    const int start = MaxChunkBytes * k;
    const int rest = ParameterAreaBytes - start;
    const int count = rest <= MaxChunkBytes ? rest : MaxChunkBytes;
    // The area of 92 bytes fits into one chunk, so the first request already returns 0. The chunk
    // arithmetic matters only if the area grows beyond 254 bytes.
    const int next = rest <= MaxChunkBytes ? 0 : k + 1;
    QString countText;
    complementString(hexUpper(count), 2, countText);
    // Four-digit addresses from 8000 on, so the request for the whole area reads "E0180005C".
    getRead(hexUpper(0x8000 + start), countText, frame.buf, frame.frameLen);
    // Each byte arrives as two digits: 92 bytes make 184 data characters and a reply of 188. Kind
    // 5 leads to analyConfig.
    setFrameFields(frame, 2 * count + 4, 1, 2 * count, 5);
    m_chunkIndex = next;
    return next;
}

int programCommunication::getReadCodeAttribute_RZ50(FRAME_FUN &frame)
{
    int k = m_chunkIndex;
    if (k < 0 || MaxChunkBytes * k >= ParameterAreaBytes)
        k = 0;
    const int start = MaxChunkBytes * k;
    const int count = qMin(ParameterAreaBytes - start, MaxChunkBytes);
    QString offset, countText;
    // This layout counts from the start of the area instead of 0x8000, and rz50Read needs the
    // offset in four digits: 0 becomes "0000".
    complementString(hexUpper(start), 4, offset);
    complementString(hexUpper(count), 2, countText);
    getReadRZ50Param(offset, countText, frame.buf, frame.frameLen);
    setFrameFields(frame, 2 * count + 4, 1, 2 * count, 5);
    // Ends after a single request, which is enough as long as the area is no larger than
    // MaxChunkBytes.
    m_chunkIndex = 0;
    return 0;
}

// ---- family tests -------------------------------------------------------------------

bool programCommunication::isRZ30Series() const
{
    return modelOf(m_plcType).isRZ30Class();
}
bool programCommunication::isRZ50Series() const
{
    return modelOf(m_plcType).isRZ50Series();
}
bool programCommunication::isRZ60Series() const
{
    return modelOf(m_plcType).is("RZ60");
}

// The overloads taking a uid judge the text passed in; those without one read the shared
// m_oriplcInfo, so their answer depends on what was last stored there.
bool programCommunication::isQVSeries_35_16(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV35_16();
}
bool programCommunication::isQVSeries_35(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV35();
}
bool programCommunication::isQVSeries_30(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV30();
}
bool programCommunication::isQVSeries_20(const QString &uid)
{
    return tv::ControllerModel::fromQvUid(uid).isQV20();
}
bool programCommunication::isQVSeries_35_16() const
{
    return tv::ControllerModel::fromText(m_oriplcInfo).isQV35_16();
}
bool programCommunication::isQVSeries_35() const
{
    return tv::ControllerModel::fromText(m_oriplcInfo).isQV35();
}
bool programCommunication::isQVSeries_30() const
{
    return tv::ControllerModel::fromText(m_oriplcInfo).isQV30();
}
bool programCommunication::isQVSeries_20_real() const
{
    // Asks for the QV20 class, a different test from the isQV20 used by the uid overload.
    return tv::ControllerModel::fromText(m_oriplcInfo).isQV20Class();
}

bool programCommunication::isOldPlc() const
{
    // QV controllers are ruled out first, so their firmware text is never measured against the old
    // versions.
    return !tv::ControllerModel::fromText(m_oriplcInfo).isQV() &&
           connectedModel(m_plcType).hasOldFirmware();
}

bool programCommunication::usesRZ50Layout() const
{
    // Depends on m_plcVersion, so the answer may change once a connection test has stored the
    // firmware. It should not change between the chunks of one transfer.
    return connectedModel(m_plcType).usesRZ50Layout();
}

bool programCommunication::nakMayRetry(int maxResends)
{
    // With a limit of 3, three NAKs in a row return true and the fourth returns false and clears
    // the count. Callers must zero m_retryCount after a good reply, or separate failures would add
    // up.
    if (m_retryCount < maxResends) {
        ++m_retryCount;
        return true;
    }
    m_retryCount = 0;
    return false;
}

bool programCommunication::usesAnnotationHeader() const
{
    return usesRZ50Layout();
}

// ---- shared reply analysis ----------------------------------------------------------

void programCommunication::dealRcvData(const char *reply, int length)
{
    // A reply shorter than expected is dropped without notice, and no checksum is tested here, so
    // validate the reply first.
    if (!reply || length < m_frame.replyLen)
        return;
    switch (m_frame.replyKind) {
    case 3:
    case 12: analyProgram(reply, length); break;
    case 5: analyConfig(reply, length, m_configCode); break;
    case 6: analyAnntation(reply, length); break;
    case 7:
        // For the frame from getPLCRunOrStop, the text "09" means running; any other second digit
        // means stopped.
        if (m_frame.dataStart >= 0 && m_frame.dataStart < length)
            m_plcRunning = reply[m_frame.dataStart] == '9';
        break;
    default: break;
    }
}

void programCommunication::analyProgram(const char *reply, int length)
{
    const QString text = QString::fromLatin1(replyText(reply, length));
    if (modelOf(m_plcType).isRZ50Family()) {
        m_programCode.append(text);
    } else if (modelOf(m_plcType).is("RZ60")) {
        // The first eight characters are not program code on this model and are cut from each
        // reply.
        m_programCode.append(text.mid(8));
    } else {
        // Chunks arriving after the end mark are ignored until init clears the flag.
        if (m_programEndFound)
            return;
        m_programCode.append(text);
        const int end = text.lastIndexOf(QLatin1String("0F00"));
        // The mark counts only on a word boundary of the chunk: in "12340F00" it stands at 4 and
        // ends the program, in "120F0034" it stands at 2 and is merely parts of two words. The
        // chunk with the mark is stored whole.
        if (end >= 0 && end % 4 == 0)
            m_programEndFound = true;
    }
}

void programCommunication::analyConfig(const char *reply, int length, QStringList &list)
{
    const QString text = QString::fromLatin1(replyText(reply, length));
    // Words arrive low byte first and are turned round: "3412" is stored as "1234". An incomplete
    // last word is dropped.
    for (int i = 0; i + 4 <= text.size(); i += 4)
        list.append(text.mid(i + 2, 2) + text.mid(i, 2));
}

void programCommunication::analyAnntation(const char *reply, int length)
{
    QString text = QString::fromLatin1(replyText(reply, length));
    // Must precede the header test, since the length digits stand behind these eight characters.
    if (modelOf(m_plcType).is("RZ60"))
        text = text.mid(8);
    // An empty list marks the first reply, the only one with a length in front. "000003E8"
    // announces 1000; an unreadable or too large number counts as 0, and its eight digits are
    // removed all the same.
    if (usesAnnotationHeader() && m_annotationCode.isEmpty()) {
        bool ok = false;
        const qint64 announced = hexNumber(text.left(8), &ok);
        m_annotationLength =
            (ok && announced >= 0 && announced <= MaxAnnotationLength) ? int(announced) : 0;
        text = text.mid(8);
    }
    // The pieces keep the order received, without the byte swap of analyConfig, because
    // anntationString joins them again into one text.
    for (int i = 0; i + 4 <= text.size(); i += 4)
        m_annotationCode.append(text.mid(i, 4));
}

void programCommunication::anntationString(QStringList &out) const
{
    const QString all = m_annotationCode.join(QString());
    if (all.size() < 40)
        return;
    // Looked up once and kept for later calls; where Qt offers no such codec it stays null and the
    // text is read as Latin-1.
    static QTextCodec *const codec = QTextCodec::codecForName("GB2312");
    for (int r = 0; r + 40 <= all.size(); r += 40) {
        // Forty digits are twenty bytes: one for the device code, two for the number and seventeen
        // for the comment text.
        const QString record = all.mid(r, 40);
        // A leading '0' cannot begin any of the device codes below and ends the list.
        if (record.at(0) == QLatin1Char('0'))
            break;
        const QString code = record.left(2);
        // The number is stored low byte first: "6400" is read as "0064", which is 100.
        const int number = hexValue(record.mid(4, 2) + record.mid(2, 2));
        QByteArray bytes;
        toByteArray(record.mid(6, 34), bytes);
        // The text ends at the first zero byte; anything behind it is padding and must not reach
        // the decoder.
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        const QString comment =
            (codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes)).simplified();

        // The codes are the ASCII values of the device letters, 53 being S. X and Y are numbered
        // in octal, so number 8 becomes "X10". D and M numbers from 8000 on take the names SD and
        // SM.
        QString name;
        if (code == QLatin1String("53"))
            name = QStringLiteral("S") + QString::number(number);
        else if (code == QLatin1String("54"))
            name = QStringLiteral("T") + QString::number(number);
        else if (code == QLatin1String("43"))
            name = QStringLiteral("C") + QString::number(number);
        else if (code == QLatin1String("44"))
            name = (number > 7999 ? QStringLiteral("SD") : QStringLiteral("D")) +
                   QString::number(number);
        else if (code == QLatin1String("50"))
            name = QStringLiteral("P") + QString::number(number);
        else if (code == QLatin1String("58"))
            name = QStringLiteral("X") + QString::number(number, 8);
        else if (code == QLatin1String("59"))
            name = QStringLiteral("Y") + QString::number(number, 8);
        else if (code == QLatin1String("4D"))
            name = (number > 7999 ? QStringLiteral("SM") : QStringLiteral("M")) +
                   QString::number(number);
        else if (code == QLatin1String("52"))
            name = QStringLiteral("R") + QString::number(number);
        // A record with another code adds its comment alone, so the list is not strictly name and
        // comment in turn.
        if (!name.isEmpty())
            out.append(name);
        out.append(comment);
    }
}

bool programCommunication::configCode2ConfigValue()
{
    m_configValue.clear();
    // Word 44 is the highest one read below. With too few words all sizes are set to zero, so that
    // none from an earlier controller remain in use.
    if (m_configCode.size() < 45) {
        m_programCapacity = 0;
        m_annotationOffset = 0;
        m_annotationBlocks = 0;
        m_annotationLength = 0;
        m_programLength = 0;
        return false;
    }
    const auto word = [this](int i) { return hexValue(m_configCode.at(i)); };
    // The first word counts thousands: "0008" means a capacity of 8000.
    const int capacity = word(0) * 1000;
    m_programCapacity = capacity;
    // The order is fixed, as readers take the values by position. Some words carry a base that is
    // subtracted: "0E64" is 3684, less 3584 gives 100.
    const int values[] = {capacity,        word(24) - 2048, word(25) - 2048, word(26),
                          word(27),        word(28) - 3584, word(29) - 3584, word(30) - 3584,
                          word(31) - 3584, word(32) / 2,    word(33) / 2,    word(39),
                          word(40)};
    for (const int v : values)
        m_configValue.append(QString::number(v));
    // These four stay hexadecimal text, unlike the thirteen decimal values before them. The raw
    // words added next therefore begin at index 17.
    for (int i = 41; i <= 44; ++i)
        m_configValue.append(m_configCode.at(i));
    // Then every word of the area as read, for a check of the whole area against what a
    // download wrote (readers of the values above take them by their place).
    m_configValue += m_configCode;
    m_annotationOffset = word(38);
    m_annotationBlocks = word(39);
    // Each block counts as 500. Where uploads begin with a length header, analyAnntation later
    // replaces this value with the announced one.
    m_annotationLength = word(39) * 500;
    // The word read serves only as a sign that annotations exist; the offset itself is worked out
    // from the capacity. For 8000 and 2 blocks it is (8000 - 1000) * 2 + 96 = 14096, and the
    // program length is 14092.
    if (m_annotationOffset > 0) {
        m_annotationOffset = (capacity - word(39) * 500) * 2 + 96;
        m_programLength = m_annotationOffset - 4;
    } else {
        // Without annotations the program may fill the whole capacity at two bytes a step: 8000
        // gives 16000.
        m_programLength = capacity * 2;
    }
    return true;
}
