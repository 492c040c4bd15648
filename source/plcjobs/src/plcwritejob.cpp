/*
 * Sends the chosen parts of a PLC project to the controller and checks what arrived. prepare()
 * tests capacities, writes image files into the job's folder and gathers the parts in m_pattern
 * and their steps in m_remaining; start() relies on both, so prepare() has to succeed first.
 * start() hands the pattern to specificPLC and sets the communication link going, whose text lines
 * interpret() turns into progress, questions and an ending. finishRun() then reports refusals, or
 * has a PlcReadJob read program, parameters and data blocks back for comparison. The address
 * members are shared with the communication thread under m_ipMutex.
 */
#include "plcwritejob.h"

#include "communication.h"
#include "linksettings.h"
#include "machinecode.h"
#include "plc.h"
#include "plcreadjob.h"
#include "systemparameterrules.h"
#include "uploadresult.h"
#include "uploadsections.h"
#include "vl408/vl408types.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

using namespace vl408;

namespace {

// The texts are the PLC Write dialog's, which shows them.
QString warningTitle()
{
    return QCoreApplication::translate("MenuPLCWriteDialog", "Warning");
}

// A capacity refused with the defaults that stand in for a refused system parameter file
// is refused because of that file: the message says so first.
PlcJobResult withRefusedParameters(const PlcJobResult &result)
{
    const specificPLC *plc = specificPLC::instance();
    // A success passes through unchanged, so the capacity checks can wrap their refusals without
    // testing for this case themselves.
    if (result.isOk() || !plc || !plc->keepsRefusedSystemParameters())
        return result;
    // The arg() call belongs to the translated text alone; the original message is appended
    // afterwards, so a percent sign in it is not taken for a placeholder.
    return PlcJobResult::failure(
        result.title(),
        QCoreApplication::translate(
            "MenuPLCWriteDialog",
            "The system parameters of this project could not be read when it was opened (%1); "
            "the defaults apply in their place.\nPlease set them again in System Parameter.")
                .arg(plc->systemParameterRefusal()) +
            QLatin1Char('\n') + result.message());
}

// The data blocks of a read-back; the serial and Ethernet settings it does not ask for.
class ReadBackSink : public UploadSectionSink
{
public:
    void setComModbus(int, const ModbusComConfig &) override {}
    void setComRS2(int, const RS2ComConfig &) override {}
    void setComNone(int) override {}
    void setComRtuList(int, const QList<ModbusRtuItem> &) override {}
    void setProtocolConnections(int, const ProtocolConnections &,
                                const QList<ModbusInfo> &) override
    {}
    void setDataBlocks(const QList<UploadedDataBlock> &s,
                       const QList<UploadedDataBlock> &r) override
    {
        // Both lists are joined because compareReadBack() finds a block by device and range,
        // whatever its position.
        blocks = s + r;
    }
    QList<UploadedDataBlock> blocks;
};

// The words of the parameter area an upload lists behind its values, against the words
// the parameter image is made of: the whole area, reserved words included.
bool parameterAreaMatches(const QStringList &config)
{
    // Entry 17 of the configuration is compared with word 0. With 10 generated words the list
    // needs at least 27 entries, and word 3 is checked against entry 20.
    constexpr int valuesBeforeWords = 17;
    QStringList words, values;
    generateParameterCode(words, values);
    // An empty word list counts as a mismatch; otherwise the loop would run zero times and report
    // agreement without comparing anything. Entries beyond the generated words are ignored.
    if (words.isEmpty() || config.size() < valuesBeforeWords + words.size())
        return false;
    for (int i = 0; i < words.size(); ++i) {
        bool sentOk = false, backOk = false;
        // Comparing numbers instead of texts makes letter case and leading zeros irrelevant:
        // "00ff" equals "FF". A text that is not hexadecimal fails the whole comparison.
        const uint sent = words.at(i).toUInt(&sentOk, 16);
        const uint back = config.at(valuesBeforeWords + i).toUInt(&backOk, 16);
        if (!sentOk || !backOk || sent != back)
            return false;
    }
    return true;
}

// The RZ50 series keeps the program as machine code with a constant pool, and the
// listing decoded from it does not show every word (a constant the decoding takes from
// the instruction itself): the words and the pool read back are compared with the
// program image written.
bool machineCodeMatches(const QString &imagePath, const UploadedProgram &back)
{
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The image is a plain sequence of serialized QStrings with no count in front, so it is read
    // to the end. A string cut short sets the stream status, which is tested after the loop.
    QDataStream in(&file);
    QStringList texts;
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        QString t;
        in >> t;
        texts << t;
    }
    // value(0) gives an empty string for an empty list, so an empty file is rejected here as well.
    if (in.status() != QDataStream::Ok || texts.value(0) != QLatin1String("StartProgram"))
        return false;
    // The markers divide the list. With ConstantPoolData at index 12 and InstructionNotes at 16,
    // the program words are entries 2 to 11 and the pool texts entries 14 and 15; the entry after
    // StartProgram and the one after ConstantPoolData are passed over. A missing marker gives -1
    // and fails the test below.
    const int pool = texts.indexOf(QStringLiteral("ConstantPoolData"));
    const int notes = texts.indexOf(QStringLiteral("InstructionNotes"));
    if (pool < 2 || notes < pool + 2)
        return false;
    QStringList words = texts.mid(2, pool - 2);
    // The extension programs go to an area of their own: only MAIN's words are compared.
    for (const QString &w : qAsConst(words))
        if (w.startsWith(QLatin1String("Extension_")))
            return true;
    // The upload may hold more words than were written, and the surplus is not looked at; fewer
    // words is a difference.
    if (words.size() > back.machineWords.size())
        return false;
    // The image holds each word in memory order, the upload its value.
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        bool a = false, b = false;
        // The two byte halves are exchanged before parsing: "3412" in the image becomes "1234" and
        // must equal an uploaded value of 0x1234. A word that is not exactly four characters long
        // is rejected in the next condition.
        const uint sent = (w.mid(2, 2) + w.left(2)).toUInt(&a, 16);
        if (w.size() != 4 || !a || sent != back.machineWords.at(i).toUInt(&b, 16) || !b)
            return false;
    }
    // The pool texts are joined because the upload delivers the pool as one string; how the image
    // splits it has no influence on the result.
    const QString sentPool = texts.mid(pool + 2, notes - pool - 2).join(QString());
    return back.constantPool.compare(sentPool, Qt::CaseInsensitive) == 0;
}

// Gives refusals, failed read-backs and differences the same heading, followed by one line per
// entry.
QString notComplete(const QStringList &lines)
{
    return QCoreApplication::translate("MenuPLCWriteDialog", "The download is not complete:") +
           QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

PlcWriteJob::PlcWriteJob(QObject *parent)
    : PlcJob(parent)
{}

// Destroying the job also destroys the read-back job owned by m_readBack, which needs the complete
// PlcReadJob type included above.
PlcWriteJob::~PlcWriteJob() = default;

// Both values go into one arg() call, which replaces them in a single pass; a "%1" or "%2" inside
// the file name or reason stays as it is.
QString PlcWriteJob::imageFailure(const QString &file, const QString &reason)
{
    return QCoreApplication::translate("MenuPLCWriteDialog",
                                       "The download image %1 could not be written: %2")
        .arg(file, reason);
}

// A program that exactly fills the capacity is accepted: 8000 against 8000 passes, 8001 is
// refused.
PlcJobResult PlcWriteJob::checkProgramCapacity(int programSize, int capacity)
{
    if (programSize > capacity)
        return withRefusedParameters(PlcJobResult::failure(
            QCoreApplication::translate("MenuPLCWriteDialog", "Tip"),
            QCoreApplication::translate("MenuPLCWriteDialog",
                                        "Beyond the process capacity\nPlease add the program "
                                        "capacity or delete some instructions")));
    return PlcJobResult::success();
}

// Reports only the first value outside the model's bounds, so a user with several wrong values
// meets them one at a time. prepare() calls this before the parameter image is written.
PlcJobResult PlcWriteJob::checkSystemParameters()
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc)
        return PlcJobResult::success();
    SystemParameter p;
    plc->getSystemParameter(p);
    const sysparam::Outside o = sysparam::firstOutside(p, plc->systemParameterBounds());
    if (o.what == sysparam::Outside::None)
        return PlcJobResult::success();
    // The names are the system parameter dialog's own.
    static const char *const latchNames[sysparam::kLatchRowCount] = {
        "Auxiliary register M element", "Status register S element", "The timer C(16Bit)",
        "The timer C(32Bit)", "Data register D element"};
    // Whatever is neither a capacity nor a comment block finding is taken for a latch row, so
    // o.row must be a valid index into latchNames. A new kind of finding needs its own case here,
    // or it would be shown under a latch name.
    const char *name = o.what == sysparam::Outside::Capacity        ? "Memory Capacity"
                       : o.what == sysparam::Outside::CommentBlocks ? "Annotation Capacity"
                                                                    : latchNames[o.row];
    // The first arg() fills %1 and %2 together, then the value takes %3 and the limit %4; the
    // order of the calls decides which number lands where.
    return PlcJobResult::failure(
        warningTitle(),
        QCoreApplication::translate("MenuPLCWriteDialog",
                                    "The system parameters do not fit the %1 model.\n%2: %3 "
                                    "(allowed %4)\nPlease set them again in System Parameter.")
            .arg(plc->getModel(), QCoreApplication::translate("SystemParameterDlg", name))
            .arg(o.value)
            .arg(o.allowed));
}

// The limit comes from the project's parameters when they are part of the download, and otherwise
// from the capacity that specificPLC reports. Without a specificPLC the latter stays 0, so even
// one annotation is refused.
PlcJobResult PlcWriteJob::checkAnnotationCapacity(bool parametersSelected, int annotatedCount)
{
    specificPLC *plc = specificPLC::instance();
    int capacity = 0;
    if (parametersSelected) {
        SystemParameter p;
        if (plc)
            plc->getSystemParameter(p);
        // Each chunk has room for 50 annotations: a chunkCount of 3 allows 150, and 151 are
        // refused.
        capacity = 50 * p.chunkCount;
    } else if (plc) {
        int first = 0;
        plc->getPLCCapacity(first, capacity);
    }
    if (capacity < annotatedCount) {
        const PlcJobResult refused = PlcJobResult::failure(
            QCoreApplication::translate("MenuPLCWriteDialog", "Tip"),
            QCoreApplication::translate("MenuPLCWriteDialog",
                                        "Unable to write is greater than the memory card "
                                        "capacity data. \nPlease make sure the storage "
                                        "capacity of PLC parameter Settings."));
        // Only the parameters that go down with the program stand in for the file.
        return parametersSelected ? withRefusedParameters(refused) : refused;
    }
    return PlcJobResult::success();
}

// Has three outcomes for prepare() to tell apart: success, with the size left in m_programSize; a
// failure with refused set, after which the other parts still go down; and a failure with refused
// clear, which stops the preparation.
PlcJobResult PlcWriteJob::writeProgram(bool &refused)
{
    refused = false;
    const QString file = QStringLiteral("MachineCode.tmp");
    if (m_p.program.isEmpty())
        return PlcJobResult::failure(
            warningTitle(),
            imageFailure(file, QCoreApplication::translate("MenuPLCWriteDialog",
                                                           "there is no compiled program.")));
    MenuPLCWriteImages images(m_p.folder);
    QStringList texts;
    int size = 0;
    MenuPLCWriteImages::GateRefusal refusal;
    // Folding rewrites the listing itself: the caller keeps what went down.
    switch (images.buildProgramImage(m_p.program, texts, size, &refusal)) {
    case MenuPLCWriteImages::ProgramImage::Refused:
        // The rest goes down without the program, and the run does not end complete.
        warn(warningTitle(), MenuPLCWriteImages::gateWarning(refusal));
        images.clearProgramImage();
        refused = true;
        // Kept apart from m_refusedItems because start() copies this list into that one; the
        // refusal therefore still counts when finishRun() decides how the run ended.
        m_refusedBeforeRun << QCoreApplication::translate("MenuPLCWriteDialog",
                                                          "The program was not written: %1")
                                  .arg(MenuPLCWriteImages::gateWarning(refusal));
        return PlcJobResult::failure(QString(), QString());
    case MenuPLCWriteImages::ProgramImage::Failed:
        return PlcJobResult::failure(warningTitle(), imageFailure(file, images.lastError()));
    case MenuPLCWriteImages::ProgramImage::Built: break;
    }
    if (!images.writeProgramTexts(texts, size))
        return PlcJobResult::failure(warningTitle(), imageFailure(file, images.lastError()));
    // Stored only once the texts are written. prepare() compares it with the capacity afterwards,
    // so an image file can exist for a program that is then refused as too large.
    m_programSize = size;
    return PlcJobResult::success();
}

// Blocks the calling thread for two exchanges, port 1 first. The replies are told apart only by
// their order, through m_ipRead, so the two requests must not be swapped.
void PlcWriteJob::readControllerAddresses()
{
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    {
        // The lock is confined to this block. If it were held during the waits below, takeIpInfo()
        // would block on it while this thread waits for that very exchange, and neither could go
        // on.
        QMutexLocker lock(&m_ipMutex);
        m_port1Address.clear();
        m_port2Address.clear();
        m_ipRead = true;
    }
    // A direct connection runs takeIpInfo() in the emitting thread. A queued call would need this
    // thread's event loop, which does not run during wait(), and the addresses would come too late
    // for the Ethernet image.
    const QMetaObject::Connection c = connect(plc, &specificPLC::readIpInfo, this,
                                              &PlcWriteJob::takeIpInfo, Qt::DirectConnection);
    link->readIPInfo(QStringLiteral("1"));
    link->wait();
    link->readIPInfo(QStringLiteral("2"));
    link->wait();
    // Address replies of later exchanges must not reach takeIpInfo() through this connection, or
    // they would overwrite the ports found here.
    disconnect(c);
}

// Works through the parts in turn and returns at the first failure, leaving images already written
// in the folder and m_pattern partly filled. Only a successful return makes the job ready for
// start().
PlcJobResult PlcWriteJob::prepare()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link)
        return PlcJobResult::failure(QString(), QString());
    const quint32 parts = m_p.parts;
    m_refusedBeforeRun.clear();
    m_programSize = 0;
    m_remaining = 0;
    m_pattern = 0;
    // Adds a part to the pattern and its steps to the count in one go, so the two stay in
    // agreement. Parameters, program and port 1's Modbus settings together give 1 + 1 + 2 = 4
    // steps.
    const auto take = [this](quint32 bit, int steps) {
        m_pattern |= bit;
        m_remaining += steps;
    };
    if (parts & ParameterBit) {
        const PlcJobResult fits = checkSystemParameters();
        if (!fits.isOk())
            return fits;
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeParameterImage())
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("ParamCode.tmp"), images.lastError()));
        take(ParameterBit, 1);
    }
    if (parts & ProgramBit) {
        // When the program is refused, ProgramBit never enters m_pattern; since readBackParts()
        // works from the pattern, the program is then not compared after the download either.
        bool refused = false;
        const PlcJobResult written = writeProgram(refused);
        if (written.isOk()) {
            const PlcJobResult fits = checkProgramCapacity(m_programSize, m_p.programCapacity);
            if (!fits.isOk())
                return fits;
            take(ProgramBit, 1);
        } else if (!refused) {
            return written;
        }
    }
    if (parts & AnnotationBit) {
        if (plc->capabilities().annotationsInProgramCapacity) {
            // An annotation counts only if both its note and its address are filled in. The loop
            // ends with the shorter list, so entries without a counterpart are left out.
            int annotated = 0;
            for (int i = 0; i < m_p.annotationNotes.size() && i < m_p.annotationAddresses.size();
                 ++i)
                if (!m_p.annotationNotes.at(i).isEmpty() &&
                    !m_p.annotationAddresses.at(i).isEmpty())
                    ++annotated;
            const PlcJobResult fits = checkAnnotationCapacity(parts & ParameterBit, annotated);
            if (!fits.isOk())
                return fits;
        }
        // The generator works on copies, which keeps the lists in m_p as the caller supplied them.
        // Without a generator texts stays empty, and the image is written from that empty list.
        QStringList notes = m_p.annotationNotes, addresses = m_p.annotationAddresses, texts;
        if (machineCode *generator = plc->machineCodeGenerator())
            generator->generateNoteCode(notes, addresses, texts);
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeAnnotationImage(texts))
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("NoteCode.tmp"), images.lastError()));
        take(AnnotationBit, 1);
    }
    // Port 1's Modbus settings count two steps: the connections and the Modbus table.
    const bool hasPort1 = !plc->isRZ15();
    if (hasPort1 && (parts & Eth1AddressBit))
        take(Eth1AddressBit, 1);
    if (hasPort1 && (parts & Eth1ModbusBit))
        take(Eth1ModbusBit, 2);
    {
        // 0 stands for a port that has not been determined. It stays so unless the model has more
        // than one Ethernet port, the link type is 4 and an Ethernet item is chosen. This must
        // precede writeEthernetImage(), which is given the port.
        QMutexLocker lock(&m_ipMutex);
        m_connectPort = 0;
    }
    const quint32 ethernet = parts & EthernetBits;
    if (plc->capabilities().ethernetPorts > 1) {
        if (parts & Eth2AddressBit)
            take(Eth2AddressBit, 1);
        if (parts & Eth2ModbusBit)
            take(Eth2ModbusBit, 2);
        // Which port the link reaches decides which settings may cut it.
        if (link->linkType() == 4 && ethernet)
            readControllerAddresses();
    }
    if (hasPort1 && ethernet) {
        // The sections follow the chosen items, not only the bits that count as steps.
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeEthernetImage(ethernet, connectPort()))
            return PlcJobResult::failure(
                warningTitle(),
                imageFailure(QStringLiteral("EthernetConfig.tmp"), images.lastError()));
    }
    if (plc->capabilities().camTables && (parts & CamBit)) {
        // The limit is not worked out here: a name in camTableOverLimit means the table has been
        // refused already. With a problem text that reason is shown; without one the message
        // speaks of the curve point total.
        if (!m_p.camTableOverLimit.isEmpty() && !m_p.camTableProblem.isEmpty())
            return PlcJobResult::failure(
                QCoreApplication::translate("MenuPLCWriteDialog", "warnning"),
                QCoreApplication::translate("MenuPLCWriteDialog",
                                            "The cam table %1 cannot be downloaded: %2")
                    .arg(m_p.camTableOverLimit, m_p.camTableProblem));
        if (!m_p.camTableOverLimit.isEmpty())
            return PlcJobResult::failure(
                QCoreApplication::translate("MenuPLCWriteDialog", "warnning"),
                QCoreApplication::translate(
                    "MenuPLCWriteDialog",
                    "The total number of curve points of cam table %1 exceeds 1024.")
                    .arg(m_p.camTableOverLimit));
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeCamImage(m_p.camTables))
            return PlcJobResult::failure(
                warningTitle(),
                imageFailure(QStringLiteral("CamMachineCode.tmp"), images.lastError()));
        take(CamBit, 1);
    }
    if (plc->capabilities().axisConfig && (parts & AxisBit)) {
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeAxisImage(m_p.axisRecords))
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("AxisConfig.tmp"), images.lastError()));
        take(AxisBit, 1);
    }
    if (plc->capabilities().moduleConfig && (parts & ModuleBit)) {
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeModuleImage(m_p.moduleRecords))
            return PlcJobResult::failure(
                warningTitle(),
                imageFailure(QStringLiteral("ModuleConfig.tmp"), images.lastError()));
        take(ModuleBit, 1);
    }
    if (parts & DataBlockBit) {
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeDataBlockImage(m_p.dataBlocks))
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("DataBlock.tmp"), images.lastError()));
        take(DataBlockBit, 1);
    }
    // The two questions are set in the pattern directly, not through take(): they are no steps,
    // and asking alone must not count as a selected setting in the test for zero steps below.
    if (m_p.askRunToStop)
        m_pattern |= AskRunToStopBit;
    if (m_p.askStopToRun)
        m_pattern |= AskStopToRunBit;
    // One step per serial port setting.
    for (quint32 bit = Com0ProtocolBit; bit & ComBits; bit <<= 1)
        if (parts & bit)
            take(bit, 1);
    // The image is built from m_pattern, so this has to follow the loop that adds the serial bits.
    // That loop stops at the first bit outside ComBits, which requires the serial bits to be
    // adjacent and to begin with Com0ProtocolBit.
    if (parts & ComBits) {
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeComImage(m_pattern))
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("COMConfig.tmp"), images.lastError()));
    }
    // Parts the model does not support add no step, so a selection made up only of those ends here
    // too.
    if (m_remaining == 0)
        return PlcJobResult::failure(
            warningTitle(),
            QCoreApplication::translate("MenuPLCWriteDialog", "No Settings are selected!"),
            PlcJobResult::Information);
    // The total is fixed here, while interpret() counts m_remaining down from the same value as
    // items end.
    setTotalSteps(m_remaining);
    return PlcJobResult::success();
}

// Sets the link going and returns; the rest of the run is driven by the lines that reach
// interpret(). m_remaining is not restored here, so a further run needs prepare() again.
void PlcWriteJob::start()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    m_ending = Completed;
    m_refusedItems = m_refusedBeforeRun;
    // A read-back job left from an earlier run would make interpret() drop every line and
    // finishRun() skip the new read-back.
    m_readBack.reset();
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    // Only the path of the program image is passed along; the pattern tells which parts are to be
    // sent.
    plc->setDownloadFile(int(m_pattern),
                         QDir(m_p.folder).filePath(QStringLiteral("MachineCode.tmp")));
    link->writeProgram();
}

// Takes the lock, like the two address getters below, because takeIpInfo() writes these members
// from the communication thread. Each returns a copy, which stays valid after the lock is
// released.
int PlcWriteJob::connectPort() const
{
    QMutexLocker lock(&m_ipMutex);
    return m_connectPort;
}

QString PlcWriteJob::port1Address() const
{
    QMutexLocker lock(&m_ipMutex);
    return m_port1Address;
}

QString PlcWriteJob::port2Address() const
{
    QMutexLocker lock(&m_ipMutex);
    return m_port2Address;
}

// Decides where takeIpInfo() files the next reply: true means port 1, false port 2.
void PlcWriteJob::setIpReadPending(bool on)
{
    QMutexLocker lock(&m_ipMutex);
    m_ipRead = on;
}

// Files one reply under the port that is due. A usable reply has four entries, "Read IP Info"
// first and the address second; m_ipRead is cleared in either case.
void PlcWriteJob::takeIpInfo(const QStringList &list)
{
    // Runs on the communication thread while the GUI thread waits for this very
    // exchange: only the guarded members are touched here.
    QString target;
    int port = 0;
    tvlink::ethernetTarget(target, port);
    QMutexLocker lock(&m_ipMutex);
    if (list.size() == 4 && list.at(0) == QLatin1String("Read IP Info")) {
        if (m_ipRead)
            m_port1Address = list.at(1);
        else
            m_port2Address = list.at(1);
        m_ipRead = false;
        // Any target other than port 1's address counts as port 2. The value is worked out after
        // each usable reply; port 1's address is still held when port 2 answers, so the second
        // reply confirms the first result.
        m_connectPort = target == m_port1Address ? 1 : 2;
        return;
    }
    // An unusable reply uses up its turn too. Without this, port 2's address would be filed under
    // port 1 after a failed first read.
    m_ipRead = false;
}

// Callers pass -1 for a figure they have no new value for, and an empty string for a line that is
// not to change.
void PlcWriteJob::emitProgress(float sub, const QString &current, const QString &result,
                               int remaining)
{
    PlcJobProgress p;
    p.subProgress = sub;
    p.currentLine = current;
    p.resultLine = result;
    p.remainingSteps = remaining;
    emit progressed(p);
}

// Every ending that is neither a cancellation nor an early failure passes through here. Refused
// items are looked at first, so a download known to be incomplete is not read back.
void PlcWriteJob::finishRun()
{
    if (!m_refusedItems.isEmpty()) {
        // What was written stays in the controller; the download as a whole did not succeed.
        finish(PlcJobResult::failure(warningTitle(), notComplete(m_refusedItems)));
        return;
    }
    const quint32 parts = readBackParts();
    if (parts && !m_readBack) {
        startReadBack(parts);
        return;
    }
    finish(PlcJobResult::success());
}

// Only program, parameters and data blocks are compared afterwards; the other parts rest on the
// link's own messages. A declined switch to run does not prevent the read-back, as the link is
// still usable.
quint32 PlcWriteJob::readBackParts() const
{
    // Settings that cut the host off Ethernet leave nothing to read back over it.
    if (m_ending == EthernetModbusCut)
        return 0;
    return m_pattern & (ProgramBit | ParameterBit | DataBlockBit);
}

// Asks for exactly the parts and data block ranges that were written. From the moment m_readBack
// is set, interpret() ignores incoming lines, because they then belong to the read job.
void PlcWriteJob::startReadBack(quint32 parts)
{
    communication *link = communication::instance();
    // A subfolder keeps the files of the read job apart from the images just written; the
    // comparison still needs MachineCode.tmp.
    const QString folder = QDir(m_p.folder).filePath(QStringLiteral("readback"));
    PlcReadParameters r;
    r.folder = folder;
    r.parts = parts;
    for (const MenuPLCWriteImages::DataBlockRecord &b : qAsConst(m_p.dataBlocks))
        r.dataBlockRanges.append({b.device, b.first, b.last});
    m_readBack = std::make_unique<PlcReadJob>();
    m_readBack->setParameters(r);
    // A result file of an earlier read-back is not taken for this one.
    QFile::remove(m_readBack->resultPath());
    // The folder has to exist before the read job prepares. If it cannot be made, its path takes
    // the place of the reason in the message below.
    const PlcJobResult prepared =
        QDir().mkpath(folder) ? m_readBack->prepare() : PlcJobResult::failure(QString(), folder);
    if (!prepared.isOk() || !link) {
        finish(PlcJobResult::failure(
            warningTitle(),
            notComplete({QCoreApplication::translate(
                             "MenuPLCWriteDialog",
                             "What was written could not be read back from the PLC (%1): it "
                             "is not known whether the PLC holds it.")
                             .arg(prepared.message())})));
        return;
    }
    connect(m_readBack.get(), &PlcJob::finished, this, &PlcWriteJob::readBackEnded);
    // Only the current line is relayed. The read job's own step counts and result lines are left
    // out, so they do not disturb the figures of the download.
    connect(m_readBack.get(), &PlcJob::progressed, this, [this](const PlcJobProgress &p) {
        if (!p.currentLine.isEmpty())
            emitProgress(-1, p.currentLine, QString(), -1);
    });
    emitProgress(
        -1, QCoreApplication::translate("MenuPLCWriteDialog", "Reading back what was written..."),
        QString(), -1);
    // The download's thread ends first; the read-back is the link's next exchange.
    link->wait();
    // The run may have ended by the time the wait returns; a read-back started then would belong
    // to no run.
    if (!isRunning())
        return;
    m_readBack->start();
}

// Keeps three results apart: a cancellation is passed on as it is, a read-back that failed or
// cannot be evaluated leaves the controller's content unknown, and a list of differences says what
// does not match.
void PlcWriteJob::readBackEnded(const PlcJobResult &read)
{
    if (read.code() == PlcJobResult::Cancelled) {
        finish(read);
        return;
    }
    QStringList differences;
    if (!read.isOk() || !compareReadBack(differences)) {
        // A link that failed has told why.
        finish(PlcJobResult::failure(
            warningTitle(),
            notComplete({QCoreApplication::translate(
                "MenuPLCWriteDialog",
                "What was written could not be read back from the PLC: it is not known "
                "whether the PLC holds it.")})));
        return;
    }
    if (!differences.isEmpty()) {
        finish(PlcJobResult::failure(warningTitle(), notComplete(differences)));
        return;
    }
    finish(PlcJobResult::success());
}

// Returns false only when no comparison is possible. Differences still give true and are collected
// in the list, so callers must look at both.
bool PlcWriteJob::compareReadBack(QStringList &differences) const
{
    const specificPLC *plc = specificPLC::instance();
    if (!plc || !m_readBack)
        return false;
    UploadedProgram back;
    ReadBackSink held;
    if (!readUploadResult(m_readBack->resultPath(), plc->isRZ50Series(), back, held))
        return false;
    const quint32 parts = m_readBack->pattern();
    // The comparisons are the verify's.
    if (parts & ProgramBit) {
        // An upload without instructions is treated as a program consisting of END alone, so an
        // empty program can match. The other side is m_p.program as buildProgramImage() left it,
        // without its extension markers.
        QStringList lines = back.instructions;
        if (lines.isEmpty())
            lines << QStringLiteral("END");
        const QString image = QDir(m_p.folder).filePath(QStringLiteral("MachineCode.tmp"));
        if (!compareProgramListings(withoutExtensionMarkers(m_p.program), lines) ||
            (plc->isRZ50Series() && !machineCodeMatches(image, back)))
            differences << QCoreApplication::translate(
                "MenuPLCWriteDialog", "The program read back from the PLC differs from the "
                                      "program written.");
    }
    // Both tests must pass: specificPLC compares the configuration with its parameters, and
    // parameterAreaMatches() checks the raw words behind the values.
    if ((parts & ParameterBit) &&
        (!plc->systemParameterMatches(back.config) || !parameterAreaMatches(back.config)))
        differences << QCoreApplication::translate(
            "MenuPLCWriteDialog", "The system parameters read back from the PLC differ from "
                                  "those written.");
    if (parts & DataBlockBit) {
        QStringList names;
        for (const MenuPLCWriteImages::DataBlockRecord &b : qAsConst(m_p.dataBlocks)) {
            // Stays false when no uploaded block has the same device and the same first and last
            // address, so a missing block is reported just like one with other values.
            bool same = false;
            for (const UploadedDataBlock &u : qAsConst(held.blocks))
                if (u.name == b.device && u.first == b.first && u.last == b.last) {
                    same = u.values == b.values;
                    break;
                }
            // A block D from 100 to 109 is listed as "D100-D109", a single element as "D100". The
            // first arg() fills both places of %1 with the device.
            if (!same)
                names << (b.first == b.last
                              ? b.device + QString::number(b.first)
                              : QStringLiteral("%1%2-%1%3").arg(b.device).arg(b.first).arg(b.last));
        }
        if (!names.isEmpty())
            differences << QCoreApplication::translate(
                               "MenuPLCWriteDialog",
                               "The data blocks read back from the PLC differ from those "
                               "written: %1")
                               .arg(names.join(QStringLiteral(", ")));
    }
    return true;
}

// Takes one message of the link as a list: the text first, a progress figure second, and possibly
// marks such as "Modbus end" after them. The order of the branches matters, since the end word is
// looked for anywhere in the list before the first line is examined.
void PlcWriteJob::interpret(const QStringList &lines)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    // The read-back's lines are its own job's.
    if (!plc || !link || lines.isEmpty() || m_readBack)
        return;
    const QString first = lines.first();
    // Part of an item the library could not send (data blocks of devices the controller
    // takes none of) comes before the item's own lines: the run does not end complete.
    if (lines.size() > 2 &&
        (first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "not written")) ||
         first.contains(QLatin1String("not written")))) {
        // The same text may arrive more than once; it is listed a single time in the final
        // message.
        if (!m_refusedItems.contains(first.trimmed()))
            m_refusedItems << first.trimmed();
        emitProgress(-1, QString(), first, -1);
        // At least two lines remain because of the size test above, enough for the item's own text
        // and figure to be handled by the last branch.
        interpret(lines.mid(1));
        return;
    }
    // The library's end word, in the language it was given in.
    if (lines.contains(QCoreApplication::translate("MenuPLCWriteDialog", "OVER")) ||
        lines.contains(QLatin1String("OVER"))) {
        emitProgress(10, QString(), QString(), -1);
        // Everything went out; the Modbus settings now keep the host off Ethernet.
        if (lines.contains(QLatin1String("Modbus end")) && link->linkType() == 4)
            m_ending = EthernetModbusCut;
        // m_ending must be set before this call, because readBackParts() uses it to decide whether
        // anything can be read back.
        finishRun();
    } else if (first == QLatin1String("PLC run to stop")) {
        if (!m_p.askRunToStop)
            return;
        // The link's thread is held while the user decides. In both questions unlockThread(false)
        // follows a yes and unlockThread(true) a no. Declining here cancels the whole run, without
        // a read-back.
        link->lockThread();
        if (confirm(PlcJobDelegate::RunToStop)) {
            link->unlockThread(false);
        } else {
            link->unlockThread(true);
            finish(PlcJobResult::cancelled());
        }
    } else if (first == QLatin1String("PLC stop to run")) {
        if (!m_p.askStopToRun)
            return;
        link->lockThread();
        if (confirm(PlcJobDelegate::StopToRun)) {
            link->unlockThread(false);
        } else {
            link->unlockThread(true);
            emitProgress(10, QString(), QString(), -1);
            // Refusing the switch to run is not a cancellation: the run goes on to finishRun(),
            // which still reports refusals and reads the parts back.
            m_ending = RunDeclined;
            finishRun();
        }
    } else if (lines.size() >= 2 && !first.startsWith(QLatin1String("PLC"))) {
        // Matches the word in the current translation or in English, as the link's texts may come
        // in either.
        const auto says = [&first](const char *word) {
            return first.contains(QCoreApplication::translate("MenuPLCWriteDialog", word)) ||
                   first.contains(QLatin1String(word));
        };
        const bool translatedEnd =
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "successful")) ||
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "fails")) ||
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "skipped"));
        const bool refused = says("fails");
        // A failed or skipped item uses up its step just like a successful one, so the count keeps
        // falling; only failures enter the list of refusals.
        if (refused || says("successful") || says("skipped"))
            --m_remaining;
        // The library goes on with the next item; the run reports the refusal at its end.
        if (refused && !m_refusedItems.contains(first.trimmed()))
            m_refusedItems << first.trimmed();
        // The second line is scaled by ten, so "0.5" is shown as 5; the end of the run reports 10.
        // A text with a translated end word goes to the result line, any other to the current
        // line.
        emitProgress(lines.at(1).toFloat() * 10, translatedEnd ? QString() : first,
                     translatedEnd ? first : QString(), m_remaining);
        // The whole text has to match, including its leading and doubled spaces; a change to them
        // would silence the signal. It is emitted only for models whose new address applies
        // without a restart.
        if (first == QCoreApplication::translate("MenuPLCWriteDialog",
                                                 " IP adress  write successful!") &&
            !plc->capabilities().ipChangeNeedsRestart)
            emit plcAddressWritten();
        // Over link type 4 the run is ended at this mark without waiting for the end word, and the
        // ending set here makes readBackParts() return 0.
        if (lines.contains(QLatin1String("Modbus end")) && link->linkType() == 4) {
            m_ending = EthernetModbusCut;
            finishRun();
        }
    }
}
