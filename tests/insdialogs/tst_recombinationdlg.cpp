// The "Application Instruction" dialog: rows set up from the instruction and the
// register table, and the operand texts they give.
#include "datacenterinterface.h"
#include "inputwidgets.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "plc.h"
#include "registerofplc.h"
#include "scriptedinteraction.h"
#include "temphome.h"
#include "testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

// Looks the type code up at run time, so the tests name instructions by mnemonic rather than by
// number. An unknown mnemonic gives -1 instead of a null dereference.
int codeOf(const char *mnemonic)
{
    const instructionDefinition *d = insModule::instance()->definitionByName(mnemonic);
    return d ? d->typeCode() : -1;
}

// Selects the entry whose text equals the given one, case included. A missing text gives index -1,
// which clears the selection, and the result is false. The helper reports by value because QVERIFY
// returns only from the function it stands in. So each caller can choose between failing the test
// and skipping it.
bool choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    return i >= 0;
}

// The pulse output row: in the group at chooser index 11, the first instruction with an
// operand that can only be a Y output and an operand after it. False when there is none.
bool choosePulseRow(addRecombinationInsDlg &dlg, int &row)
{
    // The group has to change first, because that refills the instruction chooser whose entries
    // the loop then walks.
    dlg.groupChooser()->setCurrentIndex(11);
    for (int i = 0; i < dlg.instructionChooser()->count(); ++i) {
        const instructionDefinition *d =
            insModule::instance()->definitionByType(dlg.instructionChooser()->itemData(i).toInt());
        // Row r needs a following operand that also has a row, and the dialog has five rows. With
        // 3 operands r runs over 0 and 1; with 8 operands it stops at 3. The test of d comes
        // first, so an entry without a definition is passed over.
        for (int r = 0; d && r + 1 < qMin(d->operandCount(), 5); ++r) {
            QStringList devices;
            d->operandRangeList(r, devices);
            // Equality with the whole list, not contains(): an operand that takes Y among other
            // devices doesn't count.
            if (devices == QStringList{"Y"}) {
                // Leaves the dialog on the instruction found, so the caller can use row at once
                // without selecting anything itself.
                dlg.instructionChooser()->setCurrentIndex(i);
                row = r;
                return true;
            }
        }
    }
    return false;
}

// An axis configuration domain in a temporary folder, published as the open project's.
class TempAxisDomain
{
public:
    // The pointer in DataCenterInterface is global and does not own the domain. This object must
    // therefore outlive every dialog that reads it, which the test gets by declaring it before the
    // dialog.
    TempAxisDomain()
        : m_domain(std::make_unique<compiled::AxisConfigDomain>(m_home.path("inst")))
    {
        compiled::DataCenterInterface::axisConfigDomain = m_domain.get();
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the domain still exists. QVERIFY and QSKIP leave a test by return, so the pointer is
    // reset on those paths too.
    ~TempAxisDomain() { compiled::DataCenterInterface::axisConfigDomain = nullptr; }
    // Runs one statement on the domain's own connection, found by name, so it changes the same
    // database that the domain has open. False means that the statement failed.
    bool exec(const QString &sql)
    {
        return QSqlQuery(QSqlDatabase::database(m_domain->connectionName())).exec(sql);
    }

private:
    // Declared before m_domain because members are built in this order and destroyed in reverse:
    // the folder is there when the domain opens in it, and the domain is gone before the folder
    // object is.
    tvtest::TempHome m_home;
    std::unique_ptr<compiled::AxisConfigDomain> m_domain;
};

} // namespace

class TestRecombinationDlg : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and before each data row, so every case starts
    // from a newly loaded model. The definitions and registers that the tests look up come from
    // that model, so a failed load stops the case here.
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // For type code 21 the dialog shows SET with both choosers disabled: the user can change the
    // operand but not the instruction.
    void setOpensLocked()
    {
        addRecombinationInsDlg dlg(21, nullptr);
        QCOMPARE(dlg.instructionChooser()->currentText(), QString("SET"));
        QVERIFY(!dlg.instructionChooser()->isEnabled());
        QVERIFY(!dlg.groupChooser()->isEnabled());
        const instructionDefinition *set = insModule::instance()->definitionByType(21);
        QCOMPARE(dlg.groupChooser()->currentData().toInt(), set->groupId());
        // The dialog is not shown in this test, so isVisible() would be false for every row.
        // isHidden() tells whether the row itself was hidden.
        QVERIFY(!dlg.registerType(0)->isHidden());
        QCOMPARE(dlg.registerType(1)->isHidden(), set->operandCount() < 2);
    }

    // Operand rows typed as the user would: device, number, index.
    void operandTexts_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("typed");
        // The index letter and its number are separate columns because they go into separate
        // widgets. The number is used only when a letter is given.
        QTest::addColumn<QString>("index"); // "" none, else V or Z
        QTest::addColumn<int>("indexNumber");
        QTest::addColumn<QString>("operand");
        // Lower-case digits are typed and upper-case ones expected: ff gives HFF.
        QTest::newRow("hex") << "MOV"
                             << "H"
                             << "ff"
                             << "" << 0 << "HFF";
        QTest::newRow("decimal") << "MOV"
                                 << "K"
                                 << "1234"
                                 << "" << 0 << "K1234";
        QTest::newRow("negative") << "MOV"
                                  << "K"
                                  << "-5"
                                  << "" << 0 << "K-5";
        // The index follows the device number directly in the operand: D, 100, Z and 3 give
        // D100Z3.
        QTest::newRow("indexed") << "MOV"
                                 << "D"
                                 << "100"
                                 << "Z" << 3 << "D100Z3";
        QTest::newRow("V index") << "MOV"
                                 << "D"
                                 << "7"
                                 << "V" << 1 << "D7V1";
        // An empty mnemonic makes the test search for an instruction by device, so the float rows
        // don't depend on a particular one.
        QTest::newRow("float") << ""
                               << "E"
                               << "1.5"
                               << "" << 0 << "E1.5";
        // A float constant keeps every digit typed, up to the nine a single-precision
        // value needs to come back the same.
        QTest::newRow("float 7 digits") << ""
                                        << "E"
                                        << "1.234567"
                                        << "" << 0 << "E1.234567";
        QTest::newRow("float 8 digits") << ""
                                        << "E"
                                        << "12.345678"
                                        << "" << 0 << "E12.345678";
        QTest::newRow("float 9 digits") << ""
                                        << "E"
                                        << "0.123456791"
                                        << "" << 0 << "E0.123456791";
        // The leading zeros are not significant, so this value has seven digits. It is expected
        // back in plain notation, not with an exponent.
        QTest::newRow("float small") << ""
                                     << "E"
                                     << "0.0001234567"
                                     << "" << 0 << "E0.0001234567";
    }
    void operandTexts()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QString, device);
        QFETCH(QString, typed);
        QFETCH(QString, index);
        QFETCH(int, indexNumber);
        QFETCH(QString, operand);
        // No mnemonic: the first instruction that offers the device first.
        int type = mnemonic.isEmpty() ? -1 : codeOf(qPrintable(mnemonic));
        // Once type is set, the condition fails for the remaining definitions, so the first match
        // stays. A row with a known mnemonic passes through the loop unchanged. The search leaves
        // out unavailable instructions and type codes up to 22.
        for (const instructionDefinition *d : insModule::instance()->definitions()) {
            QStringList devices;
            d->operandRangeList(0, devices);
            if (type < 0 && d->isAvailable() && d->typeCode() > 22 && devices.contains(device))
                type = d->typeCode();
        }
        QVERIFY(type > 0);
        addRecombinationInsDlg dlg(type, nullptr);
        dlg.show();
        // The window has to be on screen before keys are sent, because the Tab below works by
        // moving the focus. It also makes isVisible() meaningful for the index chooser.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY2(choose(dlg.registerType(0), device), qPrintable(device));
        WSpinBox *field = dlg.numberField(0);
        // The keys go to the line edit inside the spin box, so the text passes through the field's
        // own input checks, which setValue() would bypass.
        auto *line = field->findChild<QLineEdit *>();
        // Selecting and deleting first removes the number already in the field; otherwise the
        // typed digits would be added to it.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, typed);
        // Tab takes the focus out of the field, which makes the spin box turn the finished text
        // into its value before the line is accepted.
        QTest::keyClick(line, Qt::Key_Tab);
        if (!index.isEmpty()) {
            QVERIFY(dlg.indexChooser(0)->isVisible());
            QVERIFY(choose(dlg.indexChooser(0), index));
            // The index number is limited to 7, whichever of V and Z is chosen.
            QCOMPARE(dlg.indexNumber(0)->maximum(), 7);
            dlg.indexNumber(0)->setValue(indexNumber);
        }
        QVERIFY(dlg.acceptLine());
        // value(0) gives an empty string for an empty list, so a missing operand shows up as a
        // failed comparison instead of an invalid access.
        QCOMPARE(dlg.operands().value(0), operand);
    }

    // Sets the number directly instead of typing it, so the upper case must come from how the
    // field formats its value: 255 in base 16 is shown as FF.
    void hexShownUpperCase()
    {
        addRecombinationInsDlg dlg(codeOf("MOV"), nullptr);
        QVERIFY(choose(dlg.registerType(0), "H"));
        QCOMPARE(dlg.numberField(0)->displayIntegerBase(), 16);
        dlg.numberField(0)->setValue(255);
        QCOMPARE(dlg.numberField(0)->text(), QString("FF"));
    }

    // An output of a counter gets a preset row whose range follows the counter number.
    void counterPreset()
    {
        const specificPLC *plc = specificPLC::instance();
        // The second argument selects among the register rows of one device; the pulse axis test
        // passes an operand kind there. Rows 2 and 4 of K supply the two preset limits compared
        // below.
        const registerOfPLC *k2 = plc->findRegister("K", 2);
        const registerOfPLC *k4 = plc->findRegister("K", 4);
        QVERIFY(k2 && k4);
        addRecombinationInsDlg dlg(20, nullptr);
        QVERIFY(choose(dlg.registerType(0), "C"));
        // The second row depends on the device in the first: it appears for C and, as the next
        // test shows, is hidden for Y.
        QVERIFY(!dlg.registerType(1)->isHidden());
        QVERIFY(choose(dlg.registerType(1), "K"));
        dlg.numberField(0)->setValue(150);
        // maximum() is a floating-point number and QCOMPARE needs both sides to have the same
        // type, hence the cast.
        QCOMPARE(qint64(dlg.numberField(1)->maximum()), k2->last());
        dlg.numberField(0)->setValue(250);
        QCOMPARE(qint64(dlg.numberField(1)->maximum()), k4->last());
        // Going back from 250 to 150 checks that the range is worked out on each change of the
        // number and doesn't stay at the row chosen last.
        dlg.numberField(0)->setValue(150);
        QCOMPARE(qint64(dlg.numberField(1)->maximum()), k2->last());
        dlg.numberField(1)->setValue(10);
        QVERIFY(dlg.acceptLine());
        // The parentheses keep the comma inside the braces from being read by the preprocessor as
        // another macro argument.
        QCOMPARE(dlg.operands(), (QStringList{"C150", "K10"}));
    }

    void outputOperands()
    {
        addRecombinationInsDlg dlg(20, nullptr);
        QVERIFY(choose(dlg.registerType(0), "Y"));
        QVERIFY(dlg.registerType(1)->isHidden());
        // Nothing was entered, so this also fixes the starting number at 0. The hidden second row
        // adds no operand.
        QCOMPARE(dlg.operands(), QStringList{"Y0"});
        // setText() takes the whole line, mnemonic included. It changes the device from Y to T, so
        // the preset row has to come back for K100 to be kept.
        QVERIFY(dlg.setText("OUT T5 K100"));
        QCOMPARE(dlg.operands(), (QStringList{"T5", "K100"}));
    }

    // String operands: refused when empty or holding a blank, quoted otherwise.
    void strings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // operand, or the warning
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "AB"
                               << "\"AB\"" << true;
        QTest::newRow("blank inside") << "AB C"
                                      << "Incorrect string input !" << false;
        QTest::newRow("empty") << ""
                               << "String type operands cannot be null !" << false;
        // Two quote characters with nothing between them count as an empty string and give the
        // same warning as no text at all.
        QTest::newRow("only quotes") << "\"\""
                                     << "String type operands cannot be null !" << false;
    }
    void strings()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, accepted);
        // The first instruction whose first operand offers a string.
        int type = -1;
        // Besides offering Str, the instruction must be available, have a first operand of a kind
        // other than 64, and not be ASC. The break keeps the first match.
        for (const instructionDefinition *d : insModule::instance()->definitions()) {
            QStringList devices;
            d->operandRangeList(0, devices);
            if (d->isAvailable() && devices.contains("Str") && d->operandKind(0) != 64 &&
                d->mnemonic() != "ASC") {
                type = d->typeCode();
                break;
            }
        }
        if (type < 0)
            QSKIP("no instruction takes a string first");
        // Created before the dialog so that it is in place when acceptLine() raises a message; the
        // test then reads from it what was shown.
        tvtest::ScriptedInteraction ui;
        addRecombinationInsDlg dlg(type, nullptr);
        QVERIFY(choose(dlg.registerType(0), "Str"));
        QCOMPARE(dlg.textField(0)->maxLength(), 32);
        dlg.textField(0)->setText(typed);
        QCOMPARE(dlg.acceptLine(), accepted);
        if (accepted) {
            QCOMPARE(dlg.operands().value(0), result);
        } else {
            // Exactly one message: a refused string must not set off a second warning from another
            // check.
            QCOMPARE(ui.shown().size(), 1);
            QCOMPARE(ui.shown().first().title, QString("Warning"));
            QCOMPARE(ui.shown().first().text, result);
        }
    }

    void systemDeviceWarning()
    {
        tvtest::ScriptedInteraction ui;
        addRecombinationInsDlg dlg(codeOf("MOV"), nullptr);
        if (!choose(dlg.registerType(0), "SD"))
            QSKIP("MOV takes no SD here");
        // 1500 lies in the gap between 1023 and 8000, so the line is refused. The same dialog then
        // takes 8000, the first number of the upper range, which shows that a refusal leaves it
        // usable.
        dlg.numberField(0)->setValue(1500);
        QVERIFY(!dlg.acceptLine());
        QCOMPARE(ui.shown().size(), 1);
        QVERIFY(ui.shown().first().text.contains("SD ranges from 0~1023 and 8000~8511."));
        dlg.numberField(0)->setValue(8000);
        QVERIFY(dlg.acceptLine());
    }

    // An axis number operand: limited to the configured axes, the next operand fixed to the
    // axis's direction output.
    void pulseAxis_data()
    {
        QTest::addColumn<QStringList>("rows"); // axisId, axisNum, DIR
        QTest::addColumn<bool>("dropTable");
        QTest::addColumn<QString>("typed"); // the axis number, octal like Y
        QTest::addColumn<int>("maximum");   // -1: the register table's range stays
        QTest::addColumn<int>("next");      // -1: the next operand stays free
        // An axisNum of 4 allows the axes 0 to 3, so the maximum is 3. Axis 2 has its direction on
        // Y4, so the next operand becomes 4.
        QTest::newRow("axis found")
            << QStringList{"0, 4, 'Y0'", "2, 4, 'Y4'"} << false << "2" << 3 << 4;
        // Axis 1 occurs twice, with Y6 and Y7; the earlier row is used, giving 6.
        QTest::newRow("first row decides")
            << QStringList{"0, 4, 'Y0'", "1, 4, 'Y6'", "1, 4, 'Y7'"} << false << "1" << 3 << 6;
        // Axis 3 is within the range but has no row. The next operand is still fixed, at 0.
        QTest::newRow("axis without row") << QStringList{"0, 4, 'Y0'"} << false << "3" << 3 << 0;
        // 8 is not an octal digit, so Y8 can't be read as an output number and the next operand is
        // fixed at 0. Two axes give a maximum of 1.
        QTest::newRow("output not octal")
            << QStringList{"0, 2, 'Y0'", "1, 2, 'Y8'"} << false << "1" << 1 << 0;
        // An axisNum of 0 gives a maximum of 0, not -1. Axis 0 can still be entered and its row
        // still supplies Y5.
        QTest::newRow("no axes") << QStringList{"0, 0, 'Y5'"} << false << "0" << 0 << 5;
        // With an empty table neither operand is restricted. A failed query has the same effect on
        // the fields, but the user is told about it.
        QTest::newRow("none configured") << QStringList{} << false << "2" << -1 << -1;
        QTest::newRow("failed query") << QStringList{"0, 4, 'Y0'"} << true << "2" << -1 << -1;
    }
    void pulseAxis()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, dropTable);
        QFETCH(QString, typed);
        QFETCH(int, maximum);
        QFETCH(int, next);
        TempAxisDomain axes;
        // Each row is split at its last comma to put a fixed PLS value before DIR. For example "2,
        // 4, 'Y4'" becomes VALUES (2, 4, 'Y0', 'Y4').
        for (const QString &row : rows)
            QVERIFY(axes.exec("INSERT INTO axis_msg (axisId, axisNum, PLS, DIR) VALUES (" +
                              row.left(row.lastIndexOf(',')) + ", 'Y0'" +
                              row.mid(row.lastIndexOf(',')) + ")"));
        // The domain stays published and its connection open; only the table is gone, so the
        // dialog's lookup runs and fails.
        if (dropTable)
            QVERIFY(axes.exec("DROP TABLE axis_msg"));
        tvtest::ScriptedInteraction ui;
        addRecombinationInsDlg dlg(codeOf("MOV"), nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        int r = -1;
        if (!choosePulseRow(dlg, r))
            QSKIP("no pulse output with an axis operand in group 11");
        // Read from the register table for this operand's kind, so the rows that expect no axis
        // limit don't depend on a number written here.
        const double registerMaximum =
            specificPLC::instance()
                ->findRegister(
                    "Y",
                    insModule::instance()->definitionByType(dlg.instructionType())->operandKind(r))
                ->last();
        auto *line = dlg.numberField(r)->findChild<QLineEdit *>();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Tab);
        // The typed text is read in base 8, as the field reads it.
        QCOMPARE(dlg.numberField(r)->value(), double(typed.toInt(nullptr, 8)));
        QCOMPARE(dlg.numberField(r)->maximum(), maximum < 0 ? registerMaximum : maximum);
        // A fixed operand is locked in both widgets, so neither the number nor the device can be
        // changed by hand.
        QCOMPARE(dlg.numberField(r + 1)->isEnabled(), next < 0);
        QCOMPARE(dlg.registerType(r + 1)->isEnabled(), next < 0);
        if (next >= 0)
            QCOMPARE(int(dlg.numberField(r + 1)->value()), next);
        // One message however often the failing lookup runs.
        QCOMPARE(ui.shown().size(), dropTable ? 1 : 0);
        if (dropTable)
            QVERIFY(ui.shown().first().text.startsWith("The axis configuration cannot be read:"));

        // Another instruction frees the fixed operand again.
        dlg.groupChooser()->setCurrentIndex(dlg.groupChooser()->findData(
            insModule::instance()->definitionByName("MOV")->groupId()));
        // The group is set before this, because findData() finds MOV only once the chooser holds
        // that group's instructions.
        dlg.instructionChooser()->setCurrentIndex(
            dlg.instructionChooser()->findData(codeOf("MOV")));
        QVERIFY(dlg.numberField(1)->isEnabled());
        QVERIFY(dlg.registerType(1)->isEnabled());
    }

    // Instructions with more than five operands: the listed ones generate the rest, the
    // others give only the five entered.
    void operandsPastFive()
    {
        // Each holds the type code of the first instruction found of its sort; 0 means none yet.
        int generated = 0, cut = 0;
        for (const instructionDefinition *d : insModule::instance()->definitions()) {
            const int t = d->typeCode();
            if (!d->isAvailable() || d->mnemonic().isEmpty() || d->operandCount() <= 5)
                continue;
            // These type codes are the instructions expected to generate their further operands.
            // The list must match the dialog's own behaviour, so a change there needs one here
            // too.
            const bool listed =
                (t >= 1127 && t <= 1130) || t == 1136 || t == 1137 || (t >= 1810 && t <= 1813);
            if ((listed && generated) || (!listed && cut))
                continue;
            (listed ? generated : cut) = t;
        }
        if (!generated && !cut)
            QSKIP("no instruction with more than five operands");
        // One instruction of each sort is enough. A sort that the model lacks is skipped, and the
        // test as a whole is skipped only when both are missing.
        for (int t : {generated, cut}) {
            if (!t)
                continue;
            const instructionDefinition *d = insModule::instance()->definitionByType(t);
            addRecombinationInsDlg dlg(t, nullptr);
            QCOMPARE(dlg.instructionType(), t);
            const QStringList ops = dlg.operands();
            QCOMPARE(ops.size(), t == generated ? d->operandCount() : 5);
            // A generated operand is its first permitted device followed by its position, counted
            // from 0: if the sixth operand lists D first, it is D5. For the other sort the size is
            // 5, so the loop does not run.
            for (int i = 5; i < ops.size(); ++i) {
                QStringList names;
                d->operandRangeList(i, names);
                QVERIFY(!names.isEmpty());
                QCOMPARE(ops[i], names.first() + QString::number(i));
            }
        }
    }

    // Choosing another group refills the instructions and sets up their rows.
    void groupChange()
    {
        addRecombinationInsDlg dlg(codeOf("MOV"), nullptr);
        const int add = codeOf("ADD");
        const instructionDefinition *d = insModule::instance()->definitionByType(add);
        QVERIFY(d);
        dlg.groupChooser()->setCurrentIndex(dlg.groupChooser()->findData(d->groupId()));
        QVERIFY(dlg.instructionChooser()->findData(add) >= 0);
        dlg.instructionChooser()->setCurrentIndex(dlg.instructionChooser()->findData(add));
        QCOMPARE(dlg.instructionType(), add);
        // All five row widgets exist for every instruction and the surplus ones are hidden: three
        // operands leave rows 3 and 4 hidden.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(dlg.registerType(r)->isHidden(), r >= d->operandCount());
    }
};
TV_TEST_CLASS(TestRecombinationDlg)

// The call target: a subroutine or the pointer label P with its number, or a function block.
class TestSubroutineDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // Type code 101 opens the dialog in pulse mode and 100 does not. Both offer P as the first
    // entry, so a subroutine's index is one higher than its place in the list passed in.
    void subroutineMode()
    {
        addSubroutine dlg(101, {"SUB1", "SUB2"}, nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.nameChooser()->itemText(0), QString("P"));
        QCOMPARE(dlg.nameChooser()->count(), 3);
        QVERIFY(dlg.isPulseMode());
        QVERIFY(dlg.pointerNumber()->isVisible());
        const registerOfPLC *p = specificPLC::instance()->findRegister("P", 16);
        QVERIFY(p);
        QCOMPARE(qint64(dlg.pointerNumber()->maximum()), p->last());
        dlg.pointerNumber()->setValue(10);
        QStringList ops;
        // The operands come back through the argument. The list is cleared before it is used
        // again, so each comparison sees the result of one call.
        dlg.operands(ops);
        QCOMPARE(ops, QStringList{"P10"});
        dlg.nameChooser()->setCurrentIndex(2);
        // The number belongs to P alone: choosing a subroutine hides the field and leaves the
        // number out of the operand, and going back to P shows it again.
        QVERIFY(!dlg.pointerNumber()->isVisible());
        ops.clear();
        dlg.operands(ops);
        QCOMPARE(ops, QStringList{"SUB2"});
        dlg.nameChooser()->setCurrentIndex(0);
        QVERIFY(dlg.pointerNumber()->isVisible());

        addSubroutine normal(100, {}, nullptr);
        QVERIFY(!normal.isPulseMode());
        QCOMPARE(normal.nameChooser()->count(), 1); // P even without subroutines
    }

    // Type code 120 lists function blocks without a P entry, so index 1 is the second block. The
    // pointer number and the pulse box don't exist in this mode and their accessors return null,
    // which callers have to check.
    void functionBlockMode()
    {
        addSubroutine dlg(120, {"FB1", "FB2"}, nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Function Blcok"));
        QCOMPARE(dlg.nameChooser()->count(), 2);
        QVERIFY(!dlg.pointerNumber());
        QVERIFY(!dlg.pulseBox());
        dlg.nameChooser()->setCurrentIndex(1);
        QStringList ops;
        dlg.operands(ops);
        QCOMPARE(ops, QStringList{"FB2"});

        addSubroutine empty(120, {}, nullptr);
        ops.clear();
        empty.operands(ops);
        // Without any function block the dialog still gives one operand, an empty string, not an
        // empty list.
        QCOMPARE(ops, QStringList{QString()});
    }
};
TV_TEST_CLASS(TestSubroutineDlg)

#include "tst_recombinationdlg.moc"
