// The controller model object: creation, identity, model-family tests, workbook names.
#include "machinecode.h"
#include "plc.h"
#include "project.h"
#include "rzplctest.h"
#include "testregistry.h"

#include <QSignalSpy>
#include <QTest>

// Exercises the controller model singleton and, in a second class, the project's translation of a
// chosen model and point count into a base model, a point count and an identity text. The tests
// reach the model object through its static functions, set a model, an identity text or a
// connected identity, and compare the answers, in places also those of the free functions that
// speak for the current object. Tables in the _data slots feed the slot of the same name one row
// at a time. Since creating a second time returns the existing object, each class destroys its
// singleton in cleanup; otherwise one row's model would leak into the next.
class TestControllerModel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row as well as after each plain test. Some tests have
    // destroyed the object themselves or never got one, so it depends on destroyInstance accepting
    // that nothing exists.
    void cleanup() { specificPLC::destroyInstance(); }

    // Sorts creation codes into three groups: names that are kept as the model, codes that are
    // translated to another model, and texts for which no object may be created.
    void creation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("model"); // empty: nothing is created
        // These codes come back unchanged from getModel. NONE is among them: it yields a real
        // object, which is why later tests can use it as a neutral start before they call
        // setModel.
        for (const char *m :
             {"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ50", "RZ52", "RZ60", "NONE"})
            QTest::newRow(m) << QString(m) << QString(m);
        // These six codes all create an RZ30, so after creation getModel no longer tells which of
        // them was given.
        for (const char *c : {"VL408", "VL409", "RZC7", "RZC8", "RZC5", "RZC6"})
            QTest::newRow(c) << QString(c) << QString("RZ30");
        // Matching is exact: "rz10" fails on case and "RZ10 " on its trailing space. The empty
        // code gets the row name "empty" so that it can be recognised in the output.
        for (const char *bad : {"RZ40", "rz10", "", "QV30", "RZ10 "})
            QTest::newRow(*bad ? bad : "empty") << QString(bad) << QString();
    }
    void creation()
    {
        QFETCH(QString, code);
        QFETCH(QString, model);
        specificPLC *plc = specificPLC::createInstance(code);
        // Holds for refused codes as well: there both sides are null, so a failed creation leaves
        // no object behind.
        QCOMPARE(specificPLC::instance(), plc);
        // An empty expected model marks a refused code. The free family test must then answer
        // false without an object to ask.
        if (model.isEmpty()) {
            QVERIFY(!plc);
            QVERIFY(!isRZ30Class());
            return;
        }
        QVERIFY(plc);
        QCOMPARE(plc->getModel(), model);
        QCOMPARE(plc->capabilities().model, model); // built at construction already
        QVERIFY(plc->getPLCUID().isEmpty());
        QVERIFY(plc->machineCodeGenerator());
        QCOMPARE(plc->linkTypes(), 5);
        // NONE included, every accepted code starts with an empty register list, so code that
        // looks up registers can't rely on creation alone to fill it.
        QVERIFY(plc->registers().isEmpty()); // nothing is read at construction
        // A second creation returns the first object unchanged.
        QCOMPARE(specificPLC::createInstance("RZ60"), plc);
        // Asking for RZ60 must not have altered the object. An object created as RZ10, for
        // example, still says RZ10; in the RZ60 row itself just the pointer comparison above can
        // tell.
        QCOMPARE(plc->getModel(), model);
        specificPLC::destroyInstance();
        QVERIFY(!specificPLC::instance());
        specificPLC::destroyInstance(); // harmless
    }

    // Each row gives a model, an identity text and one character per family test, counted from 0
    // at the left. "11100000000000" for RZ15 thus means that tests 0, 1 and 2 hold: it is RZ15, in
    // the RZ10 series and in the RZ30 class.
    void familyTests_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uid");
        // Expected results, in this order: RZ15, RZ10Series, RZ30Class, RZ50Series,
        // RZ50OrRZ60, RZ60, QVSeries, 35_16, 35, 30, 20, 20OrQV35_16, 20_32, 20_60.
        QTest::addColumn<QString>("bits");
        QTest::newRow("RZ10") << "RZ10"
                              << "RZ series/RZ10"
                              << "01100000000000";
        QTest::newRow("RZ12") << "RZ12"
                              << "RZ series/RZ12"
                              << "01100000000000";
        QTest::newRow("RZ15") << "RZ15"
                              << "RZ series/RZ15"
                              << "11100000000000";
        // RZ20 keeps the RZ30 class (position 2) but, unlike RZ10, RZ12 and RZ15, is outside the
        // RZ10 series (position 1).
        QTest::newRow("RZ20") << "RZ20"
                              << "RZ series/RZ20"
                              << "00100000000000";
        QTest::newRow("RZ30") << "RZ30"
                              << ""
                              << "00100000000000";
        QTest::newRow("RZ50") << "RZ50"
                              << "RZ series/RZ50"
                              << "00011000000000";
        // RZ52 belongs to the RZ50 series (position 3) yet fails the RZ50-or-RZ60 test (position
        // 4), so the two tests can't be swapped for one another.
        QTest::newRow("RZ52") << "RZ52"
                              << "RZ series/RZ52"
                              << "00010000000000";
        QTest::newRow("RZ60") << "RZ60"
                              << "RZ series/RZ60"
                              << "00011100000000";
        QTest::newRow("NONE") << "NONE"
                              << ""
                              << "00000000000000";
        // A QV controller has an RZ base model plus an identity text, and both count. Here
        // position 2 comes with RZ30, while 6, 7 and 11 come with the text. Position 8, the plain
        // 35 test, stays 0: QV35-16 is not counted there.
        QTest::newRow("QV35-16") << "RZ30"
                                 << "QV series/QV35-16"
                                 << "00100011000100";
        // With the 32-point name, position 8 is set and 7 is not, the reverse of QV35-16. The base
        // model RZ10 also adds position 1.
        QTest::newRow("QV35-32") << "RZ10"
                                 << "QV series/QV35-32"
                                 << "01100010100000";
        QTest::newRow("QV30-60") << "RZ30"
                                 << "QV series/QV30-60"
                                 << "00100010010000";
        // The two QV20 rows share positions 10 and 11 and differ in the last two: 20_32 sets
        // position 12, 20_60 sets position 13.
        QTest::newRow("QV20-32") << "RZ30"
                                 << "QV series/QV20-32"
                                 << "00100010001110";
        QTest::newRow("QV20-60") << "RZ30"
                                 << "QV series/QV20-60"
                                 << "00100010001101";
        // The text holds both the series and the model name but in the wrong order, so no QV test
        // may hold and the row gives the same bits as a plain RZ30.
        QTest::newRow("QV name without the series") << "RZ30"
                                                    << "QV35-16/QV series"
                                                    << "00100000000000";
        // The series name is matched with its case: "qv series" leaves just the RZ30 class bit.
        QTest::newRow("series in lower case") << "RZ30"
                                              << "qv series/QV30-32"
                                              << "00100000000000";
    }
    void familyTests()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        QFETCH(QString, bits);
        // Starting from NONE and then calling setModel lets a row combine any model with any
        // identity text, which the creation code alone does not allow.
        QVERIFY(specificPLC::createInstance("NONE"));
        specificPLC::instance()->setModel(model, uid);
        // The order must be that of the bits column, because the loop below pairs the two by
        // index. A new family test needs a place here, in freeForms and in every row.
        const bool members[] = {
            specificPLC::instance()->isRZ15(),
            specificPLC::instance()->isRZ10Series(),
            specificPLC::instance()->isRZ30Class(),
            specificPLC::instance()->isRZ50Series(),
            specificPLC::instance()->isRZ50OrRZ60(),
            specificPLC::instance()->isRZ60(),
            specificPLC::instance()->isQVSeries(),
            specificPLC::instance()->isQVSeries_35_16(),
            specificPLC::instance()->isQVSeries_35(),
            specificPLC::instance()->isQVSeries_30(),
            specificPLC::instance()->isQVSeries_20(),
            specificPLC::instance()->isQV20OrQV35_16(),
            specificPLC::instance()->isQVSeries_20_32(),
            specificPLC::instance()->isQVSeries_20_60(),
        };
        // The same tests as free functions, in the same order, so that index i means one question
        // in both arrays.
        const bool freeForms[] = {
            isRZ15(),           isRZ10Series(),     isRZ30Class(),   isRZ50Series(),
            isRZ50OrRZ60(),     isRZ60(),           isQVSeries(),    isQVSeries_35_16(),
            isQVSeries_35(),    isQVSeries_30(),    isQVSeries_20(), isQV20OrQV35_16(),
            isQVSeries_20_32(), isQVSeries_20_60(),
        };
        // The length of the row's text sets the number of checks: a text shorter than 14
        // characters would leave tests unchecked, a longer one would read past the arrays.
        for (int i = 0; i < bits.size(); ++i) {
            // Gives the failing position in the message; "test 8", for instance, is isQVSeries_35.
            const QByteArray what = "test " + QByteArray::number(i);
            QVERIFY2(members[i] == (bits.at(i) == '1'), what);
            QVERIFY2(freeForms[i] == members[i], what);
        }
        specificPLC::destroyInstance();
        // Callers may ask the free functions with no controller model at all; the answer is then
        // false rather than a crash on a null object.
        QVERIFY(!isRZ30Class() && !isRZ50Series() && !isQVSeries() && !isRZ60());
    }

    // The capability record of every model the project knows, and the family tests each
    // capability stands for: callers that asked the family now ask the capability.
    void capabilities_data()
    {
        QTest::addColumn<QString>("model"); // "-": no controller model object
        QTest::addColumn<QString>("uid");
        // In this order: function-block programs (also constant pool, function-block
        // workbook, motion symbol table), interrupt pointer in the name (also annotations in
        // the program capacity), CAM tables, axis configuration, local and remote axes,
        // module configuration, IP change needs a restart.
        QTest::addColumn<QString>("bits");
        QTest::addColumn<int>("ethernetPorts");
        // Without an object the record is the same as for NONE: interrupt pointer in the name
        // (position 1), module configuration (position 5) and one Ethernet port. So no object does
        // not mean that every capability is off.
        QTest::newRow("no model object") << "-"
                                         << ""
                                         << "0100010" << 1;
        QTest::newRow("NONE") << "NONE"
                              << ""
                              << "0100010" << 1;
        QTest::newRow("RZ10") << "RZ10"
                              << "RZ series/RZ10"
                              << "0100000" << 1;
        QTest::newRow("RZ12") << "RZ12"
                              << "RZ series/RZ12"
                              << "0100000" << 1;
        QTest::newRow("RZ15") << "RZ15"
                              << "RZ series/RZ15"
                              << "0100000" << 1;
        // RZ20 regains module configuration (position 5), which the three RZ10 series models above
        // lack.
        QTest::newRow("RZ20") << "RZ20"
                              << "RZ series/RZ20"
                              << "0100010" << 1;
        QTest::newRow("RZ30") << "RZ30"
                              << ""
                              << "0100010" << 1;
        QTest::newRow("RZ50") << "RZ50"
                              << "RZ series/RZ50"
                              << "1011010" << 1;
        // Compared with RZ50, only the CAM tables (position 2) are missing; function-block
        // programs and axis configuration stay.
        QTest::newRow("RZ52") << "RZ52"
                              << "RZ series/RZ52"
                              << "1001010" << 1;
        // The one row with local and remote axes (position 4) and with two Ethernet ports.
        QTest::newRow("RZ60") << "RZ60"
                              << "RZ series/RZ60"
                              << "1011110" << 2;
        // The base model RZ30 has module configuration, but the QV35-16 identity removes it and
        // adds the restart after an IP change, turning "0100010" into "0100001".
        QTest::newRow("QV35-16") << "RZ30"
                                 << "QV series/QV35-16"
                                 << "0100001" << 1;
        QTest::newRow("QV35-32") << "RZ10"
                                 << "QV series/QV35-32"
                                 << "0100000" << 1;
        QTest::newRow("QV35-60") << "RZ10"
                                 << "QV series/QV35-60"
                                 << "0100000" << 1;
        QTest::newRow("QV30-60") << "RZ30"
                                 << "QV series/QV30-60"
                                 << "0100010" << 1;
        // QV20 also needs the restart but, unlike QV35-16, keeps module configuration, so
        // positions 5 and 6 are both set.
        QTest::newRow("QV20-32") << "RZ30"
                                 << "QV series/QV20-32"
                                 << "0100011" << 1;
        QTest::newRow("QV20-60") << "RZ30"
                                 << "QV series/QV20-60"
                                 << "0100011" << 1;
        QTest::newRow("QV name without the series") << "RZ30"
                                                    << "QV35-16/QV series"
                                                    << "0100010" << 1;
    }
    void capabilities()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        QFETCH(QString, bits);
        QFETCH(int, ethernetPorts);
        // The "-" row creates nothing, so the calls below run with no object and must fall back to
        // default answers.
        if (model != QLatin1String("-")) {
            QVERIFY(specificPLC::createInstance("NONE"));
            specificPLC::instance()->setModel(model, uid);
            QCOMPARE(specificPLC::instance()->capabilities().model, model);
        }
        // Taken by value. The end of this test depends on that: it changes the model and expects
        // this copy to keep the old one.
        const ControllerCapabilities c = controllerCapabilities();
        QCOMPARE(c.model, model == QLatin1String("-") ? QString() : model);
        // Seven characters answer for ten fields: position 0 stands for four of them and position
        // 1 for two, so those fields can't differ within a group without a new column.
        const bool expected[] = {bits.at(0) == '1', bits.at(1) == '1', bits.at(2) == '1',
                                 bits.at(3) == '1', bits.at(4) == '1', bits.at(5) == '1',
                                 bits.at(6) == '1'};
        QCOMPARE(c.functionBlockPrograms, expected[0]);
        QCOMPARE(c.constantPool, expected[0]);
        QCOMPARE(c.functionBlockInstructionWorkbook, expected[0]);
        QCOMPARE(c.motionSymbolTable, expected[0]);
        QCOMPARE(c.interruptPointerInName, expected[1]);
        QCOMPARE(c.annotationsInProgramCapacity, expected[1]);
        QCOMPARE(c.camTables, expected[2]);
        QCOMPARE(c.axisConfig, expected[3]);
        QCOMPARE(c.localAndRemoteAxes, expected[4]);
        QCOMPARE(c.moduleConfig, expected[5]);
        QCOMPARE(c.ipChangeNeedsRestart, expected[6]);
        QCOMPARE(c.ethernetPorts, ethernetPorts);

        // The family tests the capabilities replace, on the same model.
        QCOMPARE(c.functionBlockPrograms, isRZ50Series());
        // The negation also covers the case without an object: isRZ50Series is then false, and the
        // capability is true, as the "-" row expects.
        QCOMPARE(c.interruptPointerInName, !isRZ50Series());
        QCOMPARE(c.camTables, isRZ50OrRZ60());
        QCOMPARE(c.axisConfig, isRZ50Series());
        QCOMPARE(c.localAndRemoteAxes, isRZ60());
        QCOMPARE(c.ethernetPorts, isRZ60() ? 2 : 1);
        // Two separate reasons switch module configuration off. QV35-32 loses it through its base
        // model RZ10, while QV35-16, based on RZ30, loses it through its identity text.
        QCOMPARE(c.moduleConfig, !isRZ10Series() && !isQVSeries_35_16());
        QCOMPARE(c.ipChangeNeedsRestart, isQV20OrQV35_16());

        // Built once: the record a caller took stays as it was when the model changes,
        // and the object answers with the new model's record.
        if (specificPLC *plc = specificPLC::instance()) {
            // In the RZ50 row, for example, c.model must still read RZ50 after this call, while a
            // fresh request reports the local and remote axes of an RZ60.
            plc->setModel(QStringLiteral("RZ60"), QString());
            QCOMPARE(c.model, model);
            QVERIFY(controllerCapabilities().localAndRemoteAxes);
            specificPLC::destroyInstance();
            // Once the object is destroyed the RZ60 record must not linger: the next request gets
            // the default record with an empty model.
            QVERIFY(!controllerCapabilities().functionBlockPrograms);
            QVERIFY(controllerCapabilities().model.isEmpty());
        }
    }

    // Rows sit on both sides of the version at which firmware counts as new. The limit depends on
    // the model: v1.10 is new for an RZ10, while v1.34 is still old for an RZ20.
    void firmware_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("RZ10 v1.06") << "RZ10"
                                    << "v1.06"
                                    << ""
                                    << "" << false;
        QTest::newRow("RZ10 v1.07") << "RZ10"
                                    << "v1.07"
                                    << ""
                                    << "" << true;
        // Compared as text with v1.07, the first difference is '1' against '0', so v1.10 ranks
        // higher. Under such a comparison a version like v1.9 would rank above v1.10 too.
        QTest::newRow("RZ10 v1.10 compares as text") << "RZ10"
                                                     << "v1.10"
                                                     << ""
                                                     << "" << true;
        QTest::newRow("RZ20 v1.34") << "RZ20"
                                    << "v1.34"
                                    << ""
                                    << "" << false;
        QTest::newRow("RZ20 v1.35") << "RZ20"
                                    << "v1.35"
                                    << ""
                                    << "" << true;
        // As text v1.2 is below v1.35, because '2' sorts before '3'; the shorter text does not
        // matter.
        QTest::newRow("RZ30 v1.2") << "RZ30"
                                   << "v1.2"
                                   << ""
                                   << "" << false;
        QTest::newRow("RZ30 v1.35") << "RZ30"
                                    << "v1.35"
                                    << ""
                                    << "" << true;
        // An RZ50 counts as new even with an empty version.
        QTest::newRow("RZ50 any") << "RZ50"
                                  << ""
                                  << ""
                                  << "" << true;
        // With type name QV30 and 32 points even v0.01 is new. The next row, whose points are
        // empty, is not new at v1.00.
        QTest::newRow("QV30 32 points") << "RZ10"
                                        << "v0.01"
                                        << "QV30"
                                        << "32" << true;
        QTest::newRow("QV35 without points") << "RZ10"
                                             << "v1.00"
                                             << "QV35"
                                             << "" << false;
        QTest::newRow("QV20 60 points") << "RZ30"
                                        << "v1.00"
                                        << "QV20-60"
                                        << "60" << true;
    }
    void firmware()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, typeName);
        QFETCH(QString, points);
        QFETCH(bool, isNew);
        specificPLC *plc = specificPLC::createInstance("NONE");
        // Before a controller reports itself the connected model and version are empty. They are
        // kept apart from the model the object was created with, which is NONE here.
        QVERIFY(plc->connectedModel().isEmpty() && plc->connectedVersion().isEmpty());
        // All four arguments are texts, so a swapped pair would still compile; the order is model,
        // version, type name, points.
        plc->setConnectedIdentity(model, version, typeName, points);
        QCOMPARE(plc->isNewPLCFirmware(), isNew);
        QCOMPARE(plc->connectedTypeName(), typeName);
        QCOMPARE(plc->connectedPoints(), points);
    }

    // Walks one object through the states that decide the answer: no identity, v1.07 just below
    // the limit, v1.08 on it, and finally another model.
    void newRZ60Series()
    {
        specificPLC *plc = specificPLC::createInstance("RZ60");
        QVERIFY(!plc->isNewRZ60Series()); // no version reported yet
        plc->setConnectedIdentity("RZ60", "v1.07", "", "");
        QVERIFY(!isNewRZ60Series());
        plc->setConnectedIdentity("RZ60", "v1.08", "", "");
        QVERIFY(isNewRZ60Series());
        // The version limit alone is not enough: after v1.08 gave true, setting the model to NONE
        // must turn the answer to false.
        plc->setModel("NONE", "");
        QVERIFY(!isNewRZ60Series());
    }

    // The word column is the part shared by both workbook names. It is the model, unless the
    // identity text names a known QV model within the QV series; then that name is used without
    // its point count.
    void workbookNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("word");
        QTest::newRow("RZ10") << "RZ10"
                              << "RZ series/RZ10"
                              << "RZ10";
        QTest::newRow("RZ52") << "RZ52"
                              << "RZ series/RZ52"
                              << "RZ52";
        // "QV series/QV35-32" gives QV35, hence INS_QV35.xls and QV35.xls, although the base model
        // is RZ10.
        QTest::newRow("QV35") << "RZ10"
                              << "QV series/QV35-32"
                              << "QV35";
        QTest::newRow("QV35-16 on RZ30") << "RZ30"
                                         << "QV series/QV35-16"
                                         << "QV35";
        QTest::newRow("QV30") << "RZ30"
                              << "QV series/QV30-60"
                              << "QV30";
        QTest::newRow("QV20") << "RZ30"
                              << "QV series/QV20-32"
                              << "QV20";
        // An unknown name in the QV series falls back to the base model, so the result is
        // INS_RZ30.xls and not a name made from QV99.
        QTest::newRow("QV series without a known model") << "RZ30"
                                                         << "QV series/QV99"
                                                         << "RZ30";
        // QV35 counts only together with its series: under "RZ series" the model RZ52 decides.
        QTest::newRow("QV name outside the series") << "RZ52"
                                                    << "RZ series/QV35"
                                                    << "RZ52";
        // createInstance refuses RZ40, but setModel accepts it and the names are built from the
        // text as given.
        QTest::newRow("RZ40") << "RZ40"
                              << "RZ series/RZ40"
                              << "RZ40";
    }
    void workbookNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, uid);
        QFETCH(QString, word);
        specificPLC *plc = specificPLC::createInstance("NONE");
        plc->setModel(model, uid);
        QCOMPARE(plc->getModel(), model);
        QCOMPARE(plc->getPLCUID(), uid);
        QCOMPARE(plc->instructionWorkbookName(), "INS_" + word + ".xls");
        QCOMPARE(plc->configWorkbookName(), word + ".xls");
    }

    // Fixes what callers get from an object for which no workbook has been read: usable serial
    // defaults, and otherwise empty or untouched results.
    void defaultsBeforeAnyWorkbook()
    {
        specificPLC *plc = specificPLC::createInstance("NONE");
        QCOMPARE(rzplctest::serialSettings(plc), QStringList({"9600", "8", "EVEN", "1"}));
        // A starting entry shows that the two calls neither clear the list nor add to it when
        // there is nothing to report.
        QStringList list{"kept"};
        plc->supportedBaudRates(list);
        plc->modelSerialPorts(list);
        QCOMPARE(list, QStringList{"kept"});
        QString protocols = "untouched";
        // With no ports known the return value is 0 and the output text is not written, so a
        // caller must look at the return value before using the text.
        QCOMPARE(plc->portProtocols("COM0", protocols), 0);
        QCOMPARE(protocols, QString("untouched"));
        QVERIFY(!plc->findRegister("X", 1));
        QVERIFY(plc->machineCodeGenerator()->machineCodes().isEmpty());
        QVERIFY(!plc->recoverFlag());
        plc->setRecoverFlag(true);
        QVERIFY(plc->recoverFlag());
        QCOMPARE(plc->pwdFlag(), 0);
        QVERIFY(!plc->restartRequested());
    }

    void modelList()
    {
        QStringList models{"kept"};
        // The names are appended, so a caller that wants just the models must pass an empty list.
        // NONE can be created but is not offered here.
        plcModelList(models);
        QCOMPARE(models, (QStringList{"kept", "RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "RZ50",
                                      "RZ52", "RZ60"}));
    }

    void signalsBySignature()
    {
        // Receivers connect to these by signature.
        specificPLC *plc = specificPLC::createInstance("NONE");
        // Connections made by signature text are resolved at run time, so a renamed signal or
        // changed argument type would still compile and then fail to connect. indexOfSignal
        // returns -1 for an unknown signature and expects the normalized form, which is why
        // "int,int,QString" has no spaces.
        for (const char *sig : {"currentStatus(QStringList)", "readIpInfo(QStringList)",
                                "signalReadData(QStringList)", "updateRom(QStringList)",
                                "moduleOfflineData(QStringList)", "passwordInfo(QString)",
                                "faultDiagnosisData(QStringList)", "monitorPdoData(QStringList)",
                                "faultCode(int,int,QString)"})
            QVERIFY2(plc->metaObject()->indexOfSignal(sig) >= 0, sig);
    }
};
TV_TEST_CLASS(TestControllerModel)

class TestProjectModel : public QObject
{
    Q_OBJECT
private slots:
    // Keeps a project from one row out of the next; singleton() also begins by requiring that none
    // exists.
    void cleanup() { project::destroyInstance(); }

    void singleton()
    {
        QVERIFY(!project::instance());
        project::createInstance();
        project *first = project::instance();
        QVERIFY(first);
        // A second creation must keep the open project; replacing it would leave pointers such as
        // first dangling.
        project::createInstance();
        QCOMPARE(project::instance(), first);
        // QString tells an empty text from a null one. A new project's type must be the empty,
        // non-null kind, so that code testing isNull does not take it for missing.
        QVERIFY(first->plcType().isEmpty() && !first->plcType().isNull());
        project::destroyInstance();
        QVERIFY(!project::instance());
    }

    // The inputs are the chosen model name and a point count; the other three columns are what the
    // project stores from them. QV names are split into a base model and a point count, and RZ
    // names stay whole.
    void setPLCModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pointCount");
        QTest::addColumn<QString>("uid");
        QTest::newRow("QV35-32") << "QV35-32"
                                 << ""
                                 << "RZ10"
                                 << "32"
                                 << "QV series/QV35-32";
        // The count in the name wins: 60 is passed in, but QV35-16 stores 16. The size also
        // selects the base model, RZ30 here against RZ10 for QV35-32.
        QTest::newRow("QV35-16") << "QV35-16"
                                 << "60"
                                 << "RZ30"
                                 << "16"
                                 << "QV series/QV35-16";
        QTest::newRow("QV20-60") << "QV20-60"
                                 << ""
                                 << "RZ30"
                                 << "60"
                                 << "QV series/QV20-60";
        // RZ52 discards the given 60, while RZ50 and RZ60 below keep theirs.
        QTest::newRow("RZ52 drops points") << "RZ52"
                                           << "60"
                                           << "RZ52"
                                           << ""
                                           << "RZ series/RZ52";
        // The point count is kept as text, suffix included, so "60TD" can't be treated as a plain
        // number.
        QTest::newRow("RZ50 keeps points") << "RZ50"
                                           << "60TD"
                                           << "RZ50"
                                           << "60TD"
                                           << "RZ series/RZ50";
        QTest::newRow("RZ60 keeps points") << "RZ60"
                                           << "32"
                                           << "RZ60"
                                           << "32"
                                           << "RZ series/RZ60";
    }
    void setPLCModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, points);
        QFETCH(QString, type);
        QFETCH(QString, pointCount);
        QFETCH(QString, uid);
        project::createInstance();
        project::instance()->setPLCModel(model, points);
        // Type and identity text belong together: a QV35-32 yields RZ10 and "QV series/QV35-32",
        // the same pair the family tests above pass to setModel. The type alone could not be told
        // from a real RZ10.
        QCOMPARE(project::instance()->plcType(), type);
        QCOMPARE(project::instance()->pointCount(), pointCount);
        QCOMPARE(project::instance()->plcUID(), uid);
    }
};
TV_TEST_CLASS(TestProjectModel)

#include "tst_controllermodel.moc"
