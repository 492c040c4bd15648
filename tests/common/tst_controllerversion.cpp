// The controller identity type: firmware texts as the controller reports them, their
// numeric order, and the model rules built on them.
#include "controllerversion.h"
#include "testregistry.h"

#include <QTest>

using tv::ControllerModel;
using tv::FirmwareVersion;

// Checks how firmware texts turn into comparable versions, and how model codes and those versions
// decide what a controller counts as. Each slot ending in _data fills a table, and Qt Test runs
// the slot of the matching name once per row. The tests build on each other's subject: parsing
// gives the version, ordering compares its numbers, and the firmware rules apply such comparisons
// per model. A text that cannot be parsed still gives a usable object, an invalid version that
// sorts below the valid ones, and several rules depend on that.
class TestControllerVersion : public QObject
{
    Q_OBJECT
private slots:
    // Refused texts share one outcome: major -1 and an empty canonical text. Their minor column is
    // a filler that parse() does not compare.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("v1.07") << "v1.07" << true << 1 << 7 << "v1.07";
        QTest::newRow("v1.08") << "v1.08" << true << 1 << 8 << "v1.08";
        QTest::newRow("v1.09") << "v1.09" << true << 1 << 9 << "v1.09";
        QTest::newRow("v1.28") << "v1.28" << true << 1 << 28 << "v1.28";
        QTest::newRow("v1.35") << "v1.35" << true << 1 << 35 << "v1.35";
        QTest::newRow("v2.00") << "v2.00" << true << 2 << 0 << "v2.00";
        QTest::newRow("v2.18") << "v2.18" << true << 2 << 18 << "v2.18";
        // Two digits are the least width of the minor when printed, not the limit: 100 stays 100.
        QTest::newRow("three-digit minor") << "v1.100" << true << 1 << 100 << "v1.100";
        // The minor is a number, not a decimal fraction: "v1.3" means minor 3, which prints as
        // v1.03 and not as v1.30.
        QTest::newRow("one-digit minor") << "v1.3" << true << 1 << 3 << "v1.03";
        // Blanks around the text and the case of the V do not matter, but a blank inside the
        // number, as in a row below, is refused.
        QTest::newRow("upper-case V and blanks") << " V1.35 " << true << 1 << 35 << "v1.35";
        QTest::newRow("no v") << "1.35" << true << 1 << 35 << "v1.35";
        QTest::newRow("empty") << "" << false << -1 << 0 << "";
        QTest::newRow("v only") << "v" << false << -1 << 0 << "";
        QTest::newRow("no minor") << "v1" << false << -1 << 0 << "";
        QTest::newRow("empty minor") << "v1." << false << -1 << 0 << "";
        QTest::newRow("empty major") << "v.35" << false << -1 << 0 << "";
        // Trailing characters spoil the whole text; the part that looks like a version is not
        // kept.
        QTest::newRow("letter suffix") << "v1.01b" << false << -1 << 0 << "";
        QTest::newRow("three parts") << "v1.35.2" << false << -1 << 0 << "";
        QTest::newRow("negative") << "v-1.35" << false << -1 << 0 << "";
        QTest::newRow("inner blank") << "v1. 35" << false << -1 << 0 << "";
        QTest::newRow("too many digits") << "v1.999999" << false << -1 << 0 << "";
        QTest::newRow("garbage") << "\x01\xff" << false << -1 << 0 << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, canonical);
        const FirmwareVersion v = FirmwareVersion::fromText(text);
        QCOMPARE(v.isValid(), valid);
        // Compared for refused texts too, because major -1 is what places an invalid version
        // before v0.00.
        QCOMPARE(v.majorVersion(), major);
        if (valid)
            QCOMPARE(v.minorVersion(), minor);
        QCOMPARE(v.toString(), canonical);
    }

    void order_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::newRow("v1.06 < v1.07") << "v1.06"
                                       << "v1.07";
        QTest::newRow("v1.07 < v1.08") << "v1.07"
                                       << "v1.08";
        QTest::newRow("v1.09 < v1.10") << "v1.09"
                                       << "v1.10";
        QTest::newRow("v1.34 < v1.35") << "v1.34"
                                       << "v1.35";
        // Compared as text, "v1.100" would come before "v1.35"; as numbers, 35 is less than 100.
        QTest::newRow("v1.35 < v1.100 (numbers, not texts)") << "v1.35"
                                                             << "v1.100";
        QTest::newRow("v1.9 < v1.10 (numbers, not texts)") << "v1.9"
                                                           << "v1.10";
        QTest::newRow("v1.99 < v2.00") << "v1.99"
                                       << "v2.00";
        // The major is compared as a number as well: 2 is less than 10, although "v10.00" sorts
        // first as text.
        QTest::newRow("v2.18 < v10.00") << "v2.18"
                                        << "v10.00";
        // An absent version differs from version zero and lies below it.
        QTest::newRow("empty < v0.00") << ""
                                       << "v0.00";
        // If the reader stopped at the "x", both sides would be v1.07 and the strict comparison
        // would fail.
        QTest::newRow("malformed < v1.07") << "v1.07x"
                                           << "v1.07";
    }
    void order()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        const FirmwareVersion a = FirmwareVersion::fromText(older);
        const FirmwareVersion b = FirmwareVersion::fromText(newer);
        // The checks go through the operators in both directions, so an operator that contradicts
        // the others shows up.
        QVERIFY(a < b);
        QVERIFY(b > a);
        QVERIFY(a <= b && !(a >= b));
        QVERIFY(a != b);
        QVERIFY(!(b < a));
    }

    void equalityAndCodes()
    {
        QCOMPARE(FirmwareVersion::fromText("v1.3"), FirmwareVersion::fromText("v1.03"));
        QVERIFY(FirmwareVersion::fromText("v1.35") <= FirmwareVersion(1, 35));
        QVERIFY(FirmwareVersion::fromText("v1.35") >= FirmwareVersion(1, 35));
        // Two refused texts give equal versions whatever they said, so equality alone does not
        // show that a version is known.
        QCOMPARE(FirmwareVersion::fromText(""), FirmwareVersion::fromText("junk"));
        // Identification codes: thousands are the type index.
        QCOMPARE(FirmwareVersion::fromCode(1107).toString(), QStringLiteral("v1.07"));
        // Without its thousands, 2108 leaves 108: the hundreds give major 1 and the remainder
        // minor 8. The type digit 2 does not reach the version.
        QCOMPARE(FirmwareVersion::fromCode(2108).toString(), QStringLiteral("v1.08"));
        QCOMPARE(FirmwareVersion::fromCode(2135).toString(), QStringLiteral("v1.35"));
        // Code 0 gives a printable v0.00; only the negative code below is shown to give an invalid
        // version.
        QCOMPARE(FirmwareVersion::fromCode(0).toString(), QStringLiteral("v0.00"));
        QVERIFY(!FirmwareVersion::fromCode(-1).isValid());
    }

    // The firmware rules of the model: old password protocol, RZ50-class layout, new RZ60.
    void firmwareRules_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("oldFirmware");
        QTest::addColumn<bool>("rz50Layout");
        QTest::addColumn<bool>("newRZ60");
        // The rows come in pairs around each limit: for RZ10 the old firmware ends between v1.06
        // and v1.07, for RZ20 between v1.34 and v1.35.
        QTest::newRow("RZ10 v1.06") << "RZ10"
                                    << "v1.06" << true << false << false;
        QTest::newRow("RZ10 v1.07") << "RZ10"
                                    << "v1.07" << false << false << false;
        // A missing version sorts below the limit, so this RZ10 counts as old.
        QTest::newRow("RZ10 no version") << "RZ10"
                                         << "" << true << false << false;
        QTest::newRow("RZ20 v1.34") << "RZ20"
                                    << "v1.34" << true << false << false;
        QTest::newRow("RZ20 v1.35") << "RZ20"
                                    << "v1.35" << false << false << false;
        QTest::newRow("RZ30 v1.20") << "RZ30"
                                    << "v1.20" << true << false << false;
        QTest::newRow("RZ30 v1.35") << "RZ30"
                                    << "v1.35" << false << false << false;
        // Minor 100 is above 35, so this is not old firmware; a comparison of texts would say the
        // opposite.
        QTest::newRow("RZ30 v1.100") << "RZ30"
                                     << "v1.100" << false << false << false;
        QTest::newRow("RZ30 v2.18") << "RZ30"
                                    << "v2.18" << false << false << false;
        // Even v1.00 is not old here, so a low version number does not decide without the model.
        QTest::newRow("RZ15 v1.00") << "RZ15"
                                    << "v1.00" << false << false << false;
        QTest::newRow("RZ50 v1.08") << "RZ50"
                                    << "v1.08" << false << false << false;
        QTest::newRow("RZ50 v1.09") << "RZ50"
                                    << "v1.09" << false << false << false;
        // The layout changes with v1.10 on this model; v1.09 in the row above still lacks it.
        QTest::newRow("RZ50 v1.10") << "RZ50"
                                    << "v1.10" << false << true << false;
        QTest::newRow("RZ52 v1.09") << "RZ52"
                                    << "v1.09" << false << false << false;
        QTest::newRow("RZ52 v2.00") << "RZ52"
                                    << "v2.00" << false << true << false;
        QTest::newRow("RZ52 v1.100") << "RZ52"
                                     << "v1.100" << false << true << false;
        // The malformed text gives an invalid version, which stays below the limit, so the layout
        // is not used.
        QTest::newRow("RZ52 malformed") << "RZ52"
                                        << "v1.1x" << false << false << false;
        QTest::newRow("RZ60 v1.07") << "RZ60"
                                    << "v1.07" << false << true << false;
        QTest::newRow("RZ60 v1.08") << "RZ60"
                                    << "v1.08" << false << true << true;
        QTest::newRow("RZ60 v1.09") << "RZ60"
                                    << "v1.09" << false << true << true;
        // RZ60 has the layout with no version known, unlike RZ52 above, but counts as new only
        // from v1.08 on.
        QTest::newRow("RZ60 no version") << "RZ60"
                                         << "" << false << true << false;
    }
    void firmwareRules()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(bool, oldFirmware);
        QFETCH(bool, rz50Layout);
        QFETCH(bool, newRZ60);
        // The text goes through the parser first, so the empty and malformed rows reach the rules
        // as invalid versions.
        const ControllerModel c(model, FirmwareVersion::fromText(firmware));
        QCOMPARE(c.hasOldFirmware(), oldFirmware);
        QCOMPARE(c.usesRZ50Layout(), rz50Layout);
        QCOMPARE(c.isNewRZ60(), newRZ60);
    }

    void series_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>(
            "flags"); // 2 = QV20, 3 = QV30, 5 = QV35, 6 = QV35-16, q = any QV, c = current QV
        // The 16-point type has its own flag: it sets 6 and not 5, so isQV35() is false for it
        // although its series is QV35.
        QTest::newRow("QV35-16") << "QV35-16"
                                 << "QV35" << 16 << "6qc";
        QTest::newRow("QV35-32") << "QV35-32"
                                 << "QV35" << 32 << "5qc";
        // With no point count the points are 0; the series is still recognised, but the controller
        // is not a current one.
        QTest::newRow("QV35 no points") << "QV35"
                                        << "QV35" << 0 << "5q";
        QTest::newRow("QV30-32") << "QV30-32"
                                 << "QV30" << 32 << "3qc";
        // Belonging to a series is not enough to be current: 24 points give no c, while 32 points
        // in the row above do.
        QTest::newRow("QV30-24") << "QV30-24"
                                 << "QV30" << 24 << "3q";
        QTest::newRow("QV20-60") << "QV20-60"
                                 << "QV20" << 60 << "2qc";
        // The digits after the dash are read as one number, 116, so the 16 at its end does not
        // match.
        QTest::newRow("QV35-116 is not a QV35-16") << "QV35-116"
                                                   << "QV35" << 116 << "5q";
        QTest::newRow("uid") << "QV series/QV20-32"
                             << "QV20" << 32 << "2qc";
        // The word "QV" in "QV series" has no digits and is passed over; the first full code,
        // QV35-32, is taken and QV30 is ignored.
        QTest::newRow("first code wins") << "QV series QV35-32 QV30"
                                         << "QV35" << 32 << "5qc";
        // An RZ code fills the series as well, so a non-empty series does not mean a QV
        // controller.
        QTest::newRow("RZ30") << "RZ series/RZ30"
                              << "RZ30" << 0 << "";
        QTest::newRow("no code") << "QV series/"
                                 << "" << 0 << "";
        // Codes are matched with their case, unlike the v of a firmware text.
        QTest::newRow("lower case") << "qv35-16"
                                    << "" << 0 << "";
    }
    void series()
    {
        QFETCH(QString, text);
        QFETCH(QString, series);
        QFETCH(int, points);
        QFETCH(QString, flags);
        const ControllerModel c = ControllerModel::fromText(text);
        QCOMPARE(c.series(), series);
        QCOMPARE(c.points(), points);
        QCOMPARE(c.isQV20(), flags.contains('2'));
        QCOMPARE(c.isQV30(), flags.contains('3'));
        QCOMPARE(c.isQV35(), flags.contains('5'));
        QCOMPARE(c.isQV35_16(), flags.contains('6'));
        // This class joins QV20 with the 16-point QV35, and leaves out the other QV35 types.
        QCOMPARE(c.isQV20Class(), flags.contains('2') || flags.contains('6'));
        QCOMPARE(c.isQV(), flags.contains('q'));
        QCOMPARE(c.isCurrentQv(), flags.contains('c'));
    }

    // fromText() finds a code anywhere, as the rows above show, while fromQvUid() wants "QV
    // series/" in front: a bare QV35-16 or one behind another prefix gives a model that is not QV.
    // isQvUid() looks at the prefix and accepts it with no code after it.
    void qvUidNeedsItsPrefix()
    {
        QVERIFY(ControllerModel::fromQvUid("QV series/QV35-16").isQV35_16());
        QVERIFY(!ControllerModel::fromQvUid("RZ series/QV35-16").isQV());
        QVERIFY(!ControllerModel::fromQvUid("QV35-16").isQV());
        QVERIFY(ControllerModel::isQvUid("QV series/"));
    }

    // The groups overlap without being equal: RZ52 is in both the RZ50 family and the RZ50 series,
    // RZ60 in the series alone, and RZ40 in neither the series nor the RZ30 class.
    void families()
    {
        QVERIFY(ControllerModel("RZ12").isRZ10Series());
        QVERIFY(!ControllerModel("RZ20").isRZ10Series());
        QVERIFY(ControllerModel("RZ20").isRZ30Class());
        QVERIFY(!ControllerModel("RZ50").isRZ30Class());
        QVERIFY(ControllerModel("RZ52").isRZ50Family() && ControllerModel("RZ52").isRZ50Series());
        QVERIFY(!ControllerModel("RZ60").isRZ50Family() && ControllerModel("RZ60").isRZ50Series());
        QVERIFY(!ControllerModel("RZ40").isRZ50Series() && !ControllerModel("RZ40").isRZ30Class());
        // A QV controller keeps the RZ model it reports and the series it is.
        const ControllerModel qv("RZ30", FirmwareVersion::fromText("v1.00"), "QV35", 16);
        // is() answers from the first constructor argument, the QV checks from the series and
        // points given last, so one object satisfies both.
        QVERIFY(qv.is("RZ30") && qv.isQV35_16() && qv.isCurrentQv());
        QVERIFY(
            qv.hasOldFirmware()); // the model rule alone; callers let the QV rule take precedence
    }
};

TV_TEST_CLASS(TestControllerVersion)
#include "tst_controllerversion.moc"
