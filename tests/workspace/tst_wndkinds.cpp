// A window kind added with one provider and one registration: opened with the project,
// shown, found, saved and closed through the MDI area, and asked by the menus for what
// it takes part in.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "menuedit.h"
#include "toolbars.h"
#include "wndkindprovider.h"

#include "communication.h"
#include "safefile.h"
#include "temphome.h"
#include "testregistry.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using wstest::ProjectSpec;

namespace {

// Code 9 is not used by any kind of the workspace.
const WND_TYPE kNotes = WND_TYPE(9);

// A note pad: its text is its element file.
class NoteWnd : public MdiWindowBase
{
    Q_OBJECT
public:
    explicit NoteWnd(const QString &name)
        : MdiWindowBase(name, nullptr)
    {}

    void initWnd() override { text = QStringLiteral("note ") + getWndName(); }
    WND_TYPE getWndType() const override { return kNotes; }
    bool saveWnd(const QString &dir) override
    {
        return tv::writeFileSafely(dir + QLatin1Char('/') + getWndName() + QStringLiteral(".note"),
                                   text.toUtf8());
    }
    bool compileWnd(const QString &) override { return true; }
    void undo() override {}
    void redo() override {}
    void resetMonitor() override {}
    void getMonitorList(QList<VARIABLE> &) override {}
    void startMonitor() override {}
    void stopMonitor() override {}
    void find(const QString &, bool &) override {}
    void findAll(const QString &, QList<FIND_RESULT> &) override {}
    void replace(const QString &, const QString &, bool &) override {}
    void replaceAll(const QString &, const QString &, bool &) override {}
    void gotoPos(int row, int column) override { at = {row, column}; }
    void toStartPosRow() override {}
    void toEndPosRow() override {}
    void toStartPosAll() override {}
    void toEndPosAll() override {}

    QString text;
    bool pinned = false;
    QPair<int, int> at{-1, -1};
};

// Every project has one note pad, "Notes", opened hidden with the project; more are
// made on demand. A pinned pad refuses to close; notes are never found or replaced in.
class NotesProvider : public WndKindProvider
{
public:
    NotesProvider()
        : WndKindProvider(kNotes, 0)
    {
        setFactory([](const WndRequest &r) -> MdiWindowBase * { return new NoteWnd(r.name); });
    }

    QStringList projectEntries(const project &) const override { return {QStringLiteral("Notes")}; }
    bool closeQuery(MdiWindowBase *w) const override
    {
        auto *note = qobject_cast<NoteWnd *>(w);
        return !(note && note->pinned);
    }
    bool refusesFind(WndFindRequest, int) const override { return true; }
    void gotoIndex(MdiWindowBase *w, int, int row, int column) const override
    {
        w->gotoPos(row, column);
    }
};

} // namespace

class TestWndKinds : public QObject
{
    Q_OBJECT
    std::unique_ptr<shelltest::Shell> m_shell;

    MiddleWin &area() { return *m_shell->window().middleWin(); }

private slots:
    void init()
    {
        m_shell = std::make_unique<shelltest::Shell>();
        communication::setConnectFailHandler([](int) {});
        wstest::registerTestWindows();
        MiddleWin::registerWndKind(std::make_unique<NotesProvider>());
        m_shell->window().show();
        const QString path = m_shell->home().path("projects/Cell.tvp");
        QVERIFY(wstest::writeProject(path, ProjectSpec()));
        QVERIFY(wstest::openProject(m_shell->window(), path));
    }
    void cleanup()
    {
        wstest::closeProject(m_shell->window());
        m_shell.reset();
        MiddleWin::unregisterWndKind(kNotes);
        wstest::unregisterTestWindows();
        QVERIFY(!tv::wndkinds::provider(kNotes));
    }

    // Opened hidden with the project after the standard kinds, shown as a tab on
    // request, a second pad made on demand; each is found by kind and name.
    void openShowFind()
    {
        const QStringList registry = wstest::registryOf(area());
        QCOMPARE(registry.last(), QString("9:Notes"));
        MdiWindowBase *notes = area().findWnd(kNotes, "Notes");
        QVERIFY(notes);
        QVERIFY(!wstest::tabsOf(area()).contains("Notes"));
        QCOMPARE(qobject_cast<NoteWnd *>(notes)->text, QString("note Notes"));

        QSignalSpy changed(&area(), &MiddleWin::sigMiddleWndChange);
        area().showMiddleContent("Notes", kNotes);
        QVERIFY(wstest::tabsOf(area()).contains("Notes"));
        QTRY_COMPARE(area().currentSubWindow(), notes);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.first().at(0).value<WND_TYPE>(), kNotes);
        QCOMPARE(changed.first().at(2).toString(), QString("Notes"));

        area().showWindow(kNotes, "Todo", 0);
        MdiWindowBase *todo = area().findWnd(kNotes, "Todo");
        QVERIFY(todo);
        QVERIFY(todo != notes);
        QCOMPARE(area().currentSubWindow(), todo);
        QCOMPARE(wstest::registryOf(area()).count("9:Todo"), 1);
        // Shown again, not made twice.
        area().showWindow(kNotes, "Todo", 0);
        QCOMPARE(wstest::registryOf(area()).count("9:Todo"), 1);

        // The go-to dialog's position goes to the note the kind's way.
        area().gotoIndex(0, 3, 4);
        QCOMPARE(qobject_cast<NoteWnd *>(todo)->at, qMakePair(3, 4));
    }

    // Saved by element name into the folder; a missing pad saves nothing.
    void save()
    {
        area().showWindow(kNotes, "Todo", 0);
        QTemporaryDir dir;
        QVERIFY(area().saveWnd(kNotes, "Todo", dir.path()));
        QFile file(dir.filePath("Todo.note"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("note Todo"));
        QVERIFY(area().saveWnd(kNotes, "Notes", dir.path()));
        QVERIFY(QFileInfo::exists(dir.filePath("Notes.note")));
        QVERIFY(!area().saveWnd(kNotes, "Missing", dir.path()));
    }

    // The close query of the kind holds a pinned pad; a closed pad leaves the tabs and
    // stays registered; removal deletes it.
    void closeAndRemove()
    {
        area().showWindow(kNotes, "Todo", 0);
        auto *todo = qobject_cast<NoteWnd *>(area().findWnd(kNotes, "Todo"));
        QVERIFY(todo);
        todo->pinned = true;
        QVERIFY(!todo->close());
        QVERIFY(wstest::tabsOf(area()).contains("Todo"));

        todo->pinned = false;
        QVERIFY(todo->close());
        QVERIFY(!wstest::tabsOf(area()).contains("Todo"));
        QCOMPARE(area().findWnd(kNotes, "Todo"), todo);

        QPointer<NoteWnd> gone(todo);
        area().removeMiddleContent("Todo", kNotes);
        QVERIFY(gone.isNull());
        QVERIFY(!area().findWnd(kNotes, "Todo"));
    }

    // The menus and toolbars ask the kind what it takes part in: a note pad has no
    // Edit menu and no debug commands, which a program window has.
    void menusAskTheKind()
    {
        MainWindow &window = m_shell->window();
        area().showWindow(WND_PROGRAM, "MAIN", 0);
        QTRY_COMPARE(area().getCurrentWndType(), WND_PROGRAM);
        QVERIFY(window.menuEdit()->menu()->menuAction()->isVisible());
        QVERIFY(window.debugToolBar()->isEnabled());

        area().showWindow(kNotes, "Notes", 0);
        QTRY_COMPARE(area().getCurrentWndType(), kNotes);
        QVERIFY(!window.menuEdit()->menu()->menuAction()->isVisible());
        QVERIFY(!window.debugToolBar()->isEnabled());
    }
};

TV_TEST_CLASS(TestWndKinds)
#include "tst_wndkinds.moc"
