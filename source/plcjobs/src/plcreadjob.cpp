/*
 * Uploads the chosen parts of a project from the controller into a file, and follows a comparison
 * in the same way. prepare() reduces the choice to what the model offers, counts the parts and
 * writes the data block request; start() then hands the pattern and the target file to the
 * library. From there interpret() turns status lists into progress until "OVER" arrives, so
 * prepare() has to succeed before start().
 */
#include "plcreadjob.h"

#include "communication.h"
#include "plc.h"
#include "vl408/vl408types.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QSaveFile>

using namespace vl408;

PlcReadJob::PlcReadJob(QObject *parent)
    : PlcJob(parent)
{}

QString PlcReadJob::resultPath() const
{
    return QDir(m_p.folder).filePath(QStringLiteral("ReadMachineCode.tmp"));
}

PlcJobResult PlcReadJob::prepare()
{
    specificPLC *plc = specificPLC::instance();
    if (!plc)
        return PlcJobResult::failure(QString(), QString());
    const quint32 parts = m_p.parts;
    // These parts are taken on every model; the ones below are dropped silently where the model
    // test fails.
    quint32 taken = parts & (ParameterBit | ProgramBit | AnnotationBit | DataBlockBit | ComBits);
    if (!plc->isRZ15())
        taken |= parts & Eth1ModbusBit;
    if (plc->isRZ60())
        taken |= parts & Eth2ModbusBit;
    if (plc->isRZ50OrRZ60())
        taken |= parts & CamBit;
    if (plc->isRZ50Series())
        taken |= parts & AxisBit;
    m_pattern = taken;
    m_remaining = 0;
    // Counts the set bits, so a pattern of binary 10110 gives 3 steps. The unsigned bit becomes 0
    // when shifted past the top, which ends the loop.
    for (quint32 bit = 1; bit; bit <<= 1)
        if (taken & bit)
            ++m_remaining;
    if (taken & DataBlockBit) {
        // The ranges to read go to the library in a request file.
        QSaveFile file(QDir(m_p.folder).filePath(QStringLiteral("DataBlock.tmp")));
        bool written = file.open(QIODevice::WriteOnly);
        if (written) {
            QDataStream out(&file);
            // A title string comes first, then device, start and end for each range. The fixed
            // 32-bit casts keep the layout independent of the field types.
            out << QStringLiteral("Data Block");
            for (const DataBlockReadRange &r : qAsConst(m_p.dataBlockRanges))
                out << r.device << qint32(r.start) << qint32(r.end);
            written = out.status() == QDataStream::Ok && file.commit();
        }
        if (!written)
            return PlcJobResult::failure(
                QCoreApplication::translate("readProjectDlg", "Warning"),
                QCoreApplication::translate("readProjectDlg",
                                            "The upload request %1 could not be written: %2")
                    .arg(QStringLiteral("DataBlock.tmp"), file.errorString()));
    }
    if (m_remaining == 0)
        return PlcJobResult::failure(
            QCoreApplication::translate("readProjectDlg", "Warning"),
            QCoreApplication::translate("readProjectDlg", "No Settings are selected!"),
            PlcJobResult::Information);
    setTotalSteps(m_remaining);
    return PlcJobResult::success();
}

void PlcReadJob::start()
{
    specificPLC *plc = specificPLC::instance();
    communication *link = communication::instance();
    begin();
    if (!plc || !link) {
        finish(PlcJobResult::failure(QString(), QString()));
        return;
    }
    plc->setUploadFile(int(m_pattern), resultPath());
    link->readProgram();
}

void PlcReadJob::emitProgress(float sub, const QString &current, const QString &result,
                              int remaining)
{
    PlcJobProgress p;
    p.subProgress = sub;
    p.currentLine = current;
    p.resultLine = result;
    p.remainingSteps = remaining;
    emit progressed(p);
}

void PlcReadJob::interpret(const QStringList &lines)
{
    const QString first = lines.first();
    // Looks for the end-of-part words in the user's language or in English, since the status text
    // can come in either. Without a translation loaded, both tests look for the same words.
    const auto partEnded = [&first](bool translated) {
        if (translated)
            return first.contains(QCoreApplication::translate("readProjectDlg", "Successful")) ||
                   first.contains(QCoreApplication::translate("readProjectDlg", "Inexistence"));
        return first.contains(QLatin1String("Successful")) ||
               first.contains(QLatin1String("Inexistence"));
    };
    if (lines.contains(QCoreApplication::translate("readProjectDlg", "OVER")) ||
        lines.contains(QLatin1String("OVER"))) {
        const bool last = lines.size() >= 2 && (partEnded(true) || partEnded(false));
        // Set to 0 outright, so the progress shows nothing left even if some part never reported
        // its own end.
        m_remaining = 0;
        emitProgress(10, QString(), last ? first : QString(), 0);
        finish(PlcJobResult::success());
        return;
    }
    // A list without a second entry has no progress value, and one starting with "PLC" is a status
    // code and not a line to show.
    if (lines.size() < 2 || first.startsWith(QLatin1String("PLC")))
        return;
    const bool translated = partEnded(true);
    if (translated || partEnded(false))
        --m_remaining;
    // The value is scaled by ten and cut to a whole number: "0.75" becomes 7. The end of the run
    // is sent as 10.
    emitProgress(int(lines.at(1).toDouble() * 10), translated ? QString() : first,
                 translated ? first : QString(), m_remaining);
}

PlcVerifyJob::PlcVerifyJob(QObject *parent)
    : PlcReadJob(parent)
{}

// Shares preparation, start and the countdown with the upload but reads the lists its own way: a
// line that ends a part goes to the result text, any other to the current line, and "OVER"
// finishes without a last progress report.
void PlcVerifyJob::interpret(const QStringList &lines)
{
    if (lines.contains(QCoreApplication::translate("verifyProjectDlg", "OVER")) ||
        lines.contains(QLatin1String("OVER"))) {
        finish(PlcJobResult::success());
        return;
    }
    if (lines.size() < 2)
        return;
    const QString first = lines.first();
    const bool ended =
        first.contains(QLatin1String("Successful")) || first.contains(QLatin1String("Inexistence"));
    if (ended)
        --m_remaining;
    emitProgress(int(lines.at(1).toDouble() * 10), ended ? QString() : first,
                 ended ? first : QString(), m_remaining);
}
