// The edit command router: which window operation each command reaches, the find
// refusals and searches over windows, and the code-mode switch with its report.
#include "findoptions.h"
#include "middlewin.h"
#include "modelfixture.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programtextedit.h"
#include "programwnd.h"
#include "programwndmanage.h"
#include "testregistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

QStringList g_calls;

// A window of any kind other than programs that records the operations it receives.
class StandInWnd : public MdiWindowBase, public ProgramWndOps, public EditTargetOps
{
    Q_OBJECT
public:
    StandInWnd(WND_TYPE kind, const QString &name)
        : MdiWindowBase(name, nullptr)
        , m_kind(kind)
    {
        // The content is an empty widget: the tests look at the journal and at the answers, not at
        // a real table or editor.
        setWidget(new QWidget);
    }
    // The name goes in front so that windows of the same kind can be told apart, as in
    // "A:replaceAll" and "last:replaceAll". It is const and can write all the same because the
    // journal is a global, not a member.
    void log(const QString &op) const { g_calls << getWndName() + QLatin1Char(':') + op; }

    void initWnd() override {}
    WND_TYPE getWndType() const override { return m_kind; }
    bool saveWnd(const QString &) override { return true; }
    bool compileWnd(const QString &) override { return true; }
    void undo() override { log("undo"); }
    void redo() override { log("redo"); }
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    // Reports a hit for any text. When a test sees false after a find, the answer therefore came
    // from the router and not from the window.
    void find(const QString &t, bool &found) override
    {
        log("find(" + t + ")");
        found = true;
    }
    // Adds exactly one hit carrying this window's kind and name, whatever the text. The number of
    // hits is then the number of windows searched, and the names tell which ones; nothing goes to
    // the journal.
    void findAll(const QString &, QList<FIND_RESULT> &hits) override
    {
        FIND_RESULT r;
        r.wndType = m_kind;
        r.wndName = getWndName();
        hits << r;
    }
    void replace(const QString &, const QString &, bool &done) override
    {
        log("replace");
        done = true;
    }
    void replaceAll(const QString &, const QString &, bool &done) override
    {
        log("replaceAll");
        // Only a window named "last" answers false. With windows "A" and "last" the flag goes
        // true, then false, which lets a test see whose answer is left at the end.
        done = getWndName() != QLatin1String("last");
    }
    void gotoPos(int, int) override {}
    void toStartPosRow() override { log("toStartPosRow"); }
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

    // ProgramWndOps: the language flag of a function block.
    int codeMode() const override { return language; }
    // Fixed at 0 even when the locked field is set. A test that sets locked changes only what
    // isLocked() answers, so the skipping of locked windows checked here rests on that method.
    int lockState() const override { return 0; }
    void setLockState(int) override {}
    void initNewWnd() override {}
    bool initWndFromFile(const QString &) override { return false; }
    bool checkProgram() override { return true; }
    int getStepCount() override { return 0; }
    void getProgramStl(QStringList &, int &) override {}
    void gotoStep(int) override {}
    void gotoErrorPos(int, int, int) override {}
    void gotoNetworkPos(int, int, int) override {}
    void replaceOperand(const OperandRename &) override {}
    void writeRegister() override {}

    // EditTargetOps
    void deleteSelection() override { log("deleteSelection"); }
    void cut() override { log("cut"); }
    void selectAll() override { log("selectAll"); }
    void insertRow() override { log("insertRow"); }
    void deleteRow() override { log("deleteRow"); }
    void insertColumn() override { log("insertColumn"); }
    void insertInstruction(int id) override
    {
        log(QStringLiteral("insertInstruction(%1)").arg(id));
    }
    void editElementNote() override { log("editElementNote"); }
    void editElementSymbol() override { log("editElementSymbol"); }
    bool pasteInstructionList(QList<QStringList> block) override
    {
        // Records the number of rows and not their text: a block of ten rows gives
        // "pasteInstructionList(10)".
        log(QStringLiteral("pasteInstructionList(%1)").arg(block.size()));
        return true;
    }
    // Accepts mode 1 and refuses every other one, without touching language. codeMode() thus keeps
    // its old answer after a switch, and a caller learns the outcome from the returned value
    // alone.
    bool setCodeMode(int mode) override
    {
        log(QStringLiteral("setCodeMode(%1)").arg(mode));
        return mode == 1;
    }
    bool isLocked() const override { return locked; }

    // 0 stands for ladder and 1 for list, as the rows of the command table use it. Tests set it
    // after the window is open, since opening leaves it at 0.
    int language = 0;
    bool locked = false;

private:
    WND_TYPE m_kind;
};

// Hands the router its find settings. Tests change the public field after the source is installed,
// and this works because findOptions() copies the field at the time of the call.
class Options : public tv::FindOptionsSource
{
public:
    tv::FindOptions findOptions() const override { return options; }
    tv::FindOptions options;
};

// The single monitor dock focus stand-in.
class DockCursor : public MonitorDockCursor
{
public:
    bool hasFocusWithin() const override { return focus; }
    void toRowStart() override { g_calls << "dock:toRowStart"; }
    void toRowEnd() override {}
    void toTableStart() override {}
    void toTableEnd() override {}
    // Set by the test in place of real keyboard focus, so the result does not depend on which
    // widget the platform has focused.
    bool focus = false;
};

} // namespace

// Each test gets a fresh main window, area, dock and router from init(). A test opens windows
// through open() or standIn(), calls a router slot directly, with no menu or key involved, and
// then compares the journal, the flags and hits handed back, or the state of a real program
// window.
class TestEditRouter : public QObject
{
    Q_OBJECT
    std::unique_ptr<QMainWindow> m_main;
    // A plain pointer because QMainWindow owns its central widget: m_main.reset() in cleanup()
    // deletes the area, and the pointer is stale until the next init() sets it again.
    MiddleWin *m_area = nullptr;
    OutputDock *m_dock = nullptr;
    programWndManage *m_router = nullptr;
    // A member rather than a local because its address stays installed for the whole test. The
    // object is the same for all tests, so init() puts the default values back.
    Options m_options;

    // Makes a window of that kind and name the active tab.
    MdiWindowBase *open(WND_TYPE kind, const QString &name)
    {
        // The area makes only these kinds on request; the others come with a project.
        if (kind == WND_DATA_BLOCK || kind == WND_CROSS || kind == WND_BATCH_MONITOR) {
            auto *w = new StandInWnd(kind, name);
            m_area->addSubWindow(w);
            w->show();
            m_area->setActiveSubWindow(w);
        } else {
            // Goes through the factories registered in init(): a program comes out as a real
            // programWnd, a symbol table or function block as a StandInWnd.
            m_area->showWindow(kind, name, 0);
        }
        // The area activates a new tab through the event loop.
        QApplication::processEvents();
        auto *w = qobject_cast<MdiWindowBase *>(m_area->currentSubWindow());
        // Gives null when another window is the active one. Callers wrap the result in QVERIFY, so
        // a test stops there instead of sending its commands to the wrong window.
        return w && w->getWndName() == name ? w : nullptr;
    }
    StandInWnd *standIn(WND_TYPE kind, const QString &name)
    {
        return dynamic_cast<StandInWnd *>(open(kind, name));
    }

private slots:
    void init()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ30")));
        for (WND_TYPE kind : {WND_SYMBOL, WND_MONITOR, WND_BATCH_MONITOR, WND_CROSS, WND_DATA_BLOCK,
                              WND_FUNCTION_BLOCK})
            MiddleWin::setWndFactory(kind, [kind](const WndRequest &r) -> MdiWindowBase * {
                return new StandInWnd(kind, r.name);
            });
        registerProgramWindow();
        m_main = std::make_unique<QMainWindow>();
        m_dock = new OutputDock(m_main.get());
        m_area = new MiddleWin(m_main.get());
        m_main->setCentralWidget(m_area);
        m_router = new programWndManage(m_area, m_main.get());
        m_router->setOutputDock(m_dock);
        m_main->show();
        // The tests depend on an active subwindow, so the main window has to be on screen before
        // the first one is opened.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        m_options.options = tv::FindOptions();
        tv::installFindOptionsSource(&m_options);
        g_calls.clear();
    }
    void cleanup()
    {
        // Takes the pointer to m_options out of the global slot before anything else is torn down,
        // so no later search can reach this test object through it.
        tv::installFindOptionsSource(nullptr);
        // The windows go while the area still exists; the reset on the next line deletes the area
        // itself.
        m_area->clearWndList();
        m_main.reset();
        // The factories are static and would carry over into the next test class. The list has
        // WND_PROGRAM in addition to the kinds looped over in init(), because
        // registerProgramWindow() set that one.
        for (WND_TYPE kind : {WND_PROGRAM, WND_SYMBOL, WND_MONITOR, WND_BATCH_MONITOR, WND_CROSS,
                              WND_DATA_BLOCK, WND_FUNCTION_BLOCK})
            MiddleWin::setWndFactory(kind, {});
        tvtest::unloadModel();
    }

    void commandsReachTheKindsThatTakeThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        // Plain ints, matching the int column: QTest compares the type of each value with that of
        // its column, and the test casts back to WND_TYPE. An empty expected text in a row means
        // that the command must reach no window operation at all.
        const int sym = WND_SYMBOL, fb = WND_FUNCTION_BLOCK, db = WND_DATA_BLOCK;
        QTest::newRow("delete in a symbol table") << sym << 0 << "delete"
                                                  << "deleteSelection";
        QTest::newRow("cut in a data block") << db << 0 << "cut"
                                             << "cut";
        QTest::newRow("select all in a symbol table") << sym << 0 << "selectAll"
                                                      << "";
        QTest::newRow("select all in a block") << fb << 1 << "selectAll"
                                               << "selectAll";
        QTest::newRow("insert row, list block") << fb << 1 << "insertRow"
                                                << "";
        // Differs from the row before only in the language flag. Insert row reaches a function
        // block showing ladder (0) and stops at one showing a list (1), so the router has to ask
        // the window for its mode.
        QTest::newRow("insert row, ladder block") << fb << 0 << "insertRow"
                                                  << "insertRow";
        QTest::newRow("insert column in a symbol table") << sym << 0 << "insertCol"
                                                         << "";
        QTest::newRow("component symbol, ladder block") << fb << 0 << "componentSymbol"
                                                        << "editElementSymbol";
        QTest::newRow("component symbol, list block") << fb << 1 << "componentSymbol"
                                                      << "";
        // The two tool rows are a pair: -100 is passed on with its value unchanged, while 999999
        // is dropped before it reaches the window.
        QTest::newRow("tool id -100 in a ladder block") << fb << 0 << "tool-100"
                                                        << "insertInstruction(-100)";
        QTest::newRow("unknown tool id in a ladder block") << fb << 0 << "tool999999"
                                                           << "";
        QTest::newRow("Edit > Insert instruction") << fb << 0 << "insertIns"
                                                   << "";
        QTest::newRow("undo anywhere") << db << 0 << "undo"
                                       << "undo";
        QTest::newRow("generated block into a block") << fb << 0 << "pasteBlock"
                                                      << "pasteInstructionList(10)";
        QTest::newRow("generated block into a data block") << db << 0 << "pasteBlock"
                                                           << "";
    }
    void commandsReachTheKindsThatTakeThem()
    {
        QFETCH(int, kind);
        QFETCH(int, language);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        StandInWnd *w = standIn(WND_TYPE(kind), QStringLiteral("W"));
        QVERIFY(w);
        w->language = language;
        // Cleared after the window is open, so that only what the command itself causes is
        // compared.
        g_calls.clear();
        if (command == "delete")
            m_router->onActionEditDelSlot();
        else if (command == "cut")
            m_router->onActionEditCutSlot();
        else if (command == "selectAll")
            m_router->onActionselectAllSlot();
        else if (command == "insertRow")
            m_router->onActionEditInsertRowSlot();
        else if (command == "insertCol")
            m_router->onActionEditInsertColSlot();
        else if (command == "componentSymbol")
            m_router->onActionEdit2ComponentSymbolSlot();
        else if (command == "tool-100")
            m_router->insertInstruction(-100);
        else if (command == "tool999999")
            m_router->insertInstruction(999999);
        else if (command == "insertIns")
            m_router->onActionEditInsertInstruction();
        else if (command == "undo")
            m_router->onUndoSlot();
        else if (command == "pasteBlock") {
            QList<QStringList> block;
            for (int i = 0; i < 10; ++i)
                block << QStringList{QStringLiteral("1"), QStringLiteral("X0")};
            m_router->pasteInstructionList(block);
        }
        // The whole journal is compared, not searched. For "cut" it must be exactly "W:cut", so a
        // second call or a call to another operation fails the row as well.
        const QStringList want =
            expected.isEmpty() ? QStringList() : QStringList{QStringLiteral("W:") + expected};
        QCOMPARE(g_calls, want);
    }

    void programCommandsFollowTheShownEditor()
    {
        auto *w = qobject_cast<programWnd *>(open(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(w);
        QVERIFY(w->switchCodeMode(CODE_IL));
        programTextEdit *edit = w->getTextEdit();
        edit->setPlainText(QStringLiteral("LD X0\nOUT Y0\nLD X1"));
        QTextCursor c = edit->textCursor();
        // Block numbers start at 0, so the cursor stands at the start of "OUT Y0", the middle
        // line. Deleting it leaves "LD X0" and "LD X1".
        c.setPosition(edit->document()->findBlockByNumber(1).position());
        edit->setTextCursor(c);
        // Delete removes the line under the cursor; insert row does nothing in a list.
        m_router->onActionEditDelSlot();
        QCOMPARE(edit->toPlainText(), QStringLiteral("LD X0\nLD X1"));
        m_router->onActionEditInsertRowSlot();
        QCOMPARE(edit->toPlainText(), QStringLiteral("LD X0\nLD X1"));
        // In ladder mode the row lands in the grid.
        QVERIFY(w->switchCodeMode(CODE_LD));
        programTableView *view = w->getTableView();
        // Counted after the switch to ladder, because the conversion of the two remaining lines
        // decides how many rows the grid has.
        const int rows = view->getNetworkData()->rowCount();
        view->setCurrentCell(1, 1);
        m_router->onActionEditInsertRowSlot();
        // One insert command adds two rows to the grid here, and the single undo below takes both
        // away again.
        QCOMPARE(view->getNetworkData()->rowCount(), rows + 2);
        m_router->onUndoSlot();
        QCOMPARE(view->getNetworkData()->rowCount(), rows);
    }

    void homeGoesToTheMonitorDockWithFocus()
    {
        DockCursor dock;
        m_router->setMonitorDock(&dock);
        QVERIFY(standIn(WND_DATA_BLOCK, QStringLiteral("W")));
        dock.focus = true;
        m_router->onToStartPosRow();
        dock.focus = false;
        m_router->onToStartPosRow();
        // Two calls, two entries: with focus the dock alone gets the command, without it the
        // window alone. A command sent to both would leave a third entry.
        QCOMPARE(g_calls, (QStringList{"dock:toRowStart", "W:toStartPosRow"}));
        // The dock is a local object while the router lives until cleanup(), so the pointer has to
        // be taken back before this function returns.
        m_router->setMonitorDock(nullptr);
    }

    void findRefusals_data()
    {
        QTest::addColumn<int>("kind");
        // As the row names show, 1 is a component, 2 an instruction and 3 a string. Whether a
        // search is refused depends on kind, type and request together: type 2 in a data block is
        // refused for find and accepted for find all.
        QTest::addColumn<int>("findType");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("accepted");
        const int db = WND_DATA_BLOCK, cross = WND_CROSS, mon = WND_MONITOR,
                  batch = WND_BATCH_MONITOR, sym = WND_SYMBOL;
        QTest::newRow("find instruction in a data block") << db << 2 << "find" << false;
        QTest::newRow("find all instruction in a data block") << db << 2 << "findAll" << true;
        QTest::newRow("replace in the cross reference") << cross << 1 << "replace" << false;
        QTest::newRow("replace all in the cross reference") << cross << 3 << "replaceAll" << false;
        QTest::newRow("find in the cross reference") << cross << 1 << "find" << true;
        QTest::newRow("find string in a monitor table") << mon << 3 << "find" << false;
        QTest::newRow("find component in a monitor table") << mon << 1 << "find" << true;
        QTest::newRow("find all in batch monitoring") << batch << 1 << "findAll" << false;
        QTest::newRow("replace instruction in a symbol table") << sym << 2 << "replace" << false;
        QTest::newRow("replace string in a symbol table") << sym << 3 << "replace" << true;
    }
    void findRefusals()
    {
        QFETCH(int, kind);
        QFETCH(int, findType);
        QFETCH(QString, request);
        QFETCH(bool, accepted);
        QVERIFY(standIn(WND_TYPE(kind), QStringLiteral("W")));
        m_options.options.findType = findType;
        bool flag = true;
        QList<FIND_RESULT> hits;
        if (request == "find")
            m_router->findStartSlot("X0", flag);
        else if (request == "findAll")
            m_router->findAllStartSlot("X0", hits);
        else if (request == "replace")
            m_router->repalceStartSlot("X0", "X1", flag);
        else
            m_router->repalceAllStartSlot("X0", "X1", flag);
        if (request == "findAll")
            QCOMPARE(hits.size(), accepted ? 1 : 0);
        else
            QCOMPARE(flag, accepted);
    }

    // Without an active window nothing is found or replaced.
    void noActiveWindowIsNoHit()
    {
        bool flag = true;
        m_router->findStartSlot("X0", flag);
        QVERIFY(!flag);
        // Turned to false on purpose: the find above had to clear a true flag, whereas here the
        // replacement must not set a false one.
        flag = false;
        m_router->repalceAllStartSlot("X0", "X1", flag);
        QVERIFY(!flag);
        m_router->onActionEditDelSlot(); // nothing to reach, nothing breaks
    }

    void searchesOverWindowsSkipLockedOnes()
    {
        StandInWnd *a = standIn(WND_FUNCTION_BLOCK, QStringLiteral("A"));
        StandInWnd *b = standIn(WND_FUNCTION_BLOCK, QStringLiteral("B"));
        StandInWnd *last = standIn(WND_FUNCTION_BLOCK, QStringLiteral("last"));
        QVERIFY(a && b && last);
        // A window of a second kind, which must stay out of the results. Opening it also makes it
        // the active tab, which is why "last" is activated again further down.
        QVERIFY(standIn(WND_SYMBOL, QStringLiteral("other kind")));
        b->locked = true;
        // The block "A" is hidden: still searched.
        a->hide();
        // Qt takes the subwindow out of the area without deleting it, so the object lives on. To
        // find "A" afterwards the router cannot rely on the tabs of the area alone.
        m_area->removeSubWindow(a);
        m_area->setActiveSubWindow(last);
        QList<FIND_RESULT> hits;
        m_router->findAllStartSlot("X0", hits);
        // With the default place only the active window, "last", is searched, although three
        // function blocks exist.
        QCOMPARE(hits.size(), 1);
        // Place 2 widens the search to the windows of the active one's kind: "A" and "last" are
        // expected, "B" is left out as locked and the symbol table as another kind.
        m_options.options.findPlace = 2;
        // Hits are appended to the list, so the one from the first search would otherwise be
        // counted again.
        hits.clear();
        m_router->findAllStartSlot("X0", hits);
        QStringList names;
        for (const FIND_RESULT &r : qAsConst(hits))
            names << r.wndName;
        QCOMPARE(names, (QStringList{"A", "last"}));
        // Every window writes the flag; the last one's answer remains.
        bool flag = true;
        m_router->repalceAllStartSlot("X0", "X1", flag);
        QVERIFY(!flag);
        QCOMPARE(g_calls.filter("replaceAll"), (QStringList{"A:replaceAll", "last:replaceAll"}));
    }

    void codeModeReportsWhatIsShown()
    {
        // Connected before any window is open. Each check takes its signal out with takeLast(), so
        // the empty spy at the end proves that opening windows sent nothing and that each of the
        // four handled switches sent exactly one.
        QSignalSpy shown(m_router, &programWndManage::codeModeShown);
        auto *w = qobject_cast<programWnd *>(open(WND_PROGRAM, QStringLiteral("MAIN")));
        QVERIFY(w);
        m_router->setCodeMode(CODE_IL);
        QCOMPARE(w->getCodeMode(), 1);
        // The arguments are the window's kind, the mode it shows and its name. Programs report
        // kind 0 here, function blocks further down report 8.
        QCOMPARE(shown.takeLast(), (QVariantList{0, 1, QStringLiteral("MAIN")}));
        QCOMPARE(m_dock->messages().last(), QStringLiteral("Convert succeed ."));
        // A list that does not convert: the View menu keeps showing the list.
        w->getTextEdit()->setPlainText(QStringLiteral("LD X0\nTRAN"));
        m_router->setCodeMode(CODE_LD);
        QCOMPARE(w->getCodeMode(), 1);
        QCOMPARE(shown.takeLast(), (QVariantList{0, 1, QStringLiteral("MAIN")}));
        QCOMPARE(m_dock->messages().last(), QStringLiteral("Convert failed ."));
        // A function block converts through its own switch; a failed switch to the list
        // leaves it showing ladder.
        StandInWnd *fb = standIn(WND_FUNCTION_BLOCK, QStringLiteral("FB1"));
        m_router->setCodeMode(CODE_LD);
        QCOMPARE(shown.takeLast(), (QVariantList{8, 1, QStringLiteral("FB1")}));
        m_router->setCodeMode(CODE_IL);
        QCOMPARE(shown.takeLast(), (QVariantList{8, 1, QStringLiteral("FB1")}));
        QVERIFY(fb);
        // Other kinds are ignored.
        QVERIFY(standIn(WND_DATA_BLOCK, QStringLiteral("W")));
        m_router->setCodeMode(CODE_IL);
        QVERIFY(shown.isEmpty());
    }

    void instructionUsesOverEveryProgram()
    {
        auto *a = qobject_cast<programWnd *>(open(WND_PROGRAM, QStringLiteral("MAIN")));
        auto *b = qobject_cast<programWnd *>(open(WND_PROGRAM, QStringLiteral("SBR_1")));
        QVERIFY(a && b);
        QVERIFY(a->switchCodeMode(CODE_IL));
        a->getTextEdit()->setPlainText(QStringLiteral("LD X0\nOUT Y0"));
        QVERIFY(a->switchCodeMode(CODE_LD));
        QVERIFY(b->switchCodeMode(CODE_IL));
        // This program stays in list mode while MAIN was converted back to ladder, so the search
        // has to cover both forms.
        b->getTextEdit()->setPlainText(QStringLiteral("LD X0\nOUT Y1"));
        QStringList out;
        // Asked in lower case while the programs hold X0. Each program uses it once, in "LD X0",
        // which makes two lines; the OUT lines name other operands and do not count.
        m_router->collectInstructionUses(QStringLiteral("x0"), out);
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.first(), QStringLiteral("LD X0"));
    }
};

TV_TEST_CLASS(TestEditRouter)
#include "tst_router.moc"
