// The motion-control instruction dialog on the RZ50 catalogue: the instruction shown by
// group and name, operands upper-cased, checked and coloured, returned as typed, and the
// focus walk of the operand edits.
#include "addmotioncontrolinsdlg.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "modelfixture.h"
#include "testregistry.h"
#include "testtiming.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The first offered instruction of the dialog's lists with those operand counts, selected
// through the two boxes; false when the catalogue has none.
bool chooseByCounts(addMotionControlInsDlg &d, int inputs, int outputs)
{
    for (int g = 0; g < d.groupBox()->count(); ++g) {
        d.groupBox()->setCurrentIndex(g);
        for (int i = 0; i < d.instructionBox()->count(); ++i) {
            const instructionDefinition *def =
                insModule::instance()->definitionByType(d.instructionBox()->itemData(i).toInt());
            if (def && def->inputLineCount() == inputs && def->outputLineCount() == outputs) {
                d.instructionBox()->setCurrentIndex(i);
                return true;
            }
        }
    }
    return false;
}

QColor textColour(const QLineEdit *e)
{
    return e->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace

class TestMotionInsDlg : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY2(tvtest::loadShippedModel("RZ50"), "shipped workbooks not built in"); }
    void cleanup() { tvtest::unloadModel(); }

    // Opened as the editors open it: 300, its group and name selected, its operands shown.
    void initialFill()
    {
        const instructionDefinition *d300 = insModule::instance()->definitionByType(300);
        QVERIFY(d300);
        addMotionControlInsDlg d(300, nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("Motion Control Instruction"));
        QCOMPARE(d.size(), QSize(500, 540));
        QCOMPARE(d.groupBox()->currentData().toInt(), d300->groupId());
        QCOMPARE(d.instructionBox()->currentData().toInt(), 300);
        QCOMPARE(d.titleLabel()->text(), d300->mnemonic());
        QCOMPARE(d.inputCount(), int(d300->inputLineCount()));
        QCOMPARE(d.outputCount(), int(d300->outputLineCount()));
        if (d.inputCount() > 0) {
            QVERIFY(!d.inputEdit(0)->isHidden());
            QCOMPARE(d.inputLabel(0)->text(), d300->operandHelp(0));
            QCOMPARE(d.inputEdit(0)->text(), QStringLiteral("???"));
            QCOMPARE(textColour(d.inputEdit(0)), QColor("#C00000"));
        }
        QVERIFY(d.inputEdit(d.inputCount())->isHidden());
        int type = 0;
        QStringList ops{"kept"};
        d.getInstruction(type, ops);
        QCOMPARE(type, 300);
        QCOMPARE(ops.size(), 1 + d.inputCount() + d.outputCount());
        QCOMPARE(ops.first(), QStringLiteral("kept"));

        // A new group shows its first instruction.
        const int other = d.groupBox()->currentIndex() == 0 ? 1 : 0;
        d.groupBox()->setCurrentIndex(other);
        QVERIFY(d.instructionBox()->count() > 0);
        QCOMPARE(d.instructionBox()->currentIndex(), 0);
        QCOMPARE(d.titleLabel()->text(), d.instructionBox()->itemText(0));
        d.getInstruction(type, ops);
        QCOMPARE(type, d.instructionBox()->itemData(0).toInt());
    }

    // Typed in lower case, kept in upper case; a refused text is dark red and returned.
    void typingAndResult()
    {
        addMotionControlInsDlg d(300, nullptr);
        if (!chooseByCounts(d, 3, 1))
            QSKIP("no instruction with 3 inputs and 1 output");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLineEdit *in0 = d.inputEdit(0);
        in0->setFocus();
        TV_TRY_VERIFY(in0->hasFocus());
        TV_TRY_COMPARE(in0->selectedText(), QStringLiteral("???"));
        QTest::keyClicks(in0, "axis1");
        QCOMPARE(in0->text(), QStringLiteral("AXIS1"));
        QTest::keyClick(in0, Qt::Key_Return);
        QVERIFY(d.inputEdit(1)->hasFocus());
        QCOMPARE(textColour(in0), QColor("#C00000")); // no device named AXIS1
        in0->setText("D0");
        in0->setFocus();
        QTest::keyClick(in0, Qt::Key_Down);
        QVERIFY(d.inputEdit(1)->hasFocus());
        QTest::keyClick(d.inputEdit(1), Qt::Key_Return);
        QTest::keyClick(d.inputEdit(2), Qt::Key_Down);
        QVERIFY(d.outputEdit(0)->hasFocus());
        QTest::keyClick(d.outputEdit(0), Qt::Key_Up);
        QVERIFY(d.inputEdit(2)->hasFocus());
        QTest::keyClick(d.inputEdit(2), Qt::Key_Return);
        QTest::keyClick(d.outputEdit(0), Qt::Key_Return);
        QVERIFY(d.confirmButton()->hasFocus());
        d.inputEdit(0)->setFocus();
        QTest::keyClick(d.inputEdit(0), Qt::Key_Up);
        QVERIFY(d.confirmButton()->hasFocus());
        QVERIFY(d.inputEdit(3)->isHidden() && d.outputEdit(1)->isHidden());

        d.inputEdit(1)->setText("qq");
        QCOMPARE(d.inputEdit(1)->text(), QStringLiteral("QQ"));
        QTest::mouseClick(d.confirmButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        int type = 0;
        QStringList ops;
        d.getInstruction(type, ops);
        QCOMPARE(type, d.instructionBox()->currentData().toInt());
        QCOMPARE(ops, (QStringList{"D0", "QQ", "???", "???"}));
    }

    // Down in the last input without outputs keeps the focus; an instruction with more
    // inputs shows the new edits with "???" and checks them all at once.
    void switchingInstructions()
    {
        addMotionControlInsDlg d(300, nullptr);
        if (!chooseByCounts(d, 2, 0))
            QSKIP("no instruction with 2 inputs and no output");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.inputEdit(0)->setText("K1");
        d.inputEdit(1)->setFocus();
        QTest::keyClick(d.inputEdit(1), Qt::Key_Down);
        QVERIFY(d.inputEdit(1)->hasFocus());
        d.inputEdit(2)->setText("m7");
        if (!chooseByCounts(d, 4, 0) && !chooseByCounts(d, 4, 1))
            QSKIP("no instruction with 4 inputs");
        QCOMPARE(d.inputEdit(0)->text(), QStringLiteral("K1"));
        QCOMPARE(d.inputEdit(2)->text(), QStringLiteral("M7"));
        QCOMPARE(d.inputEdit(3)->text(), QStringLiteral("???"));
        QVERIFY(!d.inputEdit(3)->isHidden());
        QCOMPARE(textColour(d.inputEdit(3)), QColor("#C00000"));
    }

    // A type code the catalogue lacks leaves the form empty and answers nothing more.
    void unknownTypeCode()
    {
        addMotionControlInsDlg d(-5, nullptr);
        QCOMPARE(d.instructionBox()->count(), 0);
        QCOMPARE(d.inputCount() + d.outputCount(), 0);
        int type = 0;
        QStringList ops;
        d.getInstruction(type, ops);
        QCOMPARE(type, -5);
        QVERIFY(ops.isEmpty());
    }
};

TV_TEST_CLASS(TestMotionInsDlg)
#include "tst_motioninsdlg.moc"
