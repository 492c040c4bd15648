// The program window's check before compile and download, its compile into the
// program library, and the step list and step counts the project compile reads.
#include "programwnd.h"

#include "commonfunctions.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "ladderdata.h"
#include "networkconversion.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "project.h"
#include "waitprogress.h"

#include <QHash>
#include <QVector>
#include <QPointer>

namespace {

QPointer<OutputDock> g_outputDock;
std::function<bool()> g_mainIsLast;
std::function<bool(const QString &)> g_isLastExtension;

void appendError(const QString &text)
{
    if (g_outputDock) {
        g_outputDock->appendError(text);
        g_outputDock->showLatest();
    }
}

// Converter and check messages of both editors go to the dock while a check runs.
class DockSinks
{
public:
    DockSinks()
    {
        auto sink = [](const QString &text, bool isError) {
            if (!g_outputDock)
                return;
            if (isError)
                g_outputDock->appendError(text);
            else
                g_outputDock->appendMessage(text);
        };
        programTextEdit::setOutputSink(sink);
        programTableView::setOutputSink(sink);
    }
    ~DockSinks()
    {
        programTextEdit::setOutputSink({});
        programTableView::setOutputSink({});
    }
};

// A program-library entry one of the readers takes.
bool libraryEntryLoads(const QString &name)
{
    programTextEdit list(name);
    if (list.loadFromLibFile(name))
        return true;
    ladderData grid;
    return grid.readLibraryFile(name);
}

} // namespace

void programWnd::setOutputDock(OutputDock *dock)
{
    g_outputDock = dock;
}

void programWnd::setProgramOrder(std::function<bool()> mainIsLast,
                                 std::function<bool(const QString &)> isLastExtension)
{
    g_mainIsLast = std::move(mainIsLast);
    g_isLastExtension = std::move(isLastExtension);
}

OutputDock *programWnd::outputDock()
{
    return g_outputDock;
}

bool programWnd::mainIsLastProgram()
{
    return g_mainIsLast && g_mainIsLast();
}

bool programWnd::isLastExtensionProgram(const QString &name)
{
    return g_isLastExtension && g_isLastExtension(name);
}

bool programWnd::isLastOfItsKind() const
{
    if (m_programType == MainProgram)
        return g_mainIsLast && g_mainIsLast();
    if (m_programType == ExtensionProgram)
        return g_isLastExtension && g_isLastExtension(getWndName());
    return false;
}

bool programWnd::compileToList(QStringList &out)
{
    if (m_codeMode == CODE_LD)
        return m_tableView->convertToStl(out, false);
    if (m_codeMode != CODE_IL)
        return true;
    if (!listEditor()->buildStlList(false, out)) {
        listEditor()->clearConvertedRows();
        return false;
    }
    // The structure check on the rows as the ladder view lays them out: each line over an
    // empty lower row. A network that holds only its note has no rows at all.
    QList<ladderRow *> rows;
    QList<ladderRow *> lower;
    for (ladderBlock *b : qAsConst(*listEditor()->convertedNetworks())) {
        for (ladderRow *line : qAsConst(b->rows)) {
            auto *empty = new ladderRow(ladderRow::Grid);
            lower << empty;
            rows << line << empty;
        }
    }
    const bool complete = checkLadderComplete(rows);
    qDeleteAll(lower);
    listEditor()->clearConvertedRows();
    return complete;
}

bool programWnd::compileWnd(const QString &name)
{
    load();
    const project *p = project::instance();
    if (g_outputDock)
        g_outputDock->showMessages(
            true, {tr("------------ Tolvex : Project(%1) Compile message ------------")
                       .arg(p ? p->name() : QString()),
                   tr("Start compile...")});
    DockSinks sinks;
    QStringList lines;
    if (!compileToList(lines)) {
        if (g_outputDock)
            g_outputDock->appendMessage(tr("Compile failed ."));
        return false;
    }
    if (g_outputDock)
        g_outputDock->appendMessage(tr("Compile succeed ."));
    // A good compile whose entry cannot be written is no success.
    QString error;
    if (!writeProgLibFile(name, lines, &error)) {
        appendError(tr("The program library entry %1 could not be written.").arg(name));
        return false;
    }
    return true;
}

int programWnd::firstBadCall(const QStringList &lines, QString &operand)
{
    QStringList subroutines;
    getSubroutineNames(subroutines);
    // A program repeats few mnemonics: each is looked up once.
    QHash<QString, bool> offered;
    insModule *ins = insModule::instance();
    for (const QString &line : qAsConst(lines)) {
        const QChar head = line.isEmpty() ? QChar() : line.at(0);
        if (ins && head != QLatin1Char('/')) {
            const QString mnemonic = line.section(QLatin1Char(' '), 0, 0);
            auto known = offered.constFind(mnemonic);
            if (known == offered.constEnd()) {
                const instructionDefinition *d = ins->definitionByName(mnemonic);
                known = offered.insert(mnemonic, !d || d->isAvailable());
            }
            if (!*known) {
                operand = line;
                return 3;
            }
        }
        // Only CALL and LIB lines name a callee; the first letter says which may.
        if (head != QLatin1Char('C') && head != QLatin1Char('L'))
            continue;
        if (!line.startsWith(QLatin1String("CALL")) && !line.startsWith(QLatin1String("LIB")))
            continue;
        const int blank = line.indexOf(QLatin1Char(' '));
        operand = blank < 0 ? line : line.mid(blank + 1);
        if (operand.startsWith(QLatin1String("LIB_"))) {
            if (!libraryEntryLoads(operand))
                return 1;
            continue;
        }
        if (checkPointerLabel(operand) && !subroutines.contains(operand))
            return 2;
    }
    return 0;
}

programWnd::UnreadCheck programWnd::checkUnread()
{
    if (!m_pending || m_readCancelled || m_sourcePath.isEmpty())
        return UnreadCheck::NeedsWindow;
    // The grid as the window would read it, not laid out for showing unless the
    // cross-reference takes its uses; a file the ladder reader does not take (a list, an
    // older form, a damaged one) is read by the window.
    const bool feedUses = crossReferenceWanted();
    ladderData grid;
    QString note;
    if (grid.readProgramFrom(m_sourcePath, m_sourceName, note, m_sourcePassword, m_sourceVersion,
                             feedUses ? ladderData::RowLayout::Shown
                                      : ladderData::RowLayout::Unlaid) != ladderData::ReadOk)
        return UnreadCheck::NeedsWindow;
    // The converter's lines wait for the outcome: a check that fails is made again by the
    // window, which says everything with the positions the dock shows.
    QList<QPair<QString, bool>> said;
    programTableView::setOutputSink(
        [&said](const QString &text, bool isError) { said << qMakePair(text, isError); });
    QString title = getWndName();
    QStringList lines;
    const bool converted = ladderRowsToStl(grid.rows(), title, lines, false);
    programTableView::setOutputSink({});
    QString operand;
    if (!converted || firstBadCall(lines, operand) != 0)
        return UnreadCheck::NeedsWindow;
    if (g_outputDock)
        for (const auto &line : qAsConst(said)) {
            if (line.second)
                g_outputDock->appendError(line.first);
            else
                g_outputDock->appendMessage(line.first);
        }
    if (!tv::GuiWorkProgress::stepRunning())
        return UnreadCheck::Stopped;
    // The cross-reference gets the uses of the ladder as the check lays it out, which the
    // window shows once read.
    if (feedUses) {
        QList<ladderRow *> rows;
        int networks = 0;
        bool laidOut = false;
        layOutFromLines(lines, grid.rows(), rows, networks, laidOut);
        if (laidOut) {
            padNetworks(rows, networks);
            QList<ladderRow *> replaced;
            grid.takeRows(rows, std::max(15, networks), false, replaced);
            qDeleteAll(replaced);
        }
        feedLadderUses(title, grid.rows());
        if (!tv::GuiWorkProgress::stepRunning())
            return UnreadCheck::Stopped;
    }
    m_checkedLines = lines;
    m_checkedName = getWndName();
    m_checkedTitle = title;
    reportStepCount(lines, title);
    return UnreadCheck::Passed;
}

void programWnd::layOutCheckedLines()
{
    const QStringList lines = std::move(m_checkedLines);
    m_checkedLines.clear();
    if (lines.isEmpty() || m_pending || m_codeMode != CODE_LD || !m_tableView)
        return;
    // The window is as the check would have left it had it been read then: the title
    // the conversion gave it, the ladder laid out from the lines.
    if (m_checkedName == getWndName() && m_tableView->windowTitle() != m_checkedTitle)
        m_tableView->setWindowTitle(m_checkedTitle);
    const QByteArray read = m_tableView->getNetworkData()->rowBytes();
    m_tableView->rebuildFromLines(lines, false);
    // The file holds the layout read: a save has the one shown to write.
    if (m_tableView->getNetworkData()->rowBytes() != read)
        ::setProjectModified();
}

bool programWnd::checkProgram()
{
    m_stlList.clear();
    m_stepCount = 0;
    switch (checkUnread()) {
    case UnreadCheck::Passed: return true;
    case UnreadCheck::Stopped: return false;
    case UnreadCheck::NeedsWindow: break;
    }
    load();
    DockSinks sinks;
    QStringList lines;
    if (m_codeMode == CODE_LD) {
        // Cancel of a running Compile All is looked at between the stages of a large
        // program: before the ladder is laid out again from its lines, and after.
        if (!m_tableView->convertToStl(lines, false) || !tv::GuiWorkProgress::stepRunning())
            return false;
        m_tableView->rebuildFromLines(lines);
        if (!tv::GuiWorkProgress::stepRunning())
            return false;
    } else if (m_codeMode == CODE_IL) {
        if (!compileToList(lines))
            return false;
    } else {
        return false;
    }

    QString operand;
    switch (firstBadCall(lines, operand)) {
    case 1: appendError(tr("LIB file %1 load failed .").arg(operand)); return false;
    case 2: {
        int row = -1, column = -1;
        if (m_codeMode == CODE_LD)
            m_tableView->findText(operand, row, column);
        else
            listEditor()->findTextLine(operand, row, column);
        const QString missing = tr("Subroutine %1 is missing .").arg(operand);
        appendError(row < 0 ? missing
                            : tr("Row [%1] cloumn [%2] error: ").arg(row).arg(column) + missing);
        return false;
    }
    case 3: {
        int row = -1, column = -1;
        const QString mnemonic = operand.section(QLatin1Char(' '), 0, 0);
        if (m_codeMode == CODE_LD)
            m_tableView->findText(mnemonic, row, column);
        else
            listEditor()->findTextLine(mnemonic, row, column);
        const project *p = project::instance();
        const QString refused = tr("%1: the PLC type %2 does not offer this instruction .")
                                    .arg(operand, p ? p->plcType() : QString());
        appendError(row < 0 ? refused
                            : tr("Row [%1] cloumn [%2] error: ").arg(row).arg(column) + refused);
        return false;
    }
    default: break;
    }
    reportStepCount(lines, m_codeMode == CODE_LD ? m_tableView->windowTitle()
                                                 : listEditor()->windowTitle());
    return true;
}

void programWnd::reportStepCount(const QStringList &lines, const QString &title)
{
    m_stlList.clear();
    // The label line: the shown editor's title, which the conversion gave an interrupt
    // program's pointer ("INT_5(I005)").
    if (title != QLatin1String("MAIN"))
        m_stlList << title;
    bool fend = false, sret = false, iret = false;
    m_stlList.reserve(lines.size() + 2);
    for (const QString &line : lines) {
        // Most lines are none of these; their first letter says so without a compare.
        const QChar head = line.isEmpty() ? QChar() : line.at(0);
        if ((head == QLatin1Char('E') && line == QLatin1String("END")) ||
            (head == QLatin1Char('/') && line.startsWith(QLatin1String("//"))))
            continue;
        m_stlList << line;
        if (head == QLatin1Char('F'))
            fend = fend || line.startsWith(QLatin1String("FEND"));
        else if (head == QLatin1Char('S'))
            sret = sret || line.startsWith(QLatin1String("SRET"));
        else if (head == QLatin1Char('I'))
            iret = iret || line.startsWith(QLatin1String("IRET"));
    }
    switch (m_programType) {
    case MainProgram:
    case ExtensionProgram:
        if (!fend && isLastOfItsKind())
            m_stlList << QStringLiteral("FEND");
        break;
    case Subroutine:
        if (!sret)
            m_stlList << QStringLiteral("SRET");
        break;
    case InterruptProgram:
        if (!iret)
            m_stlList << QStringLiteral("IRET");
        break;
    default: break;
    }
    // The count the download sends: the main program's share carries its END.
    m_stepCount = countSteps() + (m_programType == MainProgram && isLastOfItsKind()
                                      ? stepsOfLine(QStringLiteral("END"))
                                      : 0);
    if (g_outputDock)
        g_outputDock->appendToLastLine(tr("(%1 Step)").arg(m_stepCount));
}

int programWnd::stepsOfLine(const QString &line)
{
    return programTextEdit::stepsOfListLine(line);
}

int programWnd::closingSteps() const
{
    if ((m_programType != MainProgram && m_programType != ExtensionProgram) || !isLastOfItsKind())
        return 0;
    const int fend = stepsOfLine(QStringLiteral("FEND"));
    return m_programType == MainProgram ? fend + stepsOfLine(QStringLiteral("END")) : fend;
}

int programWnd::countSteps() const
{
    int total = 0;
    for (const QString &line : m_stlList)
        total += stepsOfLine(line);
    return total;
}

void programWnd::getStlList(QStringList &out, int &steps) const
{
    out << m_stlList;
    steps += m_stepCount;
}
