// The monitor dock's claim on shortcuts, with a stand-in dock: an action group that
// asks the check swallows its shortcut only while the focus is inside the dock.
#include "monitordock.h"

#include "testregistry.h"
#include "testtiming.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// An action group's filter as the Edit, ladder and SFC groups install it.
class ShortcutFilter : public QObject
{
public:
    // Returning true stops the event before it reaches the watched action, so the action does not
    // trigger.
    bool eventFilter(QObject *, QEvent *event) override
    {
        return MonitorDock::swallowsShortcut(event);
    }
};

} // namespace

class TestMonitorDockShortcuts : public QObject
{
    Q_OBJECT
private slots:
    // The registered dock is static state, so one left over from a row would still count in the
    // next, above all in the row without a dock.
    void cleanup() { MonitorDock::setDockWidget(nullptr); }

    // The last row has the same focus as the second but no registered dock, so the shortcut fires:
    // focus alone is not enough.
    void shortcutsSwallowedInTheDock_data()
    {
        QTest::addColumn<QString>("focus"); // editor, dock, dockChild
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("fires");
        QTest::newRow("focus in the editor") << "editor" << true << true;
        QTest::newRow("focus in the dock's table") << "dockChild" << true << false;
        QTest::newRow("focus on the dock itself") << "dock" << true << false;
        QTest::newRow("no dock registered") << "dockChild" << false << true;
    }
    // Presses Ctrl+1 with the focus in one of three places and takes the action's triggered signal
    // as proof of whether the filter let the shortcut through.
    void shortcutsSwallowedInTheDock()
    {
        QFETCH(QString, focus);
        QFETCH(bool, registered);
        QFETCH(bool, fires);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *editor = new QLineEdit;
        auto *dock = new QWidget;
        dock->setFocusPolicy(Qt::StrongFocus);
        auto *dockChild = new QLineEdit(dock);
        layout->addWidget(editor);
        layout->addWidget(dock);
        if (registered)
            MonitorDock::setDockWidget(dock);
        ShortcutFilter filter;
        QAction action(&window);
        action.setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
        // Qt sends the shortcut event to the action object itself, so the filter belongs on the
        // action and not on the window.
        action.installEventFilter(&filter);
        window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        window.show();
        // Keyboard focus and window shortcuts both need the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QWidget *target = focus == "editor" ? static_cast<QWidget *>(editor)
                          : focus == "dock" ? dock
                                            : static_cast<QWidget *>(dockChild);
        target->setFocus();
        TV_TRY_COMPARE(QApplication::focusWidget(), target);
        // With focus on "dockChild" and no dock registered this expects false, although the widget
        // does sit inside the dock.
        QCOMPARE(MonitorDock::hasFocusWithin(), registered && focus != "editor");
        QTest::keyClick(target, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(triggered.count(), fires ? 1 : 0);
        // Other events pass.
        QEvent other(QEvent::KeyPress);
        // Where the focus is inside the dock, a key press still passes, so it is the event's type
        // that decides; a null event is answered with false.
        QVERIFY(!MonitorDock::swallowsShortcut(&other));
        QVERIFY(!MonitorDock::swallowsShortcut(nullptr));
    }

    // A dock that goes away stops claiming.
    void deletedDockClaimsNothing()
    {
        // A line edit without a parent serves as dock and focus widget at once.
        auto *dock = new QLineEdit;
        MonitorDock::setDockWidget(dock);
        dock->show();
        QVERIFY(QTest::qWaitForWindowActive(dock));
        dock->setFocus();
        TV_TRY_VERIFY(MonitorDock::hasFocusWithin());
        delete dock;
        // The pointer reads null after the delete although nobody called setDockWidget(nullptr).
        QVERIFY(!MonitorDock::dockWidget());
        QVERIFY(!MonitorDock::hasFocusWithin());
    }
};

TV_TEST_CLASS(TestMonitorDockShortcuts)
#include "tst_monitordock.moc"
