/*
 * Checks the axis records, the section file that stores them, the dialog that edits them and the
 * table of resource usage. The dialogs take the model and the working folder from shared
 * singletons, so these have to be set up before a dialog is constructed and destroyed after the
 * test. The file tests run through memory buffers with written and readBack, or with bytes
 * streamed by hand where an older layout is needed. The dialog tests queue an answer before
 * showAxis, which plays it while the dialog is open, and then compare the axes the dialog holds.
 */
#include "axisconfigdlg.h"
#include "axisrecord.h"
#include "plc.h"
#include "project.h"
#include "resourceusagedlg.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// The pulse count depends on the number, 4009 for axis 9, so records that change places are
// noticed. Axes 1 and 2 are real and the others imaginary, which puts both values of that flag
// into one list.
AxisRecord sample(int number)
{
    AxisRecord r = defaultAxisRecord(number);
    r.pulsesPerRevolution = 4000 + number;
    r.distancePerRevolution = 2.5f;
    r.maxSpeed = 150;
    r.isRotationAxis = true;
    r.isSCurve = true;
    r.reverseLimitInverted = true;
    r.originReturnMode = 7;
    r.originEncoderValue = -12;
    r.targetArrivalSignalValid = true;
    r.isRealAxis = number < 3;
    return r;
}

QByteArray written(const QList<AxisRecord> &axes, const QString &password, bool rz60)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    axisfile::write(buffer, axes, password, rz60);
    return bytes;
}

// bytes is taken by value because QBuffer needs a writable QByteArray to point to; the caller's
// data stays as it was. out is passed through untouched, so a test can see whether a refused read
// changed it.
axisfile::ReadResult readBack(QByteArray bytes, const QString &password, const QString &version,
                              bool rz60, QList<AxisRecord> &out)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return axisfile::read(buffer, password, version, rz60, out);
}

} // namespace

class TestAxisConfig : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row, so no test sees the singletons
    // another one changed. A failed check here makes QtTest skip the test. The variant "32" given
    // to the project decides the default axes: refusedFileIsKeptUntilChanged compares them with
    // defaultAxisSet("32").
    void init()
    {
        specificPLC::createInstance(QStringLiteral("RZ50"));
        specificPLC::instance()->setModel(QStringLiteral("RZ50"), QStringLiteral("RZ series/RZ50"));
        QVERIFY(specificPLC::instance()->configWorkbookLoaded());
        project::createInstance();
        project::instance()->initProject(QString(), QStringLiteral("RZ50"), 0, QStringLiteral("32"),
                                         QString());
    }
    // Runs after a failed test as well, and takes the singletons down in the reverse order of
    // their creation.
    void cleanup()
    {
        project::destroyInstance();
        specificPLC::destroyInstance();
    }

    // The prefix gives the kind whatever its case: X is 17, M 19, S 20 and SM 21. X numbers are
    // octal, so X70 is 7 * 8 + 0 = 56 and X8 is refused, while the other prefixes read decimal.
    void parseDeviceRef_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("sm104") << "sm104" << true << 21 << 104;
        QTest::newRow("Sm104") << "Sm104" << true << 21 << 104;
        QTest::newRow("SM104") << "SM104" << true << 21 << 104;
        QTest::newRow("X70 octal") << "X70" << true << 17 << 56;
        QTest::newRow("S12") << "S12" << true << 20 << 12;
        QTest::newRow("M0") << "M0" << true << 19 << 0;
        QTest::newRow("X8 not octal") << "X8" << false << 0 << 0;
        QTest::newRow("bare X") << "X" << false << 0 << 0;
        QTest::newRow("D100 word") << "D100" << false << 0 << 0;
        // Qt's own number conversion accepts a leading plus sign, so the parser has to look at the
        // characters itself to refuse this text.
        QTest::newRow("signed") << "M+5" << false << 0 << 0;
    }
    void parseDeviceRef()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        QFETCH(int, number);
        int gotKind = 0;
        int gotNumber = 0;
        QCOMPARE(axisdevice::parseDeviceRef(text, gotKind, gotNumber), ok);
        // The two outputs are compared for accepted texts alone; what a refused text leaves in
        // them is not part of the check.
        if (ok) {
            QCOMPARE(gotKind, kind);
            QCOMPARE(gotNumber, number);
        }
    }

    // The reverse direction: a reference joins kind and number in one int, and an X number goes
    // back to octal, 56 to "70". An unknown kind gives an empty text even with a number in it.
    void formatDeviceRef_data()
    {
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("text");
        QTest::newRow("X70") << axisdevice::ref(17, 56) << "X70";
        QTest::newRow("SM204") << axisdevice::ref(21, 204) << "SM204";
        QTest::newRow("M7") << axisdevice::ref(19, 7) << "M7";
        QTest::newRow("kind 0") << axisdevice::ref(0, 5) << "";
    }
    void formatDeviceRef()
    {
        QFETCH(int, ref);
        QFETCH(QString, text);
        QCOMPARE(axisdevice::formatDeviceRef(ref), text);
    }

    // Remote axes keep their numbers and every field survives, the password block
    // included; writing what was read gives the same bytes.
    void sectionFileRoundTrip_data()
    {
        QTest::addColumn<bool>("rz60");
        QTest::addColumn<QString>("password");
        QTest::newRow("RZ60 remote axes, password") << true << "secret";
        QTest::newRow("RZ50 no password") << false << "";
    }
    void sectionFileRoundTrip()
    {
        QFETCH(bool, rz60);
        QFETCH(QString, password);
        QList<AxisRecord> axes{sample(1), sample(2), sample(3), sample(9), sample(10)};
        // Without rz60 the read numbers the axes by position and gives reset origin return fields.
        // The records are brought to that state first, 1 to 5 in place of 1, 2, 3, 9 and 10, since
        // otherwise the comparison below would fail on values this format does not bring back.
        if (!rz60) {
            for (int i = 0; i < axes.size(); ++i) {
                axes[i].axisNumber = i + 1;
                axes[i].resetOriginReturn();
            }
        }
        const QByteArray bytes = written(axes, password, rz60);
        QList<AxisRecord> read;
        QCOMPARE(int(readBack(bytes, password, QStringLiteral("1.60"), rz60, read)),
                 int(axisfile::ReadResult::Ok));
        QCOMPARE(read.size(), axes.size());
        for (int i = 0; i < axes.size(); ++i)
            QVERIFY2(read.at(i) == axes.at(i), qPrintable(QString::number(i)));
        QCOMPARE(written(read, password, rz60), bytes);
        // Another password makes the file foreign.
        QList<AxisRecord> untouched{sample(4)};
        if (!password.isEmpty()) {
            QCOMPARE(int(readBack(bytes, QStringLiteral("other"), QStringLiteral("1.60"), rz60,
                                  untouched)),
                     int(axisfile::ReadResult::Foreign));
            // A foreign file leaves the caller's list alone; it is neither cleared nor extended.
            QCOMPARE(untouched.size(), 1);
        }
    }

    // Which fields an older project's file holds: the reversal flags after "1.0.4741",
    // the arrival flag after "1.0.5712" in the 1.0 line or after "1.56".
    void sectionFileVersions_data()
    {
        // The limits themselves still belong to the older layout: "1.0.4741" has no reversal flags
        // and "1.56" has no arrival flag. Versions compare as text, so "1.0.10000" sorts before
        // "1.0.4741", because "1" comes before "4", and counts as older.
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("reversal");
        QTest::addColumn<bool>("arrival");
        QTest::newRow("1.0.4741") << "1.0.4741" << false << false;
        QTest::newRow("1.0.5712") << "1.0.5712" << true << false;
        QTest::newRow("1.0.5713") << "1.0.5713" << true << true;
        QTest::newRow("1.0.10000 text order") << "1.0.10000" << false << false;
        QTest::newRow("1.56") << "1.56" << true << false;
        QTest::newRow("1.57") << "1.57" << true << true;
    }
    void sectionFileVersions()
    {
        QFETCH(QString, version);
        QFETCH(bool, reversal);
        QFETCH(bool, arrival);
        QByteArray bytes;
        // The bytes are streamed by hand because axisfile::write takes no version and so cannot
        // produce the older layouts. The stream version is fixed, which keeps the encoding the
        // same under a newer Qt.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_0);
        out << quint32(axisfile::kMagic) << QStringLiteral("AxisConfig") << qint32(1);
        out << true << false << qint32(1000) << 2.5f << qint32(100) << qint32(1) << qint32(2)
            << qint32(3) << false << qint32(360) << qint32(0) << axisdevice::ref(21, 104)
            << axisdevice::ref(21, 105);
        // The stream has no field names, so a reader that expects these four flags when they are
        // absent, or the reverse, takes the following numbers from the wrong place. The checks on
        // mode 5, encoder value -3 and axis number 12 would then fail.
        if (reversal)
            out << true << true << true << true;
        out << qint32(5) << qint32(21) << qint32(11) << qint32(900) << qint32(-3) << qint32(12);
        if (arrival)
            out << true;
        QList<AxisRecord> read;
        QCOMPARE(int(readBack(bytes, QString(), version, true, read)),
                 int(axisfile::ReadResult::Ok));
        QCOMPARE(read.size(), 1);
        const AxisRecord &r = read.first();
        // A flag the file does not hold reads as false, so the expected value equals the column
        // that says whether it was written.
        QCOMPARE(r.forwardLimitInverted, reversal);
        QCOMPARE(r.nearPointSignalInverted, reversal);
        QCOMPARE(r.originReturnMode, 5);
        QCOMPARE(r.originEncoderValue, -3);
        QCOMPARE(r.axisNumber, 12);
        QCOMPARE(r.targetArrivalSignalValid, arrival);
    }

    // A damaged body changes nothing: the caller keeps its axes and the file.
    void sectionFileDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = written({sample(1), sample(2)}, QString(), true);
        QTest::newRow("truncated in a record") << good.left(good.size() - 3);
        // Counted from the C of the name in UTF-16: 11 bytes finish "AxisConfig", 4 hold the
        // count, and the remaining 7 of the 22 belong to the first record. The count thus promises
        // two records and the data ends inside the first.
        QTest::newRow("truncated after the count") << good.left(good.indexOf('C') + 22);
        QByteArray huge;
        QDataStream out(&huge, QIODevice::WriteOnly);
        // The header announces 2147483647 records and no byte follows. The read has to notice the
        // missing data; reserving room by the count alone would ask for far too much memory.
        out << quint32(axisfile::kMagic) << QStringLiteral("AxisConfig")
            << std::numeric_limits<qint32>::max();
        QTest::newRow("count 2^31-1") << huge;
    }
    void sectionFileDamaged()
    {
        QFETCH(QByteArray, bytes);
        QList<AxisRecord> axes{sample(7)};
        QCOMPARE(int(readBack(bytes, QString(), QStringLiteral("1.60"), true, axes)),
                 int(axisfile::ReadResult::Damaged));
        QCOMPARE(axes.size(), 1);
        QVERIFY(axes.first() == sample(7));
    }

    void emptyAndForeignFiles()
    {
        QList<AxisRecord> axes{sample(1)};
        // A file with zero axes is valid and empties the list, unlike a damaged or foreign one,
        // which leaves it as it was.
        QCOMPARE(int(readBack(written({}, QString(), false), QString(), "1.60", false, axes)),
                 int(axisfile::ReadResult::Ok));
        QVERIFY(axes.isEmpty());
        QByteArray other = written({sample(1)}, QString(), false);
        // The first byte belongs to the magic number. A wrong magic makes the file foreign, not
        // damaged, although the rest of it is intact.
        other[0] = char(0x12);
        QCOMPARE(int(readBack(other, QString(), "1.60", false, axes)),
                 int(axisfile::ReadResult::Foreign));
    }

    // Non-RZ60: removing the second of four renumbers the rest with their limits; an
    // added axis is imaginary, 500 fast from number 9 on.
    void removeRenumbersAndAddDefaults()
    {
        axisConfigDlg dlg(QString(), nullptr);
        QCOMPARE(dlg.axes().size(), 4);
        // The argument is a position from 0, so this removes axis 2 and the former axis 3 moves
        // up. Its limits follow the new number: axis 2 has the forward limit SM204, and axis 3 the
        // reverse limit SM305.
        dlg.removeAxis(1);
        QCOMPARE(dlg.axes().size(), 3);
        QCOMPARE(dlg.axes().at(1).axisNumber, 2);
        QCOMPARE(axisdevice::formatDeviceRef(dlg.axes().at(1).forwardLimitDevice),
                 QStringLiteral("SM204"));
        QCOMPARE(axisdevice::formatDeviceRef(dlg.axes().at(2).reverseLimitDevice),
                 QStringLiteral("SM305"));
        dlg.removeAxis(7); // outside: nothing
        QCOMPARE(dlg.axes().size(), 3);
        // The argument is the number of the new axis, not its position. Numbers 8 and 9 land at
        // positions 3 and 4 of the list, and the speed changes from 200 to 500 with the number.
        dlg.addAxis(8);
        dlg.addAxis(9);
        QCOMPARE(dlg.axes().at(3).maxSpeed, 200);
        QCOMPARE(dlg.axes().at(4).maxSpeed, 500);
        QVERIFY(!dlg.axes().at(4).isRealAxis);
    }

    // Pasting decides real or imaginary by the target's number: 1-4 real, 5-8
    // imaginary, remote axes keep the copied choice.
    void pasteChoosesRealByNumber_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copiedReal");
        QTest::addColumn<bool>("real");
        QTest::newRow("axis 3") << "Node:Axis_3(Imaginary axis)" << false << true;
        QTest::newRow("axis 6") << "Node:Axis_6(Real axis)" << true << false;
        QTest::newRow("remote 10 imaginary") << "Node:Axis_10(Remote Real axis)" << false << false;
        QTest::newRow("remote 10 real") << "Node:Axis_10(Remote Real axis)" << true << true;
    }
    void pasteChoosesRealByNumber()
    {
        QFETCH(QString, target);
        QFETCH(bool, copiedReal);
        QFETCH(bool, real);
        QList<int> relabelled;
        axisConfigDlg::TreeHooks hooks;
        // Collects the positions whose tree label the dialog asks to change, so the test can check
        // both that a call came and that none came.
        hooks.relabel = [&](int position, bool) { relabelled << position; };
        axisConfigDlg dlg(QString(), nullptr, hooks);
        AxisRecord source = sample(1);
        source.isRealAxis = copiedReal;
        QList<AxisRecord> axes = defaultAxisSet(QStringLiteral("60TD"));
        axes[0] = source;
        dlg.setAxisRecords(axes);
        dlg.pasteAxis(2, target); // nothing copied yet
        QVERIFY(dlg.axes().at(2) == axes.at(2));
        dlg.copyAxis(0);
        dlg.pasteAxis(2, target);
        const AxisRecord &pasted = dlg.axes().at(2);
        // The number in the node text decides the choice and the position decides the record. In
        // the row "axis 6" the text says 6 while position 2 is pasted to: the axis becomes
        // imaginary, yet keeps its own number 3.
        QCOMPARE(pasted.isRealAxis, real);
        QCOMPARE(pasted.axisNumber, 3);
        QCOMPARE(pasted.pulsesPerRevolution, source.pulsesPerRevolution);
        // The limit devices are copied as they are, so the pasted axis 3 refers to the devices of
        // the source and not to those of its own number.
        QCOMPARE(pasted.forwardLimitDevice, source.forwardLimitDevice);
        // The label tells real from imaginary, so a relabel is due exactly when the paste changed
        // that choice.
        QCOMPARE(relabelled.contains(2), real != axes.at(2).isRealAxis);
    }

    void uploadWithFewAxesGivesDefaults()
    {
        int count = -1;
        axisConfigDlg::TreeHooks hooks;
        hooks.setAxisCount = [&](int n) { count = n; };
        axisConfigDlg dlg(QString(), nullptr, hooks);
        // Fewer than four records are not taken over: the dialog falls back to four default axes
        // and reports that count to the tree. From the five records further down it keeps the list
        // as given.
        dlg.setAxisRecords({sample(1), sample(2), sample(3)});
        QCOMPARE(count, 4);
        QVERIFY(dlg.axes().first() == defaultAxisRecord(1));
        QList<AxisRecord> five{sample(1), sample(2), sample(3), sample(4), sample(5)};
        dlg.setAxisRecords(five);
        QCOMPARE(count, 5);
        QList<AxisRecord> out;
        dlg.axisRecords(out);
        QCOMPARE(out.size(), 5);
        QVERIFY(out.at(4) == five.at(4));
    }

    // Confirm reads the table back: the shown record is stored as edited; invalid rows
    // name their row and keep the list.
    void confirmChecksRows_data()
    {
        // row counts from 0 and the message from 1, so row 2 is named "Row 3". For the speed just
        // the start of the message is given, since its upper limit is worked out by the dialog.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("pulses") << 2 << "x"
                                << "Row 3 value is invalid";
        QTest::newRow("distance") << 3 << "1,5"
                                  << "Row 4 value is invalid";
        QTest::newRow("reverse limit D5") << 12 << "D5"
                                          << "Row 13 value is invalid";
        QTest::newRow("forward limit") << 11 << "Q1"
                                       << "Row 12 value is invalid";
        QTest::newRow("speed above the pulse limit") << 4 << "201"
                                                     << "Row 5 value is invalid,\n0 < ";
        QTest::newRow("valid") << 4 << "150"
                               << "";
    }
    void confirmChecksRows()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction ui;
        axisConfigDlg dlg(QString(), nullptr);
        const QList<AxisRecord> before = dlg.axes();
        // This runs inside showAxis, while the dialog is open: it edits the cell in the value
        // column and presses Confirm. Returning dlg.result() hands back whatever Confirm decided,
        // so a refused row does not end as Accepted.
        ui.answerDialog([&](QDialog *) {
            dlg.paramTable()->item(row, 1)->setText(text);
            QTest::mouseClick(dlg.confirmButton(), Qt::LeftButton);
            return dlg.result();
        });
        dlg.showAxis(QStringLiteral("Node:Axis_1(Real axis)"), 0);
        const auto messages = ui.shown();
        if (message.isEmpty()) {
            QCOMPARE(dlg.axes().first().maxSpeed, 150);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        } else {
            // The whole list is compared, not just the first axis, because one invalid row must
            // keep the other rows from being stored as well.
            QVERIFY(dlg.axes() == before);
            bool found = false;
            for (const auto &s : messages)
                found = found || (s.call == QLatin1String("message") && s.text.startsWith(message));
            QVERIFY2(found, qPrintable(message));
        }
    }

    // Distance 0.25, 12.5 and 7 show without trailing zeros; Ctrl+C with Shift copies
    // nothing.
    void tableShowsDistanceAndCopyNeedsControlOnly()
    {
        axisConfigDlg dlg(QString(), nullptr);
        QList<AxisRecord> axes = dlg.axes();
        // These distances are exact in binary, so a trailing digit in the cell could come only
        // from the formatting and not from the float.
        axes[0].distancePerRevolution = 0.25f;
        axes[1].distancePerRevolution = 12.5f;
        axes[2].distancePerRevolution = 7.0f;
        dlg.setAxisRecords(axes);
        tvtest::ScriptedInteraction ui;
        const QStringList expected{"0.25", "12.5", "7"};
        for (int i = 0; i < 3; ++i) {
            QString shown;
            ui.answerDialog([&](QDialog *) {
                shown = dlg.paramTable()->item(3, 1)->text();
                // The copy shortcut has to match Control exactly. A test for the Control bit alone
                // would also accept Ctrl+Shift+C, and the paste below would then change axis 4.
                QTest::keyClick(&dlg, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
                return int(QDialog::Rejected);
            });
            dlg.showAxis(QStringLiteral("Node:Axis_%1(Real axis)").arg(i + 1), i);
            QCOMPARE(shown, expected.at(i));
        }
        // Nothing was copied, so a paste from the tree does nothing.
        dlg.pasteAxis(3, QStringLiteral("Node:Axis_4(Real axis)"));
        QVERIFY(dlg.axes().at(3) == axes.at(3));
    }

    // Confirm stores the distance the cell shows: a distance of more than three decimals
    // (typed before, or uploaded) shows in full, so that opening the axis and confirming
    // keeps it as it was.
    void distanceKeptThroughShowAndConfirm_data()
    {
        QTest::addColumn<float>("distance");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three decimals") << 12.25f << "12.25";
        QTest::newRow("whole") << 360.0f << "360";
        // 12.3456 has no exact float, so the cell has to show the short text that reads back to
        // the same value. Fixed to three decimals it would show 12.346, and Confirm would store
        // that.
        QTest::newRow("four decimals") << 12.3456f << "12.3456";
        QTest::newRow("a ten-thousandth above ten") << 10.0005f << "10.0005";
    }
    void distanceKeptThroughShowAndConfirm()
    {
        QFETCH(float, distance);
        QFETCH(QString, shown);
        axisConfigDlg dlg(QString(), nullptr);
        QList<AxisRecord> axes = dlg.axes();
        axes[0].distancePerRevolution = distance;
        dlg.setAxisRecords(axes);
        tvtest::ScriptedInteraction ui;
        QString text;
        ui.answerDialog([&](QDialog *) {
            text = dlg.paramTable()->item(3, 1)->text();
            QTest::mouseClick(dlg.confirmButton(), Qt::LeftButton);
            return dlg.result();
        });
        dlg.showAxis(QStringLiteral("Node:Axis_1(Real axis)"), 0);
        QCOMPARE(text, shown);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // QCOMPARE allows floats a relative difference of about one in 100000. Rounded to three
        // decimals, 10.0005 would be off by 0.0005, five times the 0.0001 allowed at that size, so
        // the loss is still caught.
        QCOMPARE(dlg.axes().first().distancePerRevolution, distance);
    }

    // A damaged section file gives the default axes and stays as it was at the next
    // save, until the user changes the axes and agrees to replace it: No keeps it byte
    // for byte, Yes writes the axes shown.
    void refusedFileIsKeptUntilChanged()
    {
        QTemporaryDir work;
        QTemporaryDir target;
        QByteArray damaged = written({sample(1), sample(2)}, QString(), false);
        damaged.chop(5);
        {
            // The inner block closes the file, so its bytes are on disk before the project and the
            // dialog read the folder.
            QFile f(axisfile::path(work.path()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        tvtest::ScriptedInteraction ui;
        project::instance()->loadIndexFile(work.path() + QStringLiteral("/x.tvm"),
                                           work.path() + QStringLiteral("/x.idx"));
        QCOMPARE(project::instance()->workDir(), work.path());
        axisConfigDlg dlg(QString(), nullptr);
        QVERIFY(dlg.sectionFileRefused());
        QVERIFY(dlg.axes() == defaultAxisSet(QStringLiteral("32")));
        // Nothing was changed yet, so the save asks no question and writes the refused bytes to
        // the new folder, even though the dialog shows default axes.
        QVERIFY(dlg.saveSycFile(target.path()));
        QFile kept(axisfile::path(target.path()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        kept.close();
        QCOMPARE(ui.messageTexts(), QStringList());
        dlg.removeAxis(3);
        const QString question("The axis configuration file could not be read when the project "
                               "was opened. Save the axes shown in its place? The old file will "
                               "be replaced.");
        ui.answerButton(QMessageBox::No);
        // Answering No still returns true: the project save goes on, with the old bytes in place
        // of the axes shown.
        QVERIFY(dlg.saveSycFile(target.path()));
        QCOMPARE(ui.messageTexts(), QStringList{question});
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        kept.close();
        ui.answerButton(QMessageBox::Yes);
        QVERIFY(dlg.saveSycFile(target.path()));
        // The question appears a second time because No does not settle it; it returns with the
        // next save as long as the refused file is kept.
        QCOMPARE(ui.messageTexts(), (QStringList{question, question}));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QList<AxisRecord> read;
        QBuffer buffer;
        buffer.setData(kept.readAll());
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(int(axisfile::read(buffer, QString(), QString(), false, read)),
                 int(axisfile::ReadResult::Ok));
        // Four default axes less the removed one, so the new file holds what the dialog showed.
        QCOMPARE(read.size(), 3);
    }

    // A language switch refills the style and mode combos and keeps their choice.
    void retranslateKeepsChoices()
    {
        axisConfigDlg dlg(QString(), nullptr);
        QList<AxisRecord> axes = dlg.axes();
        axes[0].isSCurve = true;
        axes[0].isRotationAxis = true;
        dlg.setAxisRecords(axes);
        tvtest::ScriptedInteraction ui;
        ui.answerDialog([](QDialog *) { return int(QDialog::Rejected); });
        dlg.showAxis(QStringLiteral("Node:Axis_1(Real axis)"), 0);
        // The table keeps its cells after the dialog was rejected, so the refill can be checked
        // without it being open.
        dlg.retranslateUi();
        auto *style = qobject_cast<QComboBox *>(dlg.paramTable()->cellWidget(1, 1));
        auto *mode = qobject_cast<QComboBox *>(dlg.paramTable()->cellWidget(8, 1));
        // Two entries after the refill show that the old ones were cleared; appended texts would
        // give four. Both choices were set to index 1, since a refill that loses the choice would
        // often end at index 0 and go unnoticed there.
        QCOMPARE(style->count(), 2);
        QCOMPARE(style->currentIndex(), 1);
        QCOMPARE(mode->currentIndex(), 1);
        QCOMPARE(dlg.paramTable()->item(3, 1)->text(), QStringLiteral("360"));
    }
};

TV_TEST_CLASS(TestAxisConfig)

// The resource usage table of one extension block in resource.ini.
class TestResourceUsage : public QObject
{
    Q_OBJECT
private slots:
    void slashesHashesAndOtherBlocks()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/resource.ini");
        {
            // The inner block ends the life of the QSettings object, which writes its values to
            // disk before the dialog reads the file.
            QSettings s(file, QSettings::IniFormat);
            s.setValue(QStringLiteral("EXTENSION_2/REMARK"), QStringLiteral("keep"));
            s.setValue(QStringLiteral("EXTENSION_1/REMARK"), QStringLiteral("a/b/c/d"));
            s.setValue(QStringLiteral("EXTENSION_1/DERANGE"), QStringLiteral("D0#D100/M5"));
        }
        // The dialog takes the working folder from the open project.
        project::createInstance();
        tvtest::ScriptedInteraction ui;
        project::instance()->loadIndexFile(dir.path() + QStringLiteral("/x.tvm"),
                                           dir.path() + QStringLiteral("/x.idx"));
        QCOMPARE(project::instance()->workDir(), dir.path());
        ResourceUsageDlg dlg(1, nullptr);
        QTableWidget *t = dlg.table();
        // REMARK has four parts between its slashes and DERANGE two. The longer list sets the
        // number of rows, and the rows that DERANGE does not reach have no item in column 1.
        QCOMPARE(t->rowCount(), 4);
        // Since a slash separates the rows, a slash inside a cell is stored as "#" and turned back
        // when the table is filled.
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("D0/D100"));
        QVERIFY(!t->item(3, 1));
        t->item(1, 0)->setText(QStringLiteral("x/y"));
        // Typed as a user types: a "#" and a "%" are the user's text, and come back so.
        dlg.show();
        t->setCurrentCell(2, 0);
        t->editItem(t->item(2, 0));
        QLineEdit *editor = t->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Selecting the old text first makes the typed text replace the "c" and not join it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Pump #2 at 50%23"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor's text once the event loop runs.
        TV_TRY_COMPARE(t->item(2, 0)->text(), QStringLiteral("Pump #2 at 50%23"));
        dlg.onConfirmBtnSlot();
        {
            QSettings s(file, QSettings::IniFormat);
            // "x/y" becomes "x#y", which leaves "#" and "%" to be escaped when the user types
            // them: "#" as "%23" and "%" as "%25". So "Pump #2 at 50%23" is stored as "Pump %232
            // at 50%2523". Escaping "#" before "%" would spoil the first part by turning its "%23"
            // into "%2523".
            QCOMPARE(s.value(QStringLiteral("EXTENSION_1/REMARK")).toString(),
                     QStringLiteral("a/x#y/Pump %232 at 50%2523/d"));
            // The two rows without a range are written as empty parts, so both lists keep four
            // parts and their rows stay aligned.
            QCOMPARE(s.value(QStringLiteral("EXTENSION_1/DERANGE")).toString(),
                     QStringLiteral("D0#D100/M5//"));
            QCOMPARE(s.value(QStringLiteral("EXTENSION_2/REMARK")).toString(),
                     QStringLiteral("keep"));
        }
        ResourceUsageDlg reopened(1, nullptr);
        QTableWidget *back = reopened.table();
        QCOMPARE(back->rowCount(), 4);
        QCOMPARE(back->item(1, 0)->text(), QStringLiteral("x/y"));
        QCOMPARE(back->item(2, 0)->text(), QStringLiteral("Pump #2 at 50%23"));
        QCOMPARE(back->item(0, 1)->text(), QStringLiteral("D0/D100"));
        // This class has no cleanup slot, so the project created above is destroyed here, once
        // both dialogs have been checked.
        project::destroyInstance();
    }
};

TV_TEST_CLASS(TestResourceUsage)

#include "tst_axisconfig.moc"
