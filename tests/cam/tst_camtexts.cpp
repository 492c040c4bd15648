// The texts a cam leaves and enters in: element file lines, download lists and the CSV
// files (through the user-interaction seam).
#include "camfile.h"
#include "cammodel.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the text forms of a cam: numeric codes and names, the comma-separated property, node and
// tappet lines, the lists for the PLC, and CSV export and import. The slots compare a CamModel's
// texts with literal lines, or feed them to a second model and compare the two. The CSV slots need
// a ScriptedInteraction with an answer queued before each export or import, because the model asks
// for the path while the call runs; the seam also records what was shown. readFile() returns empty
// bytes when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes as they are, with no text-mode translation, so a test decides between CR LF and
// LF itself. QVERIFY returns from this helper only, not from the calling slot.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Pitch and the given flags keep the struct's defaults; slots that need other values set them on
// the returned copy.
_sMC_CamNode segNode(double m, double s, int type)
{
    _sMC_CamNode n;
    n.masterPos = m;
    n.slavePos = s;
    n.curveType = type;
    return n;
}

} // namespace

class TestCamTexts : public QObject
{
    Q_OBJECT
private slots:
    void recordCodes()
    {
        QCOMPARE(cam::controllerCode(13), 2);
        QCOMPARE(cam::curveTypeFromController(2), 13);
        // Not every number survives the trip: 7 goes out as 0, and 0 comes back as 1, while 13
        // returns unchanged by way of 2. Unit 4 gives an empty text.
        QCOMPARE(cam::controllerCode(7), 0);
        QCOMPARE(cam::curveTypeFromController(0), 1);
        QCOMPARE(cam::curveName(14), QString("Polynomic5"));
        QCOMPARE(cam::curveTypeFromName("Spline"), 1);
        QCOMPARE(cam::tappetActionText(3), QString("Negate"));
        QCOMPARE(cam::tappetActionFromText("Open"), 0);
        QCOMPARE(cam::unitText(4), QString());
        QCOMPARE(cam::unitFromName("Pulse"), 3);
    }

    void newCamTexts()
    {
        CamModel model;
        QCOMPARE(model.propertyText(), QString("360,0,360,1,0,0,0,0,20"));
        QStringList lines;
        model.keyNodeTexts(lines);
        QCOMPARE(lines, QStringList{"360,0,,,1,1"});
        QStringList prop;
        model.camPropertyData(prop);
        // The default cam as a record for the PLC: the master range end 360 is at index 3, the
        // pitch at 4 and the cycle time at 7.
        QCOMPARE(prop, (QStringList{"1", "1", "0", "360", "1", "0", "0", "20"}));
        QStringList nodes;
        model.camNodeData(nodes);
        // Eight texts per key node, the start node not among them; the master position is at index
        // 2 and the slave position at 3.
        QCOMPARE(nodes, (QStringList{"1", "1", "360", "0", "0", "0", "0", "0"}));
    }

    void propertyLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("rangeSignals");
        // Every digit is kept: the file opens again as it was saved.
        QTest::newRow("nine fields") << "720,-5,90.5,0.5,1,2,1,3,1234567.25"
                                     << "720,-5,90.5,0.5,1,2,1,3,1234567.25" << 1;
        // The values go to the last five places and 360,0,360,1 stay from the defaults. No range
        // is given, so neither range signal is sent.
        QTest::newRow("five fields: no ranges") << "1.5,0,2,0,10"
                                                << "360,0,360,1,1.5,0,2,0,10" << 0;
        QTest::newRow("four fields: nothing") << "1,2,3,4"
                                              << "360,0,360,1,0,0,0,0,20" << 0;
    }
    void propertyLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, after);
        QFETCH(int, rangeSignals);
        CamModel model;
        QSignalSpy master(&model, &CamModel::sigMasterRangeChanged);
        QSignalSpy max(&model, &CamModel::sigMaxRangeChanged);
        model.setPropertyText(line);
        QCOMPARE(model.propertyText(), after);
        QCOMPARE(master.count(), rangeSignals);
        QCOMPARE(max.count(), rangeSignals);
    }

    void keyNodeLines()
    {
        CamModel model;
        // Parsing stops at the line "word": 90 before it is kept, 360 behind it is dropped, and
        // the call still returns true. Hence two nodes, the start node and 90. A true result
        // therefore does not mean that all lines were taken; the .cam reader refuses a file with
        // such a line.
        QVERIFY(model.setKeyNodeTexts({"90,10,,,13,1", "word", "360,0,,,1,1"}));
        QCOMPARE(model.nodes().size(), 2);
        QCOMPARE(model.nodes().at(1).masterPos, 90.0);
        QCOMPARE(model.nodes().at(1).curveType, 13);

        QVERIFY(model.setKeyNodeTexts({"180,45,2.5,,14,0.5"}));
        // A number in the field sets the given flag; an empty field leaves it unset with the value
        // 0. The text made from the node keeps that field empty.
        const _sMC_CamNode n = model.nodes().at(1);
        QVERIFY(n.speedGiven);
        QCOMPARE(n.speed, 2.5);
        QVERIFY(!n.accelerationGiven);
        QCOMPARE(n.acceleration, 0.0);
        QCOMPARE(n.curveType, 14);
        QCOMPARE(n.pitch, 0.5);
        QStringList back;
        model.keyNodeTexts(back);
        QCOMPARE(back, QStringList{"180,45,2.5,,14,0.5"});

        QStringList tooMany;
        for (int k = 1; k <= 500; ++k)
            tooMany << QString("%1,0,,,1,1").arg(k);
        QVERIFY(!model.setKeyNodeTexts(tooMany));
        QCOMPARE(model.nodes().size(), 2);
        QCOMPARE(model.nodes().at(1).masterPos, 180.0);
    }

    void tappetLines()
    {
        CamModel model;
        // Unlike with key node lines, one bad tappet line refuses the whole list, the good line
        // before it included.
        QVERIFY(!model.setTappetTexts({"100,20,1,2", "200,30,3"}));
        QVERIFY(model.tappets.isEmpty());
        QVERIFY(model.setTappetTexts({"100,20,1,2", "0.1,5,3,0"}));
        QCOMPARE(model.tappets.size(), 2);
        QCOMPARE(model.tappets.at(0).forwardAction, 1);
        QCOMPARE(model.tappets.at(0).reverseAction, 2);
        QCOMPARE(model.tappets.at(1).masterPos, double(0.1f));
        QStringList data;
        model.camTappetData(data);
        // Five texts per tappet: its index, the forward and reverse action, then the master and
        // slave position. The element line has the positions first and no index.
        QCOMPARE(data, (QStringList{"0", "1", "2", "100", "20", "1", "3", "0", "0.1", "5"}));
        QStringList lines;
        model.tappetTexts(lines);
        QCOMPARE(lines, (QStringList{"100,20,1,2", "0.1,5,3,0"}));
    }

    // Every value leaves the editor with every digit: the .cam file, the node file and
    // the PLC Write data give back the values held to the last bit (tappets in the single
    // precision they are held in), for values of 7 to 17 significant digits.
    void valuesLeaveWithEveryDigit_data()
    {
        QTest::addColumn<double>("master"); // the first key node
        QTest::addColumn<double>("slave");
        QTest::addColumn<double>("masterMax");
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("tappet");
        QTest::newRow("7 digits") << 1234.567 << 12.34567 << 2000.001 << 0.1234567 << 1234.567;
        // Six digits would write both masters, 1000.001 and 1000.004, as 1000, and the second node
        // would no longer lie above the first.
        QTest::newRow("nodes a thousandth apart")
            << 1000.001 << 99.99999 << 1000.004 << 0.05 << 1000.001;
        // The tappet 16777215 is 2^24 - 1; single precision holds each whole number up to 2^24
        // exactly.
        QTest::newRow("12 digits")
            << 123.456789012 << 0.123456789012 << 1000.00000001 << 0.0123456789012 << 16777215.0;
        // 0.30000000000000004 is the double next to 0.3: fifteen digits would print 0.3 and lose
        // it.
        QTest::newRow("17 digits") << 123.45678901234567 << 0.30000000000000004
                                   << 1000.0000000000001 << 0.012345678901234567 << 0.1;
    }
    void valuesLeaveWithEveryDigit()
    {
        QFETCH(double, master);
        QFETCH(double, slave);
        QFETCH(double, masterMax);
        QFETCH(double, pitch);
        QFETCH(double, tappet);
        CamModel model;
        model.masterMax = masterMax;
        model.slaveMax = 100;
        model.pitch = pitch;
        model.initialVelocity = slave;
        model.cycleTime = masterMax / 100;
        _sMC_CamNode a = segNode(master, slave, cam::StraightLine);
        a.pitch = pitch;
        _sMC_CamNode b = segNode(masterMax, 0, cam::StraightLine);
        b.pitch = pitch;
        QVERIFY(model.setSegmentNodes({a, b}));
        // A tappet as typed: single precision, widened.
        model.tappets = {{double(float(tappet)), double(float(slave)), 1, 2}};
        // A row has to be a valid profile to begin with, or a failing round trip below would say
        // nothing about digits.
        QVERIFY2(model.profileProblem().isEmpty(), qPrintable(model.profileProblem()));

        // Compared as 17-digit texts: QCOMPARE on doubles forgives the last digits.
        const auto state = [](const CamModel &m) {
            const auto t = [](double v) { return QString::number(v, 'g', 17); };
            QStringList l{t(m.masterMax), t(m.slaveMin),        t(m.slaveMax),
                          t(m.pitch),     t(m.initialVelocity), t(m.initialAcceleration),
                          t(m.cycleTime)};
            for (const _sMC_CamNode &n : m.nodes())
                l << t(n.masterPos) << t(n.slavePos) << t(n.pitch);
            for (const TappetMarkerData &x : m.tappets)
                l << t(x.masterPos) << t(x.slavePos);
            return l;
        };

        QTemporaryDir dir;
        const QString path = cam::camFilePath(dir.path(), QStringLiteral("ECAM_1(1)"));
        QString error;
        QVERIFY2(cam::writeCamFile(path, QStringLiteral("ECAM_1(1)"), model, &error),
                 qPrintable(error));
        CamModel saved;
        QCOMPARE(cam::readCamFile(path, QStringLiteral("ECAM_1(1)"), saved).status,
                 cam::FileStatus::Ok);
        QCOMPARE(state(saved), state(model));

        CamModel imported;
        QString why;
        QVERIFY2(imported.applyChartLines(model.chartLines(), &why), qPrintable(why));
        // The chart lines carry no tappets, so these are copied over to let state() compare the
        // rest.
        imported.tappets = model.tappets;
        QCOMPARE(state(imported), state(model));

        // The PLC Write data: the texts read back as the values held.
        QStringList property, nodes, tappets;
        model.camPropertyData(property);
        model.camNodeData(nodes);
        model.camTappetData(tappets);
        // Returns an empty text on a match, so a failing QCOMPARE prints both the text and the
        // value held.
        const auto same = [](const QString &text, double v) {
            return text.toDouble() == v ? QString() : text + " != " + QString::number(v, 'g', 17);
        };
        QCOMPARE(same(property.at(3), masterMax), QString());
        QCOMPARE(same(property.at(4), pitch), QString());
        QCOMPARE(same(property.at(5), slave), QString());
        QCOMPARE(same(property.at(7), masterMax / 100), QString());
        // Two nodes of eight texts each; the second one's master position is at 8 + 2 = 10.
        QCOMPARE(nodes.size(), 16);
        QCOMPARE(same(nodes.at(2), master), QString());
        QCOMPARE(same(nodes.at(3), slave), QString());
        QCOMPARE(same(nodes.at(10), masterMax), QString());
        QCOMPARE(tappets.size(), 5);
        // Read as float, because the text has only the digits single precision needs: 0.1 read as
        // a double is not the widened 0.1f the tappet holds.
        QVERIFY2(tappets.at(3).toFloat() == float(tappet), qPrintable(tappets.at(3)));
        QVERIFY2(tappets.at(4).toFloat() == float(slave), qPrintable(tappets.at(4)));
    }

    void camLength_data()
    {
        QTest::addColumn<double>("master");
        QTest::addColumn<bool>("valid");
        // At pitch 1 a master of 1023 gives samples 0 to 1023, which are 1024 and still valid; one
        // step more is too long.
        QTest::newRow("1024 samples") << 1023.0 << true;
        QTest::newRow("1025 samples") << 1024.0 << false;
    }
    void camLength()
    {
        QFETCH(double, master);
        QFETCH(bool, valid);
        CamModel model;
        QVERIFY(model.setSegmentNodes({segNode(master, 0, cam::StraightLine)}));
        QCOMPARE(model.isCamLengthValid(), valid);
    }

    void csvRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        tvtest::ScriptedInteraction seam;
        CamModel out;
        out.masterMax = 720;
        out.slaveMin = -10;
        out.slaveMax = 200;
        out.pitch = 0.5;
        out.initialVelocity = 1.5;
        out.initialAcceleration = -2;
        out.masterUnit = 1;
        out.slaveUnit = 3;
        out.cycleTime = 12;
        _sMC_CamNode a = segNode(300, 100, cam::Polynomic5);
        a.pitch = 0.5;
        a.speedGiven = true;
        a.speed = 4;
        a.accelerationGiven = true;
        a.acceleration = -1.25;
        _sMC_CamNode b = segNode(720, 0, cam::StraightLine);
        b.pitch = 0.5;
        QVERIFY(out.setSegmentNodes({a, b}));

        const QString path = dir.filePath("ECAM_1(1)_Note.csv");
        seam.answerText(path);
        out.exportCsv("ECAM_1(1)");
        QCOMPARE(seam.shown().size(), 1);
        QCOMPARE(seam.shown().at(0).call, QString("save"));
        QCOMPARE(seam.shown().at(0).text, QString("Exprot CAM data"));
        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        // Split at LF, so the CR stays at the end of each line expected below.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.at(3), QByteArray("MasterMax,200\r"));
        QCOMPARE(lines.at(7), QByteArray("MasterUnit,Degree\r"));
        // Key nodes start behind twelve header lines, at index 12. The curve type is written by
        // name here, where the .cam line has its number 14.
        QCOMPARE(lines.at(12), QByteArray("300,100,4,-1.25,Polynomic5,0.5\r"));
        // The next export starts in the folder last used.
        seam.answerCancel();
        out.exportPositionTable("ECAM_1(1)");
        QCOMPARE(seam.shown().at(1).folder, dir.filePath("ECAM_1(1)_Curve"));

        CamModel in;
        // masterMin does not come from the file: the 7 set here must survive the import.
        in.masterMin = 7;
        QSignalSpy master(&in, &CamModel::sigMasterRangeChanged);
        QSignalSpy recalculated(&in, &CamModel::recalculated);
        seam.answerText(path);
        in.importCsv();
        QCOMPARE(seam.messageTexts(), QStringList());
        QCOMPARE(in.propertyText(), out.propertyText());
        QCOMPARE(in.masterMin, 7.0);
        QCOMPARE(master.count(), 1);
        // One recalculation for the whole import, not one for each value or node set.
        QCOMPARE(recalculated.count(), 1);
        QStringList a1, a2;
        out.keyNodeTexts(a1);
        in.keyNodeTexts(a2);
        QCOMPARE(a2, a1);
        QCOMPARE(in.sampleEnd(), out.sampleEnd());

        // LF line ends read the same.
        writeFile(path, QByteArray(bytes).replace("\r\n", "\n"));
        CamModel lf;
        seam.answerText(path);
        lf.importCsv();
        QCOMPARE(lf.propertyText(), out.propertyText());
    }

    void positionTable()
    {
        QTemporaryDir dir;
        tvtest::ScriptedInteraction seam;
        CamModel model;
        const QString path = dir.filePath("t_Curve.csv");
        seam.answerText(path);
        model.exportPositionTable("t");
        const QList<QByteArray> lines = readFile(path).split('\n');
        QCOMPARE(lines.size(), 364); // 363 lines and the empty rest after the last CR LF
        QCOMPARE(lines.at(0), QByteArray("CAM Chart\r"));
        QCOMPARE(lines.at(1), QByteArray("0,0\r"));
        QCOMPARE(lines.at(361), QByteArray("360,0\r"));
        QCOMPARE(lines.at(362), QByteArray("0,0\r"));
        // A model that has not exported yet proposes the home folder; the folder used in
        // csvRoundTrip() does not carry over.
        QCOMPARE(seam.shown().at(0).folder, QDir::homePath() + "/t_Curve");
    }

    void refusedFiles_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QString>("message");
        const QString wrong = "Incorrect contents of imported files !\n";
        // The header takes twelve lines, so files of 8 to 11 lines are cut inside it and get the
        // same message.
        for (int n = 8; n <= 11; ++n)
            QTest::addRow("%d lines", n) << n << 0 << wrong + "It is not a CAM node file.";
        // The import's limit is the 128 of the message, start node included, well below the 500
        // nodes the model itself can hold.
        QTest::newRow("500 segments")
            << 12 << 500
            << wrong + "There are 500 key nodes after the start node: a cam holds at most 128 "
                       "key nodes, the start node included.";
        // A line count of -1 means that no file is written. The %1 is filled in by the test,
        // because the temporary folder is not known when the rows are made.
        QTest::newRow("missing file") << -1 << 0
                                      << QString("The file %1 could not be read.\nIt cannot be "
                                                 "opened: No such file or directory");
    }
    void refusedFiles()
    {
        QFETCH(int, lineCount);
        QFETCH(int, segments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        tvtest::ScriptedInteraction seam;
        CamModel source;
        // These values differ from the defaults, so a header taken in spite of the refusal would
        // show in propertyText().
        source.masterMax = 999;
        source.cycleTime = 3;
        QStringList lines = source.chartLines().mid(0, 12);
        for (int k = 1; k <= segments; ++k)
            lines << QString("%1,0,,,StraightLine,1").arg(k);
        if (lineCount < 12)
            lines = lines.mid(0, lineCount);
        const QString path = dir.filePath("in.csv");
        if (lineCount >= 0)
            writeFile(path, lines.join("\r\n").toUtf8());

        CamModel model;
        const QString before = model.propertyText();
        QSignalSpy recalculated(&model, &CamModel::recalculated);
        seam.answerText(path);
        model.importCsv();
        if (message.contains("%1"))
            message = message.arg(QDir::toNativeSeparators(path));
        QCOMPARE(seam.messageTexts(), QStringList{message});
        QCOMPARE(seam.shown().last().title, QString("warnning"));
        QCOMPARE(model.propertyText(), before);
        QCOMPARE(model.nodes().size(), 2);
        QCOMPARE(recalculated.count(), 0);
    }

    // A file without segments would leave a table its own file reader refuses: it is
    // refused, and the table keeps its nodes.
    void importWithoutSegmentsRefused()
    {
        QTemporaryDir dir;
        tvtest::ScriptedInteraction seam;
        CamModel model;
        QStringList lines = model.chartLines().mid(0, 12);
        lines[4] = "Pitch,2,"; // an empty third field, as a spreadsheet pads a line
        const QString path = dir.filePath("in.csv");
        writeFile(path, lines.join("\n").toUtf8());
        seam.answerText(path);
        model.importCsv();
        QCOMPARE(seam.messageTexts(),
                 QStringList{"Incorrect contents of imported files !\nThere is no key node."});
        QCOMPARE(model.nodes().size(), 2);
        // The pitch of 2 stood in the header, yet the model keeps 1: nothing of a refused file is
        // applied, not even its readable lines.
        QCOMPARE(model.pitch, 1.0);
    }
};

TV_TEST_CLASS(TestCamTexts)
#include "tst_camtexts.moc"
