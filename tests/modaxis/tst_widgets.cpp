// The bound setting widgets against an in-memory handler: what each shows and stores when
// built, and what a user's change stores.
#include "axisfixture.h"

#include "acwidgets.h"

#include "logcapture.h"
#include "testregistry.h"

#include <QTest>

#include <stdexcept>

using Stored = QMap<QString, QString>;
// The alias keeps the comma of the two template arguments out of the macro, which takes one
// argument. QFETCH(Stored, stored) relies on it in the same way.
Q_DECLARE_METATYPE(Stored)

namespace {

// Keeps the values in a map and records every set, in order.
class MapHandler : public qv::AxisConfigDBHanlder
{
public:
    Stored values;
    // A set that repeats the value already held still adds an entry here, so a needless store
    // shows up although the map looks the same.
    QStringList sets; // "key=value"

    bool has(QString key) override { return values.contains(key); }
    // A missing key returns false and leaves value untouched, while a key holding an empty text
    // returns true. The "missing" and "empty" rows below depend on that difference.
    bool get(QString key, QString &value) override
    {
        if (!values.contains(key))
            return false;
        value = values.value(key);
        return true;
    }
    void set(QString key, QString value) override
    {
        sets << key + QLatin1Char('=') + value;
        values.insert(key, value);
    }
};

const QString K = QStringLiteral("0.basicSettings.k");

} // namespace

class TestAxisWidgets : public QObject
{
    Q_OBJECT
private slots:
    void lineEdit_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("missing: default shown and stored")
            << Stored{} << "10000" << QStringList{K + "=10000"};
        // An empty text counts as stored: the default 10000 neither replaces it nor is written
        // over it.
        QTest::newRow("empty text kept") << Stored{{K, ""}} << "" << QStringList{};
        QTest::newRow("stored text") << Stored{{K, "abc"}} << "abc" << QStringList{};
    }
    void lineEdit()
    {
        QFETCH(Stored, stored);
        MapHandler h;
        h.values = stored;
        qv::AC_LineEdit edit(K, &h, "10000");
        QTEST(edit.text(), "shown");
        // This has to be compared before any key is sent, since it covers only what the
        // constructor stored.
        QTEST(h.sets, "sets");

        // Every finished entry stores the text, changed or not.
        h.sets.clear();
        // Without the selection the typed text could join the text already shown, as in "abc12.5",
        // instead of replacing it.
        edit.selectAll();
        QTest::keyClicks(&edit, "12.5");
        QTest::keyClick(&edit, Qt::Key_Return);
        // Nothing is edited between the two Returns, so the second entry in the list comes from
        // finishing alone.
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(h.sets, (QStringList{K + "=12.5", K + "=12.5"}));
    }

    void checkBox_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("missing stores 0") << Stored{} << false << QStringList{K + "=0"};
        QTest::newRow("1 checks and is stored again")
            << Stored{{K, "1"}} << true << QStringList{K + "=1"};
        QTest::newRow("0") << Stored{{K, "0"}} << false << QStringList{};
        // Of the stored texts tried here only "1" checks the box. The others show unchecked and
        // are not rewritten, so "true" and "2" survive until the user acts.
        QTest::newRow("true shows unchecked") << Stored{{K, "true"}} << false << QStringList{};
        QTest::newRow("2 shows unchecked") << Stored{{K, "2"}} << false << QStringList{};
    }
    void checkBox()
    {
        QFETCH(Stored, stored);
        QFETCH(bool, checked);
        MapHandler h;
        h.values = stored;
        qv::AC_CheckBox box(K, &h, "virtual mode");
        QCOMPARE(box.text(), QString("virtual mode"));
        QCOMPARE(box.isChecked(), checked);
        QTEST(h.sets, "sets");

        h.sets.clear();
        // Space toggles the box, so the stored value is the opposite of what was shown. The row
        // "2" starts unchecked and therefore ends as "1", not as "0".
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(h.sets, QStringList{K + (checked ? "=0" : "=1")});
        QCOMPARE(h.values.value(K), QString(checked ? "0" : "1"));
    }

    void fixedItems_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("missing stores the first value")
            << Stored{} << 0 << "bus servo axis" << QStringList{K + "=busServoAxis"};
        QTest::newRow("stored value found")
            << Stored{{K, "localPulseAxis"}} << 2 << "local pulse axis" << QStringList{};
        // A value no item has is shown as it is and left stored.
        QTest::newRow("case matters")
            << Stored{{K, "localpulseaxis"}} << 3 << "localpulseaxis" << QStringList{};
        // The box is built with three items at 0 to 2, so index 3 means the foreign value got an
        // entry of its own behind them.
        QTest::newRow("unknown value left stored")
            << Stored{{K, "zz"}} << 3 << "zz" << QStringList{};
    }
    void fixedItems()
    {
        QFETCH(Stored, stored);
        MapHandler h;
        h.values = stored;
        qv::AC_FixedItemComboBox box({{"bus servo axis", "busServoAxis"},
                                      {"bus encoder axis", "busEncoderAxis"},
                                      {"local pulse axis", "localPulseAxis"}},
                                     K, &h);
        QTEST(box.currentIndex(), "current");
        QTEST(box.currentText(), "shown");
        QTEST(h.sets, "sets");
        // In the "missing" row there is no earlier value to compare with, as the constructor has
        // just stored busServoAxis.
        if (stored.contains(K))
            QCOMPARE(h.values.value(K), stored.value(K));

        // A choice of the user stores the item's value, not its text.
        h.sets.clear();
        box.setFocus();
        // The step has to land on one of the three built items. From index 0 Down reaches 1, from
        // 2 Up reaches 1, and from the added entry at 3 Up reaches 2. Down from the last entry
        // would change nothing and store nothing.
        QTest::keyClick(&box, box.currentIndex() >= 2 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(h.sets.size(), 1);
        QCOMPARE(h.values.value(K), box.currentData().toString());
        // The comparison is case-sensitive: the values end in "Axis" but the shown texts in
        // "axis", so a stored text would fail here.
        QVERIFY(h.values.value(K).endsWith("Axis"));
        // The first item too is a choice that is stored.
        h.sets.clear();
        // The step before left the box on index 1 or 2, so Home is a real change to index 0.
        QTest::keyClick(&box, Qt::Key_Home);
        QCOMPARE(h.values.value(K), QString("busServoAxis"));
    }

    void dynamicItems_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("sets");
        // The offered Y3 and Y0 come out sorted, with the stored Y2 merged in its place and
        // "unassigned" ahead of them all.
        QTest::newRow("own value added and current")
            << QStringList{"Y3", "Y0"} << Stored{{K, "Y2"}}
            << QStringList{"unassigned", "Y0", "Y2", "Y3"} << "Y2" << QStringList{};
        // The expected K + "=" is how the handler records a set with an empty value.
        QTest::newRow("missing stores the empty text")
            << QStringList{"HSC1", "HSC0"} << Stored{} << QStringList{"unassigned", "HSC0", "HSC1"}
            << "unassigned" << QStringList{K + "="};
        QTest::newRow("empty stored value stays unassigned")
            << QStringList{"Y1"} << Stored{{K, ""}} << QStringList{"unassigned", "Y1"}
            << "unassigned" << QStringList{};
        // "Y10" sorts before "Y2" because '1' is below '2', and "y1" comes last because small
        // letters follow capitals. The stored Y10 is offered already and is not added again, while
        // the Y2 offered twice stays twice.
        QTest::newRow("code unit order, duplicates kept")
            << QStringList{"Y2", "Y10", "y1", "Y2"} << Stored{{K, "Y10"}}
            << QStringList{"unassigned", "Y10", "Y2", "Y2", "y1"} << "Y10" << QStringList{};
    }
    void dynamicItems()
    {
        QFETCH(QStringList, offered);
        QFETCH(Stored, stored);
        MapHandler h;
        h.values = stored;
        qv::AC_DynamicItemComboBox box([&offered] { return offered; }, K, &h);
        QTEST(modaxistest::itemTexts(&box), "items");
        QTEST(box.currentText(), "current");
        QTEST(h.sets, "sets");
        QCOMPARE(box.itemData(0).toString(), QString(""));
        // An empty and a null QString compare equal, so the line above cannot tell them apart and
        // the null case needs its own check.
        QVERIFY(!box.itemData(0).toString().isNull());
    }

    // Opening the list asks the function again, keeps the own value current and stores
    // nothing; only a choice after it stores.
    void dynamicRefresh()
    {
        MapHandler h;
        // Inserted straight into the map, so the start value leaves no entry in the recorded sets.
        h.values.insert(K, "Y2");
        QStringList offered{"Y0", "Y3"};
        qv::AC_DynamicItemComboBox box([&offered] { return offered; }, K, &h);
        // The lambda holds offered by reference, so the next call of the function returns this
        // list and no longer Y0 and Y3.
        offered = QStringList{"Y1"};
        box.showPopup();
        QCOMPARE(modaxistest::itemTexts(&box), (QStringList{"unassigned", "Y1", "Y2"}));
        QCOMPARE(box.currentText(), QString("Y2"));
        QVERIFY(h.sets.isEmpty());
        box.hidePopup();

        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Home);
        // Home picks "unassigned", whose value is the empty text. The key stays in the map with
        // that text and is not removed.
        QCOMPARE(h.sets, QStringList{K + "="});
        QCOMPARE(h.values.value(K), QString(""));
    }

    // A failing list while the box is built leaves its constructor; while the list opens
    // it is logged and the box offers only its own value.
    void dynamicFailure()
    {
        MapHandler h;
        h.values.insert(K, "Y2");
        bool fail = true;
        // The return type is spelled out because a braced list cannot be deduced. Capturing fail
        // by reference lets one function work or throw as the test goes on.
        auto items = [&fail]() -> QList<QString> {
            if (fail)
                throw std::runtime_error("no such table: axis_register");
            return {"Y0"};
        };
        QVERIFY_EXCEPTION_THROWN(qv::AC_DynamicItemComboBox(items, K, &h), std::runtime_error);

        // The second box must be built while the function works, or its constructor would throw
        // like the one above.
        fail = false;
        qv::AC_DynamicItemComboBox box(items, K, &h);
        fail = true;
        tvtest::LogCapture log;
        box.showPopup();
        QVERIFY(log.text().contains("exception: no such table: axis_register"));
        // Y0 was offered when the box was built but is gone after the failed call. The stored Y2
        // stays, as it does not come from the function.
        QCOMPARE(modaxistest::itemTexts(&box), (QStringList{"unassigned", "Y2"}));
        QCOMPARE(box.currentText(), QString("Y2"));
        QVERIFY(h.sets.isEmpty());
    }
};
TV_TEST_CLASS(TestAxisWidgets)

#include "tst_widgets.moc"
