// The decoder of uploaded RZ50-family machine code, on hand-made word lists.
#include "insmodule.h"
#include "machinecodedecoder.h"
#include "mctestutil.h"
#include "testregistry.h"

namespace {

// The two words of an operand value: address a with top byte t.
QStringList operand(quint32 a, quint32 t = 0)
{
    // The low word comes first, and the hexadecimal text is not padded. operand(0x30014, 27) makes
    // 0x1B030014 and gives "14", "1B03".
    const quint32 v = (t << 24) | a;
    return {QString::number(v & 0xFFFF, 16).toUpper(), QString::number(v >> 16, 16).toUpper()};
}

QStringList decode(const QStringList &words, const QString &pool = QString(),
                   QString notes = QString())
{
    // The notes come in by value, so what the decoder takes off them is lost here. Tests that
    // check the remaining notes call decodeMachineCode themselves.
    QStringList lines;
    decodeMachineCode(words, lines, pool, notes);
    return lines;
}

// Pool text with the four bytes of v at byte 4.
QString poolWith(quint32 v)
{
    // The pool is hexadecimal text with two digits per byte. The header says 8 bytes, and the
    // value follows lowest byte first, so 0x1F gives 1f000000 after it.
    QString text = QStringLiteral("08000000");
    for (int i = 0; i < 4; ++i)
        text += QStringLiteral("%1").arg((v >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0'));
    return text;
}

} // namespace

// Feeds word lists made with operand() to the decoder and compares the source lines that come
// back, using the loaded RZ50 catalogue. Constants come from a separate pool text, and notes from
// a string that the decoder shortens as it uses them. Bad input is expected to show up as a text
// line in the result, so these tests compare whole line lists, including what was decoded before
// the fault.
class DecoderTest : public QObject
{
    Q_OBJECT
    mctest::ShippedModel m_model{"RZ50"};

private slots:
    void initTestCase() { QVERIFY(m_model.loaded); }

    // An empty program is not a cut one: it gives no "Machine code missing" line.
    void emptyListGivesNoLines() { QVERIFY(decode({}).isEmpty()); }

    void operandTexts_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("line");
        QTest::newRow("X7") << (QStringList{"0400"} + operand(7)) << "LD X7";
        // Y addresses start at 4096, so 4103 is output 7. The next address, 4104, is output 8,
        // which is written Y10 in octal.
        QTest::newRow("Y7") << (QStringList{"0400"} + operand(4103)) << "LD Y7";
        QTest::newRow("Y10 octal") << (QStringList{"0400"} + operand(4104)) << "LD Y10";
        // The top byte of the operand value turns M0 at address 8192 into the four-digit group
        // K4M0.
        QTest::newRow("bit group")
            << (QStringList{"0482"} + operand(8192, 4) + operand(0x30000)) << "MOV K4M0 D0";
        // D words lie two bytes apart from 0x30000, so 0x30014 is 20 bytes on, which is D10. The
        // top byte selects the index register: 27 is Z1 and 36 is V1.
        QTest::newRow("Z1 suffix")
            << (QStringList{"0482"} + operand(0x30014, 27) + operand(0x30000)) << "MOV D10Z1 D0";
        QTest::newRow("V1 suffix")
            << (QStringList{"0482"} + operand(0x30014, 36) + operand(0x30000)) << "MOV D10V1 D0";
        QTest::newRow("C199") << (QStringList{"0482"} + operand(143758) + operand(0x30000))
                              << "MOV C199 D0";
        // These three rows cover the change of counter width. C199 to C200 is a step of 2 bytes,
        // but C200 to C201 is a step of 4, because the counters from C200 on are 32 bits wide.
        QTest::newRow("C200 at the last 16-bit address")
            << (QStringList{"0482"} + operand(143760) + operand(0x30000)) << "MOV C200 D0";
        QTest::newRow("C201") << (QStringList{"0482"} + operand(143764) + operand(0x30000))
                              << "MOV C201 D0";
        // V1 and Z2 have addresses within the SD area, and the decoder must give them their
        // register names instead of an SD number.
        QTest::newRow("index registers as SD words")
            << (QStringList{"0482"} + operand(0x260A6) + operand(0x260A8)) << "MOV V1 Z2";
        // The two SD ranges have separate bases: 0x26014 is 20 bytes, or ten words, past SD8000,
        // while SD1 is at 0x14002.
        QTest::newRow("SD8010") << (QStringList{"0482"} + operand(0x26014) + operand(0x14002))
                                << "MOV SD8010 SD1";
        QTest::newRow("nesting level")
            << (QStringList{"0446"} + operand(0x800000) + operand(8292)) << "MC N0 M100";
        // The top byte 45 selects bit 5 of D100 here, not an index register.
        QTest::newRow("bit of a word")
            << (QStringList{"0434"} + operand(0x300C8, 45)) << "LD D100.5";
        QTest::newRow("timer coil takes its set value")
            << (QStringList{"040C"} + operand(0xC000) + operand(0x30000)) << "OUT T0 D0";
        QTest::newRow("function-block call")
            << (QStringList{"0459"} + operand(0x7A0003, 2) + operand(0x30014) + operand(8292))
            << "FB_CALL FB3 D10 M100";
    }
    void operandTexts()
    {
        QFETCH(QStringList, words);
        // QList::value gives an empty string when nothing was decoded, so the row fails on the
        // text instead of reading past the end. The size check then rules out a second line.
        QTEST(decode(words).value(0), "line");
        QCOMPARE(decode(words).size(), 1);
    }

    void unknownOpcodeIsReportedAndSkipped()
    {
        // The unknown code is skipped as a single word, and decoding resumes at the word right
        // after it.
        const QStringList words = QStringList{"3FFE"} + QStringList{"0400"} + operand(8292);
        QCOMPARE(decode(words), QStringList({"Unrecognized instruction code 3FFE", "LD M100"}));
    }

    void shortListEndsWithMissingCode()
    {
        // MOV is cut inside its first operand. No partial line appears for it, just the message
        // after the complete LD.
        QCOMPARE(decode(QStringList{"0400"} + operand(8292) + QStringList{"0482", "0014"}),
                 QStringList({"LD M100", "Machine code missing"}));
        // The set value of a timer coil is not covered by the catalogue's count.
        QCOMPARE(decode(QStringList{"040C"} + operand(0xC000)),
                 QStringList({"Machine code missing"}));
    }

    // A constant beyond the end of the pool (an upload cut short) ends the program with
    // "Machine code missing" instead of reading as K0.
    void constantBeyondThePoolEndsWithMissingCode()
    {
        const QStringList op{"0482"}; // MOV
        // The first MOV reads its constant at pool offset 4 and gets 5. The second points to
        // offset 40 in a pool of 8 bytes, so its whole line is replaced by the message.
        const QStringList words = QStringList{"0400"} + operand(8292) + op + operand(0x800000 + 4) +
                                  operand(8293) + op + operand(0x800000 + 40) + operand(8294);
        QCOMPARE(decode(words, poolWith(5)),
                 QStringList({"LD M100", "MOV K5 M101", "Machine code missing"}));
    }

    void notesFollowFlaggedInstructions()
    {
        // 4400 is LD with the 0x4000 bit set, which marks an instruction that has a note. The
        // plain 0400 between them must not use up a note.
        const QStringList words = QStringList{"4400"} + operand(8292) + QStringList{"0400"} +
                                  operand(8293) + QStringList{"4400"} + operand(8294);
        QString notes = QStringLiteral("first") + QChar(0) + QStringLiteral("second") + QChar(0) +
                        QStringLiteral("rest");
        QStringList lines;
        decodeMachineCode(words, lines, QString(), notes);
        QCOMPARE(lines, QStringList({"LD M100 //first", "LD M101", "LD M102 //second"}));
        // Used notes are removed together with their NUL, so the caller is left with the part no
        // instruction asked for.
        QCOMPARE(notes, QString("rest"));

        // A note without its NUL is the rest and stays unused; notes used before a cut
        // program are taken off all the same.
        notes = QStringLiteral("one") + QChar(0) + QStringLiteral("tail");
        lines.clear();
        decodeMachineCode(words + QStringList{"4400"} + operand(8295) + QStringList{"4400"}, lines,
                          QString(), notes);
        // "tail" has no NUL, so it is shown at both flagged instructions that follow but is not
        // taken off. The last 4400 has no operand and ends the program.
        QCOMPARE(lines, QStringList({"LD M100 //one", "LD M101", "LD M102 //tail", "LD M103 //tail",
                                     "Machine code missing"}));
        QCOMPARE(notes, QString("tail"));
    }

    void constants_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("operandIndex");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QString>("text");
        // A word constant reads the low 16 bits as signed: 0xFFFB is -5.
        QTest::newRow("word") << "MOV" << 0 << false << poolWith(0xFFFFFFFB) << "K-5";
        QTest::newRow("word hexadecimal") << "MOV" << 0 << true << poolWith(0x1F) << "H1F";
        QTest::newRow("double word")
            << "DMOV" << 0 << false << poolWith(quint32(-100000)) << "K-100000";
        QTest::newRow("double word hexadecimal")
            << "DMOV" << 0 << true << poolWith(0xABCDEF01) << "HABCDEF01";
        // Every digit the single-precision value needs, so the line compiles to the same bits.
        QTest::newRow("float") << "DEMOV" << 0 << false << poolWith(0x3F9E0651) << "E1.2345678";
        QTest::newRow("float of nine digits")
            << "DEMOV" << 0 << false << poolWith(0x41212E2A) << "E10.0737705";
        // The text ends at the first 00 byte after 41 42, and the decoder adds the quotes.
        QTest::newRow("string") << "$MOV" << 0 << false << QStringLiteral("0800000041420000")
                                << "\"AB\"";
        // The pool text holds nothing but its header. Called directly, the function gives K0 for
        // this; the check that turns such an offset into "Machine code missing" shows in the
        // result of decodeMachineCode.
        QTest::newRow("offset beyond the pool")
            << "MOV" << 0 << false << QStringLiteral("04000000") << "K0";
    }
    void constants()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, operandIndex);
        QFETCH(bool, hex);
        QFETCH(QString, pool);
        const instructionDefinition *def = insModule::instance()->definitionByName(mnemonic);
        QVERIFY(def);
        // The 8 is a position in the pool text, not a byte offset: the value at byte 4 starts
        // after eight hexadecimal digits. The instruction's definition decides whether the same
        // bytes read as a word, a double word, a float or a string.
        QTEST(decodeConstantOperand(def, operandIndex, 8, hex, pool), "text");
    }
};

TV_TEST_CLASS(DecoderTest)
#include "tst_decoder.moc"
