// The motion enumeration table: its sections per configuration, and the lookups the
// editors ask of it (exact, case- and blank-sensitive).
#include "modelfixture.h"
#include "project.h"
#include "symboltableenum.h"
#include "testregistry.h"

#include <QTest>

namespace {

// The controller model and an open project of that point count, for one table.
class Configuration
{
public:
    // The load result is only stored, so the caller must check loaded() before building a table.
    // The project is opened even when the load failed, which lets the destructor undo both steps
    // without a condition.
    Configuration(const QString &model, const QString &points)
    {
        m_loaded = tvtest::loadShippedModel(model);
        project::createInstance();
        project::instance()->initProject(QStringLiteral("/tmp/x.tvp"), model, 0, points, {});
    }
    // Tears down in reverse order: the project goes first, then the model it was opened with.
    ~Configuration()
    {
        project::destroyInstance();
        tvtest::unloadModel();
    }
    bool loaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

QString cell(const QTableWidget &t, int row, int column)
{
    const QTableWidgetItem *i = t.item(row, column);
    return i ? i->text() : QStringLiteral("<none>");
}

} // namespace

class TestSymbolTableEnum : public QObject
{
    Q_OBJECT
private slots:
    // Each extra axis or group adds one row to the standard 73: 60TD has 4 more axes and 2 more
    // groups (79), RZ60 has 24 and 12 more (109). firstMissing is the axis just past the last one.
    void configurations_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastAxis");
        QTest::addColumn<QString>("lastAxisNote");
        QTest::addColumn<QString>("lastGroup");
        QTest::addColumn<QString>("firstMissing");
        QTest::newRow("standard") << "RZ50"
                                  << "32" << 73 << "Axis8"
                                  << "Imaginary axis"
                                  << "AxisGroup4"
                                  << "Axis9";
        QTest::newRow("60TD") << "RZ50"
                              << "60TD" << 79 << "Axis12"
                              << "Imaginary axis"
                              << "AxisGroup6"
                              << "Axis13";
        QTest::newRow("RZ60") << "RZ60"
                              << "" << 109 << "Axis32"
                              << "Remote axis"
                              << "AxisGroup16"
                              << "Axis33";
    }
    // Runs once per data row. Every expected position is derived from the axis and group counts,
    // so one set of checks serves all three layouts.
    void configurations()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        QFETCH(int, rows);
        QFETCH(QString, lastAxis);
        QFETCH(QString, lastAxisNote);
        QFETCH(QString, lastGroup);
        QFETCH(QString, firstMissing);
        Configuration config(model, points);
        // QSKIP returns from the function, and the destructor of config still closes the project
        // and unloads the model.
        if (!config.loaded())
            QSKIP("shipped workbooks of the model not built in");
        // Declared after config, so the table is destroyed while the project and model still
        // exist.
        symbolTableEnum t(QStringLiteral("MotContSymbol"), nullptr);
        QCOMPARE(t.windowTitle(), QStringLiteral("MotContSymbol"));
        QCOMPARE(t.rowCount(), rows);
        QCOMPARE(t.columnCount(), 3);
        // The counts come from the names: "Axis12" without its first 4 characters gives 12,
        // "AxisGroup6" without its first 9 gives 6.
        const int axes = lastAxis.mid(4).toInt();
        const int groups = lastGroup.mid(9).toInt();
        QCOMPARE(cell(t, 0, 0), QStringLiteral("AXIS_REF_AXISID"));
        QCOMPARE(t.columnSpan(0, 0), 2);
        QVERIFY(t.item(0, 0)->font().bold());
        // The section title takes row 0, so axis n sits in row n.
        QCOMPARE(cell(t, axes, 0), "        " + lastAxis);
        QCOMPARE(cell(t, axes, 1), "K" + lastAxis.mid(4));
        QCOMPARE(cell(t, axes, 2), lastAxisNote);
        // Row axes + 1 lies between the two sections. With 8 axes the group title is in row 10 and
        // the groups fill rows 11 to 14.
        QCOMPARE(cell(t, axes + 2, 0), QStringLiteral("AXIS_REF_AXISGROUPID"));
        QCOMPARE(cell(t, axes + 2 + groups, 0), "        " + lastGroup);
        QCOMPARE(cell(t, axes + 2 + groups, 2), QStringLiteral("<none>"));
        // The fixed row numbers below are those of the standard layout with 8 axes and 4 groups.
        // The shift is 0 there, 4 + 2 = 6 for 60TD and 24 + 12 = 36 for RZ60.
        const int shift = axes - 8 + groups - 4;
        QCOMPARE(cell(t, 16 + shift, 0), QStringLiteral("MC_DIRECTION"));
        QCOMPARE(cell(t, 17 + shift, 0), QStringLiteral("        mcPositiveDirection"));
        QCOMPARE(t.columnSpan(15 + shift, 0), 3); // the separator
        QCOMPARE(cell(t, 69 + shift, 0), QStringLiteral("COORD_SYSTEM"));
        QCOMPARE(cell(t, 71 + shift, 0), QStringLiteral("        mcPolar"));
        // Here the note cell has an item with empty text, unlike the group rows, which have no
        // note item at all.
        QCOMPARE(cell(t, 71 + shift, 2), QString());
        QCOMPARE(cell(t, rows - 1, 0), QStringLiteral("<none>"));
        QCOMPARE(cell(t, rows - 1, 1), QStringLiteral("<none>"));

        QCOMPARE(t.enumValueOfSymbol(lastAxis), "K" + lastAxis.mid(4));
        QCOMPARE(t.enumValueOfSymbol(lastGroup), "K" + lastGroup.mid(9));
        QCOMPARE(t.enumValueOfSymbol(firstMissing), QString());
        QCOMPARE(t.enumValueOfSymbol("Axis8"), QStringLiteral("K8"));
    }

    void lookups()
    {
        Configuration config("RZ50", "32");
        if (!config.loaded())
            QSKIP("shipped workbooks of the model not built in");
        const symbolTableEnum t(QStringLiteral("MotContSymbol"), nullptr);
        // Symbols: exact, the part before the last colon.
        const QList<QPair<QString, QString>> values{
            {"Axis1", "K1"},       {"AXIS1", ""},        {" Axis1", ""},
            {"Axis1:feed", "K1"},  {"Axis1:a:b", ""},    {"   ", ""},
            {"mcPolar ", "K1"},    {"mcPolar", ""},      {"mcRisingEdge", "K3"},
            {"mcBM_Blending", ""}, {"AxisGroup4", "K4"}, {"mcCurrentDirection", "K3"}};
        // The text is cut at the last colon only: "Axis1:a:b" is looked up as "Axis1:a" and finds
        // nothing, while "Axis1:feed" becomes "Axis1".
        for (const auto &v : values)
            QVERIFY2(t.enumValueOfSymbol(v.first) == v.second, qPrintable(v.first));
        QCOMPARE(t.enumValueOfSymbol("mcAcs:x:y"), QString());

        // Values by parameter: the parameter picks the group.
        QCOMPARE(t.enumSymbolOfValue("BufferMode", "K2"), QStringLiteral("mcBM_BlendingLow"));
        QCOMPARE(t.enumSymbolOfValue("SwitchMode", "K0"), QString());
        QCOMPARE(t.enumSymbolOfValue("SwitchMode", "K3"), QStringLiteral("mcRisingEdge"));
        // Several parameter names share the axis group, so K3 means Axis3 for each of them,
        // whereas SwitchMode above turns the same K3 into mcRisingEdge.
        for (const char *axis : {"Master", "RotaryAxis", "AxisId", "FeedAxis", "AxisId2"})
            QCOMPARE(t.enumSymbolOfValue(axis, "K3"), QStringLiteral("Axis3"));
        QCOMPARE(t.enumSymbolOfValue("axisid", "K3"), QString());
        QCOMPARE(t.enumSymbolOfValue("AxisGroupId", "K3"), QStringLiteral("AxisGroup3"));
        QCOMPARE(t.enumSymbolOfValue("ReferenceType", "K1"), QStringLiteral("mcActualValue"));
        QCOMPARE(t.enumSymbolOfValue("MasterValSource", "K0"), QStringLiteral("mcSetValue"));
        QCOMPARE(t.enumSymbolOfValue("TranstionMode", "K0"), QStringLiteral("mcTMNone"));
        QCOMPARE(t.enumSymbolOfValue("TransitionMode", "K0"), QString());

        // The options are appended to what the lists already hold, so "kept" stays in front. An
        // unknown parameter adds nothing: the size remains 1 + 4 = 5.
        QStringList symbols{"kept"}, addresses;
        t.enumOptionsOfParameter("Direction", symbols, addresses);
        QCOMPARE(symbols, (QStringList{"kept", "mcPositiveDirection", "mcShortestWay",
                                       "mcNegativeDirection", "mcCurrentDirection"}));
        QCOMPARE(addresses, (QStringList{"K0", "K1", "K2", "K3"}));
        t.enumOptionsOfParameter("Nothing", symbols, addresses);
        QCOMPARE(symbols.size(), 5);

        // The placeholder texts show whether the outputs were touched: a hit overwrites both, even
        // with an empty note, and a miss leaves both alone. They are set again before the miss
        // because the hit has replaced them.
        QString symbol = "s", note = "n";
        QVERIFY(t.enumSymbolAndNote("CoordSystem", "K0", symbol, note));
        QCOMPARE(symbol, QStringLiteral("mcAcs"));
        QCOMPARE(note, QString());
        symbol = "s", note = "n";
        QVERIFY(!t.enumSymbolAndNote("CoordSystem", "K9", symbol, note));
        QCOMPARE(symbol + note, QStringLiteral("sn"));
        QVERIFY(t.enumSymbolAndNote("Direction", "K1", symbol, note));
        QCOMPARE(note, QStringLiteral("Minimum displacement direction"));
    }
};

TV_TEST_CLASS(TestSymbolTableEnum)
#include "tst_symboltableenum.moc"
