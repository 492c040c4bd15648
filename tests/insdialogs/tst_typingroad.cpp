// Instruction entry in the running program, from the main window with keys: a letter
// typed on an RZ50 code area (the SFC step code of an RZ50 project and a function-block
// network) opens the completing "Edit Instruction" dialog, whose line is typed key by key
// and confirmed with Return; the instruction-list editor checks a typed line itself.
// Every result survives File > Save and reopening.
#include "../fb/fbfixtures.h"
#include "../sfc/rz50sfcproject.h"
#include "../sfc/sfcfixtures.h"
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "actiongroups.h"
#include "codearea.h"
#include "codeareamodel.h"
#include "completelineedit.h"
#include "fbcodearea.h"
#include "fbcontentframe.h"
#include "fblistitem.h"
#include "fbprogramwnd.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "sfcchart.h"
#include "sfclefttableview.h"
#include "sfcrighttablewidgetrz50.h"
#include "sfcwnd.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QTextBlock>

namespace {

// Searches column 0 depth first and tests a row before its children, so a parent wins over a child
// with the same text. The first match is returned. When nothing matches the result is an invalid
// index, which the callers must test before using it.
QModelIndex findItem(const QAbstractItemModel *m, const QString &text,
                     const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findItem(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

// What the dialog showed while its line was typed.
struct Typed
{
    QString opened;    // the line the dialog opened with
    // Stays 0, like the row count, when the list was not visible after the mnemonic.
    int listWidth = 0; // the candidate list while the mnemonic was typed
    int listRows = 0;
    QString hint; // the operand hint once operands were typed
    QStringList messages;
    // Stays a null image unless typeInto() was asked for a picture.
    QImage picture;
};

// Answers the next "Edit Instruction" dialog of an RZ50 code area as a user would: the
// rest of the mnemonic, then the operands, key by key, and Return. The dialog, its list
// and its hint are separate windows: the picture puts them together.
std::function<int(QDialog *)> typeInto(Typed &seen, const QString &mnemonicRest,
                                       const QString &operands, bool picture = false)
{
    // The record is held by reference and filled while the dialog is up, so the caller's Typed
    // must outlive the dialog. The tests declare it ahead of the ScriptedInteraction for that
    // reason.
    return [&seen, mnemonicRest, operands, picture](QDialog *d) {
        auto *dlg = qobject_cast<editInsRZ50Dlg *>(d);
        // Another kind of dialog is rejected untouched. The record then keeps its defaults, and
        // the caller's comparisons fail.
        if (!dlg)
            return int(QDialog::Rejected);
        // Read before the first key is sent, so it holds just what the opening key put into the
        // line.
        seen.opened = dlg->text();
        dlg->show();
        CompleteLineRZ50Edit *line = dlg->lineEdit();
        if (!QTest::qWaitForWindowExposed(dlg))
            return int(QDialog::Rejected);
        dlg->activateWindow();
        // Exposure alone is not enough: the test waits until the line has the focus, so that the
        // keys arrive in the state a user would type in.
        if (!QTest::qWaitFor([line] { return line->hasFocus(); }, tvtest::scaledMs(5000)))
            return int(QDialog::Rejected);
        // Only the rest is typed, because the opening letter is already in the line: "l" plus "d"
        // makes "ld".
        QTest::keyClicks(line, mnemonicRest);
        QListView *list = line->candidateList();
        if (list->isVisible()) {
            seen.listWidth = list->width();
            seen.listRows = list->model()->rowCount();
        }
        // Grabbed before the operand keys, since those may change or hide the list. If the list is
        // hidden the image is null with height 0, and adds nothing to the picture below.
        const QImage listImage = list->isVisible() ? list->grab().toImage() : QImage();
        QTest::keyClicks(line, operands);
        if (line->hintLabel()->isVisible())
            seen.hint = line->hintLabel()->text();
        if (picture) {
            const QImage label = line->hintLabel()->grab().toImage();
            const QImage body = dlg->grab().toImage();
            // The three images are stacked from top to bottom as hint, dialog and list, so the
            // heights add up while the width is the larger of hint and dialog. Both get a margin
            // of 10.
            seen.picture = QImage(qMax(body.width(), label.width()) + 10,
                                  label.height() + body.height() + listImage.height() + 10,
                                  QImage::Format_RGB32);
            // A QImage made from a size has undefined pixels, so the background must be filled
            // before the parts are drawn.
            seen.picture.fill(Qt::white);
            // The painter ends with this block, before Return is sent and before the caller saves
            // the image.
            QPainter painter(&seen.picture);
            painter.drawImage(0, 0, label);
            painter.drawImage(0, label.height(), body);
            painter.drawImage(0, label.height() + body.height(), listImage);
        }
        QTest::keyClick(line, Qt::Key_Return);
        if (dlg->isVisible()) { // refused: the message was shown, the line stays
            QTest::keyClick(line, Qt::Key_Escape);
            // Covers the case where Escape alone leaves the dialog visible, so that the handler
            // does not return with the dialog still up.
            dlg->hide();
        }
        return dlg->result();
    };
}

} // namespace

// Each test gets its own shell from init() and works on a project file below that shell's home.
// The window factories and the type code of LD are set up once for the class.
class TestTypingRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;
    // Type code of LD in the RZ50 catalogue. It is read in initTestCase() while the model is
    // loaded there, and functionBlockTyping() needs it to write a network before a project is
    // open.
    int m_ldType = -1;

    MainWindow &window() { return m_shell->window(); }
    // True means that the entry was found and the double click sent, not that a window opened. The
    // callers look the window up afterwards.
    bool doubleClickTreeEntry(const QString &text)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = findItem(t.model(), text);
        if (!at.isValid())
            return false;
        // An entry below a collapsed parent has an empty rectangle, and one scrolled away lies
        // outside the viewport. Both steps must come before visualRect() gives a point that can be
        // clicked.
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return true;
    }
    // Same path as doubleClickTreeEntry(), with a single click. The SFC test uses it to bring up a
    // block's chart.
    bool clickTreeEntry(const QString &text)
    {
        ProjectTreeView &t = *window().projectTreeDock()->getTreeView();
        const QModelIndex at = findItem(t.model(), text);
        if (!at.isValid())
            return false;
        t.expandAll();
        t.scrollTo(at);
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(at).center());
        return true;
    }
    // QVERIFY returns from the function it stands in, which therefore has to be void, and does not
    // stop the caller. Success is reported through the flag instead, and each caller checks it
    // straight after the call.
    void saveCloseAndReopen(const QString &path, bool &reopened)
    {
        reopened = false;
        {
            tvtest::ScriptedInteraction ui;
            TV_TRIGGER(window().actionFile()->saveAction());
            QVERIFY2(ui.messageTexts().isEmpty(), qPrintable(ui.messageTexts().join('\n')));
        }
        TV_TRIGGER(window().actionFile()->closeAction());
        // With the project object gone, what the tests compare after reopening must come from the
        // file and not from memory.
        QVERIFY(!project::instance());
        QVERIFY(m_shell->openThroughFileMenu(path));
        reopened = true;
    }

    // SFC step code of an RZ50 project: the block's chart and the code area.
    SFCWnd *sfcWindow()
    {
        // Null when there is no such window or it is of another class. It must be called again
        // after reopening, because the earlier window belonged to the closed project.
        return qobject_cast<SFCWnd *>(
            window().middleWin()->findWnd(WND_SFC, QStringLiteral("MAIN")));
    }
    static QPoint cellPoint(const SFCRightTableWidgetRZ50 *a, int row, int column)
    {
        // Centre of a cell in an area that is not scrolled, with rows 72 high. Row 1, column 0
        // gives half a cell width across and 1 * 72 + 36 = 108 down.
        return QPoint(column * a->cellWidth() + a->cellWidth() / 2, row * 72 + 36);
    }
    static void clickChart(SFCLeftTableView *view, int row, int column)
    {
        const QRect r = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
        m_ldType = insModule::instance()->definitionByName("LD")->typeCode();
        // The catalogue was needed just for the type code. It is dropped so that the tests start
        // without a model and opening a project has to bring its own.
        tvtest::unloadModel();
        registerProgramWindow();
        registerSfcWindow();
        registerFbProgramWindow();
    }
    void cleanupTestCase()
    {
        // The factories are static and would outlive this class, so they are replaced by empty
        // ones.
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_SFC, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
    }
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        window().resize(1280, 900);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }
    void cleanup() { m_shell.reset(); }

    // The instruction-list editor opens no dialog: a typed line is checked when the
    // cursor leaves it, rewritten in canonical form or kept red, and saved as shown.
    void instructionListTyping()
    {
        const QString path = m_shell->home().path("projects/List.tvp");
        QVERIFY(shelltest::makeProject(path));
        QVERIFY(m_shell->openThroughFileMenu(path));
        auto *p = qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(p);
        TV_TRIGGER(window().actionView()->instructionListAction());
        QCOMPARE(p->getCodeMode(), 1);
        programTextEdit *e = p->getTextEdit();
        TV_TRY_VERIFY(e->isVisible());
        e->setFocus();
        e->moveCursor(QTextCursor::End);
        // An empty document still has one block, so the first typed line is block 0. With three
        // lines of text, for example, blockCount() is 3 and the Return below opens block 3, which
        // is then the first typed one.
        const int first = e->document()->blockCount() - (e->toPlainText().isEmpty() ? 1 : 0);
        if (!e->toPlainText().isEmpty())
            QTest::keyClick(e, Qt::Key_Return);
        tvtest::ScriptedInteraction ui;
        QTest::keyClicks(e, QStringLiteral("ld m0"));
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClicks(e, QStringLiteral("out   y0"));
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClicks(e, QStringLiteral("qqq x1"));
        // The cursor leaves the line upwards, which triggers the check without adding a fourth
        // line as Return would.
        QTest::keyClick(e, Qt::Key_Up);
        QVERIFY(ui.shown().isEmpty()); // no dialog, no message while typing
        // Case and spacing are made canonical: "out   y0" becomes OUT, one tab, Y0. The line with
        // the unknown mnemonic keeps its text exactly as typed.
        const QStringList typed{"LD\tM0", "OUT\tY0", "qqq x1"};
        QCOMPARE(e->documentLines().mid(first, 3), typed);
        const QTextBlock red = e->document()->findBlockByNumber(first + 2);
        QTextCursor c(red);
        // A text cursor reports the format of the character before it, so it must stand one past
        // the start of the line to read the first letter.
        c.setPosition(red.position() + 1);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));

        bool reopened = false;
        saveCloseAndReopen(path, reopened);
        QVERIFY(reopened);
        p = qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(p);
        // The view is not selected again after reopening, so the list mode itself must have been
        // saved with the project.
        QCOMPARE(p->getCodeMode(), 1);
        QCOMPARE(p->getTextEdit()->documentLines().mid(first, 3), typed);
    }

    // The step code of an RZ50 SFC block: a letter opens the dialog in the step filter,
    // the line lands at the cursor; in a transition the filter refuses an output.
    void rz50StepCodeTyping()
    {
        sfctest::FileSpec chart;
        // The cell at row 0 has kind 1 and the one at row 1 has kind 3. The checks of cellKind()
        // below depend on these numbers. The step already holds two lines, which fill row 0 of its
        // code area and leave row 1 free.
        chart.cells = {
            {0, 0, 1, 0, false, QString(), {QStringLiteral("LD\tM0"), QStringLiteral("OUT\tY0")}},
            {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX0"), QStringLiteral("TRAN")}},
            {3, 0, 1, 20, false, QString(), {}},
        };
        const QString path = m_shell->home().path("projects/Press.tvp");
        QVERIFY(sfctest::makeRz50SfcProject(path, sfctest::fileBytes(chart)));
        QVERIFY(m_shell->openThroughFileMenu(path));
        SFCWnd *sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        auto *area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        TV_TRY_VERIFY(area->isVisible());
        SFCLeftTableView *view = sfc->currentView();
        clickChart(view, 0, 0);
        QCOMPARE(area->model().cellKind(), 1);

        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        Typed contact, coil;
        {
            tvtest::ScriptedInteraction ui;
            // The answer must be queued before the key is sent, because the key opens the dialog
            // and the handler runs while it is up. No pending answer afterwards proves that a
            // dialog did open.
            ui.answerDialog(typeInto(contact, QStringLiteral("d"), QStringLiteral(" x4")));
            QTest::keyClick(area, Qt::Key_L);
            QCOMPARE(ui.pendingAnswers(), 0);
            QVERIFY(ui.messageTexts().isEmpty());
        }
        QCOMPARE(contact.opened, QStringLiteral("l"));
        QCOMPARE(contact.listWidth, 170);
        QStringList ld;
        insModule::instance()->mnemonicsStartingWith(QStringLiteral("ld"), ld);
        // The list must offer exactly as many rows as the catalogue has mnemonics with that
        // beginning, so the expected number follows the loaded workbook.
        QCOMPARE(contact.listRows, ld.size());
        // The bold part marks the operand being typed. Only the first operand of LD was entered,
        // so its type is the bold one.
        QVERIFY2(contact.hint.contains(QStringLiteral("<b>&nbsp;BIT</b>")),
                 qPrintable(contact.hint));
        QCOMPARE(area->cellAt(1, 0)->element()->operands(), QStringList{"X4"});
        {
            // Return on the next cell opens the dialog empty.
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeInto(coil, QStringLiteral("out"), QStringLiteral(" y4")));
            QTest::keyClick(area, Qt::Key_Return);
            QCOMPARE(ui.pendingAnswers(), 0);
        }
        QCOMPARE(coil.opened, QString());
        QCOMPARE(area->cellAt(1, 1)->element()->operands(), QStringList{"Y4"});

        bool reopened = false;
        saveCloseAndReopen(path, reopened);
        QVERIFY(reopened);
        sfc = sfcWindow();
        QVERIFY(sfc);
        QVERIFY(clickTreeEntry(QStringLiteral("000:Block")));
        TV_TRY_VERIFY(sfc->currentView() && sfc->currentView()->isVisible());
        // The typed contact and coil follow the two lines the step had before, and lines()
        // separates mnemonic and operand by a blank where the chart was built with tabs.
        QCOMPARE(sfc->currentView()->chart().cellAt(0, 0)->lines(),
                 (QStringList{"LD M0", "OUT Y0", "LD X4", "OUT Y4"}));
        area = sfc->findChild<SFCRightTableWidgetRZ50 *>();
        QVERIFY(area);
        // The transition refuses an output: the message, and the dialog is left.
        clickChart(sfc->currentView(), 1, 0);
        QCOMPARE(area->model().cellKind(), 3);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, cellPoint(area, 1, 0));
        {
            Typed refused;
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeInto(refused, QStringLiteral("ov"), QStringLiteral(" d0 d1")));
            // "m" and "ov d0 d1" make a well-formed MOV, so the refusal comes from the
            // transition's filter and not from a spelling mistake.
            QTest::keyClick(area, Qt::Key_M);
            QCOMPARE(ui.messageTexts(),
                     QStringList{"Error of instruction input format. \nAn unusable "
                                 "instruction of SFC TR."});
        }
        // Either state counts as empty: no cell there at all, or a cell without an element.
        QVERIFY(!area->cellAt(1, 0) || !area->cellAt(1, 0)->element());
    }

    // A function-block network: a letter on an empty cell opens the dialog with that
    // letter; the typed line lands in the network. A picture of the dialog with its
    // candidate list and hint is kept beside the test.
    void functionBlockTyping()
    {
        const int ld = m_ldType;
        const QString path = m_shell->home().path("projects/Mixer.tvp");
        QVERIFY(shelltest::makeProject(path, QString(), QStringLiteral("0"), {"MAIN"},
                                       QStringLiteral("RZ50/60TD")));
        {
            fbtest::File f;
            fbtest::Net net;
            // Row 0 holds LD X0 and row 1 is empty, so the test has a free row to type in. Two
            // rows of 72 plus 37 make a height of 181.
            net.rows = {QList<fbtest::Cell>{fbtest::Cell{0, false, ld, {"X0"}, QString()}},
                        QList<fbtest::Cell>()};
            net.height = 2 * 72 + 37;
            f.networks << net;
            QFile file(path);
            // The program goes behind what makeProject() wrote, as its name followed by the
            // scrambled network stream. The file is closed at the end of this block, before the
            // project is opened.
            QVERIFY(file.open(QIODevice::Append));
            QDataStream out(&file);
            out << QStringLiteral("MAIN.pgm") << fbtest::scrambled(fbtest::plainStream(f));
        }
        QVERIFY(m_shell->openThroughFileMenu(path));
        QVERIFY(doubleClickTreeEntry(QStringLiteral("MAIN")));
        auto *w = qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
        QVERIFY(w);
        fbCodeArea *area = w->contentFrame()->item(0)->codeArea();
        TV_TRY_VERIFY(area->isVisible());
        // Row 1 lies 18 + 72 = 90 from the top, and another 36 leads to its middle at 126. The
        // wait for cursorRow() confirms that the click hit that row.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                          QPoint(area->cellWidth() / 2, 18 + 72 + 36));
        TV_TRY_COMPARE(area->cursorRow(), 1);

        Typed seen;
        {
            tvtest::ScriptedInteraction ui;
            ui.answerDialog(typeInto(seen, QStringLiteral("ov"), QStringLiteral(" K5 D3"), true));
            QTest::keyClick(area, Qt::Key_M);
            QCOMPARE(ui.pendingAnswers(), 0);
            QVERIFY(ui.messageTexts().isEmpty());
        }
        QCOMPARE(seen.opened.toUpper(), QStringLiteral("M"));
        QCOMPARE(seen.listWidth, 170);
        QVERIFY(seen.listRows > 1);
        // Here the second WORD is bold, because typing has moved on from K5 to D3.
        QVERIFY2(seen.hint.contains(QStringLiteral("&nbsp;WORD<b>&nbsp;WORD</b>")),
                 qPrintable(seen.hint));
        // Saving a null image fails, so this also shows that the handler got as far as painting.
        QVERIFY(seen.picture.save(QCoreApplication::applicationDirPath() +
                                  "/instruction-dialog-rz50.png"));
        // Looks through the first 32 columns of row 1, so the test does not depend on the column
        // in which the box lands. An empty list means no MOV was found and fails the comparison.
        const auto movAt = [](fbCodeArea *a) {
            for (int c = 0; c < 32; ++c) {
                const codeAreaCell *cell = a->cellAt(1, c);
                if (cell && cell->element() &&
                    cell->element()->definition()->mnemonic() == QLatin1String("MOV"))
                    return cell->element()->operands();
            }
            return QStringList();
        };
        QCOMPARE(movAt(area), (QStringList{"K5", "D3"}));

        bool reopened = false;
        saveCloseAndReopen(path, reopened);
        QVERIFY(reopened);
        QVERIFY(doubleClickTreeEntry(QStringLiteral("MAIN")));
        w = qobject_cast<fbProgramWnd *>(
            window().middleWin()->findWnd(WND_FUNCTION_BLOCK, QStringLiteral("MAIN")));
        QVERIFY(w);
        QCOMPARE(movAt(w->contentFrame()->item(0)->codeArea()), (QStringList{"K5", "D3"}));
    }
};
TV_TEST_CLASS(TestTypingRoad)

#include "tst_typingroad.moc"
