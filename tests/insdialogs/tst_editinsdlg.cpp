// The "Edit Instruction" dialogs of the ladder grids and the RZ50 code areas: what the
// confirmation makes of a typed line, and the completing line driven by keys.
#include "completelineedit.h"
#include "helplauncher.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "scriptedinteraction.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

// Reads the type code from the loaded model, so the expected values follow the workbooks. It needs
// the model of initTestCase(), which Qt Test runs before the _data functions. An unknown mnemonic
// gives -1, the value that marks a refusal in the confirmation rows, so a misspelt one turns its
// row into a refusal test.
int typeOf(const char *mnemonic)
{
    const instructionDefinition *d = insModule::instance()->definitionByName(mnemonic);
    return d ? d->typeCode() : -1;
}

// Records the help paths the dialogs ask for.
struct CapturedHelp : tv::ui::HelpLauncher
{
    // Installs itself for its lifetime and keeps the launcher it replaced. The destructor puts
    // that one back, so several instances must end in the reverse order of their creation.
    CapturedHelp() { previous = install(this); }
    ~CapturedHelp() override { install(previous); }
    void openHelp(QObject *owner, const QString &path) override
    {
        // Both lists grow together: the same index in owners and paths belongs to one request.
        owners << owner;
        paths << path;
    }
    HelpLauncher *previous = nullptr;
    QList<QObject *> owners;
    QStringList paths;
};

// One of the two dialogs, shown, with its completing line focused.
struct Shown
{
    // The line is fetched while the pointer still has the concrete dialog type, because the member
    // below holds a plain QDialog, which has no lineEdit().
    explicit Shown(bool rz50)
    {
        if (rz50) {
            auto *d = new editInsRZ50Dlg(QString(), nullptr);
            line = d->lineEdit();
            dialog.reset(d);
        } else {
            auto *d = new editInsDlg(QString(), nullptr);
            line = d->lineEdit();
            dialog.reset(d);
        }
        // Leaves room on the screen above and to the left, where operandHint() expects the hint.
        dialog->move(200, 300);
        dialog->show();
        // Only stored here: a failing QVERIFY returns from the function it stands in, so in a
        // constructor it would not end the test. Each test therefore checks exposed first.
        exposed = QTest::qWaitForWindowExposed(dialog.get());
        dialog->activateWindow();
        line->setFocus();
    }
    QListView *list() const { return line->candidateList(); }
    QString hint() const { return line->hintLabel()->text(); }

    std::unique_ptr<QDialog> dialog;
    // Points at the line of the dialog above and must not be used after that dialog is gone.
    CompleteLineEdit *line = nullptr;
    bool exposed = false;
};

const QString kTitle = QStringLiteral("Input Instruction Error");

} // namespace

// Most slots come in pairs: name_data() fills a table and name() runs once per row, fetching each
// column by its exact name and type. The model is loaded once and shared by all tests here, so a
// test that creates elements has to delete them again.
class TestEditInsDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, which could not look up a single
        // definition without the model.
        QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in");
    }
    void cleanupTestCase() { tvtest::unloadModel(); }
    // Runs after each test. The tool tip belongs to the whole application, so the one
    // exactMnemonicIsExplained() brings up could otherwise still be showing in the next test.
    void cleanup() { QToolTip::hideText(); }

    // OK on a typed line: the type and operands the caller builds from, or the message
    // that keeps the dialog open.
    void confirmation_data()
    {
        QTest::addColumn<int>("kind"); // item of the kind chooser, -1 none
        // SFC mode handed to the dialog: 0 is a ladder, 1 a step, 2 a transition.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("type"); // -1: refused
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QString>("message");

        // Messages are compared character by character, so the blank before the line break has to
        // stay.
        const QString step = "Error of instruction input format. \nAn unusable instruction of "
                             "SFC Step.";
        const QString tr = "Error of instruction input format. \nAn unusable instruction of "
                           "SFC TR.";
        // With neither a mnemonic nor a chosen kind, a bare operand becomes type 1, the open
        // contact.
        QTest::newRow("operand only, no kind") << -1 << 0 << "X0" << 1 << QStringList{"X0"} << "";
        // The chooser's index is not the type code: item 1 stands for type 4, and item 5 in the
        // next row for type 22.
        QTest::newRow("operand only, closed contact")
            << 1 << 0 << "X0" << 4 << QStringList{"X0"} << "";
        QTest::newRow("operand only, reset") << 5 << 0 << "M0" << 22 << QStringList{"M0"} << "";
        // Item 1 alone would give type 4; the written MOV overrides it.
        QTest::newRow("mnemonic wins over kind")
            << 1 << 0 << "MOV D0 D1" << typeOf("MOV") << QStringList{"D0", "D1"} << "";
        // A leading "=" is read as the mnemonic LD= and does not count as an operand, which leaves
        // D0 and K5.
        QTest::newRow("comparison shorthand")
            << -1 << 0 << "= D0 K5" << typeOf("LD=") << QStringList{"D0", "K5"} << "";
        QTest::newRow("blanks simplified")
            << -1 << 0 << "  MOV   D0  D1 " << typeOf("MOV") << QStringList{"D0", "D1"} << "";
        // A trailing comment is no operand.
        QTest::newRow("comment after operands")
            << -1 << 0 << "LD X0 // start" << typeOf("LD") << QStringList{"X0"} << "";
        // The operand list must be empty here: neither "//" nor "flip" may end up in it.
        QTest::newRow("comment without operands")
            << -1 << 0 << "INV // flip" << typeOf("INV") << QStringList() << "";
        // A single word goes into the second operand and the first stays empty, yet the line is
        // accepted instead of failing the operand count.
        QTest::newRow("ASC with one word")
            << -1 << 0 << "ASC K2M0" << typeOf("ASC") << QStringList{"", "K2M0"} << "";
        // The same line has three outcomes by mode: the general message in a ladder, the step
        // message in a step, and acceptance in a transition.
        QTest::newRow("TRAN in a ladder")
            << -1 << 0 << "TRAN" << -1 << QStringList() << "It's an unusable instruction.";
        QTest::newRow("TRAN in a step") << -1 << 1 << "TRAN" << -1 << QStringList() << step;
        QTest::newRow("TRAN in a transition")
            << -1 << 2 << "TRAN" << typeOf("TRAN") << QStringList() << "";
        QTest::newRow("contact in a transition")
            << -1 << 2 << "LD X0" << typeOf("LD") << QStringList{"X0"} << "";
        // A transition takes the contact of the row before but refuses an output instruction, with
        // its own message.
        QTest::newRow("output in a transition")
            << -1 << 2 << "MOV D0 D1" << -1 << QStringList() << tr;
        // OUT, SET and STL on an S register are refused in a step, while the SM rows below pass.
        // The rule therefore has to tell S10 from SM8000 and cannot go by the first letter alone.
        QTest::newRow("OUT S in a step") << -1 << 1 << "OUT S10" << -1 << QStringList() << step;
        QTest::newRow("SET S in a step") << -1 << 1 << "SET S3" << -1 << QStringList() << step;
        QTest::newRow("STL S in a step") << -1 << 1 << "STL S0" << -1 << QStringList() << step;
        QTest::newRow("OUT SM in a step")
            << -1 << 1 << "OUT SM8000" << typeOf("OUT") << QStringList{"SM8000"} << "";
        QTest::newRow("SET SM in a step")
            << -1 << 1 << "SET SM0" << typeOf("SET") << QStringList{"SM0"} << "";
        // The line refused in a step is valid in a ladder, so the S rule depends on the mode.
        QTest::newRow("OUT S in a ladder")
            << -1 << 0 << "OUT S10" << typeOf("OUT") << QStringList{"S10"} << "";
        // A line typed in lower case meets the same SFC rules.
        QTest::newRow("set s in a step") << -1 << 1 << "set s3" << -1 << QStringList() << step;
        // No mnemonic is typed: SET comes from item 4 of the chooser. The SFC rules must therefore
        // look at the completed instruction, not only at the typed words.
        QTest::newRow("s only, set kind, in a step")
            << 4 << 1 << "s3" << -1 << QStringList() << step;
        QTest::newRow("out s in a step") << -1 << 1 << "out s10" << -1 << QStringList() << step;
        QTest::newRow("tran in a ladder")
            << -1 << 0 << "tran" << -1 << QStringList() << "It's an unusable instruction.";
        QTest::newRow("tran in a step") << -1 << 1 << "tran" << -1 << QStringList() << step;
        QTest::newRow("mov in a transition") << -1 << 2 << "mov d0 d1" << -1 << QStringList() << tr;

        // Each refusal of the line check, with the operand it names.
        const auto refused = [](const char *name, const char *line, const char *message) {
            QTest::newRow(name) << -1 << 0 << line << -1 << QStringList() << message;
        };
        // MOV takes two operands and only one is typed. This message names no operand, while many
        // of those below do.
        refused("operand count", "MOV D0", "Operand count error");
        // Operands are numbered from 0 in the messages, so the second one, Q1, is "Number 1".
        refused("register type", "MOV D0 Q1", "Number 1, Register type error");
        // Unlike Q1 above, K5 gets the "not support" message: a constant cannot be the target of
        // MOV.
        refused("register not supported", "MOV D0 K5", "Number 1, Register type not support");
        refused("register number none", "LD X", "Number 0, Register number none");
        // X numbers are octal, so the digit 9 is refused.
        refused("octal digit", "LD X9", "Number 0, Register number hex error");
        refused("range", "MOV D0 D99999", "Number 1, Register number range error");
        // The index part after the register is checked in steps: Z without a number, then VA with
        // a letter for a digit, then V99 with a number out of range. Each has its own message, and
        // all name operand 0.
        refused("index number none", "MOV D0Z D1", "Number 0, Change address register number none");
        refused("index digits", "MOV D0VA D1",
                "Number 0, Change address register number hex error");
        refused("index range", "MOV D0V99 D1",
                "Number 0, Change address register number range error");
        // K2M0 is a bit group of size K2, and for a float only K4 and K8 are allowed.
        refused("bit group of a float", "DEMOV K2M0 D0",
                "Number 0, Float or string combination bit parameters can only be K4 or K8");
        // The counter is operand 0 and its preset operand 1; the index V1 on the preset is what
        // gets refused.
        refused("indexed preset of a 32-bit counter", "OUT C200 D0V1",
                "Number 1, Register not support change address");
        // A constant cannot be the start of a register range. The message speaks of the
        // instruction as a whole and gives no operand number.
        refused("constant range bound", "ZRST K0 D5", "The instruction not allow addr merge");
        // This row and the next differ only in the LIB_ prefix: with it the line is refused for a
        // missing subroutine, without it as an invalid instruction.
        refused("library entry missing", "LIB LIB_Nothing",
                "The subroutine that is called does not exist");
        refused("not a library entry", "LIB Nothing", "The input instruction is invalid");
        // The text has 26 letters and 7 digits, 33 characters, which is one over the limit of 32.
        refused("text too long", "$MOV \"abcdefghijklmnopqrstuvwxyz0123456\" D0",
                "Number 0, A text may hold at most 32 characters");
        // Nine letters, one over the limit of 8.
        refused("ASC text too long", "ASC abcdefghi D0",
                "Number 0, An ASC text may hold at most 8 characters, a Chinese character counting "
                "as 2");
    }
    void confirmation()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, line);
        QFETCH(int, type);
        QFETCH(QStringList, operands);
        QFETCH(QString, message);
        // Has to exist before acceptLine() is called, so that the refusal message is recorded here
        // and can be compared.
        tvtest::ScriptedInteraction ui;
        editInsDlg dlg(QString(), nullptr);
        dlg.setSfcMode(mode);
        // An index of -1 clears the choice of a combo box, which gives the rows without a kind.
        dlg.kindChooser()->setCurrentIndex(kind);
        dlg.setText(line);
        // Called directly, without showing the dialog or pressing a button; keys() covers the way
        // through the keyboard.
        const bool accepted = dlg.acceptLine();
        if (type < 0) {
            QVERIFY(!accepted);
            // Exactly one message per refusal. The check also protects the first() calls below,
            // which must not be made on an empty list.
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().first().title, kTitle);
            QCOMPARE(ui.shown().first().kind, tv::UserInteraction::MessageKind::Information);
            QCOMPARE(ui.shown().first().text, message);
            QCOMPARE(dlg.text(), line); // the typed text stays for mending
            return;
        }
        // If a line is refused unexpectedly, the test log shows the messages the dialog gave.
        QVERIFY2(accepted, qPrintable(ui.messageTexts().join('|')));
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(dlg.instructionType(), type);
        QCOMPARE(dlg.operands(), operands);
    }

    // The RZ50 dialog fills missing operands and hands back the text.
    void rz50Confirmation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("line");
        // An empty text marks a refusal, so a row cannot expect an accepted line with an empty
        // result.
        QTest::addColumn<QString>("text"); // empty: refused
        QTest::addColumn<QString>("message");
        const QString step = "Error of instruction input format. \nAn unusable instruction of "
                             "SFC Step.";
        QTest::newRow("shorthand as typed") << 0 << "= D0 K5"
                                            << "= D0 K5"
                                            << "";
        QTest::newRow("shorthand filled") << 0 << "= D0"
                                          << "LD= D0 ????"
                                          << "";
        // The ladder dialog refuses this same line with "Operand count error"; here the missing
        // operand is filled and the line accepted.
        QTest::newRow("operand filled") << 0 << "MOV D0"
                                        << "MOV D0 ????"
                                        << "";
        QTest::newRow("lower case kept") << 0 << "mov d0 d1"
                                         << "mov d0 d1"
                                         << "";
        QTest::newRow("unknown mnemonic") << 0 << "QQQ D0"
                                          << ""
                                          << "Instruction type error";
        // The SFC rows from here on expect the same messages as the ladder dialog, in upper and
        // lower case.
        QTest::newRow("TRAN in a ladder") << 0 << "TRAN"
                                          << ""
                                          << "It's an unusable instruction.";
        QTest::newRow("tran in a ladder") << 0 << "tran"
                                          << ""
                                          << "It's an unusable instruction.";
        QTest::newRow("tran in a step") << 1 << "tran"
                                        << "" << step;
        QTest::newRow("TRAN in a transition") << 2 << "TRAN"
                                              << "TRAN"
                                              << "";
        QTest::newRow("output in a transition")
            << 2 << "MOV D0 D1"
            << ""
            << "Error of instruction input format. \nAn unusable instruction of SFC TR.";
        QTest::newRow("OUT S in a step") << 1 << "OUT S10"
                                         << "" << step;
        QTest::newRow("set s in a step") << 1 << "set s3"
                                         << "" << step;
        QTest::newRow("STL S in a step") << 1 << "STL S0"
                                         << "" << step;
        QTest::newRow("OUT SM in a step") << 1 << "OUT SM8000"
                                          << "OUT SM8000"
                                          << "";
        QTest::newRow("SET SM in a step") << 1 << "SET SM0"
                                          << "SET SM0"
                                          << "";
    }
    void rz50Confirmation()
    {
        QFETCH(int, mode);
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, message);
        tvtest::ScriptedInteraction ui;
        // The line comes in through the constructor here, whereas confirmation() uses setText().
        editInsRZ50Dlg dlg(line, nullptr);
        dlg.setSfcMode(mode);
        const bool accepted = dlg.acceptLine();
        if (text.isEmpty()) {
            QVERIFY(!accepted);
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().first().title, kTitle);
            QCOMPARE(ui.shown().first().text, message);
            return;
        }
        QVERIFY2(accepted, qPrintable(ui.messageTexts().join('|')));
        QCOMPARE(dlg.text(), text);
    }

    // A line of blanks counts as empty: the confirmation fails without a message, unlike an
    // unknown mnemonic, which is reported.
    void rz50EmptyLineDoesNothing()
    {
        tvtest::ScriptedInteraction ui;
        editInsRZ50Dlg dlg("   ", nullptr);
        QVERIFY(!dlg.acceptLine());
        QVERIFY(ui.shown().isEmpty());
    }

    // An existing element opens with its kind chosen and its text.
    void elementOpensWithItsKind()
    {
        insModule *ins = insModule::instance();
        // Both elements are created through the module and go back to it at the end, after the
        // dialogs in the inner blocks are gone.
        instructionBaseClass *reset = ins->createElementByType(22, {"M0"});
        instructionBaseClass *mov = ins->createElementByType(typeOf("MOV"), {"D0", "D1"});
        QVERIFY(reset && mov);
        {
            editInsDlg dlg(22, reset, nullptr);
            QCOMPARE(dlg.kindChooser()->currentData().toInt(), 22);
            QCOMPARE(dlg.text(), QString("M0"));
        }
        {
            // The type passed in need not be the element's own: the kind follows the argument, 2
            // shown as 1, while the text still comes from the reset element.
            editInsDlg dlg(2, reset, nullptr); // a pulse contact shows the open contact
            QCOMPARE(dlg.kindChooser()->currentData().toInt(), 1);
            QCOMPARE(dlg.text(), QString("M0"));
        }
        {
            // MOV has no item of its own and falls under the one with data 100. Its text therefore
            // carries the instruction symbol as well, where the basic kinds show only the operand.
            editInsDlg dlg(typeOf("MOV"), mov, nullptr);
            QCOMPARE(dlg.kindChooser()->currentData().toInt(), 100);
            QCOMPARE(dlg.text(), mov->definition()->symbolText() + " D0 D1");
        }
        {
            // With type -1 and no element nothing is chosen, but the eight kinds are still
            // offered.
            editInsDlg dlg(-1, nullptr, nullptr);
            QCOMPARE(dlg.kindChooser()->currentIndex(), -1);
            QCOMPARE(dlg.kindChooser()->count(), 8);
        }
        ins->deleteElement(reset);
        ins->deleteElement(mov);
    }

    // The candidate list under the line: 16 pixels a row, at most ten rows high.
    void candidateList_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Three rows of 16 pixels plus 4 give 52. A full list of ten rows gives 10 * 16 + 4 = 164,
        // however many candidates there are.
        QTest::newRow("ladder, three") << false << "AS" << 100 << 52;
        QTest::newRow("ladder, many") << false << "LD" << 100 << 164;
        QTest::newRow("RZ50, three") << true << "AS" << 170 << 52;
        QTest::newRow("RZ50, many") << true << "ld" << 170 << 164;
    }
    void candidateList()
    {
        QFETCH(bool, rz50);
        QFETCH(QString, typed);
        QFETCH(int, width);
        QFETCH(int, height);
        Shown s(rz50);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, typed);
        QVERIFY(s.list()->isVisible());
        // The expected candidates come from the module itself, so the row count follows the loaded
        // workbooks.
        QStringList expected;
        insModule::instance()->mnemonicsStartingWith(typed, expected);
        QCOMPARE(s.list()->model()->rowCount(), expected.size());
        // The "ld" row needs the comparison without case: lower case input must find the mnemonics
        // too.
        for (const QString &m : expected)
            QVERIFY2(m.startsWith(typed, Qt::CaseInsensitive), qPrintable(m));
        QCOMPARE(s.list()->width(), width);
        QCOMPARE(s.list()->height(), height);
        // The list's top left corner sits on the lower left corner of the line, in screen
        // coordinates.
        QCOMPARE(s.list()->pos(), s.line->mapToGlobal(QPoint(0, s.line->height())));
        // List and operand hint are not shown together: while the mnemonic is being typed, only
        // the list is up.
        QVERIFY(!s.line->hintLabel()->isVisible());
        // A blank ends the mnemonic: no candidate starts with "LD ".
        QTest::keyClick(s.line, Qt::Key_Space);
        QVERIFY(!s.list()->isVisible());
    }

    // The exact mnemonic is taken as the current candidate and explained.
    void exactMnemonicIsExplained()
    {
        Shown s(false);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, "MOV");
        QVERIFY(s.list()->isVisible());
        QCOMPARE(s.list()->currentIndex().row(), 0);
        QCOMPARE(s.list()->currentIndex().data().toString(), QString("MOV"));
        const instructionDefinition *mov = insModule::instance()->definitionByName("MOV");
        // The tip may come up with a delay, so its visibility is polled before the text is read.
        TV_TRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QString("Parameter count: 2\nExplain: %1  MOV").arg(mov->helpText()));
    }

    // The hint over the line names the operands and puts the one being typed in bold.
    void operandHint_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lefts"); // Left presses after typing
        QTest::addColumn<QString>("line");
        // The blank after the mnemonic already starts the first operand, so WORD is bold before
        // anything is typed for it.
        QTest::newRow("first operand next")
            << false << "MOV " << 0 << "MOV<b>&nbsp;WORD</b>&nbsp;WORD";
        QTest::newRow("first operand typed")
            << false << "MOV D0" << 0 << "MOV<b>&nbsp;WORD</b>&nbsp;WORD";
        // A second blank moves the bold part on to the next operand, although D0 is complete and
        // nothing follows yet.
        QTest::newRow("second operand next")
            << false << "MOV D0 " << 0 << "MOV&nbsp;WORD<b>&nbsp;WORD</b>";
        // The line has 9 characters, so six steps left put the cursor at position 3, right behind
        // MOV, and no operand is bold.
        QTest::newRow("cursor on the mnemonic")
            << false << "MOV D0 D1" << 6 << "MOV&nbsp;WORD&nbsp;WORD";
        QTest::newRow("lower case shown upper")
            << false << "mov " << 0 << "MOV<b>&nbsp;WORD</b>&nbsp;WORD";
        QTest::newRow("RZ50 first operand")
            << true << "MOV D0" << 0 << "MOV<b>&nbsp;WORD</b>&nbsp;WORD";
        // Four steps left from position 9 lead to position 5, between the D and the 0 of the first
        // operand.
        QTest::newRow("RZ50 cursor back in the first")
            << true << "MOV D0 D1" << 4 << "MOV<b>&nbsp;WORD</b>&nbsp;WORD";
        // Eight steps left lead to position 1, inside MOV, so nothing is bold.
        QTest::newRow("RZ50 cursor inside the mnemonic")
            << true << "MOV D0 D1" << 8 << "MOV&nbsp;WORD&nbsp;WORD";
        // The RZ50 hint repeats the mnemonic as typed, where the ladder hint shows it in capitals.
        QTest::newRow("RZ50 lower case kept")
            << true << "mov " << 0 << "mov<b>&nbsp;WORD</b>&nbsp;WORD";
    }
    void operandHint()
    {
        QFETCH(bool, rz50);
        QFETCH(QString, typed);
        QFETCH(int, lefts);
        QFETCH(QString, line);
        Shown s(rz50);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, typed);
        // Moving the cursor leaves the text unchanged, so the hint has to follow the cursor
        // position and not just edits.
        for (int i = 0; i < lefts; ++i)
            QTest::keyClick(s.line, Qt::Key_Left);
        QVERIFY(!s.list()->isVisible());
        QVERIFY(s.line->hintLabel()->isVisible());
        const instructionDefinition *mov = insModule::instance()->definitionByName("MOV");
        const QString group = insModule::instance()->groupById(mov->groupId())->name();
        // The hint has three lines: the instruction's group, its display name, and the mnemonic
        // with its operand types.
        QCOMPARE(
            s.hint(),
            QString("<html><p>%1<br />%2<br />%3</p></html>").arg(group, mov->displayName(), line));
        const QPoint g = s.line->mapToGlobal(s.line->pos());
        // The hint's lower edge rests at the height of g; only the ladder dialog shifts it 50
        // pixels to the left.
        QCOMPARE(s.line->hintLabel()->pos(),
                 QPoint(g.x() + (rz50 ? 0 : -50), g.y() - s.line->hintLabel()->height()));
    }

    // A long operand list breaks before its eighth operand in the RZ50 hint.
    void longHintBreaks()
    {
        const instructionDefinition *many = nullptr;
        // The loop runs to the end, so the last match is used. Which instruction that is depends
        // on the workbooks, and the check below fails if none has more than ten operands.
        for (const instructionDefinition *d : insModule::instance()->definitions())
            if (d->isAvailable() && d->operandCount() > 10 && !d->mnemonic().contains('<'))
                many = d;
        QVERIFY(many);
        Shown s(true);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, many->mnemonic() + " ");
        QVERIFY(s.line->hintLabel()->isVisible());
        // Two breaks separate the three lines of the hint and the third splits the operand list.
        // The ladder hint below has only the first two.
        QCOMPARE(s.hint().count("<br />"), 3);
        QVERIFY(s.hint().contains("<b>"));
        Shown ladder(false);
        QVERIFY(ladder.exposed);
        QTest::keyClicks(ladder.line, many->mnemonic() + " ");
        QCOMPARE(ladder.hint().count("<br />"), 2);
    }

    // Keys while the list is shown work the list; without it they reach the dialog.
    void keys_data()
    {
        QTest::addColumn<bool>("rz50");
        QTest::newRow("ladder") << false;
        QTest::newRow("RZ50") << true;
    }
    void keys()
    {
        QFETCH(bool, rz50);
        tvtest::ScriptedInteraction ui;
        {
            // Each block opens its own dialog, so closing one or changing its text does not affect
            // the next.
            Shown s(rz50);
            QVERIFY(s.exposed);
            QTest::keyClicks(s.line, "LD");
            QVERIFY(s.list()->isVisible());
            QTest::keyClick(s.line, Qt::Key_Escape);
            QVERIFY(!s.list()->isVisible());
            QVERIFY(s.dialog->isVisible()); // Escape only closed the list
            QCOMPARE(s.line->text(), QString("LD"));
        }
        {
            Shown s(rz50);
            QVERIFY(s.exposed);
            QTest::keyClicks(s.line, "LD");
            const int rows = s.list()->model()->rowCount();
            QTest::keyClick(s.line, Qt::Key_Up); // from no row up wraps to the last
            QCOMPARE(s.list()->currentIndex().row(), rows - 1);
            // Down on the last row wraps round to the first, the counterpart of Up above.
            QTest::keyClick(s.line, Qt::Key_Down);
            QCOMPARE(s.list()->currentIndex().row(), 0);
            QTest::keyClick(s.line, Qt::Key_Down);
            // Read before Return is pressed, because taking the candidate changes the line and
            // closes the list.
            const QString second = s.list()->currentIndex().data().toString();
            QTest::keyClick(s.line, Qt::Key_Return);
            QCOMPARE(s.line->text(), second);
            QVERIFY(!s.list()->isVisible());
            QVERIFY(s.dialog->isVisible()); // Return only took the candidate
            // Rejected is also the result of a dialog that has not been finished, so together with
            // the visible dialog this shows that Return did not confirm it.
            QCOMPARE(s.dialog->result(), int(QDialog::Rejected));
            QVERIFY(ui.shown().isEmpty());
        }
        {
            Shown s(rz50);
            QVERIFY(s.exposed);
            // The blank after LD ends the candidate list, so the next Return goes to the dialog.
            QTest::keyClicks(s.line, "LD X0");
            QVERIFY(!s.list()->isVisible());
            QTest::keyClick(s.line, Qt::Key_Return); // OK is the default button
            QVERIFY(!s.dialog->isVisible());
            QCOMPARE(s.dialog->result(), int(QDialog::Accepted));
            if (!rz50) {
                // The cast is valid because Shown creates an editInsDlg whenever rz50 is false.
                auto *dlg = static_cast<editInsDlg *>(s.dialog.get());
                QCOMPARE(dlg->instructionType(), typeOf("LD"));
                QCOMPARE(dlg->operands(), QStringList{"X0"});
            }
        }
        {
            // Without a list, Escape rejects the dialog; in the first block the open list took the
            // key.
            Shown s(rz50);
            QVERIFY(s.exposed);
            QTest::keyClicks(s.line, "LD X0");
            QTest::keyClick(s.line, Qt::Key_Escape);
            QVERIFY(!s.dialog->isVisible());
            QCOMPARE(s.dialog->result(), int(QDialog::Rejected));
        }
    }

    // A click in the list takes the candidate; a dialog opened by one typed key goes on
    // after it.
    void clickAndTypedKey()
    {
        Shown s(false);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, "AS");
        const QModelIndex second = s.list()->model()->index(1, 0);
        const QString taken = second.data().toString();
        // Item views receive mouse events on their viewport, and visualRect() is given in its
        // coordinates.
        QTest::mouseClick(s.list()->viewport(), Qt::LeftButton, {},
                          s.list()->visualRect(second).center());
        QCOMPARE(s.line->text(), taken);
        QVERIFY(!s.list()->isVisible());

        editInsDlg typed("l", nullptr);
        typed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&typed));
        typed.activateWindow();
        // Focus may arrive some time after activation, so it is polled before the keys are sent.
        TV_TRY_VERIFY(typed.lineEdit()->hasFocus());
        // The keys have to land behind the "l". If that letter were selected they would replace it
        // and give "d X3"; with the cursor at the start the result would be "d X3l".
        QTest::keyClicks(typed.lineEdit(), "d X3");
        QCOMPARE(typed.text(), QString("ld X3"));
    }

    // Moving the dialog takes the list with it.
    void listFollowsTheDialog()
    {
        Shown s(false);
        QVERIFY(s.exposed);
        QTest::keyClicks(s.line, "LD");
        s.dialog->move(260, 340);
        // In the ladder dialog the lower left corner of the line lies 70 pixels right of and 51
        // below the dialog's position, so the list is expected at 330, 391. It is polled because
        // the move may take effect later.
        TV_TRY_COMPARE(s.list()->pos(), QPoint(260 + 70, 340 + 51));
    }

    // Help asks the launcher for the chapter of the typed instruction.
    void help_data()
    {
        QTest::addColumn<bool>("rz50");
        // Used by the ladder dialog only; the RZ50 rows carry -1 to fill the column.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path"); // empty: nothing opened
        // On an empty line the chosen item decides the chapter; without an item, as in the next
        // row, the bit logic chapter opens.
        QTest::newRow("application item, empty line")
            << false << 7 << ""
            << "tolvex_Help_RZ30.CHM::/指令篇/数据比较指令/数据比较指令.html";
        QTest::newRow("no item, empty line")
            << false << -1 << ""
            << "tolvex_Help_RZ30.CHM::/指令篇/位逻辑指令/位逻辑指令.html";
        // MOV leads to a different help file and chapter in each dialog, as the RZ50 row below
        // shows. One operand is enough: help does not need a complete line.
        QTest::newRow("ladder MOV")
            << false << -1 << "MOV D0"
            << "tolvex_Help_RZ30.CHM::/指令篇/四则运算指令/四则运算指令.html";
        QTest::newRow("RZ50 MOV") << true << -1 << "MOV D0"
                                  << "tolvex_Help_RZ50.CHM::/指令篇/传送比较指令/传送比较指令.html";
        // The shorthand is resolved to LD= for help as well, just as on confirmation.
        QTest::newRow("RZ50 shorthand")
            << true << -1 << "= D0"
            << "tolvex_Help_RZ50.CHM::/指令篇/触点比较指令/触点比较指令.html";
        QTest::newRow("RZ50 unknown") << true << -1 << "QQQ"
                                      << "";
    }
    void help()
    {
        QFETCH(bool, rz50);
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(QString, path);
        // The expected chapters rest on these group numbers. If the workbooks change them, the
        // test stops here and not at a puzzling path comparison.
        QCOMPARE(insModule::instance()->definitionByName("MOV")->groupId(), 3);
        QCOMPARE(insModule::instance()->definitionByName("LD=")->groupId(), 2);
        // Created before the dialog and destroyed after it, so a request is captured for as long
        // as the dialog exists.
        CapturedHelp help;
        Shown s(rz50);
        QVERIFY(s.exposed);
        // The cast gives null for the RZ50 dialog, which skips the kind there.
        if (auto *dlg = qobject_cast<editInsDlg *>(s.dialog.get()))
            dlg->kindChooser()->setCurrentIndex(kind);
        s.line->setText(line);
        QPushButton *button = nullptr;
        // The button is found by its label, so changing the label makes the check below fail.
        for (QPushButton *b : s.dialog->findChildren<QPushButton *>())
            if (b->text() == "Help")
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Compares the whole list: exactly one request for a known instruction, and none at all
        // for an unknown one.
        QCOMPARE(help.paths, path.isEmpty() ? QStringList() : QStringList{path});
        // Without a request owners is empty and first() must not be called.
        if (!path.isEmpty())
            QCOMPARE(help.owners.first(), static_cast<QObject *>(s.dialog.get()));
        QVERIFY(s.dialog->isVisible()); // help leaves the dialog open
    }
};
// The class has Q_OBJECT inside a .cpp file, so the .moc file has to be included at the end;
// without it the meta-object code is missing.
TV_TEST_CLASS(TestEditInsDlg)

#include "tst_editinsdlg.moc"
