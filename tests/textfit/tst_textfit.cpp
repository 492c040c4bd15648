// Every window the program offers, opened as a user opens it, at the size it comes up
// in, in English and in Chinese: each label, button, tab, header and title must have
// the room its text needs, every picture its size, no window may be larger than the screen
// it opens on, and in Chinese Qt's own buttons read Chinese. The windows are found by walking what
// the program itself lists: every command of the main window, every node of the project tree, every
// quick button and every window the window-kind providers made for the project, so a new window is
// looked at without this test naming it.
#include "../monitor/emulatedshell.h"

#include "batchmonitortabwnd.h"
#include "buttonstabledock.h"
#include "camwnd.h"
#include "commandregistry.h"
#include "crosswnd.h"
#include "datablockwnd.h"
#include "fbprogramwnd.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "monitortablewnd.h"
#include "programwnd.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "sfcwnd.h"
#include "symbolwnd.h"
#include "testregistry.h"
#include "testtiming.h"
#include "textfit.h"
#include "useraction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Commands left out, and why: they end the session or throw away what the walk needs.
const QStringList kExcluded = {
    QStringLiteral("file.exit"),        // ends the program
    QStringLiteral("file.close"),       // closes the project the walk goes through
    QStringLiteral("file.clearRecent"), // forgets the user's recent projects
    QStringLiteral("edit.cut"),         // removes the selection
    QStringLiteral("edit.delete"),       QStringLiteral("edit.deleteRow"),
    QStringLiteral("edit.deleteColumn"), QStringLiteral("edit.deleteNetwork"),
    QStringLiteral("plc.cleanStorage"), // clears the controller
    QStringLiteral("plc.recover"),      // puts the controller back to its factory state
    QStringLiteral("setting.chinese"),  // the language is the row's, switched before the walk
    QStringLiteral("setting.english"),
};

bool excluded(const QString &id)
{
    return kExcluded.contains(id) || id.startsWith(QLatin1String("file.recent."));
}

// Every dialog run through the user-interaction seam is shown at the size it comes up
// in, looked at and cancelled; every question is answered with Cancel or No where it
// offers them, so that nothing the walk starts goes through.
class LookingInteraction : public tvtest::ScriptedInteraction
{
public:
    std::function<void(QWidget *)> look;

    int execDialog(QDialog *dialog) override
    {
        if (dialog && look) {
            dialog->show();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            look(dialog);
            dialog->hide();
        }
        return ScriptedInteraction::execDialog(dialog);
    }

    int message(QWidget *parent, MessageKind kind, const QString &title, const QString &text,
                int buttons, int def) override
    {
        ScriptedInteraction::message(parent, kind, title, text, buttons, def);
        for (const QMessageBox::StandardButton b :
             {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok})
            if (buttons & b)
                return b;
        return QMessageBox::NoButton;
    }
};

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<monitortest::EmulatedShell> m_env;
    std::unique_ptr<LookingInteraction> m_ui;
    QStringList m_problems;
    QSet<QString> m_looked; // windows by title, each looked at once per row
    bool m_chinese = false;

    MainWindow &window() { return m_env->window(); }

    void look(QWidget *w, const QString &how)
    {
        if (!w)
            return;
        const QString name = QStringLiteral("%1 [%2]").arg(w->windowTitle(), how);
        const QString key = QString::fromLatin1(w->metaObject()->className()) + w->windowTitle();
        if (m_looked.contains(key))
            return;
        m_looked.insert(key);
        for (const QString &p : tvtest::textfit::problemsInEveryPage(w))
            m_problems << name + QStringLiteral(": ") + p;
        const QString tooLarge = largerThanScreen(w);
        if (!tooLarge.isEmpty())
            m_problems << name + QStringLiteral(": ") + tooLarge;
        if (m_chinese)
            for (QDialogButtonBox *box : w->findChildren<QDialogButtonBox *>())
                for (QAbstractButton *b : box->buttons())
                    if (box->standardButton(b) != QDialogButtonBox::NoButton &&
                        !hasChinese(b->text()))
                        m_problems << name + QStringLiteral(": Qt's button \"%1\" untranslated")
                                                 .arg(b->text());
    }

    // What lies beyond the screen a window opens on cannot be reached: no window, and no
    // window inside the main window, may be larger than that screen's free area.
    static QString largerThanScreen(QWidget *w)
    {
        const QScreen *screen = w->window()->screen();
        if (!screen)
            return QStringLiteral("opens on no screen");
        const QSize room = screen->availableGeometry().size();
        const QSize has = w->isWindow() ? w->frameGeometry().size() : w->size();
        if (has.width() <= room.width() && has.height() <= room.height())
            return QString();
        return QStringLiteral("%1 x %2 px, larger than its screen's %3 x %4 px")
            .arg(has.width())
            .arg(has.height())
            .arg(room.width())
            .arg(room.height());
    }

    static bool hasChinese(const QString &text)
    {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    }

    QSet<QWidget *> shownTopLevels() const
    {
        QSet<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu *>(w) && !w->inherits("QTipLabel") &&
                w->windowType() != Qt::ToolTip)
                out.insert(w);
        return out;
    }

    // Runs what a user does, then looks at every window it brought up: MDI windows,
    // and windows shown beside the main window (closed again).
    void walk(const QString &how, const std::function<void()> &step)
    {
        const QSet<QWidget *> before = shownTopLevels();
        QMdiSubWindow *active = window().middleWin()->activeSubWindow();
        m_ui->look = [this, how](QWidget *w) { look(w, how); };
        // A modal window or menu running its own event loop is looked at and closed from
        // inside that loop, so that the walk goes on.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [this, how] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                popup->close();
            } else if (QWidget *modal = QApplication::activeModalWidget()) {
                look(modal, how);
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        guard.start(tvtest::scaledMs(500));
        step();
        guard.stop();
        QApplication::processEvents();
        QMdiSubWindow *now = window().middleWin()->activeSubWindow();
        if (now && now != active)
            look(now, how);
        for (QWidget *w : shownTopLevels()) {
            if (before.contains(w) || w == &window())
                continue;
            look(w, how);
            w->hide();
        }
    }

    void walkCommands()
    {
        CommandRegistry &registry = CommandRegistry::of(&window());
        for (const QString &id : registry.ids()) {
            if (excluded(id))
                continue;
            QAction *a = registry.command(id);
            if (!a || !tvtest::unreachableReason(a).isEmpty())
                continue;
            const bool toggles = a->isCheckable();
            walk(id, [a] { tvtest::triggerAsUser(a); });
            // A mode switched on (monitoring, simulation) is switched off again.
            if (toggles && a->isChecked())
                walk(id, [a] { tvtest::triggerAsUser(a); });
        }
    }

    void walkTree()
    {
        ProjectTreeView *tree = window().projectTreeDock()->getTreeView();
        QList<QPersistentModelIndex> nodes;
        std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
            for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
                const QModelIndex i = tree->model()->index(r, 0, parent);
                nodes << i;
                collect(i);
            }
        };
        collect(QModelIndex());
        for (const QPersistentModelIndex &i : qAsConst(nodes)) {
            if (!i.isValid() || !i.parent().isValid()) // the project's root stays open
                continue;
            tree->expandAll();
            tree->scrollTo(i);
            QApplication::processEvents();
            const QRect r = tree->visualRect(i);
            if (!r.isValid())
                continue;
            const QString how = QStringLiteral("tree: ") + i.data().toString();
            walk(how, [&] {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
            });
        }
    }

    // Every button of the quick-button dock, clicked as a user clicks it: some of the
    // windows they open (the PID wizard) no command and no tree node reaches.
    void walkQuickButtons()
    {
        auto *dock = window().findChild<ButtonsTableDock *>();
        if (!dock)
            return;
        dock->show();
        dock->raise();
        QApplication::processEvents();
        for (const QPointer<QToolButton> b : dock->buttons()) {
            if (!b || !b->isEnabled() || !b->isVisible())
                continue;
            walk(QStringLiteral("quick button: ") + b->text().simplified(),
                 [&] { QTest::mouseClick(b, Qt::LeftButton); });
        }
    }

    // Every window the kinds' providers made for the project, brought up in turn.
    void walkWindows()
    {
        MiddleWin *area = window().middleWin();
        const QList<MdiWindowBase *> all = area->getWndList();
        for (const QPointer<MdiWindowBase> w : all) {
            if (!w)
                continue;
            walk(QStringLiteral("window kind %1").arg(int(w->getWndType())),
                 [&] { area->showWindow(w->getWndType(), w->getWndName(), 0); });
            if (w && area->activeSubWindow() == w)
                look(w, QStringLiteral("window kind %1").arg(int(w->getWndType())));
        }
    }

private slots:
    void initTestCase() { registerEveryWindowKind(); }

    void init()
    {
        qputenv("ui.projectTree.moduleConfig.visible", "1");
        m_problems.clear();
        m_looked.clear();
    }

    void cleanup()
    {
        m_ui.reset();
        m_env.reset();
        qunsetenv("ui.projectTree.moduleConfig.visible");
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("chinese");
        for (const char *model : {"RZ30", "RZ50", "RZ60", "QV20"}) {
            QTest::addRow("%s English", model) << QString::fromLatin1(model) << false;
            QTest::addRow("%s Chinese", model) << QString::fromLatin1(model) << true;
        }
    }

    void everyWindowFits()
    {
        QFETCH(QString, model);
        QFETCH(bool, chinese);
        m_env = std::make_unique<monitortest::EmulatedShell>();
        const bool started =
            model == QLatin1String("QV20")
                ? m_env->start(QStringLiteral("Fit"), monitortest::EmulatedShell::qv20())
                : m_env->start(QStringLiteral("Fit"), 900, model);
        QVERIFY(started);
        // As the program shows it: maximised on its screen.
        window().showMaximized();
        QVERIFY(QTest::qWaitFor([this] { return window().isMaximized(); }, tvtest::waitMs()));
        m_ui = std::make_unique<LookingInteraction>();
        m_chinese = chinese;
        if (chinese) {
            // What the options dialog does when Chinese is chosen there.
            window().switchLanguage(1);
            QVERIFY(QCoreApplication::translate("QObject", "System Parameter") !=
                    QLatin1String("System Parameter"));
        }
        QApplication::processEvents();
        for (const QString &p : tvtest::textfit::problemsIn(&window()))
            m_problems << QStringLiteral("main window: ") + p;
        const QString mainTooLarge = largerThanScreen(&window());
        if (!mainTooLarge.isEmpty())
            m_problems << QStringLiteral("main window: ") + mainTooLarge;
        // Every dock as a user opens it from the View menu, closed docks among them.
        for (QDockWidget *dock : window().findChildren<QDockWidget *>()) {
            const bool shown = dock->isVisible();
            dock->show();
            QApplication::processEvents();
            for (const QString &p : tvtest::textfit::problemsIn(dock))
                m_problems << QStringLiteral("dock %1: ").arg(dock->windowTitle()) + p;
            dock->setVisible(shown);
        }
        walkTree();
        walkCommands();
        walkQuickButtons();
        walkWindows();
        m_problems.removeDuplicates();
        // The failure message is cut short by the test library: each problem on its own line.
        for (const QString &p : qAsConst(m_problems))
            qWarning().noquote() << "cut:" << p;
        QVERIFY2(m_problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 problems:\n").arg(m_problems.size()) +
                            m_problems.join(QLatin1Char('\n'))));
    }
};
TV_TEST_CLASS(TestTextFit)

#include "tst_textfit.moc"
