// The cam-table and axis items of a download: their images and frames.
#include "programwrite.h"
#include "programwriteutil.h"

using namespace vl408write;
// The write pattern's bits.
using namespace vl408;

namespace {

// Both image names are resolved against the path handed to the reader by imagePath().
const char *const ImageCam = "CamMachineCode.tmp";
const char *const ImageAxis = "AxisConfig.tmp";
// Limit of one cam frame, for nodes and tappets alike: 20 nodes make 400 data bytes, 20 tappets
// 240.
constexpr int ItemsPerFrame = 20;
// Four single-byte fields and four 4-byte floats, as camNodeFrame() writes them. The value feeds
// both the length field and the address step, so it must change together with the record layout.
constexpr int NodeBytes = 20;
// Three byte fields, one zero filler byte and two floats: 4 + 8 = 12.
constexpr int TappetBytes = 12;
// Address distance between two cams, in the node area and in the tappet area: cam 3 starts at 3 *
// 4096 = 12288, whatever the lengths of the cams before it.
constexpr int CamBlock = 4096;
// A property record takes 24 bytes, so the 255 cams the image reader admits need 6120 bytes and
// stay below the node area, which starts 0x2000 (8192) bytes further on.
constexpr quint32 Rz60CamProperties = 0x60500000;
constexpr quint32 Rz60CamNodes = 0x60502000;
constexpr quint32 Rz60CamTappets = 0x60700000;
constexpr quint32 Rz60Axes = 0x60400000;
// Lies 0xFFE00 bytes into the axis area. With 512 bytes per axis that is the place of index 2047,
// so the axis count shares its address only with a table of that length.
constexpr quint32 Rz60AxisEnd = 0x604FFE00;
// Size of the record built by getAxisConfigSendFrame(): value1 to value10 at 4 bytes each and
// seven flag bytes, 40 + 7 = 47. It serves as the length field and as the offset step.
constexpr int AxisBytes = 47;

bool startsWithMarker(const QString &text)
{
    return text.startsWith(QLatin1String("Number:"));
}

// A float as the controller takes it: most significant byte first, or in memory order.
QString floatField(float value, bool memoryOrder)
{
    // The bit pattern is sent, not a rounded number: 2.0 is 0x40000000, which gives 40000000 most
    // significant byte first and 00000040 in memory order.
    const quint32 bits = floatBits(value);
    return memoryOrder ? littleEndianHex(bits, 4) : field(bits, 8);
}

QString flag(bool on)
{
    return on ? QStringLiteral("01") : QStringLiteral("00");
}

} // namespace

// ---- images ---------------------------------------------------------------------------

bool programWrite::setECAMCurvesData(const QString &path)
{
    // Tables and progress are cleared before the file is opened, so nothing of an earlier image
    // survives a failed read. The chunk counter is not reset here; camItem() does that with the
    // property frame.
    m_camProperties.clear();
    m_camNodes.clear();
    m_camTappets.clear();
    m_camPropertySent = false;
    m_camCurvesDone = false;
    m_camTappetsDone = false;
    m_camIndex = 0;
    m_camOffset = 0;
    ImageReader in(imagePath(path, ImageCam));
    // A later section can fail after earlier ones have filled their tables, so every failure drops
    // all three lists together.
    const auto failed = [this] {
        m_camProperties.clear();
        m_camNodes.clear();
        m_camTappets.clear();
        return false;
    };
    QString key;
    qint32 cams = 0;
    // The upper limit of 255 keeps the cam count within the single byte that each property record
    // carries.
    if (!in.readText(key) || key != QLatin1String("Cam Property") || !in.readValue(cams) ||
        cams < 0 || cams > 255)
        return failed();
    int texts = 0;
    // The next text, or false at the end of the file (damaged set: the reader fails).
    bool damaged = false;
    const auto next = [&](QString &out) {
        const bool atEnd = in.atEnd();
        if (!in.readText(out) || ++texts > MaxImageTexts) {
            // Running out of texts at the end of the file is not damage by itself; a failed read
            // before the end, or more than MaxImageTexts texts, is. The loops below use the
            // difference to tell a finished list from a broken one.
            damaged = damaged || !atEnd;
            return false;
        }
        return true;
    };
    for (int i = 0; i < cams; ++i) {
        QString t[8];
        for (QString &s : t)
            if (!next(s))
                return failed();
        CamProperty p;
        // Texts that are no number become 0, and larger numbers keep their low eight bits: 300 is
        // stored as 44.
        p.property1 = quint8(t[0].toInt());
        // The same total is repeated in each record; it is the number of cams, not a value of this
        // cam.
        p.tableCount = quint8(cams);
        p.nodeCount = quint16(qint16(t[1].toInt()));
        p.tappetCount = qint16(t[2].toInt());
        // The master maximum keeps its fraction: a limit of 360.5 is not sent as 360.
        p.property2 = t[3].toFloat();
        p.property3 = t[4].toFloat();
        p.property4 = t[5].toFloat();
        p.property5 = t[6].toFloat();
        p.property6 = t[7].toFloat();
        m_camProperties.append(p);
    }
    QString text;
    if (!next(text) || !startsWithMarker(text))
        return failed();
    QList<CamNode> nodes;
    // The text right after a marker is taken as the first value of a node without being tested. A
    // marker therefore has to be followed by at least one whole node, and no list stored in
    // m_camNodes is empty.
    bool afterMarker = true;
    for (;;) {
        if (!next(text)) {
            // A clean end of the file leaves the loop here but does not make the image valid: the
            // marker expected after the tappet heading is then missing, and the read fails.
            if (damaged)
                return failed();
            break;
        }
        if (!afterMarker) {
            if (text.startsWith(QLatin1String("Cam Tappet")))
                break;
            if (startsWithMarker(text)) {
                // A marker closes the list of the cam before it; the last cam has no marker after
                // it and is stored behind the loop.
                m_camNodes.append(nodes);
                nodes.clear();
                afterMarker = true;
                continue;
            }
        }
        afterMarker = false;
        QString t[8];
        t[0] = text;
        for (int i = 1; i < 8; ++i)
            if (!next(t[i]))
                return failed();
        CamNode n;
        n.byte1 = quint8(t[0].toUShort());
        n.byte2 = quint8(t[1].toUShort());
        n.value1 = t[2].toFloat();
        n.value2 = t[3].toFloat();
        n.value3 = t[4].toFloat();
        n.value4 = t[5].toFloat();
        n.flag1 = t[6].toInt() != 0;
        n.flag2 = t[7].toInt() != 0;
        nodes.append(n);
    }
    if (!nodes.isEmpty())
        m_camNodes.append(nodes);
    // The first tappet marker is consumed here, so that each marker met in the loop closes a list
    // instead of adding an empty one in front.
    if (!next(text) || !startsWithMarker(text))
        return failed();
    QList<CamTappet> tappets;
    for (;;) {
        if (!next(text)) {
            if (damaged)
                return failed();
            break;
        }
        if (startsWithMarker(text)) {
            // Empty lists are kept, because the position in m_camTappets is the cam number used
            // for the address. With three markers and tappets only under the second, the result is
            // an empty list and a filled one; the trailing empty list is left out.
            m_camTappets.append(tappets);
            tappets.clear();
            continue;
        }
        QString t[5];
        t[0] = text;
        for (int i = 1; i < 5; ++i)
            if (!next(t[i]))
                return failed();
        CamTappet p;
        p.byte1 = quint8(t[0].toUShort());
        p.byte2 = quint8(t[1].toUShort());
        p.byte3 = quint8(t[2].toUShort());
        p.value1 = t[3].toFloat();
        p.value2 = t[4].toFloat();
        tappets.append(p);
    }
    if (!tappets.isEmpty())
        m_camTappets.append(tappets);
    return true;
}

bool programWrite::setAxisConfigData(const QString &path)
{
    m_axisParams.clear();
    m_axisDone = false;
    m_axisIndex = 0;
    ImageReader in(imagePath(path, ImageAxis));
    QString key;
    if (!in.readText(key) || key != QLatin1String("Axis Config"))
        return false;
    while (!in.atEnd()) {
        AxisParam a;
        // The pointer arrays follow the order of the values in the file. value2 is read on its own
        // between the first two groups, so moving an entry or a group shifts everything read after
        // it.
        qint32 *ints1[] = {&a.axisNo, &a.value1};
        qint32 *ints2[] = {&a.value3, &a.value4, &a.value5, &a.value6,
                           &a.value7, &a.value8, &a.value9, &a.value10};
        bool *flags[] = {&a.flag1, &a.flag2, &a.flag3, &a.flag4, &a.flag5, &a.flag6, &a.flag7};
        qint32 *ints3[] = {&a.value11, &a.value12, &a.value13, &a.value14, &a.value15};
        // Once this is false, no further read of the record is tried. A record cut short and a row
        // beyond MaxTableRows both end in an empty table, while a file that stops right after its
        // key is a valid table without axes.
        bool good = m_axisParams.size() < MaxTableRows;
        for (qint32 *v : ints1)
            good = good && in.readValue(*v);
        good = good && in.readValue(a.value2);
        for (qint32 *v : ints2)
            good = good && in.readValue(*v);
        for (bool *v : flags)
            good = good && in.readValue(*v);
        for (qint32 *v : ints3)
            good = good && in.readValue(*v);
        good = good && in.readValue(a.flag8);
        if (!good) {
            m_axisParams.clear();
            return false;
        }
        m_axisParams.append(a);
    }
    return true;
}

// ---- cam frames -----------------------------------------------------------------------

namespace {

// Builds 24 bytes: cam total, property1, a two-byte node count and five floats. The byte order
// touches the count as well as the floats: 258 nodes give 0102 or, in memory order, 0201. The
// tappet count is not part of the record.
QString propertyRecord(const programCommunication::CamProperty &p, bool memoryOrder)
{
    const QString first = memoryOrder ? littleEndianHex(p.nodeCount, 2) : field(p.nodeCount, 4);
    return field(p.tableCount, 2) + field(p.property1, 2) + first +
           floatField(p.property2, memoryOrder) + floatField(p.property3, memoryOrder) +
           floatField(p.property4, memoryOrder) + floatField(p.property5, memoryOrder) +
           floatField(p.property6, memoryOrder);
}

} // namespace

void programWrite::getAllECAMCurvesPropertyFrame(FRAME_FUN &frame)
{
    QString data;
    for (const CamProperty &p : qAsConst(m_camProperties))
        data += propertyRecord(p, false);
    buildFrame(frame, (QStringLiteral("D01") + data).toLatin1(), 1, 0, 0, 0);
}

void programWrite::getAllECAMCurvesPropertyFrameRZ60(FRAME_FUN &frame)
{
    QString data;
    for (const CamProperty &p : qAsConst(m_camProperties))
        data += propertyRecord(p, true);
    buildWrite60(frame, Rz60CamProperties, data);
}

// Builds the next node frame and advances the position, returning true when that frame was the
// last of all cams. m_chunkIndex counts the frames of the current cam and m_camOffset holds the
// matching byte offset; the two must move together. A cam with 45 nodes goes out as 20, 20 and 5
// nodes at offsets 0, 400 and 800.
bool programWrite::camNodeFrame(FRAME_FUN &frame, bool rz60)
{
    const int c = m_camIndex;
    const QList<CamNode> nodes = m_camNodes.value(c);
    const int k = m_chunkIndex;
    // Taken before the position advances below, since it belongs to the nodes of this frame.
    const quint32 address = (rz60 ? Rz60CamNodes : 0) + quint32(c * CamBlock + m_camOffset);
    const int left = nodes.size() - ItemsPerFrame * k;
    const int count = qBound(0, left, ItemsPerFrame);
    QString data;
    for (int i = ItemsPerFrame * k; i < ItemsPerFrame * k + count; ++i) {
        const CamNode &n = nodes.at(i);
        data += field(n.byte1, 2) + field(n.byte2, 2) + flag(n.flag1) + flag(n.flag2) +
                floatField(n.value1, rz60) + floatField(n.value2, rz60) +
                floatField(n.value3, rz60) + floatField(n.value4, rz60);
    }
    // Strictly greater, so that a cam with exactly 20 or 40 nodes ends with its full frame and no
    // empty one follows.
    if (left > ItemsPerFrame) {
        m_chunkIndex = k + 1;
        m_camOffset += ItemsPerFrame * NodeBytes;
    } else {
        m_chunkIndex = 0;
        m_camOffset = 0;
        m_camIndex = c + 1;
    }
    if (rz60) {
        buildWrite60(frame, address, data);
        m_progress = float(m_camIndex) / float(qMax(1, int(m_camNodes.size())));
    } else {
        buildFrame(frame,
                   (QStringLiteral("D02") + field(address, 8) + field(count * NodeBytes, 4) + data)
                       .toLatin1(),
                   1, 0, 0, 0);
    }
    return m_camIndex >= m_camNodes.size();
}

bool programWrite::getECAMCurvesSendFrame(FRAME_FUN &frame)
{
    return camNodeFrame(frame, false);
}

bool programWrite::getECAMCurvesSendFrameRZ60(FRAME_FUN &frame)
{
    return camNodeFrame(frame, true);
}

namespace {

// The first cam from index from on whose tappet list is not empty; the number of lists
// when there is none.
int nextTappetCam(const QList<QList<programCommunication::CamTappet>> &lists, int from)
{
    // Skipping empty lists keeps the tappet item from sending frames without data; a result equal
    // to the list count means that no tappets are left.
    int c = from;
    while (c < lists.size() && lists.at(c).isEmpty())
        ++c;
    return c;
}

} // namespace

// Works like camNodeFrame() on the same position fields, which is why the curves must be finished
// before the first call. 25 tappets go out as 20 at offset 0 and 5 at offset 240.
bool programWrite::camTappetFrame(FRAME_FUN &frame, bool rz60)
{
    const int c = m_camIndex;
    const QList<CamTappet> tappets = m_camTappets.value(c);
    const int k = m_chunkIndex;
    const quint32 address = (rz60 ? Rz60CamTappets : 0) + quint32(c * CamBlock + m_camOffset);
    const int left = tappets.size() - ItemsPerFrame * k;
    const int count = qBound(0, left, ItemsPerFrame);
    QString data;
    for (int i = ItemsPerFrame * k; i < ItemsPerFrame * k + count; ++i) {
        const CamTappet &t = tappets.at(i);
        data += field(t.byte1, 2) + QStringLiteral("00") + field(t.byte2, 2) + field(t.byte3, 2) +
                floatField(t.value1, rz60) + floatField(t.value2, rz60);
    }
    if (left > ItemsPerFrame) {
        m_chunkIndex = k + 1;
        m_camOffset += ItemsPerFrame * TappetBytes;
    } else {
        m_chunkIndex = 0;
        m_camOffset = 0;
        // Unlike node lists, tappet lists may be empty, so the index can jump over several cams;
        // the address still follows from the cam number.
        m_camIndex = nextTappetCam(m_camTappets, c + 1);
    }
    if (rz60) {
        buildWrite60(frame, address, data);
        m_progress = float(m_camIndex) / float(qMax(1, int(m_camTappets.size())));
    } else {
        buildFrame(
            frame,
            (QStringLiteral("D05") + field(address, 8) + field(count * TappetBytes, 4) + data)
                .toLatin1(),
            1, 0, 0, 0);
    }
    return m_camIndex >= m_camTappets.size();
}

bool programWrite::getECAMTappetsSendFrame(FRAME_FUN &frame)
{
    return camTappetFrame(frame, false);
}

bool programWrite::getECAMTappetsSendFrameRZ60(FRAME_FUN &frame)
{
    return camTappetFrame(frame, true);
}

// ---- axis frames ----------------------------------------------------------------------

bool programWrite::getAxisConfigSendFrame(FRAME_FUN &frame)
{
    const int a = m_axisIndex;
    const AxisParam p = m_axisParams.value(a);
    // Only the float goes out in memory order here; the integers use the plain fixed-width field.
    // axisNo, value11 to value15 and flag8 are not sent in this form, so the controller gets the
    // axis position from the offset alone.
    QString data = field(p.value1, 8) + floatField(p.value2, true);
    for (const qint32 v :
         {p.value3, p.value4, p.value5, p.value6, p.value7, p.value8, p.value9, p.value10})
        data += field(v, 8);
    for (const bool f : {p.flag1, p.flag2, p.flag3, p.flag4, p.flag5, p.flag6, p.flag7})
        data += flag(f);
    // One raw byte 0x22 precedes the text, followed by offset and length as four digits each. The
    // axis at index 2 gets offset 94 and length 47.
    const QByteArray body =
        QByteArray(1, char(0x22)) +
        (QStringLiteral("0004") + field(a * AxisBytes, 4) + field(AxisBytes, 4) + data).toLatin1();
    buildFrame(frame, body, 12, 0, 0, 0);
    m_axisIndex = a + 1;
    m_progress = float(m_axisIndex) / float(qMax(1, int(m_axisParams.size())));
    return m_axisIndex >= m_axisParams.size();
}

bool programWrite::getAxisConfigSendFrameRZ60(FRAME_FUN &frame)
{
    const int a = m_axisIndex;
    const AxisParam p = m_axisParams.value(a);
    const auto le32 = [](qint32 v) { return littleEndianHex(quint32(v), 4); };
    const auto byte = [](qint32 v) { return field(v, 2); };
    // The zero fillers keep every 4-byte value at an offset divisible by four: value7 starts at 32
    // and value12 at 56. The record takes 73 bytes of the 512 reserved per axis.
    QString data = littleEndianHex(quint32(p.axisNo), 2) + byte(p.flag1) + byte(p.flag2) +
                   le32(p.value1) + floatField(p.value2, true) + le32(p.value3) + le32(p.value4) +
                   le32(p.value5) + le32(p.value6) + QStringLiteral("00") + byte(p.flag3) +
                   QStringLiteral("0000") + le32(p.value7) + le32(p.value8) + le32(p.value9) +
                   le32(p.value10) + byte(p.flag4) + byte(p.flag5) + byte(p.flag6) + byte(p.flag7) +
                   littleEndianHex(quint32(p.value11), 2) + QStringLiteral("0000") +
                   le32(p.value12) + le32(p.value13) + le32(p.value14) + le32(p.value15) +
                   byte(p.flag8);
    buildWrite60(frame, Rz60Axes + quint32(512 * a), data);
    m_axisIndex = a + 1;
    m_progress = float(m_axisIndex) / float(qMax(1, int(m_axisParams.size())));
    return m_axisIndex >= m_axisParams.size();
}

void programWrite::getAxisConfigEndFrame(FRAME_FUN &frame)
{
    // Same layout as an axis frame: after 0004 come offset FE00, length 0002 and the two-byte
    // count. m_axisIndex equals the number of axes only once all axis frames have been built.
    const QByteArray body = QByteArray(1, char(0x22)) +
                            (QStringLiteral("0004FE000002") + field(m_axisIndex, 4)).toLatin1();
    buildFrame(frame, body, 12, 0, 0, 0);
}

void programWrite::getAxisConfigEndFrameRZ60(FRAME_FUN &frame)
{
    buildWrite60(frame, Rz60AxisEnd, field(m_axisIndex, 4));
}

// ---- the items ------------------------------------------------------------------------

int programWrite::camItem(QStringList *lines)
{
    const bool rz60 = isRZ60Series();
    // Runs in the same call that built the last frame, and puts the position back so that a later
    // cam item starts again with the property frame.
    const auto finish = [&] {
        m_camPropertySent = false;
        m_camCurvesDone = false;
        m_camTappetsDone = false;
        m_camIndex = 0;
        m_camOffset = 0;
        m_chunkIndex = 0;
        return endItem(CamBit, 7, lines);
    };
    // After the curves: the tappets from the first cam that has any, or the item ends.
    const auto curvesDone = [&] {
        m_camCurvesDone = true;
        m_camIndex = nextTappetCam(m_camTappets, 0);
        return m_camIndex >= m_camTappets.size();
    };
    if (!m_camPropertySent) {
        if (rz60)
            getAllECAMCurvesPropertyFrameRZ60(m_frame);
        else
            getAllECAMCurvesPropertyFrame(m_frame);
        m_camPropertySent = true;
        m_camIndex = 0;
        m_camOffset = 0;
        m_chunkIndex = 0;
        // Without nodes the curve stage is skipped at once, as it would build a frame for a cam
        // that does not exist. If there are tappets, the next call goes straight to them.
        if (m_camNodes.isEmpty() && curvesDone())
            return finish();
        appendStatus(lines);
        return READ_OK;
    }
    if (!m_camCurvesDone) {
        const bool last =
            rz60 ? getECAMCurvesSendFrameRZ60(m_frame) : getECAMCurvesSendFrame(m_frame);
        if (last && curvesDone())
            return finish();
        appendStatus(lines);
        return READ_OK;
    }
    m_camTappetsDone =
        rz60 ? getECAMTappetsSendFrameRZ60(m_frame) : getECAMTappetsSendFrame(m_frame);
    if (m_camTappetsDone)
        return finish();
    appendStatus(lines);
    return READ_OK;
}

int programWrite::axisItem(QStringList *lines)
{
    const bool rz60 = isRZ60Series();
    // One axis per call. After the last one the index equals the table size, so the next call
    // falls through to the end frame.
    if (!m_axisDone && m_axisIndex < m_axisParams.size()) {
        m_axisDone = rz60 ? getAxisConfigSendFrameRZ60(m_frame) : getAxisConfigSendFrame(m_frame);
        appendStatus(lines);
        return READ_OK;
    }
    // Also for an empty table: the end frame then tells the controller there are no axes.
    if (rz60)
        getAxisConfigEndFrameRZ60(m_frame);
    else
        getAxisConfigEndFrame(m_frame);
    // m_axisIndex keeps its value here; setAxisConfigData() sets it back to 0 with the next image.
    m_axisDone = false;
    m_progress = 1;
    return endItem(AxisBit, 8, lines);
}
