// Communication parameters of a project and their "COM Config" and "EthernetConfig" files.
#include "plc.h"
#include "systemparameterrules.h"

#include "controllerversion.h"
#include "elementfile.h"
#include "moduletablerules.h"
#include "project.h"
#include "softcomponentarea.h"

#include <QDir>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

const QString kComConfigName = QStringLiteral("COM Config");
const QString kEthernetConfigName = QStringLiteral("EthernetConfig");
const QString kExtension = QStringLiteral(".syc");
// Rows of one table are bounded so that a damaged count cannot exhaust memory.
constexpr qint32 kMaxTableRows = 100000;

// Port 0 differs from the other two in its format word; the remaining fields keep the defaults of
// the struct.
RS2ComConfig defaultRS2(int port)
{
    RS2ComConfig c;
    c.format = port == 0 ? 0x40A9 : 0x48A9;
    return c;
}

// Stream helpers over the section layout; every read checks the stream.
class SectionReader
{
public:
    // Keeps a reference, not a copy, so the stream must outlive the reader, and both share one
    // read position.
    explicit SectionReader(QDataStream &in)
        : m_in(in)
    {}

    // A QDataStream keeps its first error until resetStatus(), so one check after a read also
    // covers the reads before it.
    bool ok() const { return m_in.status() == QDataStream::Ok; }
    // The text is consumed even when it does not match. A caller probing for an optional section
    // must note the position first, then reset the status and seek back.
    bool tag(const char *expected)
    {
        QString t;
        m_in >> t;
        return ok() && t == QLatin1String(expected);
    }
    bool integer(qint32 &v)
    {
        m_in >> v;
        return ok();
    }
    bool text(QString &v)
    {
        m_in >> v;
        return ok();
    }
    // The kind decides how many numbers follow: five below 2, six for 2, none above. It must
    // mirror writeProtocol, because a miscount shifts each later read in the file.
    bool protocol(qint32 &kind, ModbusComConfig &modbus, RS2ComConfig &rs2)
    {
        if (!integer(kind))
            return false;
        if (kind < 2)
            return integer(modbus.format) && integer(modbus.station) && integer(modbus.timeoutMs) &&
                   integer(modbus.frameDelayMs) && integer(modbus.retries);
        if (kind == 2)
            return integer(rs2.format) && integer(rs2.timeout10ms) && integer(rs2.header12) &&
                   integer(rs2.header34) && integer(rs2.tail12) && integer(rs2.tail34);
        return true;
    }
    // Accepts 0 to 100000 rows; a negative or larger count fails before a single row is read.
    bool count(qint32 &n) { return integer(n) && n >= 0 && n <= kMaxTableRows; }
    // A row count, then that many rows of texts (Modbus RTU or Modbus TCP rows).
    template <typename Row>
    bool table(QList<Row> &rows)
    {
        qint32 n = 0;
        if (!count(n))
            return false;
        for (qint32 i = 0; i < n; ++i) {
            Row item;
            for (QString *f : item.fieldRefs()) {
                if (!text(*f))
                    return false;
            }
            // Rows are added one by one, so a table cut short still hands back the complete rows
            // before the break, along with false.
            rows.append(item);
        }
        return true;
    }
    // Exactly three texts, the number writeIp writes; there is no count in the file.
    bool ipList(QStringList &ip)
    {
        ip.clear();
        for (int i = 0; i < 3; ++i) {
            QString t;
            if (!text(t))
                return false;
            ip.append(t);
        }
        return true;
    }

private:
    QDataStream &m_in;
};

// Counterpart of SectionReader::protocol: the fields and their order must match it. Just the
// settings of the selected protocol are written, so those of the other one do not survive saving
// and loading.
void writeProtocol(QDataStream &out, int kind, const ModbusComConfig &m, const RS2ComConfig &r)
{
    out << qint32(kind);
    if (kind < 2)
        out << m.format << m.station << m.timeoutMs << m.frameDelayMs << m.retries;
    else if (kind == 2)
        out << r.format << r.timeout10ms << r.header12 << r.header34 << r.tail12 << r.tail34;
}

template <typename Row>
void writeTable(QDataStream &out, const QList<Row> &rows)
{
    // The count is written as 32 bits, the width SectionReader::count reads, whatever type the
    // list uses for its size.
    out << qint32(rows.size());
    for (const Row &row : rows) {
        for (const QString *f : row.fieldRefs())
            out << *f;
    }
}

// Entries after the third are dropped, since the reader expects three texts and no more.
void writeIp(QDataStream &out, const QStringList &ip)
{
    // The dialogs always store three entries; a shorter list is padded with empty texts.
    for (int i = 0; i < 3; ++i)
        out << (i < ip.size() ? ip.at(i) : QString(QLatin1String("")));
}

// Projects of older formats keep the Ethernet settings of port 1 in "EthernetConfig".
bool usesOldEthernetLayout(const QString &v)
{
    // Short versions such as "1.5" or "1.53" are old and "1.54" is not. An empty version does not
    // begin with "1." and so counts as new.
    if (v.size() < 8)
        return v.startsWith(QLatin1String("1.")) && v <= QLatin1String("1.53");
    // Compared as text: "1.0.5215" is old, "1.0.5216" is not. "1.53_special" sorts after that
    // limit and therefore has to be named.
    return v < QLatin1String("1.0.5216") || v == QLatin1String("1.53_special");
}

bool openSection(elementfile::Reader &reader, const QString &path, const QString &password)
{
    // The format version only matters for scrambled kinds, which these files are not.
    const auto result = reader.open(path, elementfile::Kind::ParameterSection, password, QString());
    // A file that cannot be opened, such as one that does not exist, gives false without a
    // warning; other failures are logged with the reader's reason.
    if (result != elementfile::Reader::Ok) {
        if (result != elementfile::Reader::CannotOpen)
            SPDLOG_WARN("{}: {}", QDir::toNativeSeparators(path).toStdString(),
                        reader.errorString().toStdString());
        return false;
    }
    return true;
}

// The module records as the Module Config table shows them, for the refused file's
// keeper: a slot never configured and one emptied in the table read alike.
QByteArray moduleRecordsFingerprint(const paramsections::ModuleRecords &records)
{
    // Each record becomes a row of type, count and words. The trip through the table form and back
    // evens out records that differ only in ways the table does not show, so they do not look like
    // an edit.
    QList<QStringList> rows;
    for (const paramsections::ModuleRecord &r :
         moduletable::recordsOf(moduletable::tableOf(records))) {
        QStringList row{QString::number(r.type), QString::number(r.count)};
        for (qint32 word : r.words)
            row << QString::number(word);
        rows << row;
    }
    return tv::textRowsFingerprint(rows);
}

} // namespace

// Resets serial ports, network ports and download password together. It also releases m_commKept,
// so a caller that wants to keep a refused file must call keep() after this, as
// loadProjectSystemParameters does.
void PLC::initDefaultParameters()
{
    for (int &kind : m_comProtocol)
        kind = ComNoProtocol;
    for (int port = 0; port < 3; ++port) {
        m_comModbus[port] = ModbusComConfig();
        m_comRtu[port].clear();
    }
    // Has to follow the loop above, which would overwrite this format of port 0 with the struct's
    // default.
    if (m_model != QLatin1String("RZ60") && m_model != QLatin1String("RZ15"))
        m_comModbus[0].format = 0x6029;
    for (int port = 0; port < 3; ++port)
        m_comRS2[port] = defaultRS2(port);
    m_netIp[0] = QStringList{QStringLiteral("192.168.1.1"), QStringLiteral("255.255.255.0"),
                             QStringLiteral("192.168.1.1")};
    m_netIp[1] = QStringList{QStringLiteral("192.168.1.2"), QStringLiteral("255.255.255.0"),
                             QStringLiteral("192.168.1.1")};
    // Both network ports are cleared even for models whose file holds one, so nothing of an
    // earlier project stays in the second.
    for (int port = 0; port < 2; ++port) {
        m_netCounts[port] = ProtocolConnections();
        m_netTables[port].clear();
    }
    m_downloadMode = 0;
    m_downloadPassword = QLatin1String("");
    m_downloadSecond = QLatin1String("");
    // The defaults are what is shown now: a file kept before is no longer in its place.
    m_commKept.release();
}

// ---- system parameters

QList<qint32> PLC::capacityChoices() const
{
    return capacityChoicesOf(m_model);
}

// The values stand in ascending order because defaultSystemParameter takes the last as the
// default, 32000 for the RZ10 series. A model not listed gets an empty list, which callers read as
// having no capacity choice.
QList<qint32> PLC::capacityChoicesOf(const QString &modelCode)
{
    const tv::ControllerModel model(modelCode);
    if (model.isRZ10Series())
        return {2000, 4000, 8000, 16000, 32000};
    if (model.is("RZ20") || model.is("RZ30"))
        return {2000, 4000, 8000, 16000, 32000, 64000};
    if (model.is("RZ60"))
        return {4096000};
    if (model.isRZ50Family())
        return {1024000};
    return {};
}

// Gathers the limits of the current model for fitToModel and problemsOf, so that adjusting a
// record and judging a file use the same ranges.
sysparam::ModelBounds PLC::systemParameterBounds() const
{
    sysparam::ModelBounds bounds;
    bounds.capacities = capacityChoices();
    bounds.largeMemory = tv::ControllerModel(m_model).isRZ50Series();
    // The list holds pointers that are merely read here; this method does not free them.
    QList<SoftComponentArea *> areas;
    latchAreas(areas);
    for (int row = 0; row < sysparam::kLatchRowCount; ++row) {
        const sysparam::LatchRow &r = sysparam::latchRow(row);
        for (const SoftComponentArea *area : qAsConst(areas)) {
            // A latch row is paired with an area by name and first address together, so areas
            // sharing a name stay apart. A row without a matching area gets no limits and hasLatch
            // is not set for it.
            if (area->areaName() == QLatin1String(r.area) && area->firstAddress() == r.first) {
                bounds.hasLatch[size_t(row)] = true;
                bounds.latchMinimum[size_t(row)] = area->latchMinimum();
                bounds.latchMaximum[size_t(row)] = area->latchMaximum();
                bounds.defaultStart[size_t(row)] = area->defaultLatchStart();
                bounds.defaultEnd[size_t(row)] = area->defaultLatchEnd();
                break;
            }
        }
    }
    return bounds;
}

// Capacity and program steps both start at the largest choice, or at 0 when the model offers none.
SystemParameter PLC::defaultSystemParameter() const
{
    SystemParameter p;
    const QList<qint32> choices = capacityChoices();
    const qint32 capacity = choices.isEmpty() ? 0 : choices.last();
    p.capacity = capacity;
    p.programSteps = capacity;
    QList<SoftComponentArea *> areas;
    latchAreas(areas);
    for (int block = 0; block < sysparam::kLatchRowCount; ++block) {
        const sysparam::LatchRow &row = sysparam::latchRow(block);
        LatchRange &range = p.latchRanges[block];
        // Start and end stay 0 unless an area of this model matches the row below; the name and
        // the bounds come from the row in either case.
        range = {QLatin1String(row.area), 0, 0, row.upper, row.lower};
        for (const SoftComponentArea *area : qAsConst(areas)) {
            if (area->areaName() == QLatin1String(row.area) && area->firstAddress() == row.first) {
                range.latchStart = area->defaultLatchStart();
                range.latchEnd = area->defaultLatchEnd();
                break;
            }
        }
    }
    p.runInput = sysparam::noRunInput();
    return p;
}

// Works on a copy, so the current record is replaced in one step by setSystemParameter once the
// list has been taken in.
void PLC::takeSystemParameterList(const QStringList &list)
{
    SystemParameter p = m_systemParameter;
    sysparam::takeControllerList(p, list, capacityChoices(),
                                 tv::ControllerModel(m_model).isRZ50Series());
    // The user asked for the controller's parameters: they replace a refused file even
    // when they equal the defaults shown in its place.
    m_systemKept.release();
    setSystemParameter(p);
    m_refusedSystemValues.clear();
}

bool PLC::systemParameterMatches(const QStringList &list) const
{
    return sysparam::matchesControllerList(m_systemParameter, list,
                                           tv::ControllerModel(m_model).isRZ50Series());
}

// Bit n stands for port n: 5 resets ports 0 and 2 and leaves port 1 alone. Bits above 2 have no
// effect.
void PLC::resetRS2Config(int portBits)
{
    for (int port = 0; port < 3; ++port) {
        if (portBits & (1 << port))
            m_comRS2[port] = defaultRS2(port);
    }
}

// Index 0 is the port called "Net Port 1" in the file. The whole count record is replaced, the
// freeport number included, so a caller changing one count should start from
// getProtocolConnections1.
void PLC::setProtocolConnections1(const ProtocolConnections &c, const QList<ModbusInfo> &t)
{
    m_netCounts[0] = c;
    m_netTables[0] = t;
}

void PLC::setProtocolConnections2(const ProtocolConnections &c, const QList<ModbusInfo> &t)
{
    m_netCounts[1] = c;
    m_netTables[1] = t;
}

void PLC::getProtocolConnections1(ProtocolConnections &c, QList<ModbusInfo> &t) const
{
    c = m_netCounts[0];
    t = m_netTables[0];
}

void PLC::getProtocolConnections2(ProtocolConnections &c, QList<ModbusInfo> &t) const
{
    c = m_netCounts[1];
    t = m_netTables[1];
}

// m_downloadSecond is not touched, so the second text read from the file is written back
// unchanged.
void PLC::setDownloadPassword(int mode, const QString &password)
{
    m_downloadMode = mode;
    m_downloadPassword = password;
}

void PLC::getDownloadPassword(int &mode, QString &password) const
{
    mode = m_downloadMode;
    password = m_downloadPassword;
}

QStringList PLC::systemParameterSectionTexts() const
{
    return sysparam::sectionTexts(m_systemParameter, !capacityChoices().isEmpty());
}

// The order of the texts is fixed: capacity, chunk count, comment points, program steps, the latch
// pairs from index 4, and the run input at 14. Returns false with nothing changed when the number
// of texts is wrong.
bool PLC::applySystemParameterSectionTexts(const QStringList &texts)
{
    if (texts.size() != paramsections::kSystemParameterTextCount)
        return false;
    SystemParameter p = m_systemParameter;
    const qint32 capacity = texts.at(0).toInt();
    // A capacity this model does not offer is ignored and the present one stays.
    if (capacityChoices().contains(capacity))
        p.capacity = capacity;
    p.chunkCount = texts.at(1).toInt();
    p.commentPoints = texts.at(2).toInt();
    p.programSteps = texts.at(3).toInt();
    for (int block = 0; block < LatchRangeTable::EntryCount; ++block) {
        // Each block takes two texts: block 0 uses 4 and 5, block 2 uses 8 and 9.
        p.latchRanges[block].latchStart = texts.at(4 + 2 * block).toInt();
        p.latchRanges[block].latchEnd = texts.at(5 + 2 * block).toInt();
    }
    p.runInput = texts.at(14);
    // The file may come from another model (File > PLC Type Modify).
    sysparam::fitToModel(p, systemParameterBounds());
    setSystemParameter(p);
    return true;
}

// The two sections are independent: a refused one does not stop the other from loading. Paths of
// refused files are added to refusals, which may be null.
void PLC::loadParameterSections(const QString &folder, const QString &password,
                                QStringList *refusals)
{
    // The resets come before any reading, so a missing file leaves defaults, and the content
    // recorded as shown for a refused file is that of the defaults.
    resetSystemParameters();
    resetModuleRecords();
    // A project not saved yet has no folder of its own.
    if (folder.isEmpty())
        return;
    QStringList texts;
    const auto system = readSystemParameterSection(folder, password, texts);
    if (system == paramsections::ReadResult::Ok)
        applySystemParameterSectionTexts(texts);
    else if (system == paramsections::ReadResult::Refused && refusals)
        *refusals << paramsections::systemParameterPath(folder);
    if (loadModuleSection(folder, password) == paramsections::ReadResult::Refused && refusals)
        *refusals << paramsections::moduleConfigPath(folder);
}

// Reads and judges the section but does not apply it; on Ok the caller passes the texts to
// applySystemParameterSectionTexts. Any file kept from an earlier load is released here, whatever
// the outcome.
paramsections::ReadResult
PLC::readSystemParameterSection(const QString &folder, const QString &password, QStringList &texts)
{
    QString error;
    auto result = paramsections::readSystemParameterSection(folder, password, texts, &error);
    m_systemKept.release();
    m_refusedSystemValues.clear();
    if (result == paramsections::ReadResult::Ok) {
        // A file that reads well is still refused when a value is outside the model's bounds. The
        // texts are then emptied so that the caller cannot apply them, and the messages stay in
        // m_refusedSystemValues.
        m_refusedSystemValues = systemParameterProblems(texts);
        if (!m_refusedSystemValues.isEmpty()) {
            error = m_refusedSystemValues.join(QStringLiteral("; "));
            texts.clear();
            result = paramsections::ReadResult::Refused;
        }
    }
    if (result == paramsections::ReadResult::Refused) {
        // Kept as it is: the record shown in its place (the defaults) is what an edit
        // changes.
        m_systemKept.keep(paramsections::systemParameterPath(folder), error);
        // Fingerprint of the record now on display; saveSystemParameterSection compares against it
        // to see whether the user has changed anything.
        m_systemKept.setShownContent(tv::textRowsFingerprint({systemParameterSectionTexts()}));
        SPDLOG_WARN("System parameters refused: {}", error.toStdString());
    }
    return result;
}

QStringList PLC::systemParameterProblems(const QStringList &texts) const
{
    QStringList out;
    for (const sysparam::Problem &problem : sysparam::problemsOf(texts, systemParameterBounds()))
        out << problem.message;
    return out;
}

void PLC::setModuleRecords(const paramsections::ModuleRecords &records)
{
    // The comparison must run before the assignment below, while m_moduleRecords still holds what
    // was shown. Setting equal records does not count as an edit.
    if (m_moduleKept.keeps() &&
        moduleRecordsFingerprint(records) != moduleRecordsFingerprint(m_moduleRecords))
        m_moduleKept.markEdited();
    m_moduleRecords = records;
}

// Reads into a local list, so a refused or absent file leaves m_moduleRecords as the caller
// prepared it.
paramsections::ReadResult PLC::loadModuleSection(const QString &folder, const QString &password)
{
    QString error;
    paramsections::ModuleRecords records;
    const auto result = paramsections::readModuleConfigSection(folder, password, records, &error);
    m_moduleKept.release();
    if (result == paramsections::ReadResult::Ok) {
        m_moduleRecords = records;
    } else if (result == paramsections::ReadResult::Refused) {
        // Kept as it is: the records shown in its place are what an edit changes.
        m_moduleKept.keep(paramsections::moduleConfigPath(folder), error);
        m_moduleKept.setShownContent(moduleRecordsFingerprint(m_moduleRecords));
        SPDLOG_WARN("Module configuration refused: {}", error.toStdString());
    }
    return result;
}

// The module section is written after the system section succeeds. If the module section then
// fails, the system section is already saved, though the result is false.
bool PLC::saveParameterSections(const QString &folder, const QString &password, QString *error,
                                const QStringList *systemTexts)
{
    return saveSystemParameterSection(folder, password, error, systemTexts) &&
           saveModuleSection(folder, password, error);
}

bool PLC::saveSystemParameterSection(const QString &folder, const QString &password, QString *error,
                                     const QStringList *systemTexts)
{
    // A caller may supply the texts to be written; a null pointer means those of the current
    // record.
    const QStringList texts = systemTexts ? *systemTexts : systemParameterSectionTexts();
    if (m_systemKept.keeps())
        m_systemKept.compareContent(tv::textRowsFingerprint({texts}));
    // Called to learn whether the refused file may be replaced; with no open project the answer is
    // no.
    const auto ask = [] {
        const project *p = project::instance();
        return p && p->replacesRefusedFile(nullptr, project::RefusedFile::SystemParameters);
    };
    const auto write = [&] {
        return paramsections::writeSystemParameterSection(folder, password, texts, error);
    };
    return m_systemKept.save(paramsections::systemParameterPath(folder), ask, write, error);
}

bool PLC::saveModuleSection(const QString &folder, const QString &password, QString *error)
{
    // Compares the records about to be written with those shown when the file was refused, which
    // also notices changes made without setModuleRecords.
    if (m_moduleKept.keeps())
        m_moduleKept.compareContent(moduleRecordsFingerprint(m_moduleRecords));
    const auto ask = [] {
        const project *p = project::instance();
        return p && p->replacesRefusedFile(nullptr, project::RefusedFile::ModuleConfig);
    };
    const auto write = [&] {
        return paramsections::writeModuleConfigSection(folder, password, m_moduleRecords, error);
    };
    return m_moduleKept.save(paramsections::moduleConfigPath(folder), ask, write, error);
}

// Saves the communication settings, that is "COM Config.syc", rather than the system parameter
// section handled above.
bool PLC::saveSystemParameterFile(const QString &folder)
{
    const project *p = project::instance();
    // commConfigBytes gives the current settings in file form; a difference from the bytes
    // recorded at loading means that they were changed.
    if (m_commKept.keeps())
        m_commKept.compareContent(commConfigBytes());
    const auto ask = [] {
        const project *open = project::instance();
        return open && open->replacesRefusedFile(nullptr, project::RefusedFile::CommSettings);
    };
    // Without an open project the file is written with a null password text.
    const auto write = [&] { return saveCommConfig(folder, p ? p->password() : QString()); };
    QString error;
    const bool saved =
        m_commKept.save(QDir(folder).filePath(kComConfigName + kExtension), ask, write, &error);
    // A failed write is logged by saveCommConfig, which does not fill this error, so the warning
    // here covers what the keeper itself reports.
    if (!saved && !error.isEmpty())
        SPDLOG_WARN("{}", error.toStdString());
    return saved;
}

// True means that the whole file was read. With no file there the current settings stay as they
// are and the result is false.
bool PLC::loadProjectSystemParameters()
{
    m_commKept.release();
    const project *p = project::instance();
    if (!p)
        return false;
    if (loadCommConfig(p->workDir(), p->password(), p->fileVersion()))
        return true;
    // A file that is there and was not taken is kept until the settings are changed; what
    // a reading cut short took is not shown as the file's.
    const QString path = QDir(p->workDir()).filePath(kComConfigName + kExtension);
    // An empty work folder would make the path relative to the current directory, where a file of
    // that name is not this project's.
    if (!p->workDir().isEmpty() && QFileInfo::exists(path)) {
        // The order matters: the reset drops partly read values and releases the keeper, keep()
        // then holds the file, and the recorded bytes must be those of the defaults.
        initDefaultParameters();
        m_commKept.keep(path, QStringLiteral("not a communication settings file"));
        m_commKept.setShownContent(commConfigBytes());
    }
    return false;
}

// Uses the same body writer as the file, so a setting added to the file automatically takes part
// in the check for changes.
QByteArray PLC::commConfigBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeCommConfigBody(out);
    return bytes;
}

// Tags and fields must stay in the order in which loadCommConfig reads them. The very first tag
// doubles as the header field that identifies the file.
void PLC::writeCommConfigBody(QDataStream &out) const
{
    const bool rz60 = m_model == QLatin1String("RZ60");
    static const char *const protocolTags[] = {"COM0 Protocol", "COM1 Protocol", "COM2 Protocol"};
    static const char *const rtuTags[] = {"COM0 ModbusRTU", "COM1 ModbusRTU", "COM2 ModbusRTU"};
    for (int port = 0; port < 3; ++port) {
        out << QString::fromLatin1(protocolTags[port]);
        writeProtocol(out, m_comProtocol[port], m_comModbus[port], m_comRS2[port]);
        out << QString::fromLatin1(rtuTags[port]);
        writeTable(out, m_comRtu[port]);
    }
    // RZ60 writes two network ports and other models one. The reader recognises the second by its
    // tag, not by the model.
    for (int port = 0; port < (rz60 ? 2 : 1); ++port) {
        const QString prefix = QStringLiteral("Net Port %1 ").arg(port + 1);
        out << prefix + QStringLiteral("Ip Address");
        writeIp(out, m_netIp[port]);
        out << prefix + QStringLiteral("ModbusTcp Config");
        writeTable(out, m_netTables[port]);
        out << prefix + QStringLiteral("Number of protocol");
        out << m_netCounts[port].master << m_netCounts[port].slave << m_netCounts[port].monitor;
    }
    out << QStringLiteral("PLC download password") << qint32(m_downloadMode) << m_downloadPassword
        << m_downloadSecond;
    // The freeport numbers stand apart from the other counts, at the end. The second follows
    // without a tag and is present exactly when port 2 was written.
    out << QStringLiteral("Freeport Number") << m_netCounts[0].freeport;
    if (rz60)
        out << m_netCounts[1].freeport;
}

// Reads just the "EthernetConfig" file into port 1; the serial settings and the download password
// are untouched.
bool PLC::loadSystemParameterFile()
{
    const project *p = project::instance();
    if (!p)
        return false;
    return loadEthernetConfig(p->workDir(), p->password());
}

bool PLC::saveCommConfig(const QString &folder, const QString &password)
{
    const QString path = QDir(folder).filePath(kComConfigName + kExtension);
    QString error;
    const bool ok = elementfile::writeFile(
        path, elementfile::Kind::ParameterSection, password,
        [this](QDataStream &out) { writeCommConfigBody(out); }, &error);
    if (!ok)
        SPDLOG_WARN("Cannot write {}: {}", QDir::toNativeSeparators(path).toStdString(),
                    error.toStdString());
    return ok;
}

// Settings are taken over section by section, so a failure leaves those read so far in place. The
// caller has to restore the defaults, as loadProjectSystemParameters does.
bool PLC::loadCommConfig(const QString &folder, const QString &password, const QString &fileVersion)
{
    const QString path = QDir(folder).filePath(kComConfigName + kExtension);
    elementfile::Reader reader;
    if (!openSection(reader, path, password))
        return false;
    QDataStream &in = reader.stream();
    SectionReader r(in);
    // Logs the section where reading stopped and gives false, so each check can end with "return
    // fail(...)".
    const auto fail = [&path](const char *where) {
        SPDLOG_WARN("{}: reading stopped at \"{}\"", QDir::toNativeSeparators(path).toStdString(),
                    where);
        return false;
    };

    // The first tag was read with the header.
    if (reader.firstField() != QLatin1String("COM0 Protocol"))
        return fail("COM0 Protocol");
    static const char *const protocolTags[] = {"COM0 Protocol", "COM1 Protocol", "COM2 Protocol"};
    static const char *const rtuTags[] = {"COM0 ModbusRTU", "COM1 ModbusRTU", "COM2 ModbusRTU"};
    for (int port = 0; port < 3; ++port) {
        // For port 0 the tag has already been consumed as the first field, so reading it again
        // would take the protocol number for a text.
        if (port > 0 && !r.tag(protocolTags[port]))
            return fail(protocolTags[port]);
        qint32 kind = 0;
        // The copies begin with the current settings: the protocol that the file does not hold
        // keeps its values, and a block cut short changes neither.
        ModbusComConfig modbus = m_comModbus[port];
        RS2ComConfig rs2 = m_comRS2[port];
        if (!r.protocol(kind, modbus, rs2))
            return fail(protocolTags[port]);
        m_comProtocol[port] = kind;
        m_comModbus[port] = modbus;
        m_comRS2[port] = rs2;
        if (!r.tag(rtuTags[port]))
            return fail(rtuTags[port]);
        QList<ModbusRtuItem> rows;
        const bool rowsOk = r.table(rows);
        // Complete rows are taken even when the table breaks off; the failure is returned right
        // after.
        m_comRtu[port] = rows;
        if (!rowsOk)
            return fail(rtuTags[port]);
    }

    // An optional COM3 block of older controllers, read and discarded.
    const qint64 mark = in.device()->pos();
    if (r.tag("COM3 Protocol")) {
        qint32 kind = 0;
        ModbusComConfig modbus;
        RS2ComConfig rs2;
        QList<ModbusRtuItem> rows;
        // Once its tag has been seen the block must be complete, otherwise the sections after it
        // cannot be found.
        if (!r.protocol(kind, modbus, rs2) || !r.tag("COM3 ModbusRTU") || !r.table(rows))
            return fail("COM3 ModbusRTU");
    } else {
        // A failed probe may leave an error in the stream, and without the reset each later read
        // would fail even after seeking back.
        in.resetStatus();
        in.device()->seek(mark);
    }

    // For these files reading ends here. The result of loadEthernetConfig is ignored, so a missing
    // "EthernetConfig" still counts as success and leaves port 1 as it was.
    if (m_model != QLatin1String("RZ60") && usesOldEthernetLayout(fileVersion)) {
        loadEthernetConfig(folder, password);
        return true;
    }

    // Port 2 has sections when the file was written for a model with two ports. The
    // file says so, not the model it is read for: the project may have changed its model
    // since, and what the file holds after them is read all the same.
    bool secondPort = false;
    for (int port = 0; port < 2; ++port) {
        const QString prefix = QStringLiteral("Net Port %1 ").arg(port + 1);
        const QByteArray ipTag = (prefix + QStringLiteral("Ip Address")).toLatin1();
        const QByteArray tableTag = (prefix + QStringLiteral("ModbusTcp Config")).toLatin1();
        const QByteArray countTag = (prefix + QStringLiteral("Number of protocol")).toLatin1();
        if (port == 1) {
            const qint64 beforePort2 = in.device()->pos();
            // The tag of port 2 serves as the probe. When it is absent, the stream is put back so
            // that the password section can be read from the same place, and secondPort stays
            // false.
            secondPort = r.tag(ipTag.constData());
            if (!secondPort) {
                in.resetStatus();
                in.device()->seek(beforePort2);
                break;
            }
        } else if (!r.tag(ipTag.constData())) {
            return fail(ipTag.constData());
        }
        QStringList ip;
        if (!r.ipList(ip))
            return fail(ipTag.constData());
        m_netIp[port] = ip;
        if (!r.tag(tableTag.constData()))
            return fail(tableTag.constData());
        QList<ModbusInfo> rows;
        const bool rowsOk = r.table(rows);
        m_netTables[port] = rows;
        if (!rowsOk)
            return fail(tableTag.constData());
        // Starts from the present counts because the freeport number is not in this section; it is
        // read at the end of the file.
        ProtocolConnections c = m_netCounts[port];
        if (!r.tag(countTag.constData()) || !r.integer(c.master) || !r.integer(c.slave) ||
            !r.integer(c.monitor))
            return fail(countTag.constData());
        m_netCounts[port] = c;
    }

    // Read into locals first, so mode and both texts are replaced together or not at all.
    qint32 mode = 0;
    QString pass;
    QString second;
    if (!r.tag("PLC download password") || !r.integer(mode) || !r.text(pass) || !r.text(second))
        return fail("PLC download password");
    m_downloadMode = mode;
    m_downloadPassword = pass;
    m_downloadSecond = second;
    qint32 freeport = 0;
    if (!r.tag("Freeport Number") || !r.integer(freeport))
        return fail("Freeport Number");
    m_netCounts[0].freeport = freeport;
    if (secondPort) {
        // This number has no tag, so skipping or expecting it wrongly would go unnoticed by a tag
        // check; secondPort decides.
        if (!r.integer(freeport))
            return fail("Freeport Number");
        m_netCounts[1].freeport = freeport;
    }
    return true;
}

// Fills the first network port from the older separate file. Like loadCommConfig it keeps what was
// read before a failure, but after opening it gives no warning about where it stopped.
bool PLC::loadEthernetConfig(const QString &folder, const QString &password)
{
    const QString path = QDir(folder).filePath(kEthernetConfigName + kExtension);
    elementfile::Reader reader;
    if (!openSection(reader, path, password))
        return false;
    SectionReader r(reader.stream());
    if (reader.firstField() != QLatin1String("Ip Address"))
        return false;
    QStringList ip;
    if (!r.ipList(ip))
        return false;
    m_netIp[0] = ip;
    QList<ModbusInfo> rows;
    if (!r.tag("ModbusTcp Config"))
        return false;
    const bool rowsOk = r.table(rows);
    m_netTables[0] = rows;
    if (!rowsOk)
        return false;
    // Copying the current record keeps its freeport number, which this file does not contain.
    ProtocolConnections c = m_netCounts[0];
    if (!r.tag("Number of protocol") || !r.integer(c.master) || !r.integer(c.slave) ||
        !r.integer(c.monitor))
        return false;
    m_netCounts[0] = c;
    return true;
}
