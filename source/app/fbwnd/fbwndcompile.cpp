// The function-block window in the project compile, the code-mode switch, the program
// export file and a program read back from the controller.
#include "fbprogramwnd.h"

#include "fbbody.h"
#include "fbcheck.h"
#include "fbcontentframe.h"
#include "fbparamatertable.h"
#include "fbtextmode.h"
#include "globalstate.h"
#include "menuplcwriteimages.h"
#include "outputdock.h"
#include "plclinking.h"
#include "programwnd.h"

#include <QMdiArea>

namespace {

void reportErrors(const QStringList &errors)
{
    OutputDock *dock = programWnd::outputDock();
    if (!dock || errors.isEmpty())
        return;
    dock->appendErrors(errors);
    dock->showLatest();
}

void reportMessage(const QString &line)
{
    if (OutputDock *dock = programWnd::outputDock())
        dock->appendMessage(line);
}

} // namespace

bool fbProgramWnd::checkProgram()
{
    if (!m_frame)
        return false;
    if (m_paramTable && m_paramTable->assignLocalAddresses() < 0)
        return false;
    m_stlLines.clear();
    reportMessage(getWndName() + QStringLiteral(".pgm"));
    QStringList lines, errors;
    const bool converted = m_frame->toInstructionList(lines, &errors);
    reportErrors(errors);
    if (!converted)
        return false;
    for (const QString &line : qAsConst(lines)) {
        if (line.startsWith(QLatin1String("//")) || line == QLatin1String("NOP"))
            continue;
        const QString library = fbcheck::libraryOf(line);
        if (library.isEmpty())
            continue;
        QStringList read;
        if (!loadLibraryListing(QStringLiteral("LIB ") + library, programLibraryPath(), read)) {
            if (OutputDock *dock = programWnd::outputDock()) {
                dock->appendError(tr("LIB file ## %1 ## load failed .").arg(library));
                dock->showLatest();
            }
            return false;
        }
    }
    const bool last = m_kind == fbbody::MainProgram ? programWnd::mainIsLastProgram()
                      : m_kind == fbbody::ExtensionProgram
                          ? programWnd::isLastExtensionProgram(getWndName())
                          : false;
    m_byteCount = fbcheck::buildStl(m_kind, getWndName(), lines, last, m_stlLines);
    m_byteCount = downloadBytes(m_stlLines, m_byteCount);
    if (OutputDock *dock = programWnd::outputDock())
        dock->appendToLastLine(tr("(%1 Byte)").arg(m_byteCount));
    if (mdiArea() && mdiArea()->currentSubWindow() == this)
        m_frame->reportPosition();
    return true;
}

int fbProgramWnd::downloadBytes(const QStringList &stl, int counted) const
{
    // The size shown is the one the download sends: the lines encoded as the write
    // encodes them, the main program with the program's closing END.
    QStringList sent = stl;
    if (m_kind == fbbody::MainProgram)
        sent << QStringLiteral("END");
    const int bytes = sentBytes(sent);
    return bytes < 0 ? counted : bytes;
}

int fbProgramWnd::sentBytes(const QStringList &lines) const
{
    // Linked as the write links the project (labels for the names of blocks and
    // subroutines, libraries expanded), so that the sizes listed add up to the one sent.
    QStringList linked;
    ProjectLinkingContext silent;
    const QStringList &encoded = linkProgramListing(lines, true, silent, linked) ? linked : lines;
    int bytes = -1;
    if (!MenuPLCWriteImages::programSize(encoded, bytes))
        return -1;
    // The image's own bytes, which an empty program takes too, are sent once: MAIN counts
    // them, every other program only its lines.
    int empty = 0;
    if (m_kind != fbbody::MainProgram && MenuPLCWriteImages::programSize({}, empty))
        bytes -= empty;
    return bytes;
}

void fbProgramWnd::countBytesAsDownload()
{
    const QString title = getWndName();
    QStringList leading;
    if (title != QLatin1String("MAIN")) {
        const QString label = fbcheck::labelLine(m_kind, title);
        leading << (label.isEmpty() ? title : label);
    }
    const QString end = fbcheck::endInstruction(m_kind);
    m_frame->setByteCounting([this](const QStringList &lines) { return sentBytes(lines); }, end,
                             leading,
                             [this, end, title](bool holdsEnd) {
                                 // The closing lines of the compile and the download (buildStl,
                                 // downloadBytes).
                                 const bool last = m_kind == fbbody::MainProgram
                                                       ? programWnd::mainIsLastProgram()
                                                   : m_kind == fbbody::ExtensionProgram
                                                       ? programWnd::isLastExtensionProgram(title)
                                                       : true;
                                 QStringList lines;
                                 if (last && !holdsEnd)
                                     lines << end;
                                 if (m_kind == fbbody::MainProgram)
                                     lines << QStringLiteral("END");
                                 return lines;
                             });
}

void fbProgramWnd::getProgramStl(QStringList &lines, int &count)
{
    lines << m_stlLines;
    count += m_byteCount;
}

bool fbProgramWnd::setCodeMode(int mode)
{
    if (!m_frame || (mode != 0 && mode != 1))
        return false;
    reportMessage(getWndName() + QStringLiteral(".pgm"));
    QStringList errors;
    const int before = m_frame->currentCodeMode();
    const bool ok = m_frame->setCodeMode(mode, &errors);
    reportErrors(errors);
    if (ok && before != m_frame->currentCodeMode())
        m_kept.markEdited();
    if (ok)
        setProjectModified();
    return ok;
}

bool fbProgramWnd::exportProgram(QStringList &lines)
{
    if (!m_frame)
        return false;
    QStringList body, errors;
    const bool ok = m_frame->toInstructionList(body, &errors);
    reportErrors(errors);
    if (!ok)
        return false;
    appendProgramBlock(lines, getWndName(), m_frame->body().comment, m_frame->currentCodeMode(),
                       fbtext::exchangeLines(body));
    return true;
}

QString fbProgramWnd::importProgram(int mode, const QString &comment, QStringList body)
{
    if (!m_frame || (mode != 0 && mode != 1))
        return QString();
    m_kept.markEdited();
    // A network the ladder cannot take keeps its lines as text.
    QStringList errors;
    QString kept;
    if (!m_frame->importInstructionList(body, mode, &errors))
        kept = errors.value(0);
    m_frame->setComment(comment);
    reportErrors(errors);
    setProjectModified();
    return kept;
}

void fbProgramWnd::loadUploadedStl(const QStringList &lines)
{
    if (!m_frame)
        initNewWnd();
    // The end instruction the compile appends is not kept as a body line, so that the
    // window read back equals the one written.
    QStringList body = lines;
    const QString end = fbcheck::endInstruction(m_kind);
    if (!body.isEmpty() && body.last() == end)
        body.removeLast();
    m_kept.markEdited();
    QStringList errors;
    m_frame->loadInstructionList(body, &errors);
    reportErrors(errors);
}
