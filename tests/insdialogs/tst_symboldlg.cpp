// "Element Symbol": the components of an element and their names in the symbol table.
#include "inputwidgets.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "scriptedinteraction.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds an element straight from its operand texts. The caller owns the result and gives it back
// through deleteElement().
instructionBaseClass *symbolElement(const char *mnemonic, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins->createElementUnchecked(ins->definitionByName(mnemonic), operands);
}

// A symbol table of address -> symbol that accepts names starting with a letter.
struct FakeSymbolTable
{
    QMap<QString, QString> symbols;
    // Counts calls, not changed entries, so a test can tell a skipped write from one that stores
    // the same name again.
    int writes = 0;

    // The functions capture this, so the table must stay in place and outlive the dialog that
    // receives them; the tests declare it first for that reason.
    ElementSymbolTable access()
    {
        ElementSymbolTable t;
        t.symbolOf = [this](const QString &a) { return symbols.value(a); };
        // A search by value: key() gives the first address with that symbol, or an empty string
        // when no address has it.
        t.addressOf = [this](const QString &s) { return symbols.key(s); };
        // The test for an empty name comes first because at(0) must not be called on an empty
        // string.
        t.isValid = [](const QString &s) { return !s.isEmpty() && s.at(0).isLetter(); };
        t.write = [this](const QString &a, const QString &s) {
            symbols[a] = s;
            ++writes;
        };
        return t;
    }
};

// Finds the button by its caption, so it works only while the dialog's texts are untranslated.
// Gives null when no button matches.
QPushButton *okButtonOf(QDialog &dlg)
{
    for (QPushButton *b : dlg.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("OK"))
            return b;
    return nullptr;
}

} // namespace

// The tests cover three things: how operands are split into components, how the dialog is laid out
// for one component or several, and how names are written. Symbols live in a fake table, so each
// write can be counted and nothing outside the test is changed.
class TestSymbolDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void components_data()
    {
        QTest::addColumn<QStringList>("operands");
        QTest::addColumn<QStringList>("listed");
        // The order is that of plain text, not of numbers: D100 comes before D9 because 1 sorts
        // before 9. The repeated D9 is listed once.
        QTest::newRow("plain order, once")
            << QStringList{"D9", "D100", "D9"} << QStringList{"D100", "D9"};
        // An indexed operand gives two components, the device and its index register, and each can
        // have a symbol.
        QTest::newRow("index register")
            << QStringList{"D100", "D9Z1"} << QStringList{"D100", "D9", "Z1"};
        // The number is normalised, so X017 and X17 are the same component.
        QTest::newRow("octal X and Y") << QStringList{"X017", "Y10"} << QStringList{"X17", "Y10"};
        // The bit suffix is dropped: the symbol belongs to the word D100.
        QTest::newRow("bit of word") << QStringList{"D100.F"} << QStringList{"D100"};
        // Hexadecimal digits come out in lower case, and H sorts before K, so the order of the
        // operands is reversed here.
        QTest::newRow("constants") << QStringList{"K5", "HFF"} << QStringList{"Hff", "K5"};
        // The K4 in front only sets the size of the group; the component is the device M0.
        QTest::newRow("digit group") << QStringList{"K4M0", "D2"} << QStringList{"D2", "M0"};
        QTest::newRow("text") << QStringList{"\"abc\""} << QStringList{"\"abc\""};
    }
    void components()
    {
        QFETCH(QStringList, operands);
        QFETCH(QStringList, listed);
        // componentsOf() is called on the class, so the splitting is tested without an element or
        // a dialog.
        QCOMPARE(editElementSymbolDlg::componentsOf(operands), listed);
    }

    void dialogLayout()
    {
        instructionBaseClass *add = symbolElement("ADD", {"D100", "K5", "D9"});
        instructionBaseClass *one = symbolElement("LD", {"X7"});
        {
            // The inner scopes end each dialog before its element is deleted below, so no dialog
            // is left holding a deleted element.
            editElementSymbolDlg dlg(add, nullptr);
            QCOMPARE(dlg.windowTitle(), QString("Element Symbol"));
            QCOMPARE(dlg.componentChooser()->itemText(0), QString("D100"));
            QCOMPARE(dlg.componentChooser()->itemText(1), QString("D9"));
            QCOMPARE(dlg.componentChooser()->itemText(2), QString("K5"));
            // With several components the box for keeping the dialog open is offered and already
            // ticked.
            QVERIFY(dlg.keepBox()->isChecked());
            QVERIFY(!dlg.keepBox()->isHidden());
            QCOMPARE(dlg.symbolEdit()->width(), 220);
        }
        {
            FakeSymbolTable table;
            table.symbols["X7"] = "start";
            editElementSymbolDlg dlg(one, nullptr);
            dlg.setSymbolTable(table.access());
            // Handing over the table is enough to fill in the symbol of the component selected at
            // that moment.
            QCOMPARE(dlg.symbolEdit()->text(), QString("start"));
            // With a single component there is nothing to stay open for, so the box is hidden.
            QVERIFY(dlg.keepBox()->isHidden());
        }
        insModule::instance()->deleteElement(add);
        insModule::instance()->deleteElement(one);
    }

    // A new name is written; the name of another component and an invalid name are
    // refused with their messages, the typed text kept and nothing written.
    void writing()
    {
        instructionBaseClass *mov = symbolElement("MOV", {"D0", "D1"});
        FakeSymbolTable table;
        table.symbols["D0"] = "speed";
        tvtest::ScriptedInteraction ui;
        editElementSymbolDlg dlg(mov, nullptr);
        dlg.setSymbolTable(table.access());
        QCOMPARE(dlg.symbolEdit()->text(), QString("speed"));
        QSignalSpy updated(&dlg, &editElementSymbolDlg::updateSymbol);

        dlg.componentChooser()->setCurrentIndex(1);
        QCOMPARE(dlg.symbolEdit()->text(), QString());
        // This name already belongs to D0 while D1 is selected, so the lookup by symbol finds
        // another address and the name is refused.
        dlg.symbolEdit()->setText("speed");
        QTest::mouseClick(okButtonOf(dlg), Qt::LeftButton);
        QCOMPARE(ui.messageTexts(), QStringList{"The symbol is already exists !"});
        QCOMPARE(ui.shown().last().title, QString("Warnning"));
        QCOMPARE(ui.shown().last().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
        QCOMPARE(dlg.symbolEdit()->text(), QString("speed"));
        QCOMPARE(table.writes, 0);
        QCOMPARE(updated.size(), 0);

        // The fake table wants a letter first, so this name fails isValid.
        dlg.symbolEdit()->setText("1bad");
        QTest::mouseClick(okButtonOf(dlg), Qt::LeftButton);
        QCOMPARE(ui.messageTexts().last(), QString("The input symbol is invalid !"));
        QCOMPARE(table.writes, 0);

        dlg.symbolEdit()->setText("target");
        QTest::mouseClick(okButtonOf(dlg), Qt::LeftButton);
        QCOMPARE(table.symbols.value("D1"), QString("target"));
        QCOMPARE(table.writes, 1);
        QCOMPARE(updated.size(), 1); // kept open for the next component
        // A dialog's result is Rejected until it is accepted, so this shows that OK wrote the name
        // without closing.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));

        // The component's own name again: passes without a write.
        dlg.componentChooser()->setCurrentIndex(0);
        // The edit shows speed again, which the table maps to D0 itself, so this is not a
        // duplicate. The signal is still sent, bringing it to 2, while the writes stay at 1.
        QTest::mouseClick(okButtonOf(dlg), Qt::LeftButton);
        QCOMPARE(table.writes, 1);
        QCOMPARE(updated.size(), 2);
        QCOMPARE(ui.messageTexts().size(), 2);
        insModule::instance()->deleteElement(mov);
    }

    // With one component a successful write accepts the dialog, and updateSymbol is not emitted:
    // the caller learns of the change from the result. writeSymbol() is called directly, without a
    // click on OK.
    void oneComponentClosesOnOk()
    {
        instructionBaseClass *one = symbolElement("LD", {"X7"});
        FakeSymbolTable table;
        editElementSymbolDlg dlg(one, nullptr);
        dlg.setSymbolTable(table.access());
        QSignalSpy updated(&dlg, &editElementSymbolDlg::updateSymbol);
        dlg.symbolEdit()->setText("start");
        dlg.writeSymbol();
        QCOMPARE(table.symbols.value("X7"), QString("start"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(updated.size(), 0);
        insModule::instance()->deleteElement(one);
    }
};
TV_TEST_CLASS(TestSymbolDlg)

#include "tst_symboldlg.moc"
