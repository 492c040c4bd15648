// The shipped instruction workbooks under ":/configs/": every model loads its catalogue
// with the groups and telling rows the models are known to have.
#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "testregistry.h"
#include "workbookcells.h"

#include <QFile>
#include <QTest>

namespace {

// One expected instruction in both workbook layouts: members ending in 22 belong to the 22-column
// workbooks, those ending in 23 to the 23-column ones. Width is compared for the first layout
// only, box lines and display type for the second only.
struct TellingRow
{
    const char *mnemonic;
    int type22, type23;
    int steps22, steps23;
    // Kept as text and converted with wbcell::hexText() at comparison time, so the mixed 0x and 0X
    // prefixes and digit cases of the cells are exercised too.
    const char *opcode22, *opcode23; // cells as the workbooks write them
    int width22, boxLines23, display23;
    // Operands are joined by "&", each written as kind|devices$dataType#indexable. In the
    // 23-column text a pin may follow: "<" marks an input and ">" an output, with the label behind
    // it. MOV's "2|D/SD/R/C/T/V/Z$2#1>D" is thus an indexable output labelled D.
    const char *spec22, *spec23;
};

// Type code, steps, opcode, width or box lines, display type and operand specification
// of telling instructions; -1 for the type code of the layout that lacks the row.
const TellingRow kTellingRows[] = {
    {"", 0, 0, 0, 0, "0x0", "", 1, 4, 0, "", ""},
    {"LD", 1, 1, 1, 6, "0x2000", "0x400", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#1", "1|X/M/SM/S/T/C/Y$1#1"},
    {"AND", 2, 2, 1, 6, "0x4000", "0x404", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#1", "1|X/M/SM/S/T/C/Y$1#1"},
    {"OR", 3, 3, 1, 6, "0x6000", "0x408", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#1", "1|X/M/SM/S/T/C/Y$1#1"},
    {"LDI", 4, 4, 1, 6, "0x3000", "0x401", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#1", "1|X/M/SM/S/T/C/Y$1#1"},
    {"LDP", 7, 7, 1, 6, "0x01CA", "0x402", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#0", "1|X/M/SM/S/T/C/Y$1#0"},
    {"LDF", 10, 10, 1, 6, "0x01CB", "0x403", 1, 4, 1, "1|X/M/SM/S/T/C/Y$1#0",
     "1|X/M/SM/S/T/C/Y$1#0"},
    {"ANB", 13, 13, 1, 2, "0xFFF8", "0x416", 0, 0, -1, "", ""},
    {"MPS", 15, 15, 1, 2, "0xFFFA", "0x418", 0, 0, -1, "", ""},
    {"INV", 18, 18, 1, 2, "0xFFFD", "0x41b", 1, 4, 0, "", ""},
    {"NOP", 19, 19, 1, 2, "0xFFFF", "0x445", 0, 0, 4, "", ""},
    {"OUT", 20, 20, 1, 6, "0xC000", "0x40c", 1, 4, 2, "1|Y/M/SM/S/T/C$1#1&6|K/D/SD/R$2#1",
     "1|Y/M/SM/S/T/C$1#1&6|K/D/SD/R$2#1"},
    {"SET", 21, 21, 1, 6, "0xD000", "0x40d", 2, 4, 2, "1|Y/M/SM/S$1#1", "1|Y/M/SM/S$1#1"},
    {"RST", 22, 22, 1, 6, "0xE000", "0x40e", 2, 4, 2, "5|D/SD/R/Y/M/SM/S/T/C/V/Z$0#1",
     "5|D/SD/R/Y/M/SM/S/T/C/V/Z$0#1"},
    {"PLS", 23, 23, 1, 6, "0X0008", "0x40f", 2, 4, 2, "1|M/Y$1#1", "1|M/Y$1#1"},
    {"PLF", 24, 24, 1, 6, "0X0009", "0x410", 2, 4, 2, "1|M/Y$1#1", "1|M/Y$1#1"},
    {"MC", 25, 25, 3, 10, "0X000A", "0x446", 3, 5, 3, "8|N$0#0&1|M/Y$0#0", "8|N$0#0<n&1|M/Y$1#0>D"},
    {"MCR", 26, 26, 2, 6, "0X000B", "0x447", 2, 4, 4, "8|N$0#0", "8|N$0#0<n"},
    {"WDT", 27, 123, 1, 2, "0x001E", "0x450", 1, 4, 2, "", ""},
    {"CALL", 100, 100, 3, 6, "0x0012", "0x454", 2, 4, 4, "18|P$0#1", "18|P$0#1"},
    {"LBL", 106, 106, 1, 6, "0x0000", "0x451", 2, 4, 4, "16|P$0#0", "16|P$0#0"},
    {"CJ", 107, 107, 3, 6, "0x0010", "0x453", 2, 4, 4, "18|P$0#1", "18|P$0#1"},
    {"FOR", 109, 109, 3, 6, "0x0020", "0x44c", 2, 4, 4, "2|D/SD/R/C/T/V/Z/K/H$2#1",
     "2|D/SD/R/C/T/V/Z/K/H$2#1"},
    {"NEXT", 110, 110, 1, 2, "0x0022", "0x44d", 1, 4, 2, "", ""},
    {"FEND", 112, 112, 1, 2, "0x001C", "0x44e", 1, 1, 2, "", ""},
    {"STL", 113, 113, 1, 6, "0xF000", "0x448", 2, 4, 4, "1|S$1#0", "1|S$1#0"},
    {"RET", 114, 114, 1, 2, "0xF7FF", "0x449", 1, 4, 2, "", ""},
    {"END", 115, 115, 1, 2, "0x000F", "0x44f", 0, 0, 2, "", ""},
    {"LIB", 116, 116, 0, 0, "0x0000", "0x0000", 2, 4, 4, "16|P$0#0", "16|P$0#0"},
    {"TRAN", 117, 117, 1, 0, "0x000F", "0x0000", 1, 4, 2, "", ""},
    {"MOV", 600, 308, 5, 10, "0x0028", "0x482", 3, 5, 3,
     "2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z$2#1",
     "2|D/SD/R/C/T/V/Z/K/H$2#1<S&2|D/SD/R/C/T/V/Z$2#1>D"},
    {"DMOV", 602, 310, 9, 10, "0X0029", "0x682", 3, 5, 3,
     "4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z$3#1", "4|D/SD/R/C/T/Z/K/H$3#1<S&4|D/SD/R/C/T/Z$3#1>D"},
    {"LD=", 200, 200, 5, 10, "0x01D0", "0x4ef", 3, 4, 1,
     "2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z/K/H$2#1",
     "2|D/SD/R/C/T/V/Z/K/H$2#1&2|D/SD/R/C/T/V/Z/K/H$2#1"},
    {"LDD=", 201, 201, 9, 10, "0x01D1", "0x6ef", 3, 4, 1,
     "4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z/K/H$3#1",
     "4|D/SD/R/C/T/Z/K/H$3#1&4|D/SD/R/C/T/Z/K/H$3#1"},
    {"ZRST", 908, 800, 5, 10, "0x0060", "0x49e", 3, 6, 3,
     "3|D/SD/R/C/T/Y/M/S/SM$2#1&3|D/SD/R/C/T/Y/M/S/SM$2#1",
     "3|D/SD/R/C/T/Y/M/S/SM$2#1>D1&3|D/SD/R/C/T/Y/M/S/SM$2#1>D2"},
    {"PID", 1300, 1304, 9, 18, "0x00C0", "0x4b7", 5, 7, 3,
     "2|D/SD/R$2#1&2|D/SD/R$2#1&2|D/SD/R$2#1&2|D/SD/R$2#1",
     "2|D/SD/R$2#1<IN1&2|D/SD/R$2#1<IN2&2|D/SD/R$2#1<IN3&2|D/SD/R$2#1>OUT"},
    {"TRD", 1008, 1016, 3, 6, "0x015C", "0x4e0", 2, 5, 3, "2|D/SD/R/C/T$2#1", "2|D/SD/R/C/T$2#1>D"},
    {"$MOV", 1522, 1622, 5, 10, "0x01B2", "0x50a", 3, 5, 3, "2|D/SD/R/T/C/Str$5#1&2|D/SD/R/C/T$5#1",
     "2|D/SD/R/T/C/Str$5#1<S&2|D/SD/R/C/T$5#1>D"},
    {"ENO", -1, 118, 0, 2, "", "0x47E", 0, 0, 2, "", ""},
    {"NET_DIV", -1, 119, 0, 2, "", "0x47F", 0, 0, 2, "", ""},
    {"FB_CALL", -1, 120, 0, 6, "", "0x459", 0, 4, 5, "", "16|FB$0#0"},
    {"FB_RET", -1, 121, 0, 2, "", "0x458", 0, 4, 2, "", ""},
    {"CREATE_VAR", -1, 122, 0, 10, "", "0x47D", 0, 0, 2, "", ""},
};

// The specification text rebuilt from the parsed operands; "<" or ">" pins become "?"
// because a parsed operand keeps only its label.
QString rebuiltSpec(const instructionDefinition *d)
{
    QStringList items;
    // Runs over the whole operand list and not up to operandCount(): OUT counts one operand but
    // carries two specifications, the coil and the preset.
    for (int i = 0; i < d->operandListSize(); ++i) {
        const operandDefinition *op = d->operand(i);
        QString item = QStringLiteral("%1|%2$%3#%4")
                           .arg(op->kind())
                           .arg(op->devices())
                           .arg(op->dataType())
                           .arg(op->indexable() ? 1 : 0);
        if (!op->hint().isEmpty())
            item += "?" + op->hint();
        items << item;
    }
    return items.join('&');
}

// Ties a workbook to the controller settings needed to load it and to the totals expected from it.
// The totals are exact, so adding or removing a row or group in a workbook means changing them
// here.
struct ModelCase
{
    const char *name;  // workbook word
    // Not unique: QV20 and QV30 both run as RZ30, yet their catalogues hold 525 and 537
    // definitions. The workbook is therefore picked by name, never by this code.
    const char *model; // controller type code
    const char *uid;
    int definitions;
    int groups;
};

const ModelCase kModels[] = {
    {"RZ10", "RZ10", "RZ series/RZ10", 516, 18},    {"RZ12", "RZ12", "RZ series/RZ12", 516, 18},
    {"RZ15", "RZ15", "RZ series/RZ15", 516, 18},    {"RZ20", "RZ20", "RZ series/RZ20", 537, 19},
    {"RZ30", "RZ30", "RZ series/RZ30", 537, 19},    {"QV20", "RZ30", "QV series/QV20-32", 525, 18},
    {"QV30", "RZ30", "QV series/QV30-32", 537, 19}, {"QV35", "RZ10", "QV series/QV35-32", 516, 18},
    {"RZ50", "RZ50", "RZ series/RZ50", 584, 21},    {"RZ52", "RZ52", "RZ series/RZ52", 584, 21},
    {"RZ60", "RZ60", "RZ series/RZ60", 597, 22},
};

// Returns null for an unknown name, and the tests dereference the result at once, so a name used
// in a test table must exist in kModels.
const ModelCase *modelCase(const QString &name)
{
    for (const ModelCase &m : kModels) {
        if (name == QLatin1String(m.name))
            return &m;
    }
    return nullptr;
}

// Collects the warnings logged while it is installed.
QStringList *g_warnings = nullptr;
// Qt takes a plain function as message handler, which cannot carry a list of its own; that is why
// the target is a global pointer. Messages of other types are dropped while this handler is
// installed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(msg);
}

// Everything a definition says, as one line: two loads compare by it.
QString portrait(const instructionDefinition &d)
{
    QStringList parts{d.mnemonic(),    d.symbolText(),         d.englishName(),
                      d.chineseName(), d.englishDescription(), d.chineseDescription()};
    // The flags are cast to int so that the braced list has a single element type and one loop can
    // write numbers and flags alike.
    for (int n : {d.groupId(), d.typeCode(), d.stepCount(), d.opcode(), d.width(), d.boxLineCount(),
                  d.operandCount(), d.displayType(), int(d.hasVariableOpcode()), int(d.is32Bit()),
                  int(d.needsLogicPrefix()), int(d.isAvailable()), int(d.connectsToRail()),
                  int(d.allowsPreceding()), int(d.allowsFollowing()), int(d.hasPulseForm()),
                  int(d.inputLineCount()), int(d.outputLineCount())})
        parts << QString::number(n);
    QStringList pictures;
    // Pictures belong in the portrait because everyLoadIsTheWholeCatalogue() alters them; left
    // out, that change could survive a reload unseen.
    d.picturePaths(pictures);
    parts << pictures;
    for (int i = 0; i < d.operandListSize(); ++i) {
        const operandDefinition *op = d.operand(i);
        parts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(op->kind())
                     .arg(op->devices())
                     .arg(op->dataType())
                     .arg(op->indexable())
                     .arg(op->hint());
    }
    return parts.join(QLatin1Char('|'));
}

// Lists the definitions twice, by group and then in the module's flat order, with "all" as the
// divider. Comparing two results therefore also catches a changed order or a definition missing
// from one of the two views. No object addresses go in, so results from different loads can be
// compared.
QStringList portraits(insModule *ins)
{
    QStringList out;
    QList<instructionGroup *> groups;
    ins->appendGroups(groups);
    for (const instructionGroup *g : qAsConst(groups)) {
        out << QStringLiteral("group %1 %2 %3 %4")
                   .arg(g->id())
                   .arg(g->englishName(), g->chineseName(), g->iconPath());
        for (const instructionDefinition *d : g->definitions())
            out << portrait(*d);
    }
    out << QStringLiteral("all");
    for (const instructionDefinition *d : ins->definitions())
        out << portrait(*d);
    return out;
}

} // namespace

// Checks the real workbooks, not samples. The load() helper sets up the controller, reads one
// model's catalogue and counts the warnings; the tests then query the insModule it returns. The
// module and the controller are global singletons, so cleanup() tears both down after a test row,
// and a test that loads twice calls it by hand in between.
class TestShippedCatalogue : public QObject
{
    Q_OBJECT
private:
    // Loads the model's catalogue; null when the workbook is not built in (the caller fails).
    insModule *load(const ModelCase &m)
    {
        // The path uses the workbook word and not the controller type, since several workbooks
        // share one type.
        const QString path = QStringLiteral(":/configs/INS_%1.xls").arg(m.name);
        if (!QFile::exists(path))
            return nullptr;
        specificPLC::destroyInstance();
        specificPLC *plc = specificPLC::createInstance(m.model);
        // loadInstructionTable() takes no argument, so the model has to be set on the controller
        // before the module loads its table.
        plc->setModel(m.model, m.uid);
        insModule::create();
        QStringList warnings;
        // The pointer refers to a local list. It is set before the handler goes in and cleared
        // after the old handler is back, so no message can reach a list that no longer exists.
        g_warnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        insModule::instance()->loadInstructionTable();
        qInstallMessageHandler(previous);
        g_warnings = nullptr;
        // A shipped catalogue must carry only well-formed operand specifications.
        if (!warnings.isEmpty())
            qWarning("%s", qPrintable(warnings.join(QLatin1Char('\n'))));
        // Kept for everyModelLoads(), which demands zero. The other tests do not look at it; for
        // them the warnings just appear in the log.
        m_loadWarnings = warnings.size();
        return insModule::instance();
    }

    int m_loadWarnings = 0;

private slots:
    // Qt Test runs this after a test row, including one that failed, so the next row does not meet
    // the old singletons. Tests that load twice also call it directly.
    void cleanup()
    {
        insModule::destroy();
        specificPLC::destroyInstance();
    }

    void everyModelLoads_data()
    {
        QTest::addColumn<QString>("name");
        for (const ModelCase &m : kModels)
            QTest::newRow(m.name) << QString(m.name);
    }
    void everyModelLoads()
    {
        QFETCH(QString, name);
        const ModelCase &m = *modelCase(name);
        insModule *ins = load(m);
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        QCOMPARE(m_loadWarnings, 0);
        QCOMPARE(ins->definitions().size(), m.definitions);
        QList<instructionGroup *> groups;
        ins->appendGroups(groups);
        QCOMPARE(groups.size(), m.groups);
        // Group ids must run from 0 without gaps and in list order: 22 groups mean ids 0 to 21.
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(groups.at(i)->id(), i);
        // Every definition belongs to its group, and type codes are unique.
        QSet<int> types;
        int grouped = 0;
        for (const instructionGroup *g : groups) {
            for (const instructionDefinition *d : g->definitions()) {
                QCOMPARE(d->groupId(), g->id());
                ++grouped;
            }
        }
        // Together with the id comparison above, equal totals show that the groups account for as
        // many definitions as the flat list, so none was left without a group.
        QCOMPARE(grouped, m.definitions);
        for (const instructionDefinition *d : ins->definitions()) {
            QVERIFY2(!types.contains(d->typeCode()), qPrintable(d->mnemonic()));
            types.insert(d->typeCode());
            // The list may be longer than the count, as with OUT, whose preset has a specification
            // but is not counted. A shorter list would leave a counted operand without one.
            QVERIFY2(d->operandListSize() >= d->operandCount(), qPrintable(d->mnemonic()));
        }
    }

    // Showing a project loads the catalogue again: every load is the whole catalogue, in
    // objects of its own, whatever an earlier load's owner did with its objects.
    void everyLoadIsTheWholeCatalogue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("22 columns") << "RZ30";
        QTest::newRow("23 columns") << "RZ60";
    }
    void everyLoadIsTheWholeCatalogue()
    {
        QFETCH(QString, name);
        const ModelCase &m = *modelCase(name);
        insModule *ins = load(m);
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        // Taken before the catalogue is altered, so it is the clean reference for both later
        // comparisons.
        const QStringList first = portraits(ins);
        QCOMPARE(ins->definitions().size(), m.definitions);
        // These pointers belong to the first load and are not followed again after the reload
        // below.
        const QList<instructionDefinition *> firstObjects = ins->definitions();
        // What only the private copies of OUT elements may do, done here to the catalogue.
        firstObjects.first()->setWidth(firstObjects.first()->width() + 7);
        // Width and pictures are both part of the portrait, so if the reload reused this object or
        // data shared with it, the comparison would fail.
        firstObjects.first()->setPicturePaths({QStringLiteral(":/images/none.png")});

        // First the table is reloaded inside the living module; further down, module and
        // controller are torn down and built anew. Both routes must give the same portraits.
        insModule::instance()->loadInstructionTable();
        const QStringList reloaded = portraits(ins);
        QCOMPARE(reloaded, first);
        // Destroys the module that ins points to, so ins may not be used again until load() has
        // returned a new one.
        cleanup();
        ins = load(m);
        QVERIFY(ins);
        QCOMPARE(portraits(ins), first);
    }

    // Group names and icons come in two sets, one per layout. The ids do not carry over from one
    // to the other, so each set is checked against a model of its own layout.
    void groupTables()
    {
        struct Group
        {
            int id;
            const char *english;
            const char *icon;
        };
        const Group classic[] = {
            {0, "Bit Logic Instructions", ":/images/tree_icon_bitlogic.png"},
            {6, "Data Movement Instructions", ":/images/tree_icon_shift.png"},
            {12, "Communication Instruction", ":/images/tree_icon_communication.png"},
            {15, "String control Instructions", ":/images/tree_icon_string.png"},
            {18, "Module Motion Instructions", ":/images/dialog_module_type.png"},
        };
        const Group rz50[] = {
            {2, "Bit comparison Instructions", ":/images/tree_icon_bitcompare"},
            {13, "Gray code Instructions", ":/images/tree_icon_wizards.png"},
            {20, "Motion Control Instructions", ":/images/tree_icon_motion.png"},
            {21, "EtherCat PDO Instructions", ":/images/tree_icon_motion.png"},
        };
        insModule *ins = load(*modelCase("RZ30"));
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        for (const Group &g : classic) {
            QVERIFY(ins->groupById(g.id));
            QCOMPARE(ins->groupById(g.id)->englishName(), QString(g.english));
            QCOMPARE(ins->groupById(g.id)->iconPath(), QString(g.icon));
        }
        QCOMPARE(ins->groupById(0)->chineseName(), QString("位逻辑指令"));
        cleanup();
        // RZ60 and not RZ50: RZ50 has 21 groups, ids 0 to 20, so the last entry of the table, id
        // 21, exists only here.
        ins = load(*modelCase("RZ60"));
        QVERIFY(ins);
        for (const Group &g : rz50) {
            QVERIFY(ins->groupById(g.id));
            QCOMPARE(ins->groupById(g.id)->englishName(), QString(g.english));
            QCOMPARE(ins->groupById(g.id)->iconPath(), QString(g.icon));
        }
        QCOMPARE(ins->groupById(21)->chineseName(), QString("EtherCat指令"));
    }

    // One model stands for each layout; the row name gives the layout, the value the workbook to
    // load.
    void tellingRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("22 columns") << "RZ10";
        QTest::newRow("23 columns") << "RZ50";
    }
    void tellingRows()
    {
        QFETCH(QString, model);
        insModule *ins = load(*modelCase(model));
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        const bool rz50 = model == "RZ50";
        for (const TellingRow &r : kTellingRows) {
            const int type = rz50 ? r.type23 : r.type22;
            const instructionDefinition *d = ins->definitionByName(r.mnemonic);
            // A type code of -1 says that this layout lacks the instruction. It must then be truly
            // absent, and the empty cells of the row are not compared.
            if (type < 0) {
                QVERIFY2(!d, r.mnemonic);
                continue;
            }
            QVERIFY2(d, r.mnemonic);
            const QByteArray what = QByteArray(r.mnemonic) + " in " + model.toLatin1();
            QVERIFY2(d->typeCode() == type, what);
            QVERIFY2(d->stepCount() == (rz50 ? r.steps23 : r.steps22), what);
            QVERIFY2(d->opcode() == int(wbcell::hexText(rz50 ? r.opcode23 : r.opcode22)), what);
            // Each layout fills one of the two sizes, and the other must stay at 1: box lines come
            // from the 23-column workbooks, width from the 22-column ones.
            if (rz50) {
                QVERIFY2(d->boxLineCount() == r.boxLines23, what);
                QVERIFY2(d->displayType() == r.display23, what);
                QVERIFY2(d->width() == 1, what);
            } else {
                QVERIFY2(d->width() == r.width22, what);
                QVERIFY2(d->boxLineCount() == 1, what);
            }
            QString spec = rz50 ? r.spec23 : r.spec22;
            // Pins are counted before the signs are replaced below. PID, with three "<" and one
            // ">", must report three input lines and one output line.
            QCOMPARE(d->inputLineCount(), qint16(rz50 ? spec.count('<') : 0));
            QCOMPARE(d->outputLineCount(), qint16(rz50 ? spec.count('>') : 0));
            spec.replace('<', '?').replace('>', '?');
            QCOMPARE(rebuiltSpec(d), spec);
            // The number of operands is the number of "&" plus one, so MOV gives 2. An empty
            // specification needs its own case, as the sum would give 1. OUT, type 20 in both
            // layouts, counts 1 although it has two specifications.
            QCOMPARE(d->operandCount(), r.type22 == 20   ? 1
                                        : spec.isEmpty() ? 0
                                                         : spec.count('&') + 1);
        }
        // Lookups whose answers the real data settles.
        QCOMPARE(ins->definitionByName("mov"), ins->definitionByName("MOV"));
        QCOMPARE(ins->definitionByName("")->typeCode(), 0);
        // LIB also has opcode 0 in both layouts, so this settles which one wins: the nameless
        // entry of type 0.
        QCOMPARE(ins->definitionByOpcode(0)->typeCode(), 0);
        QCOMPARE(ins->definitionByType(1)->mnemonic(), QString("LD"));
        QStringList ld;
        // The lower-case prefix must find upper-case mnemonics. The two loops after it check both
        // sides: the expected names are found, and nothing with another beginning slips in.
        ins->mnemonicsStartingWith("ld", ld);
        for (const char *m : {"LD", "LDI", "LDP", "LDF", "LD=", "LDD>="})
            QVERIFY2(ld.contains(m), m);
        for (const QString &m : ld)
            QVERIFY(m.startsWith("LD"));
        QStringList all;
        ins->mnemonicsStartingWith("", all);
        QVERIFY(all.contains(""));
    }

    // Labels, loop brackets, returns, the step ladder instruction and the library call (whose
    // entry expands to whole rungs) stand alone at the rail:
    // nothing before them and nothing after them in their rung, so the list converter opens
    // their rung as a rail instruction and starts the step's first output after it.
    void railInstructions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("22 columns") << "RZ30";
        QTest::newRow("23 columns") << "RZ50";
    }
    void railInstructions()
    {
        QFETCH(QString, model);
        insModule *ins = load(*modelCase(model));
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        // The conditions are tested together, so a failure names the mnemonic but not the property
        // that was wrong.
        for (const char *m :
             {"LBL", "FOR", "NEXT", "FEND", "STL", "RET", "SRET", "IRET", "END", "LIB"}) {
            const instructionDefinition *d = ins->definitionByName(m);
            QVERIFY2(d, m);
            QVERIFY2(d->connectsToRail() && !d->allowsPreceding() && d->isOutputInstruction(), m);
        }
    }

    void modelSpecificInstructions_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("hidden"); // read but not offered
        // SPD is listed as both present and hidden: a hidden instruction is still found by name,
        // so a program that uses it can be read, but it is left out of the offered list.
        QTest::newRow("RZ10") << "RZ10" << QStringList{"ZRN_OLD", "TCON", "MOV", "SPD"}
                              << QStringList{"QVC_CFG", "ZRN2", "BDASCR", "FB_CALL", "MC_Home"}
                              << QStringList{"SPD", "DSPD", "G90G01"};
        QTest::newRow("RZ20") << "RZ20" << QStringList{"QVC_CFG", "ZRN2", "ABSLINE", "SPD"}
                              << QStringList{"BDASCR", "FB_CALL"} << QStringList{};
        // QV20 runs with the controller type of RZ30, yet its own workbook decides: it has no
        // QVC_CFG.
        QTest::newRow("QV20") << "QV20" << QStringList{"BDASCR", "BDASCS", "PLSN"}
                              << QStringList{"QVC_CFG", "FB_CALL"} << QStringList{};
        QTest::newRow("QV35") << "QV35" << QStringList{"TDCON"} << QStringList{"ZRN2", "QVC_CFG"}
                              << QStringList{"SPD", "G91G03"};
        QTest::newRow("RZ50") << "RZ50"
                              << QStringList{"FB_CALL", "LDE=", "MC_Home", "MC_NumericalControl"}
                              << QStringList{"EMC_Home", "ZRN_OLD", "TCON"} << QStringList{};
        // EMC_Home is absent in RZ50 and present here, so these two rows tell the two 23-column
        // catalogues apart.
        QTest::newRow("RZ60") << "RZ60" << QStringList{"EMC_Home", "EC_WritePDO", "MC_Power"}
                              << QStringList{"QVC_CFG", "BDASCR"} << QStringList{};
    }
    void modelSpecificInstructions()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, hidden);
        insModule *ins = load(*modelCase(model));
        QVERIFY2(ins, "the shipped instruction workbooks are not built into this tree");
        for (const QString &m : present)
            QVERIFY2(ins->definitionByName(m), qPrintable(m));
        for (const QString &m : absent)
            QVERIFY2(!ins->definitionByName(m), qPrintable(m));
        QStringList offered;
        // An empty prefix matches all offered mnemonics, which makes the result the full list to
        // test the hidden ones against.
        ins->mnemonicsStartingWith("", offered);
        for (const QString &m : hidden) {
            // Both checks are needed: without this one, an instruction missing from the catalogue
            // altogether would pass as hidden.
            QVERIFY2(ins->definitionByName(m), qPrintable(m));
            QVERIFY2(!offered.contains(m), qPrintable(m));
        }
    }
};
// The class is declared in a source file with Q_OBJECT, so the generated .moc file has to be
// included after it.
TV_TEST_CLASS(TestShippedCatalogue)

#include "tst_shippedcatalogue.moc"
