/*
 * Reads a stream of sections, each led by a text key, and hands the contents on section by
 * section. readUploadSections runs the loop: it picks a reader by the key, and that reader takes
 * just its own section, so that the stream then stands at the next key. The readers gather into
 * local values and call the sink, or extend the caller's lists, only once the section is read, so
 * a broken section is never half applied. A reader's false means either damage or a quiet stop;
 * the stream's status tells which. PlcUploadSectionSink passes the results to the setters of m_plc
 * for the port concerned.
 */
#include "uploadsections.h"

#include "plc.h"

#include <QCoreApplication>
#include <QDataStream>

namespace {

// Bounds well above what any controller holds; a larger count is a damaged file.
constexpr qint32 kMaxLines = 1000000;
constexpr qint32 kMaxRows = 10000;
constexpr qint32 kMaxCamTables = 64;
constexpr qint32 kMaxCamEntries = 100000;
constexpr qint32 kMaxAxes = 256;
constexpr qint32 kMaxBlocks = 100000;
constexpr qint32 kMaxBlockValues = 65536;

// The status of a QDataStream sticks at its first error, so one test after a run of reads covers
// all of them.
bool ok(const QDataStream &in)
{
    return in.status() == QDataStream::Ok;
}

// A count beyond its bound marks the stream damaged.
bool readCount(QDataStream &in, qint32 limit, qint32 &count)
{
    in >> count;
    // Zero and the limit itself pass: 64 cam tables are accepted, 65 or -1 are not. Setting the
    // status, rather than just returning false, lets the callers further up tell damage from a
    // missing key.
    if (ok(in) && (count < 0 || count > limit))
        in.setStatus(QDataStream::ReadCorruptData);
    return ok(in);
}

// Appends to out, so a second section with the same key adds to the lines of the first. When a
// text fails to read, out stays as it was.
bool readTexts(QDataStream &in, QStringList &out)
{
    qint32 count = 0;
    if (!readCount(in, kMaxLines, count))
        return false;
    QStringList lines;
    // Testing the stream on each turn stops at the first failed text; a large count in a short
    // file would otherwise add empty lines up to the count.
    for (qint32 i = 0; i < count && ok(in); ++i) {
        QString t;
        in >> t;
        lines.append(t);
    }
    if (!ok(in))
        return false;
    out += lines;
    return true;
}

// Turns a mode code into its translated text. For RTU each code but "0" gives "trigger", so
// previous matters only to Ethernet rows, where an unknown code repeats the text of the row
// before.
QString modeText(const QString &code, const QString &previous, bool rtu)
{
    if (code == QLatin1String("0"))
        return QCoreApplication::translate("QObject", "circle");
    if (code == QLatin1String("1") || rtu)
        return QCoreApplication::translate("QObject", "trigger");
    return previous;
}

// Works like modeText for unknown codes: "7" after a row with "3" stays "Keep register readout"
// for Ethernet, but becomes "Batch Register Writing" for RTU.
QString functionText(const QString &code, const QString &previous, bool rtu)
{
    // The macro only marks the texts for the translation tools; the lookup happens at the return
    // below and needs the same "QObject" context to find them.
    static const char *const texts[][2] = {
        {"1", QT_TRANSLATE_NOOP("QObject", "Coil readout")},
        {"2", QT_TRANSLATE_NOOP("QObject", "Input readout")},
        {"3", QT_TRANSLATE_NOOP("QObject", "Keep register readout")},
        {"4", QT_TRANSLATE_NOOP("QObject", "Input register readout")},
        {"5", QT_TRANSLATE_NOOP("QObject", "Single coil writing")},
        {"6", QT_TRANSLATE_NOOP("QObject", "Single register write")},
        {"15", QT_TRANSLATE_NOOP("QObject", "Batch coil writing")},
        {"16", QT_TRANSLATE_NOOP("QObject", "Batch Register Writing")},
    };
    for (const auto &t : texts) {
        if (code == QLatin1String(t[0]))
            return QCoreApplication::translate("QObject", t[1]);
    }
    return rtu ? QCoreApplication::translate("QObject", "Batch Register Writing") : previous;
}

// An Ethernet section after its key: four counts, the follow-up key, the TCP rows.
// False when the follow-up key is missing or the stream is damaged.
bool readEthernet(QDataStream &in, int port, UploadSectionSink &sink)
{
    ProtocolConnections counts;
    in >> counts.master >> counts.slave >> counts.monitor >> counts.freeport;
    QString key;
    in >> key;
    // The key of port 1 carries no number, only that of port 2 does.
    const QString expected = port == 1 ? QStringLiteral("Etherne modbus config")
                                       : QStringLiteral("Etherne modbus config 2");
    qint32 rows = 0;
    // The order matters: the row count is read only after the key has matched. With another key
    // the status stays Ok and the four counts already read are dropped.
    if (!ok(in) || key != expected || !readCount(in, kMaxRows, rows))
        return false;
    QList<ModbusInfo> list;
    // One row object serves the whole loop, because modeText and functionText take the previous
    // row's text from it. The fixed fields set here thus reach each appended copy.
    ModbusInfo row;
    row.deviceName = QStringLiteral("slave");
    row.protocol = QStringLiteral("Modbus TCP");
    row.port = QStringLiteral("502");
    for (qint32 i = 0; i < rows; ++i) {
        QString mode, function;
        in >> row.slaveIp >> mode >> function >> row.trigger >> row.slaveRegister >>
            row.dataLength >> row.hostBuffer >> row.station;
        if (!ok(in))
            return false;
        row.mode = modeText(mode, row.mode, false);
        row.function = functionText(function, row.function, false);
        list.append(row);
    }
    sink.setProtocolConnections(port, counts, list);
    return true;
}

// The protocol name decides how many fields follow. A name other than "MODBUS" or "RS2" is taken
// to have none, so the next read starts right behind it.
bool readComProtocol(QDataStream &in, int port, UploadSectionSink &sink)
{
    QString protocol;
    in >> protocol;
    if (!ok(in))
        return false;
    if (protocol == QLatin1String("MODBUS")) {
        ModbusComConfig c;
        in >> c.format >> c.station >> c.timeoutMs >> c.frameDelayMs >> c.retries;
        if (!ok(in))
            return false;
        sink.setComModbus(port, c);
    } else if (protocol == QLatin1String("RS2")) {
        RS2ComConfig c;
        in >> c.format >> c.timeout10ms >> c.header12 >> c.header34 >> c.tail12 >> c.tail34;
        if (!ok(in))
            return false;
        sink.setComRS2(port, c);
    } else {
        sink.setComNone(port);
    }
    return true;
}

// Fields 0, 1 and 9 are the same for each row and are set once; 2 to 8 come from the stream in
// that order, with the codes for 3 and 4 turned into texts first.
bool readComRtu(QDataStream &in, int port, UploadSectionSink &sink)
{
    qint32 rows = 0;
    if (!readCount(in, kMaxRows, rows))
        return false;
    QList<ModbusRtuItem> list;
    ModbusRtuItem row;
    row.fields[0] = QStringLiteral("slave");
    row.fields[1] = QStringLiteral("Modbus RTU");
    row.fields[9] = QString::number(port);
    for (qint32 i = 0; i < rows; ++i) {
        QString mode, function;
        in >> row.fields[2] >> mode >> function >> row.fields[5] >> row.fields[6] >>
            row.fields[7] >> row.fields[8];
        if (!ok(in))
            return false;
        row.fields[3] = modeText(mode, row.fields[3], true);
        row.fields[4] = functionText(function, row.fields[4], true);
        // Field 3 already holds a translated text, so it has to be compared with the same
        // translation, not with the English word. Clearing field 5 affects this row alone, as the
        // next one reads it afresh.
        if (row.fields[3] == QCoreApplication::translate("QObject", "circle"))
            row.fields[5].clear();
        list.append(row);
    }
    sink.setComRtuList(port, list);
    return true;
}

// Tables of one kind: each starts with a "Number:" text; a table without it ends the
// reading of that kind, keeping the tables before it.
template <typename Entry, typename ReadEntry>
bool readCamTables(QDataStream &in, QList<QList<Entry>> &tables, ReadEntry readEntry)
{
    qint32 count = 0;
    if (!readCount(in, kMaxCamTables, count))
        return false;
    for (qint32 t = 0; t < count; ++t) {
        QString number;
        in >> number;
        if (!ok(in))
            return false;
        // Returning true leaves the status Ok, and the caller reads on from just behind this text,
        // which is used up.
        if (!number.startsWith(QLatin1String("Number:")))
            return true;
        qint32 entries = 0;
        if (!readCount(in, kMaxCamEntries, entries))
            return false;
        QList<Entry> table;
        // The stream is not tested inside the loop; the bound on entries limits the turns, and the
        // test after it drops a table that was cut short.
        for (qint32 i = 0; i < entries; ++i) {
            Entry e;
            readEntry(e);
            table.append(e);
        }
        if (!ok(in))
            return false;
        tables.append(table);
    }
    return true;
}

// The order in the stream is properties, "ECAM Nodes" with its tables, then "ECAM Tappets" with
// its tables. The sink is called once with all three, so a missing key drops the properties as
// well. Each list has its own count, and nothing here makes them equally long.
bool readCam(QDataStream &in, UploadSectionSink &sink)
{
    qint32 count = 0;
    if (!readCount(in, kMaxCamTables, count))
        return false;
    QList<UploadedCamProperty> properties;
    for (qint32 i = 0; i < count; ++i) {
        UploadedCamProperty p;
        in >> p.camId >> p.tableCount >> p.nodeCount >> p.tappetCount >> p.masterMax >> p.pitch >>
            p.initialVelocity >> p.initialAcceleration >> p.cycleTime;
        properties.append(p);
    }
    QString key;
    in >> key;
    // This test also covers the properties read in the loop above, which has none of its own.
    if (!ok(in) || key != QLatin1String("ECAM Nodes"))
        return false;
    QList<QList<UploadedCamNode>> nodes;
    if (!readCamTables(in, nodes, [&in](UploadedCamNode &n) {
            in >> n.index >> n.curveCode >> n.speedGiven >> n.accelerationGiven >> n.masterPos >>
                n.slavePos >> n.speed >> n.acceleration;
        }))
        return false;
    in >> key;
    if (!ok(in) || key != QLatin1String("ECAM Tappets"))
        return false;
    QList<QList<UploadedCamTappet>> tappets;
    if (!readCamTables(in, tappets, [&in](UploadedCamTappet &t) {
            in >> t.index >> t.forwardAction >> t.reverseAction >> t.masterPos >> t.slavePos;
        }))
        return false;
    sink.setCamTables(properties, nodes, tappets);
    return true;
}

bool readAxis(QDataStream &in, UploadSectionSink &sink)
{
    qint32 count = 0;
    if (!readCount(in, kMaxAxes, count))
        return false;
    QList<UploadedAxisRecord> records;
    for (qint32 i = 0; i < count; ++i) {
        UploadedAxisRecord r;
        in >> r.axisNo >> r.value1 >> r.value2;
        // The array sizes in UploadedAxisRecord set how many items are read here. Changing one of
        // them shifts everything behind it in the stream.
        for (qint32 &v : r.values)
            in >> v;
        for (bool &f : r.flags)
            in >> f;
        for (qint32 &v : r.tail)
            in >> v;
        in >> r.lastFlag;
        records.append(r);
    }
    if (!ok(in))
        return false;
    sink.setAxisRecords(records);
    return true;
}

// Reads a counted list of blocks. With ranges each block carries its own value count before the
// values; without, exactly one value follows first and last and no count is stored.
bool readBlocks(QDataStream &in, bool ranges, QList<UploadedDataBlock> &out)
{
    qint32 count = 0;
    if (!readCount(in, kMaxBlocks, count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        UploadedDataBlock b;
        in >> b.name >> b.first >> b.last;
        qint32 values = 1;
        if (ranges && !readCount(in, kMaxBlockValues, values))
            return false;
        // A count of 0 is accepted and gives a block without values. The number of values comes
        // from the stream and is not derived from first and last.
        for (qint32 v = 0; v < values; ++v) {
            qint16 value = 0;
            in >> value;
            b.values.append(value);
        }
        if (!ok(in))
            return false;
        out.append(b);
    }
    return true;
}

// The singles lie before the ranges in the stream, so the two calls must keep this order; the
// ranges are not tried when the singles fail.
bool readDataBlocks(QDataStream &in, UploadSectionSink &sink)
{
    QList<UploadedDataBlock> singles, ranges;
    if (!readBlocks(in, false, singles) || !readBlocks(in, true, ranges))
        return false;
    sink.setDataBlocks(singles, ranges);
    return true;
}

// The port number of a "COMn ..." key, -1 when the key is not of that form.
int comPort(const QString &key, const QString &suffix)
{
    // Only ports 0 to 2 exist as keys. "COM1 protocol config" with the suffix "protocol config"
    // gives 1; the blank after the number belongs to the pattern, not to the suffix.
    for (int port = 0; port < 3; ++port) {
        if (key == QStringLiteral("COM%1 ").arg(port) + suffix)
            return port;
    }
    return -1;
}

} // namespace

// The protocol type goes with the configuration: 0 here, 2 in setComRS2 and 3 in setComNone. A
// port outside 0 to 2 changes nothing.
void PlcUploadSectionSink::setComModbus(int port, const ModbusComConfig &config)
{
    switch (port) {
    case 0:
        m_plc.setCom0ProtocolType(0);
        m_plc.setCom0ModbusConfig(config);
        break;
    case 1:
        m_plc.setCom1ProtocolType(0);
        m_plc.setCom1ModbusConfig(config);
        break;
    case 2:
        m_plc.setCom2ProtocolType(0);
        m_plc.setCom2ModbusConfig(config);
        break;
    }
}

void PlcUploadSectionSink::setComRS2(int port, const RS2ComConfig &config)
{
    switch (port) {
    case 0:
        m_plc.setCom0ProtocolType(2);
        m_plc.setCom0RS2Config(config);
        break;
    case 1:
        m_plc.setCom1ProtocolType(2);
        m_plc.setCom1RS2Config(config);
        break;
    case 2:
        m_plc.setCom2ProtocolType(2);
        m_plc.setCom2RS2Config(config);
        break;
    }
}

// Another port leaves through the default branch, so the shift below sees only 0, 1 or 2.
void PlcUploadSectionSink::setComNone(int port)
{
    switch (port) {
    case 0: m_plc.setCom0ProtocolType(3); break;
    case 1: m_plc.setCom1ProtocolType(3); break;
    case 2: m_plc.setCom2ProtocolType(3); break;
    default: return;
    }
    // The argument is a single bit for the port: port 2 gives 1 << 2, which is 4.
    m_plc.resetRS2Config(1 << port);
}

void PlcUploadSectionSink::setComRtuList(int port, const QList<ModbusRtuItem> &rows)
{
    switch (port) {
    case 0: m_plc.setCom0ModbusRtuList(rows); break;
    case 1: m_plc.setCom1ModbusRtuList(rows); break;
    case 2: m_plc.setCom2ModbusRtuList(rows); break;
    }
}

// Ethernet ports count from 1, unlike the COM ports, which count from 0.
void PlcUploadSectionSink::setProtocolConnections(int port, const ProtocolConnections &counts,
                                                  const QList<ModbusInfo> &rows)
{
    if (port == 1)
        m_plc.setProtocolConnections1(counts, rows);
    else if (port == 2)
        m_plc.setProtocolConnections2(counts, rows);
}

// The caller has already taken firstKey from the stream, which must stand right behind it. Returns
// true at the end of the data and also when reading stops early on an undamaged stream.
bool readUploadSections(const QString &firstKey, QDataStream &in, QStringList &configLines,
                        QStringList &annotationLines, UploadSectionSink &sink)
{
    QString key = firstKey;
    for (;;) {
        if (!ok(in))
            return false;
        // A key with nothing behind it ends the reading as a success, before any reader could run
        // past the end.
        if (in.atEnd())
            return true;
        // Stays true for a key that no branch knows: the key is passed over and the next text in
        // the stream is tried as a key.
        bool read = true;
        int port = -1;
        if (key == QLatin1String("Config"))
            read = readTexts(in, configLines);
        else if (key == QLatin1String("Anntation"))
            read = readTexts(in, annotationLines);
        else if (key == QLatin1String("Etherne modbus protocol connections"))
            read = readEthernet(in, 1, sink);
        else if (key == QLatin1String("Etherne modbus protocol connections 2"))
            read = readEthernet(in, 2, sink);
        else if ((port = comPort(key, QStringLiteral("protocol config"))) >= 0)
            read = readComProtocol(in, port, sink);
        else if ((port = comPort(key, QStringLiteral("modbusRTU config"))) >= 0)
            read = readComRtu(in, port, sink);
        else if (key == QLatin1String("ECAM Property"))
            read = readCam(in, sink);
        else if (key == QLatin1String("Axis Config"))
            read = readAxis(in, sink);
        else if (key == QLatin1String("Data Block"))
            read = readDataBlocks(in, sink);
        // A missing follow-up key or a section cut short ends the reading; what was
        // handed on before stays applied.
        if (!read)
            return ok(in);
        // Must come before the next key is read, since reading at the end would set an error
        // status and turn a complete file into a failure.
        if (in.atEnd())
            return true;
        in >> key;
        if (!ok(in))
            return false;
    }
}
