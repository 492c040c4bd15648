// The board setting pages over a temporary board database: the keys a new board
// stores, what stored values show, the enabling rule of a temperature channel and the
// clearing of its adjust flags.
#include "modextfixture.h"

#include "bdpages.h"

#include "testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using Settings = QMap<QString, QString>;

namespace {

// The channel goes into %1 and the name into %2, so key(1, "filter_time") gives
// "basicSettings.channel_1_filter_time". Seeding and checking both use it, so a renamed key has to
// change here too.
QString key(int channel, const QString &name)
{
    return QString("basicSettings.channel_%1_%2").arg(channel).arg(name);
}

// The combo boxes of a page in creation order.
QList<QComboBox *> combos(QWidget *page)
{
    // findChildren searches the whole widget tree, so boxes nested in the channel groups are found
    // as well. The tests address them by position, so reordering the widgets of a page shifts the
    // indexes used below.
    return page->findChildren<QComboBox *>();
}

} // namespace

// A test opens a BoardStore, may seed values through ModuleKVVisitor, builds a page for one board
// number and then compares the widgets with store.settings() for that number. Building the page
// already writes the defaults. The store is declared ahead of the page and so is destroyed after
// it.
class TestBoardPages : public QObject
{
    Q_OBJECT
private slots:
    void newTemperatureBoard()
    {
        modexttest::BoardStore store;
        qv::BD::PT_Module page(7);
        Settings expected;
        for (int c = 0; c < 2; ++c) {
            // All values are stored as text, and the connection is stored as a code: "0" here is
            // what the second combo box shows as "2 lines".
            expected.insert(key(c, "enable_channel"), "1");
            expected.insert(key(c, "sensor_type"), "PT100");
            expected.insert(key(c, "connect_type"), "0");
            expected.insert(key(c, "filter_time"), "5");
            expected.insert(key(c, "sampling_period"), "5");
            expected.insert(key(c, "adjust"), "0");
            expected.insert(key(c, "usecalibrate"), "0");
        }
        // The whole map is compared, so an extra key fails the test just as a lost or changed one
        // does.
        QCOMPARE(store.settings(7), expected);
        // Two channels with seven settings each make 14 rows.
        QCOMPARE(store.rowCount("module_config"), 14);
        const QList<QComboBox *> boxes = combos(&page);
        // Four combo boxes per channel: sensor, connection, filter time and sampling period, in
        // that order. Indexes 0 to 3 are therefore channel 0.
        QCOMPARE(boxes.size(), 8);
        QCOMPARE(boxes.at(0)->currentText(), QString("PT100"));
        QCOMPARE(boxes.at(1)->currentText(), QString("2 lines"));
        // The unit belongs to the display alone; the stored value is the bare "5".
        QCOMPARE(boxes.at(2)->currentText(), QString("5 s"));
        QCOMPARE(boxes.at(2)->count(), 101);
        QCOMPARE(boxes.at(3)->currentText(), QString("5 ms"));
        QCOMPARE(boxes.at(3)->count(), 201);
        // One comparison covers both directions: boxes labelled "enable channel" must be checked
        // and the remaining ones must not.
        for (QCheckBox *box : page.findChildren<QCheckBox *>())
            QCOMPARE(box->isChecked(), box->text() == "enable channel");
        QStringList labels;
        for (QLabel *l : page.findChildren<QLabel *>())
            if (l->text().startsWith("channel"))
                labels << l->text();
        QCOMPARE(labels, QStringList({"channel0", "channel1"}));
    }

    // Unchecking greys the channel's widgets but keeps their values; a stored "0"
    // shows greyed from the start; a stored "true" shows unchecked and stays stored.
    void enablingRule()
    {
        modexttest::BoardStore store;
        {
            // The values are seeded before the page exists, so the page has to take them from the
            // store instead of writing its defaults over them.
            qv::BD::ModuleKVVisitor kv(3);
            kv.set(key(1, "enable_channel"), "0");
            kv.set(key(1, "filter_time"), "9");
            // Of the stored texts used here "1" shows as checked, while "true" does not, which the
            // end of this test relies on.
            kv.set(key(0, "usecalibrate"), "true");
        }
        qv::BD::PT_Module page(3);
        const auto groups = page.findChildren<QGroupBox *>();
        QCOMPARE(groups.size(), 2);
        // The cast gives both return statements the same type; a bare nullptr would make the
        // deduced return type of the lambda ambiguous.
        const auto enableOf = [](QGroupBox *g) {
            for (QCheckBox *b : g->findChildren<QCheckBox *>())
                if (b->text() == "enable channel")
                    return b;
            return static_cast<QCheckBox *>(nullptr);
        };
        // Counting direct children of the group leaves out the inner widgets that a combo box
        // creates for itself. The enabling box is passed as the exception because it has to stay
        // usable while its channel is greyed.
        const auto enabledWidgets = [](QGroupBox *g, QWidget *except) {
            int n = 0;
            for (QWidget *w : g->findChildren<QWidget *>())
                if (w != except && w->parentWidget() == g && w->isEnabled())
                    ++n;
            return n;
        };
        QCheckBox *enable0 = enableOf(groups.at(0));
        QCheckBox *enable1 = enableOf(groups.at(1));
        QVERIFY(enable0 && enable1);
        // Channel 0 has no stored enable value and takes the default "1", so its ten other widgets
        // are usable. Channel 1 was seeded with "0" and starts with none.
        QCOMPARE(enabledWidgets(groups.at(0), enable0), 10);
        QCOMPARE(enabledWidgets(groups.at(1), enable1), 0);
        // The search starts at the group, so index 2 is the filter time of channel 1; over the
        // whole page it would be index 6.
        QCOMPARE(combos(groups.at(1)).at(2)->currentText(), QString("9 s"));

        // A check box reacts to clicks on its indicator and text, not on the blank space of a
        // stretched widget. The point near the left edge hits the indicator, where the default
        // centre of the widget might miss.
        QTest::mouseClick(enable0, Qt::LeftButton, {}, QPoint(6, enable0->height() / 2));
        QCOMPARE(enabledWidgets(groups.at(0), enable0), 0);
        // The click is stored at once, without a save step, and the other settings of the channel
        // stay in the store.
        QCOMPARE(store.settings(3).value(key(0, "enable_channel")), QString("0"));
        QCOMPARE(store.settings(3).value(key(0, "sensor_type")), QString("PT100"));
        QTest::mouseClick(enable1, Qt::LeftButton, {}, QPoint(6, enable1->height() / 2));
        QCOMPARE(enabledWidgets(groups.at(1), enable1), 10);
        // Switching the channel back on finds the seeded "9" still there; neither the greyed start
        // nor the click replaced it with the default "5".
        QCOMPARE(store.settings(3).value(key(1, "filter_time")), QString("9"));

        QCheckBox *calibrate = nullptr;
        for (QCheckBox *b : groups.at(0)->findChildren<QCheckBox *>())
            if (b->text() == "use calibrate")
                calibrate = b;
        // The pointer is tested first, so a page without such a box fails here instead of
        // dereferencing null.
        QVERIFY(calibrate && !calibrate->isChecked());
        // Showing "true" as unchecked must not write "0" back; the stored text changes through the
        // user, not by opening the page.
        QCOMPARE(store.settings(3).value(key(0, "usecalibrate")), QString("true"));
    }

    void adjustClearedAfterWrite()
    {
        modexttest::BoardStore store;
        qv::BD::PT_Module page(4);
        QList<QCheckBox *> adjust;
        for (QCheckBox *b : page.findChildren<QCheckBox *>())
            if (b->text() == "adjust")
                adjust << b;
        QCOMPARE(adjust.size(), 2);
        QTest::mouseClick(adjust.at(0), Qt::LeftButton, {}, QPoint(6, adjust.at(0)->height() / 2));
        QCOMPARE(store.settings(4).value(key(0, "adjust")), QString("1"));
        // The test raises the page's signal itself, so no controller is needed. The checks follow
        // directly, which means the clearing has to be finished when the emit returns.
        emit page.onWriteToPLCSuccess();
        QVERIFY(!adjust.at(0)->isChecked());
        // The box and the stored flag must both go back; a flag left at "1" would be packed into
        // the next record again.
        QCOMPARE(store.settings(4).value(key(0, "adjust")), QString("0"));
        QCOMPARE(store.settings(4).value(key(1, "adjust")), QString("0"));
    }

    void analogBoards_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<Settings>("stored");
        QTest::newRow("2AD") << "2AD"
                             << Settings({{key(0, "input_range"), "-10V-10V"},
                                          {key(0, "sampling_period"), "10"},
                                          {key(1, "input_range"), "-10V-10V"},
                                          {key(1, "sampling_period"), "10"}});
        QTest::newRow("2DA") << "2DA"
                             << Settings({{key(0, "output_range"), "0-10V"},
                                          {key(1, "output_range"), "0-10V"}});
        // A variant that is neither 2AD nor 2DA gives a page without combo boxes and stores
        // nothing.
        QTest::newRow("other variant") << "2XX" << Settings();
    }
    void analogBoards()
    {
        QFETCH(QString, variant);
        QFETCH(Settings, stored);
        modexttest::BoardStore store;
        qv::BD::AD_Module page(variant, 5);
        QCOMPARE(store.settings(5), stored);
        // Each setting has its own combo box: four for 2AD, two for 2DA and none for the other
        // variant.
        QCOMPARE(combos(&page).size(), stored.size());
    }

    // A stored period that no item carries is shown as it is and stays stored until the
    // user chooses, the first item as well as any other.
    void analogPeriodWithoutItem_data()
    {
        QTest::addColumn<QString>("chosen");
        // The first item is the delicate case: QComboBox signals an index change only when the
        // index differs, so a page already standing on index 0 would never store this choice.
        QTest::newRow("first item") << "5";
        QTest::newRow("other item") << "150";
    }
    void analogPeriodWithoutItem()
    {
        QFETCH(QString, chosen);
        modexttest::BoardStore store;
        {
            qv::BD::ModuleKVVisitor kv(6);
            kv.set(key(0, "sampling_period"), "201");
        }
        qv::BD::AD_Module page("2AD", 6);
        // Index 0 is the input range of channel 0 and index 1 its sampling period.
        QComboBox *period = combos(&page).at(1);
        QCOMPARE(period->currentText(), QString("201"));
        QCOMPARE(period->count(), 197);
        QCOMPARE(store.settings(6).value(key(0, "sampling_period")), QString("201"));
        // The item is looked up by its data, not by its visible text. If none matched, findData
        // would return -1 and the comparison below would fail.
        period->setCurrentIndex(period->findData(chosen));
        QCOMPARE(store.settings(6).value(key(0, "sampling_period")), chosen);
    }

    void digitalBoards_data()
    {
        QTest::addColumn<Settings>("info");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<Settings>("stored");
        QTest::newRow("6DI") << Settings({{"isInput", "true"},
                                          {"isOutput", "false"},
                                          {"input", "6"},
                                          {"inputAddress", "X40-X45"}})
                             << QStringList({"6", "X40-X45"})
                             << Settings({{"moduleInformation.input", "6"},
                                          {"moduleInformation.inputAddress", "X40-X45"}});
        // The flag is accepted in upper case too, and the input pair comes before the output pair.
        QTest::newRow("3DI3DO") << Settings({{"isInput", "true"},
                                             {"isOutput", "TRUE"},
                                             {"input", "3"},
                                             {"inputAddress", "X40-X42"},
                                             {"output", "3"},
                                             {"outputAddress", "Y40-Y42"}})
                                << QStringList({"3", "X40-X42", "3", "Y40-Y42"})
                                << Settings({{"moduleInformation.input", "3"},
                                             {"moduleInformation.inputAddress", "X40-X42"},
                                             {"moduleInformation.output", "3"},
                                             {"moduleInformation.outputAddress", "Y40-Y42"}});
        // A count without its flag is neither shown nor stored.
        QTest::newRow("no flags") << Settings({{"input", "6"}}) << QStringList() << Settings();
        QTest::newRow("flag 0") << Settings({{"isInput", "0"}}) << QStringList() << Settings();
        // "yes" counts as set, and the absent count and range fall back to "16" and "DFFFF", which
        // are stored like given values.
        QTest::newRow("input without count and range")
            << Settings({{"isInput", "yes"}}) << QStringList({"16", "DFFFF"})
            << Settings({{"moduleInformation.input", "16"},
                         {"moduleInformation.inputAddress", "DFFFF"}});
    }
    void digitalBoards()
    {
        QFETCH(Settings, info);
        QFETCH(QStringList, shown);
        QFETCH(Settings, stored);
        modexttest::BoardStore store;
        // The type text stays "6DI" for all rows, so the fields shown must follow the flags in
        // info and not the name.
        qv::BD::IO_Module page(info, "6DI", 8);
        QStringList texts;
        for (QLineEdit *e : page.findChildren<QLineEdit *>()) {
            QVERIFY(e->isReadOnly());
            texts << e->text();
        }
        QCOMPARE(texts, shown);
        QCOMPARE(store.settings(8), stored);
    }

    // The settings tab, which no page shows, keeps its rows under basicSettings with
    // fixed counts.
    void digitalSettingsTab()
    {
        modexttest::BoardStore store;
        qv::BD::IO_Module page(
            {{"isOutput", "true"}, {"output", "3"}, {"outputAddress", "Y40-Y42"}}, "3DI3DO", 10);
        // The caller owns the returned tab. Declared after the page, it is deleted first.
        std::unique_ptr<QWidget> tab(page.newTabBasicSettings());
        QStringList texts;
        for (QLineEdit *e : tab->findChildren<QLineEdit *>())
            texts << e->text();
        QCOMPARE(texts, QStringList({"16", "Y40-Y42"}));
        // The constructor has already stored the given count "3" under moduleInformation; the tab
        // adds its own pair, with "16" in place of that count.
        QCOMPARE(store.settings(10), Settings({{"moduleInformation.output", "3"},
                                               {"moduleInformation.outputAddress", "Y40-Y42"},
                                               {"basicSettings.output", "16"},
                                               {"basicSettings.outputAddress", "Y40-Y42"}}));
    }

    // The range stored earlier wins over the one the window computes now.
    void digitalStoredRangeKept()
    {
        modexttest::BoardStore store;
        {
            qv::BD::ModuleKVVisitor kv(9);
            // Only the range is seeded. The count is absent from both the store and the info, so
            // it takes the default "16": stored values and defaults are settled key by key.
            kv.set("moduleInformation.inputAddress", "XA0-XA5");
        }
        qv::BD::IO_Module page({{"isInput", "true"}, {"inputAddress", "X40-X45"}}, "6DI", 9);
        QCOMPARE(page.findChildren<QLineEdit *>().value(1)->text(), QString("XA0-XA5"));
        QCOMPARE(store.settings(9).value("moduleInformation.inputAddress"), QString("XA0-XA5"));
        QCOMPARE(store.settings(9).value("moduleInformation.input"), QString("16"));
    }
};
TV_TEST_CLASS(TestBoardPages)

#include "tst_pages.moc"
