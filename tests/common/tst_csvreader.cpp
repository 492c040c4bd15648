// The one reader of the comma-separated table files: a last line with or without a line
// break, CR LF, a UTF-8 byte-order mark beside the GB2312 default, quoted separators and
// line breaks; an unclosed quote and a NUL are refused with their line.
#include "csvreader.h"
#include "testregistry.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using Records = QList<QStringList>;
Q_DECLARE_METATYPE(Records)

namespace {

// The GB2312 Chinese characters whose two bytes are also a valid UTF-8 sequence, taken
// from the codecs.
QString ambiguousGb2312()
{
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QString chars;
    for (int lead = 0xA1; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            QTextCodec::ConverterState asGb;
            QTextCodec::ConverterState asUtf8;
            const QString c = gb->toUnicode(pair, 2, &asGb);
            utf8->toUnicode(pair, 2, &asUtf8);
            if (asGb.invalidChars == 0 && c.size() == 1 && c.at(0).unicode() >= 0x4E00 &&
                c.at(0).unicode() <= 0x9FFF && asUtf8.invalidChars == 0 &&
                asUtf8.remainingChars == 0)
                chars += c;
        }
    return chars;
}

// Every Chinese character of GB2312.
QString gb2312Chinese()
{
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    QString chars;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            QTextCodec::ConverterState state;
            const QString c = gb->toUnicode(pair, 2, &state);
            if (state.invalidChars == 0 && c.size() == 1 && c.at(0).unicode() >= 0x4E00 &&
                c.at(0).unicode() <= 0x9FFF)
                chars += c;
        }
    return chars;
}

} // namespace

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

    // GB2312 text of characters whose codes are also UTF-8 pairs (停 is the UTF-8 of
    // "ֹ") reads as GB2312, each of the 930 alone and all of them together; UTF-8
    // without a mark that holds a sequence of three bytes reads as UTF-8.
    void decidesTheEncodingOfUnmarkedText()
    {
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        const QString ambiguous = ambiguousGb2312();
        QCOMPARE(ambiguous.size(), 930);
        QVERIFY(ambiguous.contains(QString::fromUtf8("停")));
        for (const QChar c : ambiguous) {
            const QString text = QStringLiteral("X0,") + c + QStringLiteral("\n");
            QCOMPARE(tv::csv::decodeBytes(gb->fromUnicode(text), gb), text);
        }
        const QString all = QStringLiteral("a,") + ambiguous + QStringLiteral(",b\r\n");
        QCOMPARE(tv::csv::decodeBytes(gb->fromUnicode(all), gb), all);
        for (const QString &utf8 : {QString::fromUtf8("启动,停止\n"), QString::fromUtf8("ֹͣ€"),
                                    QString::fromUtf8("Größe ß")})
            QCOMPARE(tv::csv::decodeBytes(utf8.toUtf8(), gb), utf8);
    }

    // What the exports write reads back as the same text, whatever GB2312 characters it
    // holds: where the GB2312 bytes would read as other UTF-8 text, the writer puts UTF-8
    // after its mark.
    void writtenTextReadsBackExactly()
    {
        QTextCodec *gb = QTextCodec::codecForName("GB2312");
        // 涓, 革, 涓 in GB2312 are the UTF-8 bytes of 丸丸.
        const QString chain = gb->toUnicode(QByteArray("\xE4\xB8\xB8\xE4\xB8\xB8"));
        QCOMPARE(chain.size(), 3);
        QCOMPARE(tv::csv::decodeBytes(tv::csv::encodeText(chain), gb), chain);
        const QString ambiguous = ambiguousGb2312();
        const QString chinese = gb2312Chinese();
        QVERIFY(chinese.size() > 6000);
        QRandomGenerator random(92);
        for (int draw = 0; draw < 3000; ++draw) {
            QString text;
            const int length = random.bounded(1, 8);
            for (int i = 0; i < length; ++i) {
                const QString &from = random.bounded(2) ? ambiguous : chinese;
                text += from.at(random.bounded(from.size()));
                if (random.bounded(4) == 0)
                    text += QLatin1Char(random.bounded(2) ? ',' : 'x');
            }
            const QByteArray bytes = tv::csv::encodeText(text);
            QVERIFY2(tv::csv::decodeBytes(bytes, gb) == text, qPrintable(text));
            if (!bytes.startsWith("\xEF\xBB\xBF"))
                QCOMPARE(bytes, gb->fromUnicode(text));
        }
        // Text GB2312 lacks a code for is UTF-8 after its mark.
        QVERIFY(tv::csv::encodeText(QString::fromUtf8("😀")).startsWith("\xEF\xBB\xBF"));
    }

    // The file reader's bounds: a file of as many records as allowed, ended by a line
    // break as the exports end, and one of as many bytes as allowed, are read; one record
    // or one byte more is refused, and so is a file that does not open, each saying why.
    void readsFilesWithinTheirBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("maxRecords");
        QTest::addColumn<QString>("error");
        QTest::newRow("as many records, a final line break")
            << QByteArray("a\r\nb\r\nc\r\n") << qint64(1024) << 3 << QString();
        QTest::newRow("as many records, none")
            << QByteArray("a\nb\nc") << qint64(1024) << 3 << QString();
        QTest::newRow("a record more") << QByteArray("a\nb\nc\nd\n") << qint64(1024) << 3
                                       << QString("The text holds more than 3 lines.");
        QTest::newRow("as many bytes") << QByteArray(1024, 'x') << qint64(1024) << -1 << QString();
        QTest::newRow("a byte more, KB") << QByteArray(1025, 'x') << qint64(1024) << -1
                                         << QString("The file is larger than 1 KB.");
        QTest::newRow("a byte more, MB") << QByteArray(1024 * 1024 + 1, 'x') << qint64(1024 * 1024)
                                         << -1 << QString("The file is larger than 1 MB.");
        QTest::newRow("missing") << QByteArray() << qint64(1024) << -1
                                 << QString("It cannot be opened: No such file or directory");
    }
    void readsFilesWithinTheirBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, maxBytes);
        QFETCH(int, maxRecords);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("table.csv");
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        const tv::csv::ReadResult r = tv::csv::readCsvFile(path, maxBytes, maxRecords);
        QCOMPARE(r.error, error);
        if (error.isEmpty())
            QCOMPARE(r.records.size(), maxRecords > 0 ? maxRecords : 1);
        QCOMPARE(tv::csv::refusalText(path, r.error),
                 QString("The file %1 could not be read.\n%2").arg(path, error));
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
