// A window kind added with one provider and one registration: opened with the project,
// shown, found, saved and closed through the MDI area, asked by the menus for what it
// takes part in, and by the project tree's context menu for its tables.
#include "workspacefixture.h"
#include "../shell/shellfixture.h"

#include "mainwindow.h"
#include "middlewin.h"
#include "menuedit.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "rightbuttonmenu.h"
#include "toolbars.h"
#include "treekinds.h"
#include "wndkindprovider.h"

#include "project.h"
#include "scriptedinteraction.h"

#include "communication.h"
#include "safefile.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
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

// Note pads kept in the tree's monitor-table folder. The first is "Pinned", which stays
// as it is; the others are "Pad_n[m]", whose "[m]" a rename keeps; three at most.
class NotePadAnswer : public TreeElementKind
{
public:
    bool opens(TreeElement element) const override { return element == TreeElement::MonitorTable; }
    int treeWndKind() const override { return kNotes; }
    QString elementFileSuffix() const override { return QStringLiteral(".note"); }
    int mostTables() const override { return 3; }
    QString tableLimitText() const override { return QStringLiteral("No room for notes"); }
    QString newTableName(const QStringList &names) const override
    {
        if (names.isEmpty())
            return QStringLiteral("Pinned");
        return QStringLiteral("Pad_%1[%2]").arg(names.size()).arg(names.size() * 10);
    }
    bool mayRenameOrRemove(const QString &name) const override { return name != "Pinned"; }
    QString keptNameTail(const QString &name) const override
    {
        const int at = name.indexOf(QLatin1Char('['));
        return at >= 0 ? name.mid(at) : QString();
    }
};

class NoteTablesProvider : public NotesProvider
{
public:
    const TreeElementKind *treeElementKind() const override { return &m_tree; }

private:
    NotePadAnswer m_tree;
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
        TV_TRY_COMPARE(area().currentSubWindow(), notes);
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

    // The project tree's table entries reach the kind that answers for the tables: its
    // names, limit and protected table, its windows and its element file.
    void treeMenuReachesTheKind()
    {
        MiddleWin::registerWndKind(std::make_unique<NoteTablesProvider>());
        MainWindow &window = m_shell->window();
        ProjectTreeView &tree = *window.projectTreeDock()->getTreeView();
        auto *model = qobject_cast<ProjectTreeModel *>(tree.model());
        QVERIFY(model);
        const QString folder = QStringLiteral("Component Monitoring Table");
        const auto indexOf = [&](const QString &text) {
            QStandardItem *node = model->monitorTableNode();
            for (int r = 0; node && r < node->rowCount(); ++r)
                if (node->child(r)->text() == text)
                    return node->child(r)->index();
            return text == folder && node ? node->index() : QModelIndex();
        };
        const auto texts = [&] {
            QStringList out;
            for (const QStandardItem *item : model->monitorTableItems())
                out << item->text();
            return out;
        };
        tvtest::ScriptedInteraction ui;
        // Right click on the item with the entry chosen; then the answers queued.
        const auto rightClick = [&](const QString &item, const QString &entry,
                                    const std::function<void()> &then = {}) {
            const QModelIndex index = indexOf(item);
            QVERIFY(index.isValid());
            ui.answerMenu(entry);
            if (then)
                then();
            tree.scrollTo(index);
            tree.setCurrentIndex(index);
            emit tree.customContextMenuRequested(tree.visualRect(index).center());
        };

        rightClick(folder, "Insert Monitor Table");
        rightClick(folder, "Insert Monitor Table");
        QCOMPARE(texts(), (QStringList{"Pinned", "Pad_1[10]"}));
        QVERIFY(area().findWnd(kNotes, "Pinned"));
        MdiWindowBase *pad = area().findWnd(kNotes, "Pad_1[10]");
        QVERIFY(pad);
        TV_TRY_COMPARE(area().currentSubWindow(), pad);
        // A click on a table shows its window of the kind.
        const QRect pinnedRect = tree.visualRect(indexOf("Pinned"));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, pinnedRect.center());
        TV_TRY_COMPARE(area().currentSubWindow(), area().findWnd(kNotes, "Pinned"));

        // The kind keeps "Pinned": its Rename and Remove are greyed.
        std::unique_ptr<QMenu> menu(tree.rightMenu()->buildMenu(indexOf("Pinned"), &window));
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0)->text(), QString("Rename"));
        QVERIFY(!menu->actions().at(0)->isEnabled());
        QVERIFY(!menu->actions().at(1)->isEnabled());
        menu.reset(tree.rightMenu()->buildMenu(indexOf("Pad_1[10]"), &window));
        QVERIFY(menu->actions().at(0)->isEnabled() && menu->actions().at(1)->isEnabled());

        // Renamed with the tail the kind keeps; the window follows.
        QString preset;
        rightClick("Pad_1[10]", "Rename", [&] {
            ui.answerDialog([&preset](QDialog *d) {
                auto *edit = d->findChild<QLineEdit *>();
                preset = edit->text();
                edit->setText("Todo");
                d->accept();
                return d->result();
            });
        });
        QCOMPARE(preset, QString("Pad_1"));
        QCOMPARE(texts(), (QStringList{"Pinned", "Todo[10]"}));
        QCOMPARE(area().findWnd(kNotes, "Todo[10]"), pad);
        QVERIFY(!area().findWnd(kNotes, "Pad_1[10]"));

        // Removed after the question: the item and its window go, and the element file
        // named by the kind waits for the save.
        QPointer<MdiWindowBase> gone(pad);
        rightClick("Todo[10]", "Remove", [&] { ui.answerButton(QMessageBox::Yes); });
        QCOMPARE(texts(), QStringList{"Pinned"});
        QVERIFY(gone.isNull());
        const QString work = project::instance()->workDir();
        QCOMPARE(tree.rightMenu()->pendingDeletions(),
                 (QStringList{work + "/Pad_1[10].note", work + "/Todo[10].note"}));

        // The kind's limit and tip.
        rightClick(folder, "Insert Monitor Table");
        rightClick(folder, "Insert Monitor Table");
        QCOMPARE(texts().size(), 3);
        QSignalSpy added(tree.rightMenu(), &rightButtonMenu::sigAddProgram);
        rightClick(folder, "Insert Monitor Table", [&] { ui.answerButton(QMessageBox::Ok); });
        QVERIFY(added.isEmpty());
        QCOMPARE(ui.messageTexts().last(), QString("No room for notes"));
        QCOMPARE(texts().size(), 3);
        QCOMPARE(ui.pendingAnswers(), 0);
    }

    // The menus and toolbars ask the kind what it takes part in: a note pad has no
    // Edit menu and no debug commands, which a program window has.
    void menusAskTheKind()
    {
        MainWindow &window = m_shell->window();
        area().showWindow(WND_PROGRAM, "MAIN", 0);
        TV_TRY_COMPARE(area().getCurrentWndType(), WND_PROGRAM);
        QVERIFY(window.menuEdit()->menu()->menuAction()->isVisible());
        QVERIFY(window.debugToolBar()->isEnabled());

        area().showWindow(kNotes, "Notes", 0);
        TV_TRY_COMPARE(area().getCurrentWndType(), kNotes);
        QVERIFY(!window.menuEdit()->menu()->menuAction()->isVisible());
        QVERIFY(!window.debugToolBar()->isEnabled());
    }
};

TV_TEST_CLASS(TestWndKinds)
#include "tst_wndkinds.moc"
