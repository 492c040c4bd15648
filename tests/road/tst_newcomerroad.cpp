// What a newcomer meets on the main window: the tree reopening a window closed, the
// typing error's box wide enough for its title, and the autosave and recovery messages
// naming the menu entries as the menu shows them and going once they are done with.
#include "../shell/shellfixture.h"

#include "actionfile.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "outputdock.h"
#include "programtableview.h"
#include "programwnd.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "roadshell.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"
#include "useraction.h"
#include "widgetinteraction.h"
#include "wndtype.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using roadtest::RoadShell;

void registerProgramWindow();
void registerFbProgramWindow();
void registerSymbolWindow();
void registerCrossWindow();

namespace {

QStandardItem *treeItem(MainWindow &w, const QString &text)
{
    const QList<QStandardItem *> found = w.projectTreeDock()->getTreeView()->getModel()->findItems(
        text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

bool clickTree(MainWindow &w, const QString &text)
{
    ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
    QStandardItem *item = treeItem(w, text);
    if (!item)
        return false;
    tree->scrollTo(item->index());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(item->index()).center());
    return true;
}

// The shown sub-window of that title, or null.
QMdiSubWindow *shownWindow(MainWindow &w, const QString &title)
{
    for (QMdiSubWindow *s : w.middleWin()->subWindowList())
        if (s->isVisible() && s->windowTitle().contains(title))
            return s;
    return nullptr;
}

// A menu entry's text as the user reads it: without its "(&F)" mnemonic or a bare '&'.
QString readText(const QString &shown)
{
    QString text = shown;
    text.remove(QRegularExpression(QStringLiteral(R"(\(&.\)$)")));
    return text.remove(QLatin1Char('&'));
}

// "Menu > Entry" as the menu bar shows the entry.
QString menuPath(MainWindow &w, QAction *entry)
{
    for (QAction *top : w.menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(entry))
            return readText(top->text()) + QStringLiteral(" > ") + readText(entry->text());
    return QString();
}

} // namespace

class TestNewcomerRoad : public QObject
{
    Q_OBJECT
    std::unique_ptr<RoadShell> m_road;
    MainWindow &window() { return m_road->window(); }
    // File > New Project of that model (QV20 as the QV family's QV20-32).
    bool newProject(const QString &name, const QString &model)
    {
        if (!model.startsWith(QLatin1String("QV")))
            return m_road->newProject(name, model);
        const QString folder = m_road->shell().home().path("projects");
        QDir().mkpath(folder);
        return m_road->shell().newThroughFileMenu(folder, name, QStringLiteral("QV series"),
                                                  QStringLiteral("QV20-32"));
    }

private slots:
    void initTestCase()
    {
        registerProgramWindow();
        registerFbProgramWindow();
        registerSymbolWindow();
        registerCrossWindow();
    }
    void cleanupTestCase()
    {
        MiddleWin::setWndFactory(WND_PROGRAM, {});
        MiddleWin::setWndFactory(WND_FUNCTION_BLOCK, {});
        MiddleWin::setWndFactory(WND_SYMBOL, {});
        MiddleWin::setWndFactory(WND_CROSS, {});
    }
    void init() { m_road = std::make_unique<RoadShell>(); }
    void cleanup() { m_road.reset(); }

    // A click on the tree item whose window was closed opens it again, though the item
    // stayed selected; on each family.
    void clickOnSelectedItemReopensItsWindow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("item");
        for (const char *model : {"RZ30", "RZ50", "QV20", "RZ60"}) {
            QTest::addRow("%s symbol table", model) << model << "SymbolTable_1";
            QTest::addRow("%s MAIN", model) << model << "MAIN";
            QTest::addRow("%s cross reference", model) << model << "Cross Reference Table";
        }
        QTest::addRow("RZ50 function block") << "RZ50"
                                             << "FB_0";
        QTest::addRow("RZ60 function block") << "RZ60"
                                             << "FB_0";
    }
    void clickOnSelectedItemReopensItsWindow()
    {
        QFETCH(QString, model);
        QFETCH(QString, item);
        MainWindow &w = window();
        QVERIFY(newProject(QStringLiteral("Click"), model));
        ProjectTreeView *tree = w.projectTreeDock()->getTreeView();
        if (item.startsWith(QLatin1String("FB_"))) {
            tvtest::ScriptedInteraction ui;
            ui.answerMenu(QStringLiteral("Insert Function Block"));
            const QModelIndex node =
                tree->getModel()->indexFromItem(tree->getModel()->functionBlockFolder());
            tree->scrollTo(node);
            tree->setCurrentIndex(node);
            emit tree->customContextMenuRequested(tree->visualRect(node).center());
            TV_TRY_COMPARE(ui.pendingAnswers(), 0);
            QVERIFY(treeItem(w, item));
            if (QMdiSubWindow *opened = shownWindow(w, item))
                opened->close();
            TV_TRY_VERIFY(!shownWindow(w, item));
        }
        QVERIFY(clickTree(w, item));
        TV_TRY_VERIFY(shownWindow(w, item));
        QCOMPARE(tree->currentIndex(), treeItem(w, item)->index());
        tvtest::ScriptedInteraction ui;
        ui.answerButton(QMessageBox::No);
        shownWindow(w, item)->close();
        TV_TRY_VERIFY(!shownWindow(w, item));
        // The closed window's item stays selected where no other window took its place.
        if (item == QLatin1String("MAIN"))
            QCOMPARE(tree->currentIndex(), treeItem(w, item)->index());
        QVERIFY(clickTree(w, item));
        TV_TRY_VERIFY(shownWindow(w, item));
    }

    // A timer coil typed without its set value is refused with a box whose whole title
    // shows beside the window's icon and buttons, in the language shown.
    void typingErrorBoxShowsItsTitle_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void typingErrorBoxShowsItsTitle()
    {
        QFETCH(int, language);
        MainWindow &w = window();
        QVERIFY(newProject(QStringLiteral("Timer"), QStringLiteral("RZ30")));
        if (language)
            QVERIFY(roadtest::chooseLanguage(w, 1));
        programWnd *main = roadtest::mainProgram(w);
        QVERIFY(main);
        programTableView *table = main->getTableView();
        table->setFocus();
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *d) {
            d->show();
            QLineEdit *edit = d->findChild<QLineEdit *>();
            if (!edit)
                return int(QDialog::Rejected);
            QTest::keyClicks(edit, "ut t0");
            QTest::keyClick(edit, Qt::Key_Return);
            d->reject();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(table, Qt::Key_O);
        QCOMPARE(ui.pendingAnswers(), 0);
        QList<tvtest::ScriptedInteraction::Shown> told;
        for (const auto &s : ui.shown())
            if (s.call == QLatin1String("message"))
                told << s;
        QCOMPARE(told.size(), 1);
        const QString expectedTitle = language ? QString::fromUtf8("输入指令错误")
                                               : QStringLiteral("Input Instruction Error");
        QCOMPARE(told.first().title, expectedTitle);

        // The box the program shows for it.
        const std::unique_ptr<QMessageBox> box(tv::WidgetInteraction::messageBox(
            &w, told.first().kind, told.first().title, told.first().text, QMessageBox::Ok,
            QMessageBox::NoButton));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
        const int titleWidth = titleFont.horizontalAdvance(told.first().title);
        QVERIFY2(
            box->width() >= titleWidth + tv::WidgetInteraction::titleBarRoom(box.get()),
            qPrintable(
                QStringLiteral("%1 px for a title of %2 px").arg(box->width()).arg(titleWidth)));
        box->close();
        if (language)
            QVERIFY(roadtest::chooseLanguage(w, 0));
    }

    // An autosave copy left by a session that ended without saving: opening the project
    // names the menu entry that recovers it as the menu shows it; the recovered project
    // names the entry that saves it; its save says the recovery is done, after the
    // recovery message, and takes the copy away. In the language shown.
    void autosaveMessagesNameTheMenuAndEnd_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void autosaveMessagesNameTheMenuAndEnd()
    {
        QFETCH(int, language);
        MainWindow &w = window();
        MainWindow::setAutoSaveInterval(150);
        QVERIFY(newProject(QStringLiteral("Kept"), QStringLiteral("RZ30")));
        if (language)
            QVERIFY(roadtest::chooseLanguage(w, 1));
        const QString path = project::instance()->path();
        const QString copy = path + QStringLiteral(".autosave");
        QVERIFY(m_road->typeProgram({"LD X0", "OUT Y0"}));
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(tvtest::triggerAsUserOrWarn(w.actionFile()->saveAction()));
        }
        QSignalSpy fired(w.autoSaveTimer(), &QTimer::timeout);
        QVERIFY(m_road->typeProgram({"LD X1", "OUT Y1"}));
        TV_TRY_VERIFY(fired.count() >= 1 && QFileInfo::exists(copy));
        {
            tvtest::ScriptedInteraction ui;
            ui.answerButton(QMessageBox::No); // closed without saving: the copy stays
            QVERIFY(tvtest::triggerAsUserOrWarn(w.actionFile()->closeAction()));
            QVERIFY(!project::instance());
        }
        QVERIFY(QFileInfo::exists(copy));

        const QString open = menuPath(w, w.actionFile()->openAction());
        const QString save = menuPath(w, w.actionFile()->saveAction());
        QCOMPARE(open, language ? QString::fromUtf8("文件 > 打开工程")
                                : QStringLiteral("File > Open Project"));
        QVERIFY(m_road->shell().openThroughFileMenu(path));
        const QString shownCopy = QDir::toNativeSeparators(copy);
        QStringList told = w.outputDock()->messages().filter(shownCopy);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(open), qPrintable(told.first()));

        // Recovered from the copy: the message names File > Save as the menu shows it.
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(tvtest::triggerAsUserOrWarn(w.actionFile()->closeAction()));
        }
        QVERIFY(m_road->shell().openThroughFileMenu(copy));
        QStringList out = w.outputDock()->messages();
        const int recovery = out.lastIndexOf(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(shownCopy) + QStringLiteral(".*")));
        QVERIFY2(recovery >= 0, qPrintable(out.join('\n')));
        QVERIFY2(out.at(recovery).contains(save), qPrintable(out.at(recovery)));
        QVERIFY(roadtest::elementOf(w, QStringLiteral("OUT Y1")));

        // Saved: the recovery is said to be done, below the message that asked for it.
        {
            tvtest::ScriptedInteraction ui;
            QVERIFY(w.actionFile()->saveAction()->isEnabled());
            QVERIFY(tvtest::triggerAsUserOrWarn(w.actionFile()->saveAction()));
            QCOMPARE(ui.messageTexts(), QStringList());
        }
        QVERIFY(!QFileInfo::exists(copy));
        out = w.outputDock()->messages();
        const QString shownPath = QDir::toNativeSeparators(path);
        int done = -1;
        for (int i = recovery + 1; i < out.size(); ++i)
            if (out.at(i).contains(shownCopy) && out.at(i).contains(shownPath))
                done = i;
        QVERIFY2(done > recovery, qPrintable(out.join('\n')));
        if (language)
            QVERIFY(roadtest::chooseLanguage(w, 0));
    }
};

TV_TEST_CLASS(TestNewcomerRoad)
#include "tst_newcomerroad.moc"
