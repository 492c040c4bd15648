/*
 * Keeps one process-wide controller object and answers questions about it from tables read out of
 * the model's configuration workbook. The object starts without those tables: setModel stores
 * model and UID and, unless the model is NONE, loads the workbook that the register, protocol,
 * serial and instruction lookups then scan. Registers and areas handed out stay owned here and die
 * at the next load. The family tests go by the project's model or UID, while the identity of the
 * connected controller is kept apart under its own mutex.
 */
#include "plc.h"

#include "confighelper.h"
#include "constantpool.h"
#include "plclibrarybinding_p.h"
#include "registerofplc.h"
#include "softcomponentarea.h"

#include <atomic>
#include <limits>
#include <spdlog/spdlog.h>

namespace {
// Null until createInstance accepts a code and again after destroyInstance, so users of instance()
// have to check it.
specificPLC *g_plc = nullptr;
} // namespace

// The UID is not known yet, so the capabilities rest on the model alone until setModel computes
// them again. The result of loadLibrary is ignored on purpose of use: without the library the
// object still serves its tables.
PLC::PLC(const QString &model)
    : QObject(nullptr)
    , m_model(model)
    , m_capabilities(ControllerCapabilities::fromModel(model, QString()))
    , m_constantPool(new ConstantPool(262144, 4))
{
    initDefaultParameters();
    loadLibrary();
}

namespace {
const MachineCodeMaker *g_machineCodeMaker = nullptr;
} // namespace

// Call this before createInstance, because the constructor asks the maker just once and otherwise
// leaves the generator null. The maker is not owned and must stay set and alive until the object
// is destroyed, since the destructor hands the generator back to it.
void specificPLC::setMachineCodeMaker(const MachineCodeMaker *maker)
{
    g_machineCodeMaker = maker;
}

specificPLC::specificPLC(const QString &model)
    : PLC(model)
    , m_machineCode(g_machineCodeMaker ? g_machineCodeMaker->create() : nullptr)
{}

specificPLC::~specificPLC()
{
    clearRegisters();
    if (m_machineCode)
        g_machineCodeMaker->destroy(m_machineCode);
}

// An existing object wins even when the code names another model; changing the model is the job of
// setModel. If "RZC7" comes first, the object is an RZ30, and a later call with "RZ60" returns
// that same RZ30 object. With no object yet, an unlisted code such as "RZ40" returns null.
specificPLC *specificPLC::createInstance(const QString &code)
{
    if (g_plc)
        return g_plc;
    static const QStringList models{"RZ10", "RZ12", "RZ15", "RZ20", "RZ30",
                                    "RZ50", "RZ52", "RZ60", "NONE"};
    static const QStringList rz30Codes{"VL408", "VL409", "RZC7", "RZC8", "RZC5", "RZC6"};
    if (models.contains(code))
        g_plc = new specificPLC(code);
    else if (rz30Codes.contains(code))
        g_plc = new specificPLC(QStringLiteral("RZ30"));
    return g_plc;
}

specificPLC *specificPLC::instance()
{
    return g_plc;
}

void specificPLC::destroyInstance()
{
    // Deleting null is harmless, so this may run without an instance. Resetting the pointer lets a
    // later createInstance build a new object.
    delete g_plc;
    g_plc = nullptr;
}

void specificPLC::clearRegisters()
{
    // The areas were built from the registers, so they go first, while the registers still exist.
    m_softComponentAreas.clear();
    qDeleteAll(m_registers);
    m_registers.clear();
}

void specificPLC::setModel(const QString &model, const QString &uid)
{
    // Model and UID must both be stored before the load, because the workbook's name is derived
    // from them. For NONE no load takes place and the tables keep what they held.
    m_model = model;
    m_plcUID = uid;
    m_capabilities = ControllerCapabilities::fromModel(model, uid);
    if (model != QLatin1String("NONE"))
        loadConfigWorkbook();
}

void specificPLC::loadConfigWorkbook()
{
    // A failed load does not return early. The old tables are still replaced, so no rows of the
    // previous model survive under the new one.
    configHelper helper;
    helper.loadFile(configWorkbookName());
    m_configLoaded = helper.isLoaded();
    m_configError = helper.errorString();
    if (!m_configLoaded)
        SPDLOG_WARN("Controller model {}: no configuration could be read, its device and "
                    "code tables are empty ({})",
                    m_model.toStdString(), m_configError.toStdString());

    // Without a workbook the model still offers both kinds of link.
    m_linkTypes = m_configLoaded ? helper.tableValue() : 5;
    m_baudRates.clear();
    helper.copyTableC(m_baudRates);
    m_serialDefaults.clear();
    helper.copyTableD(m_serialDefaults);
    // From here on, register and area pointers obtained earlier are invalid.
    clearRegisters();
    helper.copyTableA(m_registers);
    static std::atomic<quint64> generations{0};
    // The counter is static, so a number is not reused even when the object is destroyed and
    // created again. Code that remembers the number along with register pointers can tell by a
    // difference that the pointers are stale. The first load in the process gets 1.
    m_registersGeneration = ++generations;
    for (const registerOfPLC *r : qAsConst(m_registers))
        m_softComponentAreas.push_back(std::make_unique<SoftComponentArea>(*r));
    m_protocolTable.clear();
    helper.copyTableB(m_protocolTable);
    m_instructionTypes = helper.instructionTypeTable();
    // The index keys are views into the strings of m_instructionTypes, not copies. Whoever changes
    // that list must rebuild the index, or the keys would point at released text.
    m_instructionTypeRows.clear();
    for (int i = 0; i < m_instructionTypes.size(); ++i) {
        const InstructionTypeEntry &e = m_instructionTypes.at(i);
        // Several rows may share a mnemonic and device; their positions are kept in table order,
        // which instructionKindOf relies on.
        m_instructionTypeRows[qMakePair(QStringView(e.mnemonic), QStringView(e.device))].append(i);
    }
    // The helper is local to this function, so the generator has to be given its tables before the
    // function returns.
    if (m_machineCode)
        g_machineCodeMaker->setConfigTables(m_machineCode, &helper);
}

bool specificPLC::instructionKindOf(QStringView mnemonic, QStringView device, qint64 n,
                                    int &kind) const
{
    const auto rows = m_instructionTypeRows.constFind(qMakePair(mnemonic, device));
    if (rows == m_instructionTypeRows.constEnd())
        return false;
    // Both bounds are inclusive and the first fitting row wins. With rows 0 to 7 of kind 1 and 8
    // to 15 of kind 2, n = 8 yields kind 2, while n = 16 returns false and leaves kind untouched.
    for (int i : *rows) {
        const InstructionTypeEntry &e = m_instructionTypes.at(i);
        if (e.min <= n && n <= e.max) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

// A QV UID takes precedence over the model name, so both workbook names follow the UID's series.
// For any other UID the model decides: RZ30 leads to RZ30.xls and INS_RZ30.xls.
QString specificPLC::modelWord() const
{
    const tv::ControllerModel qv = uidController();
    return qv.isQV() ? qv.series() : m_model;
}

QString specificPLC::instructionWorkbookName() const
{
    return QStringLiteral("INS_%1.xls").arg(modelWord());
}

QString specificPLC::configWorkbookName() const
{
    return QStringLiteral("%1.xls").arg(modelWord());
}

void specificPLC::getSerialSettings(QString &baud, QString &dataBits, QString &parity,
                                    QString &stopBits) const
{
    // The table's order is baud, parity, data bits, stop bits, which differs from the parameter
    // order. With fewer than four entries the whole default set is used, so table values and
    // defaults are not mixed.
    if (m_serialDefaults.size() >= 4) {
        baud = m_serialDefaults.at(0);
        parity = m_serialDefaults.at(1);
        dataBits = m_serialDefaults.at(2);
        stopBits = m_serialDefaults.at(3);
    } else {
        baud = QStringLiteral("9600");
        dataBits = QStringLiteral("8");
        parity = QStringLiteral("EVEN");
        stopBits = QStringLiteral("1");
    }
}

void specificPLC::modelSerialPorts(QStringList &out) const
{
    for (const QString &entry : m_protocolTable) {
        if (entry.contains(QLatin1String("COM")))
            out.append(entry);
    }
}

// The table is a flat list in which a port's name is followed directly by its protocols. The
// return value is the size of the whole table, not a number of matches; an unknown port shows by
// protocols staying unchanged.
int specificPLC::portProtocols(const QString &port, QString &protocols) const
{
    // The whole table is scanned: the last match wins.
    for (int i = 0; i + 1 < m_protocolTable.size(); ++i) {
        if (m_protocolTable.at(i) == port)
            protocols = m_protocolTable.at(i + 1);
    }
    return m_protocolTable.size();
}

registerOfPLC *specificPLC::findRegister(const QString &name, int kind) const
{
    // Kind 3 has its own rule. A type of exactly 1 fits unless the name is C or T, and so does any
    // type whose low two bits are 2 or 3. For C, a row of type 1 is passed over and one of type 2
    // is returned; type 5 has low bits 1 and fits no name.
    if (kind == 3) {
        const bool counterOrTimer = name == QLatin1String("C") || name == QLatin1String("T");
        for (registerOfPLC *r : m_registers) {
            if (r->name() != name)
                continue;
            const int low = r->dataType() & 3;
            if ((r->dataType() == 1 && !counterOrTimer) || low == 2 || low == 3)
                return r;
        }
        return nullptr;
    }
    // Kind 5 has bits 1 and 4, so a V row of type 2 would match neither pass below without this
    // change.
    if (kind == 5 && name == QLatin1String("V"))
        kind = 2;
    // An exact type is preferred over a shared bit, whatever the row order. For kind 2, a row of
    // type 2 is found even behind one of type 3; the type 3 row is returned by the second loop if
    // no exact row exists.
    for (registerOfPLC *r : m_registers) {
        if (r->dataType() == kind && r->name() == name)
            return r;
    }
    for (registerOfPLC *r : m_registers) {
        if ((r->dataType() & kind) != 0 && r->name() == name)
            return r;
    }
    return nullptr;
}

// There is no exact pass here: the first row that shares a bit with kinds and holds the address
// wins. With kinds = 0 nothing can match.
registerOfPLC *specificPLC::findRegisterInRange(const QString &name, int kinds, int address) const
{
    for (registerOfPLC *r : m_registers) {
        if ((r->dataType() & kinds) != 0 && r->name() == name && r->holds(address))
            return r;
    }
    return nullptr;
}

// The type is ignored, so when rows of the same name overlap, table order decides.
registerOfPLC *specificPLC::findRegisterAt(const QString &name, int address) const
{
    for (registerOfPLC *r : m_registers) {
        if (r->name() == name && r->holds(address))
            return r;
    }
    return nullptr;
}

// The range is only ever widened, so the caller must seed lowest high and highest low. Rows 0 to
// 127 and 1000 to 1023 then give 0 and 1023, with the gap not visible. An unknown name leaves both
// values as they were.
void specificPLC::registerRange(const QString &name, int &lowest, int &highest) const
{
    // Ranges beyond 32 bits (the constant H) are clipped to what an int can tell.
    const auto clip = [](qint64 v) {
        return static_cast<int>(
            qBound<qint64>(std::numeric_limits<int>::min(), v, std::numeric_limits<int>::max()));
    };
    for (const registerOfPLC *r : m_registers) {
        if (r->name() != name)
            continue;
        // The comparison uses the unclipped 64-bit value and only the stored result is clipped: a
        // last address of 4294967295 is stored as 2147483647.
        if (r->first() < lowest)
            lowest = clip(r->first());
        if (r->last() > highest)
            highest = clip(r->last());
    }
}

// Appends to the caller's list without clearing it; the areas remain owned by this object.
void specificPLC::latchAreas(QList<SoftComponentArea *> &out) const
{
    for (const auto &area : m_softComponentAreas) {
        if (area->hasLatchRange())
            out.append(area.get());
    }
}

void specificPLC::commentableRegisters(QList<registerOfPLC *> &out) const
{
    for (registerOfPLC *r : m_registers) {
        if (r->commentable())
            out.append(r);
    }
}

void specificPLC::indexRegisters(QList<registerOfPLC *> &out) const
{
    for (registerOfPLC *r : m_registers) {
        if (r->isIndexRegister())
            out.append(r);
    }
}

// The string is copied while the lock is held. Since each getter locks separately, two calls may
// straddle an update; connectedController reads all four parts under one lock.
QString specificPLC::connectedModel() const
{
    QMutexLocker lock(&m_identityMutex);
    return m_connectedModel;
}

QString specificPLC::connectedVersion() const
{
    QMutexLocker lock(&m_identityMutex);
    return m_connectedVersion;
}

QString specificPLC::connectedTypeName() const
{
    QMutexLocker lock(&m_identityMutex);
    return m_connectedTypeName;
}

QString specificPLC::connectedPoints() const
{
    QMutexLocker lock(&m_identityMutex);
    return m_connectedPoints;
}

void specificPLC::setConnectedIdentity(const QString &model, const QString &version,
                                       const QString &typeName, const QString &points)
{
    // One lock covers all four parts, so a reader holding it cannot see the model of one
    // controller with the version of another.
    QMutexLocker lock(&m_identityMutex);
    m_connectedModel = model;
    m_connectedVersion = version;
    m_connectedTypeName = typeName;
    m_connectedPoints = points;
}

tv::ControllerModel specificPLC::connectedController() const
{
    // The members are read directly because the getters would lock the same mutex again. Points
    // that are not a number become 0.
    QMutexLocker lock(&m_identityMutex);
    // The type name is a series code, possibly with its points ("QV20-60").
    return tv::ControllerModel(m_connectedModel, tv::FirmwareVersion::fromText(m_connectedVersion),
                               tv::ControllerModel::fromText(m_connectedTypeName).series(),
                               m_connectedPoints.toInt());
}

// Judges the connected controller, not the project's model. A current QV passes without regard to
// the old-firmware test.
bool specificPLC::isNewPLCFirmware() const
{
    const tv::ControllerModel c = connectedController();
    return c.isCurrentQv() || !c.hasOldFirmware();
}

bool specificPLC::isRZ15() const
{
    return tv::ControllerModel(m_model).is("RZ15");
}
bool specificPLC::isRZ10Series() const
{
    return tv::ControllerModel(m_model).isRZ10Series();
}
bool specificPLC::isRZ30Class() const
{
    return tv::ControllerModel(m_model).isRZ30Class();
}
bool specificPLC::isRZ50Series() const
{
    return tv::ControllerModel(m_model).isRZ50Series();
}
bool specificPLC::isRZ50OrRZ60() const
{
    return isRZ60() || tv::ControllerModel(m_model).is("RZ50");
}
bool specificPLC::isRZ60() const
{
    return tv::ControllerModel(m_model).is("RZ60");
}

// Combines the project's model with the firmware version of the connected controller, so the
// answer can change after setConnectedIdentity.
bool specificPLC::isNewRZ60Series() const
{
    return tv::ControllerModel(m_model, tv::FirmwareVersion::fromText(connectedVersion()))
        .isNewRZ60();
}

// Goes by the project's UID alone, as do the QV tests below; the model name plays no part.
bool specificPLC::isQVSeries() const
{
    return tv::ControllerModel::isQvUid(m_plcUID);
}

tv::ControllerModel specificPLC::uidController() const
{
    return tv::ControllerModel::fromQvUid(m_plcUID);
}

bool specificPLC::isQVSeries_35_16() const
{
    return uidController().isQV35_16();
}
bool specificPLC::isQVSeries_35() const
{
    return uidController().isQV35();
}
bool specificPLC::isQVSeries_30() const
{
    return uidController().isQV30();
}
bool specificPLC::isQVSeries_20() const
{
    return uidController().isQV20();
}
bool specificPLC::isQV20OrQV35_16() const
{
    return uidController().isQV20Class();
}
bool specificPLC::isQVSeries_20_32() const
{
    return isQVSeries_20() && uidController().points() == 32;
}
bool specificPLC::isQVSeries_20_60() const
{
    return isQVSeries_20() && uidController().points() == 60;
}

// Each free function shares its name with a member. The call through plc selects the member, so
// the function does not call itself.
#define TV_FREE_MODEL_TEST(name)                                                                   \
    bool name()                                                                                    \
    {                                                                                              \
        const specificPLC *plc = specificPLC::instance();                                          \
        return plc && plc->name();                                                                 \
    }
TV_FREE_MODEL_TEST(isRZ15)
TV_FREE_MODEL_TEST(isRZ10Series)
TV_FREE_MODEL_TEST(isRZ30Class)
TV_FREE_MODEL_TEST(isRZ50Series)
TV_FREE_MODEL_TEST(isRZ50OrRZ60)
TV_FREE_MODEL_TEST(isRZ60)
TV_FREE_MODEL_TEST(isNewRZ60Series)
TV_FREE_MODEL_TEST(isQVSeries)
TV_FREE_MODEL_TEST(isQVSeries_35_16)
TV_FREE_MODEL_TEST(isQVSeries_35)
TV_FREE_MODEL_TEST(isQVSeries_30)
TV_FREE_MODEL_TEST(isQVSeries_20)
TV_FREE_MODEL_TEST(isQV20OrQV35_16)
TV_FREE_MODEL_TEST(isQVSeries_20_32)
TV_FREE_MODEL_TEST(isQVSeries_20_60)
#undef TV_FREE_MODEL_TEST

ControllerCapabilities controllerCapabilities()
{
    // Without an object the capabilities of an empty model are returned, so callers need no null
    // check.
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->capabilities() : ControllerCapabilities::fromModel(QString(), QString());
}

// A code added here must also be in createInstance's list, or choosing it would create no object.
// NONE is accepted there but not offered here.
void plcModelList(QStringList &out)
{
    out << QStringLiteral("RZ10") << QStringLiteral("RZ12") << QStringLiteral("RZ15")
        << QStringLiteral("RZ20") << QStringLiteral("RZ30") << QStringLiteral("RZ50")
        << QStringLiteral("RZ52") << QStringLiteral("RZ60");
}
