// The function-block window in the running program: the project tree of an RZ50 project
// opens its programs in it, a body file comes back byte for byte from File > Save, and a
// body file the window refuses is shown as refused and left as it was.
#include "../shell/shellfixture.h"
#include "fbfixtures.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actionplc.h"
#include "actiongroups.h"
#include "codeareamodel.h"
#include "fbbody.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbparamatertable.h"
#include "plc.h"
#include "fbprogramwnd.h"
#include "insdialogs.h"
#include "inputwidgets.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "vl408/vl408variable.h"
#include "mainwindow.h"
#include "modelfixture.h"
#include "middlewin.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using fbtest::Cell;
using fbtest::File;
using fbtest::Net;

namespace {

// The RZ50 type codes of the instructions the fixtures use, taken from the shipped
// catalogue before any shell exists (a shell loads its catalogue with the project).
QHash<QString, qint32> &typeCodes()
{
    static QHash<QString, qint32> codes;
    return codes;
}

qint32 typeOf(const char *mnemonic)
{
    return typeCodes().value(QString::fromLatin1(mnemonic), -1);
}

// MAIN with three networks: a rung with a contact, a line and a coil, a MOV box, and a
// folded empty network.
File mainBody()
{
    File f;
    Net a;
    a.texts = QStringLiteral("Pump start(#title#)Start");
    a.height = 2 * 72 + 37;
    QList<Cell> row0;
    row0 << Cell{0, false, typeOf("LD"), {"X0"}, QString()} << Cell{0, false, 0, {}, QString()}
         << Cell{0, false, typeOf("OUT"), {"Y0"}, QString()};
    QList<Cell> row1;
    row1 << Cell() << Cell{0, false, typeOf("MOV"), {"K1", "D0"}, QString()};
    a.rows = {row0, row1};
    Net b;
    b.number = 2;
    b.texts = QStringLiteral("only a note");
    Net c;
    c.number = 3;
    c.folded = true;
    f.networks << a << b << c;
    return f;
}

// Typed into a cell: the first key opens its editor, the rest go to it, Return commits.
void typeCell(symbolTableView *view, int row, int column, const QString &text)
{
    view->setFocus();
    view->setCurrentIndex(view->tableModel()->index(row, column));
    QTest::keyClicks(view, text.left(1));
    QTest::keyClicks(view->delegate()->editorOf(column), text.mid(1));
    QTest::keyClick(view->delegate()->editorOf(column), Qt::Key_Return);
}

} // namespace

class TestFbWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    QString m_path;

    MainWindow &window() { return m_shell->window(); }
    fbProgramWnd *fbWindow(const QString &name)
    {
        return qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, name));
    }
    // A double click on the tree entry, as a program is opened; a single one as a table is.
    bool clickTreeEntry(const QString &text, bool twice = true)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = fbtest::findTreeItem(t.model(), text);
        if (!at.isValid())
            return false;
        t.expandAll();
        t.scrollTo(at);
        const QRect r = t.visualRect(at);
        if (!r.isValid())
            return false;
        if (twice)
            QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, r.center());
        else
            QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }
    bool clickTreeEntryOnce(const QString &text) { return clickTreeEntry(text, false); }
    bool openProject(const QByteArray &mainFile, const QStringList &programs = {"MAIN"})
    {
        if (!shelltest::makeProject(m_path, QString(), QStringLiteral("0"), programs,
                                    QStringLiteral("RZ50/60TD")))
            return false;
        if (!mainFile.isEmpty() && !fbtest::addMember(m_path, QStringLiteral("MAIN.pgm"), mainFile))
            return false;
        return m_shell->openThroughFileMenu(m_path);
    }
    void save()
    {
        tvtest::ScriptedInteraction ui;
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        for (const char *m : {"LD", "OUT", "MOV"})
            typeCodes().insert(QString::fromLatin1(m),
                               insModule::instance()->definitionByName(m)->typeCode());
        tvtest::unloadModel();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        m_path = m_shell->home().path("projects/Mixer.tvp");
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // A new RZ50 project's MAIN opens from the tree as the main program: fifteen empty
    // networks numbered in order, each a single ladder row.
    void mainOpensFromTheTree()
    {
        QVERIFY(openProject(QByteArray()));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        TV_TRY_VERIFY(w->isVisible());
        QCOMPARE(w->kind(), 10000);
        QVERIFY(w->refusal().isEmpty());
        QVERIFY(!w->paramTable());
        fbContentFrame *f = w->contentFrame();
        QCOMPARE(f->networkCount(), 15);
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(f->item(i)->titleLabel()->text(), QStringLiteral("Network%1").arg(i + 1));
            QCOMPARE(f->item(i)->codeArea()->rowCount(), 1);
            QCOMPARE(f->item(i)->codeArea()->height(), 36 + 72 + 1);
        }
        QCOMPARE(f->item(1)->y(), f->item(0)->height());
    }

    // The fixture's body shows its networks (titles, notes, grid) and comes back byte
    // for byte from File > Save; an edited title is saved and read back.
    void bodySavesBackByteForByte()
    {
        const QByteArray stored = fbtest::scrambled(fbtest::plainStream(mainBody()));
        QVERIFY(openProject(stored));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        QVERIFY2(w->refusal().isEmpty(), qPrintable(w->refusal()));
        fbContentFrame *f = w->contentFrame();
        QCOMPARE(f->networkCount(), 3);
        QCOMPARE(f->item(0)->titleText(), QStringLiteral("Start"));
        QCOMPARE(f->item(0)->noteText(), QStringLiteral("Pump start"));
        QCOMPARE(f->item(1)->titleText(), QString());
        QCOMPARE(f->item(1)->noteText(), QStringLiteral("only a note"));
        QVERIFY(!f->item(2)->isFolded()); // every network opens unfolded
        QCOMPARE(f->item(0)->codeArea()->rowCount(), 2);
        QCOMPARE(f->item(0)->codeArea()->height(), 2 * 72 + 37);
        // The painters draw the grid: the rung's contact leaves black pixels in its cell.
        fbCodeArea *area = f->item(0)->codeArea();
        const QImage shot = area->viewport()->grab().toImage();
        // TV_SHOT_DIR keeps the picture of the drawn network for a look.
        if (!qEnvironmentVariableIsEmpty("TV_SHOT_DIR"))
            shot.save(qEnvironmentVariable("TV_SHOT_DIR") +
                      QStringLiteral("/fb-main-network1.png"));
        bool inked = false;
        const int cw = area->cellWidth();
        for (int x = 0; x < cw && !inked; ++x)
            inked = shot.pixelColor(x, 18 + 28) == QColor(Qt::black);
        QVERIFY2(inked, "the rung of the first cell is not drawn");

        save();
        QCOMPARE(shelltest::memberData(m_path, QStringLiteral("MAIN.pgm")), stored);

        QTest::keyClicks(f->item(1)->titleEdit(), QStringLiteral("Stop"));
        save();
        TV_TRIGGER(window().actionFile()->closeAction());
        QVERIFY(m_shell->openThroughFileMenu(m_path));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        QCOMPARE(w->contentFrame()->item(1)->titleText(), QStringLiteral("Stop"));
        QCOMPARE(w->contentFrame()->item(1)->noteText(), QStringLiteral("only a note"));
    }

    // Edit > Edit Component Symbol on the contact at the cursor opens the dialog for
    // that element: it lists X0 and the name typed lands in the global symbol table.
    void elementSymbolFromTheEditMenu()
    {
        registerSymbolWindow();
        QVERIFY(openProject(fbtest::scrambled(fbtest::plainStream(mainBody()))));
        QVERIFY(clickTreeEntry(QStringLiteral("GlobalSymbol")));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        fbCodeArea *area = w->contentFrame()->item(0)->codeArea();
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, 18 + 36));
        TV_TRY_COMPARE(area->cursorRow(), 0);
        QCOMPARE(area->cursorColumn(), 0);
        tvtest::ScriptedInteraction ui;
        QStringList listed;
        ui.answerDialog([&listed](QDialog *d) {
            auto *dlg = qobject_cast<editElementSymbolDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            for (int i = 0; i < dlg->componentChooser()->count(); ++i)
                listed << dlg->componentChooser()->itemText(i);
            dlg->symbolEdit()->setText(QStringLiteral("pumpStart"));
            dlg->writeSymbol();
            return dlg->result();
        });
        QAction *edit = window().actionEdit()->editComponentSymbolAction;
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        TV_TRIGGER(edit);
        QCOMPARE(listed, QStringList{QStringLiteral("X0")});
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(window().middleWin()->symbolToAddress(QStringLiteral("pumpStart")),
                 QStringLiteral("X0"));
    }

    // lamp = Y0 typed into the global table, MAIN holding LD Y0 / OUT lamp: the dialog
    // opened on the contact gives Y0 another name as the table's typed cell would. A name
    // the cell takes renames MAIN's OUT with it, and Edit > Undo over the table brings
    // lamp back to both; a name the cell refuses is refused with its reason, nothing
    // changed and no step added.
    void elementSymbolRenamesTheUses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("closed"); // the table's window closed before the dialog
        const QString device =
            QStringLiteral("\"M10\" cannot be a symbol name: it reads as a device or a number.");
        QTest::newRow("a new name") << "light" << QString() << false;
        QTest::newRow("a new name, table closed") << "light" << QString() << true;
        QTest::newRow("a device") << "M10" << device << false;
        QTest::newRow("a device, table closed") << "M10" << device << true;
    }
    void elementSymbolRenamesTheUses()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        QFETCH(bool, closed);
        registerSymbolWindow();
        File main;
        Net a;
        a.texts = QStringLiteral("Lamp(#title#)");
        a.height = 72 + 37;
        a.rows = {{Cell{0, false, typeOf("LD"), {"Y0"}, QString()},
                   Cell{0, false, 0, {}, QString()},
                   Cell{0, false, typeOf("OUT"), {"lamp"}, QString()}}};
        main.networks << a;
        QVERIFY(openProject(fbtest::scrambled(fbtest::plainStream(main))));

        QVERIFY(clickTreeEntryOnce(QStringLiteral("GlobalSymbol")));
        auto *table = qobject_cast<symbolWnd *>(
            window().middleWin()->findWnd(WND_SYMBOL, QStringLiteral("GlobalSymbol")));
        QVERIFY(table && table->tableView());
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(),
                       static_cast<QMdiSubWindow *>(table));
        symbolTableView *view = table->tableView();
        symbolTableViewModel *model = view->tableModel();
        const int row = model->rowCount();
        view->setFocus();
        table->toEndPosAll();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(model->rowCount(), row + 1);
        typeCell(view, row, 0, QStringLiteral("lamp"));
        typeCell(view, row, 1, QStringLiteral("y0"));
        QCOMPARE(model->cellText(row, 0), QStringLiteral("lamp"));
        QCOMPARE(model->cellText(row, 1), QStringLiteral("Y0"));
        const int steps = view->undoStack()->count();
        if (closed) {
            QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
            TV_TRY_VERIFY(!table->mdiArea());
        }

        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        TV_TRY_VERIFY(w->isVisible());
        const auto out = [w] {
            const codeAreaCell *cell = w->contentFrame()->body().networks[0]->grid->cellAt(0, 2);
            return cell && cell->element() ? cell->element()->operands() : QStringList();
        };
        QCOMPARE(out(), QStringList{QStringLiteral("lamp")});
        fbCodeArea *area = w->contentFrame()->item(0)->codeArea();
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, 18 + 36));
        TV_TRY_COMPARE(area->cursorRow(), 0);
        QCOMPARE(area->cursorColumn(), 0);

        tvtest::ScriptedInteraction ui;
        QString shownFirst;
        ui.answerDialog([&](QDialog *d) {
            auto *dlg = qobject_cast<editElementSymbolDlg *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            shownFirst = dlg->componentChooser()->currentText() + QLatin1Char('=') +
                         dlg->symbolEdit()->text();
            dlg->symbolEdit()->setFocus();
            dlg->symbolEdit()->selectAll();
            QTest::keyClicks(dlg->symbolEdit(), name);
            QPushButton *ok = nullptr;
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("OK"))
                    ok = b;
            if (!ok)
                return int(QDialog::Rejected);
            QTest::mouseClick(ok, Qt::LeftButton);
            // A refused name leaves the dialog open; the user cancels it.
            if (dlg->result() != QDialog::Accepted)
                dlg->reject();
            return dlg->result();
        });
        QAction *edit = window().actionEdit()->editComponentSymbolAction;
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        TV_TRIGGER(edit);
        TV_TRY_COMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(shownFirst, QStringLiteral("Y0=lamp"));

        if (!told.isEmpty()) {
            QCOMPARE(ui.messageTexts(), QStringList{told});
            QCOMPARE(model->cellText(row, 0), QStringLiteral("lamp"));
            QCOMPARE(out(), QStringList{QStringLiteral("lamp")});
            QCOMPARE(view->undoStack()->count(), steps);
            return;
        }
        QCOMPARE(ui.messageTexts(), QStringList());
        QCOMPARE(model->cellText(row, 0), name);
        QCOMPARE(model->cellText(row, 1), QStringLiteral("Y0"));
        QCOMPARE(out(), QStringList{name});

        // Edit > Undo over the table: one step, the table and MAIN together.
        QVERIFY(clickTreeEntryOnce(QStringLiteral("GlobalSymbol")));
        TV_TRY_COMPARE(window().middleWin()->currentSubWindow(),
                       static_cast<QMdiSubWindow *>(table));
        view->setFocus();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model->index(row, 2)).center());
        QAction *undo = window().actionEdit()->undoAction;
        QVERIFY(undo->isEnabled());
        TV_TRIGGER(undo);
        QCOMPARE(model->cellText(row, 0), QStringLiteral("lamp"));
        QCOMPARE(model->cellText(row, 1), QStringLiteral("Y0"));
        QCOMPARE(out(), QStringList{QStringLiteral("lamp")});
    }

    // A body file the window cannot use is named in the window, shows the default
    // networks and is left byte for byte as it was by File > Save.
    void refusedFileIsKept_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("title in another case") << "title";
        QTest::newRow("another password") << "password";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("plain in a current project") << "plain";
        QTest::newRow("other magic") << "magic";
    }
    // The stored bytes of a MAIN body with that fault.
    static QByteArray faulty(const QString &fault)
    {
        File main = mainBody();
        if (fault == QLatin1String("title"))
            main.title = QStringLiteral("Main");
        if (fault == QLatin1String("password"))
            main.password = QStringLiteral("1234");
        QByteArray plain = fbtest::plainStream(main);
        if (fault == QLatin1String("truncated"))
            plain.chop(40);
        if (fault == QLatin1String("magic"))
            plain[0] = char(0xAC);
        return fault == QLatin1String("plain") ? plain : fbtest::scrambled(plain);
    }
    void refusedFileIsKept()
    {
        QFETCH(QString, fault);
        const QByteArray stored = faulty(fault);
        QVERIFY(openProject(stored));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        QVERIFY(!w->refusal().isEmpty());
        TV_TRY_VERIFY(w->refusalLabel()->isVisible());
        QVERIFY(w->refusalLabel()->text().contains(QStringLiteral("MAIN.pgm")));
        QCOMPARE(w->contentFrame()->networkCount(), 15);
        save();
        QCOMPARE(shelltest::memberData(m_path, QStringLiteral("MAIN.pgm")), stored);
    }

    // Any edit over a refused body file makes the save ask, also one whose undo stack a
    // compile or a code-mode switch has cleared since, or one typed straight into a note
    // or into list-mode code, or the switch to the list alone; the answer Yes saves the
    // window's body in its place.
    void editOverRefusedFileAsks_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("network added, then Compile") << "compile";
        QTest::newRow("network added, then Compile All") << "compile all";
        QTest::newRow("network added, then shown as list") << "mode";
        QTest::newRow("note typed") << "note";
        QTest::newRow("code typed in list mode") << "list";
        QTest::newRow("shown as list, nothing else") << "mode only";
    }
    void editOverRefusedFileAsks()
    {
        QFETCH(QString, edit);
        const QByteArray stored = faulty(QStringLiteral("truncated"));
        QVERIFY(openProject(stored));
        QVERIFY(clickTreeEntry(QStringLiteral("MAIN")));
        fbProgramWnd *w = fbWindow(QStringLiteral("MAIN"));
        QVERIFY(w);
        QVERIFY(!w->refusal().isEmpty());
        fbContentFrame *f = w->contentFrame();
        tvtest::ScriptedInteraction ui;
        for (int i = 0; i < 4; ++i)
            ui.answerButton(QMessageBox::Yes);
        QString typed;
        if (edit == QLatin1String("note")) {
            typed = QStringLiteral("Valve check");
            QTest::keyClicks(f->item(0)->noteEdit(), typed);
        } else if (edit == QLatin1String("mode only")) {
            TV_TRIGGER(window().actionView()->instructionListAction());
            TV_TRY_COMPARE(w->codeMode(), 1);
        } else if (edit == QLatin1String("list")) {
            TV_TRIGGER(window().actionView()->instructionListAction());
            TV_TRY_COMPARE(w->codeMode(), 1);
            typed = QStringLiteral("LD X7");
            fbCodeArea *area = f->item(0)->codeArea();
            area->setFocus();
            QTest::keyClicks(area, typed);
        } else {
            f->setCurrentFocusPos(1, 0, 0);
            TV_TRIGGER(window().actionEdit()->addNetworkDownAction);
            QCOMPARE(f->networkCount(), 16);
            if (edit == QLatin1String("compile"))
                TV_TRIGGER(window().actionPlc()->compileAction);
            else if (edit == QLatin1String("compile all"))
                TV_TRIGGER(window().actionPlc()->compileAllAction);
            else
                TV_TRIGGER(window().actionView()->instructionListAction());
        }
        window().setProjectModified();
        TV_TRIGGER(window().actionFile()->saveAction());
        QVERIFY(!window().actionFile()->saveAction()->isEnabled());
        QVERIFY2(ui.messageTexts().contains(
                     QStringLiteral("The program file of MAIN could not be read when the project "
                                    "was opened. Save the program shown in its place? The old "
                                    "file will be replaced.")),
                 qPrintable(ui.messageTexts().join('\n')));
        const QByteArray saved = shelltest::memberData(m_path, QStringLiteral("MAIN.pgm"));
        QVERIFY(saved != stored);
        fbbody::Body body;
        const fbbody::ReadOutcome got = fbbody::readBytes(saved, QStringLiteral("MAIN"), QString(),
                                                          project::instance()->fileVersion(), body);
        QVERIFY2(got.ok(), qPrintable(got.reason));
        if (edit == QLatin1String("mode only")) {
            QCOMPARE(int(body.networks.size()), 15);
            QCOMPARE(body.codeMode, 1);
        } else if (typed.isEmpty()) {
            QCOMPARE(int(body.networks.size()), 16);
        } else {
            bool found = false;
            for (const auto &n : body.networks)
                found = found || n->note.contains(typed) || n->text.contains(typed);
            QVERIFY2(found, qPrintable(typed));
        }
    }
};

TV_TEST_CLASS(TestFbWindow)

// The variable table of a function block on its own, with the RZ50 catalogue.
class TestFbVariableTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }

    // Typing names into a variable table: the cases that cannot name a variable turn
    // red, the others stay black; a blank inside a name is one of them.
    void variableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digit first") << "1abc" << false;
        QTest::newRow("hash") << "a#b" << false;
        QTest::newRow("device") << "Y20" << false;
        QTest::newRow("special register") << "sd8000" << false;
        QTest::newRow("float after a device letter") << "D1.5" << false;
        QTest::newRow("mnemonic in lower case") << "mov" << false;
        QTest::newRow("blank inside") << "a b" << false;
        QTest::newRow("letter alone") << "X" << true;
        QTest::newRow("two letters") << "XY1" << true;
        QTest::newRow("letter and letter") << "Dx" << true;
        QTest::newRow("plain name") << "motor" << true;
    }
    void variableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        fbParamaterTable table;
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setCurrentCell(0, 0);
        table.editItem(table.item(0, 0));
        QLineEdit *editor = table.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the typed text from the event loop.
        TV_TRY_COMPARE(table.item(0, 0)->text(), name);
        QCOMPARE(table.item(0, 0)->foreground().color(),
                 valid ? QColor(Qt::black) : QColor(Qt::red));
        QCOMPARE(table.isRowValid(0), valid);
    }

    // Declarations: a row with a local address becomes its line; uploaded lines fill
    // the table and the class groups are completed around them.
    void declarations()
    {
        fbParamaterTable table;
        QCOMPARE(table.rowCount(), 4);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(table.item(r, 4)->text(), QStringLiteral("Not Keep"));
        table.item(0, 0)->setText(QStringLiteral("motor"));
        table.item(0, 2)->setText(QStringLiteral("BOOL"));
        table.setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("L0")));
        QStringList lines;
        table.createVarLines(lines);
        QCOMPARE(lines, QStringList{"CREATE_VAR L0 0 1 //motor"});

        fbParamaterTable uploaded;
        uploaded.loadCreateVarLines(
            {QStringLiteral("CREATE_VAR L0 2 0 //speed"), QStringLiteral("CREATE_VAR L2 0 3 //t")});
        QStringList classes;
        for (int r = 0; r < uploaded.rowCount(); ++r)
            classes << uploaded.item(r, 1)->text();
        QCOMPARE(classes, (QStringList{"IN", "IN_OUT", "OUT", "TEMP", "OUT", "TEMP"}));
        QCOMPARE(uploaded.item(1, 0)->text(), QStringLiteral("speed"));
        QCOMPARE(uploaded.item(1, 2)->text(), QStringLiteral("WORD"));
        QCOMPARE(fbParamaterTable::localAddressOf(&uploaded, QStringLiteral("SPEED")),
                 QStringLiteral("L0"));

        // A check gives the qualifying rows addresses; a row emptied or turned red since
        // then loses its address at the next check and is declared no more.
        QVERIFY(specificPLC::instance() && specificPLC::instance()->constantPool());
        fbParamaterTable checked;
        checked.item(0, 0)->setText(QStringLiteral("motor"));
        checked.item(0, 2)->setText(QStringLiteral("BOOL"));
        checked.item(1, 0)->setText(QStringLiteral("speed"));
        checked.item(1, 2)->setText(QStringLiteral("WORD"));
        checked.item(2, 0)->setText(QStringLiteral("level"));
        checked.item(2, 2)->setText(QStringLiteral("REAL"));
        QCOMPARE(checked.assignLocalAddresses(), 4);
        lines.clear();
        checked.createVarLines(lines);
        QCOMPARE(lines.size(), 3);
        checked.item(0, 0)->setText(QString());
        checked.item(2, 0)->setText(QStringLiteral("SPEED"));
        QVERIFY(!checked.isRowValid(2));
        QCOMPARE(checked.assignLocalAddresses(), 4);
        lines.clear();
        checked.createVarLines(lines);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QLatin1String(" 2 0 //speed")), qPrintable(lines.first()));
        QCOMPARE(fbParamaterTable::localAddressOf(&checked, QStringLiteral("SPEED")),
                 checked.verticalHeaderItem(1)->text());

        // Thirty cells from a body file restore five rows.
        fbParamaterTable restored;
        QStringList cells;
        for (int i = 0; i < 30; ++i)
            cells << (i % 6 == 1 ? QStringLiteral("IN") : QString());
        restored.loadRows(cells);
        QCOMPARE(restored.rowCount(), 5);
    }
};

TV_TEST_CLASS(TestFbVariableTable)

// While monitoring, only the rows in view are asked for: a network list scrolled or with a
// folded network names the relays of the networks on the screen.
class TestFbMonitorRows : public QObject
{
    Q_OBJECT

    // Twenty networks, network i a single row with LD Mi.
    static fbbody::Body body()
    {
        fbbody::Body b;
        b.resetToDefault(20);
        insModule *ins = insModule::instance();
        for (int i = 0; i < 20; ++i)
            b.networks[size_t(i)]->grid->cellAt(0, 0)->setElement(ins->createElement(
                ins->definitionByName(QStringLiteral("LD")), {QStringLiteral("M%1").arg(i)}));
        return b;
    }
    static QList<int> relays(fbContentFrame &f)
    {
        QList<VARIABLE> list;
        f.getMonitorList(list);
        QList<int> numbers;
        for (const VARIABLE &v : qAsConst(list))
            if (v.name == QLatin1String("M"))
                numbers << v.number;
        return numbers;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }

    void onlyRowsInView()
    {
        fbContentFrame f(0, false, nullptr);
        f.setBody(body());
        f.resize(900, 400);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // As the workspace starts monitoring: the elements take their devices first.
        f.resetMonitor();
        const int item = f.item(0)->height();
        QCOMPARE(item, 49 + 109);
        const int H = f.scrollArea()->viewport()->height();
        // The networks whose row reaches into the viewport, from the top.
        QList<int> expected;
        for (int i = 0; i < 20 && i * item < H; ++i)
            expected << i;
        QCOMPARE(relays(f), expected);

        f.scrollArea()->verticalScrollBar()->setValue(10 * item);
        expected.clear();
        for (int i = 10; i < 20 && (i - 10) * item < H; ++i)
            expected << i;
        QCOMPARE(relays(f), expected);

        // A folded network gives no rows; those below it are judged where they are.
        f.scrollArea()->verticalScrollBar()->setValue(0);
        f.item(1)->foldCheck()->click();
        QVERIFY(f.item(1)->isFolded());
        QCOMPARE(f.item(1)->height(), 37);
        expected.clear();
        for (int i = 0, top = 0; i < 20 && top < H; top += f.item(i)->height(), ++i)
            if (i != 1)
                expected << i;
        QCOMPARE(relays(f), expected);
    }
};

TV_TEST_CLASS(TestFbMonitorRows)
#include "tst_fbwindow.moc"
