// The table export and import commands of the project tree: symbol tables, monitor
// tables and the data block as comma-separated files.
#include "mainwindow.h"

#include "tablecsv.h"
#include "tablewndops.h"

#include "csvreader.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "monitorfiles.h"
#include "plainname.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "userinteraction.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

// Carries monitor tables, symbol tables and the data block between the project tree's commands and
// CSV files. An export takes a window's texts, puts the column titles in front and writes the
// file. An import reads the whole file through readCsvForImport, which drops rows the table would
// refuse, then checks the table kind before anything in the project changes. Monitor imports also
// make a table for a free name, or let the clash chooser decide on a taken one; its remaining
// count and last answer are shared between files of one import.
TableCsvWnd::~TableCsvWnd() = default;
// An empty text means the row is accepted, so a window that doesn't override this takes every row.
// An override returns the reason for a refusal, which readCsvForImport shows beside the line
// number.
QString TableCsvWnd::csvRowRefusal(const QStringList &) const
{
    return QString();
}
MonitorClashChooser::~MonitorClashChooser() = default;

namespace {

// With an empty file name this is the documents folder itself, which is how the import dialogs use
// it. The exports pass a name to suggest.
QString documentsPath(const QString &fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(fileName);
}

TableCsvWnd *csvWnd(MdiWindowBase *w)
{
    // A null window gives null, and so does a window without CSV support. Callers therefore need
    // one test for a missing middle window, an unknown title and an unsuitable window.
    return dynamic_cast<TableCsvWnd *>(w);
}

} // namespace

// The tree's Import and Export entries of the tables: the symbol tables, the monitor
// tables (one or all) and the data block here, the CAM tables in the MDI area.
void MainWindow::connectTableCommands()
{
    // The tree dock and m_middleWin must both exist before this runs: the view comes from the
    // dock, and m_middleWin itself receives the two CAM signals.
    ProjectTreeView *view = m_projectTreeDock->getTreeView();
    connect(view, &ProjectTreeView::exportAllMonitorTable, this, &MainWindow::exportAllMonitorSlot);
    connect(view, &ProjectTreeView::exportMonitorTable, this, &MainWindow::exportMonitorSlot);
    connect(view, &ProjectTreeView::exportSymbolTable, this, &MainWindow::exportSymbolSlot);
    connect(view, &ProjectTreeView::exportDataBlock, this, &MainWindow::exportDataBlockSlot);
    connect(view, &ProjectTreeView::importAllMonitorTable, this, &MainWindow::importAllMonitorSlot);
    connect(view, &ProjectTreeView::importMonitorTable, this, &MainWindow::importMonitorSlot);
    connect(view, &ProjectTreeView::importSymbolTable, this, &MainWindow::importSymbolSlot);
    connect(view, &ProjectTreeView::importDataBlock, this, &MainWindow::importDataBlockSlot);
    connect(view, &ProjectTreeView::exportCAMTable, m_middleWin, &MiddleWin::exportCAMTable);
    connect(view, &ProjectTreeView::importCAMTable, m_middleWin, &MiddleWin::importCAMTable);
}

// The rows must already start with the column titles, as the callers prepend them. False means
// either a cancelled dialog, which passes silently, or a failed write, which has been reported
// here.
bool MainWindow::exportCsvFile(const QString &tableType, const QString &defaultName,
                               const QList<QStringList> &rows)
{
    const QString path =
        tv::ui::getSaveFileNameWithSuffix(this, tr("Excel file"), documentsPath(defaultName),
                                          tr("Files (*.csv)"), {QStringLiteral(".csv")});
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeCsvTable(tableType, path, rows, &error)) {
        tv::ui::warning(this, tr("Tip"),
                        tr("The file %1 could not be written.").arg(path) + QLatin1Char('\n') +
                            error);
        return false;
    }
    return true;
}

// Returns the rows that may go into the table, having reported what it left out. With a table
// given, that window judges each row; without one, the row check registered for the type does. An
// empty path, from a cancelled dialog, gives an empty list and no message.
QList<QStringList> MainWindow::readCsvForImport(const QString &path, int *tooManyRows,
                                                const TableCsvWnd *table, const char *type)
{
    QList<QStringList> rows;
    if (path.isEmpty())
        return rows;
    QString error;
    QList<int> lines;
    int over = 0;
    if (!readCsvTable(path, rows, &error, &lines, &over)) {
        // A caller that passes tooManyRows reports the excess itself, with its own limit in the
        // text, so no message is shown here. For other callers the same refusal falls through to
        // the general warning.
        if (over > 0 && tooManyRows) {
            *tooManyRows = over;
            return rows;
        }
        // A path that doesn't exist gives no warning, only the empty or partial rows.
        if (QFileInfo::exists(path))
            tv::ui::warning(this, tr("Tip"), tv::csv::refusalText(path, error));
        return rows;
    }
    // A row goes in only as it could be typed into the table: the others are named.
    const QList<int> dropped = dropUntypeableRows(rows, lines);
    if (!dropped.isEmpty()) {
        QStringList numbers;
        for (int line : dropped)
            numbers << QString::number(line);
        tv::ui::warning(this, tr("Tip"),
                        tr("These lines of %1 hold a cell no table cell takes (a line break, or "
                           "more than %2 characters) and were not imported: %3.")
                            .arg(path)
                            .arg(tablecsv::kMaxCellLength)
                            .arg(numbers.join(QStringLiteral(", "))));
    }
    // A table kind's check is of its own files only: one of another kind is refused by
    // its type.
    const tablecsv::RowCheck check =
        !table && type && checkCsvType(rows, QLatin1String(type)) == CsvTypeCheck::Match
            ? tablecsv::rowCheck(QLatin1String(type))
            : tablecsv::RowCheck();
    // Without any rule to apply, the rows go back as they are. This includes a file of another
    // kind, which the caller then refuses by its type.
    if (!table && !check)
        return rows;
    // Then the table's own rules, as they judge the same texts typed. The last list is
    // the end of the last line, no row.
    const auto blank = [](const QStringList &row) {
        return std::all_of(row.cbegin(), row.cend(), [](const QString &c) { return c.isEmpty(); });
    };
    QStringList refused;
    QList<QStringList> kept;
    for (int i = 0; i < rows.size(); ++i) {
        // The first five rows are the file's head and the last is the end of the final line. With
        // 8 rows, only indexes 5 and 6 are judged; the others are always kept.
        const bool dataRow = i >= 5 && i < rows.size() - 1;
        // Under a kind's check a wholly blank row is dropped without being named as refused. When
        // a window judges the rows, blank ones are passed to it like the others.
        if (check && dataRow && blank(rows.at(i)))
            continue;
        const QString why = !dataRow ? QString()
                            : table  ? table->csvRowRefusal(rows.at(i))
                                     : check(rows.at(i));
        // The line number comes from the reader's list, as a row's index need not be its line in
        // the file. Where the list has no entry, the index plus one stands in.
        if (why.isEmpty())
            kept << rows.at(i);
        else
            refused << tr("Line %1: %2").arg(lines.value(i, i + 1)).arg(why);
    }
    // The head rows and the closing row survive the filter, so callers can still count data rows
    // as the size minus 6.
    rows = kept;
    if (!refused.isEmpty()) {
        tv::ui::warning(this, tr("Tip"),
                        tr("These lines of %1 hold a text the table refuses typed and were not "
                           "imported:")
                                .arg(path) +
                            QLatin1Char('\n') + refused.join(QLatin1Char('\n')));
    }
    return rows;
}

void MainWindow::refuseEmptyCsv(const QString &path)
{
    tv::ui::information(this, tr("Tip"),
                        tr("The file %1 holds no table rows: nothing was imported.")
                            .arg(QDir::toNativeSeparators(path)));
}

// True only when the kind matches and there is at least one data line, so a caller may replace its
// table afterwards. Every false has either been reported here or stems from an empty list, which
// stays silent.
bool MainWindow::csvTypeMatches(const QList<QStringList> &rows, const char *type,
                                const QString &typeError, const QString &path)
{
    switch (checkCsvType(rows, QLatin1String(type))) {
    case CsvTypeCheck::TooShort:
        // An unreadable file was reported as it was read; an empty one is said here.
        if (!rows.isEmpty())
            refuseEmptyCsv(path);
        return false;
    case CsvTypeCheck::WrongType: tv::ui::information(this, tr("Tip"), typeError); return false;
    case CsvTypeCheck::Match: break;
    }
    // The table is replaced by the file's rows: a file with none leaves it as it is.
    if (csvDataLineCount(rows) == 0) {
        refuseEmptyCsv(path);
        return false;
    }
    return true;
}

void MainWindow::exportSymbolSlot(QString title)
{
    TableCsvWnd *w = csvWnd(m_middleWin ? m_middleWin->findSymbolWnd(title) : nullptr);
    if (!w)
        return;
    QList<QStringList> rows = w->csvRows();
    rows.prepend(tablecsv::symbolColumns());
    exportCsvFile(QLatin1String(tablecsv::kSymbolType), QStringLiteral("SymbolTable.csv"), rows);
}

void MainWindow::exportMonitorSlot(QString title, int)
{
    MdiWindowBase *base = m_middleWin ? m_middleWin->findMonitorTableWnd(title) : nullptr;
    TableCsvWnd *w = csvWnd(base);
    if (!w)
        return;
    // A non-null w means base is non-null too, since the cast of a null window is null. That is
    // why base can be used below without its own test.
    QList<QStringList> rows = w->csvRows();
    rows.prepend(tablecsv::monitorColumns());
    exportCsvFile(QLatin1String(tablecsv::kMonitorType), base->getWndName() + QLatin1String(".csv"),
                  rows);
}

void MainWindow::exportDataBlockSlot()
{
    if (!m_middleWin)
        return;
    QList<QStringList> rows;
    m_middleWin->getDataBlockRows(rows);
    rows.prepend(tablecsv::dataBlockColumns());
    exportCsvFile(QLatin1String(tablecsv::kDataBlockType), QStringLiteral("DataBlock.csv"), rows);
}

void MainWindow::exportAllMonitorSlot(int)
{
    QStringList names;
    getMonitorTableNames(names);
    if (names.isEmpty()) {
        tv::ui::warning(this, tr("Tip"), tr("Export Tables Empty!"));
        return;
    }
    // A save dialog is used because the answer names a folder still to be made, not a file to
    // open.
    const QString answer = tv::ui::getSaveFileName(this, tr("Save Directory"),
                                                   documentsPath(QStringLiteral("Tolvex")));
    if (answer.isEmpty())
        return;
    // An existing folder is left alone: its files are not overwritten. Either refusal is
    // said, as nothing was exported.
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(answer));
    if (QFileInfo::exists(folder)) {
        tv::ui::warning(this, tr("Tip"),
                        tr("%1 exists already: the tables go into a new folder. Nothing was "
                           "exported.")
                            .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // mkdir makes just the last level, so the parent folder must exist already.
    if (!QDir().mkdir(folder)) {
        tv::ui::warning(this, tr("Tip"),
                        tr("The folder %1 could not be created. Nothing was exported.")
                            .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    QStringList failed;
    for (const QString &name : qAsConst(names)) {
        MdiWindowBase *base = m_middleWin ? m_middleWin->findMonitorTableWnd(name) : nullptr;
        TableCsvWnd *w = csvWnd(base);
        if (!w)
            continue;
        QList<QStringList> rows = w->csvRows();
        rows.prepend(tablecsv::monitorColumns());
        const QString path = folder + QLatin1Char('/') + base->getWndName() + QLatin1String(".csv");
        // A failed file doesn't stop the others. The failures are collected and named together,
        // and the closing message appears only when there were none.
        if (!writeCsvTable(QLatin1String(tablecsv::kMonitorType), path, rows))
            failed << path;
    }
    if (!failed.isEmpty()) {
        tv::ui::warning(this, tr("Tip"),
                        tr("These files could not be written:") + QLatin1Char('\n') +
                            failed.join(QLatin1Char('\n')));
        return;
    }
    tv::ui::information(this, tr("Tip"), tr("Export Multiple Monitor Tables Finished!"));
}

void MainWindow::importSymbolSlot(QString title)
{
    const QString path = tv::ui::getOpenFileName(this, tr("Open File"), documentsPath(QString()),
                                                 tr("Excel(*.csv)"));
    // The window is looked up before the file is read, because its own rules judge the rows. If
    // there is none, the symbol kind's check is used instead and nothing is imported at the end.
    TableCsvWnd *w = csvWnd(m_middleWin ? m_middleWin->findSymbolWnd(title) : nullptr);
    const QList<QStringList> rows = readCsvForImport(path, nullptr, w, tablecsv::kSymbolType);
    if (!csvTypeMatches(rows, tablecsv::kSymbolType, tr("File type error, need symbol table file!"),
                        path))
        return;
    if (w) {
        w->importCsvLines(rows);
        setProjectModified();
    }
}

void MainWindow::importDataBlockSlot()
{
    const QString path = tv::ui::getOpenFileName(this, tr("Open File"), documentsPath(QString()),
                                                 tr("Excel(*.csv)"));
    QList<QStringList> rows = readCsvForImport(path, nullptr, nullptr, tablecsv::kDataBlockType);
    if (!csvTypeMatches(rows, tablecsv::kDataBlockType,
                        tr("File type error, need data block table file!"), path))
        return;
    // The reader's closing row, a single empty cell, would otherwise be handed over as a data row.
    // last() is reached only after csvTypeMatches has found data lines.
    if (rows.last().size() == 1 && rows.last().first().isEmpty())
        rows.removeLast();
    if (m_middleWin) {
        m_middleWin->importDataBlockCsv(rows);
        setProjectModified();
    }
}

void MainWindow::importMonitorSlot()
{
    const QString path = tv::ui::getOpenFileName(this, tr("Open File"), documentsPath(QString()),
                                                 tr("Excel(*.csv)"));
    QString folder;
    QString base;
    if (!splitCsvPath(path, folder, base))
        return;
    // No file follows this one. Zero still passes the "at least 0" test in importMonitorFile, so a
    // clash is asked about; a negative count would suppress the question.
    if (m_monitorClash)
        m_monitorClash->setRemainingCount(0);
    importMonitorFile(folder, base, true);
}

void MainWindow::importAllMonitorSlot()
{
    const QStringList files = tv::ui::getOpenFileNames(
        this, tr("Open File"), documentsPath(QString()), tr("Excel(*.csv)"));
    if (files.isEmpty())
        return;
    QStringList names;
    getMonitorTableNames(names);
    QMap<QString, QString> freeFiles;
    QMap<QString, QString> clashing;
    // Both maps go from base name to folder. Free files are imported first, so the questions about
    // clashing names come together at the end with a known count.
    partitionMonitorFiles(files, names, freeFiles, clashing);
    for (auto it = freeFiles.cbegin(); it != freeFiles.cend(); ++it)
        importMonitorFile(it.value(), it.key(), true);
    if (clashing.isEmpty())
        return;
    // The first file that comes to the question is asked, and only an answer given in
    // this import ends it: a file refused before the question leaves the last import's
    // answer and cancel where they were. The count the dialog offers is of the files after
    // the one it asks about.
    bool asked = false;
    int left = clashing.size();
    for (auto it = clashing.cbegin(); it != clashing.cend(); ++it) {
        if (!m_monitorClash)
            return;
        // Set anew for each file, so the count stays right even when a file is refused before the
        // question. Three clashing files get 2, 1 and 0.
        m_monitorClash->setRemainingCount(--left);
        if (importMonitorFile(it.value(), it.key(), !asked)) {
            asked = true;
            // Cancelling leaves the remaining files out, but the tables imported before it stay,
            // and the closing message is not shown.
            if (m_monitorClash->isCancelled())
                return;
        }
    }
    tv::ui::information(this, tr("Tip"), tr("Import Finished!"));
}

// Returns true only if the name was taken and the clash chooser's answer was used, even when that
// answer was to skip. False covers both a refused file and a plain import under a free name, so it
// is no sign of failure. The folder must end with its separator, as the name is appended directly.
bool MainWindow::importMonitorFile(const QString &folder, const QString &baseName, bool askAlways)
{
    // The table takes the file's name: it must be a name a table may have.
    if (!isValidTableName(baseName)) {
        const QString why = tv::givenNameRefusal(baseName);
        tv::ui::warning(this, tr("Tip"),
                        tr("\"%1\" cannot be the name of a monitor table.").arg(baseName) +
                            (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
        return false;
    }
    // The file is read before any table is made: one without rows, or with more than a
    // table holds, makes none and changes nothing.
    const QString csvPath = folder + baseName + QLatin1String(".csv");
    int tooMany = 0;
    const QList<QStringList> rows =
        readCsvForImport(csvPath, &tooMany, nullptr, tablecsv::kMonitorType);
    if (tooMany > 0) {
        tv::ui::warning(this, tr("Tip"),
                        tr("The file %1 holds %2 rows; a monitor table holds at most %3.")
                            .arg(QDir::toNativeSeparators(csvPath))
                            .arg(tooMany)
                            .arg(tvmonitor::kMaxTableRows));
        return false;
    }
    const CsvTypeCheck check = checkCsvType(rows, QLatin1String(tablecsv::kMonitorType));
    // Five head rows and the closing row make 6, so a matching file needs at least 7 rows to hold
    // data. An empty list has been dealt with during reading and gets no second message.
    if (check == CsvTypeCheck::TooShort || (check == CsvTypeCheck::Match && rows.size() <= 6)) {
        if (!rows.isEmpty())
            refuseEmptyCsv(csvPath);
        return false;
    }
    // A file of another table kind makes no table either.
    if (check == CsvTypeCheck::WrongType) {
        tv::ui::information(this, tr("Tip"), tr("File type error, need Component table file!"));
        return false;
    }
    // Data rows are lines 5 on, the last line not among them.
    if (rows.size() - 6 > tvmonitor::kMaxTableRows) {
        tv::ui::warning(this, tr("Tip"),
                        tr("The file %1 holds %2 rows; a monitor table holds at most %3.")
                            .arg(QDir::toNativeSeparators(csvPath))
                            .arg(rows.size() - 6)
                            .arg(tvmonitor::kMaxTableRows));
        return false;
    }
    ProjectTreeView *tree = m_projectTreeDock ? m_projectTreeDock->getTreeView() : nullptr;
    ProjectTreeModel *model = tree ? tree->getModel() : nullptr;
    QStringList names;
    getMonitorTableNames(names);
    // A name that differs from a table's only in case is refused, as a rename refuses it.
    for (const QString &n : qAsConst(names))
        if (n != baseName && n.compare(baseName, Qt::CaseInsensitive) == 0) {
            tv::ui::warning(
                this, tr("Tip"),
                tr("\"%1\" cannot be the name of a monitor table.").arg(baseName) +
                    QLatin1Char('\n') +
                    tr("It differs from the monitor table \"%1\" only in case.").arg(n));
            return false;
        }
    QString name = baseName;
    const bool clash = names.contains(name);
    const QString importPath = folder + baseName;
    project *p = project::instance();
    if (!clash) {
        if (model)
            model->addMonitorTableItem(name);
        // The window has to be there before the lookup near the end, which finds it by name to
        // fill it.
        if (m_middleWin)
            m_middleWin->addMonitorTableWnd(name, WND_MONITOR);
    } else {
        // Without the clash dialog a clashing file is not imported.
        if (!m_monitorClash)
            return false;
        QStringList paths;
        if (p)
            p->monitorTablePaths(paths);
        QString existing;
        // The very same path is preferred. Otherwise an entry with the same last part is shown,
        // whichever slash it uses: "C:/t/Motor" is cut after index 4 and gives "Motor". An entry
        // without a slash is compared whole, and the last match wins.
        if (paths.contains(importPath)) {
            existing = importPath;
        } else {
            for (const QString &entry : qAsConst(paths))
                if (entry.mid(qMax(entry.lastIndexOf(QLatin1Char('/')),
                                   entry.lastIndexOf(QLatin1Char('\\'))) +
                              1) == baseName)
                    existing = entry;
        }
        m_monitorClash->setFileInfo(importPath, existing, baseName);
        const int remaining = m_monitorClash->remainingCount();
        // askAlways overrides an "apply to all" left from an earlier answer. When the question is
        // not asked, the choice and acceptance read below are still those of the previous file,
        // which is how one answer serves the rest.
        if (remaining >= 0 && (askAlways || !m_monitorClash->applyToAll()))
            m_monitorClash->ask();
        const int choice = m_monitorClash->choice();
        const bool accepted = m_monitorClash->isAccepted();
        m_monitorClash->setRemainingCount(remaining - 1);
        // Nothing has been changed at this point. True tells importAllMonitorSlot that the
        // question was reached, so it goes on to look at the cancel state.
        if (!accepted || choice == MonitorClashChooser::Skip)
            return true;
        if (choice == MonitorClashChooser::CopyAndAdd) {
            // From here on name is the copy's, so the new window receives the rows and the
            // existing table is left alone.
            uniqueTableName(names, name);
            if (model)
                model->addMonitorTableItem(name);
            if (m_middleWin)
                m_middleWin->addMonitorTableWnd(name, WND_MONITOR);
        } else if (tree) {
            // Any other accepted choice keeps the name, so the existing table is selected and the
            // rows go into its window.
            tree->setItemSeled(WND_MONITOR, 0, name);
        }
    }
    if (TableCsvWnd *w = csvWnd(m_middleWin ? m_middleWin->findMonitorTableWnd(name) : nullptr))
        w->importCsvLines(rows);
    if (p)
        p->addMonitorTablePath(folder + name, clash);
    setProjectModified();
    return clash;
}
