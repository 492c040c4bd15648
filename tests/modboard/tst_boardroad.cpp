// The board window from the running program: opened from the board node of a QV
// project tree, a board installed through its slot list and kept over save and reopen,
// written to and read from the controller emulator over TCP, with damaged and refused
// replies that leave board and settings as they were.
#include "../monitor/emulatedshell.h"

#include "actionfile.h"
#include "bdconfig.h"
#include "communication.h"
#include "controller.h"
#include "linksettings.h"
#include "linktest.h"
#include "mainwindow.h"
#include "mdiwindowbase.h"
#include "middlewin.h"
#include "modulewindows.h"
#include "plc.h"
#include "project.h"
#include "projecttreedock.h"
#include "projecttreemodel.h"
#include "projecttreeview.h"
#include "scriptedinteraction.h"
#include "tcpemulator.h"
#include "temphome.h"
#include "testregistry.h"
#include "testtiming.h"

#include "datacenterinterface.h"
#include "domain.h"
#include "useraction.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using tvemu::Controller;
using tvemu::ControllerConfig;
using tvemu::Fault;
using Settings = QMap<QString, QString>;

namespace {

// start() sets this variable before the shell is built and cleanup() removes it, so it does not
// reach tests that run later in the same process.
const char *const kVisible = "ui.projectTree.moduleConfig.visible";

// Looked up again on each call and not kept, because the tests close and reopen the project.
// Without a board domain the result is an invalid database.
QSqlDatabase boardDb()
{
    compiled::ConfigBDDomain *d = compiled::DataCenterInterface::configBD();
    return d ? QSqlDatabase::database(d->connectionName()) : QSqlDatabase();
}

// "slot:type" of the project's boards.
QStringList installed()
{
    // A QV05-2PT in the first slot gives "1:QV05-2PT". Ordering by id gives the list a fixed order
    // to compare against.
    QStringList out;
    QSqlQuery q(boardDb());
    q.exec("SELECT slot, type FROM module_set ORDER BY id");
    while (q.next())
        out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
    return out;
}

// Every stored setting of the project's boards, without their module ids.
Settings settings()
{
    // Rows with the same key fall together here and the later id wins, so the result stands for a
    // single board. That holds in these tests, which have at most one installed at a time.
    Settings out;
    QSqlQuery q(boardDb());
    q.exec("SELECT key, value FROM module_config ORDER BY id");
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

// For example, key(0, "sensor_type") gives "basicSettings.channel_0_sensor_type". Channels count
// from 0, while the slots shown in the list count from 1.
QString key(int channel, const QString &name)
{
    return QString("basicSettings.channel_%1_%2").arg(channel).arg(name);
}

} // namespace

using linktest::linkIdle;

// Each test calls start() for its own shell and project, and cleanup() takes them down again. The
// tests act through the tree, the slot list and the tool buttons, then compare what the user sees
// with the board database, the saved file or the record held by the emulated controller.
class TestBoardRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<monitortest::EmulatedShell> m_env;
    // Made only once a project is open, and reset before each reopening through the file menu.
    // Answers and messages from before a reopening are therefore gone afterwards.
    std::unique_ptr<tvtest::ScriptedInteraction> m_ui;

    MainWindow &window() { return m_env->window(); }
    ProjectTreeView *tree() { return window().projectTreeDock()->getTreeView(); }
    // Found among the siblings of the extension module node by its text, as the search starts from
    // that node's parent. Returns null when the extension node, its parent or the "BD module" row
    // is missing.
    QStandardItem *boardNode()
    {
        QStandardItem *extension = tree()->getModel()->extensionModuleItem();
        QStandardItem *parent = extension ? extension->parent() : nullptr;
        for (int r = 0; parent && r < parent->rowCount(); ++r)
            if (parent->child(r)->text() == "BD module")
                return parent->child(r);
        return nullptr;
    }

    void clickTreeItem(QStandardItem *item)
    {
        // A row under a collapsed parent has no rectangle to click, so every ancestor is expanded
        // first.
        for (QStandardItem *p = item->parent(); p; p = p->parent())
            tree()->expand(p->index());
        tree()->scrollTo(item->index());
        // The expanded rows are laid out on the next pass of the event loop.
        QTest::qWaitFor([&] { return tree()->visualRect(item->index()).isValid(); },
                        tvtest::scaledMs(2000));
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so both have to refer to the same widget.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualRect(item->index()).center());
    }

    // Null both when no board window is open and when the window found holds a widget of another
    // type.
    qv::BDConfig *openedWindow()
    {
        MdiWindowBase *w = window().middleWin()->findWnd(WND_BOARD, boardNode()->text());
        return w ? qobject_cast<qv::BDConfig *>(w->widget()) : nullptr;
    }

    qv::BDConfig *openFromTree()
    {
        clickTreeItem(boardNode());
        qv::BDConfig *w = nullptr;
        // The assignment inside the condition keeps the window found by the last poll, so it need
        // not be looked up again after the wait.
        if (!QTest::qWaitFor([&] { return (w = openedWindow()) != nullptr; },
                             tvtest::scaledMs(5000)))
            return nullptr;
        return w;
    }

    // Picks entry from the context menu of the first slot and, when type is given, chooses that
    // board in the dialog that follows. An entry without a dialog, such as "delete", leaves type
    // empty so that no unused answer is queued.
    void contextMenu(qv::BDConfig *w, const QString &entry, const QString &type = QString())
    {
        auto *list = w->findChild<QListWidget *>();
        // Both answers must be queued before the event is sent: sendEvent() returns only after the
        // event has been handled, so it would be too late to answer afterwards.
        m_ui->answerMenu(entry);
        if (!type.isEmpty())
            m_ui->answerDialog([type](QDialog *d) {
                auto *types = d->findChild<QListWidget *>();
                const auto found =
                    types ? types->findItems(type, Qt::MatchExactly) : QList<QListWidgetItem *>();
                // An unknown type rejects the dialog instead of accepting whatever row happens to
                // be current. The caller then sees the missing board when it compares installed().
                if (found.isEmpty())
                    return int(QDialog::Rejected);
                types->setCurrentItem(found.first());
                return int(QDialog::Accepted);
            });
        const QRect r = list->visualItemRect(list->item(0));
        // The event carries the point twice, in viewport coordinates to find the row and in global
        // ones for the place of the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(),
                                list->viewport()->mapToGlobal(r.center()));
        QCoreApplication::sendEvent(list->viewport(), &event);
    }

    void clickTool(qv::BDConfig *w, const QString &text)
    {
        QToolButton *button = nullptr;
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->text() == text)
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Variable and window factories are set before the shell starts. A failed QVERIFY returns only
    // from this function and not from the test that called it, which is why each test asks
    // currentTestFailed() right after.
    void start()
    {
        qputenv(kVisible, "1");
        registerModuleWindows();
        m_env = std::make_unique<monitortest::EmulatedShell>();
        QVERIFY(m_env->start(QStringLiteral("Cell"), monitortest::EmulatedShell::qv20()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(boardNode());
    }

private slots:
    // Runs after every test and every data row, also when start() failed halfway, hence the checks
    // on m_env. The windows are closed while the shell that owns the main window still exists, and
    // only then is the shell destroyed.
    void cleanup()
    {
        m_ui.reset();
        if (m_env && m_env->started())
            window().middleWin()->clearWndList();
        m_env.reset();
        // The factories are static and would outlive this shell, so they are emptied for the tests
        // that come after.
        MiddleWin::setWndFactory(WND_EXTENSION, {});
        MiddleWin::setWndFactory(WND_BOARD, {});
        qunsetenv(kVisible);
    }

    // A temperature board placed from the slot list, a setting changed on its page,
    // both kept over save and reopen.
    void placeSaveReopen()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::BDConfig *w = openFromTree();
        QVERIFY(w);
        auto *list = w->findChild<QListWidget *>();
        auto *tabs = w->findChild<QTabWidget *>();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("#1 no module"));

        contextMenu(w, "add module", "QV05-2PT");
        // Zero left over shows that both the menu and the type dialog appeared and took their
        // answers.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(installed(), QStringList({"1:QV05-2PT"}));
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("#1 QV05-2PT"));
        // Comparing the class name through the meta object checks the page's type without needing
        // its header.
        QCOMPARE(QString(tabs->widget(0)->metaObject()->className()), QString("qv::BD::PT_Module"));
        // The first combo box of the page belongs to channel 0, as the key compared below shows.
        auto *sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        sensor->setCurrentIndex(sensor->findData("PT1000"));
        // The change is in the database at once, before the project is saved.
        QCOMPARE(settings().value(key(0, "sensor_type")), QString("PT1000"));
        // The same count is compared after the reopening, so a setting lost or added on the way
        // through the file would show.
        QCOMPARE(settings().size(), 14);
        // Only for the picture: let layout and paint settle.
        QTest::qWait(tvtest::scaledMs(50));
        const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath("modboard.png");
        QVERIFY(window().grab().save(shot));

        TV_TRIGGER(window().actionFile()->saveAction());
        TV_TRIGGER(window().actionFile()->closeAction());
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(m_env->projectPath()));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QVERIFY(boardNode());
        QCOMPARE(installed(), QStringList({"1:QV05-2PT"}));
        // The window, list, tabs and combo box from before belong to the closed project, so each
        // pointer is fetched anew.
        w = openFromTree();
        QVERIFY(w);
        list = w->findChild<QListWidget *>();
        QCOMPARE(list->item(0)->text(), QString("#1 QV05-2PT"));
        list->setCurrentRow(0);
        tabs = w->findChild<QTabWidget *>();
        // The page appears for the selected slot and may take a moment, so the count is polled,
        // not compared once.
        TV_TRY_COMPARE(tabs->count(), 1);
        sensor = tabs->widget(0)->findChildren<QComboBox *>().first();
        QCOMPARE(sensor->currentText(), QString("PT1000"));
        QCOMPARE(settings().size(), 14);
    }

    // A board placed by hand over a refused board file: the save asks whether it goes in
    // the file's place; Yes writes it and it opens again, No keeps the old bytes.
    void handEditReplacesARefusedFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    void handEditReplacesARefusedFile()
    {
        QFETCH(bool, replace);
        start();
        if (QTest::currentTestFailed())
            return;
        const QString path = m_env->projectPath();
        // The project saved as it stands, then its module file damaged.
        window().setProjectModified();
        window().actionFile()->saveAction()->trigger();
        window().actionFile()->closeAction()->trigger();
        // The file may be changed from outside only once the project is closed. Otherwise the
        // reopening would not start from the damaged bytes.
        QVERIFY(!project::instance());
        // This is well-formed JSON, but modules 1 and 2 both claim slot 1. It therefore has to be
        // refused for its content and not for its syntax.
        const QByteArray damaged("{\"modules\": [{\"id\": 1, \"type\": \"QV05-2PT\", \"name\": "
                                 "\"QV05-2PT\", \"slot\": 1}, {\"id\": 2, \"type\": "
                                 "\"QV05-2AD\", \"name\": \"QV05-2AD\", \"slot\": 1}], "
                                 "\"settings\": []}");
        {
            // The inner block ends the life of the QFile, which flushes and closes it before the
            // program opens the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QDataStream out(&f);
            // QDataStream puts a length before the name and before the bytes, so the pair is
            // appended as one more complete entry at the end of the file.
            out << QStringLiteral("BoardModules.syc") << damaged;
        }
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        qv::BDConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, "add module", "QV05-2PT");
        // Exactly one board, the one just placed: neither module of the refused file was taken
        // over.
        QCOMPARE(installed(), QStringList({"1:QV05-2PT"}));
        // Cleared first so that the only answer waiting is for the question of the save, and the
        // messages compared below come from the save alone.
        m_ui->clear();
        m_ui->answerButton(replace ? QMessageBox::Yes : QMessageBox::No);
        window().setProjectModified();
        window().actionFile()->saveAction()->trigger();
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{"The file of the board could not be read when the project was "
                             "opened. Save the board shown in its place? The old file will be "
                             "replaced."});
        // Read from the file on disk, so this sees what the save wrote and not what the program
        // holds in memory.
        const QByteArray saved = shelltest::memberData(path, "BoardModules.syc");
        if (!replace) {
            QCOMPARE(saved, damaged);
            return;
        }
        // Differing bytes alone would not prove a usable file, so the new board must be named in
        // it, and the reopening below must load it without the old one.
        QVERIFY2(saved != damaged && saved.contains("QV05-2PT"), saved.constData());
        window().actionFile()->closeAction()->trigger();
        m_ui.reset();
        QVERIFY(m_env->shell().openThroughFileMenu(path));
        m_ui = std::make_unique<tvtest::ScriptedInteraction>();
        QCOMPARE(installed(), QStringList({"1:QV05-2PT"}));
    }

    // A write whose board settings cannot be collected sends nothing and says so.
    void unreadableSettingsAreTold()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::BDConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, "add module", "QV05-2PT");
        QSqlQuery q(boardDb());
        // With the table renamed, reading the settings fails, while module_set still lists the
        // board. The write thus has a board to send but cannot collect its values.
        QVERIFY(q.exec("ALTER TABLE module_config RENAME TO module_config_gone"));
        const QByteArray before = m_env->controller().boardRecord();
        m_env->controller().clearReceivedFrames();
        m_ui->clear();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts(), QStringList{"write to PLC error!"});
        // The record in the controller is compared with the one taken before the click, so a
        // partial write would show as well.
        QCOMPARE(m_env->controller().boardRecord(), before);
        // The name is put back so that closing the project in cleanup() finds the table again.
        QVERIFY(q.exec("ALTER TABLE module_config_gone RENAME TO module_config"));
    }

    // Written as the 29-byte "H" frame, with type 0 once the board is gone; a 2AD record
    // read back; damaged, refused, short and unknown replies change nothing.
    void writeAndRead()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::BDConfig *w = openFromTree();
        QVERIFY(w);
        contextMenu(w, "add module", "QV05-2PT");
        auto *tabs = w->findChild<QTabWidget *>();
        QCheckBox *adjust = nullptr;
        // The caption occurs once per channel at most by chance of the page, so the !adjust test
        // keeps the first match, the one whose setting is checked below as channel 0.
        for (QCheckBox *b : tabs->widget(0)->findChildren<QCheckBox *>())
            if (b->text() == "adjust" && !adjust)
                adjust = b;
        QVERIFY(adjust);
        // The page must be on screen before the click, because a mouse event needs a shown widget
        // at its real size.
        TV_TRY_VERIFY(adjust->isVisible());
        // On the indicator: the box is wider than its caption.
        QTest::mouseClick(adjust, Qt::LeftButton, {}, QPoint(6, adjust->height() / 2));
        QVERIFY(adjust->isChecked());

        // Emptied so that the frame looked for below can only come from this write.
        m_env->controller().clearReceivedFrames();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        // With the low byte first, as in the 2AD record further down, 0605 is type 0506 and 0300
        // is cfg_len 3. The frame checked next carries the same 24 hex digits behind its "H".
        QCOMPARE(m_env->controller().boardRecord().toHex(), QByteArray("060503001105051005050000"));
        QVERIFY(m_env->controller().receivedFrames().contains("H060503001105051005050000"));
        // A finished write takes the tick away again, both on the page and in the stored setting,
        // so the next write does not repeat the adjustment.
        QVERIFY(!adjust->isChecked());
        QCOMPARE(settings().value(key(0, "adjust")), QString("0"));

        contextMenu(w, "delete");
        QCOMPARE(installed(), QStringList());
        m_ui->clear();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        // Writing an empty slot is not skipped: all 12 bytes become zero, which clears the 2PT
        // record of the first write.
        QCOMPARE(m_env->controller().boardRecord(), QByteArray(12, '\0'));

        // type 0504 (QV05-2AD), cfg_len 4, words 1, 10, 0, 200
        m_env->controller().setBoardRecord(QByteArray::fromHex("0405040001000a000000c800"));
        m_ui->clear();
        clickTool(w, "read from PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("read from PLC finished!"));
        // The slot was empty before the read, so the board is installed from the record alone.
        QCOMPARE(installed(), QStringList({"1:QV05-2AD"}));
        // The words go in pairs, one pair per channel. 1 and 10 give channel 0 the range "0-20mA"
        // and period 10, while 0 and 200 give channel 1 the range "-10V-10V" and period 200.
        const Settings read({{key(0, "input_range"), "0-20mA"},
                             {key(0, "sampling_period"), "10"},
                             {key(1, "input_range"), "-10V-10V"},
                             {key(1, "sampling_period"), "200"}});
        // The whole map is compared, so a setting left behind by the deleted 2PT would fail here.
        QCOMPARE(settings(), read);
        auto *list = w->findChild<QListWidget *>();
        QCOMPARE(list->item(0)->text(), QString("#1 QV05-2AD"));

        // Kept because two of the rounds overwrite the record in the controller.
        const QByteArray good = m_env->controller().boardRecord();
        // The rounds are a bad checksum, a refusal, a record cut from 12 bytes to 8, and a
        // full-length record of unknown type. The cut one still announces cfg_len 4, but only two
        // of its four words are left.
        for (int round = 0; round < 4; ++round) {
            // Faults and record are both restored first, so each round fails for its own reason
            // and not for that of the round before.
            m_env->controller().clearFaults();
            m_env->controller().setBoardRecord(good);
            if (round == 0)
                m_env->controller().addFault(Fault(Fault::BadChecksum, "I"));
            else if (round == 1)
                m_env->controller().addFault(Fault(Fault::Nak, "I"));
            else if (round == 2)
                m_env->controller().setBoardRecord(good.left(8));
            else
                m_env->controller().setBoardRecord(QByteArray::fromHex("990900000000000000000000"));
            m_ui->clear();
            clickTool(w, "read from PLC");
            QVERIFY(linkIdle());
            // Comparing the whole list also rules out a "finished" message next to the error.
            TV_TRY_COMPARE(m_ui->messageTexts(), QStringList({"read from PLC error!"}));
            QCOMPARE(installed(), QStringList({"1:QV05-2AD"}));
            QCOMPARE(settings(), read);
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QString("#1 QV05-2AD"));
        }
    }

    // A period read from the controller that no item carries is shown as it is; choosing
    // the first item then stores it and writes it.
    void readValueWithoutItemShownAndReplaced()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        qv::BDConfig *w = openFromTree();
        QVERIFY(w);
        // type 0504 (QV05-2AD), cfg_len 4, words 0, 2, 0, 5: no item has a period of 2
        m_env->controller().setBoardRecord(QByteArray::fromHex("040504000000020000000500"));
        clickTool(w, "read from PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("read from PLC finished!"));
        // The second word of the record, 2, is the period of channel 0. It is stored as read
        // although the page has no item for it.
        QCOMPARE(settings().value(key(0, "sampling_period")), QString("2"));
        auto *list = w->findChild<QListWidget *>();
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        auto *tabs = w->findChild<QTabWidget *>();
        TV_TRY_COMPARE(tabs->count(), 1);
        QVERIFY(tabs);
        // The second combo box holds the period of channel 0. value(1) gives null when there are
        // fewer boxes, which the next check catches, where an index would be out of range.
        QComboBox *period = tabs->widget(0)->findChildren<QComboBox *>().value(1);
        QVERIFY(period);
        // The bare "2" is the stored value itself, whereas a regular item has a unit, as in "5
        // ms".
        QCOMPARE(period->currentText(), QString("2"));

        // Opened, and the first item taken from the list by its first letter, as a user
        // picks it.
        QTest::mouseClick(period, Qt::LeftButton);
        QAbstractItemView *view = period->view();
        TV_TRY_VERIFY(view->isVisible());
        // Typing in the list jumps to an item starting with that character, here "5 ms", and
        // Return then accepts it and closes the list.
        QTest::keyClick(view, Qt::Key_5);
        QTest::keyClick(view, Qt::Key_Return);
        TV_TRY_VERIFY(!view->isVisible());
        QCOMPARE(period->currentText(), QString("5 ms"));
        QCOMPARE(settings().value(key(0, "sampling_period")), QString("5"));
        m_ui->clear();
        clickTool(w, "write to PLC");
        QVERIFY(linkIdle());
        TV_TRY_COMPARE(m_ui->messageTexts().value(0), QString("write to PLC finished!"));
        // Only the second word differs from the record read above, 0500 in place of 0200. Type,
        // length and the other three words go back as they came.
        QCOMPARE(m_env->controller().boardRecord().toHex(), QByteArray("040504000000050000000500"));
    }
};
TV_TEST_CLASS(TestBoardRoad)

#include "tst_boardroad.moc"
