// The program export file: every program, or one, as instruction-list text with a small
// header per program, and its import back into the project.
#include "middlewin.h"

#include "mdiwindowbase.h"

#include "csvreader.h"

#include "globalstate.h"
#include "outputdock.h"
#include "plc.h"
#include "programexchange.h"
#include "plainname.h"
#include "project.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "safefile.h"
#include "sharedtexts.h"
#include "userinteraction.h"
#include "waitprogress.h"

#include <algorithm>
#include <climits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItem>

namespace {

// An export file is text of a few programs; anything much larger is no such file.
constexpr qint64 kMaxExchangeFileSize = 32 * 1024 * 1024;
// The RZ60's program capacity in steps, the largest of any model, for a model whose
// capacity is not known. Every instruction line takes a step at least: a file of more
// instructions than the project's capacity, or of more than twice as many lines (notes
// and headers counted), holds no program its controller takes, and is refused as the
// count passes the limit, before anything is built.
constexpr qint64 kLargestProgramSteps = 4096000;

// The largest program capacity in steps of the open project's controller model.
qint64 projectProgramSteps(QString *model)
{
    const project *p = project::instance();
    const QList<qint32> choices = p ? PLC::capacityChoicesOf(p->plcType()) : QList<qint32>();
    if (model)
        *model = p ? p->plcType() : QString();
    return choices.isEmpty() ? kLargestProgramSteps
                             : *std::max_element(choices.cbegin(), choices.cend());
}

// Counts, piece by piece of the file, the lines that hold anything but white space and,
// among them, the instructions: the lines of a program's body (from "Network Stl
// Start" to the next line starting with "Program") that are no note ("//"). Every
// instruction takes one step at least. A line that goes on into the next piece is
// counted where it ends.
struct ProgramLineCounter
{
    qint64 lines = 0;
    qint64 instructions = 0;
    void add(const QByteArray &chunk)
    {
        for (const char c : chunk) {
            if (c == '\n') {
                endLine();
                continue;
            }
            // Enough of the line to know what it is.
            if (m_start.size() < 24)
                m_start += c;
            if (c != '\r' && c != ' ' && c != '\t')
                m_text = true;
        }
    }
    // The last line, when no line break ends it.
    void finish() { endLine(); }

private:
    void endLine()
    {
        if (m_text) {
            ++lines;
            if (m_start.startsWith("Network Stl Start"))
                m_inBody = true;
            else if (m_start.startsWith("Program"))
                m_inBody = false;
            else if (m_inBody && !m_start.trimmed().startsWith("//") &&
                     !m_start.startsWith("ModeType") && !m_start.startsWith("rowCount"))
                ++instructions;
        }
        m_start.clear();
        m_text = false;
    }
    QByteArray m_start;
    bool m_text = false;
    bool m_inBody = false;
};

// The windows the export file exchanges: the project's stand-alone programs, which on
// the models that keep their programs as function blocks are the function-block windows
// (function blocks among them).
bool isExchangedProgram(const MdiWindowBase *w)
{
    return w && (controllerCapabilities().functionBlockPrograms
                     ? w->getWndType() == tv::wndkinds::programKind()
                     : tv::wndkinds::has(w, WndStandaloneProgram));
}

// A program whose content is withheld from the user (blocked, or the project opened
// without its password).
bool isBlocked(MdiWindowBase *w)
{
    const ProgramWndOps *ops = w ? programOps(w) : nullptr;
    return ops && ops->lockState() != 0;
}

WND_TYPE exchangedProgramKind()
{
    return controllerCapabilities().functionBlockPrograms
               ? tv::wndkinds::programKind()
               : tv::wndkinds::kindWith(WndStandaloneProgram);
}

} // namespace

// A program name from a file or the controller becomes a window, an index entry and an
// element file name: it stays in the project folder, is packed with the project (no
// hidden file), and carries none of the index's own markers ("###" marks extension
// programs and function blocks, "$$$" the lock state).
bool MiddleWin::isUsableProgramName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\\\:*<>|\"?/\\s]{1,24}$"));
    // A leading dot is a name like any other: a rename takes it and the save keeps it.
    if (!tv::givenNameRefusal(name).isEmpty() || !plain.match(name).hasMatch() ||
        name.contains(QLatin1String("###")) || name.contains(QLatin1String("$$$")))
        return false;
    for (const QChar c : name)
        if (!c.isPrint())
            return false;
    return true;
}

// The name an imported program takes in this project, empty when the project cannot
// keep it: interrupt programs are INT_n on the RZ50 series and INT_n(Innn) elsewhere,
// a bare INT_n becoming INT_n(Innn) as the tree shows it.
static QString importedProgramName(const QString &name)
{
    if (!MiddleWin::isUsableProgramName(name))
        return QString();
    if (!name.startsWith(QLatin1String("INT_")))
        return name;
    static const QRegularExpression bare(QStringLiteral("^INT_(\\d{1,3})$"));
    static const QRegularExpression full(QStringLiteral("^INT_(\\d{1,3})\\(I\\d{3}\\)$"));
    if (!controllerCapabilities().interruptPointerInName)
        return bare.match(name).hasMatch() ? name : QString();
    if (full.match(name).hasMatch())
        return name;
    if (!bare.match(name).hasMatch())
        return QString();
    return QStringLiteral("%1(I%2)").arg(name).arg(name.mid(4).toInt(), 3, 10, QLatin1Char('0'));
}

void MiddleWin::setProjectTreeView(ProjectTreeView *view)
{
    m_treeView = view;
}

void MiddleWin::onExportProgram(bool isAllProgram, QString title)
{
    const project *p = project::instance();
    QStringList banner{tr("------------ Tolvex : Project(%1) Export message ------------")
                           .arg(p ? p->name() : QString()),
                       tr("Start compile...")};
    if (m_outputDock)
        m_outputDock->showMessages(true, banner);
    {
        // The check of a large project shows its progress; Cancel there ends the export.
        tv::GuiWorkProgress checking(tr("Compiling programs ..."));
        if (!(isAllProgram ? checkAllPrograms() : checkProgram(title))) {
            if (m_outputDock)
                m_outputDock->appendMessage(checking.wasCancelled() ? tr("Export cancelled .")
                                                                    : tr("Export failed ."));
            return;
        }
    }
    const QString path = tv::ui::getSaveFileNameWithSuffix(
        this, tr("Export Program"), sourceFolderPath(), QStringLiteral("Files (*.pgm)"),
        {QStringLiteral(".pgm")});
    if (path.isEmpty())
        return;

    QList<MdiWindowBase *> windows;
    // A blocked program's content is withheld, as its window withholds it: it is left
    // out of the file, and the dock names it.
    QStringList leftOut;
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        if (!isExchangedProgram(w))
            continue;
        if (isAllProgram ? true : w->getWndName() == title) {
            if (isBlocked(w)) {
                leftOut << tr("The program %1 is blocked and was left out of the export .")
                               .arg(w->getWndName());
                if (!isAllProgram)
                    break;
                continue;
            }
            if (w->getWndName() == QLatin1String("MAIN"))
                windows.prepend(w);
            else
                windows << w;
            if (!isAllProgram)
                break;
        }
    }
    QStringList lines;
    tv::GuiWorkProgress work(tr("Exporting programs ..."));
    for (int i = 0; i < windows.size(); ++i) {
        MdiWindowBase *w = windows.at(i);
        if (!work.progress(i, windows.size())) {
            // Nothing is written: the file keeps what it held.
            if (m_outputDock)
                m_outputDock->appendMessage(tr("Export cancelled ."));
            return;
        }
        auto *ops = dynamic_cast<ProgramExchangeOps *>(w);
        if (!ops || !ops->exportProgram(lines)) {
            // Nothing is written: the file keeps what it held.
            if (m_outputDock)
                m_outputDock->appendMessage(tr("Export failed ."));
            return;
        }
    }
    if (m_outputDock)
        m_outputDock->appendErrors(leftOut);
    if (lines.isEmpty()) {
        if (m_outputDock)
            m_outputDock->appendMessage(tr("No program was exported ."));
        return;
    }
    lines.prepend(isAllProgram ? QStringLiteral("AllProgram") : QStringLiteral("SignalProgram"));
    QString text;
    for (const QString &line : qAsConst(lines))
        text += line + QLatin1Char('\n');
    // GB2312 as peers read it, or UTF-8 after its mark where GB2312 lacks a character;
    // the reader takes both.
    const bool written = tv::writeFileSafely(path, tv::csv::encodeText(text));
    if (m_outputDock)
        m_outputDock->appendMessage(written ? tr("Export succeed .") : tr("Export failed ."));
}

void MiddleWin::removeImportedProgram(MdiWindowBase *program)
{
    const QString name = program->getWndName();
    if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data())) {
        ProjectTreeModel *model = tree->getModel();
        QStandardItem *node = model ? model->programBlockNode() : nullptr;
        QStandardItem *folder = model ? model->functionBlockFolder() : nullptr;
        QStandardItem *item = nullptr;
        for (QStandardItem *parent : {node, folder})
            for (int r = 0; parent && !item && r < parent->rowCount(); ++r)
                if (parent->child(r) != folder && parent->child(r)->text() == name)
                    item = parent->child(r);
        if (item)
            model->removeProgramItem(item->index());
    }
    removeMiddleContent(name, program->getWndType());
}

void MiddleWin::onImportProgram()
{
    const QString path = tv::ui::getOpenFileName(this, tr("Import Program"), sourceFolderPath(),
                                                 QStringLiteral("Files (*.pgm)"));
    if (path.isEmpty())
        return;
    // A refused file changes nothing; the dock says why.
    auto failed = [this](const QString &why) {
        if (m_outputDock)
            m_outputDock->showMessages(true, {tr("Import failed ."), why});
    };
    auto cancelled = [this] {
        if (m_outputDock)
            m_outputDock->showMessages(true, {tr("Import cancelled .")});
    };
    const QString shownPath = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        failed(tr("The file %1 does not exist.").arg(shownPath));
        return;
    }
    if (file.size() > kMaxExchangeFileSize) {
        constexpr qint64 mb = 1024 * 1024;
        failed(tr("The file %1 is %2 MB, larger than the %3 MB a program export file may have.")
                   .arg(shownPath)
                   .arg((file.size() + mb - 1) / mb)
                   .arg(kMaxExchangeFileSize / mb));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        failed(tr("The file %1 cannot be read: %2").arg(shownPath, file.errorString()));
        return;
    }
    tv::GuiWorkProgress work(tr("Importing programs ..."));
    QStringList lines;
    {
        // The file is counted before any of it is kept, and refused as soon as it holds
        // more than the project's controller takes: a file of millions of lines builds
        // no program of millions of steps first.
        QString model;
        const qint64 steps = projectProgramSteps(&model);
        ProgramLineCounter text;
        QByteArray chunk;
        bool atEnd = false;
        while (!atEnd) {
            chunk = file.read(1 << 16);
            atEnd = chunk.isEmpty();
            if (atEnd)
                text.finish();
            else
                text.add(chunk);
            if (text.instructions > steps) {
                failed(tr("The file %1 holds more than %2 instructions: the largest %3 "
                          "program has %2 steps, and every instruction takes one at least.")
                           .arg(shownPath)
                           .arg(steps)
                           .arg(model));
                return;
            }
            if (text.lines > 2 * steps) {
                failed(tr("The file %1 holds more than %2 lines of text, more than an import "
                          "into this project takes (twice the %3 steps of the largest %4 "
                          "program).")
                           .arg(shownPath)
                           .arg(2 * steps)
                           .arg(steps)
                           .arg(model));
                return;
            }
            if (!work.step()) {
                cancelled();
                return;
            }
        }
        if (!file.seek(0)) {
            failed(tr("The file %1 cannot be read: %2").arg(shownPath, file.errorString()));
            return;
        }
        // Runs of empty lines are kept as one (below): the list is made at its size once,
        // as grown line by line each growth copies it whole while the loop waits.
        lines.reserve(int(qMin<qint64>(2 * text.lines + 2, INT_MAX / 2)));
    }
    // Decoded as the table files are: the encoding a mark names, UTF-8 where the bytes
    // can only be UTF-8, else GB2312 (as the export writes). The size is bounded above.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failed(tr("The file %1 cannot be read: %2").arg(shownPath, file.errorString()));
        return;
    }
    QString decoded = tv::csv::decodeBytes(bytes, tv::csv::eightBitCodec());
    // Equal lines share one text: the file's lines are held whole until they are parsed.
    SharedTexts texts;
    for (int at = 0; at < decoded.size();) {
        int end = decoded.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = decoded.size();
        QString line = decoded.mid(at, end - at);
        at = end + 1;
        // A line ends at a line feed, a carriage return before it included.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!work.step()) {
            cancelled();
            return;
        }
        // An empty line means the same to the reader once or a million times over.
        if (line.isEmpty() && !lines.isEmpty() && lines.last().isEmpty())
            continue;
        texts.share(line);
        lines << line;
    }
    file.close();
    texts.clear();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The whole file is checked before anything changes.
    QList<ProgramExchangeBlock> blocks;
    bool all = false;
    const ProgramExchangeRead read = parseProgramExchange(
        lines, nullptr, [&work] { return work.step(); }, blocks, all);
    tv::releaseResponsively(lines);
    if (read == ProgramExchangeRead::Cancelled) {
        cancelled();
        return;
    }
    if (read != ProgramExchangeRead::Ok) {
        failed(tr("The file is not a program export file, or it is damaged."));
        return;
    }
    // Every name must be one the project can keep, once, before anything changes.
    QStringList taken;
    for (ProgramExchangeBlock &block : blocks) {
        const QString name = importedProgramName(block.name);
        const QString refused = name.isEmpty() ? tr("The program name \"%1\" cannot be used .")
                                : taken.contains(name) ? tr("The program \"%1\" appears twice .")
                                                       : QString();
        if (!refused.isEmpty()) {
            if (m_outputDock)
                m_outputDock->showMessages(true, {tr("Import failed ."), refused.arg(block.name)});
            return;
        }
        block.name = name;
        taken << name;
    }

    QList<MdiWindowBase *> programs;
    for (MdiWindowBase *w : qAsConst(m_wndList)) {
        if (!isExchangedProgram(w))
            continue;
        if (w->getWndName() == QLatin1String("MAIN"))
            programs.prepend(w);
        else
            programs << w;
    }
    for (MdiWindowBase *w : qAsConst(programs))
        if (w->getWndName() != QLatin1String("MAIN") && isSubWindow(w))
            w->close();

    QStringList names, keptAsList;
    // Cancel stops after the program being loaded: the ones loaded stay, the others
    // keep what they held, and none is removed.
    int imported = 0;
    for (ProgramExchangeBlock &block : blocks) {
        if (!work.progress(imported, blocks.size()))
            break;
        ++imported;
        names << block.name;
        MdiWindowBase *target = nullptr;
        bool made = false;
        for (MdiWindowBase *w : qAsConst(programs))
            if (w->getWndName() == block.name) {
                target = w;
                break;
            }
        // A blocked program is neither shown nor exported: an import does not replace
        // what the user cannot see.
        if (isBlocked(target)) {
            keptAsList << tr("The program %1 is blocked and was not imported .").arg(block.name);
            block.body = QStringList();
            continue;
        }
        if (!target) {
            // A new program whose body declares variables is a function block.
            const bool isBlock = controllerCapabilities().functionBlockPrograms &&
                                 block.body.value(0).startsWith(QLatin1String("CREATE_VAR"));
            target = makeWnd(exchangedProgramKind(), block.name, isBlock ? 10003 : 0);
            if (!target)
                continue;
            made = true;
            target->initWnd();
            registerWnd(target);
            // A second block of the same new name goes to this window too.
            programs << target;
            if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data())) {
                if (isBlock)
                    tree->addProgramItem(block.name, ProjectTreeModel::FunctionBlockKind);
                else
                    tree->addProgramItem(block.name);
            }
        }
        if (auto *ops = dynamic_cast<ProgramExchangeOps *>(target)) {
            const QString kept =
                ops->importProgram(block.mode, block.comment, std::move(block.body));
            if (!kept.isEmpty())
                keptAsList
                    << tr("The program %1 was kept as instruction list: %2").arg(block.name, kept);
        }
        // A program the import made is taken out again when Cancel was pressed while it
        // loaded, even by a window whose load does not stop half-way (a function block).
        if (made)
            work.lookAtCancel();
        if (work.wasCancelled()) {
            // Stopped inside the program: it keeps what it held, and one the import made
            // goes again.
            --imported;
            names.removeLast();
            if (made)
                removeImportedProgram(target);
            break;
        }
        // Its text is in the program now; the next one is read without it.
        block.body = QStringList();
    }
    if (work.wasCancelled()) {
        if (m_outputDock)
            m_outputDock->showMessages(true,
                                       {tr("Import cancelled : %1 of %2 programs were imported .")
                                            .arg(imported)
                                            .arg(blocks.size())});
        return;
    }
    if (all) {
        // Function blocks the file lacks stay: the tree's program list does not hold
        // them, and a program may still call them.
        const QStringList blocks = functionBlockWindowNames();
        const QList<MdiWindowBase *> registry = m_wndList;
        for (int i = registry.size() - 1; i >= 0; --i) {
            MdiWindowBase *w = registry.at(i);
            if (isExchangedProgram(w) && w->getWndName() != QLatin1String("MAIN") &&
                !names.contains(w->getWndName()) && !blocks.contains(w->getWndName()) &&
                !isBlocked(w))
                removeMiddleContent(w->getWndName(), w->getWndType());
        }
        QStringList programNames;
        for (const QString &name : qAsConst(names))
            if (!blocks.contains(name))
                programNames << name;
        // Blocked programs are never in an export file: they stay, and so do their items.
        for (MdiWindowBase *w : qAsConst(m_wndList))
            if (isExchangedProgram(w) && isBlocked(w) && !programNames.contains(w->getWndName()))
                programNames << w->getWndName();
        if (auto *tree = qobject_cast<ProjectTreeView *>(m_treeView.data()))
            tree->syncProgramItems(programNames);
    }
    if (m_outputDock) {
        m_outputDock->showMessages(true, {tr("Import succeed .")});
        for (const QString &line : qAsConst(keptAsList))
            m_outputDock->appendError(line);
    }
}
