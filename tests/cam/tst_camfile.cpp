// The ".cam" element file: what a reader takes, what it refuses (leaving the table as it
// was), and that a written table reads back the same.
#include "camfile.h"
#include "cammodel.h"
#include "safefile.h"
#include "testregistry.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests how one cam table is read and written as a binary record: magic, title, id and property
// line, then the key node lines and the tappet lines, each list led by its count. camBytes()
// builds such records in memory, so a row can damage one field and keep the rest valid. reading()
// feeds them to cam::readCamBytes() with a fresh CamModel; a refused record must leave that model
// at its defaults, which is why refused rows expect id 1, kDefaultProperty and kDefaultNodes. The
// later slots cover sampling after a read, number widths, the round trip through a real file and
// table names used as paths.
constexpr qint32 kMagic = qint32(0xACA12385u);
constexpr qint32 kOldMagic = 0x0ACA1785;
const QString kTitle = QStringLiteral("ECAM_1(3)");
const QString kDefaultProperty = QStringLiteral("360,0,360,1,0,0,0,0,20");
const QStringList kDefaultNodes{QStringLiteral("360,0,,,1,1")};

// Writes the fields in the order the reader takes them. QDataStream stores integers big-endian and
// a QString as a byte length followed by UTF-16, which the truncation rows below rely on. The
// sizes are cast to qint32 because size() is 64 bits wide on 64-bit builds of Qt 6 and would
// otherwise put eight bytes into the record.
QByteArray camBytes(qint32 magic, const QString &title, qint32 id, const QString &property,
                    const QStringList &nodes, const QStringList &tappets)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << magic << title << id << property << qint32(nodes.size());
    for (const QString &l : nodes)
        out << l;
    out << qint32(tappets.size());
    for (const QString &l : tappets)
        out << l;
    return bytes;
}

// Master positions run 1, 2, ... count, so the nodes strictly increase and only their number can
// be a reason to refuse them.
QStringList segmentLines(int count)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << QStringLiteral("%1,0,,,1,1").arg(k);
    return lines;
}

QStringList nodeTexts(const CamModel &m)
{
    QStringList l;
    m.keyNodeTexts(l);
    return l;
}

QStringList tappetTexts(const CamModel &m)
{
    QStringList l;
    m.tappetTexts(l);
    return l;
}

} // namespace

// Qt Test runs the private slots as tests; a slot with the _data suffix only fills the rows for
// its namesake. Q_OBJECT sits in a .cpp here, so the .moc include at the end of the file has to
// stay.
class TestCamFile : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("tappets");

        const QString prop = QStringLiteral("720,-10,100,0.5,1.5,0,1,2,10");
        const QStringList nodes{"90,10,,,13,1", "360,0,2.5,,14,0.5"};
        const QStringList tappets{"100,20,1,2"};
        QTest::newRow("whole table") << camBytes(kMagic, kTitle, 3, prop, nodes, tappets) << true
                                     << 3 << prop << nodes << tappets;
        QTest::newRow("old magic") << camBytes(kOldMagic, kTitle, 3, prop, nodes, tappets) << true
                                   << 3 << prop << nodes << tappets;
        QTest::newRow("other magic")
            << camBytes(0x12345678, kTitle, 3, prop, nodes, tappets) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        // A file copied under another table's name is not that table.
        QTest::newRow("other title")
            << camBytes(kMagic, "ECAM_2(3)", 3, prop, nodes, tappets) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        // Older files: no ranges in the property line.
        QTest::newRow("five-field property")
            << camBytes(kMagic, kTitle, 3, "1.5,0,2,0,10", nodes, {}) << true << 3
            << "360,0,360,1,1.5,0,2,0,10" << nodes << QStringList();
        // Four fields fit neither form, so the line is ignored and the default property stays, yet
        // the file is taken: id and nodes come from it. Compare the five-field row, where
        // 360,0,360,1 are the kept defaults and the given values fill the five places after them.
        QTest::newRow("four-field property")
            << camBytes(kMagic, kTitle, 3, "1,2,3,4", nodes, {}) << true << 3 << kDefaultProperty
            << nodes << QStringList();
        // A damaged line refuses the file: taking the lines around it would save the table
        // without the rest (the window keeps the file as it is and says so).
        QTest::newRow("malformed node line refuses the file")
            << camBytes(kMagic, kTitle, 3, prop, {"90,10,,,13,1", "word", "360,0,,,1,1"}, {})
            << false << 1 << kDefaultProperty << kDefaultNodes << QStringList();
        // The second line has five fields instead of six, with one empty field where two are
        // needed. The good line before it is not kept either.
        QTest::newRow("malformed last node line refuses the file")
            << camBytes(kMagic, kTitle, 3, prop, {"90,10,,,13,1", "360,0,,1,1"}, {}) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        QTest::newRow("given speed, acceleration not given")
            << camBytes(kMagic, kTitle, 3, prop, {"180,45,2.5,,14,0.5"}, {}) << true << 3 << prop
            << QStringList{"180,45,2.5,,14,0.5"} << QStringList();
        QTest::newRow("malformed tappet line refuses the file")
            << camBytes(kMagic, kTitle, 3, prop, nodes, {"100,20,1,2", "200,30,3"}) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        // The cuts below start from a record that is valid in full, so the missing bytes are the
        // only cause. Three bytes less ends inside the last tappet string, whose length prefix
        // still promises all its characters.
        const QByteArray whole = camBytes(kMagic, kTitle, 3, prop, nodes, tappets);
        QTest::newRow("truncated in the tappets")
            << whole.left(whole.size() - 3) << false << 1 << kDefaultProperty << kDefaultNodes
            << QStringList();
        // The first 00 00 00 03 in the record is the id: the title's length is 18 and its
        // characters each have the form 00 xx. Keeping four bytes from there ends the record right
        // behind the id, before the property line. The explicit length 4 is needed because the
        // literal starts with a zero byte.
        QTest::newRow("truncated after the id")
            << whole.left(whole.indexOf(QByteArray("\x00\x00\x00\x03", 4)) + 4) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        QTest::newRow("empty file")
            << QByteArray() << false << 1 << kDefaultProperty << kDefaultNodes << QStringList();
        QTest::newRow("no key node") << camBytes(kMagic, kTitle, 3, prop, {}, {}) << false << 1
                                     << kDefaultProperty << kDefaultNodes << QStringList();
        // 499 key nodes plus the start node fill the model's 500 places; the next row is one over.
        QTest::newRow("499 segments") << camBytes(kMagic, kTitle, 3, prop, segmentLines(499), {})
                                      << true << 3 << prop << segmentLines(499) << QStringList();
        QTest::newRow("500 segments")
            << camBytes(kMagic, kTitle, 3, prop, segmentLines(500), {}) << false << 1
            << kDefaultProperty << kDefaultNodes << QStringList();
        // A count the file cannot hold is refused before anything is reserved for it.
        QByteArray huge;
        {
            QDataStream out(&huge, QIODevice::WriteOnly);
            out << kMagic << kTitle << qint32(3) << prop << qint32(0x7fffffff);
        }
        QTest::newRow("count beyond the file")
            << huge << false << 1 << kDefaultProperty << kDefaultNodes << QStringList();
    }
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        CamModel model;
        const cam::FileResult r = cam::readCamBytes(bytes, kTitle, model);
        QCOMPARE(r.status == cam::FileStatus::Ok, taken);
        QCOMPARE(r.error.isEmpty(), taken);
        QTEST(model.camTableId, "id");
        QTEST(model.propertyText(), "property");
        QTEST(nodeTexts(model), "nodes");
        QTEST(tappetTexts(model), "tappets");
    }

    // A table a file gives is sampled inside its sample table whatever its numbers: a
    // first node below the start, far below it, or not a number at all.
    void takenTablesSampleInside_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::newRow("first node below the start") << QStringList{"-1000,0,,,1,1"};
        QTest::newRow("first node below, more after")
            << QStringList{"-1000,0,,,1,1", "5000,10,,,13,1", "9000,0,,,14,1"};
        QTest::newRow("first node far below the start") << QStringList{"-1e300,0,,,1,1"};
        QTest::newRow("not a number") << QStringList{"nan,0,,,1,1", "360,0,,,1,1"};
        QTest::newRow("infinite pitch") << QStringList{"360,0,,,13,inf"};
    }
    void takenTablesSampleInside()
    {
        QFETCH(QStringList, nodes);
        CamModel model;
        const QByteArray bytes = camBytes(kMagic, kTitle, 3, kDefaultProperty, nodes, {});
        QCOMPARE(cam::readCamBytes(bytes, kTitle, model).status, cam::FileStatus::Ok);
        model.recalculate();
        // sampleEnd() is the index of the terminator, so it must itself be a valid index: at least
        // 1, behind the first sample, and below the size.
        QVERIFY2(
            model.sampleEnd() >= 1 && model.sampleEnd() < model.samples().size(),
            qPrintable(
                QStringLiteral("%1 of %2").arg(model.sampleEnd()).arg(model.samples().size())));
    }

    // Tappet positions from a file pass through single precision, actions through a byte.
    void tappetWidths()
    {
        CamModel model;
        // 258 is 0x102 and keeps its low byte, 2. The position 0.1 comes back as 0.1f widened to
        // double, about 0.10000000149, which QCOMPARE's relative tolerance of 1e-12 still tells
        // from 0.1.
        const QByteArray bytes =
            camBytes(kMagic, kTitle, 3, kDefaultProperty, kDefaultNodes, {"0.1,20,1,258"});
        QCOMPARE(cam::readCamBytes(bytes, kTitle, model).status, cam::FileStatus::Ok);
        QCOMPARE(model.tappets.size(), 1);
        QCOMPARE(model.tappets.at(0).masterPos, double(0.1f));
        QCOMPARE(model.tappets.at(0).forwardAction, 1);
        QCOMPARE(model.tappets.at(0).reverseAction, 2);
    }

    // Saved and read back, a table is the same: nodes without given values keep empty
    // fields; a missing file is no error; a failed write keeps the old file.
    void saveAndReload()
    {
        QTemporaryDir dir;
        CamModel model;
        model.camTableId = 3;
        model.setPropertyText(QStringLiteral("720,-10,100,0.5,1.5,0,1,2,10"));
        QVERIFY(model.setKeyNodeTexts({"90,10,,,13,1", "300,45,,,1,0.5", "720,0,2,-1,14,0.5"}));
        QVERIFY(model.setTappetTexts({"100,20,1,2", "500,0,3,0"}));
        // Sampling writes computed speeds into the nodes it works on, so the table is recalculated
        // before saving; the fields that were left empty must still be written empty.
        model.recalculate();
        const QString path = cam::camFilePath(dir.path(), kTitle);
        QCOMPARE(path, dir.filePath("ECAM_1(3).cam"));

        CamModel missing;
        QCOMPARE(cam::readCamFile(path, kTitle, missing).status, cam::FileStatus::Missing);

        QString error;
        QVERIFY2(cam::writeCamFile(path, kTitle, model, &error), qPrintable(error));
        CamModel back;
        QCOMPARE(cam::readCamFile(path, kTitle, back).status, cam::FileStatus::Ok);
        QCOMPARE(back.camTableId, 3);
        QCOMPARE(back.propertyText(), model.propertyText());
        QCOMPARE(nodeTexts(back),
                 (QStringList{"90,10,,,13,1", "300,45,,,1,0.5", "720,0,2,-1,14,0.5"}));
        QCOMPARE(tappetTexts(back), tappetTexts(model));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // The budget stays set after the write, so it is put back to -1 before the first QVERIFY:
        // a failing QVERIFY returns from the slot at once and would leave later writes limited.
        tv::setSafeWriteBudget(10);
        const bool written = cam::writeCamFile(path, kTitle, CamModel(), &error);
        tv::setSafeWriteBudget(-1);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void tableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "ECAM_1(1)" << true;
        // The name is given as UTF-8 escapes, which keeps the test independent of the source
        // file's encoding.
        QTest::newRow("chinese") << QString::fromUtf8("\xe5\x87\xb8\xe8\xbd\xae(2)") << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b(1)" << false;
        QTest::newRow("backslash") << "a\\b(1)" << false;
        QTest::newRow("parent") << "..(1)" << false;
        QTest::newRow("control") << "a\nb(1)" << false;
    }
    void tableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(cam::isSafeTableName(name), safe);
        QCOMPARE(cam::camFilePath(QStringLiteral("/p"), name).isEmpty(), !safe);
        CamModel model;
        QString error;
        // Only refused names reach the writer. camFilePath() gave them an empty path, while a safe
        // name would make the call write under /p.
        if (!safe) {
            QVERIFY(!cam::writeCamFile(cam::camFilePath(QStringLiteral("/p"), name), name, model,
                                       &error));
            QVERIFY(error.contains(name));
        }
    }
};

TV_TEST_CLASS(TestCamFile)
#include "tst_camfile.moc"
