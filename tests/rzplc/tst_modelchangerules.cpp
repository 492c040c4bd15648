// The model change offers: which models a project may change to, the QV flags, the
// point choices, the first selection and what counts as no change.
#include "modelchangerules.h"
#include "testregistry.h"

#include <QMap>
#include <QTest>

using namespace modelchange;

// Checks the model change rules as plain functions, without creating a project. Data tables feed
// flagSet, offers and preselection row by row, while the point choices and the no-change rule are
// checked directly. The results depend on each other: a set flag adds a name to the offers, and
// the first selection is an index into that list, so reordering the offers also moves the expected
// indexes.
class TestModelChangeRules : public QObject
{
    Q_OBJECT
private slots:
    void flags_data()
    {
        // The values are wrapped in QByteArray because a bare literal would be stored as a QString
        // and not fit this column.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("yes") << QByteArray("yes") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("FALSE") << QByteArray("FALSE") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("unset") << QByteArray() << false;
    }
    void flags()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, set);
        QCOMPARE(flagSet(value), set);
    }

    void offered_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("qv");
        QTest::addColumn<bool>("qvKnown");
        QTest::addColumn<QStringList>("flags"); // variables set to "1"
        QTest::addColumn<QStringList>("offers");
        const QStringList small{"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "QV35-16"};
        const QStringList large{"RZ50", "RZ52", "RZ60"};
        QTest::newRow("RZ20") << "RZ20" << false << false << QStringList{} << small;
        // The flags are listed with QV20_60 first, yet QV35-32 is expected first: the order of the
        // offers is fixed and does not follow the flags.
        QTest::newRow("RZ20 with two flags")
            << "RZ20" << false << false
            << QStringList{"ui.PLCType.QV.PLC_QV20_60.visible", "ui.PLCType.QV.PLC_QV35_32.visible"}
            << small + QStringList{"QV35-32", "QV20-60"};
        QTest::newRow("RZ40") << "RZ40" << false << false << QStringList{} << large;
        QTest::newRow("RZ52") << "RZ52" << false << false << QStringList{} << large;
        QTest::newRow("QV35-32") << "RZ10" << true << true << QStringList{} << small;
        // RZ30 alone would get the small list. With qv true and qvKnown false there is no offer at
        // all.
        QTest::newRow("unknown QV") << "RZ30" << true << false << QStringList{} << QStringList{};
    }
    void offered()
    {
        QFETCH(QString, model);
        QFETCH(bool, qv);
        QFETCH(bool, qvKnown);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, offers);
        // Answers in place of the real environment, so the result does not depend on the machine.
        // A name not listed gives a null QByteArray, which flagSet counts as not set.
        const EnvReader env = [&flags](const char *name) {
            return flags.contains(QLatin1String(name)) ? QByteArray("1") : QByteArray();
        };
        // The namespace is spelled out because the fetched variable offers hides the function of
        // that name.
        QCOMPARE(modelchange::offers({model, qv, qvKnown}, env), offers);
    }

    void points()
    {
        QCOMPARE(pointChoices("RZ50"), QStringList({"32TD", "60TD"}));
        QCOMPARE(pointChoices("RZ52"), QStringList({"32TD", "60TD"}));
        QCOMPARE(pointChoices("RZ60"), QStringList({"40TD"}));
        QVERIFY(pointsChoosable("RZ50"));
        // RZ52 lists the same two point choices as RZ50 but is not choosable, so the length of the
        // list does not decide this.
        QVERIFY(!pointsChoosable("RZ52"));
        QVERIFY(!pointsChoosable("RZ60"));
    }

    void firstSelection_data()
    {
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<bool>("qv");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("index");
        const QStringList small{"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "QV35-16"};
        QTest::newRow("RZ20") << small << false << "RZ series/RZ20"
                              << "RZ20" << 3;
        // The six small models take indexes 0 to 5, so the added QV35-32 is at 6. The model name
        // RZ10 would have given 0, hence the uid decides for a QV project.
        QTest::newRow("QV35-32 flagged")
            << small + QStringList{"QV35-32"} << true << "QV series/QV35-32"
            << "RZ10" << 6;
        QTest::newRow("QV35-32 not flagged") << small << true << "QV series/QV35-32"
                                             << "RZ10" << 0;
        QTest::newRow("no match") << QStringList{"RZ50", "RZ52", "RZ60"} << false << ""
                                  << "RZ40" << 0;
    }
    void firstSelection()
    {
        QFETCH(QStringList, offers);
        QFETCH(bool, qv);
        QFETCH(QString, uid);
        QFETCH(QString, model);
        QFETCH(int, index);
        QCOMPARE(preselection(offers, qv, uid, model), index);
    }

    void noChange()
    {
        QVERIFY(isNoChange(false, "RZ series/RZ30", "RZ30", "", "RZ30", ""));
        QVERIFY(!isNoChange(false, "RZ series/RZ30", "RZ30", "", "RZ20", ""));
        QVERIFY(isNoChange(false, "RZ series/RZ50", "RZ50", "60TD", "RZ50", "60TD"));
        QVERIFY(!isNoChange(false, "RZ series/RZ50", "RZ50", "60TD", "RZ50", "32TD"));
        // For a QV project the name in the uid is compared, not the model: QV35-32 is no change
        // even with points "32" against "", while picking RZ10 is a change although the stored
        // model is RZ10.
        QVERIFY(isNoChange(true, "QV series/QV35-32", "RZ10", "32", "QV35-32", ""));
        QVERIFY(!isNoChange(true, "QV series/QV35-32", "RZ10", "32", "RZ10", "32"));
    }
};
TV_TEST_CLASS(TestModelChangeRules)

#include "tst_modelchangerules.moc"
