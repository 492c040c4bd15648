// "Element Note": the components of an element, one note at a time.
#include "inputwidgets.h"
#include "insdialogs.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// Looks the mnemonic up in the loaded model, so init() must have run. The caller hands the element
// back through deleteElement().
instructionBaseClass *element(const char *mnemonic, const QStringList &operands)
{
    insModule *ins = insModule::instance();
    return ins->createElementUnchecked(ins->definitionByName(mnemonic), operands);
}

} // namespace

// Unlike the instruction dialog tests, these load and unload the model around each test, so
// nothing in it carries over from one to the next.
class TestNoteDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    void componentsInOrderOnce()
    {
        // The constant K5 has no note and drops out, and D9Z1 counts as D9 without its index,
        // which leaves D100 and D9.
        instructionBaseClass *add = element("ADD", {"D100", "K5", "D9Z1"});
        // Three operands but two components: the repeated D9 is listed once.
        instructionBaseClass *again = element("ADD", {"D9", "D100", "D9"});
        {
            editElementNoteDlg dlg(add, nullptr);
            QCOMPARE(dlg.componentChooser()->count(), 2);
            QCOMPARE(dlg.componentChooser()->itemText(0), QString("D100"));
            QCOMPARE(dlg.componentChooser()->itemText(1), QString("D9"));
            QVERIFY(dlg.keepBox()->isChecked());
            QVERIFY(!dlg.keepBox()->isHidden());
        }
        {
            editElementNoteDlg dlg(again, nullptr);
            QCOMPARE(dlg.componentChooser()->count(), 2);
        }
        insModule::instance()->deleteElement(add);
        insModule::instance()->deleteElement(again);
    }

    void bitOfWordAndConstants()
    {
        instructionBaseClass *bit = element("LD", {"D100.F"});
        instructionBaseClass *constant = element("MOV", {"K5", "H10"});
        editElementNoteDlg dlg(bit, nullptr);
        // The bit number stays part of the address, while an index such as Z1 is cut off.
        QCOMPARE(dlg.componentChooser()->itemText(0), QString("D100.F"));
        editElementNoteDlg none(constant, nullptr);
        // With constants alone nothing is left to annotate, and hasElements() reports that.
        QVERIFY(!none.hasElements());
        insModule::instance()->deleteElement(bit);
        insModule::instance()->deleteElement(constant);
    }

    // One component: no keep box, OK writes and closes. Several: OK writes and stays.
    void writing()
    {
        instructionBaseClass *one = element("LD", {"X7"});
        instructionBaseClass *two = element("MOV", {"D0", "D1"});
        {
            editElementNoteDlg dlg(one, nullptr);
            // Setting the lookup also refreshes the note of the current component, as the next
            // check shows.
            dlg.setNoteLookup([](const QString &a) { return a == "X7" ? "start" : ""; });
            QCOMPARE(dlg.noteEdit()->text(), QString("start"));
            // isHidden() also works for a dialog that was not shown, where isVisible() would be
            // false in either case.
            QVERIFY(dlg.keepBox()->isHidden());
            QSignalSpy spy(&dlg, &editElementNoteDlg::updateNote);
            dlg.noteEdit()->setText("stop");
            dlg.writeNote();
            QCOMPARE(spy.size(), 1);
            // The signal carries the address first and then the new note.
            QCOMPARE(spy.at(0), (QVariantList{"X7", "stop"}));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        {
            editElementNoteDlg dlg(two, nullptr);
            QSignalSpy spy(&dlg, &editElementNoteDlg::updateNote);
            // Index 1 is the second component, so the signal below has to name D1 and not D0.
            dlg.setNote(1, "second");
            dlg.writeNote();
            QCOMPARE(spy.at(0), (QVariantList{"D1", "second"}));
            QCOMPARE(dlg.result(), int(QDialog::Rejected)); // still open for the next
        }
        insModule::instance()->deleteElement(one);
        insModule::instance()->deleteElement(two);
    }

    // The note holds at most 25 bytes in the 8-bit encoding: a Chinese character counts 2.
    void noteByteLimit()
    {
        instructionBaseClass *one = element("LD", {"X0"});
        editElementNoteDlg dlg(one, nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.noteEdit()->setFocus();
        // Leaves exactly one byte free: 24 of 25 are used.
        QTest::keyClicks(dlg.noteEdit(), QString(24, 'a'));
        // A key that types a Chinese character (no Qt key code of its own).
        QKeyEvent chinese(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("注"));
        QApplication::sendEvent(dlg.noteEdit(), &chinese);
        // 24 + 2 would be 26 bytes, so the character is refused as a whole and the text stays as
        // it was.
        QCOMPARE(dlg.noteEdit()->text(), QString(24, 'a'));
        // A one-byte letter still fits and fills the note to exactly 25 bytes.
        QTest::keyClicks(dlg.noteEdit(), "b");
        QCOMPARE(dlg.noteEdit()->text(), QString(24, 'a') + "b");
        insModule::instance()->deleteElement(one);
    }
};
TV_TEST_CLASS(TestNoteDlg)

#include "tst_notedlg.moc"
