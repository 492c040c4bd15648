// The instruction workbooks as the instruction workbook loader sees them.
#include "testregistry.h"
#include "workbookrows.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace wbtest;

namespace {

// Maps the layout flag to the models that use it: true stands for the 23-column rows, false for
// the 22-column ones. Tests that loop over both flags therefore reach each model of the two lists.
QStringList modelsOf(bool wide)
{
    return wide ? rz50Family() : groupAModels();
}

// Each entry is number|English name|Chinese name|icon path and is compared as one string, so
// spelling, order and path must all match the workbook. Entry 18 is last because groupTable_data
// cuts it off with mid(0, 18) for the models without motion instructions.
const QStringList kGroups22 = {
    "0|Bit Logic Instructions|位逻辑指令|:/images/tree_icon_bitlogic.png",
    "1|Program Flow Instructions|程序流程指令|:/images/tree_icon_callprogram.png",
    "2|Data Comparison Instructions|数据比较指令|:/images/tree_icon_compare.png",
    "3|Arithmetic Instructions|四则运算指令|:/images/tree_icon_counters.png",
    "4|Data Logic Operation Instructions|数据逻辑运算指令|:/images/tree_icon_logicmath.png",
    "5|Trigonometric Function Instructions|三角函数指令|:/images/tree_icon_trigonometric.png",
    "6|Data Movement Instructions|数据传送指令|:/images/tree_icon_shift.png",
    "7|Data Transfer Instructions|数据转换指令|:/images/tree_icon_convert.png",
    "8|Data Shift Instructions|数据移位指令|:/images/tree_icon_move.png",
    "9|Other Data Process Instructions|其他数据处理指令|:/images/tree_icon_lib.png",
    "10|Clock Operation Instructions|时钟运算指令|:/images/tree_icon_clock.png",
    "11|High-speed Process Instructions|高速处理指令|:/images/tree_icon_topspeed.png",
    "12|Communication Instruction|通讯指令|:/images/tree_icon_communication.png",
    "13|Peripherals Instructions|外设指令|:/images/tree_icon_programcontrol.png",
    "14|Convenient Instructions|便捷指令|:/images/tree_icon_wizards.png",
    "15|String control Instructions|字符串控制指令|:/images/tree_icon_string.png",
    "16|Data Table Processing Instructions|数据表处理指令|:/images/tree_icon_table.png",
    "17|Data Block Processing Instructions|数据块处理指令|:/images/tree_icon_block.png",
    "18|Module Motion Instructions|模块运动指令|:/images/dialog_module_type.png",
};
// Numbers do not carry over from the 22-column table. ZRST, for example, has type 908 in group 9
// there and type 800 in group 8 here. Entry 21 applies to RZ60 alone; the rest of the family gets
// the first 21 entries.
const QStringList kGroups23 = {
    "0|Bit Logic Instructions|位逻辑指令|:/images/tree_icon_bitlogic.png",
    "1|Program Flow Instructions|程序流程指令|:/images/tree_icon_callprogram.png",
    "2|Bit comparison Instructions|触点比较指令|:/images/tree_icon_bitcompare",
    "3|Transmit comparison Instructions|传送比较指令|:/images/tree_icon_compare.png",
    "4|Four logic operation Instructions|四则逻辑运算指令|:/images/tree_icon_counters.png",
    "5|Trigonometric Function Instructions|三角函数指令|:/images/tree_icon_trigonometric.png",
    "6|Float Operation Instructions|浮点运算指令|:/images/tree_icon_float.png",
    "7|Cyclic shift Instructions|循环移位指令|:/images/tree_icon_shift.png",
    "8|Data Process Instructions|数据处理指令|:/images/tree_icon_convert.png",
    "9|Data Process Instructions 2|数据处理指令2|:/images/tree_icon_move.png",
    "10|Clock Operation Instructions|时钟运算指令|:/images/tree_icon_clock.png",
    "11|High-speed Process Instructions|高速处理指令|:/images/tree_icon_topspeed.png",
    "12|Communication Instructions|通信指令|:/images/tree_icon_communication.png",
    "13|Gray code Instructions|格雷码指令|:/images/tree_icon_wizards.png",
    "14|Convenient Instructions|方便指令|:/images/tree_icon_programcontrol.png",
    "15|Extended file register Instructions|扩展文件寄存器指令|:/images/tree_icon_lib.png",
    "16|String control Instructions|字符串控制指令|:/images/tree_icon_string.png",
    "17|Data Process Instructions 3|数据处理指令3|:/images/tree_icon_logicmath.png",
    "18|Data Table Processing Instructions|数据表处理指令|:/images/tree_icon_table.png",
    "19|Data Block Processing Instructions|数据块处理指令|:/images/tree_icon_block.png",
    "20|Motion Control Instructions|运动控制指令|:/images/tree_icon_motion.png",
    "21|EtherCat PDO Instructions|EtherCat指令|:/images/tree_icon_motion.png",
};

// Column of a field in the layout.
int widthColumn(bool wide)
{
    // The wide layout has the display type in column 14, and the columns used here that follow it
    // sit one place further right: offer flag 16 instead of 15, this one 17 instead of 16, operand
    // count 22 instead of 21. Columns up to 13 are read at the same index in both layouts.
    return wide ? 17 : 16; // box lines in the 23-column layout
}

} // namespace

// Qt Test runs each private slot and takes its rows from the slot of the same name with _data
// added, so the two names must change together. Tests that check the same models borrow the rows
// of another _data slot.
class TestInstructionWorkbooks : public QObject
{
    Q_OBJECT
private slots:
    void everyModelButRZ40()
    {
        // The model name goes into the message because a bare failure inside the loop would not
        // tell which workbook did not open.
        for (const QString &m : configModels())
            QVERIFY2(open("INS_" + m + ".xls"), qPrintable(m));
        QVERIFY(!open("INS_RZ40.xls"));
        // Without a workbook the catalogue has to come back with no rows. A loop over such rows
        // checks nothing, so the tests that only loop depend on definitionCounts to pin the number
        // of rows per model.
        QVERIFY(catalogue("RZ40").rows.isEmpty());
    }

    void groupTable_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("groups");
        for (const QString &m : groupAModels()) {
            // Only these three models have group 18, Module Motion Instructions. The others must
            // end at group 17, so an extra group in their workbook fails as much as a missing one.
            const bool motion = QStringList{"RZ20", "RZ30", "QV30"}.contains(m);
            QTest::newRow(qPrintable(m))
                << m << (motion ? kGroups22 : QStringList(kGroups22.mid(0, 18)));
        }
        for (const QString &m : rz50Family())
            QTest::newRow(qPrintable(m))
                << m << (m == "RZ60" ? kGroups23 : QStringList(kGroups23.mid(0, 21)));
    }
    void groupTable()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, groups);
        const Catalogue cat = catalogue(model);
        // Compares the whole list, so a swapped, renamed or additional group fails before the
        // sheets are looked at.
        QCOMPARE(cat.groupRows, groups);
        // the list ends with a row of -1 and empty names
        auto wb = open("INS_" + model + ".xls");
        const tv::XlsSheet *s = wb->sheet("All_Groups");
        QVERIFY(s);
        // The groups start in row 1, so the terminator comes right after them: row 19 for 18
        // groups, row 20 for 19.
        QCOMPARE(s->integer(groups.size() + 1, 0), -1);
        QVERIFY(cell(s, groups.size() + 1, 1).isEmpty());
        // one sheet per group with the column numbers, the heading row and the terminator
        QStringList sheets = wb->sheetNames().filter("Group");
        // The filter matches any name that contains "Group", which lets the index sheet All_Groups
        // through. It must go, or the count would be one too high and the positions below would
        // shift.
        sheets.removeAll("All_Groups");
        QCOMPARE(sheets.size(), groups.size());
        const int fixed = cat.wide ? 23 : 22;
        for (int g = 0; g < groups.size(); ++g) {
            // Sheets are taken by their position in the workbook, so they must stand in group
            // order. The name is trimmed only for the comparison; the lookup needs the exact name,
            // trailing blank included.
            const QString name = sheets.at(g);
            QCOMPARE(name.trimmed(), QString("Group%1").arg(g));
            const tv::XlsSheet *gs = wb->sheet(name);
            for (int c = 0; c < fixed; ++c)
                QCOMPARE(gs->integer(0, c), c);
            QCOMPARE(cell(gs, 1, 7), QString("Mnemonic"));
            // The terminator must be the very last row, so stray rows below it fail here.
            QCOMPARE(gs->integer(gs->rowCount() - 1, 0), -1);
        }
        QVERIFY(wb->sheetNames().contains("Group9 ")); // read like any other group sheet
        // The Info sheet marks the wide layout: it has to be there for the 23-column models and
        // absent for the others.
        QCOMPARE(wb->sheetNames().contains("Info"), cat.wide);
    }

    // Spells out the exact cells of selected rows for both layouts and repeats each for every
    // model of the layout. A change to a shared row thus shows up once per model.
    void tellingRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("mnemonic");
        // type, steps, opcode cell, width (22) or box lines (23), display type (23), operands
        QTest::addColumn<QString>("fields");
        struct T
        {
            // The mnemonic, then the expected text for the 22-column and the 23-column layout. A
            // null text means that the row is not tested in that layout, as for ENO or FB_CALL.
            const char *m, *f22, *f23;
        };
        // The six parts are joined by single blanks, and an empty cell still keeps its blank. "0 0
        // 4 0 " reads type 0, steps 0, no opcode, 4 box lines, display type 0, no operands. The
        // opcode is compared as text, so 0X0008 and 0x0008 are different here.
        const T rows[] = {
            {"", "0 0 0x0 1 - ", "0 0  4 0 "},
            {"LD", "1 1 0x2000 1 - 1|X/M/SM/S/T/C/Y$1#1", "1 6 0x400 4 1 1|X/M/SM/S/T/C/Y$1#1"},
            {"AND", "2 1 0x4000 1 - 1|X/M/SM/S/T/C/Y$1#1", "2 6 0x404 4 1 1|X/M/SM/S/T/C/Y$1#1"},
            {"OR", "3 1 0x6000 1 - 1|X/M/SM/S/T/C/Y$1#1", "3 6 0x408 4 1 1|X/M/SM/S/T/C/Y$1#1"},
            {"LDI", "4 1 0x3000 1 - 1|X/M/SM/S/T/C/Y$1#1", "4 6 0x401 4 1 1|X/M/SM/S/T/C/Y$1#1"},
            {"LDP", "7 1 0x01CA 1 - 1|X/M/SM/S/T/C/Y$1#0", "7 6 0x402 4 1 1|X/M/SM/S/T/C/Y$1#0"},
            {"LDF", "10 1 0x01CB 1 - 1|X/M/SM/S/T/C/Y$1#0", "10 6 0x403 4 1 1|X/M/SM/S/T/C/Y$1#0"},
            {"ANB", "13 1 0xFFF8 0 - ", "13 2 0x416 0 -1 "},
            {"MPS", "15 1 0xFFFA 0 - ", "15 2 0x418 0 -1 "},
            {"INV", "18 1 0xFFFD 1 - ", "18 2 0x41b 4 0 "},
            {"NOP", "19 1 0xFFFF 0 - ", "19 2 0x445 0 4 "},
            {"OUT", "20 1 0xC000 1 - 1|Y/M/SM/S/T/C$1#1&6|K/D/SD/R$2#1",
             "20 6 0x40c 4 2 1|Y/M/SM/S/T/C$1#1&6|K/D/SD/R$2#1"},
            {"SET", "21 1 0xD000 2 - 1|Y/M/SM/S$1#1", "21 6 0x40d 4 2 1|Y/M/SM/S$1#1"},
            {"RST", "22 1 0xE000 2 - 5|D/SD/R/Y/M/SM/S/T/C/V/Z$0#1",
             "22 6 0x40e 4 2 5|D/SD/R/Y/M/SM/S/T/C/V/Z$0#1"},
            {"PLS", "23 1 0X0008 2 - 1|M/Y$1#1", "23 6 0x40f 4 2 1|M/Y$1#1"},
            {"PLF", "24 1 0X0009 2 - 1|M/Y$1#1", "24 6 0x410 4 2 1|M/Y$1#1"},
            {"MC", "25 3 0X000A 3 - 8|N$0#0&1|M/Y$0#0", "25 10 0x446 5 3 8|N$0#0<n&1|M/Y$1#0>D"},
            {"MCR", "26 2 0X000B 2 - 8|N$0#0", "26 6 0x447 4 4 8|N$0#0<n"},
            {"WDT", "27 1 0x001E 1 - ", "123 2 0x450 4 2 "},
            {"CALL", "100 3 0x0012 2 - 18|P$0#1", "100 6 0x454 4 4 18|P$0#1"},
            {"LBL", "106 1 0x0000 2 - 16|P$0#0", "106 6 0x451 4 4 16|P$0#0"},
            {"CJ", "107 3 0x0010 2 - 18|P$0#1", "107 6 0x453 4 4 18|P$0#1"},
            {"FOR", "109 3 0x0020 2 - 2|D/SD/R/C/T/V/Z/K/H$2#1",
             "109 6 0x44c 4 4 2|D/SD/R/C/T/V/Z/K/H$2#1"},
            {"NEXT", "110 1 0x0022 1 - ", "110 2 0x44d 4 2 "},
            {"FEND", "112 1 0x001C 1 - ", "112 2 0x44e 1 2 "},
            {"STL", "113 1 0xF000 2 - 1|S$1#0", "113 6 0x448 4 4 1|S$1#0"},
            {"RET", "114 1 0xF7FF 1 - ", "114 2 0x449 4 2 "},
            {"END", "115 1 0x000F 0 - ", "115 2 0x44f 0 2 "},
            {"LIB", "116 0 0x0000 2 - 16|P$0#0", "116 0 0x0000 4 4 16|P$0#0"},
            {"TRAN", "117 1 0x000F 1 - ", "117 0 0x0000 4 2 "},
            {"MOV", "600 5 0x0028 3 - 2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z$2#1",
             "308 10 0x482 5 3 2|D/SD/R/C/T/V/Z/K/H$2#1<S&2|D/SD/R/C/T/V/Z$2#1>D"},
            {"DMOV", "602 9 0X0029 3 - 4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z$3#1",
             "310 10 0x682 5 3 4|D/SD/R/C/T/Z/K/H$3#1<S&4|D/SD/R/C/T/Z$3#1>D"},
            {"LD=", "200 5 0x01D0 3 - 2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z/K/H$2#1",
             "200 10 0x4ef 4 1 2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z/K/H$2#1"},
            {"LDD=", "201 9 0x01D1 3 - 4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z/K/H$3#1",
             "201 10 0x6ef 4 1 4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z/K/H$3#1"},
            {"ZRST", "908 5 0x0060 3 - 3|D/SD/R/C/T/Y/M/S/SM$2#1&3|D/SD/R/C/T/Y/M/S/SM$2#1",
             "800 10 0x49e 6 3 3|D/SD/R/C/T/Y/M/S/SM$2#1>D1&3|D/SD/R/C/T/Y/M/S/SM$2#1>D2"},
            {"PID", "1300 9 0x00C0 5 - 2|D/SD/R$2#1&2|D/SD/R$2#1&2|D/SD/R$2#1&2|D/SD/R$2#1",
             "1304 18 0x4b7 7 3 "
             "2|D/SD/R$2#1<IN1&2|D/SD/R$2#1<IN2&2|D/SD/R$2#1<IN3&2|D/SD/R$2#1>OUT"},
            {"TRD", "1008 3 0x015C 2 - 2|D/SD/R/C/T$2#1", "1016 6 0x4e0 5 3 2|D/SD/R/C/T$2#1>D"},
            {"$MOV", "1522 5 0x01B2 3 - 2|D/SD/R/T/C/Str$5#1&2|D/SD/R/C/T$5#1",
             "1622 10 0x50a 5 3 2|D/SD/R/T/C/Str$5#1<S&2|D/SD/R/C/T$5#1>D"},
            {"ENO", nullptr, "118 2 0x47E 0 2 "},
            {"NET_DIV", nullptr, "119 2 0x47F 0 2 "},
            {"FB_CALL", nullptr, "120 6 0x459 4 5 16|FB$0#0"},
            {"FB_RET", nullptr, "121 2 0x458 4 2 "},
            {"CREATE_VAR", nullptr, "122 10 0x47D 0 2 "},
        };
        for (const T &t : rows) {
            for (const bool wide : {false, true}) {
                const char *f = wide ? t.f23 : t.f22;
                // Skips the layout before the null pointer could be streamed into the row.
                if (!f)
                    continue;
                // The horizontal line has an empty mnemonic, so its row is labelled "line". The C
                // strings are stored as QString, which is the type the columns declare.
                for (const QString &m : modelsOf(wide))
                    QTest::newRow(qPrintable(m + " " + (*t.m ? t.m : "line"))) << m << t.m << f;
            }
        }
    }
    void tellingRows()
    {
        QFETCH(QString, model);
        QFETCH(QString, mnemonic);
        QFETCH(QString, fields);
        const Catalogue cat = catalogue(model);
        const CatalogueRow *r = cat.find(mnemonic);
        QVERIFY(r);
        // Column 14 is no display type in the 22-column layout. The dash fills the place so that
        // the joined text has six parts in both cases.
        const QString display = cat.wide ? r->cells.at(14) : "-";
        const QString got = QStringList{r->cells.at(1), r->cells.at(2),
                                        r->cells.at(8), r->cells.at(widthColumn(cat.wide)),
                                        display,        r->spec}
                                .join(' ');
        QCOMPARE(got, fields);
        // the OUT row lists two operands and its second picture cell holds two paths
        if (mnemonic == "OUT") {
            // The operand count is a cell of its own, separate from the operand items in spec. OUT
            // has the items of types 1 and 6, hence 2.
            QCOMPARE(r->cells.at(cat.wide ? 22 : 21), QString("2"));
            QCOMPARE(r->cells.at(12).split(' ').size(), 2);
        }
    }

    // Type codes of the element classes (contacts, coils, block and stack instructions).
    void elementTypeCodes_data() { addModelRows(configModels()); }
    // The position in the list is the expected code: LD is 1, ORF 12, ANB 13 and MCR 26. Inserting
    // a name in the middle would shift the codes expected for all names after it.
    void elementTypeCodes()
    {
        QFETCH(QString, model);
        const Catalogue cat = catalogue(model);
        const QStringList byType =
            QString("LD AND OR LDI ANI ORI LDP ANDP ORP LDF ANDF ORF ANB ORB "
                    "MPS MRD MPP INV NOP OUT SET RST PLS PLF MC MCR")
                .split(' ');
        for (int t = 1; t <= byType.size(); ++t) {
            // Codes count from 1 and the list from 0, hence the t - 1.
            const CatalogueRow *r = cat.find(byType.at(t - 1));
            QVERIFY(r);
            QCOMPARE(r->type(), t);
        }
        // the bit-group instructions take 1316 to 1319, the comparison contacts 200 to 235
        QCOMPARE(cat.find("PRUN")->type(), 1316);
        QCOMPARE(cat.find("DPRUNP")->type(), 1319);
        // old program files name the 4-operand home returns by these codes
        if (const CatalogueRow *r = cat.find("ZRN_OLD"))
            QCOMPARE(r->type(), 1138);
        // These rows are optional, so a model without them passes; only a wrong code on an
        // existing row fails.
        if (const CatalogueRow *r = cat.find("DZRN_OLD"))
            QCOMPARE(r->type(), 1139);
        // the line moves take more than five operands, as the instruction dialog expects
        if (const CatalogueRow *r = cat.find("ABSLINE"))
            QCOMPARE(r->type(), 1136);
        for (const CatalogueRow &r : cat.rows) {
            const bool contact =
                QRegularExpression("^(LD|AND|OR)D?[=<>]").match(r.mnemonic()).hasMatch();
            // Checks both directions: a comparison contact outside 200 to 235 fails, and so does
            // any other instruction inside that range. LDD>= matches the pattern, while LDP does
            // not because no comparison sign follows.
            QCOMPARE(contact, r.type() >= 200 && r.type() <= 235);
            // For ORD>= the prefix OR is cut off and D>= remains, which must be the text in cell
            // 13. The D of the 32-bit form thus belongs to the symbol and not to the prefix.
            if (contact) // the logic prefix and the drawn symbol rebuild the mnemonic
                QCOMPARE(QString("LD") + r.cells.at(13),
                         "LD" + r.mnemonic().section(QRegularExpression("^(LD|AND|OR)"), 1));
        }
    }

    // typeCodesByGroup, opcodeForms, rowShape and configMnemonicsInCatalogue reuse these rows and
    // fetch only the model. A model added here is therefore covered by those tests too.
    void definitionCounts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("count");
        // The counts include the unnamed horizontal line, so 516 rows mean 515 mnemonics.
        for (const char *m : {"RZ10", "RZ12", "RZ15", "QV35"})
            QTest::newRow(m) << QString(m) << 516;
        QTest::newRow("QV20") << "QV20" << 525;
        for (const char *m : {"RZ20", "RZ30", "QV30"})
            QTest::newRow(m) << QString(m) << 537;
        QTest::newRow("RZ50") << "RZ50" << 584;
        QTest::newRow("RZ52") << "RZ52" << 584;
        QTest::newRow("RZ60") << "RZ60" << 597;
    }
    void definitionCounts()
    {
        QFETCH(QString, model);
        QFETCH(int, count);
        const Catalogue cat = catalogue(model);
        QCOMPARE(cat.rows.size(), count);
        QStringList got = cat.mnemonics();
        QCOMPARE(got.count(QString()), 1); // the horizontal line
        // The expected list holds names only, so the blank entry has to be removed before the
        // comparison.
        got.removeAll(QString());
        QStringList want = expectedMnemonics(model);
        QVERIFY(!want.isEmpty());
        // Needed besides the list comparison below, which would still pass if a name stood twice
        // in both lists.
        QCOMPARE(got.size(), QSet<QString>(got.begin(), got.end()).size()); // no duplicates
        // Both lists are sorted because only the set of names matters here; typeCodesByGroup
        // checks the order within the sheets.
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }

    // The widest rows of each layout.
    void largestRows_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("operands");
        QTest::addColumn<int>("steps");
        // Both limits fit the step rules in rowShape: 1 + 4 * 7 = 29 for seven 32-bit operands,
        // and 2 + 4 * 23 = 94 in the wide layout.
        QTest::newRow("22") << false << 7 << 29;
        QTest::newRow("23") << true << 23 << 94;
    }
    void largestRows()
    {
        QFETCH(bool, wide);
        QFETCH(int, operands);
        QFETCH(int, steps);
        // The two maxima are collected independently over all models of the layout, so they need
        // not come from the same row. The comparison is exact: a larger row fails, and so does the
        // loss of the largest one.
        int maxOperands = 0, maxSteps = 0;
        for (const QString &model : modelsOf(wide))
            for (const CatalogueRow &r : catalogue(model).rows) {
                maxOperands = qMax(maxOperands, r.cells.at(wide ? 22 : 21).toInt());
                maxSteps = qMax(maxSteps, r.cells.at(2).toInt());
            }
        QCOMPARE(maxOperands, operands);
        QCOMPARE(maxSteps, steps);
    }

    void typeCodesByGroup_data() { definitionCounts_data(); }
    // The hundreds of a type code are its group: 1316 / 100 gives 13, and the codes 0 to 99 belong
    // to group 0. A group therefore has room for at most 100 codes.
    void typeCodesByGroup()
    {
        QFETCH(QString, model);
        const Catalogue cat = catalogue(model);
        QSet<int> seen;
        // No group is numbered -1, so the first row is never compared with a predecessor that does
        // not exist.
        int last = -1, lastGroup = -1;
        for (const CatalogueRow &r : cat.rows) {
            QCOMPARE(r.type() / 100, r.group());
            QVERIFY2(!seen.contains(r.type()), qPrintable(r.mnemonic()));
            seen.insert(r.type());
            // The order counts only within a group. At a change of group the comparison is
            // skipped, and the set of seen codes still catches a repeated one.
            if (r.group() == lastGroup)
                QVERIFY(r.type() > last); // numbered upward in sheet order
            // Trimmed because the sheet of group 9 has a trailing blank in its name.
            QCOMPARE(r.sheet.trimmed(), QString("Group%1").arg(r.group()));
            last = r.type();
            lastGroup = r.group();
        }
    }

    // Opcodes decode back to one mnemonic; the few shared codes are those of the controller.
    void uniqueOpcodes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("shared");
        // Each entry is the decimal code and its mnemonics in catalogue order: 0x000F becomes "15:
        // END TRAN" and 0x148 becomes "328: ZRN ZRN_OLD". The entries must be listed by rising
        // code.
        for (const QString &m : groupAModels())
            QTest::newRow(qPrintable(m)) << m
                                         << QStringList{"0: LBL LIB", "15: END TRAN",
                                                        "328: ZRN ZRN_OLD", "329: DZRN DZRN_OLD"};
        for (const QString &m : rz50Family())
            QTest::newRow(qPrintable(m)) << m << QStringList{"0: LIB TRAN"};
    }
    void uniqueOpcodes()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, shared);
        const Catalogue cat = catalogue(model);
        // A sorted map, because its iteration order decides the order of the result; with a hash
        // the comparison with the expected list would fail at random.
        QMap<qint64, QStringList> byCode;
        for (const CatalogueRow &r : cat.rows) {
            const QString op = r.cells.at(8);
            if (op.isEmpty() && r.mnemonic().isEmpty())
                continue; // the horizontal line of the 23-column layout has no opcode
            // The cells write the prefix both as 0x and as 0X.
            QVERIFY2(op.startsWith("0x", Qt::CaseInsensitive), qPrintable(r.mnemonic() + " " + op));
            // The line of the 22-column layout has the opcode 0x0. Recorded here, it would add an
            // empty name to the entry for code 0, which LBL and LIB share.
            if (!r.mnemonic().isEmpty())
                byCode[hexValue(op)] << r.mnemonic();
        }
        QStringList got;
        for (auto it = byCode.cbegin(); it != byCode.cend(); ++it)
            if (it.value().size() > 1)
                got << QString("%1: %2").arg(it.key()).arg(it.value().join(' '));
        QCOMPARE(got, shared);
    }

    // The encoding rules the machine-code generators and decoders rely on.
    void opcodeForms_data() { definitionCounts_data(); }
    void opcodeForms()
    {
        QFETCH(QString, model);
        const Catalogue cat = catalogue(model);
        for (const CatalogueRow &r : cat.rows) {
            // The instructions of groups 0 and 1 have codes outside these rules. LD, for example,
            // is 0x400 in the wide layout, below the lower limit checked further down.
            if (r.type() < 200)
                continue;
            const qint64 op = hexValue(r.cells.at(8));
            // Cell 4 is the 32-bit flag, and the opcode has to agree with it in both layouts.
            const bool is32 = r.cells.at(4) == "1";
            const QString m = r.mnemonic();
            if (!cat.wide) {
                // 32-bit forms have odd codes, pulse forms carry 0x1000
                QVERIFY2((op & 1) == (is32 ? 1 : 0), qPrintable(m));
                // Holds in one direction only: a code with 0x1000 needs a mnemonic ending in P, as
                // DZCPP with 0x1027. The reverse is not required, since CMP also ends in P and has
                // the code 0x024.
                const bool pulse = (op & 0x1000) != 0;
                QVERIFY2(!pulse || m.endsWith('P'), qPrintable(m));
            } else {
                // 14-bit opcodes outside the bit-of-word forms 1076..1090
                QVERIFY2(op > 0x47F && op < 0x4000, qPrintable(m));
                QVERIFY(op < 1076 || op > 1090);
                // In the wide layout bit 0x200 marks the 32-bit form: MOV is 0x482 and DMOV 0x682.
                // Instructions with these three prefixes must have the flag at 0 and their bit is
                // not checked; the contacts starting with LDE, ANDE or ORE are left out of both
                // checks.
                if (m.startsWith("MC_") || m.startsWith("EMC_") || m.startsWith("EC_"))
                    QCOMPARE(r.cells.at(4), QString("0"));
                else if (!QRegularExpression("^(LD|AND|OR)E").match(m).hasMatch())
                    QVERIFY2(((op & 0x200) != 0) == is32, qPrintable(m));
            }
        }
    }

    // Codes and operand counts of the classic machine-code tables, and operand counts of the
    // simulator's instruction handlers.
    void classicCodes_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("operands");
        // Mnemonic, opcode and operand count. There is no model column, since classicCodes tries
        // each entry on all models of the 22-column layout itself.
        const struct
        {
            const char *m;
            int code, n;
        } rows[] = {{"CMP", 0x024, 3},      {"DZCPP", 0x1027, 4}, {"SMOV", 0x02A, 5},
                    {"ANR", 0x06E, 0},      {"REFP", 0x1074, 2},  {"TCMP", 0x150, 5},
                    {"HOUR", 0x162, 3},     {"DHOUR", 0x163, 3},  {"DHSCS", 0x07B, 3},
                    {"DHSZ", 0x07F, 4},     {"G90G02", 0x247, 7}, {"ZRN", 0x148, 3},
                    {"DZRN_OLD", 0x149, 4}, {"DGRYP", 0x1165, 2}, {"SORT2", 0x13A, 5},
                    {"DEZCP", 0x0EF, 4},    {"DSINP", 0x1115, 2}, {"DANDP", 0x1045, 3},
                    {"LDD>=", 0x1DD, 2},    {"ORD>=", 0x1FD, 2},  {"BKCMP>=", 0x19E, 4},
                    {"INSTR", 0x1B0, 4},    {"FDEL", 0x1B4, 3},   {"SCL2", 0x22A, 3},
                    {"TCON", 0x300, 1},     {"BDASCS", 0x312, 4}, {"QVC_G90G02", 0x28D, 6},
                    {"ABSLINE", 0x275, 7},  {"ASC", 0x0A8, 2},    {"ZRN2", 0x1BE, 3},
                    {"SFTR", 0x054, 4},     {"ANS", 0x06C, 3},    {"INITERP", 0x125E, 2}};
        for (const auto &r : rows)
            QTest::newRow(r.m) << QString(r.m) << r.code << r.n;
    }
    void classicCodes()
    {
        QFETCH(QString, mnemonic);
        QFETCH(int, code);
        QFETCH(int, operands);
        // A missing instruction is skipped and not reported; definitionCounts is the test that
        // compares the list of names per model.
        for (const QString &model : groupAModels()) {
            const Catalogue cat = catalogue(model);
            const CatalogueRow *r = cat.find(mnemonic);
            if (!r)
                continue; // not every model carries every instruction
            QCOMPARE(hexValue(r->cells.at(8)), qint64(code));
            QCOMPARE(r->cells.at(21).toInt(), operands);
        }
        // the RZ50 family takes the same operands where it carries the instruction
        const Catalogue rz50 = catalogue("RZ50");
        if (const CatalogueRow *r = rz50.find(mnemonic))
            QCOMPARE(r->cells.at(22).toInt(), operands);
    }

    // Step counts, widths, box lines and operand items agree with the operands.
    void rowShape_data() { definitionCounts_data(); }
    void rowShape()
    {
        QFETCH(QString, model);
        const Catalogue cat = catalogue(model);
        // An item is a number of one or two digits, the permitted operands separated by slashes, a
        // digit after $ and a 0 or 1 after #, as in 2|D/SD/R$2#1. The wide layout may add a pin
        // label, < for an input and > for an output, as in <IN1.
        const QRegularExpression item22("^[0-9]{1,2}\\|[A-Za-z/]+\\$[0-9]#[01]$");
        const QRegularExpression item23(
            "^[0-9]{1,2}\\|[A-Za-z/]+\\$[0-9]#[01]([<>][A-Za-z0-9]+)?$");
        for (const CatalogueRow &r : cat.rows) {
            const QString m = r.mnemonic();
            const int n = r.cells.at(cat.wide ? 22 : 21).toInt();
            // Splitting an empty string would yield one empty item, and a row without operands
            // would then count as having one.
            const QStringList items = r.spec.isEmpty() ? QStringList() : r.spec.split('&');
            QCOMPARE(items.size(), n);
            for (const QString &it : items)
                QVERIFY2((cat.wide ? item23 : item22).match(it).hasMatch(),
                         qPrintable(m + " " + it));
            QVERIFY2(!r.cells.at(5).isEmpty() && !r.cells.at(6).isEmpty() &&
                         !r.cells.at(9).isEmpty() && !r.cells.at(10).isEmpty(),
                     qPrintable(m));
            // The basic instructions do not follow the formulas below: LD has one operand but a
            // single step, where the 22-column rule would give 3.
            if (r.type() < 200)
                continue;
            const int steps = r.cells.at(2).toInt();
            const bool is32 = r.cells.at(4) == "1";
            if (!cat.wide) {
                // One step for the instruction plus two per operand, or four in the 32-bit form:
                // MOV with two operands has 1 + 2 * 2 = 5, DMOV 1 + 4 * 2 = 9. ASC is the
                // exception, with 11 steps for its two operands.
                QCOMPARE(steps, m == "ASC" ? 11 : 1 + (is32 ? 4 : 2) * n);
                // Comparison contacts are always 3 wide. The others take one column more than they
                // have operands, so TRD with one is 2 wide and PID with four is 5.
                QCOMPARE(r.cells.at(16).toInt(), r.type() <= 235 ? 3 : qMax(1, n + 1));
            } else {
                // Here the 32-bit form makes no difference: MOV and DMOV both have 2 + 4 * 2 = 10
                // steps.
                QCOMPARE(steps, 2 + 4 * n);
                int in = 0, out = 0;
                for (const QString &it : items) {
                    in += it.contains('<');
                    out += it.contains('>');
                }
                // Only rows with display type 3 are drawn as boxes with labelled pins. The longer
                // side sets the height: PID has three inputs and one output, giving 4 + 3 = 7
                // lines, and ZRST has two outputs only, giving 4 + 2 = 6.
                if (r.cells.at(14) == "3") {
                    QCOMPARE(in + out, n); // every box pin is labelled
                    QCOMPARE(r.cells.at(17).toInt(), 4 + qMax(in, out));
                }
            }
        }
    }

    // Rows of one mnemonic agree across the models of a layout but for the offer flag.
    void sameRowsAcrossModels_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("22") << false;
        QTest::newRow("23") << true;
    }
    void sameRowsAcrossModels()
    {
        QFETCH(bool, wide);
        // Holds the cells of each mnemonic as first met. Later models are compared with that copy,
        // so agreement with it means that all of them agree with one another.
        QHash<QString, QStringList> first;
        QStringList notOffered;
        for (const QString &model : modelsOf(wide)) {
            // The loop binds to a data member of the temporary catalogue, which keeps the whole
            // object alive until the loop ends. A getter returning a reference would not do that.
            for (const CatalogueRow &r : catalogue(model).rows) {
                QStringList cells = r.cells;
                const int offer = wide ? 16 : 15;
                if (cells.at(offer) != "1")
                    notOffered << model + ":" + r.mnemonic();
                // The flag may differ between models, so it is noted above and then blanked in the
                // copy. The operand text is appended to make the comparison cover it as well.
                cells[offer] = QString();
                cells << r.spec;
                auto it = first.find(r.mnemonic());
                if (it == first.end())
                    first.insert(r.mnemonic(), cells);
                else
                    QCOMPARE(cells, it.value());
            }
        }
        QStringList expected;
        // The eight instructions are expected to be switched off on four 22-column models, 32
        // entries in all. For the wide layout the list stays empty, so each row there must be
        // offered.
        if (!wide)
            for (const char *model : {"RZ10", "RZ12", "RZ15", "QV35"})
                for (const char *m :
                     {"SPD", "DSPD", "G90G01", "G91G01", "G90G02", "G91G02", "G90G03", "G91G03"})
                    expected << QString("%1:%2").arg(model, m);
        // The entries were gathered in model and sheet order, which differs from the order of the
        // expected list.
        notOffered.sort();
        expected.sort();
        QCOMPARE(notOffered, expected);
    }

    // The code tables of the configuration workbooks name only instructions of the catalogue.
    void configMnemonicsInCatalogue_data() { definitionCounts_data(); }
    void configMnemonicsInCatalogue()
    {
        QFETCH(QString, model);
        const Catalogue cat = catalogue(model);
        // This is the configuration workbook of the model, without the INS_ prefix of the
        // instruction workbook behind the catalogue.
        auto wb = open(model + ".xls");
        QVERIFY(wb);
        for (const char *name : {"INS_Machine_Code", "INS_Type"}) {
            const tv::XlsSheet *s = wb->sheet(name);
            // The mnemonics stand in row 1 from column 3 onward; the columns before that are not
            // read as instructions.
            for (int c = 3; c < s->columnCount(); ++c) {
                const QString m = cell(s, 1, c);
                const CatalogueRow *r = cat.find(m);
                QVERIFY2(r, qPrintable(m));
                // 115 is END. LIB, TRAN and everything numbered above them must not appear in
                // these two tables.
                QVERIFY2(r->type() <= 115, qPrintable(m)); // basic instructions
                // Cell 3 has to agree with the table: an instruction listed in INS_Machine_Code
                // needs the flag 1. INS_Type makes no such demand.
                if (QString(name) == "INS_Machine_Code")
                    QCOMPARE(r->cells.at(3), QString("1")); // code looked up by device
            }
        }
    }
};
// The .moc include after this line has to stay, because the Q_OBJECT class is declared in a source
// file and its meta-object code must be compiled along with it.
TV_TEST_CLASS(TestInstructionWorkbooks)

#include "tst_insworkbooks.moc"
