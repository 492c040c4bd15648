/*
 * Checks the export in two stages: machineCodeExportText() turns a stream of strings into
 * hexadecimal text, and machineCodeExportFile() wraps that text into a binary file with a header.
 * Writing the file is tested last, including the replacement of an old file and the error for a
 * missing folder.
 */
#include "machinecodeexport.h"
#include "testregistry.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

QByteArray exportStream(const QStringList &items)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QString &i : items)
        out << i;
    return bytes;
}

QByteArray codeOf(const QStringList &items)
{
    const QByteArray bytes = exportStream(items);
    QDataStream in(bytes);
    return machineCodeExportText(in);
}

} // namespace

// The machine-code export file of a QV20 project.
class TestMachineCodeExport : public QObject
{
    Q_OBJECT
private slots:
    void sections_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QByteArray>("code");
        // The first two items, start marker and count, are not code. The words are joined and one
        // 0F00 closes them.
        QTest::newRow("main program") << QStringList{"StartProgram", "3", "1234", "ABCD", "0001"}
                                      << QByteArray("1234ABCD00010F00");
        // Each 0F00 in the input is removed and a single one is put at the end, so the result has
        // one end word.
        QTest::newRow("end words dropped")
            << QStringList{"StartProgram", "3", "1234", "0F00", "5678", "0F00"}
            << QByteArray("123456780F00");
        // 1111 is a main word; 2222, 3333 and 5555 stand in blocks 2 and 1 and are left out. 1C00
        // ends the skipping and is itself kept.
        QTest::newRow("extension block left out, 1C00 switches back")
            << QStringList{"StartProgram", "9",    "1111", "Extension_2", "2222",
                           "3333",         "1C00", "4444", "Extension_1", "5555"}
            << QByteArray("11111C0044440F00");
        // 1C00 opens section 4, which collects 1C00 and AAAA; Extension_0 returns to the main
        // words. The main words come out first, hence BBBB ahead of 1C00.
        QTest::newRow("section 4 after the main words")
            << QStringList{"StartProgram", "9", "1C00", "AAAA", "Extension_0", "BBBB"}
            << QByteArray("BBBB1C00AAAA0F00");
        // Extension_4 selects section 4 directly, and a marker without a digit counts as the main
        // section, so DDDD precedes CCCC.
        QTest::newRow("marker 4 and markers without digit")
            << QStringList{"StartProgram", "9", "Extension_4", "CCCC", "Extension_x", "DDDD"}
            << QByteArray("DDDDCCCC0F00");
        QTest::newRow("nothing after the count")
            << QStringList{"StartProgram", "0"} << QByteArray("0F00");
    }
    void sections()
    {
        QFETCH(QStringList, items);
        QFETCH(QByteArray, code);
        QCOMPARE(codeOf(items), code);
    }

    void notAnExportStream()
    {
        QVERIFY_EXCEPTION_THROWN(codeOf({"Program", "1", "1234"}), std::runtime_error);
        // An empty stream has no start marker to read and must throw like a wrong one.
        QVERIFY_EXCEPTION_THROWN(codeOf({}), std::runtime_error);
    }

    void fileLayout()
    {
        const QDateTime when(QDate(2025, 3, 1), QTime(8, 5, 9));
        QStringList items{"StartProgram", "4"};
        for (int i = 0; i < 4; ++i)
            items << QStringLiteral("%1").arg(0x1230 + i, 4, 16, QLatin1Char('0')).toUpper();
        const QByteArray file = machineCodeExportFile(codeOf(items), when);
        // 28 header bytes, four words of two bytes and the end word make 38.
        QCOMPARE(file.size(), 28 + 2 * 4 + 2);
        QCOMPARE(file.left(4), QByteArray("RQMC"));
        QCOMPARE(file.mid(4, 19), QByteArray("2025-03-01 08:05:09"));
        QCOMPARE(file.at(23), '\0');
        // The length covers code and end word, 4 * 2 + 2 = 10, with the low byte first, whereas
        // the code words below have the high byte first.
        QCOMPARE(file.mid(24, 4), QByteArray("\x0A\x00\x00\x00", 4));
        QCOMPARE(file.mid(28, 2), QByteArray("\x12\x30", 2));
        QCOMPARE(file.right(2), QByteArray("\x0F\x00", 2));

        const QByteArray empty = machineCodeExportFile(codeOf({"StartProgram", "0"}), when);
        QCOMPARE(empty.size(), 30);
        // Without code the length still counts the two bytes of the end word.
        QCOMPARE(empty.mid(24, 4), QByteArray("\x02\x00\x00\x00", 4));
    }

    void writing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("main.mc"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Longer than the new content, so a file that was overwritten but not shortened would
            // show leftover bytes.
            old.write(QByteArray(100, 'x'));
        }
        const QByteArray bytes("RQMC-new");
        writeMachineCodeExport(path, bytes);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes); // replaced, not appended to

        try {
            // The folder does not exist, so the file cannot be created and the call has to throw.
            writeMachineCodeExport(dir.filePath(QStringLiteral("missing/x.mc")), bytes);
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith(QStringLiteral("write to '")));
            // The system's reason follows.
            QVERIFY(
                QString::fromUtf8(e.what()).contains(QStringLiteral("/missing/x.mc' failed: ")));
        }
    }
};

TV_TEST_CLASS(TestMachineCodeExport)
#include "tst_machinecodeexport.moc"
