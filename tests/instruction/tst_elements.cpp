// Ladder element objects: the factory, the element kinds and their instruction-list
// lines, operand handling, function-block calls, device operands and step counts, on
// the shipped catalogues and configuration tables.
#include "elementkinds.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QTest>
#include <QTimer>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// Elements handed back to the factory when the test ends.
struct ElementGuard
{
    // May be null: the factory returns null for an unknown type code, and the tests check this
    // pointer themselves before they go through the arrow operator.
    instructionBaseClass *e = nullptr;
    explicit ElementGuard(instructionBaseClass *element)
        : e(element)
    {}
    // Runs also when a failing QVERIFY or QCOMPARE returns from the test early, and before
    // cleanup() unloads the model, since the guard is a local of the test function. Keep one guard
    // to an element: a copied guard would hand the same element back twice.
    ~ElementGuard()
    {
        if (insModule::instance())
            insModule::instance()->deleteElement(e);
    }
    instructionBaseClass *operator->() const { return e; }
};

// Asks for the instance on each call instead of keeping it, because a test may destroy the module
// and create another halfway through.
insModule *ins()
{
    return insModule::instance();
}

// Gives one "1" or "0" for each flag held. The length of the list matters as much as its content:
// an empty list means the element has no flags at all, which is not the same as flags that are all
// "0".
QStringList flagTexts(const instructionBaseClass *e)
{
    QList<bool> flags;
    e->getOperandFlags(flags);
    QStringList out;
    for (bool f : flags)
        out << (f ? "1" : "0");
    return out;
}

} // namespace

// Each test, and each row of a data-driven test, loads its own model through use() and has it
// unloaded by cleanup(), so a catalogue changed or destroyed in one test is not carried into the
// next.
class TestElements : public QObject
{
    Q_OBJECT
private:
    // Returns false if the model could not be loaded. Callers wrap it in QVERIFY2, which leaves
    // the test function, so the lines below it can rely on a filled catalogue.
    bool use(const char *model) { return tvtest::loadShippedModel(QString::fromLatin1(model)); }

private slots:
    // Qt Test calls this after each test function and each data row, failed ones included. The
    // element guards have gone out of scope by then, so their elements are handed back while the
    // module is still loaded.
    void cleanup() { tvtest::unloadModel(); }

    void factoryPicksClassByTypeCode()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        // Pairs a type code with the exact class expected for it. The class is held as a reference
        // because std::type_info cannot be copied.
        struct Case
        {
            int type;
            const std::type_info &cls;
        };
        // Codes 13, 18, 200 and 600 share the plain instruction class, while the contacts, coils
        // and master control codes have classes of their own. All of them get the operand X0
        // whether it suits them or not, which works because this model does not check operands at
        // construction.
        const Case cases[] = {
            {0, typeid(line)},         {1, typeid(normalOpen)}, {5, typeid(normalClose)},
            {9, typeid(pulse)},        {10, typeid(fall)},      {13, typeid(instruction)},
            {18, typeid(instruction)}, {20, typeid(outPut)},    {21, typeid(set)},
            {22, typeid(Reset)},       {23, typeid(Ins_PLS)},   {24, typeid(Ins_PLF)},
            {25, typeid(Ins_MC)},      {26, typeid(Ins_MCR)},   {600, typeid(instruction)},
            {200, typeid(instruction)}};
        for (const Case &c : cases) {
            ElementGuard e(ins()->createElementByType(c.type, {"X0"}));
            QVERIFY2(e.e, qPrintable(QString::number(c.type)));
            QCOMPARE(e->definition()->typeCode(), c.type);
            // typeid on the dereferenced pointer gives the class of the object itself and has to
            // match exactly. A class derived from the expected one would fail here, where a
            // dynamic_cast would let it through.
            QVERIFY2(typeid(*e.e) == c.cls, qPrintable(QString::number(c.type)));
        }
        // An unknown code or a missing definition gives a null pointer, not a default element, so
        // callers have to test the result.
        QVERIFY(!ins()->createElementByType(99999, {}));
        QVERIFY(!ins()->createElement(nullptr, {"X0"}));
        QVERIFY(!ins()->createPlaceholderElement(nullptr));
        // Only the edge contacts get a pulse timer.
        ElementGuard p(ins()->createElementByType(7, {"X0"}));
        ElementGuard o(ins()->createElementByType(1, {"X0"}));
        QVERIFY(p->pulseTimer() && p->pulseTimer()->isSingleShot());
        QVERIFY(!o->pulseTimer());
        // A pulse whose timer has not been started by anyone counts as expired.
        QVERIFY(p->pulseExpired());
    }

    void deleteElementClearsThePointer()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        instructionBaseClass *e = nullptr;
        // Deleting through a null pointer is allowed and leaves it null.
        ins()->deleteElement(e);
        QVERIFY(!e);
        e = ins()->createElementByType(1, {"X0"});
        QVERIFY(e);
        // The pointer is passed by reference and set to null by the call. Other copies of the
        // pointer are not reached by this and would be left dangling.
        ins()->deleteElement(e);
        QVERIFY(!e);
    }

    // Elements are made and deleted in any order, and a new one takes the place of one
    // deleted: each keeps its own note, pulse timer and operands, and a new one starts
    // with none of those its place held before.
    void elementsMadeAndDeletedInTurnKeepTheirOwnParts()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        // With 5000 elements, 2500 are deleted and 2500 made anew.
        const int count = 5000; // several thousand: more than one block of storage
        std::vector<instructionBaseClass *> made;
        for (int i = 0; i < count; ++i) {
            // Every third element is an edge contact with a pulse timer, the others are plain
            // contacts without one. The remainder by 8 keeps the operands within X0 to X7.
            instructionBaseClass *e =
                ins()->createElementByType(i % 3 == 0 ? 7 : 1, {QStringLiteral("X%1").arg(i % 8)});
            QVERIFY(e);
            if (i % 5 == 0)
                e->setComment(QStringLiteral("note %1").arg(i));
            // Number 0 aside, each element gets a step address other than the 0 a new element
            // starts with, so an address left behind in reused storage would show.
            e->stepAddress = i;
            made.push_back(e);
        }
        // Every other one goes, and as many new ones come into the places they left.
        for (int i = 1; i < count; i += 2)
            ins()->deleteElement(made[size_t(i)]);
        // The new elements differ from the old ones in what they own. Number 15 was an edge
        // contact (15 % 3 is 0) with a note (15 % 5 is 0); its successor has type 2 (15 % 4 is 3)
        // and must have neither timer nor note. Number 5 goes the other way: it had a note and no
        // timer, and its successor of type 8 has a timer and no note.
        for (int i = 1; i < count; i += 2) {
            made[size_t(i)] = ins()->createElementByType(i % 4 == 1 ? 8 : 2,
                                                         {QStringLiteral("M%1").arg(i % 1000)});
            QVERIFY(made[size_t(i)]);
        }
        for (int i = 0; i < count; ++i) {
            const instructionBaseClass *e = made[size_t(i)];
            const QString at = QString::number(i);
            // Odd numbers are the replacements and are held against the second pattern; the even
            // ones below must still match the first, untouched by the deletions around them.
            if (i % 2 == 1) {
                QVERIFY2(e->comment().isEmpty(), qPrintable(at));
                QCOMPARE(e->pulseTimer() != nullptr, i % 4 == 1);
                QCOMPARE(e->operands(), QStringList{QStringLiteral("M%1").arg(i % 1000)});
                QCOMPARE(e->stepAddress, 0);
                continue;
            }
            QCOMPARE(e->comment(), i % 5 == 0 ? QStringLiteral("note %1").arg(i) : QString());
            QCOMPARE(e->pulseTimer() != nullptr, i % 3 == 0);
            QCOMPARE(e->operands(), QStringList{QStringLiteral("X%1").arg(i % 8)});
            QCOMPARE(e->stepAddress, i);
        }
        // Iterates by reference because deleteElement() writes null back into the pointer it is
        // given.
        for (instructionBaseClass *&e : made)
            ins()->deleteElement(e);
    }

    void placeholderAndCloneAndEmptyCatalogue()
    {
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        ElementGuard out(ins()->createPlaceholderElement(ins()->definitionByName("OUT")));
        QCOMPARE(out->operands(), QStringList{"????"});
        QCOMPARE(flagTexts(out.e), QStringList{"0"});
        // On this model the operands are checked and normalised at construction, so "d0" is stored
        // as "D0". The clone below takes over the normalised text.
        ElementGuard mov(ins()->createElementByType(308, {"d0", "D1"}));
        ElementGuard copy(mov->clone());
        QCOMPARE(copy->operands(), QStringList({"D0", "D1"}));
        // Compares pointers: clone and source share one catalogue definition. Output coils differ,
        // as they keep a definition of their own.
        QCOMPARE(copy->definition(), mov->definition());
        QVERIFY(copy.e != mov.e);
        // The three guarded elements outlive the module that made them. Their guards will hand
        // them to the instance created on the next line, so giving an element back must not depend
        // on its maker still being there.
        insModule::destroy();
        insModule::create(); // empty catalogue until a load
        QVERIFY(!ins()->createElementByType(1, {"X0"}));
    }

    // Each row lists four texts: the one from getILText() first, then those for links 0, 1 and 2.
    // For contacts link 0 is the series form, link 1 the parallel form and link 2 the load form
    // again; coils and boxes give the same text for each link.
    void instructionListText_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QStringList>("texts"); // load, link 0, link 1, link 2
        const QStringList x0{"X0"};
        QTest::newRow("LD") << "RZ30"
                            << "LD" << x0 << QStringList{"LD X0", "AND X0", "OR X0", "LD X0"};
        // The mnemonic the element was looked up by does not decide its text. An element made from
        // ANI still prints LDI when it starts a line, because the prefix comes from the link and
        // the rest from the kind of contact.
        QTest::newRow("ANI is a normally closed contact")
            << "RZ30"
            << "ANI" << x0 << QStringList{"LDI X0", "ANI X0", "ORI X0", "LDI X0"};
        QTest::newRow("rising edge")
            << "RZ30"
            << "ORP" << x0 << QStringList{"LDP X0", "ANDP X0", "ORP X0", "LDP X0"};
        QTest::newRow("falling edge")
            << "RZ50"
            << "LDF" << x0 << QStringList{"LDF X0", "ANDF X0", "ORF X0", "LDF X0"};
        QTest::newRow("timer coil")
            << "RZ30"
            << "OUT" << QStringList{"T0", "K10"}
            << QStringList({"OUT T0 K10", "OUT T0 K10", "OUT T0 K10", "OUT T0 K10"});
        QTest::newRow("SET") << "RZ30"
                             << "SET" << QStringList{"Y0"}
                             << QStringList({"SET Y0", "SET Y0", "SET Y0", "SET Y0"});
        QTest::newRow("RST") << "RZ50"
                             << "RST" << QStringList{"M0"}
                             << QStringList({"RST M0", "RST M0", "RST M0", "RST M0"});
        // For compare contacts the link replaces the LD part and keeps the comparison sign: LD=
        // becomes AND= or OR=.
        QTest::newRow("compare contact")
            << "RZ30"
            << "LD=" << QStringList{"D0", "K10"}
            << QStringList{"LD= D0 K10", "AND= D0 K10", "OR= D0 K10", "LD= D0 K10"};
        QTest::newRow("MOV") << "RZ50"
                             << "MOV" << QStringList{"D0", "D1"}
                             << QStringList({"MOV D0 D1", "MOV D0 D1", "MOV D0 D1", "MOV D0 D1"});
        // An operand left empty adds no blank after the instruction; two still part.
        QTest::newRow("operand left empty")
            << "RZ30"
            << "SET" << QStringList{""} << QStringList({"SET", "SET", "SET", "SET"});
        // Operand texts are joined with a blank, so two empty ones give a single blank. That is
        // not an empty text, so it gets the separating blank too: "MOV" followed by two blanks.
        // One empty operand joins to nothing and leaves a bare "SET".
        QTest::newRow("operands left empty")
            << "RZ50"
            << "MOV" << QStringList{"", ""} << QStringList({"MOV  ", "MOV  ", "MOV  ", "MOV  "});
        QTest::newRow("INV without operands")
            << "RZ30"
            << "INV" << QStringList() << QStringList({"INV", "INV", "INV", "INV"});
        QTest::newRow("horizontal line") << "RZ30"
                                         << "" << QStringList() << QStringList({"", "", "", ""});
    }
    void instructionListText()
    {
        QFETCH(QString, model);
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, operands);
        QFETCH(QStringList, texts);
        QVERIFY2(use(model.toLatin1()), "shipped workbooks not built in");
        // The horizontal line has an empty mnemonic in its row and is fetched by its type code 0
        // instead of by name.
        instructionDefinition *d =
            mnemonic.isEmpty() ? ins()->definitionByType(0) : ins()->definitionByName(mnemonic);
        QVERIFY(d);
        ElementGuard e(ins()->createElement(d, operands));
        QCOMPARE(e->getILText(), texts.at(0));
        // Entry 0 of the texts is the load form, so link 0 is found at entry 1.
        for (int link = 0; link < 3; ++link)
            QCOMPARE(e->getILTextByLink(link), texts.at(link + 1));
        // These checks do not depend on the row. Codes 0 and 4 give a block instruction, while 5
        // and -1 lie outside and give an empty text instead of reading past a table.
        QCOMPARE(instructionBaseClass::blockText(4), QString("MPP"));
        QCOMPARE(instructionBaseClass::blockText(0), QString("ANB"));
        QCOMPARE(instructionBaseClass::blockText(5), QString());
        QCOMPARE(instructionBaseClass::blockText(-1), QString());
    }

    // A coil for a timer or counter needs two operands and two cells, where the catalogue's OUT
    // has one of each. The coil therefore changes a definition of its own; if it changed the
    // shared one, every other OUT made from the catalogue would change with it.
    void outputCoilKeepsAPrivateDefinition()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        instructionDefinition *catalogue = ins()->definitionByName("OUT");
        // Taken before the coil is made, so that the comparison at the end shows whether making or
        // cloning a coil altered the catalogue's pictures.
        QStringList before;
        catalogue->picturePaths(before);
        ElementGuard coil(ins()->createElement(catalogue, {"T0", "K10"}));
        QVERIFY(coil->definition() != catalogue);
        QCOMPARE(coil->definition()->width(), 2);
        QCOMPARE(coil->definition()->operandCount(), 2);
        QStringList halves;
        coil->definition()->picturePaths(halves);
        QCOMPARE(halves, QStringList({":/images/instruction_output_left.png",
                                      ":/images/instruction_output_right.png"}));
        // A copy of the coil, made from its own definition, draws the same half pictures.
        ElementGuard copy(coil->clone());
        QStringList copied;
        copy->definition()->picturePaths(copied);
        QCOMPARE(copied, halves);
        QCOMPARE(copy->definition()->width(), 2);
        // The catalogue definition still has one cell and one operand although the coil and its
        // clone made from it have two cells.
        QCOMPARE(catalogue->width(), 1);
        QCOMPARE(catalogue->operandCount(), 1);
        QStringList after;
        catalogue->picturePaths(after);
        QCOMPARE(after, before);
    }

    void outputCoilOperandCountFollowsFirstOperand()
    {
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        ElementGuard coil(ins()->createElementByType(20, {"Y0"}));
        QCOMPARE(flagTexts(coil.e), QStringList{"1"});
        coil->setOperand(0, "t0");
        QCOMPARE(coil->operands(), QStringList({"T0", "????"}));
        QCOMPARE(flagTexts(coil.e), QStringList({"1", "0"}));
        QCOMPARE(coil->definition()->operandCount(), 2);
        coil->setOperand(1, "k10");
        QCOMPARE(coil->operands(), QStringList({"T0", "K10"}));
        QVERIFY(coil->isAllOperandsValid());
        // Back to a plain output: the preset K10 is dropped together with its flag, and the count
        // returns to one.
        coil->setOperand(0, "Y0");
        QCOMPARE(coil->operands(), QStringList{"Y0"});
        QCOMPARE(flagTexts(coil.e), QStringList{"1"});
        QCOMPARE(coil->definition()->operandCount(), 1);
        // The count went from one to two and back on the coil's private definition, and the
        // catalogue's has to stay at one.
        QCOMPARE(ins()->definitionByName("OUT")->operandCount(), 1);
        // An invalid text is kept as typed and flagged.
        coil->setOperand(0, "y9");
        QCOMPARE(coil->getOperand(0), QString("y9"));
        QVERIFY(!coil->isOperandValid(0));
        coil->setOperand(5, "Y1"); // outside: nothing
        coil->setOperand(-1, "Y1");
        QCOMPARE(coil->operands(), QStringList{"y9"});
    }

    // A symbol typed as the coil counts as the device it names: a timer's symbol keeps
    // the preset, an output's symbol takes none.
    void outputCoilCountFollowsTheSymbolsDevice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("timer symbol over a timer")
            << QStringList{"T0", "K10"} << "motorDelay" << QStringList{"T0", "K10"}
            << QStringList{"1", "1"};
        QTest::newRow("counter symbol over an output")
            << QStringList{"Y0"} << "lotCount" << QStringList{"C5", "????"}
            << QStringList{"1", "0"};
        // The symbol starts with C like a counter but names Y0. Judging by the first letter of the
        // typed text would add a preset here; judging by the device behind the symbol does not.
        QTest::newRow("output symbol named like a counter")
            << QStringList{"Y1"} << "Conveyor" << QStringList{"Y0"} << QStringList{"1"};
        QTest::newRow("output symbol over a timer")
            << QStringList{"T0", "K10"} << "Conveyor" << QStringList{"Y0"} << QStringList{"1"};
    }
    void outputCoilCountFollowsTheSymbolsDevice()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(QStringList, flags);
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        // Declared before the guard, so the symbols are still there when the coil is handed back:
        // locals are destroyed in reverse order.
        tvtest::FakeGlobalState state;
        state.symbols["motorDelay"] = "T0";
        state.symbols["lotCount"] = "C5";
        state.symbols["Conveyor"] = "Y0";
        ElementGuard coil(ins()->createElementByType(20, before));
        QCOMPARE(coil->operands(), before);
        coil->setOperand(0, typed);
        QCOMPARE(coil->operands(), after);
        QCOMPARE(flagTexts(coil.e), flags);
        QCOMPARE(coil->definition()->operandCount(), after.size());
    }

    void operandListsAndFlags()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        // Outside the RZ50 family nothing is checked at construction.
        ElementGuard mov(ins()->createElementByType(600, {"d0", "D1"}));
        QCOMPARE(mov->operands(), QStringList({"d0", "D1"}));
        // With no flags held, asking for all of them gives true, while asking for one gives false
        // because there is no flag at that index. A true from isAllOperandsValid() therefore does
        // not prove that the operands were checked.
        QVERIFY(mov->isAllOperandsValid());
        QVERIFY(!mov->isOperandValid(0));
        // Guarded on an empty flag list: the text is stored, no flag appears.
        mov->setOperand(1, "d5");
        QCOMPARE(mov->getOperand(1), QString("D5"));
        QCOMPARE(flagTexts(mov.e), QStringList());
        // An operand that is already filled in is its own suggestion.
        QCOMPARE(mov->getSuggestedOperand(1), QString("D5"));
        // Builds the missing flags by checking each text as it stands. "d0" passes in lower case
        // and is left as typed, whereas setOperand() had turned "d5" into "D5".
        mov->revalidateOperands();
        QCOMPARE(flagTexts(mov.e), QStringList({"1", "1"}));
        QCOMPARE(mov->operands(), QStringList({"d0", "D5"})); // texts are not rewritten
        mov->resetOperands(QStringList({"d0", "D5"}));        // same list: no change
        QCOMPARE(flagTexts(mov.e), QStringList({"1", "1"}));
        // A list that differs drops all earlier results: both flags are 0, even for the valid D0,
        // until revalidateOperands() runs and clears up that D9000 alone is wrong.
        mov->resetOperands(QStringList({"D0", "D9000"}));
        QCOMPARE(flagTexts(mov.e), QStringList({"0", "0"}));
        mov->revalidateOperands();
        QCOMPARE(flagTexts(mov.e), QStringList({"1", "0"}));
        mov->setOperands(QStringList({"D0", "D9000"})); // same texts: flags kept
        QCOMPARE(flagTexts(mov.e), QStringList({"1", "0"}));
        // Unlike resetOperands(), this keeps the flags by position even though the texts change.
        // The 1 and 0 found for D0 and D9000 now stand beside D1 and D2, so new texts need
        // revalidateOperands() before their flags mean anything.
        mov->setOperands(QStringList({"D1", "D2"}));
        QCOMPARE(mov->operands(), QStringList({"D1", "D2"}));
        QCOMPARE(flagTexts(mov.e), QStringList({"1", "0"}));
        // Three flags for two operands: the surplus one is dropped.
        mov->assignOperandFlags({false, true, true});
        QCOMPARE(flagTexts(mov.e), QStringList({"0", "1"}));
        mov->setOperandFlags(true, true, true); // fewer than three flags: nothing
        QCOMPARE(flagTexts(mov.e), QStringList({"0", "1"}));
        QCOMPARE(mov->getOperand(2), QString());
        QCOMPARE(mov->getOperandText(), QString("D1 D2"));
    }

    // The flags are kept in a bit field up to 16 operands and apart beyond (a
    // function-block call's parameters): both read back as filled, past the boundary too.
    void operandFlagsOfManyOperands_data()
    {
        // 16 and 17 sit on either side of the point where the storage of the flags changes; 2 and
        // 40 lie well inside each kind.
        QTest::addColumn<int>("count");
        QTest::newRow("2") << 2;
        QTest::newRow("16") << 16;
        QTest::newRow("17") << 17;
        QTest::newRow("40") << 40;
    }
    void operandFlagsOfManyOperands()
    {
        QFETCH(int, count);
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        ElementGuard mov(ins()->createElementByType(600, {"D0", "D1"}));
        QStringList ops, cleared, expected;
        QList<bool> pattern, all;
        for (int i = 0; i < count; ++i) {
            ops << QStringLiteral("D%1").arg(100 + i);
            cleared << "0";
            // The pattern runs 1, 0, 1 and repeats. Since 16 is not a multiple of 3, flag 16 is 0
            // while flag 0 is 1, so a flag past the boundary that landed back on the first bit
            // would show. Flag 1 is 0 for every count used, which is why isAllOperandsValid() must
            // be false below.
            pattern << (i % 3 != 1);
            expected << (i % 3 != 1 ? "1" : "0");
            all << true;
        }
        // The element accepts a list longer than the two operands it was made with, and each new
        // operand starts with its flag at 0.
        mov->resetOperands(ops);
        QCOMPARE(flagTexts(mov.e), cleared);
        mov->assignOperandFlags(pattern);
        QCOMPARE(flagTexts(mov.e), expected);
        for (int i = 0; i < count; ++i)
            QCOMPARE(mov->isOperandValid(i), pattern.at(i));
        QVERIFY(!mov->isOperandValid(count));
        QVERIFY(!mov->isAllOperandsValid());
        mov->assignOperandFlags(all);
        QVERIFY(mov->isAllOperandsValid());
        // A shorter list after a longer one keeps no flag of the longer.
        mov->resetOperands({"D0", "D1"});
        QCOMPARE(flagTexts(mov.e), QStringList({"0", "0"}));
        // Flag 2 was set in the 40, 17 and 16 operand lists just before; asking for it now must
        // give false because the list ends at index 1.
        QVERIFY(!mov->isOperandValid(2));
    }

    // The suggestion for an operand follows from the one before it: same letters, next number that
    // is free for the width of the instruction.
    void suggestedOperand_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("word after word") << "MOV"
                                         << "D100"
                                         << "D101";
        // Y numbers are octal, so the one after Y7 is Y10.
        QTest::newRow("octal") << "ZRST"
                               << "Y7"
                               << "Y10";
        // A double word takes two registers, D10 and D11, so the next free one is D12.
        QTest::newRow("double word") << "DMOV"
                                     << "D10"
                                     << "D12";
        QTest::newRow("two letters") << "ZRST"
                                     << "SM8000"
                                     << "SM8001";
        // A constant has no next device, so the placeholder stays.
        QTest::newRow("constant") << "MOV"
                                  << "K10"
                                  << "????";
        // The device letter changes from N to M, and the number 3 is taken over instead of being
        // counted up.
        QTest::newRow("bit after word") << "MC"
                                        << "N3"
                                        << "M3";
    }
    void suggestedOperand()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QString, previous);
        QFETCH(QString, suggested);
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        // The second operand is left as a placeholder, since a filled one would suggest itself.
        // The first has to be valid, which the next line makes sure of before the result is
        // judged.
        ElementGuard e(ins()->createElement(ins()->definitionByName(mnemonic), {previous, "????"}));
        QVERIFY2(e->isOperandValid(0), qPrintable(previous));
        QCOMPARE(e->getSuggestedOperand(1), suggested);
        QCOMPARE(e->getSuggestedOperand(0), previous);
        QCOMPARE(e->getSuggestedOperand(2), QString());
    }

    void functionBlockCall()
    {
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        tvtest::FakeGlobalState state;
        // Both blocks are known, but parameters are entered for Motor alone. Pump stands for a
        // known block that has none to offer.
        state.functionBlocks = QStringList{"Motor", "Pump"};
        state.fbParams["Motor"] = QStringList{"Start#IN#BOOL", "Speed#IN#WORD", "Done#OUT#BOOL"};
        ElementGuard call(ins()->createElementByType(120, {"Motor", "m0"}));
        QCOMPARE(call->operands(), QStringList({"Motor", "M0", "????", "????"}));
        QCOMPARE(flagTexts(call.e), QStringList({"1", "1", "0", "0"}));
        QCOMPARE(call->boxLineCount(), 6);
        QCOMPARE(call->inputLineCount(), 2);
        QCOMPARE(call->outputLineCount(), 1);
        // paramName() counts from the first parameter, so index 1 is Speed and 3 is past the end.
        // operandTypes() and paramDataType() below count operands, with the block name at 0: there
        // index 2 is Speed and index 3 is Done.
        QCOMPARE(call->paramName(1), QString("Speed"));
        QCOMPARE(call->paramName(3), QString());
        QCOMPARE(call->operandTypes(2), 2);
        QCOMPARE(call->operandTypes(0), 0);
        QCOMPARE(call->paramDataType(3), 1);
        QCOMPARE(call->paramDataType(4), 0);
        call->setOperand(2, "D10");
        call->setOperand(3, "D10"); // a word where a BOOL belongs
        QCOMPARE(flagTexts(call.e), QStringList({"1", "1", "1", "0"}));
        // Another block name takes over the other block's parameters.
        call->setOperands(QStringList({"Pump", "M0", "D10", "M1"}));
        // Needed because setOperands() leaves the flags as they were. Pump is a known name, so
        // flag 0 is 1, but it has no parameters for M0, D10 and M1 to be checked against, so these
        // become 0.
        call->revalidateOperands();
        QCOMPARE(call->boxLineCount(), 4);
        QCOMPARE(call->fbName(), QString("Pump"));
        QCOMPARE(flagTexts(call.e), QStringList({"1", "0", "0", "0"}));
        // Without an open window of that block: no parameters, box of four lines.
        ElementGuard unknown(ins()->createElementByType(120, {"Valve"}));
        QCOMPARE(unknown->boxLineCount(), 4);
        unknown->revalidateOperands();
        QVERIFY(!unknown->isOperandValid(0));

        QString line;
        // The line is rebuilt as it is checked: keyword and devices in upper case, the block name
        // in the spelling it was declared with. "motor" is found as Motor, so the name is matched
        // without regard to case.
        QVERIFY(instructionBaseClass::checkFbCallOperands(line,
                                                          {"fb_call", "motor", "x0", "d5", "m7"}));
        QCOMPARE(line, QString("FB_CALL Motor X0 D5 M7"));
        // Fails for too few operands, then for an unknown block, then for a call without a block
        // name.
        QVERIFY(!instructionBaseClass::checkFbCallOperands(line, {"FB_CALL", "Motor", "X0"}));
        QVERIFY(!instructionBaseClass::checkFbCallOperands(line, {"FB_CALL", "Valve"}));
        QVERIFY(!instructionBaseClass::checkFbCallOperands(line, {"FB_CALL"}));
        // A symbol is checked by the device behind it, X1 for a BOOL, but stays in the line as
        // typed. X2 fails for the WORD parameter and is still written before the check stops, so
        // the line holds an incomplete call and the return value has to be looked at first.
        state.symbols["start"] = "X1";
        QVERIFY(!instructionBaseClass::checkFbCallOperands(
            line, {"FB_CALL", "Motor", "start", "X2", "M0"}));
        QCOMPARE(line, QString("FB_CALL Motor start X2")); // stopped at the word parameter
    }

    // The mask tells which width is asked for: 1 for a bit, 2 for a word, 4 for a double word. The
    // last column is the normalised text, left empty where the check fails.
    void deviceOperand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normal");
        // The number after K counts groups of four bits. K4M0 is 16 bits and fits a word, K5M0
        // would be 20 and does not; K8Y0 is 32 and fits a double word, K9M0 would be 36.
        QTest::newRow("K4M0 word") << "K4M0" << 2 << true << "K4M0";
        QTest::newRow("K5M0 word") << "K5M0" << 2 << false << "";
        QTest::newRow("K8Y0 double") << "K8Y0" << 4 << true << "K8Y0";
        QTest::newRow("K4M0 bit") << "K4M0" << 1 << false << "";
        QTest::newRow("K9M0") << "K9M0" << 4 << false << "";
        QTest::newRow("y17") << "y17" << 1 << true << "Y17";
        QTest::newRow("Y18 not octal") << "Y18" << 1 << false << "";
        QTest::newRow("D7999 word") << "D7999" << 2 << true << "D7999";
        // A double word at D7999 would also need D8000, which is past the end of the range,
        // although D7999 alone is a valid word.
        QTest::newRow("D7999 double") << "D7999" << 4 << false << "";
        // Counters are 32 bits wide from C200 on, so C199 is refused as a double word and C200
        // accepted.
        QTest::newRow("C199 double") << "C199" << 4 << false << "";
        QTest::newRow("C200 double") << "C200" << 4 << true << "C200";
        QTest::newRow("Z7 double") << "Z7" << 4 << true << "Z7";
        // The prefix letter is put in upper case, the hex digits keep the case they were typed in.
        QTest::newRow("hff") << "hff" << 2 << true << "Hff";
        QTest::newRow("one character") << "D" << 2 << false << "";
        QTest::newRow("letters only") << "SM" << 1 << false << "";
        QTest::newRow("SM two letters") << "sm8000" << 1 << true << "SM8000";
        // A mask with several widths set at once does not accept a counter.
        QTest::newRow("C with mask 7") << "C10" << 7 << false << "";
        QTest::newRow("unknown device") << "Q10" << 2 << false << "";
    }
    void deviceOperand()
    {
        QFETCH(QString, text);
        QFETCH(int, mask);
        QFETCH(bool, valid);
        QFETCH(QString, normal);
        QVERIFY2(use("RZ50"), "shipped workbooks not built in");
        // The check rewrites its argument, so it gets a copy. On failure the text has to come back
        // exactly as typed, which the second comparison checks against the original.
        QString t = text;
        QCOMPARE(instructionBaseClass::checkDeviceOperand(t, mask), valid);
        QCOMPARE(t, valid ? normal : text);
    }

    // Many rows come in pairs on either side of a limit, such as P255 with 1 step and P256 with 2,
    // so a limit moved by one shows.
    void stepCount_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<int>("steps");
        QTest::newRow("LBL P255") << "RZ30"
                                  << "LBL" << QStringList{"P255"} << 1;
        QTest::newRow("LBL P256") << "RZ30"
                                  << "LBL" << QStringList{"P256"} << 2;
        QTest::newRow("STL S1021") << "RZ30"
                                   << "STL" << QStringList{"S1021"} << 1;
        QTest::newRow("STL S1022") << "RZ30"
                                   << "STL" << QStringList{"S1022"} << 2;
        // The length in the row names counts the quotation marks: five letters and two marks make
        // 7. The empty string is therefore a text of two characters, not a missing operand.
        QTest::newRow("string of 7") << "RZ30"
                                     << "$MOV" << QStringList{"\"abcde\"", "D0"} << 9;
        QTest::newRow("string of 4") << "RZ30"
                                     << "$MOV" << QStringList{"\"ab\"", "D0"} << 5;
        QTest::newRow("empty string") << "RZ30"
                                      << "$MOV" << QStringList{"\"\"", "D0"} << 3;
        QTest::newRow("MOV") << "RZ50"
                             << "MOV" << QStringList{"D0", "D1"} << 10;
        // The count is the kind that lookupInsType() finds for the mnemonic and device: 5 for OUT
        // with C200, as in the lookup tests below.
        QTest::newRow("OUT C200 from the rule") << "RZ30"
                                                << "OUT" << QStringList{"C200", "K10"} << 5;
        QTest::newRow("PLF M3584 from the rule") << "RZ30"
                                                 << "PLF" << QStringList{"M3584"} << 3;
        QTest::newRow("MC M3584 from the rule") << "RZ30"
                                                << "MC" << QStringList{"N0", "M3584"} << 4;
        QTest::newRow("placeholder falls back") << "RZ30"
                                                << "LD" << QStringList{"????"} << 1;
    }
    void stepCount()
    {
        QFETCH(QString, model);
        QFETCH(QString, mnemonic);
        QFETCH(QStringList, operands);
        QFETCH(int, steps);
        QVERIFY2(use(model.toLatin1()), "shipped workbooks not built in");
        ElementGuard e(ins()->createElement(ins()->definitionByName(mnemonic), operands));
        QCOMPARE(e->stepCount(), steps);
    }

    void instructionTypeLookup()
    {
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        int t = -1;
        QVERIFY(instructionBaseClass::lookupInsType("M3584", t, "MC"));
        QCOMPARE(t, 4);
        QVERIFY(instructionBaseClass::lookupInsType("C200", t, "OUT"));
        QCOMPARE(t, 5);
        // Set back so that the three failing calls can be seen to leave it alone: a caller's value
        // survives a lookup without a result.
        t = -1;
        QVERIFY(!instructionBaseClass::lookupInsType("D100.G", t, "LD"));
        QVERIFY(!instructionBaseClass::lookupInsType("X", t, "LD"));
        QVERIFY(!instructionBaseClass::lookupInsType("M10", t, "NOSUCH"));
        QCOMPARE(t, -1);
        // The table answers by mnemonic, letters and number range; D100.5 is a Dxy row,
        // M10V1 an MV row, each answered like the plain form of its row.
        int plain = -1, bit = -1;
        QVERIFY(instructionBaseClass::lookupInsType("X0", plain, "LD"));
        QVERIFY(plain > 0);
        QVERIFY(instructionBaseClass::lookupInsType("D100.5", bit, "LD"));
        QVERIFY(bit > 0);
        int indexed = -1;
        QVERIFY(instructionBaseClass::lookupInsType("M10V1", indexed, "LD"));
        QVERIFY(indexed > 0);
        ElementGuard ld(ins()->createElementByType(1, {"X0"}));
        // The step count of an element is the number the lookup gives for its mnemonic and
        // operand.
        QCOMPARE(ld->stepCount(), plain);
    }

    // The operand is read as text to number conversion reads it: signs, spaces and
    // leading zeros are numbers, anything else after the letters is no operand. Kinds
    // are those of RZ30's instruction type table.
    void instructionTypeOfOperand_data()
    {
        QTest::addColumn<QString>("operand");
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("kind");
        // Where found is false the kind is a filler and is not compared. It cannot serve as the
        // sign of failure itself, because 0 is also a real answer, as the row for X0V1 with LDP
        // shows.
        const auto row = [](const char *name, const QString &operand, const char *mnemonic,
                            bool found, int kind) {
            QTest::newRow(name) << operand << QString::fromLatin1(mnemonic) << found << kind;
        };
        row("X0", "X0", "LD", true, 1);
        row("M1536", "M1536", "LD", true, 2);
        row("M3584", "M3584", "LD", true, 3);
        row("leading zeros", "M0010", "LD", true, 1);
        row("plus sign", "M+1536", "LD", true, 2);
        row("minus sign", "M-1", "LD", false, 0);
        row("space before the number", "M 1536", "LD", true, 2);
        row("tab before the number", "M\t3584", "LD", true, 3);
        row("space after the number", "M1536 ", "LD", true, 2);
        row("space inside the number", "M15 36", "LD", false, 0);
        row("trailing letter", "X10A", "LD", false, 0);
        row("hex number", "M0x10", "LD", false, 0);
        // Full-width digits count as digits in Unicode, so a test by character class would accept
        // them; number conversion does not.
        row("wide digits", QString::fromUtf16(u"M\uFF11\uFF10"), "LD", false, 0);
        row("lower-case device", "x0", "LD", false, 0);
        row("letter alone", "X", "LD", false, 0);
        row("empty", "", "LD", false, 0);
        // Too large for a 64-bit number, so the conversion itself fails. The next row converts
        // without trouble and fails because no range of the table reaches that far.
        row("beyond 64 bits", "M99999999999999999999", "LD", false, 0);
        row("largest 64-bit number", "M9223372036854775807", "LD", false, 0);
        row("K constant", "K5", "LD", false, 0);
        row("V index", "M10V1", "LD", true, 3);
        row("Z index", "M10Z3", "LD", true, 3);
        // The index letter is enough on its own, without a number after it.
        row("index letter alone", "Y7Z", "LD", true, 3);
        row("index kind 0", "X0V1", "LDP", true, 0);
        row("unindexed LDP", "X0", "LDP", true, 2);
        row("V before Z", "M10Z1V2", "LD", false, 0);
        // V and Z in first place are devices themselves, and an index when they follow a device
        // number.
        row("V register", "V3", "LD", true, 1);
        row("Z register", "Z5", "LD", true, 1);
        row("V after V", "VV", "LD", false, 0);
        row("bit of D", "D100.5", "LD", true, 3);
        row("bit of D lower-case hex", "D100.a", "LD", true, 3);
        // The bit after the point is a single hex digit in either case, so G is refused, and so
        // are two characters further below.
        row("bit of D not hex", "D100.G", "LD", false, 0);
        row("point without bit", "D10.", "LD", false, 0);
        row("one digit and no hex", "D1.G", "LD", false, 0);
        row("bit without word", "D.5", "LD", false, 0);
        row("two characters after the point", "D10.5x", "LD", false, 0);
        row("bit with signed word", "D+10.F", "LD", true, 3);
        row("bit with space before the point", "D10 .5", "LD", true, 3);
        row("bit of an indexed D", "D10V1.5", "LD", false, 0);
        // A bit can be picked out of the word devices D and SD, but not out of M, which is a bit
        // already.
        row("bit of M", "M10.5", "LD", false, 0);
        row("SD", "SD8000", "LD", true, 1);
        row("bit of SD", "SD8000.F", "LD", true, 3);
        row("SD below its range", "SD10", "LD", false, 0);
        row("SM", "SM8256", "LD", true, 2);
        row("SM alone", "SM", "LD", false, 0);
        row("lower-case SM", "sm8000", "LD", false, 0);
        row("S", "S10", "LD", true, 1);
        row("MC from M3584", "M3584", "MC", true, 4);
        // The table has no MC row below M3584, so the lookup fails outright instead of giving a
        // smaller kind.
        row("MC below M3584", "M3583", "MC", false, 0);
        row("MC lower-case device", "m3584", "MC", false, 0);
        row("OUT M3584", "M3584", "OUT", true, 3);
        row("OUT from C200", "C200", "OUT", true, 5);
        row("OUT C200 signed", "C+200", "OUT", true, 5);
        // The limit at C200 matters to OUT, with kind 3 below it and 5 from it on. LD in the next
        // row gives 1 for the same C200.
        row("OUT below C200", "C199", "OUT", true, 3);
        row("LD C200", "C200", "LD", true, 1);
        row("no such instruction", "M10", "NOSUCH", false, 0);
    }
    void instructionTypeOfOperand()
    {
        QFETCH(QString, operand);
        QFETCH(QString, mnemonic);
        QFETCH(bool, found);
        QFETCH(int, kind);
        QVERIFY2(use("RZ30"), "shipped workbooks not built in");
        int t = -1;
        QCOMPARE(instructionBaseClass::lookupInsType(operand, t, mnemonic), found);
        // A failed lookup must leave the -1 in place, which also tells it apart from a found kind
        // of 0.
        if (found)
            QCOMPARE(t, kind);
        else
            QCOMPARE(t, -1);
        // A word of a longer line reads alike: nothing beyond it counts.
        const QString line = QStringLiteral("<") + operand + QStringLiteral("7.Z>");
        // The view passed in ends inside a longer line and has no terminator. For X0 the line is
        // "<X07.Z>", so a lookup that read past the end of the view would see another number and a
        // point and answer differently.
        int inLine = -1;
        QCOMPARE(instructionBaseClass::lookupInsType(QStringView(line).mid(1, operand.size()),
                                                     inLine, mnemonic),
                 found);
        // Both variables started at -1, so this also holds for operands that are not found.
        QCOMPARE(inLine, t);
    }
};

TV_TEST_CLASS(TestElements)
#include "tst_elements.moc"
