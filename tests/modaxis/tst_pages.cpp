// The axis and axes-group pages on a temporary axis database: numbering, stored defaults,
// the free-register and free-axis lists, quoting, and what failures leave behind.
#include "axisfixture.h"

#include "acwidgets.h"
#include "axesgroupconfig.h"
#include "axisconfig.h"

#include "logcapture.h"
#include "testregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include <memory>
#include <stdexcept>

using modaxistest::AxisStore;
using modaxistest::itemTexts;

namespace {

// The tests address the boxes by position, so the order findChildren returns them in matters. On
// an axis page index 1 stores the pulse register and index 2 the pulse direction. On a group page
// index 0 stores the X axis and index 1 the Y axis. Moving a box on a page shifts these indexes.
QList<qv::AC_DynamicItemComboBox *> dynamicBoxes(QWidget *page)
{
    return page->findChildren<qv::AC_DynamicItemComboBox *>();
}

// The list as the user sees it on opening.
QStringList offered(qv::AC_DynamicItemComboBox *box)
{
    // Opening the popup is what refills the list, so reading the items without it could show an
    // older state. The items stay in the box after the popup is hidden.
    box->showPopup();
    box->hidePopup();
    return itemTexts(box);
}

// Opens the list and walks to the item with the keyboard, as a user does.
void choose(qv::AC_DynamicItemComboBox *box, const QString &text)
{
    // The list must be refilled before findText, and the target index is then fixed for the whole
    // walk, so the items must not change while the keys are sent.
    offered(box);
    const int target = box->findText(text);
    // A failed check returns from this helper only. The calling test carries on with its next
    // line, though it is already marked as failed.
    QVERIFY2(target >= 0, qPrintable(text + " not offered"));
    box->setFocus();
    // Each key press has to move the current index by one, or the loop never ends. Going from
    // "unassigned" at index 0 to "Y1" at index 2 takes two Down presses and passes over "Y0", so
    // the page sees the values in between as well.
    while (box->currentIndex() != target)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// The first button whose text matches exactly is returned, or nullptr when there is none. Callers
// use the result unchecked, so the texts they pass must match the page.
QRadioButton *radio(QWidget *page, const QString &text)
{
    for (QRadioButton *b : page->findChildren<QRadioButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a separate test. Every slot except noProject declares its
// AxisStore first, so the database is there before any page is built and outlives the pages, which
// are destroyed in reverse order. Results are mostly checked in the store itself, not just through
// the page that wrote them.
class TestAxisPage : public QObject
{
    Q_OBJECT
private slots:
    // Numbers are the smallest free ones; a removed axis' number is given again.
    void numbering()
    {
        AxisStore store;
        // Asking for the next number reserves nothing: the first axis still gets 0 afterwards.
        QCOMPARE(qv::AxisConfig::nextAixsNumber(), 0);
        qv::AxisConfig a("a"), b("b"), c("c");
        QCOMPARE(a.axisNumber(), 0);
        QCOMPARE(b.axisNumber(), 1);
        QCOMPARE(c.axisNumber(), 2);
        b.remove();
        // Removing an axis deletes its settings along with its row. The page object lives on and
        // still reports its id.
        QCOMPARE(store.axisSettings(b.axisId()), (QMap<QString, QString>{}));
        qv::AxisConfig d("d");
        qv::AxisConfig e("e");
        // With 0 and 2 in use the gap at 1 is filled first; with 0, 1 and 2 in use the next number
        // is 3.
        QCOMPARE(d.axisNumber(), 1);
        QCOMPARE(e.axisNumber(), 3);
        QCOMPARE(qv::AxisConfig::aixsNameList(), (QList<QString>{"a", "c", "d", "e"}));
        // The rows are not ordered by number: "d" holds 1 yet comes after "c", which holds 2.
        QCOMPARE(store.axisRows(), (QStringList{"a:0", "c:2", "d:1", "e:3"}));
    }

    // The NULL row takes up 0 and the other row takes up 2, so 1 is the smallest free number. Were
    // NULL ignored, the answer would be 0.
    void nullNumberCountsAsZero()
    {
        AxisStore store;
        QVERIFY(store.exec("INSERT INTO axis_set (name, axisNum) VALUES ('n', NULL)"));
        QVERIFY(store.exec("INSERT INTO axis_set (name, axisNum) VALUES ('m', 2)"));
        QCOMPARE(qv::AxisConfig::nextAixsNumber(), 1);
    }

    // A new axis stores every default, keyed by its number, not by its row id.
    void newAxisDefaults()
    {
        AxisStore store;
        // Six rows are added and deleted again to drive the row id away from the axis number. The
        // next id is then 7 while the number is 0, so a key built from the wrong one shows up.
        // This needs a table that does not reuse ids once it has been emptied.
        for (int i = 0; i < 6; ++i)
            QVERIFY(store.exec("INSERT INTO axis_set (name, axisNum) VALUES ('gone', 9)"));
        QVERIFY(store.exec("DELETE FROM axis_set"));
        qv::AxisConfig page("X");
        QCOMPARE(page.axisId(), 7);
        QCOMPARE(page.axisNumber(), 0);
        // Unassigned registers are stored as rows with an empty value, not left out, so they count
        // among the 15 defaults.
        const QMap<QString, QString> expected{{"0.basicSettings.axisNumber", "0"},
                                              {"0.basicSettings.axisType", "busServoAxis"},
                                              {"0.basicSettings.encoder", ""},
                                              {"0.basicSettings.pulse", ""},
                                              {"0.basicSettings.pulsePopularity", "false"},
                                              {"0.basicSettings.pulseDirection", ""},
                                              {"0.basicSettings.pulseDirPopularity", "false"},
                                              {"0.basicSettings.virtualMode", "0"},
                                              {"0.basicSettings.autoMapping", "0"},
                                              {"0.unitConversion.reverseDirection", "0"},
                                              {"0.unitConversion.pulsePerCircle", "10000"},
                                              {"0.unitConversion.distancePerCircle", "10"},
                                              {"0.unitConversion.speedReducer", "0"},
                                              {"0.unitConversion.motorFactor", "1"},
                                              {"0.unitConversion.workpieceFactor", "1"}};
        QCOMPARE(store.axisSettings(7), expected);
        // A map keeps one entry per key and would hide a duplicate row. Counting the whole table
        // catches that.
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_config"), expected.size());
    }

    // A page for an existing name keeps its number and settings and adds only what is missing.
    void existingAxis()
    {
        AxisStore store;
        int id = 0;
        {
            // The inner block destroys the first page, so whatever the second one shows must have
            // come from the database.
            qv::AxisConfig first("X");
            id = first.axisId();
            first.set("0.unitConversion.pulsePerCircle", "2500");
        }
        // One default is deleted so that the next page has a gap to fill.
        QVERIFY(
            store.exec(QString("DELETE FROM axis_config WHERE key='0.basicSettings.autoMapping'")));
        qv::AxisConfig again("X");
        QCOMPARE(again.axisId(), id);
        QCOMPARE(again.axisNumber(), 0);
        QCOMPARE(store.axisRows(), QStringList{"X:0"});
        QCOMPARE(store.axisSettings(id).value("0.unitConversion.pulsePerCircle"), QString("2500"));
        QCOMPARE(store.axisSettings(id).value("0.basicSettings.autoMapping"), QString("0"));
        // Fourteen rows were left after the deletion and one was added back. A sixteenth would
        // mean that an existing setting had been inserted again.
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_config"), 15);
        // The changed value must reach an edit field as well as survive in the store.
        const auto edits = again.findChildren<qv::AC_LineEdit *>();
        QVERIFY(std::any_of(edits.begin(), edits.end(),
                            [](QLineEdit *e) { return e->text() == "2500"; }));
    }

    void keyValueAccess()
    {
        AxisStore store;
        qv::AxisConfig page("X");
        QString value = "untouched";
        QVERIFY(!page.has("0.extra.k"));
        // A failed get reports false and leaves the caller's variable as it was, so a default put
        // there beforehand survives.
        QVERIFY(!page.get("0.extra.k", value));
        QCOMPARE(value, QString("untouched"));
        page.set("0.extra.k", "a");
        // The second set must update the row of the first; the count below would be 2 if it
        // inserted another.
        page.set("0.extra.k", "b");
        QVERIFY(page.has("0.extra.k"));
        QVERIFY(page.get("0.extra.k", value));
        QCOMPARE(value, QString("b"));
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_config WHERE key='0.extra.k'"), 1);
    }

    // Quotes in names, keys and values are stored and found exactly.
    void quotes()
    {
        AxisStore store;
        // The name holds both kinds of quote, a semicolon and a comment mark, so it would break
        // any statement it was pasted into unescaped.
        const QString name = "it's \"x\"'; DROP TABLE axis_set; --";
        int id = 0;
        {
            qv::AxisConfig page(name);
            id = page.axisId();
            page.set("0.k'ey", "va'lue");
            QString v;
            QVERIFY(page.get("0.k'ey", v));
            QCOMPARE(v, QString("va'lue"));
        }
        qv::AxisConfig again(name);
        // The same id shows that the second look-up matched the stored name exactly and did not
        // create another axis.
        QCOMPARE(again.axisId(), id);
        QCOMPARE(qv::AxisConfig::aixsNameList(), QList<QString>{name});
    }

    // A register any axis holds leaves every list but the box that holds it; the pulse list
    // never offers Y4 to Y7.
    void freeRegisters()
    {
        AxisStore store;
        qv::AxisConfig a("a");
        auto boxesA = dynamicBoxes(&a);
        QCOMPARE(boxesA.size(), 3);
        QCOMPARE(offered(boxesA[0]), (QStringList{"unassigned", "HSC0", "HSC1", "HSC2", "HSC3"}));
        QCOMPARE(offered(boxesA[1]), (QStringList{"unassigned", "Y0", "Y1", "Y2", "Y3"}));
        QCOMPARE(offered(boxesA[2]),
                 (QStringList{"unassigned", "Y0", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7"}));

        choose(boxesA[1], "Y1");
        choose(boxesA[0], "HSC2");
        // The walk to "Y1" passed over "Y0", and only the last value may remain stored.
        QCOMPARE(store.axisSettings(a.axisId()).value("0.basicSettings.pulse"), QString("Y1"));

        QCOMPARE(offered(boxesA[1]), (QStringList{"unassigned", "Y0", "Y1", "Y2", "Y3"}));
        QCOMPARE(boxesA[1]->currentText(), QString("Y1"));
        // Registers are shared between roles: "Y1" was taken as the pulse, yet it disappears from
        // the direction list too.
        QVERIFY(!offered(boxesA[2]).contains("Y1"));

        // The second axis holds nothing yet, so its lists lack exactly what the first one took:
        // "HSC2" and "Y1".
        qv::AxisConfig b("b");
        auto boxesB = dynamicBoxes(&b);
        QCOMPARE(offered(boxesB[0]), (QStringList{"unassigned", "HSC0", "HSC1", "HSC3"}));
        QCOMPARE(offered(boxesB[1]), (QStringList{"unassigned", "Y0", "Y2", "Y3"}));
        QVERIFY(!offered(boxesB[2]).contains("Y1"));
    }

    void speedReducer()
    {
        AxisStore store;
        qv::AxisConfig page("a");
        QLineEdit *motor = nullptr;
        // Both factors default to "1". The loop has no break, so the last edit with that text is
        // the one kept.
        for (auto *e : page.findChildren<qv::AC_LineEdit *>())
            if (e->text() == "1")
                motor = e;
        QVERIFY(motor);
        QVERIFY(!motor->isEnabled());
        const QString key = "0.unitConversion.speedReducer";

        // The space key checks the button as a user would, and the setting must be in the store
        // straight away, with no separate save step.
        QTest::keyClick(radio(&page, "enable"), Qt::Key_Space);
        QCOMPARE(store.axisSettings(page.axisId()).value(key), QString("1"));
        QVERIFY(motor->isEnabled());
        QTest::keyClick(radio(&page, "disable"), Qt::Key_Space);
        QCOMPARE(store.axisSettings(page.axisId()).value(key), QString("0"));
        QVERIFY(!motor->isEnabled());

        // The value is written through set, and a new page for the same name must then open with
        // the button checked and the factor labels enabled.
        page.set(key, "1");
        qv::AxisConfig again("a");
        QVERIFY(radio(&again, "enable")->isChecked());
        int enabledFactors = 0;
        for (auto *l : again.findChildren<QLabel *>())
            if ((l->text() == "motor factor" || l->text() == "workpiece factor") && l->isEnabled())
                ++enabledFactors;
        QCOMPARE(enabledFactors, 2);
    }

    // A failing list while the page is built leaves the constructor; while a list opens it
    // is logged and the program goes on.
    void failingList()
    {
        AxisStore store;
        qv::AxisConfig page("a");
        auto boxes = dynamicBoxes(&page);
        // The register is chosen while its table still exists, so that the box holds a value when
        // the list later fails.
        choose(boxes[2], "Y5");
        QVERIFY(store.exec("ALTER TABLE axis_register RENAME TO gone"));
        {
            tvtest::LogCapture log;
            // When the query fails, the list shrinks to "unassigned" and the box's own value.
            QCOMPARE(offered(boxes[2]), (QStringList{"unassigned", "Y5"}));
            QVERIFY(log.text().contains("exception: "));
        }
        // The failed refill must not change the stored setting.
        QCOMPARE(store.axisSettings(page.axisId()).value("0.basicSettings.pulseDirection"),
                 QString("Y5"));
        tvtest::LogCapture log;
        QVERIFY_EXCEPTION_THROWN(qv::AxisConfig("b"), std::runtime_error);
    }

    // A row that cannot be made leaves a page that stores nothing; a look-up that fails
    // makes no row, so an existing name never gets a second one.
    void failedCreateAndLookUp()
    {
        AxisStore store;
        // The trigger refuses inserts but leaves queries working, so the look-up succeeds and
        // finds nothing, and only creating the row fails.
        QVERIFY(store.exec("CREATE TRIGGER refuse BEFORE INSERT ON axis_set "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        {
            tvtest::LogCapture log;
            qv::AxisConfig page("a");
            // An id of -1 marks a page without a row. It still gets a number, here 0.
            QCOMPARE(page.axisId(), -1);
            QCOMPARE(page.axisNumber(), 0);
            QVERIFY(log.text().contains("exception: Axis 'a' not exist"));
            QVERIFY(log.text().contains("refused"));
        }
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_set"), 0);
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_config"), 0);

        QVERIFY(store.exec("DROP TRIGGER refuse"));
        // With the table renamed, the look-up itself fails. That must not be taken for "no such
        // axis", which would lead to an insert.
        QVERIFY(store.exec("ALTER TABLE axis_set RENAME TO hidden"));
        tvtest::LogCapture log;
        qv::AxisConfig page("a");
        QCOMPARE(page.axisId(), -1);
        // The table gets its name back before counting, so the zero is read from the real table.
        QVERIFY(store.exec("ALTER TABLE hidden RENAME TO axis_set"));
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_set"), 0);
        QCOMPARE(store.count("SELECT COUNT(*) FROM axis_config"), 0);
    }

    // Without an open project the page shows its defaults and stores nothing.
    void noProject()
    {
        tvtest::LogCapture log;
        qv::AxisConfig page("a");
        QCOMPARE(page.axisId(), -1);
        QCOMPARE(dynamicBoxes(&page).size(), 3);
        // Without a database the static functions fall back to 0 and an empty list.
        QCOMPARE(qv::AxisConfig::nextAixsNumber(), 0);
        QVERIFY(qv::AxisConfig::aixsNameList().isEmpty());
        QVERIFY(log.text().contains("no project is open"));
    }
};
TV_TEST_CLASS(TestAxisPage)

class TestAxesGroupPage : public QObject
{
    Q_OBJECT
private slots:
    // Groups are numbered like axes, smallest free number first, and their keys begin with the
    // group number: the second group's start with "1.". Removing group 0 frees its number although
    // group 1 still exists.
    void newGroups()
    {
        AxisStore store;
        qv::AxesGroupConfig g0("g0"), g1("g1");
        QCOMPARE(g0.groupNumber(), 0);
        QCOMPARE(g1.groupNumber(), 1);
        QCOMPARE(qv::AxesGroupConfig::groupNameList(), (QList<QString>{"g0", "g1"}));
        QCOMPARE(store.settings("axesGroup_config", "groupId", g1.groupId()),
                 (QMap<QString, QString>{{"1.basicSettings.groupNumber", "1"},
                                         {"1.basicSettings.XAxis", ""},
                                         {"1.basicSettings.YAxis", ""},
                                         {"1.basicSettings.ZAxis", ""},
                                         {"1.basicSettings.auxilAxis", ""}}));
        g0.remove();
        QCOMPARE(qv::AxesGroupConfig::nextGroupNumber(), 0);
    }

    // An axis any group names leaves the other roles and groups but stays in its own box.
    void rolesHideNamedAxes()
    {
        AxisStore store;
        // The axes are created first because the role lists offer the names of existing axes.
        qv::AxisConfig a0("A0"), a1("A1"), a2("A2");
        qv::AxesGroupConfig g0("g0");
        auto roles = dynamicBoxes(&g0);
        QCOMPARE(roles.size(), 4);
        QCOMPARE(offered(roles[0]), (QStringList{"unassigned", "A0", "A1", "A2"}));
        choose(roles[0], "A0");
        QCOMPARE(store.settings("axesGroup_config", "groupId", g0.groupId())
                     .value("0.basicSettings.XAxis"),
                 QString("A0"));
        QCOMPARE(offered(roles[0]), (QStringList{"unassigned", "A0", "A1", "A2"}));
        QCOMPARE(offered(roles[1]), (QStringList{"unassigned", "A1", "A2"}));
        qv::AxesGroupConfig g1("g1");
        QCOMPARE(offered(dynamicBoxes(&g1)[3]), (QStringList{"unassigned", "A1", "A2"}));

        // A row with an empty key names nothing: its axis is listed once for it.
        QVERIFY(store.exec("INSERT INTO axesGroup_config (groupId, key, value) "
                           "VALUES (99, '', 'A0')"));
        QVERIFY(store.exec("INSERT INTO axesGroup_config (groupId, key, value) "
                           "VALUES (99, '', 'A2')"));
        QVERIFY(store.exec("INSERT INTO axesGroup_config (groupId, key, value) "
                           "VALUES (98, '', 'A2')"));
        // "A1" has no rows and is listed once as free. "A0" returns once through group 99's row,
        // although g0 still names it. "A2" appears twice, for the rows of groups 99 and 98, with
        // no third entry for being free.
        QCOMPARE(offered(dynamicBoxes(&g1)[3]),
                 (QStringList{"unassigned", "A0", "A1", "A2", "A2"}));
    }

    // Removing an axis leaves the groups that name it alone.
    void removedAxisStaysInGroup()
    {
        AxisStore store;
        auto a0 = std::make_unique<qv::AxisConfig>("A0");
        int groupId = 0;
        {
            // The group page is closed before the axis is removed, so the name checked later can
            // only come from the stored settings.
            qv::AxesGroupConfig g0("g0");
            groupId = g0.groupId();
            choose(dynamicBoxes(&g0)[1], "A0");
        }
        a0->remove();
        QVERIFY(qv::AxisConfig::aixsNameList().isEmpty());
        QCOMPARE(
            store.settings("axesGroup_config", "groupId", groupId).value("0.basicSettings.YAxis"),
            QString("A0"));
        qv::AxesGroupConfig again("g0");
        // The reopened box must show its stored name even though no axis has that name any more.
        QCOMPARE(dynamicBoxes(&again)[1]->currentText(), QString("A0"));
        QCOMPARE(again.findChildren<QTabWidget *>().size(), 1);
    }
};
TV_TEST_CLASS(TestAxesGroupPage)

#include "tst_pages.moc"
