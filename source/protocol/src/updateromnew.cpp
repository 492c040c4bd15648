/*
 * Sends a firmware image to the controller one frame at a time, moving on only when a reply has
 * been judged. Starting an update builds the first frame; after that getSendFrame hands out the
 * current frame, and dealRcvFrame either keeps it for a repeat or builds its successor. RZ60 gets
 * data, announcement, end; other models get announcement, data, end. The free functions all drive
 * one shared object, whose model must be set before the image because the model decides the first
 * frame.
 */
#include "updateromnew.h"
#include "replytext.h"

namespace {
updateRomNew updateRom;

const QString UpdateRom = QStringLiteral("Update Rom");

using vl408text::hexDigits;
} // namespace

void updateRomNew::setPlcType(const QString &model)
{
    m_plcType = model;
}

bool updateRomNew::isRZ60() const
{
    return m_plcType == QLatin1String("RZ60");
}

int updateRomNew::firstBlockSize() const
{
    return isRZ60() ? 1000 : blockSize();
}

int updateRomNew::blockSize() const
{
    if (isRZ60() || m_plcType == QLatin1String("RZ50") || m_plcType == QLatin1String("RZ52"))
        return 512;
    return 256;
}

void updateRomNew::setUpdateRomData(const QString &image)
{
    // Latin-1 keeps one byte per character, so code 200 stays a single byte and offsets match the
    // image.
    m_image = image.toLatin1();
    m_position = 0;
    m_endSent = false;
    m_startSentAfterData = false;
    m_retryCount = 0;
    if (isRZ60())
        buildNextData();
    else
        buildAnnouncement();
}

void updateRomNew::buildAnnouncement()
{
    buildFrame(m_frame, "!01" + hexDigits(quint32(m_image.size()), 8), 1, 0, 0, 0);
}

void updateRomNew::buildNextData()
{
    // Position 0 marks the first block: 2000 bytes on RZ60 go out as 1000, 512 and 488.
    const int size = m_position == 0 ? firstBlockSize() : blockSize();
    const int count = qMin(size, m_image.size() - m_position);
    const QByteArray body = "!02" + hexDigits(quint32(m_position), 8) +
                            hexDigits(quint32(count), 4) +
                            m_image.mid(m_position, count).toHex().toUpper();
    buildFrame(m_frame, body, 1, 0, 0, 0);
    // Advances when the block is built, not when it is acknowledged, so building again for a
    // repeat would skip data.
    m_position += count;
}

void updateRomNew::buildEnd()
{
    buildFrame(m_frame, "!04", 1, 0, 0, 0);
    m_endSent = true;
}

int updateRomNew::progress() const
{
    const int length = m_image.size();
    if (length <= 0)
        return 0;
    // An image under 100 bytes has no hundredth; its percentage is taken directly.
    const qint64 value =
        length >= 100 ? m_position / (length / 100) : qint64(m_position) * 100 / length;
    // The cap matters for short images: at 150 bytes the divisor is 1, so position 150 would give
    // 150 percent.
    return int(qBound<qint64>(0, value, 99));
}

int updateRomNew::getSendFrame(char *buffer, int &length) const
{
    return handOut(m_frame, buffer, length);
}

int updateRomNew::dealRcvFrame(const char *reply, int length, QStringList *messages)
{
    QStringList lines;
    int result = READ_ERROR;
    if (!reply || length <= 0) {
        // A restarting controller may not answer the end frame.
        if (m_endSent) {
            lines << UpdateRom << QStringLiteral("PLC Restarting !");
            result = COMM_OK;
        }
    } else if (reply[0] == vl408::NAK) {
        if (m_retryCount < 3) {
            // m_frame stays untouched, so the next getSendFrame repeats it; the fourth NAK in a
            // row ends the update.
            ++m_retryCount;
            result = READ_OK;
        } else {
            lines << UpdateRom << QStringLiteral("Download rom failed !");
            result = READ_ERROR;
        }
    } else if (reply[0] == vl408::ACK) {
        m_retryCount = 0;
        if (m_position < m_image.size()) {
            buildNextData();
            lines << UpdateRom << QString::number(progress());
            result = READ_OK;
        } else if (m_endSent) {
            lines << UpdateRom << QStringLiteral("Download rom success !");
            // Reached once all data is acknowledged; RZ60 still owes its announcement before the
            // end frame.
            result = COMM_OK;
        } else if (!isRZ60() || m_startSentAfterData) {
            buildEnd();
            lines << UpdateRom << QStringLiteral("Restart PLC or not ?");
            result = WAIT_1S;
        } else {
            buildAnnouncement();
            m_startSentAfterData = true;
            result = READ_OK;
        }
    } else if (m_endSent) {
        // After the end frame, a reply that is neither ACK nor NAK counts as a restart; earlier it
        // leaves READ_ERROR without a message.
        lines << UpdateRom << QStringLiteral("PLC Restarting !");
        result = COMM_OK;
    }
    if (messages)
        messages->append(lines);
    return result;
}

void updateRomNew_setUpdateRomData(const QString &image)
{
    updateRom.setUpdateRomData(image);
}
int updateRomNew_getSendFrame(char *buffer, int &length)
{
    return updateRom.getSendFrame(buffer, length);
}
int updateRomNew_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    return updateRom.dealRcvFrame(reply, length, messages);
}
void updateRomNew_setPlcType(const QString &model)
{
    updateRom.setPlcType(model);
}
