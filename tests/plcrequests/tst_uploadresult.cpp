/*
 * Writes small upload files into temporary directories and checks what readUploadResult makes of
 * them, then checks compareProgramListings on pairs of listings. The bytes come from QDataStream,
 * so the order and width of the written values are the file format being tested. Program text,
 * config lines and annotations land in an UploadedProgram, while port settings go to a sink that
 * only counts them. Input that is cut short or announces impossible sizes has to give false and
 * leave the program object as it was.
 */
#include "modelfixture.h"
#include "testregistry.h"
#include "uploadresult.h"
#include "uploadsections.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the port callbacks and drops their data. The cam, axis and data block callbacks are not
// overridden here, so they would not show up in the count.
class NullSink : public UploadSectionSink
{
public:
    int blocks = 0;
    void setComModbus(int, const ModbusComConfig &) override { ++blocks; }
    void setComRS2(int, const RS2ComConfig &) override { ++blocks; }
    void setComNone(int) override { ++blocks; }
    void setComRtuList(int, const QList<ModbusRtuItem> &) override { ++blocks; }
    void setProtocolConnections(int, const ProtocolConnections &,
                                const QList<ModbusInfo> &) override
    {
        ++blocks;
    }
};

// QVERIFY returns from the enclosing function on failure, hence the void return type. The QFile
// destructor flushes and closes, so the bytes are on disk before a reader opens the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray listingFile()
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << QStringLiteral("Instruction") << qint32(3) << QStringLiteral("LD X0")
      << QStringLiteral("OUT Y0") << QStringLiteral("END");
    s << QStringLiteral("Config") << qint32(2) << QStringLiteral("1") << QStringLiteral("2");
    s << QStringLiteral("Anntation") << qint32(1) << QStringLiteral("X0 start");
    s << QStringLiteral("COM0 protocol config") << QStringLiteral("NONE");
    return bytes;
}

} // namespace

// Reading the upload result file and comparing the program with the project's.
class TestUploadResult : public QObject
{
    Q_OBJECT
private slots:
    void listing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        writeFile(path, listingFile());
        UploadedProgram p;
        NullSink sink;
        QVERIFY(readUploadResult(path, false, p, sink));
        QCOMPARE(p.instructions, (QStringList{"LD X0", "OUT Y0", "END"}));
        QCOMPARE(p.config, (QStringList{"1", "2"}));
        QCOMPARE(p.annotations, QStringList{"X0 start"});
        // The one call comes from the COM0 key with its "NONE" text; the Config and Anntation
        // lines go into the program object instead.
        QCOMPARE(sink.blocks, 1);
        QVERIFY(!QFile::exists(path)); // a second reading finds nothing
        QVERIFY(!readUploadResult(path, false, p, sink));
    }

    // With the second argument true, the Instruction texts are machine code words rather than
    // finished lines. The count of 3 is therefore a count of words: together they give the single
    // line "LD M100". The note is stored with a closing zero character, which must not appear in
    // the result.
    void machineCode()
    {
        QVERIFY(tvtest::loadShippedModel(QStringLiteral("RZ50")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // LD M100 with a note, as the controller returns it
        s << QStringLiteral("Instruction") << qint32(3) << QStringLiteral("4400")
          << QStringLiteral("2064") << QStringLiteral("0");
        s << QStringLiteral("ConstantPoolData") << QString();
        s << QStringLiteral("InstructionNotes") << (QStringLiteral("start") + QChar(0));
        writeFile(path, bytes);
        UploadedProgram p;
        NullSink sink;
        QVERIFY(readUploadResult(path, true, p, sink));
        QCOMPARE(p.instructions, QStringList{"LD M100 //start"});
        tvtest::unloadModel();
    }

    // A damaged file fails the reading: nothing is handed back to rebuild from.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = listingFile();
        // A QString is stored as a four-byte length plus two bytes per character. The key takes 26
        // bytes, the count 4 and the next length 4, so byte 40 falls after three of the five
        // characters of "LD X0".
        QTest::newRow("cut inside the program") << whole.left(40);
        // Drops the last three characters of "NONE" while its length still announces four. The
        // program part is complete here, yet the reading must fail as a whole.
        QTest::newRow("cut inside a section") << whole.left(whole.size() - 6);
        QByteArray huge;
        {
            QDataStream s(&huge, QIODevice::WriteOnly);
            s << QStringLiteral("Instruction") << qint32(0x7FFFFFFF);
        }
        QTest::newRow("count beyond bound") << huge;
        QByteArray hugeConfig;
        {
            QDataStream s(&hugeConfig, QIODevice::WriteOnly);
            s << QStringLiteral("Config") << qint32(0x7FFFFFF0);
        }
        QTest::newRow("section count beyond bound") << hugeConfig;
        // The first four bytes read as a text length of 4294967280, with only seven bytes behind
        // it.
        QTest::newRow("not a stream") << QByteArray("\xff\xff\xff\xf0garbage", 11);
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ReadMachineCode.tmp"));
        writeFile(path, bytes);
        UploadedProgram p;
        // A marker value shows up partial results: a reader that filled the object before noticing
        // the damage would replace it.
        p.instructions = QStringList{"untouched"};
        NullSink sink;
        QVERIFY(!readUploadResult(path, false, p, sink));
        QCOMPARE(p.instructions, QStringList{"untouched"});
    }

    void missingFile()
    {
        UploadedProgram p;
        NullSink sink;
        QVERIFY(
            !readUploadResult(QStringLiteral("/nonexistent/ReadMachineCode.tmp"), false, p, sink));
    }

    void compare_data()
    {
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QStringList>("uploaded");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << QStringList{"LD X0", "END"} << QStringList{"LD X0", "END"} << true;
        QTest::newRow("case") << QStringList{"ld x0"} << QStringList{"LD X0"} << true;
        QTest::newRow("blanks") << QStringList{"MOV  K5   D0 "} << QStringList{"MOV K5 D0"} << true;
        QTest::newRow("tabs") << QStringList{"MOV\t\tK5\tD0"} << QStringList{"MOV K5 D0"} << true;
        QTest::newRow("blank before note")
            << QStringList{"CALL P0 //Motor"} << QStringList{"CALL P0//Motor"} << true;
        QTest::newRow("other operand") << QStringList{"LD X0"} << QStringList{"LD X1"} << false;
        // The first lines agree, so a comparison that stopped at the shorter list would wrongly
        // report a match.
        QTest::newRow("more lines") << QStringList{"LD X0", "END"} << QStringList{"LD X0"} << false;
        QTest::newRow("both empty") << QStringList() << QStringList() << true;
    }
    void compare()
    {
        QFETCH(QStringList, local);
        QFETCH(QStringList, uploaded);
        QFETCH(bool, equal);
        QCOMPARE(compareProgramListings(local, uploaded), equal);
    }
};

TV_TEST_CLASS(TestUploadResult)
#include "tst_uploadresult.moc"
