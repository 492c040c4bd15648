// The File menu's program library commands: add the active program as an entry,
// import entry files into the library folder, export entries out of it.
#include "actionfile.h"

#include "addtoprolibdlg.h"
#include "mainwindow.h"

#include "globalstate.h"
#include "middlewin.h"
#include "project.h"
#include "safefile.h"
#include "theapp.h"
#include "userinteraction.h"
#include "wndtype.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

constexpr int kRzc7Limit = 64;
// Entry files are small; a larger file is no library entry.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

// The chained arg() calls fill the lowest remaining marker first: 64 goes to %1 and
// kProgramLibraryLimit to %2, so their order matters.
QString fullText()
{
    return QObject::tr("Program library is full. \nFor RZC7, max count is %1. \nFor RZC9, max "
                       "count is %2.")
        .arg(kRzc7Limit)
        .arg(ActionFile::kProgramLibraryLimit);
}

// Copies source over target through a temporary file, so that a failed copy leaves an
// existing target as it was.
bool copyEntry(const QString &source, const QString &target, QString &error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // The size is tested before readAll() so that an oversized file is never loaded into memory. A
    // file of exactly 67108864 bytes still passes.
    if (in.size() > kMaxEntryBytes) {
        error = QObject::tr("The file is too large.");
        return false;
    }
    return tv::writeFileSafely(target, in.readAll(), &error);
}

// Canonical paths resolve links and dot segments, so two spellings of one file compare equal. Both
// files must exist, because a missing file has an empty canonical path and two missing files would
// otherwise match.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// An empty list shows nothing, so callers can pass their list on without testing it.
void reportCopyFailures(QWidget *parent, const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    tv::ui::warning(parent, QObject::tr("Warning"),
                    QObject::tr("These files could not be copied:") + QLatin1Char('\n') +
                        failures.join(QLatin1Char('\n')));
}

} // namespace

// The count is the number of entries about to be added. With one place left, 1 passes and 2 does
// not; 0 only asks whether the folder already exceeds the limit. Each call also refreshes the
// dock.
bool ActionFile::canAddToProgramLibrary(int count)
{
    // The limit is about the folder: files put there behind the dock's back count too,
    // so the dock reads it again before it is asked.
    reloadProgramLibrary();
    QStringList names;
    getProgramLibraryNames(names);
    return names.size() + count <= kProgramLibraryLimit;
}

void ActionFile::slotAddToProgLib()
{
    MainWindow *w = theApp::mainWindow();
    const project *p = project::instance();
    if (!w || !p)
        return;
    if (p->codeMode() == 2) {
        tv::ui::information(w, tr("Tip"), tr("SFC project does not support program library."));
        return;
    }
    MiddleWin *area = w->middleWin();
    // The current window stays current while another top-level window has the focus.
    if (!area || !area->currentSubWindow()) {
        tv::ui::information(w, tr("Tip"), tr("No acitive program table"));
        return;
    }
    // Asked before the name dialog, so nobody types a name for an entry that has no room.
    if (!canAddToProgramLibrary(1)) {
        tv::ui::information(w, tr("Tip"), fullText());
        return;
    }
    addToProLibDlg dlg(tr("Add to program library"), w);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    QString name = dlg.name();
    // The prefix is added first and the whole name is put in upper case after it: "pump" becomes
    // "LIB_pump" and then "LIB_PUMP".
    if (!name.startsWith(QLatin1String("LIB_")))
        name = QStringLiteral("LIB_%1").arg(name);
    name = name.toUpper();
    const QString folder = programLibraryPath();
    // mkpath() creates missing parent folders and also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return;
    const QString file = name + QLatin1String(".plb");
    // An existing entry is never replaced here, unlike in the import, which asks.
    if (QFileInfo::exists(folder + QLatin1Char('/') + file)) {
        tv::ui::warning(w, tr("Warning"), tr("\"%1\"\nFile already exist").arg(file));
        return;
    }
    if (!tv::wndkinds::has(area->getCurrentWndType(), WndStandaloneProgram)) {
        tv::ui::information(w, tr("Tip"), tr("Current table cannot add to program library."),
                            QMessageBox::Close);
        return;
    }
    // The name goes in without folder or suffix, while the check above used the full file name.
    // The dock is read again only after a success.
    if (project::instance()->compileCurrentWindowTo(name)) {
        reloadProgramLibrary();
        return;
    }
    tv::ui::information(w, tr("Tip"), tr("Adding current table to program library failed."),
                        QMessageBox::Close);
}

void ActionFile::slotImportToProgLib()
{
    MainWindow *w = theApp::mainWindow();
    if (!canAddToProgramLibrary(0)) {
        tv::ui::information(w, tr("Tip"), fullText());
        return;
    }
    const QStringList files = tv::ui::getOpenFileNames(
        w, tr("Open File"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        tr("Excel(*") + QLatin1String(".plb") + QLatin1Char(')'));
    if (files.isEmpty())
        return;
    // Each chosen file counts as a new entry, even one that would replace an existing entry.
    if (!canAddToProgramLibrary(files.size())) {
        tv::ui::information(w, tr("Tip"),
                            tr("Program library is full. \nFor RZC7, max count is %1. \nFor "
                               "RZC9, max count is %2. \nPlease import less program library")
                                .arg(kRzc7Limit)
                                .arg(kProgramLibraryLimit));
        return;
    }
    const QString folder = programLibraryPath();
    QStringList failures;
    for (const QString &source : files) {
        const QString path = QDir::fromNativeSeparators(source);
        // Takes what follows the last slash. Without a slash lastIndexOf() gives -1, and mid(0)
        // keeps the whole text. "/docs/pump.plb" gives "pump.plb", which becomes "LIB_pump.plb";
        // the case is kept.
        QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!name.startsWith(QLatin1String("LIB_")))
            name.prepend(QLatin1String("LIB_"));
        const QString target = folder + QLatin1Char('/') + name;
        // The entry's name must keep it inside the library folder.
        if (QFileInfo(target).absolutePath() != QDir(folder).absolutePath()) {
            failures << name;
            continue;
        }
        // Declining skips this file alone and is not reported as a failure.
        if (QFileInfo::exists(target)) {
            if (tv::ui::warning(w, tr("File already exists"),
                                tr("\"%1\"\nDo you replace the original file ?").arg(name),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                continue;
        }
        // The user may pick an entry that already lies in the library folder; copying it onto
        // itself would be pointless, so it is passed over.
        if (sameFile(path, target))
            continue;
        QString error;
        if (!copyEntry(path, target, error))
            failures << path + QLatin1String(": ") + error;
    }
    // Runs after the loop whatever failed, so the dock also shows the entries copied before or
    // after a failure.
    reloadProgramLibrary();
    reportCopyFailures(w, failures);
}

void ActionFile::slotExportFromProgLib()
{
    MainWindow *w = theApp::mainWindow();
    const QString target = tv::ui::getExistingDirectory(
        w, tr("Export from program library"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QStringList files;
    // A cancelled folder choice leaves the file list empty: the second dialog is skipped, the loop
    // does nothing and no failure is reported.
    if (!target.isEmpty())
        files = tv::ui::getOpenFileNames(w, tr("Export files from program library to ") + target,
                                         programLibraryPath(),
                                         QLatin1Char('*') + QLatin1String(".plb"));
    QStringList failures;
    // The list is not const here, and qAsConst keeps the loop from detaching it, which could copy
    // it.
    for (const QString &source : qAsConst(files)) {
        const QString path = QDir::fromNativeSeparators(source);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString copy = QDir(target).filePath(name);
        // True when the chosen folder is the library folder itself, where source and copy are one
        // file.
        if (sameFile(path, copy))
            continue;
        QString error;
        // A failed copy is noted with its path and reason, and the loop goes on with the remaining
        // files.
        if (!copyEntry(path, copy, error))
            failures << path + QLatin1String(": ") + error;
    }
    reloadProgramLibrary();
    reportCopyFailures(w, failures);
}
