// The upload's step sequence: which part is read next, the reply dispatch, the cam node
// and tappet reads, the data-block values and the C functions of operation 2.
#include "programread.h"
#include "replytext.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

#include <cstring>

namespace vl408 {
// The one upload object of the library.
programRead read;
} // namespace vl408

namespace {

// Every bit here has a step that clears it, which is what lets an upload reach its end.
constexpr quint32 KnownBits =
    programRead::ReadConfig | programRead::ReadProgram | programRead::ReadAnnotation |
    programRead::ReadEthernet1 | programRead::ReadCam | programRead::ReadAxis |
    programRead::ReadDataBlock | programRead::ReadEthernet2 | programRead::ReadCom0Protocol |
    programRead::ReadCom0Rtu | programRead::ReadCom1Protocol | programRead::ReadCom1Rtu |
    programRead::ReadCom2Protocol | programRead::ReadCom2Rtu;
// Records of one cam chunk, and the most data-block records a request file may hold.
constexpr int CamChunkRecords = 20;
// Bounds the memory a damaged request file can claim. MaxRangeValues below does the same for one
// range: the distance from first to last must stay under 65536.
constexpr int MaxDataBlockRecords = 100000;
constexpr qint64 MaxRangeValues = 65536;
// Frames of one Ethernet Modbus table read (RZ60 form) before the table counts as read.
constexpr int MaxEthernetFrames = 64;
constexpr int MaxAxes = 32;

// The literals are marked with QT_TRANSLATE_NOOP where they are used, under the same context name,
// so the lookup finds them.
QString translated(const char *text)
{
    return QCoreApplication::translate("programRead", text);
}

using vl408text::hexDigits;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Hexadecimal fields of a reply, bounded by its length; ok() turns false on any field
// outside the reply or not made of hexadecimal digits.
class Fields
{
public:
    // A null reply counts as empty, so a field read on it fails the bounds test instead of
    // touching the pointer.
    Fields(const char *reply, int length)
        : m_reply(reply)
        , m_length(reply ? length : 0)
    {}
    bool ok() const { return m_ok; }
    // A failure gives 0 and turns ok() false for good, so a caller can read whole records and test
    // once before storing them.
    int digits(int pos, int count)
    {
        if (pos < 0 || count <= 0 || pos + count > m_length) {
            m_ok = false;
            return 0;
        }
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = m_reply[pos + i];
            if (!isHexDigit(c)) {
                m_ok = false;
                return 0;
            }
            // The mask folds lower case onto upper: a is 61h, becomes 41h and gives 10.
            v = (v << 4) | (c <= '9' ? c - '0' : (c & 0x5F) - 'A' + 10);
        }
        return v;
    }
    int byte(int pos) { return digits(pos, 2); }
    // Low byte first: the digits 3412 give 1234h.
    int u16(int pos) { return byte(pos) | (byte(pos + 2) << 8); }
    // Eight digits, low word first, copied bit by bit. 0000803F gives the pattern 3F800000h, which
    // is 1.0.
    float f32(int pos)
    {
        const quint32 pattern = quint32(u16(pos)) | (quint32(u16(pos + 4)) << 16);
        float f;
        std::memcpy(&f, &pattern, sizeof f);
        return f;
    }
    bool flag(int pos) { return digits(pos, 2) != 0; }

private:
    const char *m_reply;
    int m_length;
    bool m_ok = true;
};

} // namespace

// ---- starting an upload ----------------------------------------------------------------

void programRead::startUpload(int pattern, const QString &path)
{
    initData();
    setReadPattern(pattern, path);
}

// Prepares the state of the requested parts only, so that lists and indexes left by an earlier
// upload do not mix with this one.
void programRead::setReadPattern(int pattern, const QString &path)
{
    // Kept whole for the writing of the sections, while m_readPattern loses its bits as the parts
    // are read.
    m_requestedPattern = quint32(pattern);
    // Bits that select no part would keep the upload asking for ever: only the parts
    // that exist are pending.
    m_readPattern = quint32(pattern) & KnownBits;
    m_uploadFile = path;
    m_uploadStep = 1;
    if ((m_readPattern & ReadProgram) && isRZ50Series()) {
        m_headInfoRequested = false;
        m_sectionSize1 = m_sectionSize2 = m_sectionSize3 = 0;
        m_constantPoolText.clear();
        m_programNotes.clear();
    }
    if (m_readPattern & (ReadEthernet1 | ReadEthernet2)) {
        m_ethConnectionsRead = m_ethModbusDone = false;
        m_ethModbusIndex = 0;
        m_eth1ModbusList.clear();
        m_eth2ModbusList.clear();
    }
    // Modbus is assumed until a protocol reply says otherwise; dealData asks for the RS2 settings
    // only of a port whose flag has been cleared.
    if (m_readPattern & (ReadCom0Protocol | ReadCom0Rtu | ReadCom1Protocol | ReadCom1Rtu |
                         ReadCom2Protocol | ReadCom2Rtu)) {
        for (ComPort &com : m_com) {
            com.modbusPresent = true;
            com.rs2Present = false;
            com.rtuCountRead = false;
            com.rtuList.clear();
            com.rtuCount = 0;
        }
        m_rtuFrameIndex = 0;
    }
    if (m_readPattern & ReadCam) {
        m_camProperties.clear();
        m_camNodes.clear();
        m_camTappets.clear();
        m_camPropertyRead = m_camNodesDone = m_camTappetsDone = false;
        m_camIndex = 0;
        m_camChunk = 0;
    }
    if (m_readPattern & ReadAxis) {
        m_axisParams.clear();
        m_axisCountRead = false;
        m_axisIndex = 0;
        m_axisCount = 0;
    }
    if (m_readPattern & ReadDataBlock) {
        setDataBlockData(path);
        // Nothing was requested in a usable form, so the part is dropped before the first frame.
        if (m_singlesDone && m_rangesDone)
            m_readPattern &= ~quint32(ReadDataBlock);
    }
}

// ---- reply handling ------------------------------------------------------------------

int programRead::failUpload()
{
    m_uploadStep = 0;
    m_retryCount = 0;
    m_statusText = QStringLiteral("OVER");
    return READ_ERROR;
}

// A reply to a u frame must carry the address just past the stretch asked: for 60502000h and 0190h
// bytes it is 60502190h. This tells a reply to another read from the one expected. Other frames
// have no such echo and pass.
bool programRead::answersMemoryRead(const char *reply, int length) const
{
    const FRAME_FUN &f = m_frame;
    if (f.frameLen < 17 || f.buf[0] != vl408::STX || f.buf[1] != 'u')
        return true;
    bool addressOk = false, countOk = false, echoOk = false;
    const quint32 address = QByteArray(f.buf + 2, 8).toUInt(&addressOk, 16);
    const quint32 count = QByteArray(f.buf + 10, 4).toUInt(&countOk, 16);
    if (!addressOk || !countOk)
        return true;
    // The echo takes characters 1 to 8, so a shorter reply is not parsed and fails through echoOk.
    const quint32 echoed = length >= 9 ? QByteArray(reply + 1, 8).toUInt(&echoOk, 16) : 0;
    return reply[0] == vl408::STX && echoOk && echoed == address + count;
}

// Checks the reply, stores it according to the frame that asked for it, then builds the next frame
// in m_frame. The order matters: m_frame.replyKind still describes the old request until a builder
// replaces it. READ_OK asks the caller to go on, COMM_OK ends the upload and READ_ERROR gives it
// up.
int programRead::dealData(const char *reply, int length, QStringList *messages)
{
    m_statusText.clear();
    if (!returnValueCheckSumming(reply, length))
        return failUpload();
    // Returns before a new frame is built, and before the retry count is cleared below, so
    // repeated refusals of one frame add up.
    if (reply[0] == vl408::NAK)
        return nakMayRetry(3) ? int(READ_OK) : failUpload();
    if (!answersMemoryRead(reply, length))
        return failUpload();
    // An accepted reply starts the count again, so the limit applies to a run of refusals and not
    // to the whole upload.
    m_retryCount = 0;
    // A reply of a fixed-length read that arrives short carries part of the data only.
    switch (m_frame.replyKind) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 44:
    case 45:
    case 46:
    case 52:
    case 53:
        if (length < m_frame.replyLen)
            return failUpload();
        break;
    default: break;
    }
    // The reply has to be stored before the step switch, whose builders overwrite m_frame.
    if (!dealRcvData(reply, length))
        return failUpload();

    // Set only by a protocol reply. A port without Modbus is asked for its RS2 settings at once,
    // ahead of the step switch, so the pending parts stay as they are. The RS2 reply leaves the
    // name empty and the sequence goes on.
    if (!m_lastComPort.isEmpty()) {
        const int port = m_lastComPort.right(1).toInt();
        if (port >= 0 && port <= 2 && !m_com[size_t(port)].modbusPresent) {
            getRS2ProtocolFrame(port, m_frame);
            return READ_OK;
        }
    }

    // Adds two texts, the status and then the progress.
    const auto tail = [this, messages]() {
        if (messages) {
            messages->append(m_statusText);
            messages->append(QString::number(double(m_progress), 'g', 6));
        }
        return int(READ_OK);
    };

    // Step 1 repeats until the attributes are read, step 5 converts them and step 6 takes the
    // program's end. Step 7 then repeats for the remaining parts. Without a program, step 5 goes
    // straight to 7.
    switch (m_uploadStep) {
    case 1:
        if (getReadCodeAttribute(m_frame) == 0) {
            m_uploadStep = 5;
            if (m_readPattern & ReadConfig) {
                m_readPattern &= ~quint32(ReadConfig);
                m_statusText =
                    translated(QT_TRANSLATE_NOOP("programRead", "Read Config  Successful!"));
            }
        }
        return tail();
    case 5:
        configCode2ConfigValue();
        // The end is looked up only when the program itself was requested. This path adds no
        // messages.
        if (m_readPattern & ReadProgram) {
            getEndIndex(m_frame);
            m_uploadStep = 6;
            return READ_OK;
        }
        m_uploadStep = 7;
        return selectNext(messages);
    case 6:
        analyProgramEnd(reply, length);
        // A classic controller keeps at least the end word in its program area; one whose
        // parameters give the area and whose end is not in it holds a program that cannot
        // be read (one written past its capacity), not an empty one.
        if (!isRZ50Series() && m_programCapacity > 0 && m_programLength == 0) {
            if (messages)
                messages->append(
                    translated(QT_TRANSLATE_NOOP("programRead",
                                                 "The controller's program has no end within "
                                                 "its capacity of %1 steps: it cannot be read."))
                        .arg(m_programCapacity));
            return failUpload();
        }
        m_uploadStep = 7;
        return selectNext(messages);
    case 7: return selectNext(messages);
    default: return tail();
    }
}

// Serves the first pending part in a fixed order and returns after one frame or one finished part.
// A bit cleared here takes effect at the next reply, because p was copied at the start.
int programRead::selectNext(QStringList *messages)
{
    const auto tail = [this, messages]() {
        if (messages) {
            messages->append(m_statusText);
            messages->append(QString::number(double(m_progress), 'g', 6));
        }
        return int(READ_OK);
    };
    const quint32 p = m_readPattern;

    if (p & ReadProgram) {
        m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "Read Program!"));
        int built;
        if (isRZ50Series()) {
            const bool rz60 = isRZ60Series();
            // These series give the program's lengths in a head, which is asked once before the
            // first program frame.
            if (!m_headInfoRequested) {
                if (rz60)
                    getProgramHeadInfoX6(m_frame);
                else
                    getProgramHeadInfo(m_frame);
                m_headInfoRequested = true;
                return tail();
            }
            // The kind still belongs to the reply just received, so the head is evaluated once,
            // before the frame below replaces it.
            if (m_frame.replyKind == 4) {
                // The lengths of the program come from here: a head that cannot be read
                // ends the upload instead of reading an unknown stretch.
                if (!m_lastReply.isEmpty() &&
                    !(rz60 ? analyProgramHeadInfoX6(m_lastReply.constData(), m_lastReply.size())
                           : analyProgramHeadInfo(m_lastReply.constData(), m_lastReply.size())))
                    return failUpload();
                m_chunkIndex = 0; // the head frame left the offset past the head
            }
            built = rz60 ? getReadProgram_RZ60(m_frame) : getReadProgram_RZ50(m_frame);
        } else {
            built = getReadProgram(m_frame);
        }
        // Either the builder has nothing more to ask or the end was met in the words already read.
        if (built == 0 || m_programEndFound) {
            m_statusText =
                translated(QT_TRANSLATE_NOOP("programRead", "Read Program  Successful!"));
            m_readPattern &= ~quint32(ReadProgram);
            if (m_programEndFound)
                m_chunkIndex = 0;
        }
        return tail();
    }
    if (p & ReadAnnotation) {
        if (m_annotationLength < 1 && !isRZ50Series()) {
            m_statusText =
                translated(QT_TRANSLATE_NOOP("programRead", "Read Anntation  Inexistence"));
            m_readPattern &= ~quint32(ReadAnnotation);
            // Sending the last program frame again would append its stretch twice.
            getENQ(m_frame);
            return tail();
        }
        m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "Read Anntation"));
        // Zero means no further annotation frame is needed, and the part is closed.
        if (getReadAnnotation(m_frame) == 0) {
            m_statusText =
                translated(QT_TRANSLATE_NOOP("programRead", "Read Anntation  Successful"));
            m_readPattern &= ~quint32(ReadAnnotation);
        }
        return tail();
    }
    if (p & ReadEthernet1)
        return ethernetStep(1, m_lastReply.constData(), m_lastReply.size(), messages);
    if (p & ReadEthernet2)
        return ethernetStep(2, m_lastReply.constData(), m_lastReply.size(), messages);
    // A protocol takes one request, so the bit goes as soon as the frame is built. All ports'
    // protocols come before the first RTU table.
    for (int port = 0; port < 3; ++port) {
        const quint32 bit = quint32(ReadCom0Protocol) << (2 * port);
        if (p & bit) {
            m_readPattern &= ~bit;
            getComProtocolFrame(port, m_frame);
            return tail();
        }
    }
    for (int port = 0; port < 3; ++port) {
        const quint32 bit = quint32(ReadCom0Rtu) << (2 * port);
        if (!(p & bit))
            continue;
        ComPort &com = m_com[size_t(port)];
        // The count is asked first, then the entries frame by frame. The frame index is shared by
        // the ports and starts again with each count.
        if (!com.rtuCountRead) {
            getComModbusRtuCountFrame(port, m_frame);
            com.rtuCountRead = true;
            m_rtuFrameIndex = 0;
        } else if (getComModbusRtuInfoFrame(port, m_frame)) {
            m_readPattern &= ~bit;
        }
        return tail();
    }
    if (p & ReadCam) {
        const bool rz60 = isRZ60Series();
        bool ended = false;
        // Properties come first, because the node and tappet reads take their table count and
        // sizes from them.
        if (!m_camPropertyRead) {
            getCamPropertyFrame(m_frame);
            m_camPropertyRead = true;
            m_camChunk = 0;
            m_camIndex = 0;
        } else if (!m_camNodesDone) {
            m_camNodesDone = rz60 ? getCamNodesRZ60(m_frame) : getCamNodes(m_frame);
            // The last node frame has just been built, and the counters can already turn to the
            // tappets: its reply is added to the last node list without looking at m_camIndex.
            if (m_camNodesDone) {
                m_camIndex = 0;
                m_camChunk = 0;
                while (m_camIndex < m_camProperties.size() &&
                       m_camProperties.at(m_camIndex).tappetCount == 0)
                    ++m_camIndex;
                // No table has tappets, so the part ends with the node reply still to come.
                if (m_camIndex >= m_camProperties.size()) {
                    m_camTappetsDone = true;
                    ended = true;
                }
            }
        } else if (!m_camTappetsDone) {
            m_camTappetsDone = rz60 ? getCamTappetsRZ60(m_frame) : getCamTappets(m_frame);
            ended = m_camTappetsDone;
        } else {
            ended = true;
        }
        if (ended) {
            m_camPropertyRead = false;
            m_readPattern &= ~quint32(ReadCam);
            m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "ECAM Read Successful !"));
        }
        return tail();
    }
    if (p & ReadAxis) {
        // Stops the axis read at a fixed number, whatever count was received, and replaces the
        // last axis frame so that it is not sent again.
        if (m_axisIndex >= MaxAxes) {
            m_readPattern &= ~quint32(ReadAxis);
            getENQ(m_frame);
            return tail();
        }
        if (isRZ60Series()) {
            getAxisDataFrame(m_frame);
        } else if (!m_axisCountRead) {
            // The RZ60 form skips this count and begins with the axis blocks.
            getAxisCountFrame(m_frame);
            m_axisCountRead = true;
        } else {
            getAxisDataFrame(m_frame);
        }
        return tail();
    }
    if (p & ReadDataBlock) {
        bool built = false;
        // When the singles run out without a frame, the ranges are tried in the same call, so that
        // this turn still has something to send.
        if (!m_singlesDone) {
            built = getDataBlockSendFrame(m_frame) != 0;
            if (!built)
                m_singlesDone = true; // no block left of a device the frames can read
        }
        if (!built && m_singlesDone && !m_rangesDone) {
            built = getDataBlockRangSendFrame(m_frame) != 0;
            if (!built)
                m_rangesDone = true;
        }
        if (m_singlesDone && m_rangesDone) {
            m_readPattern &= ~quint32(ReadDataBlock);
            m_statusText =
                translated(QT_TRANSLATE_NOOP("programRead", "Data block read successful!"));
            if (!built)
                getENQ(m_frame); // nothing was asked: a data-block reply must not count twice
        }
        return tail();
    }
    // Reached on the reply after the last part, once that part's data has been stored.
    if (p == 0)
        return finishUpload(messages);
    return tail();
}

// First asks for the connections, then for the table until m_ethModbusDone, evaluating the
// previous answer before building the next frame. Both ports share the flags and the index, so
// port 1 has to finish before port 2 begins.
int programRead::ethernetStep(int port, const char *reply, int length, QStringList *messages)
{
    const quint32 bit = port == 2 ? quint32(ReadEthernet2) : quint32(ReadEthernet1);
    QList<ModbusInfo> &list = port == 2 ? m_eth2ModbusList : m_eth1ModbusList;
    const QString portText =
        translated(QT_TRANSLATE_NOOP("programRead", "Network port %1 ")).arg(port);
    const bool rz60Form = port == 2 || isRZ60Series();
    const auto tail = [this, messages]() {
        if (messages) {
            messages->append(m_statusText);
            messages->append(QString::number(double(m_progress), 'g', 6));
        }
        return int(READ_OK);
    };
    // The reply in hand belongs to the part before this one, so it is not evaluated here.
    if (!m_ethConnectionsRead) {
        m_ethConnectionsRead = true;
        m_ethModbusIndex = 0;
        if (rz60Form)
            getEthernetProtocolConnectionsFrame2(port, m_frame);
        else
            getEthernetProtocolConnectionsFrame(m_frame);
        return tail();
    }
    bool ok = true;
    if (m_frame.replyKind == 26)
        ok = rz60Form ? analyEthernetProtocolConnections2(reply, length, port)
                      : analyEthernetProtocolConnections(reply, length);
    else if (m_frame.replyKind == 27)
        ok = rz60Form ? analyEthernetModbusInfo2(reply, length, port)
                      : analyEthernetModbusInfo(reply, length);
    if (!ok)
        return failUpload();
    // The counter moves only on a table reply of this form, as the tests before it guard the
    // increment. The 64th such reply ends the table even without an end mark.
    if (rz60Form && m_frame.replyKind == 27 && ++m_ethModbusIndex >= MaxEthernetFrames)
        m_ethModbusDone = true;
    if (m_ethModbusDone) {
        const QString result =
            list.isEmpty() ? translated(QT_TRANSLATE_NOOP("programRead",
                                                          "Ethernet Modbus Config Inexistence !"))
                           : translated(QT_TRANSLATE_NOOP(
                                 "programRead", "Ethernet Modbus Infomation Read Successful !"));
        m_statusText = rz60Form ? portText + result : result;
        m_readPattern &= ~bit;
        // Replaces the table frame; sent again, its answer would be taken for more of the table.
        getENQ(m_frame);
        // Leaves the flags ready for the other port, which would otherwise skip its connections.
        m_ethConnectionsRead = m_ethModbusDone = false;
        return tail();
    }
    const QString reading =
        translated(QT_TRANSLATE_NOOP("programRead", "Read thernet modbus configuration !"));
    if (rz60Form) {
        getEthernetModbusInfoFrame2(m_frame);
        m_statusText = portText + reading;
    } else {
        getEthernetModbusInfoFrame(m_frame);
        // An extra entry ahead of status and progress, so the caller gets three texts in this
        // form.
        if (messages)
            messages->append(QStringLiteral("Rcv Data Length Unknow"));
        m_statusText = reading;
    }
    return tail();
}

// Converts what was read and writes the result file. Step 10 has no case in dealData, so a further
// reply would add messages but start no new part.
int programRead::finishUpload(QStringList *messages)
{
    m_uploadStep = 10;
    const bool written = isRZ50Series() ? machineCode2InsRZ50() : machineCode2Ins();
    if (!written) {
        // The caller would read a missing or old result file as this upload's.
        if (messages)
            messages->append(
                translated(QT_TRANSLATE_NOOP("programRead",
                                             "The upload result file could not be written: %1"))
                    .arg(m_uploadFile));
        return failUpload();
    }
    if (messages) {
        if (!m_statusText.isEmpty())
            messages->append(m_statusText);
        // Closes the list after a successful write; failUpload puts the same word in the status
        // instead.
        messages->append(QStringLiteral("OVER"));
    }
    return COMM_OK;
}

bool programRead::dealRcvData(const char *reply, int length)
{
    programCommunication::dealRcvData(reply, length);
    m_lastComPort.clear();
    // A copy, because selectNext receives no reply and takes the program head and the Ethernet
    // answers from here.
    m_lastReply = QByteArray(reply, qMax(0, length));
    const int kind = m_frame.replyKind;
    switch (kind) {
    case 28:
    case 31:
    case 34: {
        // Kinds of one sort lie three apart, one per port: 28, 31 and 34 give ports 0, 1 and 2.
        const int port = (kind - 28) / 3;
        if (!analyComProtocol(port, reply, length))
            return false;
        // Tells dealData that a protocol has just been read, which may call for the RS2 settings.
        m_lastComPort = comPortName(port);
        return true;
    }
    case 29:
    case 32:
    case 35: return analyComModbusRtuCount((kind - 29) / 3, reply, length);
    case 30:
    case 33:
    case 36: return analyComModbusRtuInfo((kind - 30) / 3, reply, length);
    case 41:
    case 42:
    case 43: return analyRS2Protocol(kind - 41, reply, length);
    case 44: return analyCamProperty(reply, length);
    case 45: return length < m_frame.replyLen || analyCamNodes(reply, length);
    case 46: return length < m_frame.replyLen || analyCamTappets(reply, length);
    // An axis count or block that cannot be read fails the read: a block left out would
    // shift every later axis and the project would lose its own.
    case 47: return analyAxisCount(reply, length);
    case 48: return isRZ60Series() ? analyAxisDataX6(reply, length) : analyAxisData(reply, length);
    case 52: return analyDataBlockSignal(reply, length);
    case 53: return analyDataBlockRang(reply, length);
    default: return true;
    }
}

// ---- cam nodes and tappets -------------------------------------------------------------

void programRead::camFrame(FRAME_FUN &frame, bool tappets, bool rz60)
{
    QList<QList<CamNode>> &nodes = m_camNodes;
    QList<QList<CamTappet>> &taps = m_camTappets;
    const int table = m_camIndex;
    const CamProperty &property = m_camProperties.at(table);
    const int total = tappets ? qMax<int>(0, property.tappetCount) : property.nodeCount;
    // The list is made with the first request, so that the replies can simply add to the last
    // list.
    if (m_camChunk == 0) {
        if (tappets)
            taps.append(QList<CamTappet>());
        else
            nodes.append(QList<CamNode>());
    }
    // Table and chunk are held in locals because the members move on before the address is worked
    // out.
    const int chunk = m_camChunk;
    const int remaining = total - CamChunkRecords * chunk;
    int records;
    // With 45 records the chunks are 20, 20 and 5. With 40 the second has exactly 20 remaining and
    // is already the last, so no empty third request follows.
    if (remaining <= CamChunkRecords) {
        records = qMax(0, remaining);
        m_camChunk = 0;
        ++m_camIndex;
        // Tables without tappets are passed over and get no request.
        if (tappets)
            while (m_camIndex < m_camProperties.size() &&
                   m_camProperties.at(m_camIndex).tappetCount == 0)
                ++m_camIndex;
    } else {
        records = CamChunkRecords;
        ++m_camChunk;
    }
    // Record size in bytes; a reply carries two digits for each byte.
    const int recordBytes = tappets ? 12 : 20;
    const quint32 base = rz60 ? (tappets ? 0x60700000u : 0x60502000u) : 0u;
    // Tables lie 1000h apart and a full chunk spans 400 bytes of nodes or 240 of tappets. In the
    // RZ60 form, chunk 2 of node table 1 is at 60502000h + 1000h + 320h = 60503320h.
    const quint32 address =
        base + quint32(table) * 0x1000u + quint32(chunk) * quint32(CamChunkRecords * recordBytes);
    const QByteArray count = hexDigits(quint32(records * recordBytes), 4);
    const QByteArray body = rz60 ? "u" + hexDigits(address, 8) + count
                                 : (tappets ? "D06" : "D04") + hexDigits(address, 8) + count;
    // The u reply has eight characters more than the other, the echoed address. Twenty nodes make
    // 812 characters in that form and 804 otherwise.
    buildFrame(frame, body, 2 * recordBytes * records + (rz60 ? 12 : 4), 1, 0, tappets ? 46 : 45);
}

// True means there is nothing after this frame, either because it is the last chunk of the last
// table or because no table exists. In the first case the frame must still be sent.
bool programRead::getCamNodes(FRAME_FUN &frame)
{
    if (m_camIndex < 0 || m_camIndex >= m_camProperties.size())
        return true;
    camFrame(frame, false, false);
    return m_camIndex >= m_camProperties.size();
}

bool programRead::getCamNodesRZ60(FRAME_FUN &frame)
{
    if (m_camIndex < 0 || m_camIndex >= m_camProperties.size())
        return true;
    camFrame(frame, false, true);
    return m_camIndex >= m_camProperties.size();
}

// As getCamNodes, except that camFrame also skips tables without tappets, so the last frame may
// belong to an earlier table than the last.
bool programRead::getCamTappets(FRAME_FUN &frame)
{
    if (m_camIndex < 0 || m_camIndex >= m_camProperties.size())
        return true;
    camFrame(frame, true, false);
    return m_camIndex >= m_camProperties.size();
}

bool programRead::getCamTappetsRZ60(FRAME_FUN &frame)
{
    if (m_camIndex < 0 || m_camIndex >= m_camProperties.size())
        return true;
    camFrame(frame, true, true);
    return m_camIndex >= m_camProperties.size();
}

// Adds one chunk to the list camFrame opened. The records are gathered apart and joined at the
// end, so a bad digit leaves the stored nodes as they were.
bool programRead::analyCamNodes(const char *reply, int length)
{
    if (!reply || length < m_frame.replyLen)
        return true;
    const bool rz60 = isRZ60Series();
    // The u form puts the echoed address ahead of the data.
    const int start = rz60 ? 9 : 1;
    // No more records than were asked, whatever the reply's length.
    const int asked = (m_frame.replyLen - (rz60 ? 12 : 4)) / 40;
    // Forty digits make one node. The smaller of the two counts keeps surplus digits from becoming
    // records.
    const int n = qMin((length - 4) / 40, asked);
    if (m_camNodes.isEmpty())
        m_camNodes.append(QList<CamNode>());
    Fields f(reply, length);
    QList<CamNode> read;
    for (int k = 0; k < n; ++k) {
        const int b = start + 40 * k;
        CamNode node;
        node.byte1 = quint8(f.byte(b));
        node.byte2 = quint8(f.byte(b + 2));
        node.flag1 = f.flag(b + 4);
        node.flag2 = f.flag(b + 6);
        node.value1 = f.f32(b + 8);
        node.value2 = f.f32(b + 16);
        node.value3 = f.f32(b + 24);
        node.value4 = f.f32(b + 32);
        read.append(node);
    }
    if (!f.ok())
        return false;
    m_camNodes.last() += read;
    return true;
}

// Works like analyCamNodes with 24 digits per record.
bool programRead::analyCamTappets(const char *reply, int length)
{
    if (!reply || length < m_frame.replyLen)
        return true;
    const bool rz60 = isRZ60Series();
    const int start = rz60 ? 9 : 1;
    const int asked = (m_frame.replyLen - (rz60 ? 12 : 4)) / 24;
    const int n = qMin((length - 4) / 24, asked);
    if (m_camTappets.isEmpty())
        m_camTappets.append(QList<CamTappet>());
    Fields f(reply, length);
    QList<CamTappet> read;
    for (int k = 0; k < n; ++k) {
        const int b = start + 24 * k;
        CamTappet tappet;
        tappet.byte1 = quint8(f.byte(b));
        // The digits at b + 2 are not read, so the second byte stored is the third of the record.
        tappet.byte2 = quint8(f.byte(b + 4));
        tappet.byte3 = quint8(f.byte(b + 6));
        tappet.value1 = f.f32(b + 8);
        tappet.value2 = f.f32(b + 16);
        read.append(tappet);
    }
    if (!f.ok())
        return false;
    m_camTappets.last() += read;
    return true;
}

// ---- data blocks -----------------------------------------------------------------------

void programRead::setDataBlockData(const QString &path)
{
    m_dataBlockSingles.clear();
    m_dataBlockRanges.clear();
    m_singleIndex = m_rangeIndex = m_rangeOffset = 0;
    // Both start as done, so an early return leaves nothing pending and setReadPattern drops the
    // part.
    m_singlesDone = m_rangesDone = true;
    QString requestPath = path;
    requestPath.replace(QLatin1String("ReadMachineCode.tmp"), QLatin1String("DataBlock.tmp"));
    QFile file(requestPath);
    // An unchanged path means the expected name was not in it; the upload file itself must not be
    // read as a request.
    if (requestPath == path || !file.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&file);
    QString key;
    in >> key;
    if (in.status() != QDataStream::Ok || key != QLatin1String("Data Block"))
        return;
    int records = 0;
    while (!in.atEnd() && records < MaxDataBlockRecords) {
        DataBlock block;
        qint32 first = 0, last = 0;
        in >> block.device >> first >> last;
        // A record cut short ends the list, and those before it are kept.
        if (in.status() != QDataStream::Ok)
            break;
        ++records;
        block.first = first;
        block.last = last;
        // Equal ends make a single. Reversed or overlong ranges are left out, and the 64-bit
        // difference cannot overflow for any pair of ends.
        if (first == last) {
            m_dataBlockSingles.append(block);
        } else if (qint64(last) - first >= 0 && qint64(last) - first < MaxRangeValues) {
            m_dataBlockRanges.append(block);
        }
    }
    m_singlesDone = m_dataBlockSingles.isEmpty();
    m_rangesDone = m_dataBlockRanges.isEmpty();
}

// Hands the reply's values to the singles in order, from m_singleIndex on. The values carry no
// address, so the match rests on position alone.
bool programRead::analyDataBlockSignal(const char *reply, int length)
{
    const int count = m_dataBlockSingles.size();
    // Blocks whose device has no byte size receive no value and are stepped over, before the first
    // value and after each one.
    const auto skipUnreadable = [this, count]() {
        while (m_singleIndex < count &&
               dataBlockBytes(m_dataBlockSingles.at(m_singleIndex).device) == 0)
            ++m_singleIndex;
    };
    skipUnreadable();
    if (m_singleIndex >= count) {
        m_singlesDone = true;
        return true;
    }
    Fields f(reply, length);
    int added = 0;
    // The bound leaves out the characters that close the reply. Eight characters hold one word
    // value, at position 1, or two byte values, at 1 and 3.
    for (int p = 1; p + 4 < length && m_singleIndex < count;) {
        DataBlock &block = m_dataBlockSingles[m_singleIndex];
        int value;
        if (dataBlockBytes(block.device) == 1) {
            // The second digit of the byte alone holds the value.
            value = f.digits(p + 1, 1);
            p += 2;
        } else {
            value = f.u16(p);
            p += 4;
        }
        if (!f.ok())
            return false;
        block.values.append(qint16(quint16(value)));
        ++m_singleIndex;
        ++added;
        skipUnreadable();
    }
    if (added == 0)
        return false; // the blocks asked would be asked again for ever
    if (m_singleIndex >= count)
        m_singlesDone = true;
    // With the ranges done as well, the bit goes here, so selectNext can finish on this same
    // reply.
    if (m_singlesDone && m_rangesDone) {
        m_readPattern &= ~quint32(ReadDataBlock);
        m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "Data block read successful!"));
    }
    return true;
}

bool programRead::analyDataBlockRang(const char *reply, int length)
{
    const int count = m_dataBlockRanges.size();
    if (m_rangeIndex < 0 || m_rangeIndex >= count) {
        m_rangesDone = true;
        return true;
    }
    DataBlock &block = m_dataBlockRanges[m_rangeIndex];
    // At least one value, so the loops below cannot be shut out by the ends of the range.
    const qint64 wanted = qMax<qint64>(1, qint64(block.last) - block.first + 1);
    Fields f(reply, length);
    int added = 0;
    if (dataBlockBytes(block.device) == 1) {
        // Here p runs four ahead of the byte it reads, which gives the same bound as in the
        // singles: the digit taken at p = 5 is at position 2.
        for (int p = 5; p < length && block.values.size() < wanted; p += 2) {
            const int v = f.digits(p - 3, 1);
            if (!f.ok())
                return false;
            block.values.append(qint16(v));
            ++added;
        }
    } else {
        for (int p = 1; p + 4 < length && block.values.size() < wanted; p += 4) {
            const int v = f.u16(p);
            if (!f.ok())
                return false;
            block.values.append(qint16(quint16(v)));
            ++added;
        }
    }
    // Without progress the same stretch would be requested again without end.
    if (added == 0)
        return false;
    // Full once there is one value more than the distance: 10 to 13 needs four. A range partly
    // filled stays current for the next reply.
    if (block.values.size() > qint64(block.last) - block.first) {
        ++m_rangeIndex;
        m_rangeOffset = 0;
    }
    if (m_rangeIndex >= count)
        m_rangesDone = true;
    if (m_singlesDone && m_rangesDone) {
        m_readPattern &= ~quint32(ReadDataBlock);
        m_statusText = translated(QT_TRANSLATE_NOOP("programRead", "Data block read successful!"));
    }
    return true;
}

// ---- the C functions -------------------------------------------------------------------

void readProgram_setPlcType(QString type)
{
    // All these functions work on the one object, so a second upload started meanwhile replaces
    // the first. The type belongs before the start, since setReadPattern already branches on the
    // series.
    vl408::read.setPlcType(type);
}

void readProgram_setPasswordToWrite(const QString &password)
{
    vl408::read.setPasswordToWrite(password);
}

void readProgram_setMachineCodeFile(int pattern, QString path)
{
    // Starts the sequence; after it, readProgram_getSendFrame and readProgram_dealRcvFrame are
    // called in turn until the result is no longer READ_OK.
    vl408::read.startUpload(pattern, path);
}

int readProgram_getSendFrame(char *dst, int &length)
{
    return vl408::read.getSendData(dst, length);
}

int readProgram_dealRcvFrame(char *reply, int length, QStringList *messages)
{
    // Collected apart and appended, so texts the caller already holds stay, and a null list is
    // accepted.
    QStringList produced;
    const int result = vl408::read.dealData(reply, length, &produced);
    if (messages)
        *messages += produced;
    return result;
}
