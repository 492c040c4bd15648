// A window shown over a file it could not read keeps that file until the user agrees to
// replace it: every window kind, whatever edit changes what it shows, makes File > Save
// ask; No keeps the file byte for byte, Yes writes what the window shows. A table import
// takes what could be typed and names the lines it leaves out.
#include "keepfixture.h"

#include "actionedit.h"
#include "actionfile.h"
#include "actiongroups.h"
#include "accelerationview.h"
#include "actionplc.h"
#include "axisconfigdlg.h"
#include "camdiagram.h"
#include "camwnd.h"
#include "datablockeditdlg.h"
#include "datablockfile.h"
#include "datablockwnd.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "findinsdlg.h"
#include "inputwidgets.h"
#include "insdialogs.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "monitordock.h"
#include "monitorfiles.h"
#include "monitortableview.h"
#include "monitortablewnd.h"
#include "moduleconfigdlg.h"
#include "plc.h"
#include "plcpasswordlogin.h"
#include "pointtable.h"
#include "programtableview.h"
#include "programwnd.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "sfclefttableview.h"
#include "sfcproject.h"
#include "sfcwnd.h"
#include "symboltable.h"
#include "symboltableitemdelegate.h"
#include "symboltablemodel.h"
#include "symboltableview.h"
#include "symbolwnd.h"
#include "systemparameterdlg.h"
#include "tablecsv.h"
#include "ui_systemparameterdlg.h"

#include "project.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QStandardItem>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

QByteArray damaged(const QByteArray &bytes)
{
    QByteArray out = bytes;
    out[0] = char(out[0] ^ 0x5A);
    return out;
}

// Types text into a table cell as a user does: the cell made current, F2, the text,
// Return.
void typeCell(QTableWidget *t, int row, int column, const QString &text)
{
    t->setFocus();
    t->setCurrentCell(row, column);
    QTest::keyClick(t, Qt::Key_F2);
    QPointer<QLineEdit> editor;
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    TV_TRY_COMPARE(t->item(row, column)->text().toUpper(), text.toUpper());
    TV_TRY_VERIFY(!editor || !editor->isVisible());
}

void pressButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}

} // namespace

class KeepRefusedCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<keeptest::Fixture> m_fx;
    keeptest::Fixture &fx() { return *m_fx; }
    MainWindow &window() { return fx().window(); }

    // Edit > Replace with a string search of the whole window: Replace All, or Replace
    // at the current place.
    void replaceFromTheMenu(const QString &from, const QString &to, bool all)
    {
        TV_TRIGGER(window().actionEdit()->replaceAction);
        auto *find = qobject_cast<findInsDlg *>(fx().area().findDialog());
        QVERIFY(find && find->isVisible());
        find->setFindPlace(1);
        find->setFindDirection(2);
        find->setLoopLookup(true);
        find->setCaseSensitive(false);
        find->setWholeMatching(false);
        find->setFindType(3);
        find->setFindText(from);
        find->setReplaceText(to);
        if (!all)
            pressButton(find, QStringLiteral("Find"));
        pressButton(find, all ? QStringLiteral("Replace All") : QStringLiteral("Replace"));
        find->hide();
    }

    // The tree's Import of the item with a table file of one row.
    void importFile(const QStringList &item, const QString &entry, const char *type,
                    const QStringList &columns, const QStringList &row)
    {
        const QString csv = fx().shell().home().path("tables/one.csv");
        QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
        QString error;
        QVERIFY2(writeCsvTable(type, csv, {columns, row}, &error), qPrintable(error));
        fx().choose(item, entry, {}, [&] { fx().ui().answerText(csv); });
        TV_TRY_COMPARE(fx().ui().pendingAnswers(), 0);
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerSymbolWindow();
        registerDataBlockWindow();
        registerMonitorTableWindow();
        registerCamWindow();
        registerFbProgramWindow();
        registerSfcWindow();
    }
    void cleanupTestCase()
    {
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_DATA_BLOCK, WND_MONITOR, WND_CAM,
                              WND_FUNCTION_BLOCK, WND_SFC})
            MiddleWin::setWndFactory(kind, {});
    }
    void init()
    {
        m_fx = std::make_unique<keeptest::Fixture>();
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_fx.reset(); }

protected:
    // The rows of every window kind over a refused file and every edit it offers: the
    // programs, CAM tables, system parameters and module configuration, or the tables.
    void refusedFileRows(bool programs)
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("replace");
        const QString dataBlock("The data block file could not be read when the project was "
                                "opened. Save the table shown in its place? The old file will "
                                "be replaced.");
        const QString monitorList("The file of the monitor list could not be read when the "
                                  "project was opened. Save the list shown in its place? The "
                                  "old file will be replaced.");
        const QString monitorTable("The file of the monitor table MonitorTable_1 could not be "
                                   "read when the project was opened. Save the table shown in "
                                   "its place? The old file will be replaced.");
        const QString program("The program file of MAIN could not be read when the project was "
                              "opened. Save the program shown in its place? The old file will be "
                              "replaced.");
        const QString symbols("The file of the symbol table GlobalSymbol could not be read when "
                              "the project was opened. Save the table shown in its place? The "
                              "old file will be replaced.");
        const QString renamedProgram("The program file of MIXER could not be read when the "
                                     "project was opened. Save the program shown in its place? The "
                                     "old file will be replaced.");
        const QString cam("The file of the CAM table ECAM_1(1) could not be read when the "
                          "project was opened. Save the table shown in its place? The old file "
                          "will be replaced.");
        const QString renamedCam("The file of the CAM table MIXER(1) could not be read when the "
                                 "project was opened. Save the table shown in its place? The old "
                                 "file will be replaced.");
        const QString systemParameters(
            "The system parameter file could not be read when the project was opened. Save the "
            "parameters shown in its place? The old file will be replaced.");
        const QString moduleConfig(
            "The module configuration file could not be read when the project was opened. Save "
            "the modules shown in its place? The old file will be replaced.");
        const QString commSettings(
            "The communication settings file could not be read when the project was opened. "
            "Save the settings shown in its place? The old file will be replaced.");
        const QString axisConfig(
            "The axis configuration file could not be read when the project was opened. Save "
            "the axes shown in its place? The old file will be replaced.");
        const QString functionBlock("The program file of Pump could not be read when the project "
                                    "was opened. Save the program shown in its place? The old file "
                                    "will be replaced.");
        const QString sfcBlock("The file of the SFC block Second could not be read when the "
                               "project was opened. Save the block shown in its place? The old "
                               "file will be replaced.");
        const QString renamedSfcBlock("The file of the SFC block Mixer could not be read when the "
                                      "project was opened. Save the block shown in its place? The "
                                      "old file will be replaced.");
        const struct
        {
            const char *member;
            const char *edit;
            QString question;
        } rows[] = {
            {"Data Block.dbt", "typed", dataBlock},
            {"Data Block.dbt", "insert row", dataBlock},
            {"Data Block.dbt", "paste", dataBlock},
            {"Data Block.dbt", "import", dataBlock},
            {"Data Block.dbt", "Down on the last row", dataBlock},
            {"Data Block.dbt", "type combo", dataBlock},
            {"Data Block.dbt", "soft component input", dataBlock},
            {"Data Block.dbt", "opened", QString()},
            {"MonitorDock.syc", "typed", monitorList},
            {"MonitorDock.syc", "insert row", monitorList},
            {"MonitorDock.syc", "delete row", monitorList},
            {"MonitorDock.syc", "type combo", monitorList},
            {"MonitorDock.syc", "opened", QString()},
            {"GlobalSymbol.smb", "replace all", symbols},
            {"GlobalSymbol.smb", "replace", symbols},
            {"GlobalSymbol.smb", "typed", symbols},
            {"GlobalSymbol.smb", "insert row", symbols},
            {"GlobalSymbol.smb", "delete row", symbols},
            {"GlobalSymbol.smb", "paste", symbols},
            {"GlobalSymbol.smb", "import", symbols},
            {"GlobalSymbol.smb", "opened", QString()},
            {"MonitorTable_1.mnt", "typed", monitorTable},
            {"MonitorTable_1.mnt", "insert row", monitorTable},
            {"MonitorTable_1.mnt", "paste", monitorTable},
            {"MonitorTable_1.mnt", "delete row", monitorTable},
            {"MonitorTable_1.mnt", "Down on the last row", monitorTable},
            {"MonitorTable_1.mnt", "scale combo", monitorTable},
            {"MonitorTable_1.mnt", "opened", QString()},
            {"MAIN.pgm", "typed", program},
            {"MAIN.pgm", "insert row", program},
            {"MAIN.pgm", "code-mode switch", program},
            {"MAIN.pgm", "note", program},
            {"MAIN.pgm", "compile", program},
            {"MAIN.pgm", "opened", QString()},
            {"SUB1.pgm", "rename", renamedProgram},
            // A function block, written as Pump.pgm.
            {"Pump.pgm", "note", functionBlock},
            {"Pump.pgm", "compile", functionBlock},
            {"Pump.pgm", "rename", renamedProgram},
            {"Pump.pgm", "opened", QString()},
            // The SFC block 001:Second, written as Second.pgm.
            {"Second.pgm", "note", sfcBlock},
            {"Second.pgm", "compile", sfcBlock},
            {"Second.pgm", "rename", renamedSfcBlock},
            {"Second.pgm", "opened", QString()},
            {"ECAM_1(1).cam", "typed", cam},
            {"ECAM_1(1).cam", "insert row", cam},
            {"ECAM_1(1).cam", "rename", renamedCam},
            {"ECAM_1(1).cam", "opened", QString()},
            {"SystemParamter.syc", "typed", systemParameters},
            {"SystemParamter.syc", "opened", QString()},
            {"ModuleConfig.syc", "typed", moduleConfig},
            {"ModuleConfig.syc", "opened", QString()},
            {"COM Config.syc", "password", commSettings},
            {"COM Config.syc", "opened", QString()},
            {"AxisConfig.syc", "typed", axisConfig},
            {"AxisConfig.syc", "opened", QString()},
        };
        for (const auto &r : rows) {
            const QByteArray m(r.member);
            if (programs != (m.endsWith(".pgm") || m.endsWith(".cam") ||
                             m == "SystemParamter.syc" || m == "ModuleConfig.syc" ||
                             m == "COM Config.syc" || m == "AxisConfig.syc"))
                continue;
            for (bool replace : {false, true})
                if (!r.question.isEmpty() || !replace)
                    QTest::addRow("%s, %s, %s", r.member, r.edit, replace ? "Yes" : "No")
                        << r.member << r.edit << r.question << replace;
        }
    }
    void editOverARefusedFile()
    {
        QFETCH(QString, member);
        QFETCH(QString, edit);
        QFETCH(QString, question);
        QFETCH(bool, replace);
        // A CAM table needs a model with the E-CAM Chart; a program to rename is not MAIN.
        const bool cam = member.endsWith(".cam");
        // The axis dialog belongs to the RZ50 family.
        const bool axes = member == "AxisConfig.syc";
        // A function block needs a model of the function-block editor.
        const bool block = member == "Pump.pgm";
        const QStringList blocks{"Program Block", "Function Block"};
        // An SFC project of two chart blocks.
        const bool sfc = member == "Second.pgm";
        const QStringList second{"Program Block", "MAIN", "001:Second"};
        const auto chart = [](const QString &name, int number) {
            sfctest::FileSpec spec;
            spec.header = name;
            spec.number = number;
            return sfctest::fileBytes(spec);
        };
        if (sfc)
            QVERIFY(sfctest::makeSfcProject(fx().path(), {{"000:Block", chart("Block", 0)},
                                                          {"001:Second", chart("Second", 1)}}));
        else
            QVERIFY(shelltest::makeProject(fx().path(), QString(), QStringLiteral("0"),
                                           member == "SUB1.pgm" ? QStringList{"MAIN", "SUB1"}
                                                                : QStringList{"MAIN"},
                                           block         ? QStringLiteral("RZ50/60TD")
                                           : cam || axes ? QStringLiteral("RZ50")
                                                         : QStringLiteral("RZ30")));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        // Every file of the project written once, then one of them spoilt.
        fx().openFromTree({"Data Block"});
        if (member == "MonitorTable_1.mnt")
            fx().choose({"Component Monitoring Table"}, "Insert Monitor Table");
        if (block) {
            fx().choose(blocks, "Insert Function Block");
            QCOMPARE(fx().childTexts(blocks).size(), 1);
            fx().choose(blocks + QStringList{fx().childTexts(blocks).value(0)}, "Rename", {},
                        [&] { fx().typeName(QStringLiteral("Pump")); });
            QCOMPARE(fx().childTexts(blocks), QStringList{"Pump"});
        }
        if (cam) {
            fx().choose({"E-CAM Chart"}, "Insert CAM Table");
            QCOMPARE(fx().childTexts({"E-CAM Chart"}), QStringList{"ECAM_1(1)"});
        }
        QVERIFY(fx().save());
        TV_TRIGGER(fx().file().closeAction());
        // A program file no reader takes; a table file with its first byte spoilt.
        const QByteArray bad = member.endsWith(".pgm") && !block && !sfc
                                   ? QByteArray(300, '\xEE')
                                   : damaged(shelltest::memberData(fx().path(), member));
        QVERIFY(bad.size() > 1);
        QVERIFY(keeptest::replaceMember(fx().path(), member, bad));
        QVERIFY(fx().reopen(fx().path()));
        // A rename takes the file under the new name.
        QString saved = member;

        if (member == "Data Block.dbt") {
            fx().openFromTree({"Data Block"});
            auto *d = qobject_cast<dataBlockTableWnd *>(fx().area().dataBlockWnd());
            QVERIFY(d);
            QVERIFY(!d->refusedError().isEmpty());
            QTableWidget *t = d->table();
            if (edit == "typed") {
                typeCell(t, 0, 0, "D100");
            } else if (edit == "insert row") {
                const int rows = t->rowCount();
                t->setFocus();
                t->setCurrentCell(3, 0);
                TV_TRIGGER(window().actionEdit()->insertRowAction);
                QCOMPARE(t->rowCount(), rows + 1);
            } else if (edit == "paste") {
                QApplication::clipboard()->setText(QStringLiteral("D300"));
                t->setFocus();
                t->setCurrentCell(2, 0);
                TV_TRIGGER(window().actionEdit()->pasteAction);
                QCOMPARE(t->item(2, 0)->text(), QStringLiteral("D300"));
            } else if (edit == "import") {
                importFile(QStringList{"Data Block"}, QStringLiteral("Data Block Import"),
                           tablecsv::kDataBlockType, tablecsv::dataBlockColumns(),
                           {"D10", "WORD", "Decimal", "5", "a"});
                QCOMPARE(t->item(0, 0)->text(), QStringLiteral("D10"));
            } else if (edit == "Down on the last row") {
                const int rows = t->rowCount();
                t->setFocus();
                t->setCurrentCell(rows - 1, 0);
                QTest::keyClick(t, Qt::Key_Down);
                QCOMPARE(t->rowCount(), rows + 1);
            } else if (edit == "type combo") {
                t->setFocus();
                t->setCurrentCell(4, 1);
                QComboBox *box = d->typeCombo();
                QVERIFY(box->isVisible());
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
                QCOMPARE(t->item(4, 1)->text(), QStringLiteral("WORD"));
            } else if (edit == "soft component input") {
                // D0 to D2 from the context menu over row 6, through the dialog's fields.
                t->setFocus();
                t->setCurrentCell(6, 0);
                fx().ui().answerMenu(QStringLiteral("Soft Component Input"));
                fx().ui().answerDialog([](QDialog *dlg) {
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
                    QTest::keyClicks(edits.at(1), QStringLiteral("2"));
                    QTest::keyClicks(edits.at(2), QStringLiteral("9"));
                    shelltest::buttonOf(in, QStringLiteral("Confirm"))->click();
                    return in->result();
                });
                const QPoint pos = t->visualItemRect(t->currentItem()).center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                        t->viewport()->mapToGlobal(pos));
                QApplication::sendEvent(t->viewport(), &event);
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(t->item(8, 0)->text(), QStringLiteral("D2"));
            }
        } else if (member == "MonitorDock.syc") {
            MonitorDock *dock = window().monitorDock();
            QVERIFY(!dock->lastFileError().isEmpty());
            dock->show();
            QTableWidget *t = dock->table();
            if (edit == "typed") {
                typeCell(t, 0, MonitorDock::ElementColumn, "D500");
            } else if (edit == "type combo") {
                const QString before = t->item(2, MonitorDock::TypeColumn)->text();
                t->setFocus();
                t->setCurrentCell(2, MonitorDock::TypeColumn);
                QComboBox *box = dock->typeEditor();
                QVERIFY(box->isVisible());
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
                QVERIFY(t->item(2, MonitorDock::TypeColumn)->text() != before);
            } else if (edit == "insert row" || edit == "delete row") {
                const int rows = t->rowCount();
                const bool insert = edit == "insert row";
                // The right click on row 1 (its press makes the cell current) and the
                // entry chosen from its menu.
                t->setCurrentCell(1, MonitorDock::ElementColumn);
                const QPoint cell =
                    t->visualItemRect(t->item(1, MonitorDock::ElementColumn)).center();
                const QPoint at = t->viewport()->mapTo(dock, cell);
                fx().ui().answerMenu(insert ? QStringLiteral("Insert Row")
                                            : QStringLiteral("Delete Row"));
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, dock->mapToGlobal(at));
                QApplication::sendEvent(dock, &event);
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(t->rowCount(), rows + (insert ? 1 : -1));
            }
        } else if (member == "MonitorTable_1.mnt") {
            fx().openFromTree({"Component Monitoring Table", "MonitorTable_1"});
            auto *m = dynamic_cast<monitorTableWnd *>(
                fx().area().findWnd(WND_MONITOR, QStringLiteral("MonitorTable_1")));
            QVERIFY(m && m->view());
            QTableWidget *t = m->view()->table();
            const int rows = t->rowCount();
            t->setFocus();
            t->setCurrentCell(1, MonitorTableView::RegColumn);
            if (edit == "typed") {
                QTest::keyClick(t, 'd');
                QLineEdit *editor = nullptr;
                for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        editor = e;
                QVERIFY(editor);
                QTest::keyClicks(editor, "100");
                QTest::keyClick(editor, Qt::Key_Tab);
                TV_TRY_COMPARE(t->item(1, MonitorTableView::RegColumn)->text(),
                               QStringLiteral("D100"));
            } else if (edit == "insert row") {
                TV_TRIGGER(window().actionEdit()->insertRowAction);
                QCOMPARE(t->rowCount(), rows + 1);
            } else if (edit == "paste") {
                QApplication::clipboard()->setText(QStringLiteral("D7\tWORD\tDecimal"));
                TV_TRIGGER(window().actionEdit()->pasteAction);
                QCOMPARE(t->item(1, MonitorTableView::RegColumn)->text(), QStringLiteral("D7"));
            } else if (edit == "delete row") {
                TV_TRIGGER(window().actionEdit()->delRowAction);
                QCOMPARE(t->rowCount(), rows - 1);
            } else if (edit == "Down on the last row") {
                t->setCurrentCell(rows - 1, MonitorTableView::TypeColumn);
                t->setFocus();
                QTest::keyClick(t, Qt::Key_Down);
                QCOMPARE(t->rowCount(), rows + 1);
            } else if (edit == "scale combo") {
                const QRect cell = t->visualItemRect(t->item(1, MonitorTableView::ScaleColumn));
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
                QComboBox *box = m->view()->scaleEditor();
                QVERIFY(box->isVisible());
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
                QCOMPARE(t->item(1, MonitorTableView::ScaleColumn)->text(),
                         QStringLiteral("Hexadecimal"));
            }
        } else if (sfc) {
            fx().openFromTree(second);
            auto *w = qobject_cast<SFCWnd *>(fx().area().findWnd(WND_SFC, "MAIN"));
            QVERIFY(w);
            TV_TRY_VERIFY(w->currentView() && w->currentView()->title() == "Second");
            SFCLeftTableView *view = w->currentView();
            QVERIFY(view->keeper().keeps());
            if (edit == "note" || edit == "compile") {
                fx().choose(second, "Property", {}, [&] {
                    fx().ui().answerDialog([](QDialog *d) {
                        auto *note = d->findChild<QPlainTextEdit *>();
                        if (!note)
                            return int(QDialog::Rejected);
                        QTest::keyClicks(note, QStringLiteral("Kept line"));
                        d->accept();
                        return d->result();
                    });
                });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(view->comment(), QStringLiteral("Kept line"));
                // The note written, then a compile.
                if (edit == "compile")
                    TV_TRIGGER(window().actionPlc()->compileAction);
            } else if (edit == "rename") {
                fx().choose(second, "Rename", {}, [&] {
                    fx().ui().answerDialog([](QDialog *d) {
                        auto *name = d->findChild<QLineEdit *>();
                        if (!name)
                            return int(QDialog::Rejected);
                        name->setText(QStringLiteral("Mixer"));
                        d->accept();
                        return d->result();
                    });
                });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(view->title(), QStringLiteral("Mixer"));
                saved = QStringLiteral("Mixer.pgm");
            }
        } else if (block) {
            fx().openFromTree(blocks + QStringList{"Pump"});
            auto *w = dynamic_cast<fbProgramWnd *>(fx().area().findWnd(WND_FUNCTION_BLOCK, "Pump"));
            QVERIFY(w);
            QVERIFY(!w->refusal().isEmpty());
            fbContentFrame *f = w->contentFrame();
            if (edit == "note") {
                QTest::keyClicks(f->item(0)->noteEdit(), QStringLiteral("Valve check"));
            } else if (edit == "compile") {
                // A network added, then a compile, which clears the undo stack.
                const int networks = f->networkCount();
                f->setCurrentFocusPos(0, 0, 0);
                TV_TRIGGER(window().actionEdit()->addNetworkDownAction);
                QCOMPARE(f->networkCount(), networks + 1);
                TV_TRIGGER(window().actionPlc()->compileAction);
                QCOMPARE(f->undoStack()->count(), 0);
            } else if (edit == "rename") {
                fx().choose(blocks + QStringList{"Pump"}, "Rename", {},
                            [&] { fx().typeName(QStringLiteral("MIXER")); });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(w->getWndName(), QStringLiteral("MIXER"));
                saved = QStringLiteral("MIXER.pgm");
            }
        } else if (member.endsWith(".pgm")) {
            const QString name = QFileInfo(member).completeBaseName();
            fx().openFromTree({"Program Block", name});
            auto *p = qobject_cast<programWnd *>(fx().area().findWnd(WND_PROGRAM, name));
            QVERIFY(p);
            p->load();
            QVERIFY(p->keepsRefusedFile());
            programTableView *view = p->getTableView();
            view->setFocus();
            view->setCurrentCell(1, 1);
            if (edit == "typed") {
                fx().ui().answerDialog([](QDialog *d) {
                    auto *dlg = qobject_cast<editInsDlg *>(d);
                    if (!dlg)
                        return int(QDialog::Rejected);
                    dlg->setText(QStringLiteral("LD X3"));
                    return dlg->acceptLine() ? int(QDialog::Accepted) : int(QDialog::Rejected);
                });
                QTest::keyClick(view, Qt::Key_L);
                QCOMPARE(fx().ui().pendingAnswers(), 0);
            } else if (edit == "insert row") {
                TV_TRIGGER(window().actionEdit()->insertRowAction);
            } else if (edit == "code-mode switch") {
                TV_TRIGGER(window().actionView()->instructionListAction());
                QCOMPARE(p->getCodeMode(), 1);
            } else if (edit == "note") {
                fx().choose({"Program Block", name}, "Property", {}, [&] {
                    fx().ui().answerDialog([](QDialog *d) {
                        auto *dlg = qobject_cast<editPropertyDlg *>(d);
                        if (!dlg)
                            return int(QDialog::Rejected);
                        QTest::keyClicks(dlg->commentEdit(), QStringLiteral("Pump line"));
                        dlg->accept();
                        return dlg->result();
                    });
                });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(view->programComment(), QStringLiteral("Pump line"));
            } else if (edit == "compile") {
                // A row inserted, then a compile, which lays the ladder out anew without
                // the empty line: the insertion stays undoable, the new layout is one
                // step more.
                TV_TRIGGER(window().actionEdit()->insertRowAction);
                QCOMPARE(view->undoStack()->count(), 1);
                TV_TRIGGER(window().actionPlc()->compileAction);
                QCOMPARE(p->getTableView()->undoStack()->count(), 2);
            } else if (edit == "rename") {
                fx().choose({"Program Block", name}, "Rename", {},
                            [&] { fx().typeName(QStringLiteral("MIXER")); });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(p->getWndName(), QStringLiteral("MIXER"));
                saved = QStringLiteral("MIXER.pgm");
            }
        } else if (cam) {
            fx().openFromTree({"E-CAM Chart", "ECAM_1(1)"});
            auto *c = qobject_cast<camTableWnd *>(fx().area().findWnd(WND_CAM, "ECAM_1(1)"));
            QVERIFY(c);
            QVERIFY(!c->refusedError().isEmpty());
            QTableWidget *t = c->tabs()->pointTable()->table();
            QCOMPARE(t->rowCount(), 2);
            if (edit == "typed") {
                t->setFocus();
                t->setCurrentCell(1, 1);
                QTest::keyClick(t, Qt::Key_F2);
                QPointer<QLineEdit> editor;
                for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible() && e->parentWidget() == t->viewport())
                        editor = e;
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("90"));
                QTest::keyClick(editor, Qt::Key_Return);
                TV_TRY_VERIFY(!editor || !editor->isVisible());
                QCOMPARE(c->diagram()->model().nodes().at(1).slavePos, 90.0);
            } else if (edit == "insert row") {
                t->setCurrentCell(1, 0);
                const QPoint at = t->visualItemRect(t->item(1, 0)).center();
                fx().ui().answerMenu(QStringLiteral("Insert Row"));
                QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                        t->viewport()->mapToGlobal(at));
                QApplication::sendEvent(t->viewport(), &event);
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(t->rowCount(), 3);
            } else if (edit == "rename") {
                fx().choose({"E-CAM Chart", "ECAM_1(1)"}, "Rename", {},
                            [&] { fx().typeName(QStringLiteral("MIXER")); });
                QCOMPARE(fx().ui().pendingAnswers(), 0);
                QCOMPARE(c->getWndName(), QStringLiteral("MIXER(1)"));
                saved = QStringLiteral("MIXER(1).cam");
            }
        } else if (member == "SystemParamter.syc") {
            // The System Parameter dialog from its tree item: a latch start typed and
            // confirmed, or the dialog only looked at.
            const bool type = edit == "typed";
            fx().ui().answerDialog([type](QDialog *d) {
                auto *dlg = qobject_cast<SystemParameterDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected);
                Ui_SystemParameterDlg &f = *dlg->form();
                if (!type) {
                    QTest::mouseClick(f.cancelPushButton, Qt::LeftButton);
                    return dlg->result();
                }
                f.regDStartSpinBox->selectAll();
                QTest::keyClicks(f.regDStartSpinBox, QStringLiteral("300"));
                QTest::mouseClick(f.enterPushButton, Qt::LeftButton);
                return dlg->result();
            });
            fx().openFromTree({"System Parameter"});
            QCOMPARE(fx().ui().pendingAnswers(), 0);
            SystemParameter p;
            specificPLC::instance()->getSystemParameter(p);
            QCOMPARE(p.latchRanges[4].latchStart == 300, type);
        } else if (member == "ModuleConfig.syc") {
            // The Module Config dialog from its tree item: a module type picked for the
            // first slot, or nothing changed; OK either way.
            const bool type = edit == "typed";
            fx().ui().answerDialog([type](QDialog *d) {
                auto *dlg = qobject_cast<moduleConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->setResult(QDialog::Rejected);
                // On screen, as the modal run has it: the table lays out its cells.
                dlg->show();
                if (!QTest::qWaitForWindowExposed(dlg))
                    return int(QDialog::Rejected);
                QTableWidget *t = dlg->table();
                if (type) {
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                      t->visualItemRect(t->item(0, 1)).center());
                    dlg->typeCombo()->setCurrentIndex(dlg->typeCombo()->findText("16DI16DO"));
                }
                pressButton(dlg, QStringLiteral("OK"));
                return dlg->result();
            });
            fx().openFromTree({"Module Config"});
            QCOMPARE(fx().ui().pendingAnswers(), 0);
            QCOMPARE(specificPLC::instance()->moduleRecords()[0].type == 0x0133, type);
        } else if (member == "COM Config.syc") {
            // PLC > Password with no controller at hand: a download password typed twice
            // and confirmed.
            if (edit == "password") {
                fx().ui().answerDialog([](QDialog *d) {
                    auto *dlg = qobject_cast<PLCPassWordLogin *>(d);
                    if (!dlg)
                        return int(QDialog::Rejected);
                    dlg->show();
                    QTest::keyClicks(dlg->firstPassword, QStringLiteral("4711"));
                    QTest::keyClicks(dlg->secondPassword, QStringLiteral("4711"));
                    dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
                    return dlg->result();
                });
                TV_TRIGGER(window().actionPlc()->passwordLoginAction);
                QCOMPARE(fx().ui().pendingAnswers(), 0);
            }
            int bits = 0;
            QString password;
            specificPLC::instance()->getDownloadPassword(bits, password);
            QCOMPARE(password, edit == "password" ? QStringLiteral("4711") : QString());
        } else if (member == "AxisConfig.syc") {
            // The second axis from the tree: its top speed typed and confirmed, or the
            // dialog confirmed as it was shown.
            ProjectTreeView &view = fx().tree();
            const QList<QStandardItem *> items = view.getModel()->axisItems();
            QVERIFY(items.size() >= 2);
            const QModelIndex second = items.at(1)->index();
            view.expand(second.parent());
            view.scrollTo(second);
            const bool type = edit == "typed";
            fx().ui().answerDialog([type](QDialog *d) {
                auto *dlg = qobject_cast<axisConfigDlg *>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                d->show();
                if (type)
                    dlg->paramTable()->item(4, 1)->setText(QStringLiteral("150"));
                QTest::mouseClick(dlg->confirmButton(), Qt::LeftButton);
                return dlg->result();
            });
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                              view.visualRect(second).center());
            QCOMPARE(fx().ui().pendingAnswers(), 0);
            QCOMPARE(window().axisConfigDialog()->axes().at(1).maxSpeed == 150, type);
        } else {
            fx().openFromTree({"Symbol Table", "GlobalSymbol"});
            auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, "GlobalSymbol"));
            QVERIFY(w && w->tableView());
            QVERIFY(!w->tableView()->table().refusedFileError().isEmpty());
            const QByteArray before = w->tableView()->table().contentFingerprint();
            symbolTableView *view = w->tableView();
            symbolTableViewModel *m = view->tableModel();
            view->setFocus();
            if (edit == "replace all" || edit == "replace") {
                view->setCurrentIndex(m->index(0, 2));
                replaceFromTheMenu("RUN", "Go", edit == "replace all");
            } else if (edit == "typed") {
                view->setCurrentIndex(m->index(1, 2));
                QTest::keyClick(view, Qt::Key_Return);
                QVERIFY(view->delegate()->editorOf(2)->isVisible());
                QTest::keyClicks(view->delegate()->editorOf(2), QStringLiteral(" typed"));
                QTest::keyClick(view->delegate()->editorOf(2), Qt::Key_Return);
            } else if (edit == "insert row" || edit == "delete row") {
                view->setCurrentIndex(m->index(2, 1));
                TV_TRIGGER(edit == "insert row" ? window().actionEdit()->insertRowAction
                                                : window().actionEdit()->delRowAction);
            } else if (edit == "paste") {
                QApplication::clipboard()->setText(QStringLiteral("Pasted"));
                view->setCurrentIndex(m->index(0, 0));
                TV_TRIGGER(window().actionEdit()->pasteAction);
            } else if (edit == "import") {
                importFile(QStringList{"Symbol Table", "GlobalSymbol"}, QStringLiteral("Import"),
                           tablecsv::kSymbolType, tablecsv::symbolColumns(),
                           {"Pump", "M100", "from a file"});
                QCOMPARE(m->cellText(0, 0), QStringLiteral("Pump"));
            }
            QCOMPARE(w->tableView()->table().contentFingerprint() != before, edit != "opened");
        }

        fx().ui().clear();
        fx().ui().answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(),
                 question.isEmpty() ? QStringList() : QStringList{question});
        const QByteArray written = shelltest::memberData(fx().path(), saved);
        // An SFC block's rename leaves its old file in the container (the block itself
        // reads from the new one).
        if (saved != member && !sfc)
            QCOMPARE(shelltest::memberData(fx().path(), member), QByteArray("<missing>"));
        if (!replace) {
            QCOMPARE(written.toHex(), bad.toHex());
            return;
        }
        QVERIFY(!written.isEmpty());
        QVERIFY(written != bad);
        // Asked once: the next save writes what is shown without a question.
        fx().ui().clear();
        QVERIFY(fx().save());
        QCOMPARE(fx().ui().messageTexts(), QStringList());
    }
};

class TestKeepRefused : public KeepRefusedCase
{
    Q_OBJECT

private slots:
    void editOverARefusedFileAsks_data() { refusedFileRows(false); }
    void editOverARefusedFileAsks() { editOverARefusedFile(); }

    // A table import takes a row only as it could be typed into the table: a name with a
    // line break, or longer than a cell takes, is left out and its line named; the
    // rows around it come in.
    void importNamesTheLinesItCannotTake()
    {
        QVERIFY(shelltest::makeProject(fx().path()));
        QVERIFY(fx().shell().openThroughFileMenu(fx().path()));
        fx().choose({"Symbol Table"}, "Insert Symbol Table");
        const QStringList item{"Symbol Table", "SymbolTable_1"};
        QVERIFY(fx().childTexts(item.mid(0, 1)).contains(item.last()));
        const QString csv = fx().shell().home().path("tables/in.csv");
        QVERIFY(QDir().mkpath(QFileInfo(csv).absolutePath()));
        QString error;
        QVERIFY2(writeCsvTable(tablecsv::kSymbolType, csv,
                               {tablecsv::symbolColumns(),
                                {"Pump", "M100", ""},
                                {"Two\nlines", "M101", ""},
                                {QString(tablecsv::kMaxCellLength + 1, 'A'), "M102", ""},
                                {"Fan", "M103", ""}},
                               &error),
                 qPrintable(error));
        fx().ui().clear();
        fx().choose(item, "Import", {}, [&] {
            fx().ui().answerFiles({csv});
            fx().ui().answerDialog([](QDialog *d) {
                d->show();
                auto *box = d->findChild<QDialogButtonBox *>();
                if (!box)
                    return int(QDialog::Rejected);
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return d->result();
            });
        });
        QVERIFY2(fx().ui().messageTexts().contains(
                     QString("These lines of %1 hold a cell no table cell takes (a line break, "
                             "or more than 32767 characters) and were not imported: 7, 9.")
                         .arg(csv)),
                 qPrintable(fx().ui().messageTexts().join('\n')));
        auto *w = dynamic_cast<symbolWnd *>(fx().area().findWnd(WND_SYMBOL, item.last()));
        QVERIFY(w && w->tableView());
        const auto *model = w->tableView()->tableModel();
        QCOMPARE(model->cellText(0, 0), QString("Pump"));
        QCOMPARE(model->cellText(0, 1), QString("M100"));
        QCOMPARE(model->cellText(1, 0), QString("Fan"));
        QCOMPARE(model->cellText(1, 1), QString("M103"));
    }
};

class TestKeepRefusedPrograms : public KeepRefusedCase
{
    Q_OBJECT

private slots:
    void editOverARefusedFileAsks_data() { refusedFileRows(true); }
    void editOverARefusedFileAsks() { editOverARefusedFile(); }
};

TV_TEST_CLASS(TestKeepRefused)
TV_TEST_CLASS(TestKeepRefusedPrograms)
#include "tst_keeprefused.moc"
