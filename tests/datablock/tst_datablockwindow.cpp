// The data block window inside the running program: opened from the project tree,
// cells typed through the table and its combo boxes, rows back after File > Save and
// reopening, the undo commands from the Edit menu, the context menu's Soft Component
// Input and Batch settings value, and CSV out and in through the tree.
#include "../shell/shellfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "batchsetvaluedlg.h"
#include "datablockeditdlg.h"
#include "datablockfile.h"
#include "datablockwnd.h"
#include "findinsdlg.h"
#include "findresultdlg.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tablecsv.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTextStream>

#include <random>

namespace dbwin {

void showWindow(MainWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QModelIndex treeIndex(MainWindow &w, const QString &text)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QList<QStandardItem *> items =
        reinterpret_cast<QStandardItemModel *>(view->getModel())
            ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? QModelIndex() : items.first()->index();
}

// A left click on the tree's "Data Block": the window, once it is the current one.
dataBlockTableWnd *openFromTree(MainWindow &w)
{
    ProjectTreeView *view = w.projectTreeDock()->getTreeView();
    const QModelIndex at = treeIndex(w, QStringLiteral("Data Block"));
    if (!at.isValid())
        return nullptr;
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    auto *d = qobject_cast<dataBlockTableWnd *>(w.middleWin()->dataBlockWnd());
    if (!d ||
        !QTest::qWaitFor([&] { return w.middleWin()->currentSubWindow() == d; }, tvtest::waitMs()))
        return nullptr;
    return d;
}

// Types text into a cell as a user does: the cell made current, F2, the text, and the
// key that ends the entry.
void typeCell(QTableWidget *t, int row, int column, const QString &text,
              Qt::Key commit = Qt::Key_Return)
{
    t->setFocus();
    t->setCurrentCell(row, column);
    QTest::keyClick(t, Qt::Key_F2);
    // The editor goes with a deferred delete once committed: held by a guarded pointer.
    QPointer<QLineEdit> editor;
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, commit);
    // The delegate commits the text once the key has been handled.
    TV_TRY_COMPARE(t->item(row, column)->text().toUpper(), text.toUpper());
    TV_TRY_VERIFY(!editor || !editor->isVisible());
}

// Picks a Type or Scale entry with the keyboard in the combo box shown over the cell.
// Picks the entry with the keyboard in the box shown over the cell; passed, when given,
// gets each entry the keys pass over (each is entered).
void chooseInCombo(dataBlockTableWnd *d, int row, int column, const QString &text,
                   QStringList *passed = nullptr)
{
    QTableWidget *t = d->table();
    t->setCurrentCell(row, column);
    QComboBox *combo = column == 1 ? d->typeCombo() : d->scaleCombo();
    QVERIFY(combo->isVisible());
    const int target = combo->findText(text);
    QVERIFY(target >= 0);
    combo->setFocus();
    while (combo->currentIndex() != target) {
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        if (passed)
            *passed << combo->currentText();
    }
    QCOMPARE(t->item(row, column)->text(), text);
}

// A right click over the table's current cell: the window's context menu, answered
// with the entry (queued before whatever the entry then asks).
void rightClick(dataBlockTableWnd *d)
{
    QTableWidget *t = d->table();
    const QPoint pos = t->visualItemRect(t->currentItem()).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, t->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(t->viewport(), &event);
}

void selectCells(QTableWidget *t, const QList<QPoint> &cells)
{
    t->clearSelection();
    t->setCurrentCell(cells.first().y(), cells.first().x(), QItemSelectionModel::ClearAndSelect);
    for (const QPoint &c : cells)
        t->item(c.y(), c.x())->setSelected(true);
}

QString rowText(dataBlockTableWnd *d, int row)
{
    QStringList f;
    for (int c = 0; c < 5; ++c)
        f << d->cellText(row, c);
    return f.join(QLatin1Char('|'));
}

// Everything a row holds: the five texts and the record behind them.
QStringList tableState(dataBlockTableWnd *d)
{
    QStringList out;
    for (int r = 0; r < d->table()->rowCount(); ++r) {
        const dataBlockRow *rec = r < d->rows().size() ? d->rows().at(r) : nullptr;
        out << rowText(d, r) + (rec ? QStringLiteral(" {%1 %2 %3 %4 %5 %6}")
                                          .arg(rec->name)
                                          .arg(rec->number)
                                          .arg(rec->type)
                                          .arg(rec->scale)
                                          .arg(rec->value)
                                          .arg(rec->valid)
                                    : QStringLiteral(" {no record}"));
    }
    if (d->rows().size() != d->table()->rowCount())
        out << QStringLiteral("%1 records").arg(d->rows().size());
    return out;
}

bool isGray(dataBlockTableWnd *d, int row, int column)
{
    return d->table()->item(row, column)->background().color() == QColor(Qt::lightGray);
}

// A button of the find dialog, pressed with the mouse.
void pressButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}

using Rows = QList<QStringList>;

// The five texts of every row: what undo must give back.
Rows content(dataBlockTableWnd *d)
{
    Rows rows;
    for (int r = 0; r < d->table()->rowCount(); ++r)
        rows << rowText(d, r).split(QLatin1Char('|'));
    return rows;
}

QString show(const Rows &rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << QStringLiteral("%1:%2").arg(r).arg(rows.at(r).join(QLatin1Char('/')));
    return out.join(QLatin1Char(' '));
}

// Soft Component Input from the context menu at the current row: registers kind first
// to last, each with value.
void softComponentInput(dataBlockTableWnd *d, int first, int last, const QString &value)
{
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(QStringLiteral("Soft Component Input"));
    ui.answerDialog([=](QDialog *dlg) {
        auto *in = qobject_cast<dataBlockEditDlg *>(dlg);
        if (!in)
            return int(QDialog::Rejected);
        in->show();
        auto *kind = in->findChild<QComboBox *>();
        kind->setCurrentIndex(kind->findText(QStringLiteral("D")));
        for (QRadioButton *b : in->findChildren<QRadioButton *>())
            if (b->text() == QLatin1String("Address"))
                b->click();
        const QList<QLineEdit *> edits = in->findChildren<QLineEdit *>();
        QTest::keyClicks(edits.at(0), QString::number(first));
        QTest::keyClicks(edits.at(1), QString::number(last));
        QTest::keyClicks(edits.at(2), value);
        shelltest::buttonOf(in, QStringLiteral("Confirm"))->click();
        return in->result();
    });
    rightClick(d);
    QCOMPARE(ui.pendingAnswers(), 0);
}

// Batch settings value over the selected Value cells: each takes value.
void batchCopyValue(dataBlockTableWnd *d, const QString &value)
{
    tvtest::ScriptedInteraction ui;
    ui.answerMenu(QStringLiteral("Batch settings value"));
    ui.answerDialog([=](QDialog *dlg) {
        auto *b = qobject_cast<batchSetValueDlg *>(dlg);
        if (!b)
            return int(QDialog::Rejected);
        b->show();
        auto *edit = b->findChild<QLineEdit *>();
        edit->clear();
        QTest::keyClicks(edit, value);
        shelltest::buttonOf(b, QStringLiteral("Confirm"))->click();
        return b->result();
    });
    rightClick(d);
    QCOMPARE(ui.pendingAnswers(), 0);
}

} // namespace dbwin

using namespace dbwin;

class TestDataBlockWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    // The project opened through File > Open, and its data block through the tree, as a
    // user opens them; null when either fails.
    dataBlockTableWnd *openedBlock()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        if (!m_shell->openThroughFileMenu(m_path))
            return nullptr;
        return openFromTree(w);
    }

private slots:
    void initTestCase()
    {
        registerDataBlockWindow();
        registerProgramWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_DATA_BLOCK, WND_PROGRAM})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Line.tvp");
        QVERIFY(shelltest::makeProject(m_path));
    }
    void cleanup() { m_shell.reset(); }

    // The tree opens the window with 30 default rows; typed rows are checked as typed,
    // and come back after File > Save and reopening.
    void typedRowsSavedAndReopened()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(rowText(d, 0), QStringLiteral("|BIT|Decimal||"));

        typeCell(t, 0, 0, QStringLiteral("d100"));
        QCOMPARE(rowText(d, 0), QStringLiteral("D100|WORD|Decimal|0|"));
        QVERIFY(d->rows().at(0)->valid);
        chooseInCombo(d, 0, 1, QStringLiteral("DWORD"));
        typeCell(t, 0, 3, QStringLiteral("70000"));
        QVERIFY(!isGray(d, 0, 3));
        typeCell(t, 0, 4, QStringLiteral("speed"));

        typeCell(t, 1, 0, QStringLiteral("M100"));
        QCOMPARE(d->cellText(1, 1), QStringLiteral("BIT"));
        typeCell(t, 1, 3, QStringLiteral("2"));
        QVERIFY(isGray(d, 1, 3));

        typeCell(t, 2, 0, QStringLiteral("X0"));
        QVERIFY(isGray(d, 2, 0));
        QVERIFY(!d->rows().at(2)->valid);

        typeCell(t, 3, 0, QStringLiteral("D200"));
        chooseInCombo(d, 3, 2, QStringLiteral("Hexadecimal"));
        typeCell(t, 3, 3, QStringLiteral("FFFF"));
        QVERIFY(!isGray(d, 3, 3));

        // Return on a name adds the next register below, in the row's type.
        t->setCurrentCell(0, 0);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 31);
        QCOMPARE(d->cellText(1, 0), QStringLiteral("D102"));
        QCOMPARE(d->cellText(1, 1), QStringLiteral("DWORD"));
        QCOMPARE(t->currentRow(), 1);
        // Down on the last row appends a default row.
        t->setCurrentCell(30, 2);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->rowCount(), 32);
        QCOMPARE(t->currentRow(), 31);

        QStringList before;
        for (int r = 0; r < t->rowCount(); ++r)
            before << rowText(d, r);
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionFile()->closeAction());
        QVERIFY(!w.middleWin()->dataBlockWnd());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        d = openFromTree(w);
        QVERIFY(d);
        QStringList after;
        for (int r = 0; r < d->table()->rowCount(); ++r)
            after << rowText(d, r);
        QCOMPARE(after, before);
        QVERIFY(d->rows().at(0)->valid);
        QCOMPARE(d->rows().at(0)->type, 4);
        QVERIFY(isGray(d, 3, 0)); // the refused X0 keeps its marking
        QCOMPARE(d->cellText(4, 2), QStringLiteral("Hexadecimal"));
    }

    // Edit > Find and Edit > Replace on the open data block: a Component search finds a
    // whole register name, a String search part of a note; Replace and Replace All
    // rewrite names (refusing one that is no register) and notes.
    void findAndReplaceFromTheFindDialog()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        typeCell(t, 0, 0, QStringLiteral("D100"));
        typeCell(t, 0, 4, QStringLiteral("speed"));
        typeCell(t, 1, 0, QStringLiteral("D200"));
        typeCell(t, 1, 4, QStringLiteral("Speed limit"));
        typeCell(t, 2, 0, QStringLiteral("D20"));
        typeCell(t, 2, 4, QStringLiteral("temp"));
        t->setCurrentCell(2, 0);

        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionEdit()->findAction);
        auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindPlace(1);
        find->setFindDirection(2);
        find->setLoopLookup(true);
        find->setCaseSensitive(false);
        find->setWholeMatching(false);
        // A Component search takes whole names only: D20 is not found inside D200.
        find->setFindType(1);
        find->setFindText(QStringLiteral("d20"));
        pressButton(find, QStringLiteral("Find"));
        QCOMPARE(t->currentRow(), 2);
        QCOMPARE(t->currentColumn(), 0);
        find->setFindText(QStringLiteral("D200"));
        pressButton(find, QStringLiteral("Find"));
        QCOMPARE(t->currentRow(), 1);
        QCOMPARE(ui.messageTexts(), QStringList());
        // A String search finds part of a note, the case ignored, round past the end.
        find->setFindType(3);
        find->setFindText(QStringLiteral("speed"));
        pressButton(find, QStringLiteral("Find"));
        QCOMPARE(t->currentRow(), 0);
        QCOMPARE(t->currentColumn(), 4);
        pressButton(find, QStringLiteral("Find"));
        QCOMPARE(t->currentRow(), 1);
        pressButton(find, QStringLiteral("Find All"));
        QCOMPARE(find->results().size(), 2);
        QCOMPARE(find->resultDialog()->table()->rowCount(), 2);
        // Nothing matches: the dialog says so.
        find->setFindText(QStringLiteral("pressure"));
        pressButton(find, QStringLiteral("Find"));
        QCOMPARE(ui.messageTexts().size(), 1);
        QCOMPARE(t->currentRow(), 1);
        find->hide();

        // Asked directly: after Find All the offscreen run reports the Edit menu disabled.
        w.actionEdit()->replaceAction->trigger();
        QVERIFY(find->isVisible());
        find->setFindType(3);
        find->setFindText(QStringLiteral("speed"));
        find->setReplaceText(QStringLiteral("rate"));
        pressButton(find, QStringLiteral("Replace All"));
        QCOMPARE(d->cellText(0, 4), QStringLiteral("rate"));
        QCOMPARE(d->cellText(1, 4), QStringLiteral("rate limit"));
        QCOMPARE(d->cellText(2, 4), QStringLiteral("temp"));
        // Replace at the current row, then on to the next match.
        find->setFindType(1);
        find->setFindText(QStringLiteral("D20"));
        find->setReplaceText(QStringLiteral("D30"));
        t->setCurrentCell(2, 0);
        pressButton(find, QStringLiteral("Replace"));
        QCOMPARE(rowText(d, 2), QStringLiteral("D30|WORD|Decimal|0|temp"));
        QVERIFY(d->rows().at(2)->valid);
        // A name that is no register is refused and nothing changes.
        const int before = ui.messageTexts().size();
        find->setFindText(QStringLiteral("D100"));
        find->setReplaceText(QStringLiteral("Q9"));
        pressButton(find, QStringLiteral("Replace All"));
        QCOMPARE(d->cellText(0, 0), QStringLiteral("D100"));
        QCOMPARE(ui.messageTexts().size(), before + 1);
        find->setReplaceText(QStringLiteral("D150"));
        pressButton(find, QStringLiteral("Replace All"));
        QCOMPARE(d->cellText(0, 0), QStringLiteral("D150"));
        QVERIFY(d->rows().at(0)->valid);
        QCOMPARE(d->rows().at(0)->number, 150);
        find->hide();
    }

    // A language switch re-texts the window: headers, the Scale cells and combo box, the
    // context menu; and back. The undo steps taken before the switch are dropped.
    void textsFollowTheLanguage()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        typeCell(d->table(), 0, 0, QStringLiteral("D100"));
        const auto header = [d](int c) { return d->table()->horizontalHeaderItem(c)->text(); };
        const auto menu = [d] {
            QStringList texts;
            for (QAction *a : d->contextMenu()->actions())
                texts << a->text();
            return texts;
        };
        const QStringList english = menu();
        QCOMPARE(english.first(), QStringLiteral("Soft Component Input"));
        w.switchLanguage(1);
        TV_TRY_COMPARE(header(0), QStringLiteral("寄存器名"));
        QCOMPARE(header(3), QStringLiteral("值"));
        QCOMPARE(d->cellText(0, 2), QStringLiteral("十进制"));
        QCOMPARE(d->scaleCombo()->itemText(0), QStringLiteral("十进制"));
        QVERIFY(menu() != english);
        QCOMPARE(menu().size(), english.size());
        // The steps taken in English would write English scale names back: they are gone,
        // and the switch is no edit.
        QVERIFY(!w.actionEdit()->undoAction->isEnabled());
        QCOMPARE(d->undoStack()->count(), 0);
        w.switchLanguage(0);
        TV_TRY_COMPARE(header(0), QStringLiteral("Reg Name"));
        QCOMPARE(d->cellText(0, 2), QStringLiteral("Decimal"));
        QCOMPARE(menu(), english);
    }

    // A language switch re-texts the Scale cells of a saved data block: no edit, so the
    // project stays saved and the rows keep their scales.
    void languageSwitchIsNoEdit()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        typeCell(d->table(), 0, 0, QStringLiteral("D100"));
        chooseInCombo(d, 0, 2, QStringLiteral("Hexadecimal"));
        typeCell(d->table(), 0, 3, QStringLiteral("1F"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        const QStringList before = tableState(d);
        w.switchLanguage(1);
        TV_TRY_COMPARE(d->cellText(0, 2), QStringLiteral("十六进制"));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        w.switchLanguage(0);
        TV_TRY_COMPARE(d->cellText(0, 2), QStringLiteral("Hexadecimal"));
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());
        QCOMPARE(tableState(d), before);
    }

    // An Undo or a Redo after a save is an edit: Save is offered again and the close asks,
    // so that neither is lost.
    void undoAndRedoAfterASaveAreEdits()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        typeCell(d->table(), 0, 0, QStringLiteral("D100"));
        typeCell(d->table(), 1, 0, QStringLiteral("D200"));
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        QVERIFY(w.actionEdit()->undoAction->isEnabled());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(d->cellText(1, 0), QString());
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->saveAction());
        QVERIFY(!w.actionFile()->saveAction()->isEnabled());

        QVERIFY(w.actionEdit()->redoAction->isEnabled());
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(d->cellText(1, 0), QStringLiteral("D200"));
        QVERIFY(w.actionFile()->saveAction()->isEnabled());
        TV_TRIGGER(w.actionFile()->saveAction());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(d->cellText(1, 0), QString());

        // The close asks; its Yes saves the undone table.
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::Yes);
            TV_TRIGGER(w.actionFile()->closeAction());
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QVERIFY(!w.middleWin()->dataBlockWnd());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        d = openFromTree(w);
        QVERIFY(d);
        QCOMPARE(d->cellText(0, 0), QStringLiteral("D100"));
        QCOMPARE(d->cellText(1, 0), QString());
    }

    // A damaged file is reported, shown as default rows and kept through a save.
    void refusedFileKept()
    {
        MainWindow &w = m_shell->window();
        showWindow(w);
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        const QString path = tv::datablock::dataBlockFilePath(project::instance()->workDir());
        QByteArray damaged = tv::datablock::dataBlockFileBytes(
            QString(), "Data Block",
            {{"D1", "WORD", "Dex", "5", "kept"}, {"D2", "WORD", "Dex", "6", "kept"}});
        damaged.chop(2);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        tvtest::ScriptedInteraction ui;
        // The window is built again as at project open.
        auto *fresh = new dataBlockTableWnd(QStringLiteral("Data Block"), nullptr);
        QVERIFY(!fresh->refusedError().isEmpty());
        QCOMPARE(fresh->table()->rowCount(), 30);
        QCOMPARE(ui.shown().size(), 1);
        // The notice says what becomes of the file: kept until the user agrees.
        QCOMPARE(ui.messageTexts().size(), 1);
        QVERIFY2(ui.messageTexts().first().startsWith(
                     QStringLiteral("The data block file could not be read; the window shows "
                                    "empty rows. The file is kept as it is until you agree, at a "
                                    "save after an edit, that the rows shown replace it.\n")),
                 qPrintable(ui.messageTexts().first()));
        QVERIFY(fresh->saveWnd(project::instance()->workDir()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), damaged);
        }
        // The rows shown in another language are no edit either: the save asks nothing
        // and keeps the file.
        w.switchLanguage(1);
        TV_TRY_COMPARE(fresh->cellText(0, 2), QStringLiteral("十进制"));
        QVERIFY(fresh->saveWnd(project::instance()->workDir()));
        w.switchLanguage(0);
        TV_TRY_COMPARE(fresh->cellText(0, 2), QStringLiteral("Decimal"));
        QCOMPARE(ui.shown().size(), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged);
        delete fresh;
    }

    // The undo commands from the Edit menu: rows 5 to 7 of 32 deleted leave 30, undo
    // brings them back; Insert Row without a current cell does nothing; cut and paste.
    void undoCommands()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        t->setCurrentCell(29, 0);
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(t->rowCount(), 32);
        for (int r = 5; r <= 7; ++r)
            typeCell(t, r, 0, QStringLiteral("D%1").arg(r));
        selectCells(t, {{0, 5}, {0, 6}, {0, 7}});
        TV_TRIGGER(w.actionEdit()->delRowAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(rowText(d, 5), QStringLiteral("|BIT|Decimal||"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(t->rowCount(), 32);
        for (int r = 5; r <= 7; ++r)
            QCOMPARE(rowText(d, r), QStringLiteral("D%1|WORD|Decimal|0|").arg(r));
        QVERIFY(d->rows().at(7)->valid);

        // A table of 30 rows keeps its 30.
        selectCells(t, {{0, 30}, {0, 31}});
        TV_TRIGGER(w.actionEdit()->delRowAction);
        QCOMPARE(t->rowCount(), 30);
        selectCells(t, {{0, 5}});
        TV_TRIGGER(w.actionEdit()->delRowAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(d->cellText(5, 0), QString());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(d->cellText(5, 0), QStringLiteral("D5"));

        // Insert Row: at the current row; undo takes it back.
        t->setCurrentCell(6, 3);
        TV_TRIGGER(w.actionEdit()->insertRowAction);
        QCOMPARE(t->rowCount(), 31);
        QCOMPARE(d->cellText(7, 0), QStringLiteral("D6"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(d->rows().size(), 30);
        // Without a current cell nothing is inserted and the records stay with the rows.
        t->setCurrentCell(-1, -1);
        d->insertRow();
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(d->rows().size(), 30);

        // Cut the type and value of D6: defaults; undo restores them.
        selectCells(t, {{1, 6}, {3, 6}});
        TV_TRIGGER(w.actionEdit()->cutAction);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("WORD\t0"));
        QCOMPARE(d->cellText(6, 1), QStringLiteral("BIT"));
        QCOMPARE(d->cellText(6, 3), QString());
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(d->cellText(6, 1), QStringLiteral("WORD"));
        QCOMPARE(d->cellText(6, 3), QStringLiteral("0"));

        // Three lines pasted from the second-to-last row append one row; undo removes it.
        QApplication::clipboard()->setText(QStringLiteral("a1\nb2\nc3"));
        selectCells(t, {{4, 28}});
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(t->rowCount(), 31);
        QCOMPARE(d->cellText(30, 4), QStringLiteral("c3"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(d->cellText(28, 4), QString());
        // Four fields are refused with a box; nothing changes.
        QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\td"));
        tvtest::ScriptedInteraction ui;
        selectCells(t, {{0, 1}});
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().text, QStringLiteral("The information cannot be pasted!"));
        QCOMPARE(d->cellText(1, 0), QString());
    }

    // A copy from a spreadsheet ends its last line with a line break (CR LF from some
    // programs): the paste fills the lines copied, leaves the row below as it was and adds
    // no row past the end.
    void pasteEndingInALineBreak_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("pasted"); // the rows' texts joined by |
        QTest::newRow("LF") << "D10\tWORD\n" << 3 << QStringList{"D10|WORD|Decimal|0|"};
        QTest::newRow("CR LF, two lines")
            << "D10\r\nD11\r\n"
            << 2 << QStringList{"D10|WORD|Decimal|0|", "D11|WORD|Decimal|0|"};
        QTest::newRow("CR LF at the last row") << "D10\r\n"
                                               << 29 << QStringList{"D10|WORD|Decimal|0|"};
    }
    void pasteEndingInALineBreak()
    {
        QFETCH(QString, clip);
        QFETCH(int, row);
        QFETCH(QStringList, pasted);
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        QCOMPARE(t->rowCount(), 30);
        const int below = row + pasted.size();
        if (below < t->rowCount())
            typeCell(t, below, 0, QStringLiteral("D4"));
        const QString kept = below < t->rowCount() ? rowText(d, below) : QString();
        QApplication::clipboard()->setText(clip);
        selectCells(t, {{0, row}});
        tvtest::ScriptedInteraction ui;
        TV_TRIGGER(w.actionEdit()->pasteAction);
        QCOMPARE(ui.messageTexts(), QStringList());
        for (int i = 0; i < pasted.size(); ++i)
            QCOMPARE(rowText(d, row + i), pasted.at(i));
        QCOMPARE(t->rowCount(), 30);
        if (below < t->rowCount())
            QCOMPARE(rowText(d, below), kept);
    }

    // Each command from the Edit menu, undone, gives back every row as it was (texts,
    // notes, types, scales and the records behind them); redone, the rows as the command
    // left them.
    void undoRedoGiveBackWholeRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::newRow("delete rows of a long table") << "delRow" << QList<QPoint>{{0, 2}, {0, 3}};
        QTest::newRow("delete a row of 30") << "delRow30" << QList<QPoint>{{0, 3}};
        QTest::newRow("insert row") << "insertRow" << QList<QPoint>{{2, 3}};
        QTest::newRow("cut type, value and note") << "cut" << QList<QPoint>{{1, 2}, {3, 2}, {4, 2}};
        QTest::newRow("delete a name and a note") << "delete" << QList<QPoint>{{0, 3}, {4, 3}};
        QTest::newRow("paste over notes") << "paste" << QList<QPoint>{{4, 2}};
        QTest::newRow("paste appending rows") << "pasteEnd" << QList<QPoint>{{0, 29}};
    }
    void undoRedoGiveBackWholeRows()
    {
        QFETCH(QString, command);
        QFETCH(QList<QPoint>, cells);
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        if (command != QLatin1String("delRow30")) {
            // Two rows past the 30 kept ones, so that Delete Row takes rows away.
            t->setCurrentCell(29, 0);
            QTest::keyClick(t, Qt::Key_Down);
            QTest::keyClick(t, Qt::Key_Down);
            QCOMPARE(t->rowCount(), 32);
        }
        typeCell(t, 1, 0, QStringLiteral("D1"));
        typeCell(t, 2, 0, QStringLiteral("D2"));
        chooseInCombo(d, 2, 2, QStringLiteral("Hexadecimal"));
        typeCell(t, 2, 3, QStringLiteral("1F"));
        typeCell(t, 2, 4, QStringLiteral("feed rate"));
        typeCell(t, 3, 0, QStringLiteral("M5"));
        typeCell(t, 3, 4, QStringLiteral("door closed"));
        typeCell(t, 4, 0, QStringLiteral("D9"));
        chooseInCombo(d, 4, 1, QStringLiteral("DWORD"));
        typeCell(t, 4, 3, QStringLiteral("70000"));
        typeCell(t, 4, 4, QStringLiteral("last"));
        const QStringList before = tableState(d);
        QVERIFY2(before.at(2).contains(QLatin1String("feed rate")), qPrintable(before.at(2)));

        selectCells(t, cells);
        ActionEdit *edit = w.actionEdit();
        if (command.startsWith(QLatin1String("delRow"))) {
            TV_TRIGGER(edit->delRowAction);
        } else if (command == QLatin1String("insertRow")) {
            TV_TRIGGER(edit->insertRowAction);
        } else if (command == QLatin1String("cut")) {
            TV_TRIGGER(edit->cutAction);
        } else if (command == QLatin1String("delete")) {
            TV_TRIGGER(edit->deleteAction);
        } else {
            QApplication::clipboard()->setText(command == QLatin1String("paste")
                                                   ? QStringLiteral("n1\nn2\nn3")
                                                   : QStringLiteral("D20\nD21\nD22"));
            TV_TRIGGER(edit->pasteAction);
        }
        const QStringList after = tableState(d);
        QVERIFY(after != before);

        TV_TRIGGER(edit->undoAction);
        QCOMPARE(tableState(d), before);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(tableState(d), after);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(tableState(d), before);
    }

    // Soft Component Input writes rows whose value the table's own Value check takes and
    // the download sends as typed: a negative double word turned to hexadecimal keeps its
    // sign, and a value the table would refuse typed is refused in the dialog.
    void softComponentValueAsTheTableTakesIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("toHex");
        QTest::addColumn<QString>("written"); // empty: refused, no row written
        QTest::addColumn<QList<int>>("words");
        QTest::newRow("DWORD -1 in hexadecimal") << "DWORD"
                                                 << "-1" << true << "-1" << QList<int>{-1, -1};
        QTest::newRow("DWORD ffffffff typed") << "DWORD"
                                              << "ffffffff" << false << "" << QList<int>{};
        QTest::newRow("WORD -1 in hexadecimal") << "WORD"
                                                << "-1" << true << "ffff" << QList<int>{-1};
        QTest::newRow("WORD -1 in decimal, a signed 16-bit value")
            << "WORD"
            << "-1" << false << "-1" << QList<int>{-1};
        QTest::newRow("WORD 65535") << "WORD"
                                    << "65535" << false << "65535" << QList<int>{-1};
    }
    void softComponentValueAsTheTableTakesIt()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(bool, toHex);
        QFETCH(QString, written);
        QFETCH(QList<int>, words);
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        d->table()->setCurrentCell(0, 0);
        const Rows before = content(d);
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(QStringLiteral("Soft Component Input"));
        QStringList told;
        ui.answerDialog([&](QDialog *dlg) {
            auto *in = qobject_cast<dataBlockEditDlg *>(dlg);
            if (!in)
                return int(QDialog::Rejected);
            in->show();
            auto *kind = in->findChild<QComboBox *>();
            kind->setCurrentIndex(kind->findText(QStringLiteral("D")));
            const QList<QRadioButton *> buttons = in->findChildren<QRadioButton *>();
            const auto click = [&buttons](const QString &text) {
                for (QRadioButton *b : buttons)
                    if (b->text() == text)
                        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            };
            click(QStringLiteral("Address"));
            click(type);
            const QList<QLineEdit *> edits = in->findChildren<QLineEdit *>();
            QTest::keyClicks(edits.at(0), QStringLiteral("100"));
            QTest::keyClicks(edits.at(1), type == QLatin1String("DWORD") ? "101" : "100");
            if (typed == QLatin1String("ffffffff"))
                click(QStringLiteral("Hexadecimal"));
            QTest::keyClicks(edits.at(2), typed);
            if (toHex)
                click(QStringLiteral("Hexadecimal"));
            shelltest::buttonOf(in, QStringLiteral("Confirm"))->click();
            if (in->result() != QDialog::Accepted)
                in->reject();
            return in->result();
        });
        rightClick(d);
        QCOMPARE(ui.pendingAnswers(), 0);
        if (written.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{"Invalid soft components value !"});
            QCOMPARE(content(d), before);
            return;
        }
        QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        const QString scale = toHex ? QStringLiteral("Hexadecimal") : QStringLiteral("Decimal");
        QCOMPARE(rowText(d, 0), QStringLiteral("D100|%1|%2|%3|").arg(type, scale, written));
        QCOMPARE(d->table()->item(0, 3)->background().color(), QColor(Qt::white));
        QList<DataBlockRecord> runs;
        bool guarded = false;
        d->buildDownloadData(runs, guarded);
        QCOMPARE(runs.size(), 1);
        QList<int> sent;
        for (qint16 v : runs.first().values)
            sent << v;
        QCOMPARE(sent, words);
    }

    // A choice in one in-cell box, then a click on the other column's cell: the box that
    // goes hands the focus back to the table, which keeps the clicked cell current, and
    // the entry picked in the other box lands in that cell.
    void choiceAfterTheOtherBoxLands_data()
    {
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("secondColumn");
        QTest::addColumn<QString>("secondText");
        QTest::newRow("type, then scale") << 1 << "DWORD" << 2 << "Hexadecimal";
        QTest::newRow("scale, then type") << 2 << "Hexadecimal" << 1 << "DWORD";
    }
    void choiceAfterTheOtherBoxLands()
    {
        QFETCH(int, firstColumn);
        QFETCH(QString, firstText);
        QFETCH(int, secondColumn);
        QFETCH(QString, secondText);
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        typeCell(t, 0, 0, QStringLiteral("D100"));
        const auto clickCell = [t](int row, int column) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualItemRect(t->item(row, column)).center());
        };
        const auto pick = [](QComboBox *combo, const QString &text) {
            // The box takes the focus as a click on it gives it, and the keys pick.
            QVERIFY(combo->isVisible());
            combo->setFocus(Qt::MouseFocusReason);
            TV_TRY_VERIFY(combo->hasFocus());
            const int target = combo->findText(text);
            while (combo->currentIndex() != target)
                QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        };
        const auto boxOf = [d](int column) {
            return column == 1 ? d->typeCombo() : d->scaleCombo();
        };
        clickCell(0, firstColumn);
        pick(boxOf(firstColumn), firstText);
        QCOMPARE(d->cellText(0, firstColumn), firstText);
        clickCell(0, secondColumn);
        QCOMPARE(t->currentColumn(), secondColumn);
        QVERIFY(!boxOf(firstColumn)->isVisible());
        pick(boxOf(secondColumn), secondText);
        QCOMPARE(d->cellText(0, secondColumn), secondText);
        QCOMPARE(d->cellText(0, firstColumn), firstText);
        QCOMPARE(t->currentColumn(), secondColumn);
    }

    // A Type the register cannot take and the Type set back: the row goes to the
    // controller with the value its Value cell shows, and a later Scale change checks
    // that value, not one the refused Type emptied.
    void valueShownIsTheValueSent_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("finalScale");
        QTest::addColumn<int>("word");
        QTest::newRow("decimal") << "Decimal"
                                 << "Decimal" << 10;
        QTest::newRow("hexadecimal") << "Hexadecimal"
                                     << "Hexadecimal" << 0x10;
        QTest::newRow("hexadecimal, then decimal") << "Hexadecimal"
                                                   << "Decimal" << 10;
    }
    void valueShownIsTheValueSent()
    {
        QFETCH(QString, scale);
        QFETCH(QString, finalScale);
        QFETCH(int, word);
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        typeCell(t, 0, 0, QStringLiteral("C199"));
        if (scale != QLatin1String("Decimal"))
            chooseInCombo(d, 0, 2, scale);
        typeCell(t, 0, 3, QStringLiteral("10"));
        // C199 as a double word would need C200: refused, then taken again as a word.
        chooseInCombo(d, 0, 1, QStringLiteral("DWORD"));
        QVERIFY(isGray(d, 0, 1));
        chooseInCombo(d, 0, 1, QStringLiteral("WORD"));
        QVERIFY(!isGray(d, 0, 1));
        QVERIFY(d->rows().at(0)->valid);
        if (finalScale != scale)
            chooseInCombo(d, 0, 2, finalScale);
        QCOMPARE(rowText(d, 0), QStringLiteral("C199|WORD|%1|10|").arg(finalScale));
        QVERIFY(!isGray(d, 0, 3));
        QList<DataBlockRecord> runs;
        bool guarded = false;
        d->buildDownloadData(runs, guarded);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().device, QStringLiteral("C"));
        QCOMPARE(runs.first().first, 199);
        QCOMPARE(runs.first().values, QList<qint16>{qint16(word)});
    }

    // Soft Component Input from the context menu fills rows; Batch settings value sets a
    // series over selected Value cells.
    void softComponentInputAndBatch()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        t->setCurrentCell(25, 0);
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Soft Component Input"));
            ui.answerDialog([](QDialog *dlg) {
                auto *in = qobject_cast<dataBlockEditDlg *>(dlg);
                if (!in)
                    return int(QDialog::Rejected);
                in->show();
                auto *kind = in->findChild<QComboBox *>();
                kind->setCurrentIndex(kind->findText(QStringLiteral("D")));
                for (QRadioButton *b : in->findChildren<QRadioButton *>())
                    if (b->text() == QLatin1String("Address"))
                        b->click();
                const QList<QLineEdit *> edits = in->findChildren<QLineEdit *>();
                QTest::keyClicks(edits.at(0), QStringLiteral("0"));
                QTest::keyClicks(edits.at(1), QStringLiteral("9"));
                QTest::keyClicks(edits.at(2), QStringLiteral("7"));
                shelltest::buttonOf(in, QStringLiteral("Confirm"))->click();
                return in->result();
            });
            rightClick(d);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        // Rows 25 to 29 filled in place, five appended.
        QCOMPARE(t->rowCount(), 35);
        QCOMPARE(rowText(d, 25), QStringLiteral("D0|WORD|Decimal|7|"));
        QCOMPARE(rowText(d, 34), QStringLiteral("D9|WORD|Decimal|7|"));
        QVERIFY(d->rows().at(34)->valid);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(t->rowCount(), 30);
        QCOMPARE(d->cellText(25, 0), QString());
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(t->rowCount(), 35);

        // Batch: D0..D2 from 100 by +5.
        typeCell(t, 25, 3, QStringLiteral("100"));
        selectCells(t, {{3, 25}, {3, 26}, {3, 27}});
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Batch settings value"));
            ui.answerDialog([](QDialog *dlg) {
                auto *b = qobject_cast<batchSetValueDlg *>(dlg);
                if (!b)
                    return int(QDialog::Rejected);
                b->show();
                for (QCheckBox *c : b->findChildren<QCheckBox *>())
                    if (c->text() == QLatin1String("Equation type"))
                        c->click();
                auto *edit = b->findChild<QLineEdit *>();
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("+5"));
                shelltest::buttonOf(b, QStringLiteral("Confirm"))->click();
                return b->result();
            });
            rightClick(d);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(d->cellText(25, 3), QStringLiteral("100"));
        QCOMPARE(d->cellText(26, 3), QStringLiteral("105"));
        QCOMPARE(d->cellText(27, 3), QStringLiteral("110"));
        // "/0" makes no series: Confirm says so and keeps the dialog open, no row changes.
        selectCells(t, {{3, 25}, {3, 26}, {3, 27}});
        {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Batch settings value"));
            ui.answerDialog([](QDialog *dlg) {
                auto *b = qobject_cast<batchSetValueDlg *>(dlg);
                if (!b)
                    return int(QDialog::Rejected);
                b->show();
                for (QCheckBox *c : b->findChildren<QCheckBox *>())
                    if (c->text() == QLatin1String("Equation type"))
                        c->click();
                auto *edit = b->findChild<QLineEdit *>();
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("/0"));
                shelltest::buttonOf(b, QStringLiteral("Confirm"))->click();
                return b->result();
            });
            ui.answerButton(QMessageBox::Yes);
            rightClick(d);
            QCOMPARE(ui.messageTexts(),
                     QStringList{QStringLiteral("The value set is incorrect !")});
        }
        QCOMPARE(d->cellText(26, 3), QStringLiteral("105"));
        // One Value cell selected: the entry is disabled.
        selectCells(t, {{3, 25}});
        tvtest::ScriptedInteraction ui;
        ui.answerMenu(QStringLiteral("Insert Row"));
        rightClick(d);
        QVERIFY(!d->contextMenu()->actions().at(1)->isEnabled());
    }

    // The tree's Export writes every row; Import of a file with 3 data rows leaves 3;
    // a file under five lines is refused and the table stays; short rows and blank lines
    // come in as new rows.
    void csvOutAndIn()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        typeCell(d->table(), 0, 0, QStringLiteral("D7"));
        typeCell(d->table(), 0, 4, QStringLiteral("lamp"));
        const QString out = m_shell->home().path("DataBlock.csv");
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QModelIndex at = treeIndex(w, QStringLiteral("Data Block"));
        {
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Data Block Export"));
            ui.answerText(out);
            emit view->customContextMenuRequested(view->visualRect(at).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        f.close();
        QCOMPARE(lines.size(), 35);
        QVERIFY2(lines.at(5).contains(QLatin1String("D7")) &&
                     lines.at(5).contains(QLatin1String("lamp")),
                 qPrintable(lines.at(5)));

        // The same file with three data rows, read back.
        QFile in(m_shell->home().path("in.csv"));
        QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Text));
        in.write((lines.mid(0, 5).join('\n') +
                  "\nD10,WORD,Decimal,5,a\nD11,DWORD,Hexadecimal,FF,b\nM3,BIT,Decimal,1,c\n")
                     .toUtf8());
        in.close();
        {
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Data Block Import"));
            ui.answerText(in.fileName());
            emit view->customContextMenuRequested(view->visualRect(at).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(d->table()->rowCount(), 3);
        QCOMPARE(rowText(d, 1), QStringLiteral("D11|DWORD|Hexadecimal|FF|b"));
        QVERIFY(d->rows().at(1)->valid);
        QCOMPARE(d->rows().at(1)->scale, 16);
        // Under five lines: refused, the rows stay.
        d->importCsvRows({{"PLCType:", "RZ30"}, {"projectName:", "x"}});
        QCOMPARE(d->table()->rowCount(), 3);

        // The header and the column titles without rows, and an empty file, from the
        // tree: refused with a message, the rows stay.
        for (const QByteArray &content :
             {(lines.mid(0, 5).join('\n') + '\n').toUtf8(), QByteArray()}) {
            QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
            in.write(content);
            in.close();
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Data Block Import"));
            ui.answerText(in.fileName());
            emit view->customContextMenuRequested(view->visualRect(at).center());
            QCOMPARE(ui.pendingAnswers(), 0);
            QCOMPARE(ui.messageTexts(),
                     QStringList{QStringLiteral("The file %1 holds no table rows: nothing was "
                                                "imported.")
                                     .arg(QDir::toNativeSeparators(in.fileName()))});
            QCOMPARE(d->table()->rowCount(), 3);
            QCOMPARE(rowText(d, 1), QStringLiteral("D11|DWORD|Hexadecimal|FF|b"));
        }

        // A quote never closed would take the rest of the file into one cell: refused,
        // naming the line, the rows stay. Without a final line break every row comes in.
        const QByteArray head = (lines.mid(0, 5).join('\n') + '\n').toUtf8();
        const QList<QPair<QByteArray, QString>> cases{
            {head + "D20,WORD,Decimal,1,\"open\nD21,WORD,Decimal,2,x\n",
             "The file %1 could not be read.\nLine 6 opens a quoted cell that is never closed."},
            {head + "D20,WORD,Decimal,1,a\nD21,WORD,Decimal,2,\"b, c\"", QString()}};
        for (const auto &c : cases) {
            QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
            in.write(c.first);
            in.close();
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Data Block Import"));
            ui.answerText(in.fileName());
            emit view->customContextMenuRequested(view->visualRect(at).center());
            QCOMPARE(ui.pendingAnswers(), 0);
            if (!c.second.isEmpty()) {
                QCOMPARE(ui.messageTexts(), QStringList{c.second.arg(in.fileName())});
                QCOMPARE(d->table()->rowCount(), 3);
                QCOMPARE(rowText(d, 1), QStringLiteral("D11|DWORD|Hexadecimal|FF|b"));
            } else {
                QVERIFY(ui.messageTexts().isEmpty());
                QCOMPARE(d->table()->rowCount(), 2);
                QCOMPARE(rowText(d, 1), QStringLiteral("D21|WORD|Decimal|2|b, c"));
            }
        }

        // Short rows and a blank line bring nothing of the old rows back: no old value
        // (an initial value for the controller) and no old note.
        QVERIFY(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(head + "D40\n\nD41,WORD\n");
        in.close();
        {
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            ui.answerMenu(QStringLiteral("Data Block Import"));
            ui.answerText(in.fileName());
            emit view->customContextMenuRequested(view->visualRect(at).center());
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(d->cellText(0, 0), QStringLiteral("D40"));
        QVERIFY(d->table()->rowCount() >= 2);
        // A register named alone gets the value a typed name gets.
        for (int r = 0; r < d->table()->rowCount(); ++r) {
            const QString value = d->cellText(r, 3);
            QVERIFY2((value.isEmpty() || value == QLatin1String("0")) &&
                         d->cellText(r, 4).isEmpty(),
                     qPrintable(rowText(d, r)));
        }
    }

    // A file written in the other language names its scales in that language: each row
    // comes in with its scale, shown in the language in use, and stays so through a switch.
    void csvScalesInEitherLanguage_data()
    {
        QTest::addColumn<int>("language"); // the language in use at the import
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("hexadecimal");
        QTest::newRow("Chinese file, English in use")
            << 0 << QString::fromUtf8("十进制") << QString::fromUtf8("十六进制");
        QTest::newRow("English file, Chinese in use") << 1 << "Decimal"
                                                      << "Hexadecimal";
    }
    void csvScalesInEitherLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, decimal);
        QFETCH(QString, hexadecimal);
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QPersistentModelIndex at = treeIndex(w, QStringLiteral("Data Block"));
        QVERIFY(at.isValid());
        const auto english = qScopeGuard([&w] { w.switchLanguage(0); });
        if (language == 1)
            w.switchLanguage(1);
        const QString shownHex = language == 1 ? QString::fromUtf8("十六进制") : "Hexadecimal";
        const QString shownDec = language == 1 ? QString::fromUtf8("十进制") : "Decimal";
        QFile in(m_shell->home().path("other.csv"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(QStringLiteral("PLCType:,RZ30\nprojectName:,x\nwriteTime:,t\nTableType:,Data "
                                "Block\nReg Name,Type,Scale,Value,Notes,\n"
                                "D10,WORD,%1,5,a,\nD11,WORD,%2,1A,b,\n")
                     .arg(decimal, hexadecimal)
                     .toUtf8());
        in.close();
        {
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(at);
            // The tree's entry in the language in use.
            ui.answerMenu(QCoreApplication::translate("QObject", "Data Block Import"));
            ui.answerText(in.fileName());
            emit view->customContextMenuRequested(view->visualRect(at).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        QCOMPARE(d->table()->rowCount(), 2);
        QCOMPARE(rowText(d, 0), QStringLiteral("D10|WORD|%1|5|a").arg(shownDec));
        QCOMPARE(rowText(d, 1), QStringLiteral("D11|WORD|%1|1A|b").arg(shownHex));
        QCOMPARE(d->rows().at(0)->scale, 10);
        QCOMPARE(d->rows().at(1)->scale, 16);
        QVERIFY(d->rows().at(1)->valid);
        // A switch of the language keeps each row's scale.
        w.switchLanguage(1 - language);
        TV_TRY_COMPARE(d->cellText(1, 2), language == 1 ? QStringLiteral("Hexadecimal")
                                                        : QString::fromUtf8("十六进制"));
        QCOMPARE(d->cellText(0, 2),
                 language == 1 ? QStringLiteral("Decimal") : QString::fromUtf8("十进制"));
    }

    // Random edits of every kind the window offers, each followed by Undo and Redo from
    // the Edit menu at random: after each step the rows are the plain model's; Undo of
    // every step gives the first rows, Redo of every step the last.
    void randomEditsUndoAndRedo_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsUndoAndRedo()
    {
        QFETCH(uint, seed);
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        ActionEdit *edit = w.actionEdit();
        QTableWidget *t = d->table();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % uint(n)); };
        const QStringList types{QStringLiteral("WORD"), QStringLiteral("DWORD")};
        const QStringList scales{QStringLiteral("Decimal"), QStringLiteral("Hexadecimal")};
        const QStringList fresh{QString(), QStringLiteral("BIT"), QStringLiteral("Decimal"),
                                QString(), QString()};
        auto reg = [&] { return QStringLiteral("D%1").arg(pick(60) * 2); };
        // A name typed or pasted: a word register turns a BIT row to WORD and gets a value.
        auto enterName = [](QStringList &row, const QString &name) {
            row[0] = name;
            if (name.isEmpty())
                return;
            if (row.at(1) == QLatin1String("BIT"))
                row[1] = QStringLiteral("WORD");
            if (row.at(3).isEmpty())
                row[3] = QStringLiteral("0");
        };

        QList<Rows> history{content(d)};
        // What made each step after the first content, for the failure messages.
        QStringList steps;
        int at = 0;
        auto expectStep = [&](const Rows &model, const QString &what, int step, int row) {
            if (model == history.at(at))
                return;
            history = history.mid(0, at + 1);
            history << model;
            steps = steps.mid(0, at);
            steps << QStringLiteral("step %1 %2 at row %3").arg(step).arg(what).arg(row);
            ++at;
        };
        for (int step = 0; step < 60; ++step) {
            Rows model = history.at(at);
            const int n = model.size();
            const int row = pick(n);
            const int kind = pick(16);
            QString what;
            // The user's click into the table takes the focus from a combo box.
            t->setFocus();
            if (kind == 0) {
                what = QStringLiteral("type name");
                const QString name = reg();
                // Tab ends the entry: Return over a name also adds the next register.
                typeCell(t, row, 0, name, Qt::Key_Tab);
                enterName(model[row], name);
            } else if (kind == 1) {
                what = QStringLiteral("type value or note");
                const int column = pick(2) ? 3 : 4;
                const QString typed =
                    column == 3 ? QString::number(pick(100)) : QStringLiteral("n%1").arg(pick(100));
                typeCell(t, row, column, typed, Qt::Key_Tab);
                model[row][column] = typed;
            } else if (kind == 2) {
                what = QStringLiteral("type and scale combo");
                const int column = 1 + pick(2);
                const QString entry = column == 1 ? types.at(pick(2)) : scales.at(pick(2));
                // Each entry the keys pass over is entered: a step each.
                QStringList passed;
                chooseInCombo(d, row, column, entry, &passed);
                for (const QString &e : qAsConst(passed)) {
                    model[row][column] = e;
                    expectStep(model, what, step, row);
                }
            } else if (kind == 3) {
                what = QStringLiteral("Return on a name");
                const QStringList r = model.at(row);
                if (!r.at(0).isEmpty() && r.at(1) == QLatin1String("BIT"))
                    continue;
                t->setCurrentCell(row, 0);
                t->setFocus();
                QTest::keyClick(t, Qt::Key_Return);
                if (!r.at(0).isEmpty()) {
                    const int by = r.at(1) == QLatin1String("DWORD") ? 2 : 1;
                    model.insert(row + 1, {QStringLiteral("D%1").arg(r.at(0).mid(1).toInt() + by),
                                           r.at(1), r.at(2), r.at(3), QString()});
                } else if (row == n - 1) {
                    model.append(fresh);
                }
            } else if (kind == 4) {
                what = QStringLiteral("Down on the last row");
                t->setCurrentCell(n - 1, pick(5));
                t->setFocus();
                QTest::keyClick(t, Qt::Key_Down);
                model.append(fresh);
            } else if (kind == 5) {
                what = QStringLiteral("Insert Row");
                t->setCurrentCell(row, pick(5));
                TV_TRIGGER(edit->insertRowAction);
                model.insert(row, fresh);
            } else if (kind == 6) {
                what = QStringLiteral("Delete Row");
                const int last = qMin(n - 1, row + pick(3));
                QList<QPoint> cells;
                for (int r = row; r <= last; ++r)
                    cells << QPoint(0, r);
                selectCells(t, cells);
                TV_TRIGGER(edit->delRowAction);
                for (int r = last; r >= row; --r) {
                    if (model.size() > 30)
                        model.removeAt(r);
                    else
                        model[r] = fresh;
                }
            } else if (kind == 7 || kind == 8) {
                what = kind == 7 ? QStringLiteral("Del") : QStringLiteral("Cut");
                const int last = qMin(n - 1, row + pick(3));
                const int first = pick(5);
                const int lastColumn = first + pick(5 - first);
                QList<QPoint> cells;
                for (int r = row; r <= last; ++r)
                    for (int c = first; c <= lastColumn; ++c)
                        cells << QPoint(c, r);
                selectCells(t, cells);
                TV_TRIGGER(kind == 7 ? edit->deleteAction : edit->cutAction);
                for (const QPoint &c : qAsConst(cells))
                    model[c.y()][c.x()] = fresh.at(c.x());
            } else if (kind == 9 || kind == 10) {
                what = QStringLiteral("Paste");
                const int lines = 1 + pick(4);
                const bool names = kind == 9;
                QStringList clip;
                for (int i = 0; i < lines; ++i) {
                    const QStringList line =
                        names ? QStringList{reg()}
                              : QStringList{QString::number(pick(100)),
                                            QStringLiteral("p%1").arg(pick(100))};
                    clip << line.join(QLatin1Char('\t'));
                    if (row + i >= model.size())
                        model.append(fresh);
                    if (names) {
                        enterName(model[row + i], line.at(0));
                    } else {
                        model[row + i][3] = line.at(0);
                        model[row + i][4] = line.at(1);
                    }
                }
                QApplication::clipboard()->setText(clip.join(QStringLiteral("\r\n")));
                selectCells(t, {QPoint(names ? 0 : 3, row)});
                TV_TRIGGER(edit->pasteAction);
            } else if (kind == 11) {
                // A file the export writes, taken through the tree's Import.
                what = QStringLiteral("Import");
                Rows imported;
                for (int i = 0, k = 2 + pick(35); i < k; ++i)
                    imported << QStringList{reg(), types.at(pick(2)), scales.at(pick(2)),
                                            QString::number(pick(100)),
                                            QStringLiteral("i%1").arg(i)};
                const QString csv = m_shell->home().path("random.csv");
                QString error;
                QVERIFY2(writeCsvTable(QLatin1String(tablecsv::kDataBlockType), csv,
                                       QList<QStringList>{tablecsv::dataBlockColumns()} + imported,
                                       &error),
                         qPrintable(error));
                ProjectTreeView *view = w.projectTreeDock()->getTreeView();
                const QModelIndex item = treeIndex(w, QStringLiteral("Data Block"));
                tvtest::ScriptedInteraction ui;
                view->setCurrentIndex(item);
                ui.answerMenu(QStringLiteral("Data Block Import"));
                ui.answerText(csv);
                emit view->customContextMenuRequested(view->visualRect(item).center());
                QCOMPARE(ui.pendingAnswers(), 0);
                QCOMPARE(ui.messageTexts(), QStringList());
                model = imported;
            } else if (kind == 15) {
                // Edit > Replace, Replace All: a register name in every row that has it,
                // or a piece of the notes.
                const bool names = pick(2);
                const QString from =
                    names ? model.at(row).at(0) : QStringLiteral("%1").arg(pick(10));
                if (names && from.isEmpty())
                    continue;
                const QString to = names ? reg() : QStringLiteral("r%1").arg(pick(10));
                what = QStringLiteral("Replace All %1 by %2").arg(from, to);
                // Find from the toolbar: the dialog offers Replace All too.
                TV_TRIGGER(edit->findAction);
                auto *find = qobject_cast<findInsDlg *>(w.middleWin()->findDialog());
                QVERIFY(find && find->isVisible());
                find->setFindPlace(1);
                find->setFindDirection(2);
                find->setLoopLookup(true);
                find->setCaseSensitive(false);
                find->setWholeMatching(false);
                find->setFindType(names ? 1 : 3);
                find->setFindText(from);
                find->setReplaceText(to);
                pressButton(find, QStringLiteral("Replace All"));
                find->hide();
                for (QStringList &r : model) {
                    if (names && r.at(0) == from)
                        enterName(r, to);
                    else if (!names)
                        r[4].replace(from, to);
                }
            } else if (kind == 12) {
                what = QStringLiteral("Soft Component Input");
                t->setCurrentCell(row, 0);
                const int first = pick(50);
                const int count = 1 + pick(6);
                const QString value = QString::number(pick(100));
                softComponentInput(d, first, first + count - 1, value);
                int inPlace = 0;
                while (inPlace < count && row + inPlace < model.size() &&
                       model.at(row + inPlace).at(0).isEmpty())
                    ++inPlace;
                for (int i = 0; i < count; ++i) {
                    const QStringList filled{QStringLiteral("D%1").arg(first + i),
                                             QStringLiteral("WORD"), QStringLiteral("Decimal"),
                                             value, QString()};
                    if (i < inPlace)
                        model[row + i] = filled;
                    else
                        model.insert(row + i, filled);
                }
            } else if (kind == 13) {
                what = QStringLiteral("Batch settings value");
                const int last = qMin(n - 1, row + 1 + pick(3));
                bool alike = last > row;
                for (int r = row; r <= last; ++r)
                    alike = alike && model.at(r).at(1) == model.at(row).at(1) &&
                            model.at(r).at(2) == model.at(row).at(2);
                if (!alike)
                    continue;
                QList<QPoint> cells;
                for (int r = row; r <= last; ++r)
                    cells << QPoint(3, r);
                selectCells(t, cells);
                batchCopyValue(d, QStringLiteral("42"));
                for (int r = row; r <= last; ++r)
                    model[r][3] = QStringLiteral("42");
            } else {
                what = pick(2) ? QStringLiteral("Undo") : QStringLiteral("Redo");
                const bool undo = what == QLatin1String("Undo");
                QAction *action = undo ? edit->undoAction : edit->redoAction;
                const bool can = undo ? at > 0 : at + 1 < history.size();
                QCOMPARE(action->isEnabled(), can);
                if (can) {
                    TV_TRIGGER(action);
                    at += undo ? -1 : 1;
                }
                QVERIFY2(content(d) == history.at(at),
                         qPrintable(QStringLiteral("seed %1 step %2 %3\n got  %4\n want %5")
                                        .arg(seed)
                                        .arg(step)
                                        .arg(what, show(content(d)), show(history.at(at)))));
                continue;
            }
            expectStep(model, what, step, row);
            QVERIFY2(content(d) == model,
                     qPrintable(QStringLiteral("seed %1 step %2 %3 at row %4\n got  %5\n want %6")
                                    .arg(seed)
                                    .arg(step)
                                    .arg(what)
                                    .arg(row)
                                    .arg(show(content(d)), show(model))));
            QCOMPARE(d->rows().size(), t->rowCount());
        }
        while (at > 0) {
            TV_TRIGGER(edit->undoAction);
            --at;
            QVERIFY2(content(d) == history.at(at),
                     qPrintable(QStringLiteral("seed %1 undo of %2\n got  %3\n want %4")
                                    .arg(seed)
                                    .arg(steps.at(at), show(content(d)), show(history.at(at)))));
        }
        QVERIFY(!edit->undoAction->isEnabled());
        while (at + 1 < history.size()) {
            TV_TRIGGER(edit->redoAction);
            ++at;
        }
        QCOMPARE(show(content(d)), show(history.last()));
        QVERIFY(!edit->redoAction->isEnabled());
    }

    // A row added from the keyboard is a step of its own: undoing an earlier Insert Row
    // afterwards takes that empty row away, not the row now at its place.
    void keyboardRowIsAStep()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        for (int r = 0; r < 4; ++r)
            typeCell(t, r, 0, QStringLiteral("D%1").arg(10 * r));
        t->setCurrentCell(3, 0);
        TV_TRIGGER(w.actionEdit()->insertRowAction);
        t->setCurrentCell(0, 0);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(d->cellText(1, 0), QStringLiteral("D1"));
        TV_TRIGGER(w.actionEdit()->undoAction);
        QStringList names;
        for (int r = 0; r < 5; ++r)
            names << d->cellText(r, 0);
        QCOMPARE(names, QStringList({"D0", "D10", "D20", "", "D30"}));
        TV_TRIGGER(w.actionEdit()->undoAction);
        names.clear();
        for (int r = 0; r < 5; ++r)
            names << d->cellText(r, 0);
        QCOMPARE(names, QStringList({"D0", "D10", "D20", "D30", ""}));
    }

    // A row added from the keyboard after a command is a step of its own, whatever the
    // command: Undo takes the row away, a second Undo the command's change at the rows it
    // made it on, and Redo brings both back.
    void keyboardRowAfterACommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Insert Row") << "insert";
        QTest::newRow("Delete Row") << "delete row";
        QTest::newRow("Paste") << "paste";
        QTest::newRow("Cut") << "cut";
        QTest::newRow("Del") << "del";
        QTest::newRow("Soft Component Input") << "soft";
    }
    void keyboardRowAfterACommand()
    {
        QFETCH(QString, command);
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        ActionEdit *edit = w.actionEdit();
        QTableWidget *t = d->table();
        // Past 30 rows, so that Delete Row takes its rows out.
        t->setCurrentCell(29, 0);
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Down);
        for (int r = 0; r < 5; ++r)
            typeCell(t, r, 0, QStringLiteral("D%1").arg(10 * r));
        const Rows first = content(d);
        QApplication::clipboard()->setText(QStringLiteral("D200\nD210"));
        QList<QPoint> cells;
        for (int r = 3; r <= 4; ++r)
            for (int c = 0; c < 5; ++c)
                cells << QPoint(c, r);
        selectCells(t, command == QLatin1String("paste") ? QList<QPoint>{{0, 3}} : cells);
        if (command == QLatin1String("soft")) {
            t->setCurrentCell(3, 0);
            softComponentInput(d, 100, 101, QStringLiteral("7"));
        } else {
            QAction *action = command == QLatin1String("insert")       ? edit->insertRowAction
                              : command == QLatin1String("delete row") ? edit->delRowAction
                              : command == QLatin1String("paste")      ? edit->pasteAction
                              : command == QLatin1String("cut")        ? edit->cutAction
                                                                       : edit->deleteAction;
            TV_TRIGGER(action);
        }
        const Rows done = content(d);
        QVERIFY(done != first);
        t->setCurrentCell(0, 0);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(d->cellText(1, 0), QStringLiteral("D1"));
        const Rows last = content(d);
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(d)), show(done));
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(d)), show(first));
        TV_TRIGGER(edit->redoAction);
        TV_TRIGGER(edit->redoAction);
        QCOMPARE(show(content(d)), show(last));
        QCOMPARE(d->rows().size(), t->rowCount());
    }

    // An import is one step: Undo gives back the table before it, not an earlier step's
    // rows in the imported table.
    void importIsAStep()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        t->setCurrentCell(29, 0);
        QTest::keyClick(t, Qt::Key_Down);
        typeCell(t, 2, 0, QStringLiteral("D2"));
        typeCell(t, 2, 4, QStringLiteral("gone"));
        selectCells(t, {{0, 2}});
        TV_TRIGGER(w.actionEdit()->delRowAction);
        const Rows before = content(d);
        QList<QStringList> lines;
        for (int i = 0; i < 5; ++i)
            lines << QStringList{QStringLiteral("h")};
        lines << QStringList{"D5", "WORD", "Decimal", "5", "five"}
              << QStringList{"D6", "WORD", "Decimal", "6", "six"};
        d->importCsvLines(lines);
        const Rows imported = content(d);
        QCOMPARE(imported.size(), 2);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(show(content(d)), show(before));
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(show(content(d)), show(imported));
        TV_TRIGGER(w.actionEdit()->undoAction);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(rowText(d, 2), QStringLiteral("D2|WORD|Decimal|0|gone"));
    }

    // An import into the data block while the main program is in use leaves the Edit
    // menu's Undo and Redo to the program; back in the data block, Undo takes the import
    // back.
    void importLeavesTheEditMenuToTheWindowInUse()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        ActionEdit *edit = w.actionEdit();
        const Rows before = content(d);
        ProjectTreeView *view = w.projectTreeDock()->getTreeView();
        const QModelIndex program = treeIndex(w, QStringLiteral("MAIN"));
        QVERIFY(program.isValid());
        view->scrollTo(program);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(program).center());
        TV_TRY_VERIFY(w.middleWin()->currentSubWindow() && w.middleWin()->currentSubWindow() != d);
        QVERIFY(!edit->undoAction->isEnabled());

        const QString csv = m_shell->home().path("two.csv");
        QVERIFY(writeCsvTable(QLatin1String(tablecsv::kDataBlockType), csv,
                              {tablecsv::dataBlockColumns(),
                               {"D5", "WORD", "Decimal", "5", "five"},
                               {"D6", "WORD", "Decimal", "6", "six"}}));
        const QModelIndex item = treeIndex(w, QStringLiteral("Data Block"));
        {
            tvtest::ScriptedInteraction ui;
            view->setCurrentIndex(item);
            ui.answerMenu(QStringLiteral("Data Block Import"));
            ui.answerText(csv);
            emit view->customContextMenuRequested(view->visualRect(item).center());
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(d->table()->rowCount(), 2);
        QVERIFY(w.middleWin()->currentSubWindow() != d);
        QVERIFY(!edit->undoAction->isEnabled());
        QVERIFY(!edit->redoAction->isEnabled());

        QCOMPARE(openFromTree(w), d);
        QVERIFY(edit->undoAction->isEnabled());
        TV_TRIGGER(edit->undoAction);
        QCOMPARE(show(content(d)), show(before));
    }

    // Redo of Soft Component Input fills the rows it filled, wherever the current cell is.
    void softComponentRedoFillsItsRows()
    {
        MainWindow &w = m_shell->window();
        dataBlockTableWnd *d = openedBlock();
        QVERIFY(d);
        QTableWidget *t = d->table();
        t->setCurrentCell(25, 0);
        softComponentInput(d, 0, 9, QStringLiteral("7"));
        QCOMPARE(t->rowCount(), 35);
        const Rows filled = content(d);
        TV_TRIGGER(w.actionEdit()->undoAction);
        QCOMPARE(t->rowCount(), 30);
        t->setCurrentCell(5, 0);
        TV_TRIGGER(w.actionEdit()->redoAction);
        QCOMPARE(show(content(d)), show(filled));
        QCOMPARE(d->cellText(5, 0), QString());
    }
};

// The two dialogs on their own: what they refuse and what they hand back.
class TestDataBlockDialogs : public QObject
{
    Q_OBJECT

    static QRadioButton *radio(QWidget *d, const QString &text)
    {
        for (QRadioButton *b : d->findChildren<QRadioButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    static QCheckBox *check(QWidget *d, const QString &text)
    {
        for (QCheckBox *b : d->findChildren<QCheckBox *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private slots:
    void softComponentRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << ""
                                 << ""
                                 << ""
                                 << "WORD"
                                 << "1"
                                 << "No soft components selected !";
        QTest::newRow("R to 32767") << "R"
                                    << "100"
                                    << "32767"
                                    << "WORD"
                                    << "5"
                                    << "";
        QTest::newRow("R to 32768") << "R"
                                    << "100"
                                    << "32768"
                                    << "WORD"
                                    << "5"
                                    << "Address out of range !";
        QTest::newRow("T 10 to 5") << "T"
                                   << "10"
                                   << "5"
                                   << "WORD"
                                   << "5"
                                   << "Invalid address !";
        QTest::newRow("no end") << "T"
                                << "10"
                                << ""
                                << "WORD"
                                << "5"
                                << "Invalid ending address !";
        QTest::newRow("M value 2") << "M"
                                   << "ALL"
                                   << ""
                                   << "BIT"
                                   << "2"
                                   << "Invalid soft components value !";
        QTest::newRow("M value 1") << "M"
                                   << "ALL"
                                   << ""
                                   << "BIT"
                                   << "1"
                                   << "";
        // The Value cell's own rule: a word of 0 to 65535, as a typed cell takes it.
        QTest::newRow("WORD 40000") << "D"
                                    << "ALL"
                                    << ""
                                    << "WORD"
                                    << "40000"
                                    << "";
        QTest::newRow("WORD -1, a signed word") << "D"
                                                << "ALL"
                                                << ""
                                                << "WORD"
                                                << "-1"
                                                << "";
        QTest::newRow("WORD -32769") << "D"
                                     << "ALL"
                                     << ""
                                     << "WORD"
                                     << "-32769"
                                     << "Invalid soft components value !";
        QTest::newRow("WORD 65536") << "D"
                                    << "ALL"
                                    << ""
                                    << "WORD"
                                    << "65536"
                                    << "Invalid soft components value !";
        QTest::newRow("DWORD 40000") << "D"
                                     << "ALL"
                                     << ""
                                     << "DWORD"
                                     << "40000"
                                     << "";
        QTest::newRow("FLOAT 1.5e3") << "D"
                                     << "ALL"
                                     << ""
                                     << "FLOAT"
                                     << "1.5e3"
                                     << "";
        QTest::newRow("empty value") << "D"
                                     << "ALL"
                                     << ""
                                     << "WORD"
                                     << ""
                                     << "Invalid soft components value !";
    }
    void softComponentRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction ui;
        dataBlockEditDlg d(nullptr);
        auto *combo = d.findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findText(kind));
        if (start != QLatin1String("ALL") && !kind.isEmpty()) {
            radio(&d, QStringLiteral("Address"))->click();
            const QList<QLineEdit *> edits = d.findChildren<QLineEdit *>();
            QVERIFY(edits.at(0)->isEnabled());
            QTest::keyClicks(edits.at(0), start);
            QTest::keyClicks(edits.at(1), end);
        }
        if (radio(&d, type)->isEnabled())
            radio(&d, type)->click();
        QTest::keyClicks(d.findChildren<QLineEdit *>().at(2), value);
        d.onConfirm();
        if (message.isEmpty()) {
            QVERIFY(ui.shown().isEmpty());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().first().text, message);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
    }

    // Kinds choose the types; scale changes rewrite the value; "All" gives the range.
    void softComponentChoices()
    {
        tvtest::ScriptedInteraction ui;
        dataBlockEditDlg d(nullptr);
        auto *combo = d.findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findText(QStringLiteral("M")));
        QVERIFY(radio(&d, "BIT")->isChecked());
        QVERIFY(!radio(&d, "WORD")->isEnabled());
        QVERIFY(!radio(&d, "Hexadecimal")->isEnabled());
        combo->setCurrentIndex(combo->findText(QStringLiteral("C")));
        QVERIFY(radio(&d, "WORD")->isChecked());
        QVERIFY(!radio(&d, "BIT")->isEnabled());
        QLineEdit *value = d.findChildren<QLineEdit *>().at(2);
        QTest::keyClicks(value, QStringLiteral("-1"));
        // A signed word is a Value a typed cell takes, as its pattern in hexadecimal is.
        d.onConfirm();
        QCOMPARE(ui.shown().size(), 0);
        radio(&d, "Hexadecimal")->click();
        QCOMPARE(value->text(), QStringLiteral("ffff"));
        radio(&d, "Decimal")->click();
        QCOMPARE(value->text(), QStringLiteral("65535"));
        // A negative double word keeps its sign in hexadecimal, the form the table reads
        // and the download writes: ffffffff lies beyond the signed range.
        radio(&d, "DWORD")->click();
        value->setText(QStringLiteral("-1"));
        radio(&d, "Hexadecimal")->click();
        QCOMPARE(value->text(), QStringLiteral("-1"));
        value->setText(QStringLiteral("ffffffff"));
        d.onConfirm();
        QCOMPARE(ui.shown().size(), 1);
        radio(&d, "Decimal")->click();
        QCOMPARE(value->text(), QStringLiteral("-1"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("D")));
        value->setText(QStringLiteral("65535"));
        d.onConfirm();
        QCOMPARE(ui.shown().size(), 1);
        QString kind, type, scale, text;
        int first = -1, last = -1;
        d.getInputData(kind, type, scale, first, last, text);
        QCOMPARE(kind, QStringLiteral("D"));
        QCOMPARE(type, QStringLiteral("WORD"));
        QCOMPARE(first, 0);
        QCOMPARE(last, 7999);
    }

    void batchDialog()
    {
        tvtest::ScriptedInteraction ui;
        batchSetValueDlg d(QStringLiteral("12"), true, nullptr);
        auto *edit = d.findChild<QLineEdit *>();
        QCOMPARE(d.getBaseValue(), 12);
        check(&d, "Equation type")->click();
        QCOMPARE(edit->text(), QStringLiteral("+12"));
        check(&d, "Copy type")->click();
        QCOMPARE(edit->text(), QStringLiteral("12"));
        edit->setText(QStringLiteral("255"));
        check(&d, "HEX")->click();
        QCOMPARE(edit->text(), QStringLiteral("ff"));
        check(&d, "HEX")->click();
        QCOMPARE(edit->text(), QStringLiteral("ff"));
        check(&d, "DEC")->click();
        QCOMPARE(edit->text(), QStringLiteral("255"));
        check(&d, "Equation type")->click();
        edit->setText(QStringLiteral("5"));
        d.onConfirm();
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().last().text, QStringLiteral("The equation set is incorrect !"));
        check(&d, "Copy type")->click();
        edit->clear();
        d.onConfirm();
        QCOMPARE(ui.shown().last().text, QStringLiteral("The value set is incorrect !"));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        edit->setText(QStringLiteral("42"));
        d.onConfirm();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(d.isCopyType());
        QVERIFY(d.isDecimal());
    }
};

TV_TEST_CLASS(TestDataBlockWindow)
TV_TEST_CLASS(TestDataBlockDialogs)
#include "tst_datablockwindow.moc"
