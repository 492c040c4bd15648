// RZ50-family line encoding with the shipped tables, and the round trip through the
// decoder of uploaded machine code.
#include "constantpool.h"
#include "ethercatpdolist.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "machinecodedecoder.h"
#include "mctestutil.h"
#include "testregistry.h"

namespace {

ConstantPool *pool()
{
    return specificPLC::instance()->constantPool();
}

// Joins the byte texts of the pool into the single string that decodeMachineCode() takes.
QString poolText()
{
    QStringList bytes;
    pool()->toByteTexts(bytes);
    return bytes.join(QString());
}

// Sample operand texts for one accepted device of an operand; empty when the device
// has no sample of that data type.
QStringList samples(const QString &device, const instructionDefinition *def, int i)
{
    // The samples must be spelled just as the decoder writes them, because roundTrip() compares
    // whole lines: H1F in capitals, one blank after each comma of a list.
    const int type = def->operandType(i);
    const int kind = def->operandKind(i);
    const bool indexable = def->isOperandIndexable(i);
    QStringList out;
    // Type 6 gets list texts, two elements for Circular and three for Linear. Other mnemonics get
    // no sample, so roundTrip() passes them over.
    if (type == 6) {
        if (device == QLatin1String("E") || device == QLatin1String("K")) {
            if (def->mnemonic().contains(QLatin1String("Circular")))
                out << QStringLiteral("[E1.5, E-2]");
            else if (def->mnemonic().contains(QLatin1String("Linear")))
                out << QStringLiteral("[E1.5, E-2, E3]");
        }
        return out;
    }
    if (device == QLatin1String("K")) {
        if (type == 4)
            return out;
        // The whole || expression is the condition here. -100000 does not fit 16 bits, so a
        // constant cut to one word would show up.
        out << (type == 3 || kind == 4 ? QStringLiteral("K-100000") : QStringLiteral("K-5"));
        // A bit group starts with K too and is therefore offered as a sample of that device. kind
        // is tested as a bit mask here, but for equality with 4 elsewhere.
        if (kind & 2)
            out << QStringLiteral("K4M16");
        return out;
    }
    if (device == QLatin1String("H"))
        return type == 4 ? out : QStringList{QStringLiteral("H1F")};
    if (device == QLatin1String("E"))
        return type == 4 ? QStringList{QStringLiteral("E1.5")} : out;
    // One even and one odd length, so that a string ending in the middle of a word is covered.
    if (device == QLatin1String("Str"))
        return {QStringLiteral("\"AB\""), QStringLiteral("\"ABC\"")};
    // The X and Y samples use only the digits 0 to 7, as their numbers are octal. A device missing
    // from the table gives an empty text and so no sample.
    static const QHash<QString, QString> plain{
        {"X", "X17"}, {"Y", "Y10"}, {"M", "M100"},    {"SM", "SM8000"}, {"S", "S10"}, {"T", "T10"},
        {"C", "C10"}, {"D", "D10"}, {"SD", "SD8010"}, {"R", "R10"},     {"V", "V1"},  {"Z", "Z2"},
        {"P", "P10"}, {"N", "N0"},  {"L", "L5"},      {"I", "I101"}};
    QString s = plain.value(device);
    if (s.isEmpty())
        return out;
    // Kind 4 needs a 32-bit counter, which C10 is not.
    if (device == QLatin1String("C") && kind == 4)
        s = QStringLiteral("C200");
    out << s;
    if (indexable && device == QLatin1String("D"))
        out << QStringLiteral("D10V1") << QStringLiteral("D10Z7");
    return out;
}

} // namespace

class Rz50EncodingTest : public QObject
{
    Q_OBJECT
    mctest::ShippedModel m_model{"RZ50"};

private slots:
    void initTestCase() { QVERIFY(m_model.loaded); }
    // Qt Test runs this before each test function and each data row, so pool addresses in the
    // expected words start afresh.
    void init() { pool()->reset(); }

    // The words are the opcode and then two per operand, with two steps counted per word. M100 is
    // 2064, where 0x64 is 100; D numbers are doubled, so D10 is 0014 (20) and D20 is 0028 (40).
    void knownWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("steps");
        QTest::newRow("M100") << "LD M100"
                              << "0400 2064 0000" << 6;
        QTest::newRow("D10 and D20") << "MOV D10 D20"
                                     << "0482 0014 0003 0028 0003" << 10;
        // The group count 2 goes into the second word of the operand, 0200, while M100 keeps its
        // 2064. The index likewise changes only the second word of D10, from 0003 to 2403.
        QTest::newRow("bit group and V index") << "MOV K2M100 D10V1"
                                               << "0482 2064 0200 0014 2403" << 10;
        // The value 5 is not in the words: 0004 is its address in the constant pool.
        QTest::newRow("first constant and Z7") << "MOV K5 D10Z7"
                                               << "0482 0004 0080 0014 8703" << 10;
        QTest::newRow("timer coil adds four steps") << "OUT T0 K100"
                                                    << "040C C000 0000 0004 0080" << 10;
        QTest::newRow("bit of a word") << "LD D100.5"
                                       << "0434 00C8 2D03" << 6;
        QTest::newRow("nesting level") << "MC N0 M100"
                                       << "0446 0000 0080 2064 0000" << 10;
        QTest::newRow("hexadecimal constant, index register") << "MOV H1F V1"
                                                              << "0482 0004 0180 60A6 0002" << 10;
        QTest::newRow("tabs and blanks around commas") << "MOV\tK5\t\tD10"
                                                       << "0482 0004 0080 0014 0003" << 10;
    }
    void knownWords()
    {
        QFETCH(QString, line);
        int steps = 0;
        QTEST(mctest::rz50Words(line, &steps), "words");
        QTEST(steps, "steps");
    }

    // Each line appends three words to the same list, which puts the opcodes at 0, 3 and 6. A note
    // sets 0x4000 in its opcode, turning 0400 into 4400, and its text goes to the separate list.
    void notes()
    {
        QStringList words, notes;
        int steps = 0;
        machineCode *mc = mctest::generator();
        QVERIFY(mc->generateLineRZ50("LD M100 //start", words, steps, notes));
        QVERIFY(mc->generateLineRZ50("LD M101", words, steps, notes));
        QVERIFY(mc->generateLineRZ50("LD M102 //", words, steps, notes));
        QCOMPARE(notes, QStringList{"start"});
        QCOMPARE(words.at(0), QString("4400"));
        QCOMPARE(words.at(3), QString("0400"));
        QCOMPARE(words.at(6), QString("0400")); // an empty note flags nothing
    }

    // The pool image opens with its own size in bytes, low byte first: 4 + 2 * 4 = 12 = 0C.
    // Constants therefore start at address 4, and K1 and K2 get 0004 and 0008.
    void constantsShareThePool()
    {
        QCOMPARE(mctest::rz50Words("MOV K1 D0"), QString("0482 0004 0080 0000 0003"));
        QCOMPARE(mctest::rz50Words("MOV K2 D0"), QString("0482 0008 0080 0000 0003"));
        QStringList bytes;
        pool()->toByteTexts(bytes);
        QCOMPARE(bytes, QStringList({"0C", "00", "00", "00", "01", "00", "00", "00", "02", "00",
                                     "00", "00"}));
        // A list takes one dword per element and is addressed by its first.
        QCOMPARE(mctest::rz50Words("MOV [K3, E1.5] D0"), QString("0482 000C 0080 0000 0003"));
        bytes.clear();
        pool()->toByteTexts(bytes);
        // Skips the size and the first two constants. K3 is stored as an integer, E1.5 as the
        // 32-bit float 3FC00000, both low byte first.
        QCOMPARE(bytes.mid(12), QStringList({"03", "00", "00", "00", "00", "00", "C0", "3F"}));
    }

    void fullPoolIsACompileError()
    {
        // Fills the pool with a different value each time until a negative address reports that
        // there is no room.
        for (int i = 0; pool()->allocateDword(qint32(i)) >= 0; ++i) {}
        QStringList words, notes;
        int steps = 0;
        QString error;
        QVERIFY(!mctest::generator()->generateLineRZ50("MOV K7 D0", words, steps, notes, &error));
        QVERIFY2(error.contains("MOV K7 D0") && error.contains("full"), qPrintable(error));
        // A line that fails must leave neither its opcode nor its steps behind.
        QVERIFY(words.isEmpty());
        QCOMPARE(steps, 0);
    }

    void unknownDeviceIsACompileError()
    {
        QStringList words, notes;
        int steps = 0;
        QString error;
        QVERIFY(!mctest::generator()->generateLineRZ50("LD Q5", words, steps, notes, &error));
        QVERIFY(error.contains("Q5"));
        QVERIFY(words.isEmpty());
    }

    void createVar()
    {
        QStringList words, notes;
        int steps = 0;
        machineCode *mc = mctest::generator();
        QVERIFY(mc->generateLineRZ50("CREATE_VAR L5 3 2 //count", words, steps, notes));
        // 447D includes the 0x4000 note flag that notes() checks.
        QCOMPARE(words.join(' '), QString("447D 0005 0320 0000 2000"));
        QCOMPARE(notes, QStringList{"count"});
        // With one token missing the call still succeeds but appends nothing, so the list keeps
        // the five words of the line before.
        QVERIFY(mc->generateLineRZ50("CREATE_VAR L5 3", words, steps, notes));
        QCOMPARE(words.size(), 5); // other token counts give nothing
    }

    // Every instruction of every RZ50-family catalogue, with each accepted device of
    // each operand, decodes back to the line it was encoded from.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("RZ50") << "RZ50";
        QTest::newRow("RZ52") << "RZ52";
        QTest::newRow("RZ60") << "RZ60";
    }
    void roundTrip()
    {
        QFETCH(QString, model);
        // Each row loads its own model over the RZ50 of the class; the last line of the test puts
        // RZ50 back for the tests that follow.
        QVERIFY(tvtest::loadShippedModel(model));
        // Gives the slave and entry texts used as PDO operands below something to refer to.
        EtherCatPdoList pdo;
        pdo.setLists({{QStringLiteral("Slave_1"),
                       {{QStringLiteral("#x6041"), QStringLiteral("0"), 16}},
                       {}}},
                     {{QStringLiteral("Slave_1"),
                       {{QStringLiteral("#x6041"), QStringLiteral("0"), 16}},
                       {}}});
        machineCode *mc = mctest::generator();
        int checked = 0;
        QSet<QString> instructions;
        QStringList failures;
        for (const instructionDefinition *def : insModule::instance()->definitions()) {
            const QString mnemonic = def->mnemonic();
            // Opcode 0 marks what is no controller instruction (the horizontal line, the
            // library call expanded before compiling, the SFC transition).
            if (def->opcode() == 0 || mnemonic == QLatin1String("CREATE_VAR"))
                continue;
            const int type = def->typeCode();
            // The first three operands of these types are PDO texts, not devices, so they bypass
            // operandRangeList() and samples().
            const bool pdoAccess = type == 2100 || type == 2101;
            const int n = def->operandListSize();
            // Candidate texts per operand; the first of each is used while another varies.
            QList<QStringList> candidates;
            for (int i = 0; i < n; ++i) {
                QStringList list;
                if (pdoAccess && i <= 2) {
                    list << QStringList{"Slave_1", "TX_#x6041", "0"}.at(i);
                } else {
                    QStringList devices;
                    def->operandRangeList(i, devices);
                    for (const QString &d : qAsConst(devices))
                        list << samples(d, def, i);
                }
                candidates << list;
            }
            if (mnemonic == QLatin1String("FB_CALL"))
                candidates = {{"FB3"}, {"D10"}, {"M100"}};
            // Only timer and counter coils take the set value.
            QList<QStringList> lineOperands;
            // Whole lines are built here because the operand count depends on the coil: T10 is
            // paired with each preset, Y10 stands alone. Clearing the candidates afterwards lets
            // the completeness check pass.
            if (mnemonic == QLatin1String("OUT")) {
                for (const QString &coil : candidates.value(0)) {
                    if (coil.startsWith(QLatin1Char('T')) || coil.startsWith(QLatin1Char('C'))) {
                        for (const QString &preset : candidates.value(1))
                            lineOperands << QStringList{coil, preset};
                    } else {
                        lineOperands << QStringList{coil};
                    }
                }
                candidates.clear();
            }
            // One operand without a sample drops the whole instruction, uncounted; the minimum of
            // 100 instructions below limits how much can vanish this way.
            bool complete = true;
            for (const QStringList &c : qAsConst(candidates))
                complete = complete && !c.isEmpty();
            if (!complete)
                continue;
            instructions.insert(mnemonic);
            if (lineOperands.isEmpty()) {
                // One operand varies at a time, so operands with 4 and 3 samples give 4 + 3 = 7
                // lines instead of 12. Without operands both loops still run once, and the line is
                // the mnemonic alone.
                for (int vary = 0; vary < qMax(1, candidates.size()); ++vary) {
                    for (int k = 0; k < (candidates.isEmpty() ? 1 : candidates.at(vary).size());
                         ++k) {
                        QStringList ops;
                        for (int i = 0; i < candidates.size(); ++i)
                            ops << (i == vary ? candidates.at(i).at(k) : candidates.at(i).first());
                        lineOperands << ops;
                    }
                }
            }
            {
                for (const QStringList &ops : qAsConst(lineOperands)) {
                    const QString line = (QStringList{mnemonic} + ops).join(' ');
                    // A fresh pool for each line keeps it from filling up over the catalogue and
                    // limits poolText() to the constants of this line.
                    pool()->reset();
                    QStringList words, notes, lines;
                    int steps = 0;
                    QString error;
                    if (!mc->generateLineRZ50(line, words, steps, notes, &error)) {
                        failures << error;
                        continue;
                    }
                    QString noteText;
                    // A constant appears in the words only as a pool address, so the decoder needs
                    // the pool text to restore it.
                    decodeMachineCode(words, lines, poolText(), noteText);
                    ++checked;
                    if (lines != QStringList{line})
                        failures << line + QStringLiteral(" -> ") +
                                        lines.join(QStringLiteral(" | "));
                }
            }
        }
        // Failures are collected instead of stopping at the first one; at most 40 are printed,
        // followed by the full count.
        QVERIFY2(failures.isEmpty(),
                 qPrintable(failures.mid(0, 40).join('\n') +
                            QStringLiteral("\n(%1 failures)").arg(failures.size())));
        // Guards against a pass with hardly anything checked. More lines than instructions means
        // that some were tried with several operand texts.
        QVERIFY(instructions.size() > 100);
        QVERIFY(checked > instructions.size());
        pdo.clear();
        QVERIFY(tvtest::loadShippedModel("RZ50"));
    }
};

TV_TEST_CLASS(Rz50EncodingTest)
#include "tst_rz50encoding.moc"
