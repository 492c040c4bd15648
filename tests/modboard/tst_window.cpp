// The board window over a temporary board database: the slot and its context menu, the
// page each board type gets and its addresses, removing a board, taking over a record
// read from the controller and collecting the record a write sends.
#include "modextfixture.h"

#include "bdconfig.h"
#include "bdpages.h"

#include "commtaskutils.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QContextMenuEvent>
#include <QTest>

#include <stdexcept>

using qv::BD::md_cfg_t;
using Settings = QMap<QString, QString>;
// QFETCH and addColumn carry values through QVariant, so this list type has to be declared before
// reload_data and reload use it. Settings needs no declaration, because Qt already knows a QMap of
// two registered types.
Q_DECLARE_METATYPE(QList<md_cfg_t>)

namespace {

QString key(int channel, const QString &name)
{
    return QString("basicSettings.channel_%1_%2").arg(channel).arg(name);
}

// The length is set apart from the words, so a test can build a record that announces fewer words
// than its board needs, such as length 3 for type 0x0504. The caller keeps the list within the
// size of cfg.
md_cfg_t record(qint16 type, quint16 length, std::initializer_list<quint16> words)
{
    md_cfg_t r;
    r.type = type;
    r.cfg_len = length;
    int w = 0;
    for (quint16 v : words)
        r.cfg[w++] = v;
    return r;
}

// Clicks the slot's context menu entry; the add dialog, when it comes, picks type.
void contextMenu(tvtest::ScriptedInteraction &ui, QListWidget *list, const QString &entry,
                 const QString &type = QString())
{
    // The answers are queued before the event is sent: sendEvent runs the handler to its end, with
    // the menu and the dialog inside it, so an answer queued afterwards would come too late.
    ui.answerMenu(entry);
    if (!type.isEmpty())
        ui.answerDialog([type](QDialog *d) {
            auto *types = d->findChild<QListWidget *>();
            const auto found =
                types ? types->findItems(type, Qt::MatchExactly) : QList<QListWidgetItem *>();
            // A type that is not listed, or a dialog without a list, ends as Rejected. No board is
            // then added and the caller's checks fail, while first() on an empty list would stop
            // the run.
            if (found.isEmpty())
                return int(QDialog::Rejected);
            types->setCurrentItem(found.first());
            return int(QDialog::Accepted);
        });
    const QRect r = list->visualItemRect(list->item(0));
    QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(),
                            list->viewport()->mapToGlobal(r.center()));
    QCoreApplication::sendEvent(list->viewport(), &event);
}

// The window's exchange without a link: keeps the request and answers with reply.
struct FakeRunner
{
    QByteArray request;
    QByteArray reply;
    // The returned function keeps a pointer to this object, which must still exist at the same
    // address when the window starts an exchange. reply is read during the exchange, so a test can
    // change it between two writes. When produce refuses, request keeps its earlier content and
    // handle is not called.
    qv::BDConfig::CommTaskRunner runner()
    {
        return [this](std::function<bool(char *, int &)> produce,
                      std::function<bool(char *, int)> handle) {
            QByteArray buffer(2048, '\0');
            int len = 0;
            if (!produce(buffer.data(), len))
                return;
            request = buffer.left(len);
            QByteArray answer = reply;
            handle(answer.data(), answer.size());
        };
    }
};

// Builds the expected frame: 0x02, the text, 0x03 and two upper-case hex digits of the byte sum
// modulo 256. The sum takes in the 0x03 but not the leading 0x02. For "H0" it is 0x48 + 0x30 +
// 0x03 = 0x7B, so the frame ends in "7B"; a sum below 0x10 gets a leading zero.
QByteArray frameOf(const QByteArray &text)
{
    quint32 sum = 0;
    for (char c : text + '\x03')
        sum += quint8(c);
    return '\x02' + text + '\x03' +
           QByteArray::number(sum & 0xFF, 16).rightJustified(2, '0').toUpper();
}

} // namespace

// The tests that open a window create their BoardStore first, because the window fills the slot
// from the tables while it is constructed; unknownTypeRow depends on that order.
class TestBoardWindow : public QObject
{
    Q_OBJECT
private slots:
    void emptySlot()
    {
        modexttest::BoardStore store;
        tvtest::ScriptedInteraction ui;
        qv::BDConfig w;
        auto *list = w.findChild<QListWidget *>();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("#1 no module"));
        QCOMPARE(w.findChild<QTabWidget *>()->count(), 0);
        // "delete" is offered only for an installed board.
        contextMenu(ui, list, "delete");
        QCOMPARE(ui.shown().value(0).text, QString("add module|delete"));
        QCOMPARE(list->item(0)->text(), QString("#1 no module"));
        // Without a runner nothing is sent and nothing shown.
        w.onReadFromPLC();
        w.onWriteToPLC();
        // The result message of a write arrives through the event loop, as the waiting checks in
        // write() show. Without this turn of the loop a late message would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(ui.messageTexts(), QStringList());
        // The shipped descriptions were put beside the data.
        QVERIFY(QFile::exists(qv::BDConfig::descriptionFolder() + "/modules.xml"));
    }

    // lines holds the texts of the page's read-only fields, keys the number of setting rows a new
    // board starts with. An input-only board has two, its point count and its address range;
    // 3DI3DO has such a pair for inputs and one for outputs, hence four.
    void install_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("keys");
        QTest::newRow("6DI") << "QV05-6DI"
                             << "qv::BD::IO_Module" << QStringList({"6", "X40-X45"}) << 2;
        QTest::newRow("6DO") << "QV05-6DO"
                             << "qv::BD::IO_Module" << QStringList({"6", "Y40-Y45"}) << 2;
        QTest::newRow("3DI3DO") << "QV05-3DI3DO"
                                << "qv::BD::IO_Module"
                                << QStringList({"3", "X40-X42", "3", "Y40-Y42"}) << 4;
        // The analog pages have no read-only fields, so lines is empty. The four keys of 2AD are
        // input_range and sampling_period for two channels, as in the first row of reload_data.
        QTest::newRow("2AD") << "QV05-2AD"
                             << "qv::BD::AD_Module" << QStringList() << 4;
        QTest::newRow("2DA") << "QV05-2DA"
                             << "qv::BD::AD_Module" << QStringList() << 2;
        QTest::newRow("2PT") << "QV05-2PT"
                             << "qv::BD::PT_Module" << QStringList() << 14;
    }
    // Installed from the context menu: the row, the item, the tab with the type's page;
    // shown again after its tab closed; removed with its rows.
    void install()
    {
        QFETCH(QString, type);
        QFETCH(QString, page);
        QFETCH(QStringList, lines);
        QFETCH(int, keys);
        modexttest::BoardStore store;
        tvtest::ScriptedInteraction ui;
        qv::BDConfig w;
        auto *list = w.findChild<QListWidget *>();
        auto *tabs = w.findChild<QTabWidget *>();
        contextMenu(ui, list, "add module", type);
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(store.modules(), QStringList({"1:" + type}));
        QCOMPARE(list->item(0)->text(), "#1 " + type);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), "#1 " + type);
        QWidget *shown = tabs->widget(0);
        QCOMPARE(QString(shown->metaObject()->className()), page);
        QCOMPARE(shown->property("moduleType").toString(), type);
        QStringList texts;
        for (QLineEdit *e : shown->findChildren<QLineEdit *>())
            if (e->isReadOnly())
                texts << e->text();
        QCOMPARE(texts, lines);
        QSqlQuery q(store.db());
        QVERIFY(q.exec("SELECT id FROM module_set") && q.next());
        const int moduleId = q.value(0).toInt();
        QCOMPARE(store.settings(moduleId).size(), keys);

        // The signal is emitted directly, as a click on the close button would do. QTabWidget does
        // not remove a page on its own, so the count of 0 comes from the window's handler.
        tabs->tabCloseRequested(0);
        QCOMPARE(tabs->count(), 0);
        const QRect r = list->visualItemRect(list->item(0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(tabs->count(), 1);
        // The same widget has to come back, so closing a tab takes the page out without deleting
        // it. The second double click finds the page open and adds no second tab.
        QCOMPARE(tabs->widget(0), shown);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(tabs->count(), 1);

        // "add module" is not offered while a board is installed.
        ui.clear();
        contextMenu(ui, list, "add module");
        QCOMPARE(ui.pendingAnswers(), 0);
        QCOMPARE(store.modules().size(), 1);

        // The QPointer turns null when the page is destroyed. The last check waits for that, so a
        // deletion left to the event loop passes too; taking out the tab alone would leave the
        // pointer set.
        QPointer<QWidget> gone(shown);
        contextMenu(ui, list, "delete");
        QCOMPARE(store.modules(), QStringList());
        QCOMPARE(store.rowCount("module_config"), 0);
        QCOMPARE(list->item(0)->text(), QString("#1 no module"));
        QCOMPARE(tabs->count(), 0);
        TV_TRY_VERIFY(gone.isNull());
    }

    // A start whose digits are not hexadecimal begins the range at 0.
    void badStartAddress()
    {
        modexttest::BoardStore store;
        // The slot description must be in place before the window is constructed, since the window
        // puts the shipped descriptions into this same folder itself.
        QDir().mkpath(qv::BDConfig::descriptionFolder());
        QFile slotFile(qv::BDConfig::descriptionFolder() + "/slots.xml");
        QVERIFY(slotFile.open(QIODevice::WriteOnly));
        slotFile.write("<profile><slot index=\"1\"><val key=\"inputStartAddress\">XZ9</val>"
                       "</slot></profile>");
        slotFile.close();
        tvtest::ScriptedInteraction ui;
        qv::BDConfig w;
        auto *list = w.findChild<QListWidget *>();
        contextMenu(ui, list, "add module", "QV05-3DI3DO");
        QStringList texts;
        for (QLineEdit *e : w.findChild<QTabWidget *>()->widget(0)->findChildren<QLineEdit *>())
            texts << e->text();
        // The X of "XZ9" stays as the prefix and "Z9" counts as 0, so three inputs run from X0 to
        // X2. The file gives no output start for the slot, so the outputs show a range without a
        // prefix, 0-2.
        QCOMPARE(texts, QStringList({"3", "X0-X2", "3", "0-2"}));
    }

    // A row of a type outside the table shows its name and an empty page.
    void unknownTypeRow()
    {
        modexttest::BoardStore store;
        QSqlQuery q(store.db());
        QVERIFY(q.exec("INSERT INTO module_set (type, name, slot) VALUES ('QV05-9XX', 'X9', 1)"));
        qv::BDConfig w;
        auto *list = w.findChild<QListWidget *>();
        QCOMPARE(list->item(0)->text(), QString("#1 X9"));
        list->setCurrentRow(0);
        auto *tabs = w.findChild<QTabWidget *>();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(QString(tabs->widget(0)->metaObject()->className()), QString("QWidget"));
    }

    // The rows start from an installed 2PT board, the one that before names. In the error rows
    // settings is empty and not compared; reload checks against the settings it saved before the
    // call.
    void reload_data()
    {
        QTest::addColumn<QList<md_cfg_t>>("records");
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("error");
        const QStringList before({"1:QV05-2PT"});
        // The words come in pairs, a range code and a sampling period for one channel: {1, 10, 0,
        // 200} gives channel 0 code 1, "0-20mA", with 10, and channel 1 code 0, "-10V-10V", with
        // 200.
        QTest::newRow("2AD record")
            << QList<md_cfg_t>({record(0x0504, 4, {1, 10, 0, 200})}) << QStringList({"1:QV05-2AD"})
            << Settings({{key(0, "input_range"), "0-20mA"},
                         {key(0, "sampling_period"), "10"},
                         {key(1, "input_range"), "-10V-10V"},
                         {key(1, "sampling_period"), "200"}})
            << QString();
        // Type 0x0999 would raise the unknown type error of the last row if it were looked up, so
        // the empty error shows that the second record is ignored.
        QTest::newRow("only the first record counts")
            << QList<md_cfg_t>({record(0x0501, 0, {}), record(0x0999, 0, {})})
            << QStringList({"1:QV05-6DI"})
            << Settings({{"moduleInformation.input", "6"},
                         {"moduleInformation.inputAddress", "X40-X45"}})
            << QString();
        QTest::newRow("type 0 removes the board")
            << QList<md_cfg_t>({record(0, 0, {}), record(0x0504, 4, {})}) << QStringList()
            << Settings() << QString();
        QTest::newRow("no record removes the board")
            << QList<md_cfg_t>() << QStringList() << Settings() << QString();
        QTest::newRow("2AD cfg_len 3") << QList<md_cfg_t>({record(0x0504, 3, {1, 10, 0})}) << before
                                       << Settings() << "expected cfg_len greater than 4";
        // The low byte 0x1A is 0001 1010 in binary; its bits 1 to 3 read 101, the sensor code 5
        // that the error names.
        QTest::newRow("2PT sensor code 5")
            << QList<md_cfg_t>({record(0x0506, 3, {0x051A})}) << before << Settings()
            << "get sensor_type for '5' failed.";
        QTest::newRow("unknown type") << QList<md_cfg_t>({record(0x0999, 0, {})}) << before
                                      << Settings() << "get module type with id '2457' failed.";
    }
    // A record that cannot become a board leaves board and settings as they were.
    void reload()
    {
        QFETCH(QList<md_cfg_t>, records);
        QFETCH(QStringList, modules);
        QFETCH(Settings, settings);
        QFETCH(QString, error);
        modexttest::BoardStore store;
        tvtest::ScriptedInteraction ui;
        qv::BDConfig w;
        auto *list = w.findChild<QListWidget *>();
        contextMenu(ui, list, "add module", "QV05-2PT");
        const Settings previous = store.settings(1);
        QCOMPARE(previous.size(), 14);
        QString got;
        try {
            w.reloadSlotList(records);
        } catch (const std::runtime_error &e) {
            got = e.what();
        }
        QCOMPARE(got, error);
        QCOMPARE(store.modules(), modules);
        QCOMPARE(list->count(), 1);
        if (!error.isEmpty()) {
            QCOMPARE(store.settings(1), previous);
            QCOMPARE(list->item(0)->text(), QString("#1 QV05-2PT"));
            return;
        }
        // The count runs over the whole table, so rows left behind from the 14 of the replaced
        // board would show here.
        QCOMPARE(store.rowCount("module_config"), settings.size());
        QCOMPARE(list->item(0)->text(),
                 modules.isEmpty() ? QString("#1 no module") : "#1 " + modules.first().mid(2));
        QSqlQuery q(store.db());
        if (q.exec("SELECT id FROM module_set") && q.next())
            QCOMPARE(store.settings(q.value(0).toInt()), settings);
    }

    // The board file of the project: written with the board, read back in place of the
    // tables; a file with more boards than the one slot, or a board outside it, is
    // refused, leaves the tables as they were and is written back unchanged.
    void projectFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("modules");
        const QByteArray board("{\"id\": 4, \"type\": \"QV05-2DA\", \"name\": \"QV05-2DA\", "
                               "\"slot\": %1}");
        QTest::newRow("one board") << QByteArray("{\"modules\": [" + board +
                                                 "], \"settings\": [{\"moduleId\": 4, "
                                                 "\"key\": \"k\", \"value\": \"v\"}]}")
                                          .replace("%1", "1")
                                   << QStringList({"1:QV05-2DA"});
        QTest::newRow("slot 2")
            << QByteArray("{\"modules\": [" + board + "], \"settings\": []}").replace("%1", "2")
            << QStringList({"1:QV05-6DO"});
        QTest::newRow("two boards")
            << QByteArray("{\"modules\": [" + board + ", " + board + "], \"settings\": []}")
                   .replace("%1", "1")
            << QStringList({"1:QV05-6DO"});
    }
    void projectFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, modules);
        modexttest::BoardStore store;
        QTemporaryDir folder;
        QSqlQuery q(store.db());
        QVERIFY(
            q.exec("INSERT INTO module_set (type, name, slot) VALUES ('QV05-6DO', 'QV05-6DO', 1)"));
        QVERIFY(store.domain()->saveToFolder(folder.path()));
        const QString path = folder.filePath(compiled::ConfigBDDomain::ProjectFileName);
        QVERIFY(QFile::exists(path));

        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        f.close();
        store.domain()->loadFromFolder(folder.path());
        QCOMPARE(store.modules(), modules);
        if (modules.first() == "1:QV05-2DA") {
            // The settings are found under id 4, so the load keeps the id given in the file; a
            // fresh id would cut the tie between the board and its settings.
            QCOMPARE(store.settings(4), Settings({{"k", "v"}}));
            return;
        }
        // Saving goes to a second, empty folder, so the bytes compared below come from what the
        // domain kept and not from the file already in the first folder.
        QTemporaryDir next;
        QVERIFY(store.domain()->saveToFolder(next.path()));
        QFile saved(next.filePath(compiled::ConfigBDDomain::ProjectFileName));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
    }

    // The write sends the stored board; its success clears the adjust flags, its
    // failure keeps them.
    void write()
    {
        modexttest::BoardStore store;
        tvtest::ScriptedInteraction ui;
        qv::BDConfig w;
        FakeRunner fake;
        w.setCommTaskRunner(fake.runner());
        // 0x06 and 0x15 are the ASCII codes for acknowledge and negative acknowledge; the first
        // makes the write succeed, the second makes it fail.
        fake.reply = QByteArray(1, '\x06');
        w.onWriteToPLC();
        // An empty slot is sent as a record of zeros; its type 0 is what reload_data uses for a
        // removed board.
        QCOMPARE(fake.request, frameOf("H000000000000000000000000"));
        TV_TRY_COMPARE(ui.messageTexts(), QStringList({"write to PLC finished!"}));

        auto *list = w.findChild<QListWidget *>();
        contextMenu(ui, list, "add module", "QV05-2PT");
        QList<QCheckBox *> adjust;
        for (QCheckBox *b : w.findChildren<QCheckBox *>())
            if (b->text() == "adjust")
                adjust << b;
        QCOMPARE(adjust.size(), 2);
        // The click lands 6 pixels from the left edge, on the box itself, because the middle of a
        // wide check box can lie beyond its text, where a click does nothing.
        QTest::mouseClick(adjust.at(1), Qt::LeftButton, {}, QPoint(6, adjust.at(1)->height() / 2));
        QCOMPARE(store.settings(1).value(key(1, "adjust")), QString("1"));

        ui.clear();
        fake.reply = QByteArray(1, '\x15');
        // The frame expected next holds the record low byte first: 0605 is type 0x0506, 0300 is
        // length 3, then come flags, filter and sampling for channel 0 (10 05 05) and channel 1
        // (11 05 05). These six bytes are the three words of the length; the closing 0000 lies
        // beyond it.
        w.onWriteToPLC();
        // flags 0x10 and 0x11 (adjust), filter and sampling 5.
        QCOMPARE(fake.request, frameOf("H060503001005051105050000"));
        TV_TRY_COMPARE(ui.messageTexts(), QStringList({"write to PLC error!"}));
        QVERIFY(adjust.at(1)->isChecked());

        ui.clear();
        fake.reply = QByteArray(1, '\x06');
        w.onWriteToPLC();
        TV_TRY_COMPARE(ui.messageTexts(), QStringList({"write to PLC finished!"}));
        // Success resets both the visible box and the stored flag. After the failed write the box
        // was still checked, so the repeated write could send the flag again.
        QVERIFY(!adjust.at(1)->isChecked());
        QCOMPARE(store.settings(1).value(key(1, "adjust")), QString("0"));
    }
};
TV_TEST_CLASS(TestBoardWindow)

#include "tst_window.moc"
