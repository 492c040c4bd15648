// The naming, block, interrupt, property and project type dialogs: their presets, the
// checks on OK in their order, and what they hand back.
#include "gotodlg.h"
#include "insdialogs.h"
#include "monitorfilerepeatdlg.h"
#include "ui_monitorfilerepeatdlg.h"
#include "interruptpropertydlg.h"
#include "newblockdlg.h"
#include "newfilenamedlg.h"
#include "plc.h"
#include "project.h"
#include "projecttypemodifydlg.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// Drives the item dialogs without a user: a test sets presets, fills fields or clicks buttons,
// then compares field contents, messages and the dialog result. A test with a _data twin runs once
// per row, and QFETCH reads the row's values by column name. Where a dialog asks through a signal
// whether a name is free, the test answers through the bool pointer, so the connection has to
// stand before OK is pressed, and so does the ScriptedInteraction that gathers the messages. A
// result of -1 marks a dialog that OK left open. The PLC and project singletons outlive a test
// function, so cleanup drops them.
class TestItemDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed.
    // Without it the RZ50 series or a project's code mode set by one test would still be in force
    // when the next dialog is built.
    void cleanup()
    {
        if (specificPLC::instance())
            specificPLC::destroyInstance();
        if (project::instance())
            project::destroyInstance();
    }

    // What a stored code shows: the kind, the list item, the edge or period, the code the
    // preview ends in.
    void interruptPresets_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");   // number list, empty when hidden
        QTest::addColumn<QString>("detail"); // edge text or period
        QTest::addColumn<QString>("preview");
        // An input code splits into two digits for the list item and a last digit for the edge:
        // I001 is item 00, shown as X00, with edge 1, the rising one.
        QTest::newRow("I001") << "I001"
                              << "Input"
                              << "X00"
                              << "Rising edge"
                              << "Rising edge interrupt I001";
        // A timer code holds the timer in its first digit and the period in the last two: I715 is
        // item I7 with period 15.
        QTest::newRow("I715") << "I715"
                              << "Timer"
                              << "I7"
                              << "15"
                              << "Timer Interrupt I715";
        // The first digit names a timer, but period 00 is no valid period, so the code falls back
        // to "Not set" and the number list is hidden.
        QTest::newRow("I700") << "I700"
                              << "Not set"
                              << ""
                              << ""
                              << "Not set interrupt";
        // Counter and analog codes have no edge or period; the list item is the whole code, and
        // the detail column stays empty so that the test skips that check.
        QTest::newRow("I030") << "I030"
                              << "Counter"
                              << "I030"
                              << ""
                              << "High-speed counter interrupt I030";
        QTest::newRow("I920") << "I920"
                              << "Analog"
                              << "I920"
                              << ""
                              << "Analog quantity interrupt I920";
        QTest::newRow("I999") << "I999"
                              << "Not set"
                              << ""
                              << ""
                              << "Not set interrupt";
        // The last digit 2 is neither edge 0 nor edge 1, so a code that otherwise looks like an
        // input is shown as "Not set".
        QTest::newRow("I002") << "I002"
                              << "Not set"
                              << ""
                              << ""
                              << "Not set interrupt";
        // An empty code differs from an unknown one: "Not set" is checked too, but the list stays
        // visible on its first item, and the preview is built from list index 0 and edge index 0,
        // giving I000.
        QTest::newRow("empty") << ""
                               << "Not set"
                               << "X00"
                               << "Falling edge"
                               << "Falling edge interrupt I000";
    }
    void interruptPresets()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(QString, detail);
        QFETCH(QString, preview);
        InterruptPropertyDlg dlg(QStringLiteral("Interrupt Property"));
        dlg.setOldName(QStringLiteral("INT_1"));
        dlg.setInterruptKind(code);
        QCOMPARE(dlg.checkedKind(), kind);
        QCOMPARE(dlg.previewText(), preview);
        // isHidden is asked because the dialog is never shown here: isVisible would be false for
        // every child, while isHidden tells whether the widget itself was hidden.
        QCOMPARE(dlg.numberList()->isHidden(), item.isEmpty());
        if (!item.isEmpty())
            QCOMPARE(dlg.numberList()->currentText(), item);
        // The detail column serves two widgets: for a timer it is the period, compared as text,
        // otherwise the edge. An empty detail leaves the edge list unchecked.
        if (kind == "Timer")
            QCOMPARE(QString::number(dlg.periodBox()->value()), detail);
        else if (!detail.isEmpty())
            QCOMPARE(dlg.edgeList()->currentText(), detail);
    }

    // Switching kinds rebuilds the list from the old code and the preview from the
    // widgets; the user's picks update the preview.
    void interruptKindSwitches()
    {
        InterruptPropertyDlg dlg(QStringLiteral("Interrupt Property"));
        dlg.setOldName(QStringLiteral("INT_4"));
        // I610 is timer I6 with period 10. It stays the old code through all the kind switches
        // below, which is what the "Not set" check near the end relies on.
        dlg.setInterruptKind(QStringLiteral("I610"));
        QCOMPARE(dlg.checkedKind(), QStringLiteral("Timer"));
        QTest::mouseClick(dlg.kindButton("Input"), Qt::LeftButton);
        // The old timer code matches no input item, so the rebuilt list starts at its first entry.
        QCOMPARE(dlg.numberList()->currentText(), QStringLiteral("X00"));
        QCOMPARE(dlg.detailGroup()->title(), QStringLiteral("Input Interrupt"));
        // The edge is not fixed here; the preview only has to agree with the list, since the last
        // digit of an input code is the edge's index.
        QVERIFY(dlg.previewText().endsWith(QLatin1String("I00") +
                                           QString::number(dlg.edgeList()->currentIndex())));
        // Item index 3 gives the digits 30 and edge index 1 the last digit, together I301.
        dlg.numberList()->setCurrentIndex(3);
        dlg.edgeList()->setCurrentIndex(1);
        QCOMPARE(dlg.previewText(), QStringLiteral("Rising edge interrupt I301"));
        QTest::mouseClick(dlg.kindButton("Timer"), Qt::LeftButton);
        // Index 2 of the timer list is I8, and the period is padded to two digits: 7 becomes 07,
        // so the code reads I807.
        dlg.numberList()->setCurrentIndex(2);
        dlg.periodBox()->setValue(7);
        QCOMPARE(dlg.previewText(), QStringLiteral("Timer Interrupt I807"));
        // The result is the name followed by the code in parentheses, taken from the widgets as
        // they stand now and not from the stored I610.
        QCOMPARE(dlg.applyToProgram(), QStringLiteral("INT_4(I807)"));
        // "Not set" keeps the old code, and none gives empty parentheses.
        QTest::mouseClick(dlg.kindButton("Not set"), Qt::LeftButton);
        QCOMPARE(dlg.applyToProgram(), QStringLiteral("INT_4(I610)"));
        InterruptPropertyDlg bare(QStringLiteral("Interrupt Property"));
        bare.setOldName(QStringLiteral("INT_5"));
        // With no old code there is nothing for "Not set" to keep, so the parentheses come back
        // empty.
        bare.setInterruptKind(QString());
        QTest::mouseClick(bare.kindButton("Not set"), Qt::LeftButton);
        QCOMPARE(bare.applyToProgram(), QStringLiteral("INT_5()"));
    }

    // OK: unchanged closes without asking; then length, name and code in this order.
    void interruptConfirm_data()
    {
        // The dialog starts as INT_1 with code I001 in each row. The asked column lists the
        // questions in their order, so it also shows which checks were never reached.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("counterIndex"); // -1: keep the old code I001
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result"); // -1 stays open
        // QDialog::Rejected is cast because the column holds an int, and Qt Test refuses a row
        // value whose type differs from its column.
        QTest::newRow("unchanged")
            << "INT_1" << -1 << QStringList() << QStringList() << "" << int(QDialog::Rejected);
        // INT_ and 17 digits make 21 characters. The empty asked list shows that the length check
        // stops the dialog before it puts a question.
        QTest::newRow("21 characters") << "INT_12345678901234567" << -1 << QStringList()
                                       << QStringList() << "Name is too long(>20)" << -1;
        // Exactly 20 characters pass. Only the name is asked, as the code is still I001.
        QTest::newRow("20 characters")
            << "INT_1234567890123456" << -1 << QStringList() << QStringList{"INT_1234567890123456"}
            << "" << int(QDialog::Accepted);
        QTest::newRow("name taken") << "INT_2" << -1 << QStringList{"INT_2"} << QStringList{"INT_2"}
                                    << "Unable to enter a duplicate name" << -1;
        // Counter index 2 is I030. The name is unchanged and therefore not asked, so the code is
        // the first and only question.
        QTest::newRow("code taken") << "INT_1" << 2 << QStringList{"I030"} << QStringList{"I030"}
                                    << "Repeated interrupt num: I030" << -1;
        // Index 0 is I010. With both parts changed the name is asked first and the code second.
        QTest::newRow("both free") << "INT_7" << 0 << QStringList() << QStringList{"INT_7", "I010"}
                                   << "" << int(QDialog::Accepted);
    }
    void interruptConfirm()
    {
        QFETCH(QString, name);
        QFETCH(int, counterIndex);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, asked);
        QFETCH(QString, message);
        QFETCH(int, result);
        tvtest::ScriptedInteraction ui;
        InterruptPropertyDlg dlg(QStringLiteral("Interrupt Property"));
        dlg.setOldName(QStringLiteral("INT_1"));
        dlg.setInterruptKind(QStringLiteral("I001"));
        QStringList questions;
        connect(&dlg, &InterruptPropertyDlg::checkRepeatName, this,
                [&](int type, QString text, bool *repeat) {
                    // Names and codes are both asked with type 2. A failing check in here returns
                    // from the lambda only: the test is marked as failed but runs on, with the
                    // flag left as the dialog set it.
                    QCOMPARE(type, 2);
                    // The flag arrives as true, so a question that nobody answers counts as taken.
                    QVERIFY(*repeat);
                    questions << text;
                    *repeat = taken.contains(text);
                });
        // Takes the first line edit that findChild meets. The name field has to stay ahead of the
        // others, as a spin box holds a line edit of its own.
        dlg.findChild<QLineEdit *>()->setText(name);
        if (counterIndex >= 0) {
            QTest::mouseClick(dlg.kindButton("Counter"), Qt::LeftButton);
            dlg.numberList()->setCurrentIndex(counterIndex);
        }
        // A new dialog's result is 0, the same as Rejected. Setting -1 first lets the last check
        // tell a dialog that stayed open from one that was closed unchanged.
        dlg.setResult(-1);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(questions, asked);
        // Compares whole lists, so a second message after the expected one fails as well.
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dlg.result(), result);
    }

    // Blanks, slashes and colons cannot be typed into a name.
    void namesRefuseFileCharacters()
    {
        InterruptPropertyDlg interrupt(QStringLiteral("Interrupt Property"));
        newFileNameDlg name(3, QStringLiteral("Input new table name"));
        // The cast gives both pointers the same type, which the braced list needs for its element
        // type to be deduced.
        for (QLineEdit *edit :
             {interrupt.findChild<QLineEdit *>(), static_cast<QLineEdit *>(name.nameEdit())}) {
            // Sent key by key, as a user would type: each refused character is dropped alone, and
            // the letters after it still arrive.
            QTest::keyClicks(edit, QStringLiteral("a b/c:d"));
            QCOMPARE(edit->text(), QStringLiteral("abcd"));
        }
    }

    // The rename checks in their order for each kind: unchanged, empty, length, repeat,
    // INT_ and the symbol names for subroutines and function blocks.
    void itemNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("taken");   // names the repeat check refuses
        QTest::addColumn<QStringList>("symbols"); // names the legal check refuses
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result"); // -1 stays open
        // TABLE1 is also listed as taken. The row passes only if the comparison with the old name
        // comes before the repeat check; otherwise a message would appear.
        QTest::newRow("unchanged")
            << 3 << "TABLE1"
            << "TABLE1" << QStringList{"TABLE1"} << QStringList() << "" << int(QDialog::Rejected);
        // The comparison with the old name is case-sensitive, so Table1 counts as a new name and
        // goes through the repeat check.
        QTest::newRow("other case goes on")
            << 3 << "TABLE1"
            << "Table1" << QStringList() << QStringList() << "" << int(QDialog::Accepted);
        // An empty name keeps the dialog open without any message.
        QTest::newRow("empty") << 5 << "Sym"
                               << "" << QStringList() << QStringList() << "" << -1;
        QTest::newRow("20 characters") << 5 << "Sym"
                                       << "S2345678901234567890" << QStringList() << QStringList()
                                       << "" << int(QDialog::Accepted);
        QTest::newRow("21 characters") << 5 << "Sym"
                                       << "S23456789012345678901" << QStringList() << QStringList()
                                       << "Name is too long(>20)" << -1;
        QTest::newRow("taken") << 8 << "Cam1"
                               << "Cam2" << QStringList{"Cam2"} << QStringList()
                               << "Unable to enter a duplicate name" << -1;
        // The prefix is refused in any case for subroutines: int_5 fails just as INT_5 does for
        // the function block below, while a table may carry it.
        QTest::newRow("subroutine INT_") << 1 << "SBR_1"
                                         << "int_5" << QStringList() << QStringList()
                                         << "This is a duplicate or illegal name!" << -1;
        QTest::newRow("function block INT_") << 9 << "Fb1"
                                             << "INT_5" << QStringList() << QStringList()
                                             << "This is a duplicate or illegal name!" << -1;
        QTest::newRow("table INT_")
            << 3 << "TABLE1"
            << "INT_5" << QStringList() << QStringList() << "" << int(QDialog::Accepted);
        QTest::newRow("symbol name") << 1 << "SBR_1"
                                     << "Pump" << QStringList() << QStringList{"Pump"}
                                     << "This is a duplicate or illegal name!" << -1;
        // The symbol list is not empty here, so the row shows that only a matching symbol blocks
        // the name, not the mere presence of symbols.
        QTest::newRow("subroutine free")
            << 1 << "SBR_1"
            << "SBR_2" << QStringList() << QStringList{"Pump"} << "" << int(QDialog::Accepted);
        // Kind 4 has no visible name field, and OK neither closes the dialog nor shows a message.
        QTest::newRow("unused kind") << 4 << ""
                                     << "" << QStringList() << QStringList() << "" << -1;
    }
    void itemNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, symbols);
        QFETCH(QString, message);
        QFETCH(int, result);
        tvtest::ScriptedInteraction ui;
        newFileNameDlg dlg(kind, QStringLiteral("Input new table name"));
        dlg.setOldName(oldName);
        connect(&dlg, &newFileNameDlg::checkRepeatName, this,
                [&](int type, QString name, bool *repeat) {
                    QCOMPARE(type, kind);
                    *repeat = taken.contains(name);
                });
        // Mind the sense of the flag: the signal is called checkLegal, but true means that the
        // name is refused.
        connect(&dlg, &newFileNameDlg::checkLegal, this,
                [&](QString name, bool *illegal) { *illegal = symbols.contains(name); });
        QCOMPARE(dlg.nameEdit()->isHidden(), kind == 4);
        dlg.nameEdit()->setText(typed);
        dlg.setResult(-1);
        QTest::mouseClick(dlg.findChild<QPushButton *>(), Qt::LeftButton); // OK comes first
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dlg.result(), result);
        // The name is read back only after acceptance; a refused or unchanged rename makes no
        // promise about it here.
        if (result == QDialog::Accepted)
            QCOMPARE(dlg.fileName(), typed);
    }

    // Without a receiver every name is taken.
    void namesWithoutReceiverAreRefused()
    {
        tvtest::ScriptedInteraction ui;
        newFileNameDlg dlg(3, QStringLiteral("Input new table name"));
        // No old name is set and Free is short and not empty, so the repeat check is the one that
        // refuses. This pins the flag's starting value, which has to be true.
        dlg.nameEdit()->setText(QStringLiteral("Free"));
        dlg.setResult(-1);
        dlg.onAccept();
        QCOMPARE(ui.messageTexts(), QStringList{"Unable to enter a duplicate name"});
        QCOMPARE(dlg.result(), -1);
    }

    // The selection leaves the four-character prefix of programs out.
    void oldNameSelection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("selected");
        // INT_12 without its first four characters leaves 12 selected, so typing replaces only the
        // number. Tables have no such prefix, and the whole name is selected.
        QTest::newRow("subroutine") << 1 << "12";
        QTest::newRow("interrupt") << 2 << "12";
        QTest::newRow("table") << 3 << "INT_12";
    }
    void oldNameSelection()
    {
        QFETCH(int, kind);
        QFETCH(QString, selected);
        newFileNameDlg dlg(kind, QStringLiteral("Rename"));
        dlg.setOldName(QStringLiteral("INT_12"));
        QCOMPARE(dlg.nameEdit()->selectedText(), selected);
    }

    // RZ50 interrupts are named by number: INT_12 presets 12; 12 is unchanged, 13 is
    // the new name.
    void rz50InterruptNumber()
    {
        // The PLC has to exist before the dialog is built, because the number box already stands
        // in for the name field right after construction.
        specificPLC::createInstance(QStringLiteral("RZ50"));
        QVERIFY(isRZ50Series());
        tvtest::ScriptedInteraction ui;
        newFileNameDlg dlg(2, QStringLiteral("Input new program name"));
        QVERIFY(!dlg.numberBox()->isHidden());
        QVERIFY(dlg.nameEdit()->isHidden());
        dlg.setOldName(QStringLiteral("INT_12"));
        QCOMPARE(dlg.numberBox()->value(), 12);
        dlg.setResult(-1);
        dlg.onAccept();
        // No receiver is connected yet, and an unanswered repeat check would refuse. Rejected
        // therefore shows that the unchanged number was noticed before any question.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        dlg.numberBox()->setValue(13);
        connect(&dlg, &newFileNameDlg::checkRepeatName, this,
                [](int, QString, bool *repeat) { *repeat = false; });
        dlg.setResult(-1);
        dlg.onAccept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The bare number comes back, without the INT_ prefix that setOldName was given.
        QCOMPARE(dlg.fileName(), QStringLiteral("13"));
    }

    // The block checks in their order, and the key the receiver is asked.
    void blockKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");
        // The key is the number padded to three digits, a colon and the name: 7 and Step_A make
        // 007:Step_A.
        QTest::newRow("7") << "Step_A"
                           << "7" << false << QStringList{"007:Step_A"} << ""
                           << int(QDialog::Accepted);
        QTest::newRow("12") << "Step_A"
                            << "12" << false << QStringList{"012:Step_A"} << ""
                            << int(QDialog::Accepted);
        QTest::newRow("taken") << "Step_A"
                               << "12" << true << QStringList{"012:Step_A"}
                               << "Unable to enter a duplicate name or number" << -1;
        QTest::newRow("empty name")
            << ""
            << "3" << false << QStringList() << "Block name cannot be blank" << -1;
        QTest::newRow("empty number")
            << "Step_A"
            << "" << false << QStringList() << "Block number cannot be blank" << -1;
        // The receiver would say taken, yet it is not asked, since name and number both equal the
        // presets Old and 5. Unlike the other rename dialogs, this one closes as Accepted when
        // nothing changed.
        QTest::newRow("unchanged rename")
            << "Old"
            << "5" << true << QStringList() << "" << int(QDialog::Accepted);
        // Name and number are checked as a pair, so a new number alone is enough to have the key
        // asked: 006:Old.
        QTest::newRow("only the number changes")
            << "Old"
            << "6" << false << QStringList{"006:Old"} << "" << int(QDialog::Accepted);
    }
    void blockKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, taken);
        QFETCH(QStringList, asked);
        QFETCH(QString, message);
        QFETCH(int, result);
        tvtest::ScriptedInteraction ui;
        newBlockDlg dlg(QStringLiteral("Rename Block"));
        dlg.setOldName(QStringLiteral("Old"));
        dlg.setBlockNumber(5);
        QStringList keys;
        connect(&dlg, &newBlockDlg::checkRepeatName, this, [&](int type, QString key, bool *r) {
            QCOMPARE(type, 4);
            // Here the flag arrives as false, the opposite of the interrupt dialog: a key that
            // nobody answers counts as free.
            QVERIFY(!*r);
            keys << key;
            *r = taken;
        });
        dlg.nameEdit()->setText(name);
        dlg.numberEdit()->setText(number);
        dlg.setResult(-1);
        dlg.comfirSlot();
        QCOMPARE(keys, asked);
        QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dlg.result(), result);
        if (result == QDialog::Accepted) {
            QCOMPARE(dlg.blockName(), name);
            // The number comes back as an int, without the padding used in the key.
            QCOMPARE(dlg.blockNumber(), number.toInt());
            QCOMPARE(dlg.blockType(), 1); // SFC Block is preselected
        }
    }

    // Letters, digits and "_" only; no number above 30.
    void blockEntriesRefuseOtherCharacters()
    {
        newBlockDlg dlg(QStringLiteral("New Block"));
        QTest::keyClicks(dlg.nameEdit(), QStringLiteral("a b-c_1"));
        QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("abc_1"));
        // The 3 is accepted, but the 1 after it would make 31, above the limit, so that key is
        // dropped.
        QTest::keyClicks(dlg.numberEdit(), QStringLiteral("31"));
        QCOMPARE(dlg.numberEdit()->text(), QStringLiteral("3"));
        auto *type = dlg.findChild<QComboBox *>();
        // The type is the list index plus one: index 0 is type 1, the preselected SFC Block, and
        // index 1 is type 2.
        type->setCurrentIndex(1);
        QCOMPARE(dlg.blockType(), 2);
    }

    // The one change the project allows is offered, the other is disabled.
    void projectTypeDirection_data()
    {
        QTest::addColumn<int>("codeMode");
        QTest::addColumn<bool>("toSfc");
        QTest::newRow("ladder project") << 0 << true;
        QTest::newRow("SFC project") << 2 << false;
    }
    void projectTypeDirection()
    {
        QFETCH(int, codeMode);
        QFETCH(bool, toSfc);
        // The mode has to be set before the dialog is built, because the choices are checked right
        // after construction.
        project::createInstance();
        project::instance()->setCodeMode(codeMode);
        projectTypeModifyDlg dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Project Type Modify"));
        QCOMPARE(dlg.findChild<QGroupBox *>()->title(), QStringLiteral("Modify Type"));
        QCOMPARE(dlg.toSfcChoice()->isChecked(), toSfc);
        QCOMPARE(dlg.toSfcChoice()->isEnabled(), toSfc);
        QCOMPARE(dlg.toLadderChoice()->isChecked(), !toSfc);
        QCOMPARE(dlg.toLadderChoice()->isEnabled(), !toSfc);
        QCOMPARE(dlg.modifyButton()->text(), QStringLiteral("OK"));
        dlg.show();
        QTest::mouseClick(dlg.modifyButton(), Qt::LeftButton);
        // Accepted is 1 while a new dialog's result is 0, so no -1 marker is needed to see that OK
        // worked.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A pasted comment is cut back to 256 characters; lines come back joined.
    void propertyComment()
    {
        editPropertyDlg dlg(QStringLiteral("Property"), nullptr);
        dlg.setComment(QStringLiteral("first\nsecond"));
        // The line break is removed and nothing is put in its place, not even a blank.
        QCOMPARE(dlg.comment(), QStringLiteral("firstsecond"));
        dlg.setComment(QString());
        dlg.commentEdit()->setFocus();
        // 300 characters arrive in one paste, so the limit has to cut 44 of them instead of
        // refusing single keys.
        QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
        dlg.commentEdit()->paste();
        QCOMPARE(dlg.comment().size(), 256);
        // The clipboard belongs to the whole session, so the pasted text is not left in it.
        QApplication::clipboard()->clear();
    }

    // Out-of-range entries are corrected in their field and nothing moves; the rest go.
    void gotoCorrections_data()
    {
        // The expected signal arguments are network, row and column. The row is 5 throughout, and
        // without network mode the network is sent as 0.
        QTest::addColumn<bool>("networkMode");
        QTest::addColumn<int>("limit"); // networks of the active window; -1 no query
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("networkAfter");
        QTest::addColumn<QString>("columnAfter");
        QTest::addColumn<QVariantList>("emitted"); // empty: nothing emitted
        QTest::newRow("column 40") << false << -1 << ""
                                   << "40"
                                   << ""
                                   << "32" << QVariantList();
        // 32 is the highest column that goes through; 40 in the row above is set to 32 and needs a
        // second press.
        QTest::newRow("column 32") << false << -1 << ""
                                   << "32"
                                   << ""
                                   << "32" << QVariantList{0, 5, 32};
        // An empty column is not corrected: the field stays empty and column 0 is sent.
        QTest::newRow("empty column") << false << -1 << ""
                                      << ""
                                      << ""
                                      << "" << QVariantList{0, 5, 0};
        QTest::newRow("network 0") << true << 4 << "0"
                                   << "1"
                                   << "1"
                                   << "1" << QVariantList();
        // With four networks, 9 is pulled down to 4. The lower end works likewise: 0 becomes 1 in
        // the row above.
        QTest::newRow("past the count") << true << 4 << "9"
                                        << "1"
                                        << "4"
                                        << "1" << QVariantList();
        // With a count of 0 the upper limit wins, so even network 1 is corrected to 0 and nothing
        // is sent.
        QTest::newRow("no function block") << true << 0 << "1"
                                           << "1"
                                           << "0"
                                           << "1" << QVariantList();
        QTest::newRow("in range") << true << 4 << "4"
                                  << "2"
                                  << "4"
                                  << "2" << QVariantList{4, 5, 2};
    }
    void gotoCorrections()
    {
        QFETCH(bool, networkMode);
        QFETCH(int, limit);
        QFETCH(QString, network);
        QFETCH(QString, column);
        QFETCH(QString, networkAfter);
        QFETCH(QString, columnAfter);
        QFETCH(QVariantList, emitted);
        gotoDlg dlg(nullptr);
        dlg.setNetworkMode(networkMode);
        QCOMPARE(dlg.networkField()->isHidden(), !networkMode);
        // The limit is passed as a function, so the dialog can ask for the count of the window
        // active at that time. A limit of -1 leaves the query unset.
        if (limit >= 0)
            dlg.setNetworkLimitQuery([limit] { return limit; });
        // The spy records only what is emitted after it is made, so it has to come before the
        // click.
        QSignalSpy spy(&dlg, &gotoDlg::gotoIndex);
        dlg.networkField()->setText(network);
        dlg.rowField()->setText(QStringLiteral("5"));
        dlg.columnField()->setText(column);
        dlg.show();
        QTest::mouseClick(dlg.gotoButton(), Qt::LeftButton);
        if (networkMode)
            QCOMPARE(dlg.networkField()->text(), networkAfter);
        QCOMPARE(dlg.columnField()->text(), columnAfter);
        QCOMPARE(spy.size(), emitted.isEmpty() ? 0 : 1);
        if (!emitted.isEmpty())
            QCOMPARE(spy.first(), emitted);
        // The dialog closes only when it has sent a position; after a correction it stays open.
        // This is why it was shown before the click.
        QCOMPARE(dlg.isVisible(), emitted.isEmpty());
    }

    // The clash answer: Ok without touching the radios is replace; Skip and Add as
    // clicked; the check box only with further clashes; Cancel and closing cancel.
    void clashChoices()
    {
        MonitorFileRepeatDlg dlg(nullptr);
        Ui_MonitorFileRepeatDlg *ui = dlg.form();
        dlg.setRemainingCount(0);
        dlg.setFileInfo("/in/T1", "/p/T1", "T1");
        QVERIFY(ui->checkBox->isHidden());
        QCOMPARE(ui->label_10->text(), QStringLiteral("T1"));
        tvtest::ScriptedInteraction seam;
        // The answer is queued before ask runs, because the click has to happen while the dialog
        // is waiting. The queued function hands back the result that the click produced.
        const auto press = [&](QDialogButtonBox::StandardButton b) {
            seam.answerDialog([&dlg, ui, b](QDialog *) {
                QTest::mouseClick(ui->buttonBox->button(b), Qt::LeftButton);
                return dlg.result();
            });
            dlg.ask();
        };
        press(QDialogButtonBox::Ok);
        QCOMPARE(dlg.choice(), int(MonitorClashChooser::CopyAndInstead));
        QVERIFY(dlg.isAccepted() && !dlg.isCancelled());

        // The same dialog is used for the next clash, so the count and the file details have to be
        // set anew for each question.
        dlg.setRemainingCount(3);
        dlg.setFileInfo("/in/T2", "/p/T2", "T2");
        QVERIFY(!ui->checkBox->isHidden());
        QCOMPARE(ui->checkBox->text(), QStringLiteral("The following 3 files do the same"));
        dlg.show();                                                              // as exec shows it
        QTest::mouseClick(ui->radioButton_3, Qt::LeftButton, {}, QPoint(8, 15)); // on the indicator
        QTest::mouseClick(ui->checkBox, Qt::LeftButton, {}, QPoint(8, 10));
        press(QDialogButtonBox::Ok);
        QCOMPARE(dlg.choice(), int(MonitorClashChooser::Skip));
        QVERIFY(dlg.applyToAll());
        dlg.show();
        QTest::mouseClick(ui->radioButton_2, Qt::LeftButton, {}, QPoint(8, 15));
        press(QDialogButtonBox::Cancel);
        // Cancel leaves the clicked radio's choice in place, so a caller has to look at isAccepted
        // or isCancelled before it trusts choice.
        QCOMPARE(dlg.choice(), int(MonitorClashChooser::CopyAndAdd));
        QVERIFY(!dlg.isAccepted() && dlg.isCancelled());
        dlg.show();
        // An Ok after a Cancel has to count as accepted again; the earlier cancel must not stick
        // to the reused dialog.
        press(QDialogButtonBox::Ok);
        QVERIFY(dlg.isAccepted());
        // QDialog turns a close into a reject only while it is visible, so it is shown again
        // first.
        dlg.show();
        dlg.close();
        QVERIFY(!dlg.isAccepted() && dlg.isCancelled());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the .moc file has to be included after it
// for the test slots to be found.
TV_TEST_CLASS(TestItemDialogs)
#include "tst_itemdialogs.moc"
