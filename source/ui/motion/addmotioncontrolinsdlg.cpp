/*
 * Runs a dialog in which a group box feeds an instruction box, and the chosen instruction decides
 * how many of fifteen prebuilt input rows and fifteen output rows are shown. A group change
 * refills the instruction box, whose own index change runs insTypeChange; that sets the type code
 * and the two operand counts. The operand texts, the checks, the key navigation and the painted
 * frame all read these three fields, so they have to change together. Operands are numbered
 * through both sides, inputs first, then outputs.
 */
#include "addmotioncontrolinsdlg.h"

#include "insmodule.h"
#include "instructiondefinition.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Null when there is no instruction module, so callers test the result before they use it.
const instructionDefinition *definitionOf(int typeCode)
{
    insModule *ins = insModule::instance();
    return ins ? ins->definitionByType(typeCode) : nullptr;
}

// The form has fifteen operand lines a side; an instruction with more is not offered.
bool fitsTheForm(const instructionDefinition *d)
{
    // Both sides must fit because operandTexts and paintEvent loop up to the operand counts and
    // index the widget lists with at(); a count of 16 would run past their end.
    return d->inputLineCount() <= addMotionControlInsDlg::kSide &&
           d->outputLineCount() <= addMotionControlInsDlg::kSide;
}

} // namespace

addMotionControlInsDlg::addMotionControlInsDlg(int typeCode, QWidget *parent)
    : baseDlg(QCoreApplication::translate("QObject", "Motion Control Instruction"), parent)
    , m_typeCode(typeCode)
{
    setFixedSize(500, 540);
    setStyleSheet(QStringLiteral("QLineEdit{background: #F0F0F0; border-width:0; "
                                 "border-style:outset;}QLineEdit::Focus{background: #FFFFFF; "
                                 "border-width: 1; color: black}"));

    auto *top = new QGroupBox(this);
    auto *topGrid = new QGridLayout(top);
    m_group = new QComboBox(top);
    m_instruction = new QComboBox(top);
    topGrid->addWidget(new QLabel(tr("instruction type:"), top), 0, 0);
    topGrid->addWidget(m_group, 0, 1);
    topGrid->addWidget(new QLabel(top), 0, 2);
    topGrid->addWidget(new QLabel(tr("instruction name:"), top), 1, 0);
    topGrid->addWidget(m_instruction, 1, 1);
    topGrid->setColumnStretch(1, 3);
    topGrid->setColumnStretch(2, 2);

    auto *operands = new QGroupBox(this);
    auto *operandLayout = new QVBoxLayout(operands);
    m_title = new QLabel(operands);
    QFont font = m_title->font();
    font.setPixelSize(10);
    m_title->setFont(font);
    m_title->setFixedSize(200, 40);
    m_title->setAlignment(Qt::AlignCenter);
    operandLayout->addWidget(m_title, 1, Qt::AlignHCenter);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(15);
    // All rows are created once and later only shown or hidden. A text typed in input row 2
    // therefore stays there when another instruction with at least three inputs is chosen.
    for (int i = 0; i < kSide; ++i) {
        auto *in = new QLineEdit(QStringLiteral("???"), operands);
        in->setAlignment(Qt::AlignRight);
        auto *inLabel = new QLabel(operands);
        inLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto *outLabel = new QLabel(operands);
        outLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *out = new QLineEdit(QStringLiteral("???"), operands);
        out->setAlignment(Qt::AlignLeft);
        // Columns run from left to right as input edit, input label (1 and 2), output label (3 and
        // 4), output edit. The frame that paintEvent draws lies around the label columns, with the
        // edits outside it.
        grid->addWidget(in, i, 0, Qt::AlignRight);
        grid->addWidget(inLabel, i, 1, 1, 2, Qt::AlignLeft);
        grid->addWidget(outLabel, i, 3, 1, 2, Qt::AlignRight);
        grid->addWidget(out, i, 5, Qt::AlignLeft);
        // The casts give the braced list one element type; a mix of QLineEdit and QLabel pointers
        // would not deduce.
        for (QWidget *w : {static_cast<QWidget *>(in), static_cast<QWidget *>(inLabel),
                           static_cast<QWidget *>(outLabel), static_cast<QWidget *>(out)})
            w->hide();
        // The position in each list is the grid row, which is how the event filter and the checks
        // get from a widget back to its operand.
        m_inputEdits << in;
        m_inputLabels << inLabel;
        m_outputLabels << outLabel;
        m_outputEdits << out;
    }
    operandLayout->addLayout(grid, 0);
    for (QLineEdit *e : m_inputEdits + m_outputEdits) {
        connect(e, &QLineEdit::textChanged, this, &addMotionControlInsDlg::onTextChanged);
        connect(e, &QLineEdit::editingFinished, this, &addMotionControlInsDlg::onEditDown);
        e->installEventFilter(this);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(180);
    m_confirm = new QPushButton(tr("Confirm"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(operands);
    layout->addSpacing(15);
    layout->addLayout(buttons);

    // The first fill runs no slot but the explicit instruction change.
    if (insModule *ins = insModule::instance()) {
        const instructionDefinition *d = definitionOf(typeCode);
        QList<instructionGroup *> groups;
        ins->appendGroups(groups);
        for (const instructionGroup *g : groups)
            m_group->addItem(g->name(), g->id());
        if (d) {
            // A group that is missing from the box gives index -1, which leaves nothing selected.
            m_group->setCurrentIndex(m_group->findData(d->groupId()));
            if (const instructionGroup *g = ins->groupById(d->groupId())) {
                fillInstructions(g);
                // An instruction that fillInstructions left out is not found either, and -1 then
                // leaves the instruction box without a selection.
                const int at = m_instruction->findData(typeCode);
                m_instruction->setCurrentIndex(at);
                insTypeChange(at);
            }
        } else {
            // Adding the first item to an empty box selects it. Without this reset the first group
            // would look chosen beside an empty instruction box, and picking it would change no
            // index and so fill nothing.
            m_group->setCurrentIndex(-1);
        }
    }
    connect(m_group, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &addMotionControlInsDlg::insGroupChange);
    connect(m_instruction, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &addMotionControlInsDlg::insTypeChange);
}

addMotionControlInsDlg::~addMotionControlInsDlg() = default;

// The type code is overwritten while the texts are appended. Until an instruction has been
// resolved, the code is the one given to the constructor and no texts are added.
void addMotionControlInsDlg::getInstruction(int &typeCode, QStringList &operands) const
{
    typeCode = m_typeCode;
    operands << operandTexts();
}

QStringList addMotionControlInsDlg::operandTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_inputCount; ++i)
        texts << m_inputEdits.at(i)->text();
    for (int i = 0; i < m_outputCount; ++i)
        texts << m_outputEdits.at(i)->text();
    return texts;
}

// Appends to the box without clearing it, so a caller that refills has to clear first.
void addMotionControlInsDlg::fillInstructions(const instructionGroup *group)
{
    if (!group)
        return;
    // The visible text matters beyond display: insTypeChange finds the definition again by this
    // mnemonic, while the type code stored as item data serves the constructor's search.
    for (const instructionDefinition *d : group->definitions())
        if (!d->mnemonic().isEmpty() && d->isAvailable() && fitsTheForm(d))
            m_instruction->addItem(d->mnemonic(), d->typeCode());
}

void addMotionControlInsDlg::insGroupChange(int index)
{
    // Clearing and refilling move the current index, so insTypeChange runs from inside this slot:
    // with -1 for the emptied box, then with 0 once the first instruction is added.
    m_instruction->clear();
    insModule *ins = insModule::instance();
    const instructionGroup *g = ins ? ins->groupById(m_group->itemData(index).toInt()) : nullptr;
    if (!g)
        return;
    fillInstructions(g);
    m_instruction->setCurrentIndex(0);
}

// Takes over the instruction at the index and lays the form out for it. When the mnemonic has no
// definition that fits, only the title changes; the type code, the counts and the rows stay as
// they were.
void addMotionControlInsDlg::insTypeChange(int index)
{
    const QString mnemonic = m_instruction->itemText(index);
    m_title->setText(mnemonic);
    insModule *ins = insModule::instance();
    const instructionDefinition *d = ins ? ins->definitionByName(mnemonic) : nullptr;
    if (!d || !fitsTheForm(d))
        return;
    // These three are set before the loops because checkEdit reads the definition through
    // m_typeCode and the texts through both counts.
    m_typeCode = d->typeCode();
    m_inputCount = d->inputLineCount();
    m_outputCount = d->outputLineCount();
    for (int i = 0; i < kSide; ++i) {
        const bool shown = i < m_inputCount;
        m_inputEdits.at(i)->setVisible(shown);
        m_inputLabels.at(i)->setVisible(shown);
        if (shown) {
            m_inputLabels.at(i)->setText(d->operandHelp(i));
            checkEdit(m_inputEdits.at(i), i);
        }
    }
    for (int i = 0; i < kSide; ++i) {
        const bool shown = i < m_outputCount;
        m_outputEdits.at(i)->setVisible(shown);
        m_outputLabels.at(i)->setVisible(shown);
        if (shown) {
            // Output operands are numbered after the inputs: with 3 inputs, output row 0 asks for
            // the help of operand 3.
            m_outputLabels.at(i)->setText(d->operandHelp(m_inputCount + i));
            checkEdit(m_outputEdits.at(i), m_inputCount + i);
        }
    }
    // The frame and the connector lines are painted from the counts, so a new instruction needs a
    // repaint.
    update();
}

void addMotionControlInsDlg::checkEdit(QLineEdit *edit, int operand)
{
    const instructionDefinition *d = definitionOf(m_typeCode);
    if (!d)
        return;
    // The check may rewrite its copy to a normal form; the edit keeps what was typed.
    QString text = edit->text();
    // The check gets the texts of the whole form as well as this one, but only this edit is
    // recoloured; the others keep their colour until they are checked themselves.
    const bool ok = d->checkOperands(operandTexts(), operand, text);
    QPalette pal = edit->palette();
    const QBrush brush(QColor(ok ? QStringLiteral("#000000") : QStringLiteral("#C00000")),
                       Qt::SolidPattern);
    // The text colour is kept per colour group. Setting just the active one would lose the mark
    // when the window goes inactive.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(g, QPalette::Text, brush);
    edit->setPalette(pal);
}

// Finds the edit through sender(), so it works only when run by a signal; a direct call returns at
// the first test.
void addMotionControlInsDlg::onEditDown()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    // A hidden edit is no operand of the current instruction, so its text is not checked.
    if (!edit || qstrcmp(edit->metaObject()->className(), "QLineEdit") != 0 || !edit->isVisible() ||
        !definitionOf(m_typeCode))
        return;
    int operand = m_inputEdits.indexOf(edit);
    if (operand < 0) {
        const int out = m_outputEdits.indexOf(edit);
        // With 4 inputs, output row 2 is operand 6.
        operand = out >= 0 ? m_inputCount + out : 0;
    }
    checkEdit(edit, operand);
}

void addMotionControlInsDlg::onTextChanged(QString text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    const QString upper = text.toUpper();
    if (edit && text != upper && qstrcmp(edit->metaObject()->className(), "QLineEdit") == 0) {
        // Keep the cursor where the user types.
        const int cursor = edit->cursorPosition();
        // setText emits textChanged again and moves the cursor to the end. The nested run finds
        // the text already in capitals and stops, and the cursor is put back afterwards.
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    }
}

// Makes the arrow and Return keys walk through the operands as one column, inputs above outputs,
// with the Confirm button beyond the ends. At most one of the two indexes below is 0 or more, as
// an edit is in one list only.
bool addMotionControlInsDlg::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || qstrcmp(watched->metaObject()->className(), "QLineEdit") != 0)
        return false;
    const int in = m_inputEdits.indexOf(edit);
    const int out = m_outputEdits.indexOf(edit);
    if (in < 0 && out < 0)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // After the focus-in default handling, which would place the cursor instead.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    auto focusConfirm = [this, edit] {
        edit->clearFocus();
        m_confirm->setFocus(Qt::OtherFocusReason);
    };
    // From output row 0 the way up leads to the last shown input, and from input row 0 to Confirm.
    if (key == Qt::Key_Up) {
        if (in == 0)
            focusConfirm();
        else if (in > 0)
            m_inputEdits.at(in - 1)->setFocus(Qt::OtherFocusReason);
        else if (out > 0)
            m_outputEdits.at(out - 1)->setFocus(Qt::OtherFocusReason);
        else if (m_inputCount > 0)
            m_inputEdits.at(m_inputCount - 1)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // With 2 inputs and 1 output the path is input 0, input 1, output 0, Confirm.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        if (in >= 0) {
            if (in < m_inputCount - 1)
                m_inputEdits.at(in + 1)->setFocus(Qt::OtherFocusReason);
            else if (m_outputCount > 0)
                m_outputEdits.at(0)->setFocus(Qt::OtherFocusReason);
        } else if (out < m_outputCount - 1) {
            m_outputEdits.at(out + 1)->setFocus(Qt::OtherFocusReason);
        } else {
            focusConfirm();
        }
        // Consuming the key keeps Return from reaching the dialog, where it would press the
        // default button. The operand is still checked, since the edit emits editingFinished when
        // the focus leaves it.
        return true;
    }
    return false;
}

// Draws the function block from the labels' current positions, so the frame follows whatever the
// layout made of them.
void addMotionControlInsDlg::paintEvent(QPaintEvent *event)
{
    baseDlg::paintEvent(event);
    // The longer side sets the bottom of the frame: with 2 inputs and 5 outputs, output label 4 is
    // the reference.
    const QList<QLabel *> &ref = m_inputCount > m_outputCount ? m_inputLabels : m_outputLabels;
    const int n = qMax(m_inputCount, m_outputCount);
    if (n == 0)
        return;
    auto topLeft = [this](const QWidget *w) { return w->mapTo(this, QPoint(0, 0)); };
    const QPoint a = topLeft(m_inputLabels.at(0));
    const QPoint t = topLeft(m_title);
    const QPoint b = topLeft(m_outputLabels.at(0));
    const int wB = m_outputLabels.at(0)->width();
    const QPoint l = topLeft(ref.at(n - 1));
    const int h = ref.at(0)->height();
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2));
    const int left = a.x() - 5, top = t.y() + 5;
    // The corners given to QRect belong to the rectangle, hence the -1. A label at x 300 that is
    // 60 wide ends at pixel 359, and the frame's right side lies 6 further, at 365.
    const int right = b.x() + wB - 1 + 6, bottom = l.y() + h - 1 + 6;
    p.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    for (int i = 0; i < m_inputCount; ++i) {
        const QPoint at = topLeft(m_inputLabels.at(i));
        const int y = at.y() + m_inputLabels.at(i)->height() / 2;
        // Ends at the frame's left side, which is also 5 pixels left of the labels.
        p.drawLine(at.x() - 15, y, at.x() - 5, y);
    }
    for (int i = 0; i < m_outputCount; ++i) {
        const QLabel *label = m_outputLabels.at(i);
        const QPoint at = topLeft(label);
        const int y = at.y() + label->height() / 2;
        const int x = at.x() + label->width();
        // For the label that ends at pixel 359, x is 360 and the line runs from 368 to 378, just
        // outside the frame at 365.
        p.drawLine(x + 8, y, x + 18, y);
    }
}
