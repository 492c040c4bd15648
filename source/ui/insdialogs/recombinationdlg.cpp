/*
 * The dialog composes one PLC instruction as an operation plus up to five entered operands, and
 * hands the operands back as text. Choosing a group refills the instruction list, choosing an
 * instruction refills the device lists of the rows, and choosing a device sets its row's range,
 * number base, text field and index widgets. These stages are chained through combo box signals,
 * so the order in which widgets are filled, shown and connected matters. OK runs the final checks
 * and accepts, after which the operand strings are read from the same widgets. A whole instruction
 * line can also be fed in, and it drives those widgets from left to right.
 */
#include "insdialogs.h"

#include "getdatamsg.h"
#include "inputwidgets.h"
#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "registerofplc.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Looks a device up in the current PLC model. Without a PLC instance the result is null, the same
// value the callers handle for a device name that has no register.
const registerOfPLC *findRegister(const QString &name, int kind)
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(name, kind) : nullptr;
}

// Gives the base in which a device's numbers are shown and written. Radix 2, 8 and 16 pass
// through; a null register or any other radix falls back to 10, so the result can go straight to
// QString::number.
int baseOf(const registerOfPLC *r)
{
    if (!r)
        return 10;
    return r->radix() == 8 || r->radix() == 16 || r->radix() == 2 ? r->radix() : 10;
}

// For these type codes the register lookup uses kind 1 in place of the operand's own kind, both
// when a row is set up and when its text is built.
bool isTableKind(int typeCode)
{
    return typeCode >= 1316 && typeCode <= 1319;
}

// Instructions whose operands past the fifth are generated rather than entered.
bool generatesLaterOperands(int t)
{
    return (t >= 1127 && t <= 1130) || t == 1136 || t == 1137 || (t >= 1810 && t <= 1813);
}

// Entry in a device list that stands for free text. It switches a row from the number field to the
// line edit.
const QString kStr = QStringLiteral("Str");

} // namespace

// The widgets of one operand line. The widgets belong to their Qt parent, so a Row holds plain
// pointers and can be copied; a default Row has only null pointers.
struct addRecombinationInsDlg::Row
{
    QLabel *label = nullptr;
    QComboBox *type = nullptr;
    WSpinBox *number = nullptr;
    QLineEdit *text = nullptr;
    QLabel *changeLabel = nullptr;
    QComboBox *index = nullptr;
    QSpinBox *indexNumber = nullptr;
    // True while this row's number is connected to outInsRegVauleChange. It keeps repeated device
    // changes from connecting twice and tells when a disconnect is due.
    bool presetWatch = false;
};

// Builds the three sections of the window and preselects the instruction with the given type code.
// The code may be unknown: then no group is selected and the instruction list stays empty.
addRecombinationInsDlg::addRecombinationInsDlg(int typeCode, QWidget *parent)
    : baseDlg(tr("Application Instruction"), parent)
    , m_axis(std::make_unique<GetDataMsg>())
    , m_group(new QComboBox(this))
    , m_instruction(new QComboBox(this))
    , m_rows(5)
{
    setFixedSize(525, 400);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGroupBox(this);
    auto *topGrid = new QGridLayout(top);
    topGrid->addWidget(new QLabel(tr("instruction type:"), top), 0, 0);
    topGrid->addWidget(m_group, 0, 1);
    topGrid->addWidget(new QLabel(top), 0, 2);
    topGrid->addWidget(new QLabel(tr("instruction name:"), top), 1, 0);
    topGrid->addWidget(m_instruction, 1, 1);
    topGrid->setColumnStretch(1, 3);
    topGrid->setColumnStretch(2, 2);
    for (QComboBox *c : {m_group, m_instruction}) {
        c->setStyleSheet(QStringLiteral(
            "QComboBox { min-height: 20px; min-width: 60px; }QComboBox QAbstractItemView::item { "
            "min-height: 20px; min-width: 60px; }"));
        c->setView(new QListView(c));
    }
    layout->addWidget(top);

    auto *middle = new QGroupBox(this);
    auto *middleLayout = new QVBoxLayout(middle);
    auto *inner = new QWidget(middle);
    m_grid = new QGridLayout(inner);
    m_grid->setHorizontalSpacing(5);
    m_grid->setVerticalSpacing(20);
    middleLayout->addWidget(inner);
    middleLayout->addStretch(1);
    for (int r = 0; r < 5; ++r) {
        Row &row = m_rows[r];
        row.label = new QLabel(tr("Operand%1").arg(r + 1), inner);
        row.type = new QComboBox(inner);
        row.number = new WSpinBox(inner);
        // Not placed in the grid yet; regTypeChange puts it over columns 2 and 3 when the row
        // turns into a text operand.
        row.text = new QLineEdit(inner);
        row.text->hide();
        row.changeLabel = new QLabel(tr("Change Address"), inner);
        row.changeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.changeLabel->hide();
        row.index = new QComboBox(inner);
        // Entry 0 is blank and means no index. The later code relies on that position when it
        // resets the chooser and when it appends the suffix.
        row.index->addItems({QString(), QStringLiteral("V"), QStringLiteral("Z")});
        row.index->hide();
        row.indexNumber = new QSpinBox(inner);
        row.indexNumber->hide();
        m_grid->addWidget(row.label, r, 0);
        m_grid->addWidget(row.type, r, 1);
        m_grid->addWidget(row.number, r, 2);
        m_grid->addWidget(new QLabel(inner), r, 3);
        m_grid->addWidget(row.changeLabel, r, 4);
        m_grid->addWidget(row.index, r, 5);
        m_grid->addWidget(row.indexNumber, r, 6);
        // Connected while the lists are still empty, so that the first filling in insTypeChange
        // already runs regTypeChange and sets up each row.
        connect(row.type, &QComboBox::currentTextChanged, this,
                &addRecombinationInsDlg::regTypeChange);
    }
    const int stretches[] = {1, 3, 3, 3, 2, 2, 1};
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnStretch(c, stretches[c]);
    layout->addWidget(middle);

    auto *bottom = new QWidget(this);
    auto *buttons = new QHBoxLayout(bottom);
    auto *ok = new QPushButton(tr("OK"), bottom);
    auto *cancel = new QPushButton(tr("Cancel"), bottom);
    ok->setMaximumWidth(80);
    cancel->setMaximumWidth(80);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(bottom);
    connect(ok, &QPushButton::clicked, this, &addRecombinationInsDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(typeCode) : nullptr;
    if (ins) {
        QList<instructionGroup *> groups;
        ins->appendGroups(groups);
        // The group and instruction boxes are preset before their signals are connected. Otherwise
        // adding the first group would select it and start insGroupChange halfway through; instead
        // insTypeChange is called once by hand when both boxes are set.
        for (const instructionGroup *g : groups)
            m_group->addItem(g->name(), g->id());
        m_group->setCurrentIndex(def ? m_group->findData(def->groupId()) : -1);
        fillInstructions(def ? ins->groupById(def->groupId()) : nullptr);
        m_instruction->setCurrentIndex(m_instruction->findData(typeCode));
        insTypeChange(m_instruction->currentIndex());
    }
    connect(m_group, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &addRecombinationInsDlg::insGroupChange);
    connect(m_instruction, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &addRecombinationInsDlg::insTypeChange);
    // These types keep their instruction. Disabling the group box is also what setText tests
    // before it refuses to switch to another one.
    if (typeCode == 20 || typeCode == 21 || typeCode == 22) {
        m_group->setEnabled(false);
        m_instruction->setEnabled(false);
    }
}

// Out of line: the axis lookup is only declared in the header.
addRecombinationInsDlg::~addRecombinationInsDlg() = default;

// Appends the usable instructions of a group without clearing the list first, which is the
// caller's job. Entries that lack a mnemonic or are unavailable are left out, so findData can
// return -1 for a type code that does have a definition.
void addRecombinationInsDlg::fillInstructions(const instructionGroup *group)
{
    if (!group)
        return;
    QList<instructionDefinition *> defs;
    group->appendDefinitions(defs);
    // The first item added to an empty combo box becomes current. Blocking the signal keeps that
    // from running insTypeChange before the list is complete.
    const QSignalBlocker block(m_instruction);
    for (const instructionDefinition *d : defs)
        if (!d->mnemonic().isEmpty() && d->isAvailable())
            m_instruction->addItem(d->mnemonic(), d->typeCode());
}

// With nothing selected the item data is invalid and the result is 0.
int addRecombinationInsDlg::instructionType() const
{
    return m_instruction->currentData().toInt();
}

const instructionDefinition *addRecombinationInsDlg::currentDefinition() const
{
    insModule *ins = insModule::instance();
    return ins ? ins->definitionByType(instructionType()) : nullptr;
}

void addRecombinationInsDlg::insGroupChange(int index)
{
    m_instruction->clear();
    insModule *ins = insModule::instance();
    fillInstructions(ins ? ins->groupById(m_group->itemData(index).toInt()) : nullptr);
    // The silent fill has already made entry 0 current, so selecting 0 directly would emit
    // nothing. Going through -1 forces a real change, and insTypeChange then sets up the rows for
    // the new group's first instruction.
    m_instruction->setCurrentIndex(-1);
    m_instruction->setCurrentIndex(0);
}

// Rebuilds the rows for the selected instruction. An index without a definition, such as the -1
// sent while the list is being refilled, leaves them untouched.
void addRecombinationInsDlg::insTypeChange(int index)
{
    insModule *ins = insModule::instance();
    const instructionDefinition *d =
        ins ? ins->definitionByType(m_instruction->itemData(index).toInt()) : nullptr;
    if (!d)
        return;
    const int n = d->operandCount();
    // A direction output fixed for the previous instruction's axis is free again; all rows
    // first, as setting up a row may fix the next one.
    for (Row &row : m_rows) {
        row.label->setEnabled(true);
        row.type->setEnabled(true);
        row.number->setEnabled(true);
    }
    for (int r = 0; r < 5; ++r) {
        Row &row = m_rows[r];
        row.type->clear();
        row.label->setVisible(r < n);
        row.type->setVisible(r < n);
        // Visibility is set before the devices are added because addItems triggers regTypeChange,
        // which may hide the number field again for a text operand. In the opposite order both
        // fields would show.
        row.number->setVisible(r < n);
        if (r < n) {
            QStringList devices;
            d->operandRangeList(r, devices);
            row.type->addItems(devices);
        } else {
            row.text->hide();
            row.changeLabel->hide();
            row.index->hide();
            row.indexNumber->hide();
        }
    }
}

// Finds the row by comparing the sender with each row's number field or device chooser, as the
// flag says. A sender that matches none yields row 0.
int addRecombinationInsDlg::rowOf(QObject *sender, bool number) const
{
    for (int r = 0; r < 5; ++r)
        if (sender == (number ? static_cast<QObject *>(m_rows[r].number)
                              : static_cast<QObject *>(m_rows[r].type)))
            return r;
    return 0;
}

// Limits the number field to the register's range, widened for some devices: an S register ending
// at 1023 is allowed up to 4095, an M register ending at 3583 up to 7679. SM and SD on the RZ50
// series get 0 to 8511, and since a range cannot express a gap, confirmSlot rejects the numbers in
// the middle. The register must not be null.
void addRecombinationInsDlg::setNumberRange(Row &row, const QString &device,
                                            const registerOfPLC *reg)
{
    qint64 lo = reg->first(), hi = reg->last();
    if (device == QLatin1String("S") && reg->last() == 1023)
        hi = 4095;
    else if (device == QLatin1String("M") && reg->last() == 3583)
        hi = 7679;
    else if (isRZ50Series() && (device == QLatin1String("SM") || device == QLatin1String("SD")))
        lo = 0, hi = 8511;
    row.number->setRange(double(lo), double(hi));
}

// Sets up one row after its device changed: number range or text field, index widgets, and the
// following row where it depends on this one. It also runs with an empty text when a list is
// cleared.
void addRecombinationInsDlg::regTypeChange(QString itemText)
{
    const int r = rowOf(sender(), false);
    Row &row = m_rows[r];
    const int t = instructionType();
    const instructionDefinition *d = currentDefinition();
    if (!d)
        return;
    int kind = d->operandKind(r);
    const QString type = row.type->currentText();
    // The range of K after OUT C depends on the counter number. C200 and above look K up as kind
    // 4, C199 and below keep the operand's own kind; outInsRegVauleChange applies the same limit
    // when the number changes later.
    if (m_instruction->currentText() == QLatin1String("OUT") &&
        m_rows[0].type->currentText() == QLatin1String("C") && itemText == QLatin1String("K") &&
        m_rows[0].number->value() >= 200)
        kind = 4;
    else if (kind == 3 && type == QLatin1String("C"))
        kind = 1;
    int lookup = isTableKind(t) ? 1 : kind;
    if (lookup == 4 && type == QLatin1String("C"))
        lookup = 1;
    const registerOfPLC *reg = findRegister(itemText, lookup);
    if (reg) {
        row.number->setDisplayIntegerBase(baseOf(reg));
        row.number->setFloatMode(false);
        setNumberRange(row, itemText, reg);
        // A range that reaches below zero starts at 0 rather than at its lowest value. A disabled
        // number field holds a direction output set by axisLookup, so it is not reset to the first
        // register.
        if (reg->first() < 0)
            row.number->setValue(0);
        else if (row.number->isEnabled())
            row.number->setValue(double(reg->first()));
        row.number->setVisible(true);
        row.text->hide();
    } else if (itemText == kStr) {
        row.number->hide();
        row.text->show();
        row.text->clear();
        m_grid->addWidget(row.text, r, 2, 1, 2);
        row.text->setMaxLength(d->mnemonic() == QLatin1String("ASC") ? 8 : 32);
        row.changeLabel->hide();
        row.index->hide();
        row.indexNumber->hide();
        row.index->setCurrentIndex(0);
        return;
    }
    // An index is offered only if the definition allows it for this operand. V, Z and E themselves
    // never get one.
    if (m_group->currentData().toInt() > 0 && d->isOperandIndexable(r) &&
        type != QLatin1String("V") && type != QLatin1String("Z") && type != QLatin1String("E")) {
        row.changeLabel->show();
        row.index->show();
        const int v = row.index->findText(QStringLiteral("V"));
        // 32-bit instructions can be indexed by Z only, so V is taken out. The chooser is reused
        // for later instructions: a count of two or less shows that V is absent, and it goes back
        // to position 1, between the blank entry and Z.
        if (d->is32Bit()) {
            if (v >= 0)
                row.index->removeItem(v);
        } else if (row.index->count() <= 2) {
            row.index->insertItem(1, QStringLiteral("V"));
        }
        row.indexNumber->show();
        row.indexNumber->setRange(0, 7);
    } else {
        row.changeLabel->hide();
        row.index->hide();
        row.indexNumber->hide();
    }
    // Returning to the blank entry matters even when the chooser is hidden, since operands() looks
    // at the index and not at the visibility.
    row.index->setCurrentIndex(0);
    if (t == 20 && r + 1 < 5) {
        Row &next = m_rows[r + 1];
        // T and C need a second operand, which lies beyond the definition's operand count, so it
        // is shown and filled here. Filling it calls regTypeChange again for the next row; with K
        // chosen there, that nested call takes the other branch and keeps the row after it hidden.
        if (itemText == QLatin1String("T") || itemText == QLatin1String("C")) {
            next.type->clear();
            next.label->show();
            next.type->show();
            next.number->show();
            QStringList devices;
            d->operandRangeList(r + 1, devices);
            next.type->addItems(devices);
            // Only a C number influences the range of the following K, so its changes are watched
            // just while C is selected.
            if (itemText == QLatin1String("C") && !row.presetWatch) {
                connect(row.number, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                        &addRecombinationInsDlg::outInsRegVauleChange);
                row.presetWatch = true;
            } else if (itemText != QLatin1String("C") && row.presetWatch) {
                disconnect(row.number, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                           &addRecombinationInsDlg::outInsRegVauleChange);
                row.presetWatch = false;
            }
        } else {
            next.label->hide();
            next.type->hide();
            next.number->hide();
            if (row.presetWatch) {
                disconnect(row.number, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                           &addRecombinationInsDlg::outInsRegVauleChange);
                row.presetWatch = false;
            }
        }
    }
    row.number->setFloatMode(itemText == QLatin1String("E"));
    if (itemText == QLatin1String("E"))
        row.number->setValue(row.number->value());
    // The device may be chosen many times, so the unique connection prevents repeated lookups for
    // one change. It is not removed when the row stops being an axis operand; axisLookup checks
    // that itself on each call.
    if (isPulseRow(r)) {
        connect(row.number, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &addRecombinationInsDlg::regNumVauleChange, Qt::UniqueConnection);
        axisLookup(r);
    }
}

// The pulse outputs of the group at index 11 whose operand can only be a Y output: the
// operand is an axis number. A row fixed as the previous axis's direction output is not.
bool addRecombinationInsDlg::isPulseRow(int r) const
{
    const Row &row = m_rows[r];
    return m_group->currentIndex() == 11 && row.type->count() == 1 &&
           row.type->itemText(0) == QLatin1String("Y") && row.number->isEnabled();
}

void addRecombinationInsDlg::regNumVauleChange(double)
{
    axisLookup(rowOf(sender(), true));
}

// An axis number operand is limited to the configured axes, and the operand after it is
// that axis's direction output, fixed.
void addRecombinationInsDlg::axisLookup(int r)
{
    if (!isPulseRow(r))
        return;
    Row &row = m_rows[r];
    QString dir;
    try {
        const int n = m_axis->axisNumber();
        // With -1 as the axis count, both this row's range and the next row stay as they are.
        if (n == -1)
            return;
        {
            // The clamp to the new range would run this slot again.
            const QSignalBlocker block(row.number);
            // Axes count from 0, so four axes allow 0 to 3, and a count of zero leaves just 0.
            // Narrowing the range first also ensures that the direction is read for a value inside
            // it.
            row.number->setRange(0, qMax(n - 1, 0));
        }
        dir = m_axis->axisDirection(int(row.number->value()));
    } catch (const std::runtime_error &e) {
        // The rows stay as they are; one message per dialog is enough.
        if (!m_axisWarned) {
            m_axisWarned = true;
            tv::ui::warning(this, tr("Warning"),
                            tr("The axis configuration cannot be read:\n%1")
                                .arg(QString::fromStdString(e.what())),
                            QMessageBox::Yes);
        }
        return;
    }
    if (r == 4)
        return;
    Row &next = m_rows[r + 1];
    // Disabling the number does more than lock it: isPulseRow is then false for that row, and
    // regTypeChange no longer resets its value.
    next.label->setEnabled(false);
    next.type->setEnabled(false);
    next.number->setEnabled(false);
    bool ok = false;
    // The text after the first letter is read as octal, so Y12 becomes 10. Text that does not
    // parse, including an empty direction, gives 0.
    const int output = dir.mid(1).toInt(&ok, 8);
    next.number->setValue(ok ? output : 0);
}

// Adjusts the range of K while the counter number of OUT C is edited: 199 selects kind 2, 200
// selects kind 4. A value already entered for K is clamped if it no longer fits.
void addRecombinationInsDlg::outInsRegVauleChange(double value)
{
    if (m_instruction->currentText() != QLatin1String("OUT") ||
        m_rows[0].type->currentText() != QLatin1String("C") ||
        m_rows[1].type->currentText() != QLatin1String("K"))
        return;
    if (const registerOfPLC *reg = findRegister(QStringLiteral("K"), value >= 200 ? 4 : 2))
        m_rows[1].number->setRange(double(reg->first()), double(reg->last()));
}

// Checks the rows in order and accepts only if all pass. The first bad operand shows a warning and
// leaves the dialog open with the input in place.
void addRecombinationInsDlg::confirmSlot()
{
    const instructionDefinition *d = currentDefinition();
    const int n = d ? d->operandCount() : 0;
    for (int r = 0; r < qMin(n, 5); ++r) {
        Row &row = m_rows[r];
        const QString t = row.type->currentText();
        if (t == kStr && d->operandKind(r) != 64) {
            // Surrounding blanks and all quotes are removed, and the bare text is written back;
            // operands() adds the quotes again. Inner blanks are refused because an instruction
            // line is split into words at blanks, as in setText.
            QString s = row.text->text().simplified();
            s.remove(QLatin1Char('"'));
            if (s.isEmpty()) {
                tv::ui::warning(this, tr("Warning"), tr("String type operands cannot be null !"),
                                QMessageBox::Yes);
                return;
            }
            if (s.contains(QLatin1Char(' '))) {
                tv::ui::warning(this, tr("Warning"), tr("Incorrect string input !"),
                                QMessageBox::Yes);
                return;
            }
            row.text->setText(s);
        } else if (isRZ50Series() && (t == QLatin1String("SM") || t == QLatin1String("SD"))) {
            const qint64 number = qint64(row.number->value());
            // The gap inside the 0 to 8511 range of the number field: 1023 and 8000 pass, 1024 and
            // 7999 do not.
            if (number >= 1024 && number <= 7999) {
                tv::ui::warning(this, tr("Warning"),
                                tr("Incorrect numbering of soft components,\n%1 ranges from "
                                   "0~1023 and 8000~8511.")
                                    .arg(t),
                                QMessageBox::Yes);
                return;
            }
        }
    }
    accept();
}

// Builds the operand strings from the current widgets without checking them, so confirmSlot should
// have passed first. Without a definition the list is empty.
QStringList addRecombinationInsDlg::operands() const
{
    QStringList out;
    const instructionDefinition *d = currentDefinition();
    if (!d)
        return out;
    const int n = d->operandCount();
    const int t = instructionType();
    for (int r = 0; r < 5; ++r) {
        const Row &row = m_rows[r];
        const QString type = row.type->currentText();
        if (r < n) {
            const registerOfPLC *reg = findRegister(type, isTableKind(t) ? 1 : d->operandKind(r));
            // Kind 64 operands without a register are plain text. They go out in upper case and
            // unquoted, and confirmSlot does not check them either.
            if (!reg && d->operandKind(r) == 64) {
                out << row.text->text().toUpper();
            } else if (type == QLatin1String("E")) {
                // Taken from the field's own text so that the fraction survives; the other devices
                // are cut to a whole number.
                out << (type + row.number->textFromValue(row.number->value())).toUpper();
            } else if (type == kStr) {
                QString s = row.text->text();
                if (!s.startsWith(QLatin1Char('"')))
                    s.prepend(QLatin1Char('"'));
                // The size test covers a lone quote, which counts as both start and end. Empty
                // text first becomes one quote and then gets its closing one.
                if (!s.endsWith(QLatin1Char('"')) || s.size() == 1)
                    s.append(QLatin1Char('"'));
                out << s;
            } else {
                // Number and index suffix share the device's base. In base 8 the value 8 on Y
                // gives Y10; in base 10, D with 100 and index Z 2 gives D100Z2.
                const int base = baseOf(reg);
                QString text = type + QString::number(qint64(row.number->value()), base).toUpper();
                if (row.index->currentIndex() > 0)
                    text += row.index->currentText() +
                            QString::number(row.indexNumber->value(), base).toUpper();
                out << text;
            }
            continue;
        }
        // The extra operand of a T or C output sits in the row just past the definition's count,
        // so it is added here before the loop ends: C150 is followed by K10.
        if (r == n && t == 20) {
            const QString first = m_rows[0].type->currentText();
            if (first == QLatin1String("T") || first == QLatin1String("C")) {
                const registerOfPLC *reg = findRegister(type, d->operandKind(r));
                out << type + QString::number(qint64(row.number->value()), baseOf(reg)).toUpper();
            }
        }
        break;
    }
    if (n > 5 && generatesLaterOperands(t)) {
        // Each generated operand is the first device its range allows plus its own zero-based
        // position, so with D as that device the sixth operand is D5.
        for (int i = 5; i < n; ++i) {
            QStringList names;
            d->operandRangeList(i, names);
            out << names.value(0) + QString::number(i);
        }
    }
    return out;
}

// Chooses instruction and operands from an instruction line ("MOV K1 D0", "OUT C150 K10"):
// the way a script or a test fills the dialog as the user would.
bool addRecombinationInsDlg::setText(const QString &text)
{
    const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    insModule *ins = insModule::instance();
    const instructionDefinition *d =
        ins && !words.isEmpty() ? ins->definitionByName(words[0]) : nullptr;
    if (!d)
        return false;
    if (m_instruction->currentData().toInt() != d->typeCode()) {
        if (!m_group->isEnabled())
            return false;
        // A change of group refills the instruction list, so the instruction can be searched for
        // only afterwards. It may still be absent, because fillInstructions leaves some entries
        // out.
        m_group->setCurrentIndex(m_group->findData(d->groupId()));
        const int index = m_instruction->findData(d->typeCode());
        if (index < 0)
            return false;
        m_instruction->setCurrentIndex(index);
    }
    for (int r = 0; r + 1 < words.size() && r < 5; ++r) {
        const QString word = words[r + 1];
        Row &row = m_rows[r];
        // Widgets count as invisible until the dialog itself is shown, so a row is given up only
        // if it has no devices either.
        if (!row.type->isVisible() && !row.type->count())
            return false;
        if (word.startsWith(QLatin1Char('"'))) {
            row.type->setCurrentIndex(row.type->findText(kStr));
            row.text->setText(word);
            continue;
        }
        // The longest device name that starts the word.
        int best = -1;
        // SM10 starts with both S and SM; the longer name wins, leaving 10 as the number.
        for (int i = 0; i < row.type->count(); ++i) {
            const QString name = row.type->itemText(i);
            if (!name.isEmpty() && word.startsWith(name, Qt::CaseInsensitive) &&
                (best < 0 || name.size() > row.type->itemText(best).size()))
                best = i;
        }
        if (best < 0)
            return false;
        // Selected before the number is set, since a change of device resets the range and value
        // of the row.
        row.type->setCurrentIndex(best);
        QString rest = word.mid(row.type->itemText(best).size());
        const int at = rest.indexOf(QRegExp(QStringLiteral("[VZvz]")));
        // The suffix must follow at least one character: 0Z2 splits into the number 0 and index Z
        // with 2.
        if (at > 0 && row.index->isVisible()) {
            row.index->setCurrentIndex(row.index->findText(rest.mid(at, 1).toUpper()));
            row.indexNumber->setValue(rest.mid(at + 1).toInt());
            rest = rest.left(at);
        }
        QString shown = rest.toUpper();
        int pos = 0;
        // The field checks the text against its current base and range. Without this test setValue
        // would silently clamp a number that is too large. Setting a C number here also updates
        // the range of K before the next word is read.
        if (row.number->validate(shown, pos) != QValidator::Acceptable)
            return false;
        row.number->setValue(row.number->valueFromText(shown));
    }
    return true;
}

// Presses OK from code and reports whether the operands were accepted. The result is cleared first
// so that an earlier acceptance cannot be mistaken for this one.
bool addRecombinationInsDlg::acceptLine()
{
    setResult(QDialog::Rejected);
    confirmSlot();
    return result() == QDialog::Accepted;
}

// Like the accessors below, it returns null for a row outside the five, because value() then
// supplies a default Row.
QComboBox *addRecombinationInsDlg::registerType(int row) const
{
    return m_rows.value(row).type;
}

WSpinBox *addRecombinationInsDlg::numberField(int row) const
{
    return m_rows.value(row).number;
}

QLineEdit *addRecombinationInsDlg::textField(int row) const
{
    return m_rows.value(row).text;
}

QComboBox *addRecombinationInsDlg::indexChooser(int row) const
{
    return m_rows.value(row).index;
}

QSpinBox *addRecombinationInsDlg::indexNumber(int row) const
{
    return m_rows.value(row).indexNumber;
}
