// The parameter image of the system parameters and the annotation image.
#include "mctestutil.h"
#include "testregistry.h"

namespace {

// Varies only capacity, annotation and run input; the step count and latch blocks stay fixed so
// that parameterWords() can spell out its expected words.
PLCSystemParameter parameters(int capacity, int annotation, const QString &runInput)
{
    PLCSystemParameter p;
    p.capacity = capacity;
    p.chunkCount = annotation;
    p.commentPoints = 0;
    p.programSteps = 7000;
    // Latch blocks M, S, C 16-bit, C 32-bit, D: (start, end).
    const int latch[5][2] = {{500, 1023}, {500, 999}, {100, 199}, {220, 255}, {200, 511}};
    for (int b = 0; b < 5; ++b)
        p.latchRanges[b] = {QStringLiteral("area"), latch[b][0], latch[b][1], 0, 0};
    p.runInput = runInput;
    return p;
}

} // namespace

class ImagesTest : public QObject
{
    Q_OBJECT
    mctest::ShippedModel m_model{"RZ30"};

private slots:
    void initTestCase() { QVERIFY(m_model.loaded); }

    // Checks the image word by word: 4 leading words, 20 of blanks, 10 for the latch blocks, 7
    // more and 5 closing zeros, 46 in all. Words are compared as text, so "2" is not "0002".
    void parameterWords()
    {
        specificPLC::instance()->setSystemParameter(parameters(8000, 2, QStringLiteral("X7")));
        QStringList words, values;
        generateParameterCode(words, values);
        QStringList expected{"0008", "0000", "0000", "0000"};
        for (int i = 0; i < 20; ++i)
            expected << "2020";
        // Start and end of each latch block in hexadecimal. M is offset by 0x800, so M500 gives
        // 0x800 + 0x1f4 = 9f4; S has no offset; both C blocks are offset by 0xe00, so C100 gives
        // e64. D is doubled: 200 * 2 = 400 = 0x190.
        expected << "9f4"
                 << "bff"
                 << "1f4"
                 << "3e7"
                 << "e64"
                 << "ec7"
                 << "edc"
                 << "eff"
                 << "190"
                 << "3fe";
        // 32c8 is 13000, the last of the three reported values; 2 is the annotation argument; 87
        // is run input X7 as 0x80 + 7.
        expected << "0000"
                 << "0000"
                 << "0000"
                 << "0000"
                 << "32c8"
                 << "2"
                 << "87";
        for (int i = 0; i < 5; ++i)
            expected << "0000";
        QCOMPARE(words, expected);
        QCOMPARE(values, QStringList({"7000", "2", "13000"}));
    }

    void parameterEdges_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("annotation");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("runWord");
        // X17 is octal, so the run word is 0x80 + 15 = 8f.
        QTest::newRow("64000 steps") << 64000 << 3 << "X17"
                                     << "0040" << 46 << "7d"
                                     << "8f";
        // The first word is no plain count of thousands: 64000 gives 0040, which is 64, but
        // 4096000 gives 0080. A blank run input leaves out the 0x80 as well.
        QTest::newRow("RZ60 capacity") << 4096000 << 0 << "      "
                                       << "0080" << 46 << "0000"
                                       << "0000";
        QTest::newRow("capacity outside the table") << 5000 << 1 << "      "
                                                    << "0000" << 45 << "0"
                                                    << "0000";
    }
    void parameterEdges()
    {
        QFETCH(int, capacity);
        QFETCH(int, annotation);
        QFETCH(QString, run);
        specificPLC::instance()->setSystemParameter(parameters(capacity, annotation, run));
        QStringList words, values;
        generateParameterCode(words, values);
        QTEST(words.first(), "first");
        QTEST(words.size(), "count");
        QFETCH(QString, remaining);
        // Counted from the end because a capacity outside the table makes the image one word
        // shorter: this word is at index 38 of 46, but at 37 of 45.
        QCOMPARE(words.at(words.size() - 8), remaining);
        QTEST(words.at(words.size() - 6), "runWord");
        QCOMPARE(values.size(), 3);
    }

    // A record is 20 bytes in hexadecimal: one for the device letter, two for the number with the
    // low byte first, 17 for the comment. D1000 is 44, then 1000 = 0x3e8 as e803.
    void annotationTexts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("text");
        // Sixteen comment bytes and the zero that ends them: the controller's 17.
        const QString blanks = QString("20").repeated(16) + "00";
        QTest::newRow("Y17 octal") << "Y17"
                                   << ""
                                   << "590f00" + blanks;
        QTest::newRow("X7") << "X7"
                            << ""
                            << "580700" + blanks;
        QTest::newRow("M100") << "M100"
                              << ""
                              << "4D6400" + blanks;
        QTest::newRow("D1000") << "D1000"
                               << ""
                               << "44e803" + blanks;
        // SM shares the code byte of M, so only the number, 8000 = 0x1f40, tells them apart.
        QTest::newRow("SM8000") << "SM8000"
                                << ""
                                << "4d401f" + blanks;
        QTest::newRow("sixteen bytes whole")
            << "R1"
            << "ABCDEFGHIJKLMNOP"
            << "520100" + QString("4142434445464748494A4B4C4D4E4F5000");
        QTest::newRow("seventeen lose one")
            << "R1"
            << "ABCDEFGHIJKLMNOPQ"
            << "520100" + QString("4142434445464748494A4B4C4D4E4F5000");
        // Seventeen bytes that end in a two-byte character: it goes whole, its first byte
        // alone would read back as another character.
        QTest::newRow("no half character")
            << "R1" << QString::fromUtf8("A中文中文中文中文")
            << "520100" + QString("41") + QString("D6D0CEC4").repeated(3) + "D6D0" + "2000";
        // Eight two-byte characters fill the 16 bytes exactly. The row above loses its last
        // character and gains a blank: 1 + 14 + 1 = 16.
        QTest::newRow("sixteen bytes of characters whole")
            << "R1" << QString::fromUtf8("中文中文中文中文")
            << "520100" + QString("D6D0CEC4").repeated(4) + "00";
    }
    void annotationTexts()
    {
        QFETCH(QString, address);
        QFETCH(QString, comment);
        QStringList out;
        mctest::generator()->generateNoteCode({comment}, {address}, out);
        QCOMPARE(out.size(), 1);
        QTEST(out.first(), "text");
        QCOMPARE(out.first().size(), 40); // one record as the controller keeps it
    }

    // An address the controller has no code for gives no record: one without its code
    // would shift every later note.
    void annotationsWithoutCodeLeftOut()
    {
        // Only D1 gives a record, and it keeps its own comment "c" (63): skipping an entry must
        // not shift the pairing.
        QStringList out;
        mctest::generator()->generateNoteCode({"a", "b", "c"}, {"Q5", "100", "D1"}, out);
        QCOMPARE(out, QStringList{"440100" + QString("63") + QString("20").repeated(15) + "00"});
    }
};

TV_TEST_CLASS(ImagesTest)
#include "tst_images.moc"
