// The one reader of the comma-separated table files: a last line with or without a line
// break, CR LF, a UTF-8 byte-order mark beside the GB2312 default, quoted separators and
// line breaks; an unclosed quote and a NUL are refused with their line.
#include "csvreader.h"
#include "testregistry.h"

#include <QTest>
#include <QTextCodec>

using Records = QList<QStringList>;
Q_DECLARE_METATYPE(Records)

class TestCsvReader : public QObject
{
    Q_OBJECT
private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Records>("records");
        QTest::newRow("final line break")
            << QByteArray("a,b\nc,d\n") << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("no final line break")
            << QByteArray("a,b\nc,d") << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("last line one empty cell") << QByteArray("a\n,") << Records{{"a"}, {"", ""}};
        QTest::newRow("crlf") << QByteArray("a,b,\r\nc\r\n") << Records{{"a", "b", ""}, {"c"}};
        QTest::newRow("crlf, no final line break")
            << QByteArray("a,b\r\nc,d\r") << Records{{"a", "b"}, {"c", "d"}};
        QTest::newRow("blank line kept") << QByteArray("a\n\nb\n") << Records{{"a"}, {""}, {"b"}};
        QTest::newRow("empty") << QByteArray() << Records{};
        QTest::newRow("utf-8 byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + QString("启动,X0").toUtf8() << Records{{"启动", "X0"}};
        QTest::newRow("gb2312 without mark")
            << QTextCodec::codecForName("GB2312")->fromUnicode("启动,X0\n")
            << Records{{"启动", "X0"}};
        // The mark is no part of the first cell.
        QTest::newRow("utf-16le byte-order mark")
            << QByteArray("\xFF\xFE") +
                   QTextCodec::codecForName("UTF-16LE")->fromUnicode("COM1,启动\r\n")
            << Records{{"COM1", "启动"}};
        QTest::newRow("utf-16be byte-order mark, cr alone")
            << QByteArray("\xFE\xFF") + QTextCodec::codecForName("UTF-16BE")->fromUnicode("a\rb")
            << Records{{"a"}, {"b"}};
        QTest::newRow("quoted cell ending in a carriage return")
            << QByteArray("\"note\r\",x\r\ny") << Records{{"note\r", "x"}, {"y"}};
        QTest::newRow("quoted separator") << QByteArray("\"a,b\",c") << Records{{"a,b", "c"}};
        QTest::newRow("quoted line breaks") << QByteArray("\"one\ntwo\",\"cr\r\nlf\"\nx")
                                            << Records{{"one\ntwo", "cr\r\nlf"}, {"x"}};
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\",x") << Records{{"say \"hi\"", "x"}};
        QTest::newRow("quote inside a plain cell")
            << QByteArray("ab\"c,d\n") << Records{{"ab\"c", "d"}};
        QTest::newRow("quoted empty last cell") << QByteArray("a,\"\"") << Records{{"a", ""}};
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Records, records);
        const tv::csv::ReadResult r =
            tv::csv::parseBytes(bytes, QTextCodec::codecForName("GB2312"));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.records, records);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("unclosed quote") << QByteArray("a,b\nc,\"d,e\nf\ng\n") << 2
                                        << "Line 2 opens a quoted cell that is never closed.";
        QTest::newRow("unclosed quote after a quoted line break")
            << QByteArray("\"x\ny\",z\n\"open") << 3
            << "Line 3 opens a quoted cell that is never closed.";
        QTest::newRow("nul") << QByteArray("a\nb\nc", 5).append('\0').append("d\n") << 3
                             << "Line 3 holds a NUL character.";
        QTest::newRow("nul inside quotes") << QByteArray("\"a").append('\0').append("\"\n") << 1
                                           << "Line 1 holds a NUL character.";
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, error);
        const tv::csv::ReadResult r = tv::csv::parseBytes(bytes, nullptr);
        QVERIFY(!r.ok());
        QCOMPARE(r.error, error);
        QCOMPARE(r.errorLine, line);
        QVERIFY(r.records.isEmpty());
    }
};

TV_TEST_CLASS(TestCsvReader)
#include "tst_csvreader.moc"
