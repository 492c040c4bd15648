// Catalogue records, the workbook loader over fixture workbooks and the facade.
#include "excelreader.h"
#include "globalstate.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "testregistry.h"
#include "workbookcells.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 22-column row: cells 0..21 as the loader hands them over.
QStringList row22(int type, const QString &mnemonic, const QString &opcode, int count)
{
    // The tests change cells by position, so the order matters: 1 is the type code, 3 the
    // variable-opcode flag, 4 the 32-bit flag, 5 and 6 the names, 7 the mnemonic, 8 the opcode, 9
    // and 10 the help texts, 11 and 12 the pictures, 16 the width and 21 the operand count.
    QStringList c;
    c << "0" << QString::number(type) << "1"
      << "0"
      << "0"
      << "Name"
      << "名" << mnemonic << opcode << "English help"
      << "中文帮助"
      << ":/a.png"
      << ":/b.png :/c.png" << mnemonic << "0"
      << "1"
      << "2"
      << "1"
      << "0"
      << "1"
      << "0" << QString::number(count);
    return c;
}

// Builds the RZ50 layout from the other one. The inserted cell moves the old columns 14 to 21 up
// to 15 to 22, so the operand count ends at 22.
QStringList row23(int type, const QString &mnemonic, int count)
{
    QStringList c = row22(type, mnemonic, "0x400", count);
    c.insert(14, "3"); // display type
    // Must follow the insertion: column 17 is the former column 16, which held the width. In this
    // layout it gives the box lines, and width() reads 1.
    c[17] = "5";       // box lines
    return c;
}

// Restores the language and the program library source after a test.
struct LanguageGuard
{
    // Taken when the guard is constructed, so the guard has to come before the first change of
    // language. The destructor also runs when a failed comparison leaves the test early.
    int saved = currentLanguage();
    ~LanguageGuard()
    {
        setCurrentLanguage(saved);
        // The names source is static. It is cleared and not set back to an earlier one, so a later
        // test starts with no library known.
        instructionDefinition::setProgramLibraryNamesSource({});
    }
};

// The fixture workbooks as files: a built-in workbook is read once per run, and these
// tests watch what every reading of a workbook says.
class FixtureFolder
{
public:
    FixtureFolder()
    {
        QDirIterator it(QStringLiteral(":/insfixture"), QDir::Files);
        while (it.hasNext()) {
            // next() has to come first: it moves the iterator to the entry that fileName() then
            // names.
            const QString from = it.next();
            QFile::copy(from, m_dir.filePath(it.fileName()));
        }
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    // Deletes the copies when the fixture object goes, so the folder must not be used beyond the
    // life of its owner.
    QTemporaryDir m_dir;
};

// The classic fixture holds five malformed operand items (BADOP, MANY).
void expectClassicFixtureWarnings()
{
    // One call covers one message, and QTest also fails a test when an announced message does not
    // appear. The count must therefore match the fixture: three items of BADOP and two of MANY.
    for (int i = 0; i < 5; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^(BADOP|MANY)  "));
}

} // namespace

// Feeds hand-made rows straight into instructionDefinition, without a workbook or a controller
// model, and checks what the getters make of them.
class TestCatalogueRecords : public QObject
{
    Q_OBJECT
private slots:
    void outRuleKeepsBothOperands()
    {
        // The rule hangs on type code 20 and has to hold in both column layouts.
        for (bool rz50 : {false, true}) {
            instructionDefinition d;
            // Items are separated by "&". In the second one 6 is the kind, K/D/SD/R the devices, 2
            // the type after "$" and 1 the indexable flag after "#".
            const QString spec = "1|Y/M/SM/S/T/C$1#1&6|K/D/SD/R$2#1";
            if (rz50)
                d.parseDefinitionRowRZ50(row23(20, "OUT", 2), spec);
            else
                d.parseDefinitionRow(row22(20, "OUT", "0xC000", 2), spec);
            // The row says two operands, yet operandCount() gives 1 while the list keeps both.
            // Code that needs the second operand has to go by operandListSize().
            QCOMPARE(d.operandCount(), 1);
            QCOMPARE(d.operandListSize(), 2);
            QCOMPARE(d.operandKind(1), 6);
            QCOMPARE(d.operand(1)->devices(), QString("K/D/SD/R"));
            QCOMPARE(d.operandType(1), 2);
        }
        // Any other type code keeps the workbook's count.
        instructionDefinition mov;
        mov.parseDefinitionRow(row22(600, "MOV", "0x0028", 2), "2|D$2#1&2|D$2#1");
        QCOMPARE(mov.operandCount(), 2);
    }

    // A cell that cannot be read as hexadecimal gives 0. Real rows use opcode 0 too, so the value
    // alone does not tell a failed cell from a valid one. A single character is read without a
    // prefix: F gives 15.
    void opcodeCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("opcode");
        QTest::newRow("upper-case prefix") << "0X0008" << 8;
        QTest::newRow("lower-case prefix") << "0x2000" << 8192;
        QTest::newRow("lower-case digits") << "0x41b" << 0x41b;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("prefix only") << "0x" << 0;
        QTest::newRow("one character") << "F" << 15;
        QTest::newRow("not hexadecimal") << "0xZZ" << 0;
    }
    void opcodeCells()
    {
        QFETCH(QString, cell);
        QFETCH(int, opcode);
        instructionDefinition d;
        // No operands and an empty specification, so nothing but the opcode cell is under test and
        // no operand warning is raised.
        d.parseDefinitionRow(row22(1, "LD", cell, 0), "");
        QCOMPARE(d.opcode(), opcode);
    }

    // Sets flags to 1 and to 2 to show that a flag cell is not simply tested for being non-zero: 2
    // in the 32-bit column reads as off.
    void rowFields22()
    {
        QStringList c = row22(23, "PLS", "0X0008", 1);
        c[3] = "1"; // variable opcode
        c[4] = "2"; // 32-bit: only 1 counts
        c[14] = "1";
        c[20] = "2";
        instructionDefinition d;
        d.parseDefinitionRow(c, "1|M/Y$1#1");
        QCOMPARE(d.typeCode(), 23);
        QVERIFY(d.hasVariableOpcode());
        QVERIFY(!d.is32Bit());
        QVERIFY(d.needsLogicPrefix());
        QVERIFY(d.isAvailable());
        QCOMPARE(d.width(), 2);
        // This layout has no box-line column, and the getter gives 1.
        QCOMPARE(d.boxLineCount(), 1);
        QVERIFY(d.connectsToRail());
        QVERIFY(!d.allowsPreceding());
        QVERIFY(d.allowsFollowing());
        QVERIFY(!d.isOutputInstruction());
        QVERIFY(!d.hasPulseForm());
        QStringList pictures;
        d.picturePaths(pictures);
        // The second picture cell stays one entry with its blank inside. A caller that wants the
        // single paths has to split it.
        QCOMPARE(pictures, (QStringList{":/a.png", ":/b.png :/c.png"}));
    }

    // Labels follow the flag in this layout: "<S" names an input pin and ">D" an output pin. One
    // of each gives one input and one output line.
    void rowFields23()
    {
        QStringList c = row23(308, "MOV", 2);
        // Column 20 here is the one row22() has at 19. Clearing it is what makes this MOV an
        // output instruction.
        c[20] = "0"; // nothing may follow
        instructionDefinition d;
        d.parseDefinitionRowRZ50(c, "2|D/SD/R/C/T/V/Z/K/H$2#1<S&2|D/SD/R/C/T/V/Z$2#1>D");
        QCOMPARE(d.displayType(), 3);
        QCOMPARE(d.boxLineCount(), 5);
        QCOMPARE(d.width(), 1);
        QVERIFY(d.isAvailable());
        QVERIFY(d.isOutputInstruction());
        QCOMPARE(d.operandCount(), 2);
        QCOMPARE(d.inputLineCount(), qint16(1));
        QCOMPARE(d.outputLineCount(), qint16(1));
        QCOMPARE(d.operandHelp(0), QString("S"));
        QCOMPARE(d.operandHelp(1), QString("D"));
        QVERIFY(d.isOperandIndexable(0));
        // A position beyond the two items gives an empty text, so callers may ask without checking
        // the range first.
        QCOMPARE(d.operandHelp(5), QString());
    }

    // Shows what survives a malformed item. The parser warns with the mnemonic, two blanks and the
    // item, keeps the item in the list, and leaves the parts it could not read at their defaults.
    void operandItems()
    {
        // A pin label in the 23-column layout.
        instructionDefinition mc23;
        mc23.parseDefinitionRowRZ50(row23(25, "MC", 2), "8|N$0#0<n&1|M/Y$1#0>D");
        QCOMPARE(mc23.operandKind(0), 8);
        QCOMPARE(mc23.operand(0)->devices(), QString("N"));
        QCOMPARE(mc23.operandType(0), 0);
        QVERIFY(!mc23.isOperandIndexable(0));
        QCOMPARE(mc23.operandHelp(0), QString("n"));
        QCOMPARE(mc23.inputLineCount(), qint16(1));
        QCOMPARE(mc23.outputLineCount(), qint16(1));

        // The same item in the 22-column layout breaks the length rule.
        QTest::ignoreMessage(QtWarningMsg, "MC  8|N$0#0<n");
        instructionDefinition mc22;
        mc22.parseDefinitionRow(row22(25, "MC", "0X000A", 1), "8|N$0#0<n");
        QCOMPARE(mc22.operandKind(0), 8);
        QVERIFY(!mc22.isOperandIndexable(0));
        QCOMPARE(mc22.operandHelp(0), QString());

        // No "|": the kind reads from the whole item and is 0.
        QTest::ignoreMessage(QtWarningMsg, "X  2D/SD$2#1");
        QTest::ignoreMessage(QtWarningMsg, "X  123|D$2#1");
        QTest::ignoreMessage(QtWarningMsg, "X  2|D$22#1");
        instructionDefinition bad;
        // Three different breaks: no "|", a kind of three digits and a type of two digits. Each
        // item still takes its place in the list, so the positions of the others do not shift, and
        // the numbers 123 and 22 are read as they stand.
        bad.parseDefinitionRow(row22(700, "X", "0x1", 3), "2D/SD$2#1&123|D$2#1&2|D$22#1");
        QCOMPARE(bad.operandListSize(), 3);
        QCOMPARE(bad.operandKind(0), 0);
        QCOMPARE(bad.operandKind(1), 123);
        QCOMPARE(bad.operandType(2), 22);

        // 23-column items need "|" at 1 or 2, "$" and "#"; the rest may vary.
        QTest::ignoreMessage(QtWarningMsg, "Y  2|D#1");
        instructionDefinition odd;
        // The first item lacks "$", so its type falls back to 0 while the kind 2 is kept. The
        // second has "|" at position 2 and is accepted without a warning.
        odd.parseDefinitionRowRZ50(row23(701, "Y", 1), "2|D#1&22|K/H$2#1>OUT");
        QCOMPARE(odd.operandKind(0), 2);
        QCOMPARE(odd.operandType(0), 0);
        QCOMPARE(odd.operandKind(1), 22);
        QCOMPARE(odd.operandHelp(1), QString("OUT"));

        // Items are kept even when empty; no items without a specification.
        QTest::ignoreMessage(QtWarningMsg, "Z  ");
        instructionDefinition gap;
        // The trailing "&" opens a second, empty item. It is warned about with nothing after the
        // blanks, and it still counts.
        gap.parseDefinitionRow(row22(702, "Z", "0x1", 2), "1|M$1#1&");
        QCOMPARE(gap.operandListSize(), 2);
        instructionDefinition none;
        none.parseDefinitionRow(row22(703, "END", "0x000F", 0), "");
        QCOMPARE(none.operandListSize(), 0);
        QCOMPARE(none.operandKind(0), 0);
        // Positions are checked at both ends: a negative one answers false, as one beyond the list
        // does.
        QVERIFY(!none.isOperandIndexable(-1));
    }

    // The name follows the type after "$" and not the kind: three items of kind 4 with types 3, 4
    // and 6 read DWORD, FLOAT and FLOAT ARR. The CALL operand of kind 18 has a name of its own,
    // and the LBL operand has none.
    void operandTypeNames()
    {
        instructionDefinition call;
        call.parseDefinitionRow(row22(100, "CALL", "0x0012", 1), "18|P$0#1");
        QCOMPARE(call.operandTypeName(0), QString("SBR name"));
        QCOMPARE(call.operandTypeName(1), QString());
        instructionDefinition lbl;
        lbl.parseDefinitionRow(row22(106, "LBL", "0x0000", 1), "16|P$0#0");
        QCOMPARE(lbl.operandTypeName(0), QString());
        instructionDefinition types;
        types.parseDefinitionRow(row22(800, "T", "0x1", 6),
                                 "1|M$1#1&2|D$2#1&4|D$3#1&4|D$4#1&64|D$5#1&4|D$6#1");
        const QStringList names{"BIT", "WORD", "DWORD", "FLOAT", "STRING", "FLOAT ARR"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(types.operandTypeName(i), names.at(i));
    }

    // Operand 3 is within the count of 4 but has no item of its own. It still takes REAL and
    // refuses WORD, while operand 4 is beyond the count and takes nothing. The lower-case "bool"
    // shows that the refusal does not hinge on the spelling of the type name.
    void variableTypes_data()
    {
        QTest::addColumn<int>("operand");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("accepted");
        // Operands: kind 1, kind 2, kind 4; operandCount 4 (one beyond the list).
        QTest::newRow("bit takes BOOL") << 0 << "BOOL" << true;
        QTest::newRow("bit refuses WORD") << 0 << "WORD" << false;
        QTest::newRow("bit refuses DWORD") << 0 << "DWORD" << false;
        QTest::newRow("word takes WORD") << 1 << "WORD" << true;
        QTest::newRow("word refuses bool (case)") << 1 << "bool" << false;
        QTest::newRow("dword takes DWORD") << 2 << "DWORD" << true;
        QTest::newRow("dword refuses BOOL") << 2 << "BOOL" << false;
        QTest::newRow("dword refuses WORD") << 2 << "WORD" << false;
        QTest::newRow("beyond list takes REAL") << 3 << "REAL" << true;
        QTest::newRow("beyond list refuses WORD") << 3 << "WORD" << false;
        QTest::newRow("beyond count") << 4 << "DWORD" << false;
        QTest::newRow("negative") << -1 << "DWORD" << false;
    }
    void variableTypes()
    {
        QFETCH(int, operand);
        QFETCH(QString, typeName);
        QFETCH(bool, accepted);
        instructionDefinition d;
        // The row claims four operands and the specification lists three, which creates the gap
        // that operand 3 probes.
        d.parseDefinitionRow(row22(900, "V", "0x1", 4), "1|M$1#1&2|D$2#1&4|D$3#1");
        QCOMPARE(d.acceptsVariableType(operand, typeName), accepted);
    }

    // Three things must hold together: the position is that of an operand, the name begins with
    // "LIB_" in that spelling, and the library lists exactly that name.
    void libraryOperands()
    {
        LanguageGuard guard;
        instructionDefinition lib;
        lib.parseDefinitionRow(row22(116, "LIB", "0x0000", 1), "16|P$0#0");
        QVERIFY(!lib.isLibraryOperand(0, "LIB_PUMP")); // no library known
        // The source is asked through a callback that appends to the list it is given. "lib_fan"
        // is in it on purpose, so that its refusal below can come only from the prefix.
        instructionDefinition::setProgramLibraryNamesSource([](QStringList &names) {
            names << "LIB_PUMP"
                  << "lib_fan";
        });
        QVERIFY(lib.isLibraryOperand(0, "LIB_PUMP"));
        QVERIFY(!lib.isLibraryOperand(1, "LIB_PUMP"));
        QVERIFY(!lib.isLibraryOperand(0, "lib_fan")); // prefix is case-sensitive
        QVERIFY(!lib.isLibraryOperand(0, "LIB_pump"));
        QVERIFY(!lib.isLibraryOperand(0, "LIB_OTHER"));
    }

    // In English the display name is the help text of column 9 and not the name in column 5. In
    // Chinese the name of column 6 and the help of column 10 are kept apart. The same objects are
    // asked after each switch, so the language is looked up at the time of the call.
    void languageTexts()
    {
        LanguageGuard guard;
        QStringList c = row22(1, "LD", "0x2000", 1);
        c[5] = "Normally open";
        c[6] = "常开";
        c[9] = "Load normally open";
        c[10] = "取常开";
        instructionDefinition d;
        d.parseDefinitionRow(c, "1|X$1#1");
        instructionGroup g(0, "Bit Logic Instructions", "位逻辑指令", ":/images/x.png");
        setCurrentLanguage(0);
        QCOMPARE(d.displayName(), QString("Load normally open")); // not the English name
        QCOMPARE(d.helpText(), QString("Load normally open"));
        QCOMPARE(g.name(), QString("Bit Logic Instructions"));
        setCurrentLanguage(1);
        QCOMPARE(d.displayName(), QString("常开"));
        QCOMPARE(d.helpText(), QString("取常开"));
        QCOMPARE(g.name(), QString("位逻辑指令"));
        setCurrentLanguage(2); // anything but 1 is English
        QCOMPARE(d.displayName(), QString("Load normally open"));
    }

    // The original is on the heap so that it can be destroyed before the copy is read. Operands
    // shared between the two would then be gone.
    void deepCopy()
    {
        auto *original = new instructionDefinition;
        original->parseDefinitionRowRZ50(row23(20, "OUT", 2), "1|Y$1#1<IN&6|K/D$2#1");
        instructionDefinition copy(*original);
        delete original; // the copy must not share its operands
        QCOMPARE(copy.operandListSize(), 2);
        QCOMPARE(copy.operand(1)->devices(), QString("K/D"));
        QCOMPARE(copy.operandHelp(0), QString("IN"));
        QCOMPARE(copy.inputLineCount(), qint16(1));
        // Parsing had reduced the count to 1 by the OUT rule. The setter is not bound by that rule
        // and can raise it to 2 again.
        copy.setOperandCount(2);
        copy.setWidth(3);
        // Replaces the whole list: neither picture from the row remains.
        copy.setPicturePaths({":/t.png", ":/c.png"});
        QCOMPARE(copy.operandCount(), 2);
        QCOMPARE(copy.width(), 3);
        QStringList pictures;
        copy.picturePaths(pictures);
        QCOMPARE(pictures, (QStringList{":/t.png", ":/c.png"}));
    }

    // From 100 upwards the answer changes from code to code: 100 and 101 are not basic, 102 is,
    // 106 and 109 are not, 110 and 115 are. A plain range test would not do.
    void instructionClasses_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("basic");
        QTest::addColumn<bool>("masterControl");
        QTest::newRow("LD") << 1 << true << false;
        QTest::newRow("MC") << 25 << true << true;
        QTest::newRow("MCR") << 26 << true << true;
        QTest::newRow("CALL") << 100 << false << false;
        QTest::newRow("CALLP") << 101 << false << false;
        QTest::newRow("SRET") << 102 << true << false;
        QTest::newRow("LBL") << 106 << false << false;
        QTest::newRow("FOR") << 109 << false << false;
        QTest::newRow("NEXT") << 110 << true << false;
        QTest::newRow("END") << 115 << true << false;
        QTest::newRow("LIB") << 116 << false << false;
        QTest::newRow("MOV") << 600 << false << false;
    }
    void instructionClasses()
    {
        QFETCH(int, type);
        QFETCH(bool, basic);
        QFETCH(bool, masterControl);
        instructionDefinition d;
        // The mnemonic is the same in all rows, so the type code alone must decide both answers.
        d.parseDefinitionRow(row22(type, "I", "0x1", 0), "");
        QCOMPARE(d.isBasicInstruction(), basic);
        QCOMPARE(d.isMasterControl(), masterControl);
    }
};
TV_TEST_CLASS(TestCatalogueRecords)

// Loads the fixture workbooks under /insfixture/ for a model.
class TestWorkbookLoader : public QObject
{
    Q_OBJECT
private:
    // The reader takes no model as an argument, so the model object has to be in place before
    // loading. It decides which workbook is read and in which layout.
    void useModel(const QString &model)
    {
        specificPLC::destroyInstance();
        QVERIFY(specificPLC::createInstance(model));
    }

    // Copied once and shared by the tests of this class, which only read from it.
    FixtureFolder m_fixture;

private slots:
    void init() { setWorkbookFolder(m_fixture.path()); }
    // The folder and both singletons are global. They are put back here so that a later test finds
    // the built-in workbooks and no model left over.
    void cleanup()
    {
        insModule::destroy();
        specificPLC::destroyInstance();
        setWorkbookFolder(":/configs/");
    }

    void classicLayout()
    {
        useModel("RZ10");
        excelReader reader;
        QTest::ignoreMessage(QtWarningMsg, "BADOP  2D/SD$2#1");
        QTest::ignoreMessage(QtWarningMsg, "BADOP  123|D$2#1");
        QTest::ignoreMessage(QtWarningMsg, "BADOP  2|D$22#1");
        QTest::ignoreMessage(QtWarningMsg, "MANY  ");
        QTest::ignoreMessage(QtWarningMsg, "MANY  ");
        reader.loadInstructionTable();
        QVERIFY(reader.lastError().isEmpty());

        // All_Groups stops at the row with an empty English name.
        QCOMPARE(reader.groups().size(), 3);
        QCOMPARE(reader.groups().at(0)->englishName(), QString("Bit Logic Instructions"));
        QCOMPARE(reader.groups().at(0)->chineseName(), QString("位逻辑指令"));
        QCOMPARE(reader.groups().at(0)->iconPath(), QString(":/images/tree_icon_bitlogic.png"));
        QCOMPARE(reader.groups().at(2)->id(), 6);

        // Sheet order; heading rows, the Notes sheet and rows after terminators are not read;
        // "Group1 " with its trailing blank is read.
        QStringList mnemonics;
        // Rows are compared as the sheets give them. That includes the horizontal line with its
        // empty mnemonic and a second spelling of MOV, neither of which is filtered at this level.
        for (const instructionDefinition *d : reader.definitions())
            mnemonics << d->mnemonic();
        QCOMPARE(mnemonics,
                 (QStringList{"", "LD", "LDI", "LDP", "OUT", "PLS", "MC", "CALL", "LBL", "CJ",
                              "NOP", "MOV", "DMOV", "LD=", "BADOP", "LDX", "MANY", "Mov"}));
        for (const instructionDefinition *d : reader.definitions())
            QVERIFY(d->englishName() != "English name");

        // Group membership: the empty column 0 is group 0; group 2 does not exist.
        QList<instructionDefinition *> group0;
        reader.groups().at(0)->appendDefinitions(group0);
        QCOMPARE(group0.size(), 8);
        QCOMPARE(group0.last()->mnemonic(), QString("NOP"));
        QCOMPARE(group0.last()->groupId(), 0);
        // The three groups hold 8, 3 and 6 records, 17 of the 18 that were read. The one left over
        // is LD=, whose group 2 is not in the list. It stays among the definitions, so walking the
        // groups alone would miss it.
        QCOMPARE(reader.groups().at(1)->definitions().size(), 3);
        QCOMPARE(reader.groups().at(2)->definitions().size(), 6);
        const instructionDefinition *cmp = reader.definitions().at(13);
        QCOMPARE(cmp->groupId(), 2);
        // The cast just satisfies contains(), which expects the list's non-const pointer type.
        // Nothing is changed through it.
        for (const instructionGroup *g : reader.groups())
            QVERIFY(!g->definitions().contains(const_cast<instructionDefinition *>(cmp)));

        // Cells: text columns simplified, numbers, flags, the OUT rule.
        const instructionDefinition *out = reader.definitions().at(4);
        QCOMPARE(out->typeCode(), 20);
        QCOMPARE(out->opcode(), 0xC000);
        QVERIFY(out->hasVariableOpcode());
        QCOMPARE(out->operandCount(), 1);
        QCOMPARE(out->operandListSize(), 2);
        QVERIFY(out->isOutputInstruction());
        QStringList pictures;
        out->picturePaths(pictures);
        QCOMPARE(pictures,
                 (QStringList{":/images/out.png", ":/images/out_t.png :/images/out_c.png"}));
        const instructionDefinition *ld = reader.definitions().at(1);
        QCOMPARE(ld->englishDescription(), QString("Load normally open"));
        QCOMPARE(ld->operand(0)->devices(), QString("X/M/SM/S/T/C/Y"));
        QVERIFY(ld->isOperandIndexable(0));
        QVERIFY(!reader.definitions().at(3)->isOperandIndexable(0)); // LDP
        const instructionDefinition *pls = reader.definitions().at(5);
        QCOMPARE(pls->opcode(), 8);
        // As with the hand-made rows, a 2 in a flag cell does not switch the flag on.
        QVERIFY(!pls->hasVariableOpcode()); // flag cell 2
        QVERIFY(!pls->is32Bit());
        QVERIFY(!pls->needsLogicPrefix());
        QVERIFY(!pls->hasPulseForm());
        QCOMPARE(pls->width(), 2);
        const instructionDefinition *mc = reader.definitions().at(6);
        QCOMPARE(mc->opcode(), 0x000A);
        QCOMPARE(mc->stepCount(), 3);
        QCOMPARE(mc->width(), 3);
        QCOMPARE(mc->operandKind(0), 8);
        QCOMPARE(reader.definitions().at(12)->is32Bit(), true); // DMOV
        QVERIFY(cmp->needsLogicPrefix());
        QCOMPARE(cmp->symbolText(), QString("D="));
        QCOMPARE(reader.definitions().at(14)->operandListSize(), 3);
        QCOMPARE(reader.definitions().at(14)->operandKind(0), 0);
        // An operand count beyond the sheet's columns is bounded by them.
        QCOMPARE(reader.definitions().at(16)->operandCount(), 99999);
        QCOMPARE(reader.definitions().at(16)->operandListSize(), 3);

        // Empties groups and definitions together, so a reader can be used again without mixing
        // two workbooks.
        reader.clear();
        QVERIFY(reader.groups().isEmpty());
        QVERIFY(reader.definitions().isEmpty());
    }

    // The same reader on the RZ50 layout, chosen through the model object alone. It covers the
    // extra display type, the box lines and the pin labels.
    void rz50Layout()
    {
        useModel("RZ50");
        QTest::ignoreMessage(QtWarningMsg, "ODD  2|D#1");
        excelReader reader;
        reader.loadInstructionTable();
        QCOMPARE(reader.groups().size(), 3);
        QStringList mnemonics;
        for (const instructionDefinition *d : reader.definitions())
            mnemonics << d->mnemonic();
        QCOMPARE(mnemonics, (QStringList{"", "LD", "ANB", "OUT", "MC", "LIB", "TRAN", "FB_CALL",
                                         "MOV", "ODD"}));
        const instructionDefinition *line = reader.definitions().at(0);
        QCOMPARE(line->opcode(), 0); // empty opcode cell
        QCOMPARE(line->boxLineCount(), 4);
        QCOMPARE(line->width(), 1);
        QCOMPARE(reader.definitions().at(2)->displayType(), -1);
        QCOMPARE(reader.definitions().at(2)->boxLineCount(), 0);
        const instructionDefinition *out = reader.definitions().at(3);
        QCOMPARE(out->opcode(), 0x40c);
        // The OUT rule applies on this path too: one operand counted, two in the list.
        QCOMPARE(out->operandCount(), 1);
        QCOMPARE(out->operandListSize(), 2);
        QCOMPARE(out->displayType(), 2);
        const instructionDefinition *mc = reader.definitions().at(4);
        QCOMPARE(mc->boxLineCount(), 5);
        QCOMPARE(mc->inputLineCount(), qint16(1));
        QCOMPARE(mc->outputLineCount(), qint16(1));
        QCOMPARE(mc->operandHelp(1), QString("D"));
        const instructionDefinition *fb = reader.definitions().at(7);
        QCOMPARE(fb->displayType(), 5);
        QCOMPARE(fb->operand(0)->devices(), QString("FB"));
        QCOMPARE(reader.definitions().at(8)->typeCode(), 308);
        QCOMPARE(reader.groups().at(2)->definitions().size(), 2); // "Group3 "
    }
};
TV_TEST_CLASS(TestWorkbookLoader)

class TestInsModule : public QObject
{
    Q_OBJECT
    FixtureFolder m_fixture;

private slots:
    // Sets folder and model but creates no module, because some tests look at the state before
    // create() or load with another model.
    void init()
    {
        setWorkbookFolder(m_fixture.path());
        QVERIFY(specificPLC::createInstance("RZ10"));
    }
    void cleanup()
    {
        insModule::destroy();
        specificPLC::destroyInstance();
        setWorkbookFolder(":/configs/");
    }

    // A second create() must keep the existing object, since replacing it would leave pointers
    // such as the one held here dangling.
    void singleton()
    {
        QVERIFY(!insModule::instance());
        insModule::create();
        insModule *first = insModule::instance();
        QVERIFY(first);
        insModule::create();
        QCOMPARE(insModule::instance(), first);
        insModule::destroy();
        QVERIFY(!insModule::instance());
        insModule::destroy(); // harmless
    }

    // Names are found without regard to case, and the QString and QStringView overloads have to
    // agree. A failed lookup gives null, which callers must test.
    void lookups()
    {
        insModule::create();
        insModule *m = insModule::instance();
        QVERIFY(!m->definitionByName("LD")); // empty until loaded
        expectClassicFixtureWarnings();
        m->loadInstructionTable();

        QCOMPARE(m->definitionByName("mov")->typeCode(), 600);
        QCOMPARE(m->definitionByName("Ld=")->typeCode(), 200);
        // A later row spelling a mnemonic otherwise is no name of its own: the first wins,
        // asked in any spelling, its own too.
        QCOMPARE(m->definitionByName("Mov")->typeCode(), 600);
        QCOMPARE(m->definitionByName(QStringView(u"Mov"))->typeCode(), 600);
        QCOMPARE(m->definitionByName(QStringView(u"MOV"))->typeCode(), 600);
        QCOMPARE(m->definitionByName(QStringView(u"ld="))->typeCode(), 200);
        QVERIFY(!m->definitionByName(QStringView(u"MOVX")));
        QVERIFY(m->definitionByType(653));
        // The empty name is a valid key, so an empty text finds the line and not null.
        QCOMPARE(m->definitionByName("")->typeCode(), 0); // the horizontal line
        QVERIFY(!m->definitionByName("MOVX"));
        QCOMPARE(m->definitionByType(107)->mnemonic(), QString("CJ"));
        QVERIFY(!m->definitionByType(12345));
        QCOMPARE(m->definitionByOpcode(0x2000)->mnemonic(), QString("LD"));
        // Opcode 0 is shared by the line and LBL: the first read wins.
        QCOMPARE(m->definitionByOpcode(0)->typeCode(), 0);
        QVERIFY(!m->definitionByOpcode(0x7777));
        QCOMPARE(m->groupById(6)->englishName(), QString("Data Movement Instructions"));
        QVERIFY(!m->groupById(2));
        // Starts with one entry to show that the call appends and does not replace: 1 + 3 groups
        // make 4, and the first real one is at position 1.
        QList<instructionGroup *> groups{nullptr};
        m->appendGroups(groups);
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups.at(1)->id(), 0);

        // The entry put in beforehand must survive here as well. Of the 18 records read, 16 are
        // offered: LDX and the second spelling of MOV are left out.
        QStringList all{"kept"};
        m->mnemonicsStartingWith("", all);
        QCOMPARE(all, (QStringList{"kept", "", "LD", "LDI", "LDP", "OUT", "PLS", "MC", "CALL",
                                   "LBL", "CJ", "NOP", "MOV", "DMOV", "LD=", "BADOP", "MANY"}));
        QStringList ld;
        m->mnemonicsStartingWith("ld", ld);
        // Matches come in catalogue order and not sorted, so LD= follows LDP.
        QCOMPARE(ld, (QStringList{"LD", "LDI", "LDP", "LD="})); // LDX is not offered
    }

    // Loads three models one after the other into the same module. What belonged to the model
    // before must be gone from the lookups by name, type and group.
    void switchingModelReplacesCatalogue()
    {
        insModule::create();
        insModule *m = insModule::instance();
        expectClassicFixtureWarnings();
        m->loadInstructionTable();
        QCOMPARE(m->definitionByName("MOV")->typeCode(), 600);

        // Setting the model does not refill the catalogue by itself here; the load that follows
        // does.
        specificPLC::instance()->setModel("RZ50", "RZ series/RZ50");
        QTest::ignoreMessage(QtWarningMsg, "ODD  2|D#1");
        m->loadInstructionTable();
        QCOMPARE(m->definitionByName("MOV")->typeCode(), 308);
        QVERIFY(!m->definitionByType(600));
        QVERIFY(!m->definitionByName("CJ"));
        QVERIFY(m->definitionByName("FB_CALL"));
        QCOMPARE(m->groupById(3)->englishName(), QString("Transmit comparison Instructions"));
        QVERIFY(!m->groupById(6));
        // Goes through the records themselves, since a stale one could remain in the list even
        // when the lookups no longer find it.
        for (const instructionDefinition *d : m->definitions())
            QVERIFY(d->typeCode() != 600 && d->typeCode() != 107 && d->typeCode() != 650);
        QVERIFY(!m->definitionByName("MOVP"));

        // The RZ52 workbook carries one more row.
        specificPLC::instance()->setModel("RZ52", "RZ series/RZ52");
        // Announced again because this workbook has the malformed row too, and the earlier
        // announcement was used up by the load before.
        QTest::ignoreMessage(QtWarningMsg, "ODD  2|D#1");
        m->loadInstructionTable();
        QCOMPARE(m->definitionByName("movp")->typeCode(), 309);
        // The RZ50 fixture gives 10 records, and MOVP makes 11.
        QCOMPARE(m->definitions().size(), 11);
    }

    // A full catalogue is loaded first, so that an empty one afterwards proves it was cleared and
    // not merely never filled.
    void modelWithoutWorkbook()
    {
        insModule::create();
        insModule *m = insModule::instance();
        expectClassicFixtureWarnings();
        m->loadInstructionTable();
        QVERIFY(m->definitionByName("LD"));

        specificPLC::instance()->setModel("RZ40", "RZ series/RZ40");
        m->loadInstructionTable();
        QVERIFY(m->definitions().isEmpty());
        QVERIFY(!m->definitionByName("LD"));
        // The empty name and opcode 0 both find the horizontal line in a loaded catalogue. They
        // must give null now and not a record of the previous model.
        QVERIFY(!m->definitionByName(""));
        QVERIFY(!m->definitionByOpcode(0));
        QVERIFY(!m->groupById(0));
        QStringList names;
        m->mnemonicsStartingWith("", names);
        QVERIFY(names.isEmpty());
        QVERIFY(m->lastLoadError().contains("RZ40"));
    }

    void damagedWorkbook()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("INS_RZ10.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a workbook");
        // Writes the buffered text to disk before the load starts.
        f.close();
        setWorkbookFolder(dir.path());
        insModule::create();
        insModule::instance()->loadInstructionTable();
        QVERIFY(insModule::instance()->definitions().isEmpty());
        // A failed load leaves an empty catalogue and puts the reason here, so a caller has to ask
        // for it after loading.
        QVERIFY(!insModule::instance()->lastLoadError().isEmpty());
    }

    void noControllerModelObject()
    {
        // Takes away the model that init() made. Loading must then cope with there being no model
        // object and end with an empty catalogue.
        specificPLC::destroyInstance();
        insModule::create();
        insModule::instance()->loadInstructionTable();
        QVERIFY(insModule::instance()->definitions().isEmpty());
    }
};
TV_TEST_CLASS(TestInsModule)

#include "tst_catalogue.moc"
