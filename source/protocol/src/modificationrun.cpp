// Online modification: ENQ, identity, parameter block, the old stretch read back and
// compared, then the replacement frame and the new stretch read back.
#include "modificationrun.h"
#include "replytext.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

#include <cstring>

// The library's one online-modification object.
modificationRun runModifcation;

namespace {

// One chunk is 64 bytes of program, which travels as 128 hex digits in a reply.
constexpr int ReadChunkBytes = 64;
// Bounds the string list, however many strings the file holds.
constexpr int MaxFileTexts = 100000;

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup misses the
// translated text.
QString translated(const char *text)
{
    return QCoreApplication::translate("modificationRun", text);
}

using vl408text::hexUpper;

// Empty text passes, so an empty old or new stretch is accepted.
bool isHexText(const QString &text)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

void modificationRun::setMachineCodeFile(const QString &path)
{
    init();
    m_frame.replyLen = 1;
    // The ENQ built below is already the first frame, so its reply belongs to step 1, not step 0.
    m_modStep = 1;
    std::memset(m_frame.buf, 0, 512);
    getENQ(m_frame);
    m_readFrameIndex = m_oldBytes = m_newBytes = m_startOffset = 0;
    m_modFile.clear();
    m_oldText.clear();
    m_newText.clear();
    m_newReadStart = -1;
    m_retryCount = 0;
    m_refusal.clear();
    // setInfo leaves its own reason when the content is invalid; the general text covers only a
    // file that is missing or cannot be opened.
    if (!setInfo(path) && m_refusal.isEmpty())
        m_refusal = translated(QT_TRANSLATE_NOOP("modificationRun",
                                                 "The modification file cannot be read: %1"))
                        .arg(path);
}

bool modificationRun::setInfo(const QString &path)
{
    m_modFile = path;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    QStringList texts;
    while (!in.atEnd() && texts.size() < MaxFileTexts) {
        QString t;
        in >> t;
        if (in.status() != QDataStream::Ok)
            break;
        texts.append(t);
    }
    // The strings are the decimal offset, the pieces of old code, a "*", then the pieces of new
    // code. For example "16", "0A1B", "*", "0A1C00" gives offset 16, two old bytes and three new
    // ones.
    const int star = texts.indexOf(QStringLiteral("*"));
    bool offsetOk = false;
    const qint64 offset = star > 0 ? texts.first().toLongLong(&offsetOk, 10) : -1;
    const QString oldText = texts.mid(1, qMax(0, star - 1)).join(QString());
    const QString newText = star >= 0 ? texts.mid(star + 1).join(QString()) : QString();
    // A stretch the frames cannot carry or address is refused before anything is sent.
    if (in.status() != QDataStream::Ok || star < 1 || !offsetOk || offset < 0 ||
        ProgramAreaStart + offset > 0xFFFF || oldText.size() % 2 || newText.size() % 2 ||
        !isHexText(oldText) || !isHexText(newText) || oldText.size() / 2 > MaxStretchBytes ||
        newText.size() / 2 > MaxStretchBytes) {
        m_refusal =
            translated(QT_TRANSLATE_NOOP("modificationRun",
                                         "The modification file is not a valid modification: %1"))
                .arg(path);
        return false;
    }
    // The members are set only after every check has passed, so a refused file leaves the zero
    // counts and empty texts from setMachineCodeFile.
    m_startOffset = qint32(offset);
    m_oldText = oldText;
    m_oldBytes = oldText.size() / 2;
    m_newText = newText;
    m_newBytes = newText.size() / 2;
    return true;
}

// Builds the read for the current chunk and returns the index of the next one, or 0 when this was
// the last. For 150 bytes the counts are 64, 64 and 22, and the returned values 1, 2 and 0.
// Exactly 64 bytes take a single read.
int modificationRun::readCurrentIndexProgram(FRAME_FUN &frame, int bytes)
{
    const int i = m_readFrameIndex;
    const int remaining = bytes - ReadChunkBytes * i;
    int count;
    if (remaining <= ReadChunkBytes) {
        count = qMax(0, remaining);
        m_readFrameIndex = 0;
    } else {
        count = ReadChunkBytes;
        m_readFrameIndex = i + 1;
    }
    QString countText;
    complementString(hexUpper(count), 2, countText);
    getRead(hexUpper(ProgramAreaStart + m_startOffset + ReadChunkBytes * i), countText, frame.buf,
            frame.frameLen);
    // Two hex digits per byte plus four framing bytes: 22 bytes make a 48-byte reply with 44
    // digits starting at index 1.
    frame.replyLen = 2 * count + 4;
    frame.dataStart = 1;
    frame.dataLen = 2 * count;
    frame.replyKind = 12;
    return m_readFrameIndex;
}

void modificationRun::writeCurrentIndexProgram(FRAME_FUN &frame, int oldBytes, int newBytes,
                                               const QString &newText)
{
    QString oldCount, newCount;
    complementString(hexUpper(oldBytes), 2, oldCount);
    complementString(hexUpper(newBytes), 2, newCount);
    // The old and new counts are sent separately, so the replacement may be longer or shorter than
    // the stretch it replaces. The new code goes out as hex text, just as the file holds it.
    const QString body = QStringLiteral("ED1") + hexUpper(ProgramAreaStart + m_startOffset) +
                         oldCount + newCount + newText;
    buildFrame(frame, body.toLatin1(), 1, 0, 0, 0);
}

int modificationRun::getSendData(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

int modificationRun::dealData(const char *reply, int length, QStringList *lines)
{
    if (!returnValueCheckSumming(reply, length))
        return READ_ERROR;
    // A refusal is answered by sending the same frame again, as the download does.
    if (reply[0] == vl408::NAK)
        return nakMayRetry(3) ? READ_OK : READ_ERROR;
    m_retryCount = 0;
    // setMachineCodeFile returns nothing, so a refused file is reported here, at the first reply
    // that passes the checks above, and no further frame is built.
    if (!m_refusal.isEmpty()) {
        if (lines)
            lines->append(m_refusal);
        return READ_ERROR;
    }
    if (m_frame.replyKind == 12) {
        // The stretch as read back; part of it would compare as a different stretch.
        if (length < m_frame.replyLen)
            return READ_ERROR;
        m_programCode.append(QString::fromLatin1(replyText(reply, length)));
    } else {
        dealRcvData(reply, length);
    }

    // Each case handles the reply to the frame built before it and prepares the next one. Step 3
    // repeats until getReadCodeAttribute returns 0; steps 5 and 8 repeat once per chunk.
    switch (m_modStep) {
    case 0:
        getENQ(m_frame);
        m_modStep = 1;
        return READ_OK;
    case 1:
        getModelAndVersion(m_frame);
        m_modStep = 2;
        return READ_OK;
    case 2:
        getSequencerNameaAndVersion(m_frame);
        m_modStep = 3;
        return READ_OK;
    case 3:
        if (getReadCodeAttribute(m_frame) == 0)
            m_modStep = 5;
        return READ_OK;
    case 5:
        // The index is 0 only on the first entry, because the read that brings it back to 0 also
        // moves on to step 6.
        if (m_readFrameIndex == 0)
            m_programCode.clear(); // only the stretch is compared
        if (readCurrentIndexProgram(m_frame, m_oldBytes) == 0)
            m_modStep = 6;
        return READ_OK;
    case 6:
        // The last chunk was appended above the switch, so the old stretch is complete here.
        // Joining both sides makes the chunk and file piece boundaries irrelevant.
        if (m_programCode.join(QString()) != m_oldText) {
            if (lines)
                lines->append(QStringLiteral("ERROR"));
            // On a mismatch the replacement frame is skipped. The last read frame stays in place
            // and goes out once more, and its reply lets step 9 finish; the -1 turns off the
            // comparison there.
            m_modStep = 9;
            m_newReadStart = -1;
            return READ_OK;
        }
        getENQ(m_frame);
        m_modStep = 7;
        return READ_OK;
    case 7:
        writeCurrentIndexProgram(m_frame, m_oldBytes, m_newBytes, m_newText);
        m_modStep = 8;
        return READ_OK;
    case 8:
        // This is a position in the list of chunks, not a character offset: with three old chunks
        // held it is 3. It is taken once, before the first new chunk is appended, so step 9 can
        // separate new from old.
        if (m_newReadStart < 0)
            m_newReadStart = m_programCode.size();
        if (readCurrentIndexProgram(m_frame, m_newBytes) == 0)
            m_modStep = 9;
        return READ_OK;
    case 9:
        // The new stretch as read back must be the new code, or the replacement failed.
        if (m_newReadStart >= 0 && m_programCode.mid(m_newReadStart)
                                           .join(QString())
                                           .compare(m_newText, Qt::CaseInsensitive) != 0) {
            if (lines)
                lines->append(QStringLiteral("ERROR"));
        }
        m_newReadStart = -1;
        if (lines)
            lines->append(QStringLiteral("OVER"));
        // The result is the same after a mismatch; only the "ERROR" line ahead of "OVER" tells the
        // caller.
        return COMM_OK;
    default: return READ_OK;
    }
}

void modificationRun_setPlcType(QString type)
{
    runModifcation.m_plcType = type;
}

void modificationRun_setMachineCodeFile(QString path)
{
    // Must run before the first frame request, since it builds the ENQ that
    // modificationRun_getSendFrame hands out.
    runModifcation.setMachineCodeFile(path);
}

int modificationRun_getSendFrame(char *dst, int &length)
{
    return runModifcation.getSendData(dst, length);
}

int modificationRun_dealRcvFrame(char *reply, int length, QStringList *lines)
{
    return runModifcation.dealData(reply, length, lines);
}
