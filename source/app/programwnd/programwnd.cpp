#include "programwnd.h"

#include "editmenuhooks.h"
#include "ladderdata.h"
#include "middlewin.h"
#include "networkconversion.h"
#include "outputdock.h"
#include "plainname.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "project.h"
#include "safefile.h"
#include "userinteraction.h"
#include "waitprogress.h"
#include "wscrollbar.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTextDocument>
#include <QUndoStack>
#include <spdlog/spdlog.h>

#include <unistd.h>

namespace {

EditMenuHooks *g_editMenu = nullptr;

// A program name that stays inside the project folder.
bool isPlainName(const QString &name)
{
    return tv::isPlainFileName(name);
}

// The text of a line in the editor: comments green, the rest black; "ASC" with one
// operand gets its tab after the mnemonic.
QString editorLine(QString line)
{
    if (line.startsWith(QLatin1String("ASC")) &&
        line.simplified().split(QLatin1Char(' ')).size() == 2)
        line.insert(3, QLatin1Char('\t'));
    return line;
}

// The file at source as the file target, which does not exist yet: a second name for the
// same bytes when both lie on one file system, a copy otherwise.
bool linkOrCopy(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target) &&
        ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile in(source);
    return in.open(QIODevice::ReadOnly) && tv::writeFileSafely(target, in.readAll());
}

} // namespace

void programWnd::setDefaultEditMenu(EditMenuHooks *menu)
{
    g_editMenu = menu;
}

EditMenuHooks *programWnd::defaultEditMenu()
{
    return g_editMenu;
}

int programWnd::programTypeOf(const QString &name, bool extensionSuffix, QString *shortName)
{
    if (name.startsWith(QLatin1String("MAIN"), Qt::CaseInsensitive))
        return MainProgram;
    if (name.startsWith(QLatin1String("Extension_"), Qt::CaseInsensitive))
        return ExtensionProgram;
    if (extensionSuffix) {
        for (const char *suffix : {"###EXT_1###", "###EXT_2###", "###EXT_3###"}) {
            if (name.endsWith(QLatin1String(suffix))) {
                if (shortName)
                    *shortName = name.left(name.length() - 11);
                return ExtensionProgram;
            }
        }
    }
    if (name.startsWith(QLatin1String("INT_"), Qt::CaseInsensitive))
        return InterruptProgram;
    return Subroutine;
}

programWnd::programWnd(const QString &name, QWidget *parent)
    : MdiWindowBase(name, parent)
{
    if (const project *p = project::instance())
        m_codeMode = p->codeMode();
    QString shortName;
    m_programType = programTypeOf(name, true, &shortName);
    if (!shortName.isEmpty())
        setWndName(shortName);
}

programWnd::programWnd(programWnd *source, const QString &name, QWidget *parent)
    : MdiWindowBase(name, parent)
{
    m_programType = programTypeOf(name, false, nullptr);
    if (source)
        m_codeMode = source->getCodeMode();
    initNewWnd();
    if (!source)
        return;
    if (m_codeMode == CODE_IL) {
        // A copy holds the source's lines alone, not a new program's note lines before them.
        listEditor()->clear();
        listEditor()->copyFrom(source->getTextEdit());
    } else {
        m_tableView->copyFrom(source->getTableView());
    }
}

programWnd::~programWnd()
{
    if (m_textEdit)
        m_textEdit->clearConvertedRows();
    delete m_tableView;
    delete m_textEdit;
    delete m_ladderPane;
}

void programWnd::buildWidgets(const QString &ladderName, const QString &listName)
{
    // A rebuild replaces the editors: the old ones go.
    if (m_textEdit)
        m_textEdit->clearConvertedRows();
    delete m_tableView;
    delete m_textEdit;
    delete m_ladderPane;
    m_tableView = nullptr;
    m_textEdit = nullptr;
    m_ladderPane = nullptr;
    delete m_splitter;
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_splitter = splitter;
    splitter->hide();
    m_ladderPane = new QWidget(splitter);
    auto *layout = new QHBoxLayout(m_ladderPane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new WScrollBar(m_ladderPane);
    m_tableView = new programTableView(bar, ladderName, m_ladderPane);
    m_tableView->setClosingSteps([this] { return closingSteps(); });
    // An edit counts even once a compile or a rebuild has cleared the stack.
    connect(m_tableView->undoStack(), &QUndoStack::indexChanged, this, [this] {
        if (m_tableView && m_tableView->undoStack()->count() > 0)
            m_kept.markEdited();
    });
    layout->addWidget(m_tableView);
    layout->addWidget(bar);
    m_ladderPane->setWindowTitle(m_tableView->windowTitle());
    // The list editor is made when the program is first wanted in that form (see
    // listEditor): a project keeps a window for every program read.
    m_listName = listName;
    m_tableView->setEditMenu(g_editMenu);
}

programTextEdit *programWnd::listEditor() const
{
    if (!m_textEdit && m_splitter) {
        auto *self = const_cast<programWnd *>(this);
        self->m_textEdit = new programTextEdit(m_listName, m_splitter);
        self->m_textEdit->setEditMenu(g_editMenu);
        connect(self->m_textEdit->document(), &QTextDocument::undoAvailable, self,
                [self](bool available) {
                    if (available)
                        self->m_kept.markEdited();
                });
    }
    return m_textEdit;
}

// A sub-window shows itself when its widget is shown, and a hidden one has no parent:
// showing the widget of a hidden window would put the window on the screen as a
// window of its own. The window's show event shows the widget when it is presented.
void programWnd::showLadder()
{
    setWidget(m_ladderPane);
    if (isVisible())
        m_ladderPane->show();
}

void programWnd::showInstructionList()
{
    setWidget(listEditor());
    if (isVisible())
        m_textEdit->show();
}

void programWnd::initWnd()
{
    const project *p = project::instance();
    // A window already built reads its file again at once.
    if (!p || !isPlainName(getWndName()) || m_tableView) {
        if (p)
            initWndFrom(p->workDir() + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm"),
                        p->password(), p->fileVersion());
        else
            initWndFrom(QString(), QString(), QString());
        return;
    }
    // A large project opens and closes at the speed of its files: the programs nobody
    // looks at are neither read nor freed.
    m_sourcePath = p->workDir() + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm");
    m_sourceName = getWndName();
    m_sourcePassword = p->password();
    m_sourceVersion = p->fileVersion();
    m_pending = true;
    m_checkedLines.clear();
}

void programWnd::load() const
{
    // A read cancelled with the opening stays undone: the opening closes the project,
    // and reading again here would replace the editors while they are being shown.
    if (!m_pending || m_readCancelled)
        return;
    auto *self = const_cast<programWnd *>(this);
    self->m_pending = false;
    // The file's header names the program as it was when written; a window renamed since
    // takes its new name once read.
    const QString shown = getWndName();
    self->readFrom(m_sourcePath, m_sourceName, m_sourcePassword, m_sourceVersion);
    if (shown != m_sourceName && !m_pending)
        self->setEditorTitles(shown);
    self->layOutCheckedLines();
}

int programWnd::codeMode() const
{
    load();
    return m_codeMode;
}

programTableView *programWnd::getTableView() const
{
    load();
    return m_tableView;
}

programTextEdit *programWnd::getTextEdit() const
{
    load();
    return listEditor();
}

QWidget *programWnd::ladderPane() const
{
    load();
    return m_ladderPane;
}

bool programWnd::keepsRefusedFile() const
{
    load();
    return m_kept.keeps();
}

void programWnd::initWndFrom(const QString &path, const QString &password,
                             const QString &fileVersion)
{
    m_pending = false;
    m_checkedLines.clear();
    m_readCancelled = false;
    readFrom(path, getWndName(), password, fileVersion);
}

void programWnd::readFrom(const QString &path, const QString &name, const QString &password,
                          const QString &fileVersion)
{
    buildWidgets(name, name);
    m_kept.release();
    const bool plainName = isPlainName(name);
    if (plainName && !path.isEmpty()) {
        if (programTextEdit::holdsListProgram(path, name, password, fileVersion) &&
            listEditor()->readProgramFrom(path, password, fileVersion)) {
            m_codeMode = CODE_IL;
            m_tableView->getNetworkData()->reset();
            m_tableView->refreshRows();
            showInstructionList();
            return;
        }
        QString note;
        const ladderData::ReadResult read =
            m_tableView->getNetworkData()->readProgramFrom(path, name, note, password, fileVersion);
        if (read == ladderData::ReadOk) {
            m_tableView->setProgramComment(note);
            m_tableView->refreshRows();
            m_codeMode = CODE_LD;
            showLadder();
            return;
        }
        if (read == ladderData::Cancelled) {
            // Left unread: a save hands the file on as it came, the next look reads it.
            m_sourcePath = path;
            m_sourceName = name;
            m_sourcePassword = password;
            m_sourceVersion = fileVersion;
            m_pending = true;
            m_readCancelled = true;
            m_tableView->refreshRows();
            m_codeMode = CODE_LD;
            showLadder();
            return;
        }
        if (listEditor()->readOlderProgramFrom(path, password)) {
            m_codeMode = CODE_IL;
            m_tableView->getNetworkData()->reset();
            m_tableView->refreshRows();
            showInstructionList();
            return;
        }
        // No reader took the file: the window opens empty, and the save hands the file
        // on as it came instead of replacing it with the empty program.
        QFile file(path);
        if (file.exists() && file.open(QIODevice::ReadOnly)) {
            m_kept.keepBytes(path, file.readAll(), QStringLiteral("no reader takes the file"));
            spdlog::warn("The program file of {} is unreadable; it is kept as it is",
                         name.toStdString());
            if (OutputDock *dock = outputDock()) {
                dock->appendError(
                    tr("The program file of %1 could not be read; the window shows an empty "
                       "program. The file is kept unchanged until the program is edited or "
                       "imported and saved.")
                        .arg(name));
                dock->showLatest();
            }
        }
    }
    m_tableView->getNetworkData()->reset();
    m_tableView->refreshRows();
    if (m_codeMode == CODE_IL)
        showInstructionList();
    else
        showLadder();
}

bool programWnd::initWndFromFile(const QString &libName)
{
    m_pending = false;
    m_checkedLines.clear();
    m_readCancelled = false;
    buildWidgets(libName, getWndName());
    if (listEditor()->loadFromLibFile(libName)) {
        m_codeMode = CODE_IL;
        m_tableView->getNetworkData()->reset();
        m_tableView->refreshRows();
        showInstructionList();
        return true;
    }
    if (!m_tableView->getNetworkData()->readLibraryFile(libName))
        return false;
    m_tableView->refreshRows();
    m_codeMode = CODE_LD;
    showLadder();
    return true;
}

void programWnd::initNewWnd()
{
    m_pending = false;
    m_checkedLines.clear();
    m_readCancelled = false;
    buildWidgets(getWndName(), getWndName());
    m_tableView->getNetworkData()->reset();
    m_tableView->refreshRows();
    if (m_codeMode == CODE_IL) {
        QStringList lines;
        for (int i = 0; i < 15; ++i)
            lines << QStringLiteral("//") + tr("Network Note");
        listEditor()->setStlText(lines);
        showInstructionList();
    } else {
        showLadder();
    }
}

bool programWnd::mayHandOn() const
{
    const project *p = project::instance();
    // The save writes the index of this version with the project's password: the file
    // is read back under both.
    return m_pending && p && getWndName() == m_sourceName && p->password() == m_sourcePassword &&
           m_sourceVersion == QLatin1String(project::kIndexVersion) &&
           QFileInfo(m_sourcePath).isFile();
}

bool programWnd::handOn(const QString &folder) const
{
    const QString target = folder + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm");
    if (QFileInfo(target) == QFileInfo(m_sourcePath))
        return true;
    if (linkOrCopy(m_sourcePath, target))
        return true;
    spdlog::error("The program file {} could not be handed on to {}", m_sourcePath.toStdString(),
                  target.toStdString());
    return false;
}

void programWnd::noteStackedEdits()
{
    if ((m_tableView && m_tableView->undoStack() && m_tableView->undoStack()->count() > 0) ||
        (m_textEdit && m_textEdit->document()->isUndoAvailable()))
        m_kept.markEdited();
}

bool programWnd::saveWnd(const QString &dir)
{
    if (m_pending && (mayHandOn() || m_readCancelled))
        return handOn(dir);
    load();
    noteStackedEdits();
    // Asked once: the window's program goes in place of the file that could not be read.
    if (!m_kept.mayReplace([this] {
            const project *p = project::instance();
            return p && p->replacesRefusedFile(this, project::RefusedFile::Program, getWndName());
        }))
        return m_kept.writeKept(dir + QLatin1Char('/') + getWndName() + QStringLiteral(".pgm"));
    if (m_codeMode == CODE_LD)
        return m_tableView->getNetworkData()->writeProgramFile(getWndName(),
                                                               m_tableView->programComment(), dir);
    if (m_codeMode == CODE_IL)
        return listEditor()->saveToFile(dir);
    return false;
}

void programWnd::undo()
{
    load();
    if (m_codeMode != CODE_LD)
        listEditor()->undo();
    else
        m_tableView->undo();
}

void programWnd::redo()
{
    load();
    if (m_codeMode != CODE_LD)
        listEditor()->redo();
    else
        m_tableView->redo();
}

void programWnd::resetMonitor()
{
    // A program never read was never monitored.
    if (m_pending)
        return;
    if (m_codeMode != CODE_LD)
        return;
    m_tableView->getNetworkData()->resetMonitorValues();
    m_tableView->viewport()->update();
}

void programWnd::getMonitorList(QList<VARIABLE> &list)
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->getMonitorList(list);
}

void programWnd::startMonitor()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->startMonitorTimer();
}

void programWnd::stopMonitor()
{
    if (m_pending)
        return;
    if (m_codeMode == CODE_LD)
        m_tableView->stopMonitor();
}

void programWnd::find(const QString &text, bool &found)
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->find(text, found);
    else if (m_codeMode == CODE_IL)
        listEditor()->find(text, found);
}

void programWnd::findAll(const QString &text, QList<FIND_RESULT> &hits)
{
    load();
    QList<QPair<int, int>> at;
    QString title;
    if (m_codeMode == CODE_LD) {
        m_tableView->findAll(text, at);
        title = m_tableView->windowTitle();
    } else if (m_codeMode == CODE_IL) {
        listEditor()->findAll(text, at);
        title = listEditor()->windowTitle();
    }
    for (const auto &p : qAsConst(at)) {
        FIND_RESULT r;
        r.wndType = getWndType();
        r.codeMode = m_codeMode;
        r.wndName = title;
        r.row = p.first;
        r.column = p.second;
        hits << r;
    }
}

void programWnd::replace(const QString &findText, const QString &replaceText, bool &done)
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->replace(findText, replaceText, done);
    else if (m_codeMode == CODE_IL)
        listEditor()->replace(findText, replaceText, done);
}

void programWnd::replaceAll(const QString &findText, const QString &replaceText, bool &done)
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->replaceAll(findText, replaceText, done);
    else if (m_codeMode == CODE_IL)
        listEditor()->replaceAll(findText, replaceText, done);
}

void programWnd::gotoPos(int row, int column)
{
    load();
    if (m_codeMode != CODE_LD)
        listEditor()->gotoPos(row, column);
    else
        m_tableView->gotoPos(row, column);
}

void programWnd::toStartPosRow()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->toStartPosRow();
}

void programWnd::toEndPosRow()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->toEndPosRow();
}

void programWnd::toStartPosAll()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->toStartPosAll();
}

void programWnd::toEndPosAll()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->toEndPosAll();
}

void programWnd::applyDisplaySettings(int width, int height, const QString &registerFont,
                                      int registerSize, const QString &noteFont, int noteSize)
{
    if (!m_tableView)
        return;
    QString reg = registerFont, note = noteFont;
    m_tableView->applyDisplaySettings(width, height, reg, registerSize, note, noteSize);
}

int programWnd::getStepCount()
{
    load();
    const int own =
        m_codeMode == CODE_LD ? m_tableView->getStepCount() : listEditor()->getStepCount();
    return own + (isLastOfItsKind() ? 1 : 0);
}

void programWnd::getProgramStl(QStringList &lines, int &count)
{
    lines << m_stlList;
    count += m_stlList.size();
}

void programWnd::gotoStep(int step)
{
    load();
    if (m_codeMode != CODE_LD)
        listEditor()->gotoStep(step);
    else
        m_tableView->gotoStep(step);
}

void programWnd::gotoErrorPos(int, int row, int column)
{
    load();
    if (m_codeMode != CODE_LD)
        listEditor()->showErrorPos(row);
    else
        m_tableView->gotoPos(row, column);
}

void programWnd::gotoNetworkPos(int, int row, int column)
{
    gotoPos(row, column);
}

void programWnd::replaceOperand(const OperandRename &rename)
{
    load();
    // The view shown holds the program: the list in list mode, the ladder otherwise.
    if (m_codeMode == CODE_IL) {
        listEditor()->replaceOperand(rename);
        if (m_tableView)
            m_tableView->renameClipboard(rename);
    } else {
        m_tableView->replaceOperand(rename);
    }
}

void programWnd::writeRegister()
{
    load();
    if (m_codeMode == CODE_LD)
        m_tableView->writeRegOfCurrentElement();
}

void programWnd::setEditorTitles(const QString &name)
{
    load();
    m_tableView->setWindowTitle(name);
    m_listName = name;
    if (m_textEdit)
        m_textEdit->setWindowTitle(name);
    m_ladderPane->setWindowTitle(name);
}

void programWnd::showEvent(QShowEvent *event)
{
    load();
    MdiWindowBase::showEvent(event);
}

void programWnd::nameChanged()
{
    // Read first: a program read later would take the file as it was and forget the rename.
    load();
    m_kept.markEdited();
}

void programWnd::changeEvent(QEvent *event)
{
    MdiWindowBase::changeEvent(event);
    // Only a new window name counts: the window also takes over the title its shown
    // editor gives itself (an interrupt program's "INT_5(I005)" during a conversion).
    if (event->type() == QEvent::WindowTitleChange && m_tableView && m_ladderPane &&
        windowTitle() == getWndName())
        setEditorTitles(getWndName());
}

bool programWnd::ladderFromConverted(bool mayStop)
{
    const bool built = m_tableView->buildFromStl(listEditor()->convertedNetworks(), false, mayStop);
    listEditor()->clearConvertedRows();
    return built;
}

bool programWnd::switchCodeMode(int mode)
{
    load();
    // The switch clears the stacks: what they held still counts, and so does the switch.
    noteStackedEdits();
    if (mode == CODE_LD) {
        QStringList lines;
        if (!listEditor()->buildStlList(true, lines)) {
            listEditor()->clearConvertedRows();
            return false;
        }
        const quint64 fingerprint = programTableView::layoutFingerprint(lines);
        if (ladderFromConverted())
            m_tableView->noteLaidOutFrom(fingerprint);
        showLadder();
    } else if (mode == CODE_IL) {
        listEditor()->clear();
        QStringList lines;
        if (!m_tableView->convertToStl(lines, true))
            return false;
        QStringList shown;
        for (const QString &line : qAsConst(lines))
            shown << editorLine(line);
        listEditor()->setStlText(shown);
        listEditor()->document()->clearUndoRedoStacks();
        if (g_editMenu) {
            g_editMenu->setUndoEnabled(false);
            g_editMenu->setRedoEnabled(false);
        }
        showInstructionList();
    }
    if (mode != m_codeMode)
        m_kept.markEdited();
    m_codeMode = mode;
    return true;
}

bool runCodeModeConversion(OutputDock *dock, const QString &projectName,
                           const std::function<bool()> &convert)
{
    if (dock) {
        dock->showMessages(
            true, {QObject::tr("------------ Tolvex : Project(%1) Convert message ------------")
                       .arg(projectName),
                   QObject::tr("Start conversion...")});
        // The converter's error lines go to the same dock.
        const auto sink = [dock](const QString &text, bool isError) {
            if (isError)
                dock->appendError(text);
            else
                dock->appendMessage(text);
        };
        programTextEdit::setOutputSink(sink);
        programTableView::setOutputSink(sink);
    }
    const bool ok = convert && convert();
    if (dock) {
        programTextEdit::setOutputSink({});
        programTableView::setOutputSink({});
        dock->appendMessage(ok ? QObject::tr("Convert succeed .")
                               : QObject::tr("Convert failed ."));
    }
    return ok;
}

bool switchProgramCodeMode(MdiWindowBase *window, int mode, OutputDock *dock,
                           const QString &projectName)
{
    auto *program = qobject_cast<programWnd *>(window);
    if (!program)
        return false;
    return runCodeModeConversion(dock, projectName,
                                 [program, mode] { return program->switchCodeMode(mode); });
}

void programWnd::editProperty(const QString &text)
{
    load();
    Q_UNUSED(text)
    // The note goes into the program's file; it has no undo step of its own.
    if (m_codeMode != CODE_LD) {
        const QString before = listEditor()->comment();
        listEditor()->editProperty();
        if (listEditor()->comment() != before)
            m_kept.markEdited();
    } else {
        const QString before = m_tableView->programComment();
        m_tableView->editProperty();
        if (m_tableView->programComment() != before)
            m_kept.markEdited();
    }
}

bool programWnd::exportProgram(QStringList &out)
{
    load();
    if (m_codeMode == CODE_IL)
        return listEditor()->exportText(out);
    if (m_codeMode != CODE_LD)
        return false;
    QStringList lines;
    if (!m_tableView->convertToStl(lines, false) || lines.isEmpty())
        return false;
    m_tableView->exportNetworkText(lines);
    out << lines;
    return true;
}

void programWnd::showListAfterUpload()
{
    showInstructionList();
    m_codeMode = CODE_IL;
    emit codeModeShown(getWndType(), CODE_IL, getWndName());
}

void programWnd::loadUploadedStl(const QStringList &lines)
{
    load();
    m_kept.markEdited();
    const bool filled = listEditor()->loadStl(lines);
    if (!filled) {
        if (m_codeMode == CODE_LD)
            showListAfterUpload();
        return;
    }
    QStringList parsed;
    if (m_codeMode == CODE_IL) {
        listEditor()->buildStlList(false, parsed);
        listEditor()->clearConvertedRows();
        return;
    }
    if (listEditor()->buildStlList(true, parsed)) {
        ladderFromConverted();
    } else {
        listEditor()->clearConvertedRows();
        showListAfterUpload();
    }
}

bool programWnd::rebuildWidgets(const QStringList &lines)
{
    m_pending = false;
    m_checkedLines.clear();
    m_readCancelled = false;
    buildWidgets(getWndName(), getWndName());
    m_tableView->resetContent();
    listEditor()->setPlainText(lines.join(QLatin1Char('\n')));
    showInstructionList();
    m_codeMode = CODE_IL;
    return switchCodeMode(CODE_LD);
}

QString programWnd::importProgram(int modeType, const QString &comment, QStringList lines)
{
    load();
    if (modeType != 0 && modeType != 1)
        return QString();
    if (m_codeMode != CODE_IL && std::all_of(lines.cbegin(), lines.cend(), [](const QString &line) {
            tv::GuiWorkProgress::keepResponsive();
            return programTextEdit::isOneDocumentLine(line);
        })) {
        // The ladder is built from the lines themselves: a large program is never held
        // as the editor's document of its text beside the ladder it becomes.
        bool converted = false;
        quint64 fingerprint = 0;
        {
            QStringList collected;
            converted = listEditor()->buildStlListFrom(lines, collected);
            if (converted)
                fingerprint = programTableView::layoutFingerprint(collected);
        }
        // Cancel pressed while the lines converted: the program stays as it was.
        if (!tv::GuiWorkProgress::stepRunning()) {
            listEditor()->clearConvertedRows();
            return QString();
        }
        if (converted) {
            // The converted networks hold the program now: its text goes before the
            // ladder is laid out from them.
            tv::releaseResponsively(lines);
            listEditor()->clear();
            if (!ladderFromConverted(true))
                return QString();
            m_tableView->noteLaidOutFrom(fingerprint);
            m_kept.markEdited();
            showLadder();
            m_tableView->setComment(comment);
            return QString();
        }
        m_kept.markEdited();
        listEditor()->clearConvertedRows();
        listEditor()->setStlText(lines);
        return keepAsList(comment);
    }
    m_kept.markEdited();
    listEditor()->setStlText(lines);
    if (m_codeMode == CODE_IL) {
        listEditor()->setComment(comment);
        return QString();
    }
    if (switchCodeMode(CODE_LD)) {
        m_tableView->setComment(comment);
        return QString();
    }
    listEditor()->clearConvertedRows();
    return keepAsList(comment);
}

// A line that does not convert: the program stays the list it was given (the ladder
// view still shows the old program, which a save would write instead).
QString programWnd::keepAsList(const QString &comment)
{
    listEditor()->setComment(comment);
    showListAfterUpload();
    QStringList collected;
    const QString error = listEditor()->collectStlLines(collected);
    return error.isEmpty() ? tr("it does not convert to ladder .") : error;
}

void registerProgramWindow()
{
    MiddleWin::setWndFactory(WND_PROGRAM, [](const WndRequest &r) -> MdiWindowBase * {
        if (auto *source = qobject_cast<programWnd *>(r.source))
            return new programWnd(source, r.name, nullptr);
        return new programWnd(r.name, nullptr);
    });
}
