// Symbol names and device addresses: the predicates, the red marks of duplicates
// across tables, the bulk load and the operand check of an address change.
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "symbolfixture.h"
#include "testregistry.h"

#include <QTest>

namespace {

// Program lines handed to the address-change check, by symbol.
struct ProgramLines
{
    // Each value holds whole instruction lines such as "OUT Lamp K10", not just the operand. A
    // symbol that is no key yields an empty list, so the callback then adds nothing.
    QHash<QString, QStringList> bySymbol;
    // The returned callable captures this instead of copying the hash, so the object must outlive
    // every call made through it. Lines added to bySymbol after uses() are therefore still seen.
    // The callable appends to the caller's list and leaves what is already there.
    symbolTableViewModel::InstructionUses uses()
    {
        return
            [this](const QString &symbol, QStringList &lines) { lines << bySymbol.value(symbol); };
    }
};

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and the suffix _data. The
// predicate tests call static functions of symbolTableViewModel on plain text; the later tests
// build tables in m_tables and work through their models.
class TestSymbolValidation : public QObject
{
    Q_OBJECT
    tvtest::SymbolTables m_tables;

private slots:
    // Runs once, before all tests. The expected results hold for this model's devices and
    // instructions, so another model here may need other rows in the data tables.
    void initTestCase() { QVERIFY(tvtest::loadShippedModel("RZ20")); }
    void cleanupTestCase() { tvtest::unloadModel(); }
    // Runs after every test and also after every data row, so a row can add its table "A" again
    // without meeting symbols left by the row before.
    void cleanup() { m_tables.clear(); }

    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "D200" << true;
        QTest::newRow("lower case") << "d200" << true;
        QTest::newRow("one character") << "X" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("octal") << "Y17" << true;
        // Y numbers count in octal: Y17 is followed by Y20, so a digit 8 names no output.
        QTest::newRow("no octal digit") << "Y18" << false;
        QTest::newRow("special relay") << "SM8000" << true;
        QTest::newRow("special register") << "SD8000" << true;
        // The bit after the dot is one hexadecimal digit: F is 15, the top bit of a 16-bit word.
        QTest::newRow("word bit") << "D200.F" << true;
        QTest::newRow("word bit 0") << "D100.1" << true;
        // Read as hexadecimal, 10 is 16, one past the top bit. Accepting it would mean the number
        // had been read without its upper limit.
        QTest::newRow("bit past 15") << "D100.10" << false;
        QTest::newRow("bit not hexadecimal") << "D100.1.2" << false;
        QTest::newRow("bit of another device") << "M100.1" << false;
        QTest::newRow("past the range") << "D999999" << false;
        QTest::newRow("unknown device") << "Q1" << false;
        QTest::newRow("symbol") << "Motor" << false;
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(symbolTableViewModel::isValidAddress(text), valid);
    }

    void symbolNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name") << "Motor1" << true;
        // A letter followed by digits is refused only where the letter is a device or constant
        // prefix: E1 passes, while M10 and K10 do not.
        QTest::newRow("E is no device") << "E1" << true;
        // A device prefix with no number after it addresses nothing, so it stays free as a name.
        QTest::newRow("SM alone") << "SM" << true;
        QTest::newRow("D alone") << "D" << true;
        QTest::newRow("device") << "M10" << false;
        QTest::newRow("device lower case") << "x7" << false;
        QTest::newRow("float number") << "D1.5" << false;
        QTest::newRow("constant") << "K10" << false;
        QTest::newRow("function block") << "FB2" << false;
        QTest::newRow("special register") << "sd12" << false;
        QTest::newRow("digit first") << "1abc" << false;
        QTest::newRow("mnemonic") << "mov" << false;
        // Matches "Fill", which symbolNames() registers as a subroutine, so reserved names are
        // compared without regard to case. "PID_A" against "pid_a" below checks the same for
        // function blocks.
        QTest::newRow("subroutine") << "fill" << false;
        QTest::newRow("function block name") << "PID_A" << false;
        QTest::newRow("bit group") << "K4M0" << false;
        QTest::newRow("indexed device") << "d10z0" << false;
        QTest::newRow("bit of a word") << "D200.F" << false;
        QTest::newRow("device bit") << "x0.1" << false;
        QTest::newRow("blank inside") << "a b" << false;
        QTest::newRow("minus inside") << "a-b" << false;
        QTest::newRow("chinese") << QString::fromUtf8("电机1") << true;
        // The counterpart of K10 and K4M0: a leading K alone must not get a name refused, only a
        // text that reads as a constant or a bit group as a whole.
        QTest::newRow("K and letters") << "Key1" << true;
    }
    void symbolNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The predicate receives only the text, so the project's subroutine and function block
        // names have to reach it through this state. It must be filled before the call and stay
        // alive until the call is done.
        tvtest::FakeGlobalState state;
        state.subroutines << "Fill";
        state.functionBlocks << "pid_a";
        QCOMPARE(symbolTableViewModel::isValidSymbolName(text), valid);
    }

    // What the user is told of a refused name, by the rule it breaks; nothing for a name.
    void symbolNameRefusals_data()
    {
        QTest::addColumn<QString>("text");
        // Holds a fragment of the expected reason; an empty string means that the name is
        // accepted.
        QTest::addColumn<QString>("told");
        const QString device = QStringLiteral("it reads as a device or a number.");
        const QString reserved = QStringLiteral("it is the name of an instruction");
        const QString characters = QStringLiteral("a name holds only letters");
        QTest::newRow("device") << "M10" << device;
        QTest::newRow("bit group") << "K4M0" << device;
        QTest::newRow("digit first") << "1abc" << device;
        QTest::newRow("mnemonic") << "mov" << reserved;
        QTest::newRow("subroutine") << "fill" << reserved;
        QTest::newRow("minus inside") << "a-b" << characters;
        QTest::newRow("name") << "Motor1" << QString();
        // Empty text is how a user removes a name, so it must bring no refusal, although an empty
        // address counts as invalid in addresses_data().
        QTest::newRow("clears the name") << "" << QString();
    }
    void symbolNameRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, told);
        tvtest::FakeGlobalState state;
        state.subroutines << "Fill";
        const QString refusal = symbolTableViewModel::symbolNameRefusal(text);
        // Accepted names need this exact comparison: contains() is true for an empty string, so
        // the check below could not tell a missing reason from a wrong one.
        if (told.isEmpty()) {
            QCOMPARE(refusal, QString());
            return;
        }
        // The refusal must quote the text as typed, so "mov" appears in lower case, and then give
        // the reason. Only a fragment of the reason is compared, which leaves the rest of its
        // wording free.
        QVERIFY2(refusal.startsWith(QStringLiteral("\"%1\" cannot be a symbol name: ").arg(text)) &&
                     refusal.contains(told),
                 qPrintable(refusal));
    }

    void literalsAndIdentifiers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("literal");
        QTest::addColumn<bool>("identifier");
        QTest::newRow("hex") << "16#1F" << true << false;
        QTest::newRow("binary") << "2#1010" << true << false;
        QTest::newRow("negative") << "-5" << true << false;
        QTest::newRow("float") << "3.14" << true << false;
        QTest::newRow("exponent") << "1e5" << true << false;
        // Leading zeros make a number no literal, while the single digit 0 in the next row is one.
        QTest::newRow("leading zero") << "007" << false << false;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("string") << "'A$NB'" << true << false;
        // $N is a known escape and $B is not, so one bad escape spoils the whole string literal
        // even though its quotes match.
        QTest::newRow("bad escape") << "'A$B'" << false << false;
        // The two predicates do not exclude each other: empty text passes both, so a caller that
        // must tell a literal from a name has to handle empty text itself.
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("name") << "Motor_1" << false << true;
        QTest::newRow("chinese") << QString::fromUtf8("电机1") << false << true;
        QTest::newRow("blank inside") << "a b" << false << false;
        QTest::newRow("minus inside") << "a-b" << false << false;
        QTest::newRow("device bit") << "X0.7" << false << false;
        // A device is neither literal nor identifier, so failing one predicate does not imply
        // passing the other.
        QTest::newRow("device word") << "D10" << false << false;
        QTest::newRow("word with a dot") << "D10.1" << false << false;
    }
    void literalsAndIdentifiers()
    {
        QFETCH(QString, text);
        QFETCH(bool, literal);
        QFETCH(bool, identifier);
        QCOMPARE(symbolTableViewModel::isConstantLiteral(text), literal);
        QCOMPARE(symbolTableViewModel::isValidIdentifier(text), identifier);
    }

    void stringEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none") << "abc" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters") << "$T$N$P$R" << true;
        QTest::newRow("lower case letter") << "$n" << false;
        QTest::newRow("dollar pair") << "a$$b" << true;
        QTest::newRow("quotes") << "$'$\"" << true;
        QTest::newRow("dollar last") << "ab$" << false;
        // Escapes are consumed from the left: the first two dollars form one pair, and the third
        // has nothing to escape. Looking only at the last two characters would wrongly accept this
        // text.
        QTest::newRow("pair then single last") << "$$$" << false;
    }
    void stringEscapes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(symbolTableViewModel::hasValidStringEscapes(text), valid);
    }

    void duplicatesTurnRedAndBlackAgain()
    {
        SymbolTable &a = m_tables.add("A");
        SymbolTable &b = m_tables.add("B");
        a.model()->appendEmptyRows();
        b.model()->appendEmptyRows();
        // updateContent() takes row, column and text; column 0 is the symbol, 1 the address and 2
        // the note. The row numbers differ between the tables, so a match cannot come from
        // comparing equal positions.
        b.model()->updateContent(7, 0, "pump");
        QVERIFY(b.rows().at(7)->symbolValid);
        a.model()->updateContent(3, 0, "Pump");
        QVERIFY(!a.rows().at(3)->symbolValid);
        QVERIFY(!b.rows().at(7)->symbolValid);
        // Only table A is edited here, yet the mark in B must go too: a rename has to recheck the
        // rows that shared the old name, in the other tables as well.
        a.model()->updateContent(3, 0, "Valve");
        QVERIFY(a.rows().at(3)->symbolValid);
        QVERIFY(b.rows().at(7)->symbolValid);
        // Its own text in another case is no duplicate.
        a.model()->updateContent(3, 0, "VALVE");
        QVERIFY(a.rows().at(3)->symbolValid);
        // Addresses the same way.
        a.model()->updateContent(0, 1, "D10");
        b.model()->updateContent(0, 1, "d10");
        QVERIFY(!a.rows().at(0)->addressValid);
        QVERIFY(!b.rows().at(0)->addressValid);
        b.model()->updateContent(0, 1, "");
        QVERIFY(a.rows().at(0)->addressValid);
        QVERIFY(!b.rows().at(0)->addressValid); // empty is no address
        a.model()->updateContent(1, 0, "M10");
        QVERIFY(!a.rows().at(1)->symbolValid);
        // A refused symbol does not lock its row: the other columns can still be edited.
        a.model()->updateContent(1, 2, "a note");
        QCOMPARE(a.rows().at(1)->note(), QString("a note"));
        // Row 99 lies past the end of the table. The edit must be dropped, neither growing the
        // table nor entering the name among the known symbols.
        a.model()->updateContent(99, 0, "Nowhere");
        QVERIFY(!symbolTableViewModel::containsSymbol("Nowhere"));
    }

    void loadRowsFillsFromTheTop()
    {
        SymbolTable &t = m_tables.add("A");
        t.model()->appendEmptyRows();
        t.model()->updateContent(29, 2, "kept");
        // The rows live on the stack, so the table must not take ownership of them. M5 is refused
        // as a symbol because it reads as a device, and Y99999 as an address because 9 is no octal
        // digit.
        SymbolTableRow a("Start", "X0", "start"), b("M5", "Y99999", ""), c("Start", "D1", "again");
        t.model()->loadRows({&a, &b, &c});
        // Three rows overwrite rows 0 to 2 and leave the count as it was; the note in row 29 shows
        // that the rest is not cleared.
        QCOMPARE(t.rowCount(), 30);
        QCOMPARE(t.rows().at(0)->symbol(), QString("Start"));
        QCOMPARE(t.rows().at(2)->address(), QString("D1"));
        QCOMPARE(t.rows().at(29)->note(), QString("kept"));
        QVERIFY(t.rows().at(0)->addressValid);
        QVERIFY(!t.rows().at(0)->symbolValid); // duplicated by row 2
        QVERIFY(!t.rows().at(1)->symbolValid);
        QVERIFY(!t.rows().at(1)->addressValid);
        QVERIFY(!t.rows().at(2)->symbolValid);
        QCOMPARE(a.symbol(), QString("Start")); // copied, not adopted
        SymbolTableRow d("Late", "X1", "");
        QList<SymbolTableRow *> many;
        // One more than the 30 rows present, so the table has to grow. The same pointer 31 times
        // is allowed, because each entry is copied.
        for (int i = 0; i < 31; ++i)
            many << &d;
        t.model()->loadRows(many);
        QCOMPARE(t.rowCount(), 31);
        // Every row is now named "Late", and the list still counts 31: duplicates are listed row
        // by row and not merged.
        QCOMPARE(globalSymbolList().size(), 31);
    }

    void addressChangeChecksTheProgramsOperands_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("newAddress");
        QTest::addColumn<QString>("message");
        // Operands are numbered from 0 in the messages. OUT with a single operand has no form for
        // a counter, so moving Lamp to C5 would leave a line that fits no form of the instruction.
        QTest::newRow("coil to counter") << "OUT Lamp"
                                         << "C5"
                                         << "The number of 0 operands of the OUT instruction does "
                                            "not find the C register";
        // The two blanks are part of the case: they must not count as an empty operand, or Lamp
        // would no longer be operand 0.
        QTest::newRow("coil to timer") << "OUT  Lamp"
                                       << "T5"
                                       << "The number of 0 operands of the OUT instruction does "
                                          "not find the T register";
        // The reverse case: with K10 as second operand the line fits a timer coil, and an output
        // such as Y0 does not take that form.
        QTest::newRow("timer coil to output") << "OUT Lamp K10"
                                              << "Y0"
                                              << "The number of 0 operands of the OUT instruction "
                                                 "does not find the Y register";
        QTest::newRow("coil to output") << "OUT Lamp"
                                        << "Y1" << QString();
        QTest::newRow("contact to register") << "LD Lamp"
                                             << "D0"
                                             << "The number of 0 operands of the LD instruction "
                                                "does not support the D register.";
        QTest::newRow("contact to relay") << "LD Lamp"
                                          << "M0" << QString();
        // K1 is operand 0 and Lamp operand 1, so the check must use the position where the symbol
        // stands; as a destination, X is refused.
        QTest::newRow("second operand") << "MOV K1 Lamp"
                                        << "X0"
                                        << "The number of 1 operands of the MOV instruction does "
                                           "not support the X register.";
        // With no catalogue entry there are no operand rules to break, so the change passes.
        QTest::newRow("no catalogue entry") << "NOSUCH Lamp"
                                            << "D0" << QString();
    }
    void addressChangeChecksTheProgramsOperands()
    {
        QFETCH(QString, line);
        QFETCH(QString, newAddress);
        QFETCH(QString, message);
        // Each string gives symbol, address and note, separated by bars.
        SymbolTable &t = m_tables.add("A", {"Lamp|Y0|", "Other|Y1|"});
        ProgramLines programs;
        // The first line is harmless, so a refusal shows that the check goes on to later lines
        // instead of stopping at the first.
        programs.bySymbol["Lamp"] << "LD X0" << line;
        t.model()->setInstructionUses(programs.uses());
        // The text starts out filled to show that the check appends its message and, when the
        // change passes, leaves the text untouched.
        QString text = "before:";
        QCOMPARE(t.model()->checkAddressChange(newAddress, "Y0", text), message.isEmpty());
        QCOMPARE(text, "before:" + message);
        // An address without a symbol of this table passes.
        QString none;
        // Lamp has Y0 and Other has Y1, so no symbol owns Y7 and no program line is consulted.
        // Even a new address refused for Lamp passes here.
        QVERIFY(t.model()->checkAddressChange(newAddress, "Y7", none));
        QVERIFY(none.isEmpty());
    }

    void addressChangeBoundsWordCounters()
    {
        // An operand of kind 2 that takes C: a counter there holds a word, C0 to C199.
        QString mnemonic;
        int operand = -1;
        // The instruction is searched for in the loaded catalogue instead of being named, so the
        // test follows the model's own definitions. The first match wins: the inner loop stops
        // once operand is set, and the break below ends the outer one.
        for (const instructionDefinition *d : insModule::instance()->definitions()) {
            for (int i = 0; i < d->operandListSize() && operand < 0; ++i) {
                QStringList allowed;
                d->operandRangeList(i, allowed);
                // OUT is left out because a counter there is answered with the "does not find"
                // message, as the rows above show, not with the range message expected here.
                if (d->operandKind(i) == 2 && allowed.contains("C") && d->mnemonic() != "OUT") {
                    mnemonic = d->mnemonic();
                    operand = i;
                }
            }
            if (operand >= 0)
                break;
        }
        QVERIFY2(operand >= 0, "the catalogue has no word operand that takes C");
        QStringList parts{mnemonic};
        // Puts fillers before the symbol so that it lands at the position found: for operand 2 the
        // line reads mnemonic, D0, D0, Count.
        for (int i = 0; i < operand; ++i)
            parts << "D0";
        parts << "Count";
        SymbolTable &t = m_tables.add("A", {"Count|D100|"});
        ProgramLines programs;
        programs.bySymbol["Count"] << parts.join(' ');
        t.model()->setInstructionUses(programs.uses());
        QString message;
        QVERIFY(!t.model()->checkAddressChange("C250", "D100", message));
        QCOMPARE(message, QString("The %1 operand of the %2 instruction is the C register. It is "
                                  "the WORD type, and the value range is (0~199).")
                              .arg(operand)
                              .arg(mnemonic));
        message.clear();
        // C199 is the last counter allowed, so this call fixes the exact upper limit, which C250
        // alone would not.
        QVERIFY(t.model()->checkAddressChange("C199", "D100", message));
    }
};

TV_TEST_CLASS(TestSymbolValidation)
#include "tst_symbolvalidation.moc"
