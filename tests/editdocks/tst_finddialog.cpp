// The find and replace dialog and its result dialog on the running main window: Edit >
// Find (Ctrl+F) with a project open, the texts typed and the buttons clicked.
#include "menusfixture.h"
#include "shellfixture.h"

#include "actiondebug.h"
#include "actionedit.h"
#include "findinsdlg.h"
#include "findresultdlg.h"
#include "mainwindow.h"
#include "middlewin.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

using menustest::Online;

namespace {

using Rows = QList<FIND_RESULT>;

// The title and the text of every message shown, "title|text".
QStringList messages(const tvtest::ScriptedInteraction &ui)
{
    // Keeps the order of showing and skips recorded calls of other kinds, so comparing the whole
    // list also proves that no further message appeared.
    QStringList out;
    for (const tvtest::ScriptedInteraction::Shown &s : ui.shown())
        if (s.call == QLatin1String("message"))
            out << s.title + QLatin1Char('|') + s.text;
    return out;
}

// Replaces the content by key events, so the field reacts as it does to a user. An empty text
// sends no keys after the Delete and leaves the field cleared.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The network stays 0 except for function block hits, whose position text names it.
FIND_RESULT hit(int kind, const QString &name, int row, int column, int network = 0)
{
    FIND_RESULT r;
    r.wndType = kind;
    r.wndName = name;
    r.row = row;
    r.column = column;
    r.network = network;
    return r;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and, for the data-driven ones,
// around each row. The shell pointer is therefore set only while a test runs, and the helpers
// below depend on it.
class TestFindDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<menustest::OnlineShell> m_shell;

    MainWindow &window() { return m_shell->window(); }
    // Null when no window of that kind and name is found or when it is not a programWnd, so
    // callers that use the result check it first.
    programWnd *mainProgram()
    {
        return qobject_cast<programWnd *>(
            window().middleWin()->findWnd(WND_PROGRAM, QStringLiteral("MAIN")));
    }
    // Ctrl+F on the main window, as the user opens the dialog.
    findInsDlg *pressFind()
    {
        // The event is sent straight to the action, which triggers before sendEvent returns,
        // without depending on which window has the keyboard focus. The dialog is returned whether
        // or not it was shown, so a test that needs it open must check isVisible() as well.
        QAction *find = window().actionEdit()->findAction;
        QShortcutEvent event(find->shortcut(), 0);
        QCoreApplication::sendEvent(find, &event);
        return qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
    }
    // The window kind the dialog is told of, as the MDI area tells it.
    void activate(int kind) { m_shell->activate(WND_TYPE(kind), 0); }

private slots:
    // A check that fails here makes Qt Test skip the test body, so tests may take the open project
    // and the active MAIN window for granted.
    void init()
    {
        m_shell = std::make_unique<menustest::OnlineShell>();
        QVERIFY(m_shell->openProject());
        // MAIN has to be the current window before a test starts, because the dialog works for the
        // active window.
        TV_TRY_VERIFY(window().middleWin()->currentSubWindow() == mainProgram());
    }
    // Runs after a failed test as well, so a dialog left open by an early return goes away with
    // its shell.
    void cleanup() { m_shell.reset(); }

    // Built hidden with its initial options; Ctrl+F in the program shows it with the
    // focus in the find field; the buttons follow the two fields.
    void opensWithItsInitialState()
    {
        // Fetched without pressing Ctrl+F, which shows that the dialog exists before its first
        // showing.
        auto *dlg = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(dlg && dlg->isHidden());
        QCOMPARE(dlg->currentWndKind(), int(WND_PROGRAM));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Find/Replace"));
        QCOMPARE(dlg->size(), QSize(400, 320));
        // Types count 1 Component, 2 Instruction, 3 String. Direction 1 is up and 2 is the initial
        // one; the place is the index in its box plus one, so 1 means the first entry.
        QCOMPARE(dlg->findType(), 1);
        QCOMPARE(dlg->findDirection(), 2);
        QCOMPARE(dlg->findPlace(), 1);
        QVERIFY(dlg->isLoopLookup());
        QCOMPARE(dlg->placeBox()->itemText(1), QStringLiteral("All Same File"));
        for (QPushButton *b : {dlg->findButton(), dlg->findAllButton(), dlg->replaceButton(),
                               dlg->replaceAllButton()})
            QVERIFY(!b->isEnabled());
        QVERIFY(!dlg->caseSensitiveBox()->isEnabled() && !dlg->wholeMatchingBox()->isEnabled());

        QCOMPARE(pressFind(), dlg);
        QVERIFY(dlg->isVisible());
        TV_TRY_VERIFY(dlg->findField()->hasFocus());
        // One filled field is enough for the two find buttons, while the replace buttons also need
        // a replace text.
        QTest::keyClicks(dlg->findField(), QStringLiteral("x0"));
        QVERIFY(dlg->findButton()->isEnabled() && dlg->findAllButton()->isEnabled());
        QVERIFY(!dlg->replaceButton()->isEnabled());
        QTest::keyClicks(dlg->replaceField(), QStringLiteral("x1"));
        QVERIFY(dlg->replaceButton()->isEnabled() && dlg->replaceAllButton()->isEnabled());
        // Two backspaces remove the two characters of "x1", which empties the field again.
        QTest::keyClick(dlg->replaceField(), Qt::Key_Backspace);
        QTest::keyClick(dlg->replaceField(), Qt::Key_Backspace);
        QVERIFY(!dlg->replaceButton()->isEnabled() && !dlg->replaceAllButton()->isEnabled());
        // The replace text is put back before the find text is cleared, so the check that follows
        // shows that an empty find field alone turns off all four buttons.
        QTest::keyClicks(dlg->replaceField(), QStringLiteral("x1"));
        typeInto(dlg->findField(), QString());
        for (QPushButton *b : {dlg->findButton(), dlg->findAllButton(), dlg->replaceButton(),
                               dlg->replaceAllButton()})
            QVERIFY(!b->isEnabled());

        // Case and whole matching only with String: back to another type unchecks them.
        QTest::mouseClick(dlg->typeButton(3), Qt::LeftButton);
        QVERIFY(dlg->caseSensitiveBox()->isEnabled() && dlg->wholeMatchingBox()->isEnabled());
        QTest::mouseClick(dlg->caseSensitiveBox(), Qt::LeftButton);
        QVERIFY(dlg->isCaseSensitive());
        QTest::mouseClick(dlg->typeButton(2), Qt::LeftButton);
        QVERIFY(!dlg->isCaseSensitive() && !dlg->caseSensitiveBox()->isEnabled());
        // Coming back to String enables the boxes again but does not restore the earlier check
        // mark.
        QTest::mouseClick(dlg->typeButton(3), Qt::LeftButton);
        QVERIFY(dlg->caseSensitiveBox()->isEnabled() && !dlg->isCaseSensitive());
        // The editors read the options through the area.
        dlg->placeBox()->setCurrentIndex(1);
        // Up is direction 1. The place box was set to index 1 just before, so the area has to
        // report place 2.
        QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
        MiddleWin *area = window().middleWin();
        QCOMPARE(area->getFindType(), 3);
        QCOMPARE(area->getFindPlace(), 2);
        QCOMPARE(area->getFindDirection(), 1);
        dlg->hide();
    }

    // Each window kind its rule when the dialog is shown: the find types offered, the
    // replace row; a kind without rule shows nothing.
    void rulesPerWindowKind_data()
    {
        // The kind is the numeric window kind and presetType the type chosen before the window
        // becomes active. The columns after "shown" count only for kinds that show the dialog.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<int>("presetType");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("types"); // enabled Component, Instruction, String
        QTest::addColumn<int>("checkedType");
        QTest::addColumn<bool>("replace");
        QTest::newRow("program") << 0 << false << 2 << true << "111" << 2 << true;
        QTest::newRow("program monitored") << 0 << true << 1 << true << "111" << 1 << false;
        // Instruction is not offered here, so the preset 2 falls back to Component, 1.
        QTest::newRow("symbol table, instruction") << 1 << false << 2 << true << "101" << 1 << true;
        // Only Component is offered, so the preset String, 3, falls back to 1.
        QTest::newRow("monitor table") << 2 << false << 3 << true << "100" << 1 << true;
        // Monitoring does not take the replace row from the monitor table, in contrast to the
        // program.
        QTest::newRow("monitor table monitored") << 2 << true << 1 << true << "100" << 1 << true;
        QTest::newRow("cross reference") << 4 << false << 3 << true << "111" << 3 << false;
        // The same types are offered as in the symbol table, but the preset 2 stays the current
        // type.
        QTest::newRow("data block keeps instruction")
            << 5 << false << 2 << true << "101" << 2 << true;
        QTest::newRow("SFC") << 6 << false << 3 << true << "111" << 3 << true;
        QTest::newRow("function block") << 8 << false << 1 << true << "111" << 1 << true;
        // In this row and the next two the dialog must stay hidden, so their remaining columns are
        // fillers that are never compared.
        QTest::newRow("batch monitor") << 3 << false << 1 << false << "" << 1 << false;
        QTest::newRow("CAM table") << 7 << false << 1 << false << "" << 1 << false;
        QTest::newRow("none") << -1 << false << 1 << false << "" << 1 << false;
    }
    void rulesPerWindowKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, monitoring);
        QFETCH(int, presetType);
        QFETCH(bool, shown);
        QFETCH(QString, types);
        QFETCH(int, checkedType);
        QFETCH(bool, replace);
        auto *dlg = qobject_cast<findInsDlg *>(window().middleWin()->findDialog());
        QVERIFY(dlg);
        // The type is set before the window kind, so checkedType tells whether the rule kept it or
        // replaced it.
        dlg->setFindType(presetType);
        // Both texts are filled so that the replace buttons can be off only because of the rule
        // and not because of an empty field.
        dlg->setFindText(QStringLiteral("x0"));
        dlg->setReplaceText(QStringLiteral("x1"));
        if (monitoring)
            QVERIFY(m_shell->enter(Online::Monitoring));
        activate(kind);
        // The left operand runs first and presses the shortcut, so the visibility is read after
        // the attempt to show the dialog.
        QCOMPARE(pressFind() == dlg && dlg->isVisible(), shown);
        if (!shown)
            return;
        QString enabled;
        // Builds one digit per type in the order 1 to 3. With only Component enabled, as in the
        // monitor table, the result is "100".
        for (int t = 1; t <= 3; ++t)
            enabled += dlg->typeButton(t)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(enabled, types);
        QCOMPARE(dlg->findType(), checkedType);
        QCOMPARE(dlg->isReplaceEnabled(), replace);
        QCOMPARE(dlg->replaceButton()->isEnabled(), replace);
        QCOMPARE(dlg->replaceAllButton()->isEnabled(), replace);
        // The cross reference row has String checked, yet the case box stays off, unlike after a
        // click on String in a program.
        if (kind == WND_CROSS)
            QVERIFY(!dlg->caseSensitiveBox()->isEnabled());
        dlg->hide();
    }

    // With the dialog open, the window that becomes active brings its own rule, whatever
    // the window before it took away.
    void followsTheActiveWindowWhileShown_data()
    {
        // The "from" kind is active when the dialog opens and the "to" kind is activated under it.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("types"); // enabled Component, Instruction, String
        QTest::addColumn<bool>("replace");
        // The cross reference takes the replace row away, so this row and the next two show that
        // it comes back with the next window.
        QTest::newRow("cross reference to SFC") << 4 << 6 << "111" << true;
        QTest::newRow("cross reference to function block") << 4 << 8 << "111" << true;
        QTest::newRow("cross reference to data block") << 4 << 5 << "101" << true;
        // Goes from Component alone to all three types: what the monitor table turned off must be
        // turned on again.
        QTest::newRow("monitor table to SFC") << 2 << 6 << "111" << true;
        QTest::newRow("program to data block") << 0 << 5 << "101" << true;
    }
    void followsTheActiveWindowWhileShown()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, types);
        QFETCH(bool, replace);
        activate(from);
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isVisible());
        dlg->setFindText(QStringLiteral("x0"));
        dlg->setReplaceText(QStringLiteral("x1"));
        // No second Ctrl+F follows, so whatever changes from here on comes from the activation
        // alone.
        activate(to);
        QString enabled;
        for (int t = 1; t <= 3; ++t)
            enabled += dlg->typeButton(t)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(enabled, types);
        // The current type must be one the new window offers, otherwise the dialog would search
        // with a type the user cannot see as available.
        QVERIFY(dlg->typeButton(dlg->findType())->isEnabled());
        QCOMPARE(dlg->isReplaceEnabled(), replace);
        QCOMPARE(dlg->replaceButton()->isEnabled(), replace);
        QCOMPARE(dlg->replaceAllButton()->isEnabled(), replace);
        dlg->hide();
    }

    // Monitoring takes the replace row away at once; its end gives it back only in the
    // kinds up to the monitor table, the others at the next showing.
    void replacingFollowsMonitoring()
    {
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isReplaceEnabled());
        // Filled fields leave monitoring as the only reason for the replace buttons to be off in
        // the checks below.
        dlg->setFindText(QStringLiteral("x0"));
        dlg->setReplaceText(QStringLiteral("x1"));
        // Entered with the dialog open on the program, so the replace row has to go without a new
        // showing.
        QVERIFY(m_shell->enter(Online::Monitoring));
        QVERIFY(!dlg->isReplaceEnabled() && !dlg->replaceAllButton()->isEnabled());
        // Typing does not bring the buttons back while the field is off.
        QTest::keyClicks(dlg->findField(), QStringLiteral("1"));
        QVERIFY(!dlg->replaceButton()->isEnabled());
        activate(WND_DATA_BLOCK); // not re-ruled while shown
        QAction *monitoring = window().actionDebug()->monitoringAction;
        // Ends monitoring while a data block is the active kind. Its number, 5, lies above the
        // monitor table's 2, so the replace row stays off until the shortcut is pressed again.
        monitoring->setChecked(false);
        QVERIFY(!dlg->isReplaceEnabled());
        QVERIFY(pressFind()->isReplaceEnabled());
        // The second round ends with the program active, kind 0, where the replace row and its
        // button return at once.
        QVERIFY(m_shell->enter(Online::Monitoring));
        activate(WND_PROGRAM);
        QVERIFY(!dlg->isReplaceEnabled());
        monitoring->setChecked(false);
        QVERIFY(dlg->isReplaceEnabled() && dlg->replaceButton()->isEnabled());
        dlg->hide();
    }

    // The texts requested per window kind: program kinds upper-cased outside quotes,
    // the tables as typed, String always as typed; white space simplified.
    void requestedTexts_data()
    {
        // "typed" goes into the find field key by key and "requested" is what the signals must
        // carry.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("requested");
        // Outer blanks go, the double blank after ld shrinks to one and the unquoted part is
        // upper-cased. The two blanks and the mixed case inside the quotes stay.
        QTest::newRow("program, quoted text keeps its case and spacing")
            << 0 << 1 << "  ld  x0 \"Pump  On\" "
            << "LD X0 \"Pump  On\"";
        QTest::newRow("program, device") << 0 << 1 << " m10 "
                                         << "M10";
        QTest::newRow("program, instruction") << 0 << 2 << "out   y0"
                                              << "OUT Y0";
        // With String, runs of blanks still shrink to one, but the case is kept even in a program.
        QTest::newRow("program, string as typed") << 0 << 3 << " Pump   on "
                                                  << "Pump on";
        QTest::newRow("function block") << 8 << 1 << "x0"
                                        << "X0";
        QTest::newRow("SFC") << 6 << 1 << "s20"
                             << "S20";
        QTest::newRow("cross reference") << 4 << 1 << "d100"
                                         << "D100";
        // The symbol table keeps the case, so only the white space changes: " Motor   x0 " becomes
        // "Motor x0".
        QTest::newRow("symbol table") << 1 << 1 << " Motor   x0 "
                                      << "Motor x0";
        QTest::newRow("monitor table") << 2 << 1 << "d100"
                                       << "d100";
        QTest::newRow("data block") << 5 << 1 << "d20 \"a\""
                                    << "d20 \"a\"";
    }
    void requestedTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, requested);
        // Lives across the clicks below, so the messages they cause are recorded in it.
        tvtest::ScriptedInteraction ui;
        activate(kind);
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isVisible());
        QVERIFY(dlg->typeButton(type)->isEnabled());
        QTest::mouseClick(dlg->typeButton(type), Qt::LeftButton);
        QStringList finds;
        QStringList all;
        QStringList replaces;
        // Dialog and test live in one thread, so the lambda runs inside the emit and the value
        // written to res is there when the dialog reads it.
        connect(dlg, &findInsDlg::findStart, this, [&](QString text, bool &res) {
            finds << text;
            res = true;
        });
        // Records the text but adds no hit. The list stays empty, which the dialog reports as a
        // failed search.
        connect(dlg, &findInsDlg::findAllStart, this,
                [&](QString text, QList<FIND_RESULT> &) { all << text; });
        // Joins both texts with ">" so that one comparison covers the pair and its order.
        connect(dlg, &findInsDlg::replaceStart, this, [&](QString f, QString r, bool &res) {
            replaces << f + QLatin1Char('>') + r;
            res = true;
        });
        typeInto(dlg->findField(), typed);
        // Lower case and a double blank in the replace text show that it is normalised by the same
        // rule as the find text.
        typeInto(dlg->replaceField(), QStringLiteral("ld  Zz"));
        QTest::mouseClick(dlg->findButton(), Qt::LeftButton);
        QTest::mouseClick(dlg->findAllButton(), Qt::LeftButton);
        // The button is off for the cross reference, which offers no replacing.
        if (dlg->replaceButton()->isEnabled())
            QTest::mouseClick(dlg->replaceButton(), Qt::LeftButton);
        // The lambdas hold references to local lists while the test object outlives this function.
        // They are cut off before the first check that could return early.
        disconnect(dlg, nullptr, this, nullptr);
        // Comparing with a list of one text also proves that a click sends exactly one request.
        QCOMPARE(finds, QStringList{requested});
        QCOMPARE(all, QStringList{requested});
        if (kind != WND_CROSS) {
            // Upper case applies to types 1 and 2 outside the symbol table, the monitor table and
            // the data block. For example, the function block row gives "X0>LD ZZ" and the symbol
            // table row "Motor x0>ld Zz".
            const bool upper = type != 3 && kind != 1 && kind != 2 && kind != 5;
            QCOMPARE(replaces, QStringList{requested + (upper ? QStringLiteral(">LD ZZ")
                                                              : QStringLiteral(">ld Zz"))});
        }
        // Find All came back empty: only that is reported.
        QCOMPARE(messages(ui), QStringList{"Find Result|Find Failed !"});
        dlg->hide();
    }

    // What stops an action before anything is asked, and what a request that came back
    // without success says.
    void messagesAndRefusals_data()
    {
        // "success" is the answer the test gives to a request and "requests" is how many must
        // arrive. With 0 the dialog has to refuse before emitting anything. An empty message means
        // that nothing is shown.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("findText");
        QTest::addColumn<QString>("replaceText");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("options"); // "up", "noloop"
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        const QString empty = "Warning|The contents of the lookup are empty !";
        const QString invalid = "Warning|The input ins is Invalid !";
        const QString same = "Warning|Finding and replacing content is consistent !";
        // Blanks count as text for the button, so it can be clicked; the refusal comes only after
        // the white space is stripped and nothing is left.
        QTest::newRow("blank find") << 1 << "   "
                                    << ""
                                    << "Find"
                                    << "" << true << 0 << empty;
        QTest::newRow("blank find all") << 1 << " "
                                        << ""
                                        << "Find All"
                                        << "" << true << 0 << empty;
        QTest::newRow("blank replace text") << 1 << "x0"
                                            << "  "
                                            << "Replace"
                                            << "" << true << 0 << empty;
        // With Instruction the text has to start with a known mnemonic, which "foo" is not. The
        // same text under another type is not held to this.
        QTest::newRow("no mnemonic") << 2 << "foo x0"
                                     << ""
                                     << "Find"
                                     << "" << true << 0 << invalid;
        QTest::newRow("no mnemonic, find all") << 2 << "xx"
                                               << ""
                                               << "Find All"
                                               << "" << true << 0 << invalid;
        // The find text passes here, so the refusal shows that the replace text is checked for a
        // mnemonic too.
        QTest::newRow("replace text no mnemonic") << 2 << "ld x0"
                                                  << "bar x1"
                                                  << "Replace"
                                                  << "" << true << 0 << invalid;
        QTest::newRow("mnemonic in lower case") << 2 << "ld x0"
                                                << ""
                                                << "Find"
                                                << "" << true << 1 << "";
        // The texts are compared after normalising: "x0" becomes "X0" and then equals the replace
        // text.
        QTest::newRow("same after upper-casing") << 1 << "x0"
                                                 << "X0"
                                                 << "Replace"
                                                 << "" << true << 0 << same;
        QTest::newRow("same, replace all") << 1 << "ld  x0"
                                           << "LD X0"
                                           << "Replace All"
                                           << "" << true << 0 << same;
        // String keeps the case, so "x0" and "X0" differ and the request goes out.
        QTest::newRow("string: case differs") << 3 << "x0"
                                              << "X0"
                                              << "Replace"
                                              << "" << true << 1 << "";
        // White space is simplified for String as well, so "Pump  on" becomes "Pump on" and equals
        // the find text.
        QTest::newRow("string: same") << 3 << "Pump on"
                                      << "Pump  on"
                                      << "Replace"
                                      << "" << true << 0 << same;
        // With loop lookup on there is no end to reach, so a failed search gets the general text.
        // With it off, the next two rows get a text that depends on the direction.
        QTest::newRow("find fails, loop") << 1 << "x0"
                                          << ""
                                          << "Find"
                                          << "" << false << 1 << "Find Result|Find Failed !";
        QTest::newRow("find fails, down") << 1 << "x0"
                                          << ""
                                          << "Find"
                                          << "noloop" << false << 1 << "Find Result|At the end !";
        QTest::newRow("find fails, up") << 1 << "x0"
                                        << ""
                                        << "Find"
                                        << "noloop up" << false << 1 << "Find Result|At the top !";
        // Find All has no direction, so even with looping off and up chosen the general text
        // appears.
        QTest::newRow("find all fails, up")
            << 1 << "x0"
            << ""
            << "Find All"
            << "noloop up" << false << 1 << "Find Result|Find Failed !";
        QTest::newRow("replace fails") << 1 << "x0"
                                       << "x1"
                                       << "Replace"
                                       << "" << false << 1 << "Replace Result|Replace Failed !";
        QTest::newRow("replace all fails") << 1 << "x0"
                                           << "x1"
                                           << "Replace All"
                                           << "" << false << 1 << "Replace Result|Replace Failed !";
    }
    void messagesAndRefusals()
    {
        QFETCH(int, type);
        QFETCH(QString, findText);
        QFETCH(QString, replaceText);
        QFETCH(QString, button);
        QFETCH(QString, options);
        QFETCH(bool, success);
        QFETCH(int, requests);
        QFETCH(QString, message);
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isVisible());
        QTest::mouseClick(dlg->typeButton(type), Qt::LeftButton);
        // Loop lookup is on in a new dialog, so one click turns it off.
        if (options.contains(QLatin1String("noloop")))
            QTest::mouseClick(dlg->loopLookupBox(), Qt::LeftButton);
        // "noloop" does not contain "up", so the two options can be tested independently in one
        // string.
        if (options.contains(QLatin1String("up")))
            QTest::mouseClick(dlg->upButton(), Qt::LeftButton);
        typeInto(dlg->findField(), findText);
        typeInto(dlg->replaceField(), replaceText);
        // The answer comes last, after the edit router's.
        int asked = 0;
        // Shared by the signals that answer through a flag. It counts the request and overwrites
        // whatever an earlier receiver put into res.
        const auto answer = [&](bool &res) {
            ++asked;
            res = success;
        };
        connect(dlg, &findInsDlg::findStart, this, [&](QString, bool &res) { answer(res); });
        // This signal has no flag; whether the list holds a hit is the answer.
        connect(dlg, &findInsDlg::findAllStart, this, [&](QString, QList<FIND_RESULT> &list) {
            ++asked;
            if (success)
                list << hit(WND_PROGRAM, QStringLiteral("MAIN"), 0, 0);
        });
        connect(dlg, &findInsDlg::replaceStart, this,
                [&](QString, QString, bool &res) { answer(res); });
        connect(dlg, &findInsDlg::replaceAllStart, this,
                [&](QString, QString, bool &res) { answer(res); });
        tvtest::ScriptedInteraction ui;
        // Any other name falls through to Replace All, so the text comparison after it catches a
        // misspelt button in the data.
        QPushButton *b = button == QLatin1String("Find")       ? dlg->findButton()
                         : button == QLatin1String("Find All") ? dlg->findAllButton()
                         : button == QLatin1String("Replace")  ? dlg->replaceButton()
                                                               : dlg->replaceAllButton();
        QCOMPARE(b->text(), button);
        // Holds for the refused rows too, which proves that the message and not a disabled button
        // stops the action.
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        // Ends the references to the local counter before a failing check can leave the function.
        disconnect(dlg, nullptr, this, nullptr);
        QCOMPARE(asked, requests);
        // An empty expected text turns into an empty list, so rows without a message also check
        // that none was shown.
        QCOMPARE(messages(ui), message.isEmpty() ? QStringList() : QStringList{message});
        // The fields stay as typed.
        QCOMPARE(dlg->findField()->text(), findText);
        dlg->resultDialog()->hide();
        dlg->hide();
    }

    // With every window closed under the open dialog nothing is searched, and each button
    // says that it found or replaced nothing.
    void withoutAWindowNothingIsFound_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("Find") << "Find"
                              << "Find Result|Find Failed !";
        QTest::newRow("Find All") << "Find All"
                                  << "Find Result|Find Failed !";
        QTest::newRow("Replace") << "Replace"
                                 << "Replace Result|Replace Failed !";
        QTest::newRow("Replace All") << "Replace All"
                                     << "Replace Result|Replace Failed !";
    }
    void withoutAWindowNothingIsFound()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isVisible());
        // The two texts are not blank and differ, and the type is still Component, so none of the
        // refusals gets in before the request.
        typeInto(dlg->findField(), QStringLiteral("x0"));
        typeInto(dlg->replaceField(), QStringLiteral("x1"));
        // The dialog is opened first because without an active window the shortcut would not show
        // it.
        window().middleWin()->closeAllSubWindows();
        TV_TRY_VERIFY(!window().middleWin()->currentSubWindow());
        QVERIFY(dlg->isVisible());
        tvtest::ScriptedInteraction ui;
        QPushButton *b = button == QLatin1String("Find")       ? dlg->findButton()
                         : button == QLatin1String("Find All") ? dlg->findAllButton()
                         : button == QLatin1String("Replace")  ? dlg->replaceButton()
                                                               : dlg->replaceAllButton();
        QCOMPARE(b->text(), button);
        // The buttons follow the fields and not the presence of a window, so they can still be
        // clicked.
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        // Loop lookup is still on, so Find reports the general failure and not the end of the
        // file.
        QCOMPARE(messages(ui), QStringList{message});
        dlg->hide();
    }

    // Find All over the program fills the result dialog; a double click on a hit goes
    // to it in its window.
    void findAllListsAndGoesToTheHit()
    {
        programWnd *p = mainProgram();
        // The test reads and writes the program's text editor, so the window has to be switched to
        // that mode before the text is set.
        QVERIFY(p && p->switchCodeMode(1));
        // Five lines with X0 in blocks 0 and 3, counted from 0; the other operands must not be
        // listed.
        p->getTextEdit()->setPlainText(QStringLiteral("LD\tX0\nOUT\tY0\nLD\tX1\nOR\tX0\nOUT\tY1"));
        // A cursor made from the document starts at position 0. This gives a known place from
        // which to tell that listing does not move the cursor and the double click does.
        QTextCursor top(p->getTextEdit()->document());
        p->getTextEdit()->setTextCursor(top);
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg && dlg->isVisible());
        tvtest::ScriptedInteraction ui;
        QTest::keyClicks(dlg->findField(), QStringLiteral("x0"));
        QTest::mouseClick(dlg->findAllButton(), Qt::LeftButton);
        QCOMPARE(messages(ui), QStringList());
        findResultDlg *results = dlg->resultDialog();
        QVERIFY(results->isVisible());
        QTableWidget *table = results->table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Positin"));
        // A copy, because a later search empties the dialog's own list.
        const Rows hits = dlg->results();
        QCOMPARE(hits.size(), 2);
        // Row r of the table belongs to hit r of the list. The first column shows the searched
        // text as normalised, X0 for the typed x0.
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(table->item(r, 0)->text(), QStringLiteral("X0"));
            QCOMPARE(table->item(r, 1)->text(), QStringLiteral("Program Block"));
            QCOMPARE(table->item(r, 2)->text(), QStringLiteral("MAIN"));
            QCOMPARE(
                table->item(r, 3)->text(),
                QStringLiteral(" Row: %1  Column: %2 ").arg(hits.at(r).row).arg(hits.at(r).column));
        }
        QVERIFY(hits.at(1).row > hits.at(0).row);
        // Find All only lists: the cursor is still in the first block.
        QCOMPARE(p->getTextEdit()->textCursor().blockNumber(), 0);

        QSignalSpy selected(dlg, &findInsDlg::sigFindReslutSelected);
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the table.
        const QRect at = table->visualItemRect(table->item(1, 2));
        // A plain click comes first, as in a real double click. The count of one signal afterwards
        // shows that it selects nothing by itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at.center());
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().value<FIND_RESULT>().row, hits.at(1).row);
        QCOMPARE(window().middleWin()->currentSubWindow(), static_cast<QMdiSubWindow *>(p));
        // A hit's row is the block number in the editor, so the second hit puts the cursor on the
        // "OR X0" line.
        QCOMPARE(p->getTextEdit()->textCursor().blockNumber(), hits.at(1).row);

        // A later Find All without hits leaves no row of this search to go to.
        typeInto(dlg->findField(), QStringLiteral("x7"));
        QTest::mouseClick(dlg->findAllButton(), Qt::LeftButton);
        QCOMPARE(messages(ui).last(), QStringLiteral("Find Result|Find Failed !"));
        // The list, the table and the result window all have to be cleared, since a remaining row
        // would lead to a hit of the earlier search.
        QVERIFY(dlg->results().isEmpty());
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!results->isVisible());
        results->hide();
        dlg->hide();
    }

    // A language switch re-texts the dialog, its result dialog and the go-to dialog.
    void followsTheLanguage()
    {
        findInsDlg *dlg = pressFind();
        QVERIFY(dlg);
        // Language 1 is Chinese and 0 English. The title is waited for first, and the other texts
        // are then compared directly.
        window().switchLanguage(1);
        TV_TRY_COMPARE(dlg->windowTitle(), QStringLiteral("查找/替换"));
        QCOMPARE(dlg->findButton()->text(), QStringLiteral("查找"));
        QCOMPARE(dlg->placeBox()->itemText(1), QStringLiteral("所有同类文件"));
        QCOMPARE(dlg->resultDialog()->table()->horizontalHeaderItem(3)->text(),
                 QStringLiteral("位置"));
        QCOMPARE(window().middleWin()->gotoDialog()->windowTitle(), QStringLiteral("转到"));
        // Switching back checks that the texts also return to English in a dialog that has been
        // translated once.
        window().switchLanguage(0);
        TV_TRY_COMPARE(dlg->windowTitle(), QStringLiteral("Find/Replace"));
        QCOMPARE(dlg->placeBox()->itemText(0), QStringLiteral("Current File"));
        dlg->hide();
    }

    // The result rows per hit kind, after filling and after re-texting; a row outside the
    // list emits nothing.
    void resultRows_data()
    {
        // The position is given twice, once for the filled table and once after retranslate(),
        // which writes the cells anew. The expected texts agree in all rows.
        QTest::addColumn<FIND_RESULT>("result");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("retextedPosition");
        QTest::newRow("program") << hit(0, "MAIN", 3, 4) << "Program Block"
                                 << " Row: 3  Column: 4 "
                                 << " Row: 3  Column: 4 ";
        QTest::newRow("symbol") << hit(1, "Symbols", 1, 0) << "Symbol Table"
                                << " Row: 1  Column: 0 "
                                << " Row: 1  Column: 0 ";
        QTest::newRow("monitor") << hit(2, "T1", 0, 1) << "Component Monitoring Table"
                                 << " Row: 0  Column: 1 "
                                 << " Row: 0  Column: 1 ";
        QTest::newRow("cross") << hit(4, "Cross", 2, 2) << "Cross Reference Table"
                               << " Row: 2  Column: 2 "
                               << " Row: 2  Column: 2 ";
        // This kind has no name in the table, so an empty kind cell is expected; the function
        // block row expects the same.
        QTest::newRow("SFC") << hit(6, "SFC_1", 5, 1) << ""
                             << " Row: 5  Column: 1 "
                             << " Row: 5  Column: 1 ";
        // Only this kind puts the network in front of the row and column.
        QTest::newRow("function block") << hit(8, "Valve", 1, 2, 3) << ""
                                        << " NetNo: 3  Row: 1  Column: 2 "
                                        << " NetNo: 3  Row: 1  Column: 2 ";
    }
    void resultRows()
    {
        QFETCH(FIND_RESULT, result);
        QFETCH(QString, kindText);
        QFETCH(QString, position);
        QFETCH(QString, retextedPosition);
        // The hit under test is placed second, so a table or signal that used the first entry for
        // every row would be noticed.
        QList<FIND_RESULT> list{hit(0, "MAIN", 0, 0), result};
        findResultDlg dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Find Result"));
        // The dialog is given the address of the list, not a copy. The list is declared before the
        // dialog and so is destroyed after it.
        dlg.setResultList(&list);
        dlg.showResults(QStringLiteral("X0"));
        QVERIFY(dlg.isVisible());
        QTableWidget *t = dlg.table();
        QCOMPARE(t->rowCount(), 2);
        // The first column comes from the text passed to showResults(), as a hit does not carry
        // it.
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("X0"));
        QCOMPARE(t->item(1, 1)->text(), kindText);
        QCOMPARE(t->item(1, 2)->text(), result.wndName);
        QCOMPARE(t->item(1, 3)->text(), position);
        dlg.retranslate();
        QCOMPARE(t->item(1, 1)->text(), kindText);
        QCOMPARE(t->item(1, 3)->text(), retextedPosition);

        QSignalSpy selected(&dlg, &findResultDlg::sigItemSelected);
        // With two hits the valid rows are 0 and 1, so 2 and -1 are the nearest values outside on
        // either side.
        dlg.onItemDoubleClicked(2, 0);
        dlg.onItemDoubleClicked(-1, 0);
        QVERIFY(selected.isEmpty());
        // Emitting the table's own signal, where the lines above call the slot directly, also
        // tests the connection between the two.
        emit t->cellDoubleClicked(1, 3);
        QCOMPARE(selected.size(), 1);
        const auto got = selected.first().first().value<FIND_RESULT>();
        QCOMPARE(got.wndName, result.wndName);
        // The network must survive the way through the signal, because the row and column of a
        // function block hit count within it.
        QCOMPARE(got.network, result.network);

        // An empty list shows an empty table.
        list.clear();
        dlg.showResults(QStringLiteral("X0"));
        QCOMPARE(t->rowCount(), 0);
        // The result dialog stays open on an empty list by itself; after a Find All without hits
        // it is the find dialog's flow that leaves it hidden.
        QVERIFY(dlg.isVisible());
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the moc output has to be included
// after it for its meta-object to be built.
TV_TEST_CLASS(TestFindDialog)
#include "tst_finddialog.moc"
