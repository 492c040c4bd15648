#include "plcwritejob.h"

#include "communication.h"
#include "linksettings.h"
#include "machinecode.h"
#include "plc.h"
#include "systemparameterrules.h"
#include "vl408/vl408types.h"

#include <QCoreApplication>
#include <QDir>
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
    if (result.isOk() || !plc || !plc->keepsRefusedSystemParameters())
        return result;
    return PlcJobResult::failure(
        result.title(),
        QCoreApplication::translate(
            "MenuPLCWriteDialog",
            "The system parameters of this project could not be read when it was opened (%1); "
            "the defaults apply in their place.\nPlease set them again in System Parameter.")
                .arg(plc->systemParameterRefusal()) +
            QLatin1Char('\n') + result.message());
}

} // namespace

PlcWriteJob::PlcWriteJob(QObject *parent)
    : PlcJob(parent)
{}

QString PlcWriteJob::imageFailure(const QString &file, const QString &reason)
{
    return QCoreApplication::translate("MenuPLCWriteDialog",
                                       "The download image %1 could not be written: %2")
        .arg(file, reason);
}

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
    const char *name = o.what == sysparam::Outside::Capacity        ? "Memory Capacity"
                       : o.what == sysparam::Outside::CommentBlocks ? "Annotation Capacity"
                                                                    : latchNames[o.row];
    return PlcJobResult::failure(
        warningTitle(),
        QCoreApplication::translate("MenuPLCWriteDialog",
                                    "The system parameters do not fit the %1 model.\n%2: %3 "
                                    "(allowed %4)\nPlease set them again in System Parameter.")
            .arg(plc->getModel(), QCoreApplication::translate("SystemParameterDlg", name))
            .arg(o.value)
            .arg(o.allowed));
}

PlcJobResult PlcWriteJob::checkAnnotationCapacity(bool parametersSelected, int annotatedCount)
{
    specificPLC *plc = specificPLC::instance();
    int capacity = 0;
    if (parametersSelected) {
        SystemParameter p;
        if (plc)
            plc->getSystemParameter(p);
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
    m_programSize = size;
    return PlcJobResult::success();
}

void PlcWriteJob::readControllerAddresses()
{
    communication *link = communication::instance();
    specificPLC *plc = specificPLC::instance();
    {
        QMutexLocker lock(&m_ipMutex);
        m_port1Address.clear();
        m_port2Address.clear();
        m_ipRead = true;
    }
    const QMetaObject::Connection c = connect(plc, &specificPLC::readIpInfo, this,
                                              &PlcWriteJob::takeIpInfo, Qt::DirectConnection);
    link->readIPInfo(QStringLiteral("1"));
    link->wait();
    link->readIPInfo(QStringLiteral("2"));
    link->wait();
    disconnect(c);
}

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
    if (m_p.askRunToStop)
        m_pattern |= AskRunToStopBit;
    if (m_p.askStopToRun)
        m_pattern |= AskStopToRunBit;
    // One step per serial port setting.
    for (quint32 bit = Com0ProtocolBit; bit & ComBits; bit <<= 1)
        if (parts & bit)
            take(bit, 1);
    if (parts & ComBits) {
        MenuPLCWriteImages images(m_p.folder);
        if (!images.writeComImage(m_pattern))
            return PlcJobResult::failure(
                warningTitle(), imageFailure(QStringLiteral("COMConfig.tmp"), images.lastError()));
    }
    if (m_remaining == 0)
        return PlcJobResult::failure(
            warningTitle(),
            QCoreApplication::translate("MenuPLCWriteDialog", "No Settings are selected!"),
            PlcJobResult::Information);
    setTotalSteps(m_remaining);
    return PlcJobResult::success();
}

void PlcWriteJob::start()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    m_ending = Completed;
    m_refusedItems = m_refusedBeforeRun;
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    plc->setDownloadFile(int(m_pattern),
                         QDir(m_p.folder).filePath(QStringLiteral("MachineCode.tmp")));
    link->writeProgram();
}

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

void PlcWriteJob::setIpReadPending(bool on)
{
    QMutexLocker lock(&m_ipMutex);
    m_ipRead = on;
}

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
        m_connectPort = target == m_port1Address ? 1 : 2;
        return;
    }
    m_ipRead = false;
}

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

void PlcWriteJob::finishRun()
{
    if (m_refusedItems.isEmpty()) {
        finish(PlcJobResult::success());
        return;
    }
    // What was written stays in the controller; the download as a whole did not succeed.
    finish(PlcJobResult::failure(
        warningTitle(),
        QCoreApplication::translate("MenuPLCWriteDialog", "The download is not complete:") +
            QLatin1Char('\n') + m_refusedItems.join(QLatin1Char('\n'))));
}

void PlcWriteJob::interpret(const QStringList &lines)
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    if (!plc || !link || lines.isEmpty())
        return;
    const QString first = lines.first();
    // Part of an item the library could not send (data blocks of devices the controller
    // takes none of) comes before the item's own lines: the run does not end complete.
    if (lines.size() > 2 &&
        (first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "not written")) ||
         first.contains(QLatin1String("not written")))) {
        if (!m_refusedItems.contains(first.trimmed()))
            m_refusedItems << first.trimmed();
        emitProgress(-1, QString(), first, -1);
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
        finishRun();
    } else if (first == QLatin1String("PLC run to stop")) {
        if (!m_p.askRunToStop)
            return;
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
            m_ending = RunDeclined;
            finishRun();
        }
    } else if (lines.size() >= 2 && !first.startsWith(QLatin1String("PLC"))) {
        const auto says = [&first](const char *word) {
            return first.contains(QCoreApplication::translate("MenuPLCWriteDialog", word)) ||
                   first.contains(QLatin1String(word));
        };
        const bool translatedEnd =
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "successful")) ||
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "fails")) ||
            first.contains(QCoreApplication::translate("MenuPLCWriteDialog", "skipped"));
        const bool refused = says("fails");
        if (refused || says("successful") || says("skipped"))
            --m_remaining;
        // The library goes on with the next item; the run reports the refusal at its end.
        if (refused && !m_refusedItems.contains(first.trimmed()))
            m_refusedItems << first.trimmed();
        emitProgress(lines.at(1).toFloat() * 10, translatedEnd ? QString() : first,
                     translatedEnd ? first : QString(), m_remaining);
        if (first == QCoreApplication::translate("MenuPLCWriteDialog",
                                                 " IP adress  write successful!") &&
            !plc->capabilities().ipChangeNeedsRestart)
            emit plcAddressWritten();
        if (lines.contains(QLatin1String("Modbus end")) && link->linkType() == 4) {
            m_ending = EthernetModbusCut;
            finishRun();
        }
    }
}
