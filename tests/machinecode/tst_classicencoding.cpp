// Classic-model line encoding with the shipped RZ30 tables.
#include "instructionbaseclass.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "mctestutil.h"
#include "operandaddr.h"
#include "testregistry.h"

#include <QTest>

// Runs instruction lines through the classic generator and the operand encoder, with the RZ30
// tables held loaded by a member of the test object. Data rows go through mctest::classicWords,
// which turns a failure into an "error: ..." text, so a mismatch shows the reason in place of the
// words. Other tests call generateLine or encodeInstruction directly to see what happens to the
// caller's lists, step count and records. The generator and the instruction module are reached
// through global instances, so the model has to be loaded before any row runs.
class ClassicEncodingTest : public QObject
{
    Q_OBJECT
    mctest::ShippedModel m_model{"RZ30"};

private slots:
    // Qt Test skips the remaining test functions when initTestCase fails, so a model that did not
    // load gives one failure here instead of calls into a generator that may not exist.
    void initTestCase() { QVERIFY(m_model.loaded); }

    void knownWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        // The device number sits in the low byte: M100 is 0x64, hence 2864.
        QTest::newRow("LD M100 single word") << "LD M100"
                                             << "2864";
        QTest::newRow("LD M2000 double word") << "LD M2000"
                                              << "01C2 A9D0";
        QTest::newRow("label P10") << "LBL P10"
                                   << "B00A";
        QTest::newRow("label P255, the last one-word label") << "LBL P255"
                                                             << "B0FF";
        // 300 is 0x12C and no longer fits one byte, so the label is split over two words: 2C in
        // the low byte of the first and 01 in the low byte of the second.
        QTest::newRow("label P300") << "LBL P300"
                                    << "B12C B201";
        QTest::newRow("interrupt pointer") << "INT_(I101)"
                                           << "B865";
        QTest::newRow("END opcode only") << "END"
                                         << "000F";
    }
    void knownWords()
    {
        QFETCH(QString, line);
        QFETCH(QString, words);
        QCOMPARE(mctest::classicWords(line), words);
    }

    void moreWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("steps");
        // A steps value of 0 means that the count is not checked for this row; it is not an
        // expected count of zero.
        QTest::newRow("indexed timer coil") << "OUT T300V2 K10"
                                            << "052C 8005 800A 8000" << 0;
        // S1021 and S1022 lie on either side of a limit. 1021 (0x3FD) still fits the single word
        // F3FD, while 1022 (0x3FE) needs an opcode word followed by 83FE.
        QTest::newRow("STL beyond S1021") << "STL S1022"
                                          << "000E 83FE" << 2;
        QTest::newRow("STL S1021") << "STL S1021"
                                   << "F3FD" << 1;
        QTest::newRow("MC with a high M") << "MC N0 M3584"
                                          << "020A 8000 8400 8030" << 4;
        QTest::newRow("MC with M100") << "MC N0 M100"
                                      << "000A 8000 8864" << 3;
        // Word devices are written as a byte offset, low byte first. D100 is 200 = 0x00C8, giving
        // 86C8 8600, and D200 is 400 = 0x0190, giving 8690 8601.
        QTest::newRow("application D and K") << "MOV D100 D200"
                                             << "0028 86C8 8600 8690 8601" << 5;
        QTest::newRow("16-bit constant") << "MOV K10 D200"
                                         << "0028 800A 8000 8690 8601" << 5;
        // A 32-bit constant takes four words with one byte in each, and the destination is filled
        // up with two 8000 words. With the opcode that makes 1 + 4 + 2 + 2 = 9 steps.
        QTest::newRow("32-bit constant") << "DMOV K-1 D200"
                                         << "0029 80FF 80FF 80FF 80FF 8690 8601 8000 8000" << 9;
        // A short text is filled up with blanks (0x20) placed before it, so the words for 41 and
        // 42 come last.
        QTest::newRow("ASC with one text")
            << "ASC \"AB\""
            << "00A8 8A20 8020 8A20 8020 8A20 8020 8A20 8020 8A41 8042" << 0;
        // 100000 is 0x000186A0, and its bytes follow lowest first: A0, 86, 01, 00.
        QTest::newRow("32-bit counter preset") << "OUT C200 K100000"
                                               << "0EC8 80A0 8086 8001 8000" << 0;
        QTest::newRow("bit of a word") << "LD D100.3"
                                       << "03C2 86C8 94C0" << 0;
        // A string constant's words decide its steps: one word per byte, rounded to even.
        QTest::newRow("empty string") << "$MOV \"\" D200"
                                      << "01B2 8690 8601" << 3;
        QTest::newRow("one-byte string") << "$MOV \"A\" D200"
                                         << "01B2 8A41 8000 8690 8601" << 5;
        // Three bytes get one 8000 word as padding, so the string takes four words. With the
        // opcode and the two words of D200 that is 1 + 4 + 2 = 7 steps.
        QTest::newRow("three-byte string") << "$MOV \"ABC\" D200"
                                           << "01B2 8A41 8242 8A43 8000 8690 8601" << 7;
    }
    void moreWords()
    {
        QFETCH(QString, line);
        QFETCH(QString, words);
        QFETCH(int, steps);
        int counted = 0;
        QCOMPARE(mctest::classicWords(line, &counted), words);
        // Rows with 0 steps check the words alone.
        if (steps)
            QCOMPARE(counted, steps);
    }

    // What the tables cannot encode is a compile error naming the line, never a word.
    void unencodableLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("device outside the register table") << "LD Q100"
                                                           << "Q100";
        QTest::newRow("combination marked not allowed") << "LDP M10V1"
                                                        << "does not accept";
        QTest::newRow("unknown mnemonic") << "FOO M1"
                                          << "unknown instruction";
        QTest::newRow("second operand unresolved") << "MOV D100 Q7"
                                                   << "Q7";
    }
    void unencodableLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        // The list and the count start with recognisable values, so the test notices a failed line
        // that appends a word, clears the list or changes the steps.
        QStringList words{QStringLiteral("KEEP")};
        int steps = 3;
        QString error;
        QVERIFY(!mctest::generator()->generateLine(line, words, steps, &error));
        QCOMPARE(words, QStringList{QStringLiteral("KEEP")});
        QCOMPARE(steps, 3);
        // The message has to quote the whole source line and also contain the reason, which for an
        // unresolved operand is the operand's own text.
        QVERIFY2(error.contains(line) && error.contains(reason), qPrintable(error));
    }

    void stepsAccumulate()
    {
        QStringList words;
        int steps = 0;
        // One list and one counter are passed to all four calls, because generateLine appends to
        // them instead of starting afresh. LD M2000 is the line that adds two.
        for (const char *line : {"LD M100", "LD M2000", "OUT Y0", "END"})
            QVERIFY(mctest::generator()->generateLine(QString::fromLatin1(line), words, steps));
        QCOMPARE(steps, 1 + 2 + 1 + 1);
        QCOMPARE(words.size(), 5);
        for (const QString &w : qAsConst(words))
            QVERIFY(w.size() >= 4);
    }

    void operandRecords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("operand");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("index");
        // The index suffix is kept apart from the device: D100V1 gives device D 100 with index V1,
        // while the form keeps just the letters, DV.
        QTest::newRow("indexed word") << "MOV D100V1 D0" << 0 << "DV"
                                      << "D" << 100 << 2 << 1 << "V1";
        QTest::newRow("index register alone") << "MOV V1 D0" << 0 << "V"
                                              << "V" << 1 << 2 << 1 << "";
        // For a bit group the size counts bits, four for each K unit: K2 gives 8 and K4 gives 16.
        // The device itself remains a bit device of kind 1.
        QTest::newRow("bit group") << "MOV K2M100 D0" << 0 << "K2"
                                   << "M" << 100 << 1 << 8 << "";
        // Y numbers are written in octal, so Y10 must be stored as number 8.
        QTest::newRow("octal bit group") << "MOV K4Y10 D0" << 0 << "K4"
                                         << "Y" << 8 << 1 << 16 << "";
        // The operand column counts from 0 after the mnemonic, so 1 picks the preset and not C200.
        // A preset this large is recorded with kind 4 and size 2, where the small constant H1F has
        // 2 and 1.
        QTest::newRow("big counter preset") << "OUT C200 K100000" << 1 << "K"
                                            << "K" << 100000 << 4 << 2 << "";
        QTest::newRow("bit of SD") << "LD SD8000.A" << 0 << "SDxy"
                                   << "SD" << 8000 << 1 << 1 << "";
        QTest::newRow("hexadecimal") << "MOV H1F D0" << 0 << "H"
                                     << "H" << 31 << 2 << 1 << "";
    }
    void operandRecords()
    {
        QFETCH(QString, line);
        QFETCH(int, operand);
        QStringList tokens = line.split(' ');
        insModule *ins = insModule::instance();
        instructionBaseClass *e =
            ins->createElement(ins->definitionByName(tokens.takeFirst()), tokens);
        QVERIFY(e);
        QList<OperandAddr *> records;
        QVERIFY(encodeInstruction(e, records));
        // QList::value gives a null pointer when fewer records came back than expected, so the
        // next check fails cleanly instead of indexing past the end.
        const OperandAddr *a = records.value(operand);
        QVERIFY(a && a->device);
        QTEST(a->form, "form");
        QTEST(a->device->name, "device");
        QTEST(a->device->number, "number");
        QTEST(a->device->kind, "kind");
        QTEST(a->deviceSize, "size");
        QFETCH(QString, index);
        // The index is joined to text such as "V1" for the comparison; an operand without an index
        // has a null pointer there and compares as an empty string.
        QCOMPARE(a->index ? a->index->name + QString::number(a->index->number) : QString(), index);
        // The bit digit after the point is hexadecimal: the A of SD8000.A is bit 10.
        if (a->form == "SDxy")
            QCOMPARE(a->device->bit, 10);
        // The caller owns the records and the element, and each has its own release function.
        freeOperandAddrs(records);
        ins->deleteElement(e);
    }

    void failedOperandKeepsEarlierRecords()
    {
        insModule *ins = insModule::instance();
        instructionBaseClass *e =
            ins->createElement(ins->definitionByName("ADD"), {"D0", "D1", "Q2"});
        QVERIFY(e);
        QList<OperandAddr *> records;
        int failed = -1;
        // Operands are encoded from left to right. Q2 at index 2 fails, and the records of D0 and
        // D1 stay in the list, so the caller has to free them after a failure too.
        QVERIFY(!encodeInstruction(e, records, &failed));
        QCOMPARE(failed, 2);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1)->device->number, 1);
        freeOperandAddrs(records);
        ins->deleteElement(e);
    }

    void stringOperandWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << "\"\""
                               << "";
        QTest::newRow("three bytes") << "\"ABC\""
                                     << "8A41 8242 8A43 8000";
        QTest::newRow("four bytes") << "\"ABCD\""
                                    << "8A41 8242 8A43 8044";
    }
    void stringOperandWords()
    {
        QFETCH(QString, text);
        // The operand is built by hand on the stack, which tests the word generation without the
        // parser. It therefore must not be passed to freeOperandAddrs.
        OperandAddr a;
        a.form = a.text = text;
        DeviceAddr d{text, 0, 5, 0, 0};
        a.device = &d;
        QStringList out;
        QVERIFY(mctest::generator()->applicationOperandWords(a, 5, false, out));
        QTEST(out.join(' '), "words");
    }
};

TV_TEST_CLASS(ClassicEncodingTest)
#include "tst_classicencoding.moc"
