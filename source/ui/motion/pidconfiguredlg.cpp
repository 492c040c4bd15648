/*
 * Shows a form for a PID instruction and its parameter block, and turns it into program lines on
 * Confirm. Constant tables describe the 22 table rows: the register offset of each row in each of
 * three modes, the value ranges and the radio choices. Slots copy the register boxes, the sampling
 * time and the radio choices into member fields, while the other values are read from their spin
 * boxes at the end. Two pieces of state live in the table itself: a row's grey background marks it
 * as disabled, and the register name in its label is the address its value is written to. The
 * labels therefore have to be rebuilt whenever the mode or the block start changes.
 */
#include "pidconfiguredlg.h"

#include "insmodule.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "registerofplc.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <climits>

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks around the texts; under another
// context the lookup would return the English source text.
QString trq(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// Table rows and kParams entries correspond one to one. The slots and kValues use the same row
// numbers, so inserting a row shifts all of them.
constexpr int kRows = 22;
constexpr int kNotesInView = 200; // the least of the notes column kept in view
// Outside the range of real offsets, which start at 0.
constexpr int kHidden = -1;
// More than a look: isRowEnabled compares a row's background with this colour, and confirmSlot
// skips the rows that match.
const QColor kDisabled(240, 240, 240);

struct ParamRow
{
    // Null for rows 2 to 6, which lie under the label of row 1. The %1 takes the absolute register
    // number.
    const char *label;
    // Counted from the start of the parameter block. With the block at 202, the proportional gain
    // {3, 2, 3} is D205 in incremental mode and D204 in location mode.
    int offset[3]; // incremental, location, temperature; kHidden where the mode has no row
};

// In incremental mode rows 16 and 18 both have offset 22, and rows 17 and 19 both have 23. They
// can stand side by side only because the slots keep one pair of them disabled.
const ParamRow kParams[kRows] = {
    {QT_TRANSLATE_NOOP("QObject", "Sampling time (D%1)"), {0, 0, 0}},
    {QT_TRANSLATE_NOOP("QObject", "Action direction (D%1)"), {1, 1, 1}},
    {nullptr, {kHidden, kHidden, kHidden}},
    {nullptr, {kHidden, kHidden, kHidden}},
    {nullptr, {kHidden, kHidden, kHidden}},
    {nullptr, {kHidden, kHidden, kHidden}},
    {nullptr, {kHidden, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Input filter constant (D%1)"), {2, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Proportional gain (D%1)"), {3, 2, 3}},
    {QT_TRANSLATE_NOOP("QObject", "Integral gain (D%1)"), {kHidden, 3, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Integral time (D%1)"), {4, kHidden, 4}},
    {QT_TRANSLATE_NOOP("QObject", "Differential gain (D%1)"), {kHidden, 4, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Differential time (D%1)"), {6, kHidden, 5}},
    {QT_TRANSLATE_NOOP("QObject", "Bias dead zone (D%1)"), {kHidden, 5, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Input change (side) alarm (D%1)"), {20, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Input change (side reduction) alarm (D%1)"),
     {21, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Output change (side) alarm (D%1)"), {22, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Output change (side reduction) alarm (D%1)"),
     {23, kHidden, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Output upper limit setting value (D%1)"), {22, 6, 6}},
    {QT_TRANSLATE_NOOP("QObject", "Output lower limit setting value (D%1)"), {23, 7, 7}},
    {QT_TRANSLATE_NOOP("QObject", "Integral upper limit (D%1)"), {kHidden, 8, kHidden}},
    {QT_TRANSLATE_NOOP("QObject", "Integral lower limit (D%1)"), {kHidden, 9, kHidden}},
};

// Describes one spin box in the value column; start has to lie within minimum and maximum, or the
// box would clamp it.
struct ValueRow
{
    int row;
    int minimum;
    int maximum;
    int start;
    const char *note; // translated when translate is set
    bool translate;
};

// Covers row 0 and rows 7 to 21, as rows 1 to 6 hold radio buttons. The notes of rows 10 and 12
// are empty here because they depend on the mode and onModeChanged writes them.
const ValueRow kValues[] = {
    {0, 1, 32767, 100,
     QT_TRANSLATE_NOOP("QObject",
                       "Set range 1~32767[ms], but it needs to be greater than the PLC scan cycle"),
     true},
    {7, 0, 99, 0, QT_TRANSLATE_NOOP("QObject", "0~99[%], 0 = No input filter"), true},
    {8, 1, 32767, 1, "1~32767[%]", false},
    {9, 0, 32767, 0, "0~32767[%]", false},
    {10, 0, 32767, 0, "", false},
    {11, 0, 32767, 0, "0~32767[%]", false},
    {12, 0, 32767, 0, "", false},
    {13, 0, 32767, 0, QT_TRANSLATE_NOOP("QObject", "0~32767, 0 = No effect"), true},
    {14, 0, 32767, 32767, "0~32767", false},
    {15, 0, 32767, 32767, "0~32767", false},
    {16, 0, 32767, 32767, "0~32767", false},
    {17, 0, 32767, 32767, "0~32767", false},
    {18, -32768, 32767, 32767, "-32768~32767", false},
    {19, -32768, 32767, -32768, "-32768~32767", false},
    {20, -32768, 32767, 32767, "-32768~32767", false},
    {21, -32768, 32767, -32768, "-32768~32767", false},
};

// Describes one row of radio buttons. A null choice ends the list, so a row has two or three
// buttons.
struct RadioRow
{
    const char *bits;
    const char *choices[3];
};

// Entry 0 is a filler that lets the table row serve as the index.
const RadioRow kRadios[7] = {
    {nullptr, {}},
    {"Bit0",
     {QT_TRANSLATE_NOOP("QObject", "Positive action"),
      QT_TRANSLATE_NOOP("QObject", "Counter action"), nullptr}},
    {"Bit1",
     {QT_TRANSLATE_NOOP("QObject", "Ineffectiveness of input change alarm"),
      QT_TRANSLATE_NOOP("QObject", "Input change quantity alarm effective"), nullptr}},
    {"Bit2",
     {QT_TRANSLATE_NOOP("QObject", "Ineffectiveness of output change alarm"),
      QT_TRANSLATE_NOOP("QObject", "Output change quantity alarm effective"), nullptr}},
    {"Bit4",
     {QT_TRANSLATE_NOOP("QObject", "Self setting no action"),
      QT_TRANSLATE_NOOP("QObject", "Execution self-tuning"), nullptr}},
    {"Bit5",
     {QT_TRANSLATE_NOOP("QObject", "The upper and lower set of the output value is invalid"),
      QT_TRANSLATE_NOOP("QObject",
                        "The upper and lower limits of the output value are set to be valid"),
      nullptr}},
    {"Bit8~Bit15",
     {QT_TRANSLATE_NOOP("QObject", "Incremental mode"),
      QT_TRANSLATE_NOOP("QObject", "Location mode"),
      QT_TRANSLATE_NOOP("QObject", "Temperature mode ")}},
};

// "D" up to 7999, "SD" above: the same register number.
QString registerText(int n)
{
    // 7999 gives "D7999" and 8000 gives "SD8000".
    return (n > 7999 ? QStringLiteral("SD") : QStringLiteral("D")) + QString::number(n);
}

QString constantText(int value)
{
    return QStringLiteral("K") + QString::number(value);
}

// Null without a controller model, so callers need a fallback.
const registerOfPLC *bitRegister(const QString &device)
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(device, 1) : nullptr;
}

// X and Y are numbered in octal on these controllers; every other bit device in decimal.
int radixOf(const QString &device)
{
    const registerOfPLC *r = bitRegister(device);
    return r && r->radix() == 8 ? 8 : 10;
}

// The highest data register of the model; the parameter block and the PID operands must
// lie in registers the controller has.
int highestDataRegister()
{
    // hi stays at -1 when there is no model, which leads to the fallback below.
    int lo = INT_MAX, hi = -1;
    if (const specificPLC *plc = specificPLC::instance())
        plc->registerRange(QStringLiteral("D"), lo, hi);
    // A parameter block takes its start and 23 registers more, so a top below 23 could not hold
    // one and would make the limit of the block's start box negative.
    return hi >= 23 ? hi : 8534;
}

QSpinBox *numberBox(QWidget *parent, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

} // namespace

PIDConfigureDlg::PIDConfigureDlg(QString title, QWidget *parent)
    : baseDlg(title, parent)
{
    buildLayout();
}

PIDConfigureDlg::~PIDConfigureDlg() = default;

// m_result is set only in buildLayout and confirmSlot, so closing with Cancel leaves it unchanged.
void PIDConfigureDlg::getInstructionList(QList<QStringList> &list) const
{
    list = m_result;
}

// Gives the type code of a contact instruction. It serves both to look up the devices the contact
// takes and to write the contact's line; any other text gives 0.
int PIDConfigureDlg::conditionTypeCode(const QString &condition)
{
    if (condition == QLatin1String("LD"))
        return 1;
    if (condition == QLatin1String("LDI"))
        return 4;
    if (condition == QLatin1String("LDP"))
        return 7;
    if (condition == QLatin1String("LDF"))
        return 10;
    return 0;
}

int PIDConfigureDlg::moveTypeCode()
{
    return isRZ50Series() ? 308 : 600;
}

int PIDConfigureDlg::pidTypeCode()
{
    return isRZ50Series() ? 1304 : 1300;
}

// Null outside rows 1 to 6 and also for choice 2 of rows 1 to 5, which have two buttons.
QRadioButton *PIDConfigureDlg::radio(int row, int choice) const
{
    return row >= 1 && row <= 6 && choice >= 0 && choice < 3 ? m_radios[row][choice] : nullptr;
}

// Null for rows 1 to 6, whose value column holds a text item instead of a spin box.
QSpinBox *PIDConfigureDlg::valueBox(int row) const
{
    return qobject_cast<QSpinBox *>(m_table->cellWidget(row, 1));
}

// A row counts as enabled until setRowEnabled has painted it grey, since a new item has no
// background of its own.
bool PIDConfigureDlg::isRowEnabled(int row) const
{
    const QTableWidgetItem *label = m_table->item(row, 0);
    return !label || label->background().color() != kDisabled;
}

// Creates all widgets and puts them into their starting state. Signals are connected before the
// starting values are set, so that the slots fill the member fields; what was selected before its
// connection existed is applied by calling the slot directly.
void PIDConfigureDlg::buildLayout()
{
    m_samplingTime = m_counterAction = m_inAlarm = m_outAlarm = m_selfTuning = m_limits = 0;
    m_mode = m_target = m_current = m_blockStart = m_output = 0;
    m_result.clear();
    resize(550, 610);
    setStyleSheet(QStringLiteral("QSpinBox{height: %1px;}").arg(22));
    const QStringList conditions{"LD", "LDI", "LDP", "LDF"};
    const int dataMax = highestDataRegister();

    auto *grid = new QGridLayout(this);

    // The PID instruction: its trigger contact and its four registers.
    auto *insGroup = new QGroupBox(trq(QT_TRANSLATE_NOOP("QObject", "PID instructions setting")));
    auto *insLayout = new QVBoxLayout(insGroup);
    auto *trigRow = new QHBoxLayout;
    // Room that gives way where the screen is narrow.
    trigRow->addStretch(3);
    trigRow->addWidget(new QLabel(trq(QT_TRANSLATE_NOOP("QObject", "PID Trigger condition"))));
    m_trigCond = new QComboBox(insGroup);
    m_trigCond->addItems(conditions);
    m_trigDevice = new QComboBox(insGroup);
    // The range stays 0 to 0 until a device is applied to the box.
    m_trigNumber = numberBox(insGroup, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(m_trigCond), static_cast<QWidget *>(m_trigDevice)})
        w->setFixedHeight(22);
    trigRow->addWidget(m_trigCond);
    trigRow->addWidget(m_trigDevice);
    trigRow->addWidget(m_trigNumber);
    trigRow->addStretch(5);
    insLayout->addLayout(trigRow);
    connect(m_trigCond, &QComboBox::currentTextChanged, this,
            &PIDConfigureDlg::PIDInsTriggerConditionSlot);
    // addItems has already selected LD, before the connection was made, so the device list is
    // filled by this call.
    PIDInsTriggerConditionSlot(QStringLiteral("LD"));
    connect(m_trigDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regInsSlot);

    // The four registers in two rows of two: one row of four is wider than a small screen.
    auto *regRows = new QGridLayout;
    int registers = 0;
    // Places captions and boxes in pairs, two registers to a grid row: the third register (count
    // 2) goes to row 1, column 0, and the fourth to row 1, column 2.
    auto addRegister = [&](const char *caption, int maximum) {
        const int row = registers / 2;
        const int column = 2 * (registers % 2);
        ++registers;
        regRows->addWidget(new QLabel(trq(caption)), row, column);
        QSpinBox *box = numberBox(insGroup, 0, maximum);
        regRows->addWidget(box, row, column + 1);
        return box;
    };
    m_targetBox = addRegister(QT_TRANSLATE_NOOP("QObject", "Target Value D"), dataMax);
    m_currentBox = addRegister(QT_TRANSLATE_NOOP("QObject", "Current Value D"), dataMax);
    // The block reaches 23 registers past its start.
    m_configureBox = addRegister(QT_TRANSLATE_NOOP("QObject", "Configure D"), dataMax - 23);
    m_outBox = addRegister(QT_TRANSLATE_NOOP("QObject", "Out Value D"), dataMax);
    regRows->setColumnStretch(4, 1);
    insLayout->addLayout(regRows);
    connect(m_targetBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &PIDConfigureDlg::targetValueSlot);
    connect(m_currentBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &PIDConfigureDlg::currentValueSlot);
    connect(m_configureBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &PIDConfigureDlg::configureSlot);
    connect(m_outBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &PIDConfigureDlg::outValueSlot);
    grid->addWidget(insGroup, 0, 0);

    // The parameter block: its writing contact and the table.
    auto *cfgGroup = new QGroupBox(trq(QT_TRANSLATE_NOOP("QObject", "PID configure setting")));
    auto *cfgLayout = new QVBoxLayout(cfgGroup);
    auto *cfgRow = new QHBoxLayout;
    cfgRow->addStretch(3);
    cfgRow->addWidget(new QLabel(trq(QT_TRANSLATE_NOOP("QObject", "Configure Setting Condition"))));
    m_cfgCond = new QComboBox(cfgGroup);
    m_cfgCond->addItems(conditions);
    m_cfgDevice = new QComboBox(cfgGroup);
    m_cfgNumber = numberBox(cfgGroup, 0, 0);
    m_cfgCond->setFixedHeight(22);
    m_cfgDevice->setFixedHeight(22);
    cfgRow->addWidget(m_cfgCond);
    cfgRow->addWidget(m_cfgDevice);
    cfgRow->addWidget(m_cfgNumber);
    cfgRow->addStretch(5);
    cfgLayout->addLayout(cfgRow);
    connect(m_cfgCond, &QComboBox::currentTextChanged, this,
            &PIDConfigureDlg::PIDParameterSettingConditionSlot);
    PIDParameterSettingConditionSlot(QStringLiteral("LD"));
    connect(m_cfgDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regConfigSlot);

    m_table = new QTableWidget(kRows, 3, cfgGroup);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // The table asks for every shown row and every whole text; where the screen has less
    // room it scrolls, and the notes column keeps its texts whole.
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->viewport()->installEventFilter(this);
    m_table->setColumnWidth(0, 240);
    m_table->setColumnWidth(1, 90);
    for (int r = 0; r < kRows; ++r) {
        m_table->setRowHeight(r, 22);
        m_table->setItem(r, 0, new QTableWidgetItem);
        m_table->setItem(r, 2, new QTableWidgetItem);
    }
    // The six radio rows are all parts of one register, the action word, so they share the label
    // of row 1.
    m_table->setSpan(1, 0, 6, 1);
    for (int r = 1; r <= 6; ++r) {
        m_table->setItem(r, 1, new QTableWidgetItem(QLatin1String(kRadios[r].bits)));
        auto *cell = new QWidget(m_table);
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(3, 0, 3, 0);
        auto *group = new QButtonGroup(cell);
        // The button's id is its choice number. For row 6 that number is the mode that
        // onModeChanged receives.
        for (int c = 0; c < 3 && kRadios[r].choices[c]; ++c) {
            m_radios[r][c] = new QRadioButton(trq(kRadios[r].choices[c]), cell);
            h->addWidget(m_radios[r][c]);
            group->addButton(m_radios[r][c], c);
        }
        if (r == 6)
            m_modeGroup = group;
        m_table->setCellWidget(r, 2, cell);
    }
    for (const ValueRow &v : kValues) {
        QSpinBox *box = numberBox(m_table, v.minimum, v.maximum);
        m_table->setCellWidget(v.row, 1, box);
        // Connected before the starting value is set, so that m_samplingTime takes the 100. The
        // other value boxes need no slot because confirmSlot reads them directly.
        if (v.row == 0)
            connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                    &PIDConfigureDlg::samplValueSlot);
        box->setValue(v.start);
        m_table->item(v.row, 2)->setText(v.translate ? trq(v.note) : QLatin1String(v.note));
    }
    cfgLayout->addWidget(m_table);
    grid->addWidget(cfgGroup, 1, 0);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *confirm = new QPushButton(trq(QT_TRANSLATE_NOOP("QObject", "Confirm")), this);
    auto *cancel = new QPushButton(trq(QT_TRANSLATE_NOOP("QObject", "Cancel")), this);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0);
    connect(confirm, &QPushButton::clicked, this, &PIDConfigureDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    // Following the first button of each pair is enough: the group is exclusive, so a change of
    // choice always toggles it. A checked first button means the bit is 0.
    connect(m_radios[1][0], &QRadioButton::toggled, this, &PIDConfigureDlg::actionPositiveSlot);
    connect(m_radios[2][0], &QRadioButton::toggled, this, &PIDConfigureDlg::inAlarmSlot);
    connect(m_radios[3][0], &QRadioButton::toggled, this, &PIDConfigureDlg::outAlarmSlot);
    connect(m_radios[4][0], &QRadioButton::toggled, this, &PIDConfigureDlg::actionValueSlot);
    connect(m_radios[5][0], &QRadioButton::toggled, this, &PIDConfigureDlg::ULSetSlot);
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &PIDConfigureDlg::onModeChanged);

    for (int r = 1; r <= 6; ++r)
        m_radios[r][0]->setChecked(true);
    inAlarmSlot(true);
    outAlarmSlot(true);
    // idClicked answers to the user's clicks and not to setChecked, so the starting mode has to be
    // applied by hand.
    onModeChanged(0);
    // The block starting at 202 reaches up to 225, so the output register 227 lies past it and the
    // target and current values lie before it.
    m_targetBox->setValue(200);
    m_currentBox->setValue(201);
    m_configureBox->setValue(202);
    m_outBox->setValue(227);
    fitColumns();
}

void PIDConfigureDlg::samplValueSlot(int value)
{
    m_samplingTime = value;
}

void PIDConfigureDlg::targetValueSlot(int value)
{
    m_target = value;
}

void PIDConfigureDlg::currentValueSlot(int value)
{
    m_current = value;
}

void PIDConfigureDlg::outValueSlot(int value)
{
    m_output = value;
}

void PIDConfigureDlg::configureSlot(int value)
{
    m_blockStart = value;
    // Not just cosmetic, as confirmSlot takes each destination register from the label text.
    relabel();
}

void PIDConfigureDlg::actionPositiveSlot(bool check)
{
    m_counterAction = check ? 0 : 1;
}

void PIDConfigureDlg::inAlarmSlot(bool check)
{
    // Goes into bit 1 of the action word; rows 14 and 15 hold the two alarm values.
    m_inAlarm = check ? 0 : 1;
    setRowEnabled(14, !check);
    setRowEnabled(15, !check);
}

// The output change alarm and the output limits share registers in incremental mode:
// making one valid makes the other invalid.
void PIDConfigureDlg::outAlarmSlot(bool check)
{
    m_outAlarm = check ? 0 : 1;
    setRowEnabled(16, !check);
    setRowEnabled(17, !check);
    // If the limits were valid, this toggles their first button and runs ULSetSlot(true), which
    // greys rows 18 and 19. That call does not come back here, since it acts on the alarm only
    // when its argument is false.
    if (!check)
        m_radios[5][0]->setChecked(true);
}

void PIDConfigureDlg::actionValueSlot(bool check)
{
    m_selfTuning = check ? 0 : 1;
}

// The counterpart of outAlarmSlot: making the limits valid switches the output change alarm off,
// so registers 22 and 23 of the block get one meaning at a time.
void PIDConfigureDlg::ULSetSlot(bool check)
{
    m_limits = check ? 0 : 1;
    setRowEnabled(18, !check);
    setRowEnabled(19, !check);
    if (!check)
        m_radios[3][0]->setChecked(true);
}

// Applies a mode: resets the alarms and limits, picks the visible rows, rewrites the notes that
// depend on the mode and renumbers the labels.
void PIDConfigureDlg::onModeChanged(int id)
{
    m_mode = id;
    // The alarms are switched off before their buttons are disabled below; otherwise an alarm
    // chosen in incremental mode would stay set in the action word with no way to clear it.
    m_radios[2][0]->setChecked(true);
    m_radios[3][0]->setChecked(true);
    m_radios[5][0]->setChecked(true);
    const int mode = id == 0 ? 0 : (id == 1 ? 1 : 2);
    for (int c = 0; c < 2; ++c) {
        m_radios[2][c]->setEnabled(mode == 0);
        m_radios[3][c]->setEnabled(mode == 0);
    }
    // Rows 0 to 6 exist in every mode. Of the rest, the integral gain (row 9), for example, shows
    // in location mode only.
    for (int r = 7; r < kRows; ++r)
        m_table->setRowHidden(r, kParams[r].offset[mode] == kHidden);
    const QString noIntegral = trq(QT_TRANSLATE_NOOP("QObject", "No integral"));
    const QString noDifferential = trq(QT_TRANSLATE_NOOP("QObject", "Undifferentiated"));
    // The units of the integral and differential times differ between modes 0 and 2. Location mode
    // hides both rows, so their notes are left alone there.
    if (mode == 0) {
        m_table->item(10, 2)->setText(QStringLiteral("0~32767[*100ms], 0 = ") + noIntegral);
        m_table->item(12, 2)->setText(QStringLiteral("0~32767[*10ms], 0 = ") + noDifferential);
    } else if (mode == 2) {
        m_table->item(10, 2)->setText(QStringLiteral("0~32767[%], 0 = ") + noIntegral);
        m_table->item(12, 2)->setText(QStringLiteral("0~32767[%], 0 = ") + noDifferential);
    }
    relabel();
}

// Writes the absolute register number into the label of each row the current mode has. It goes by
// the buttons, which have already switched when idClicked arrives.
void PIDConfigureDlg::relabel()
{
    if (!m_table)
        return;
    const int mode = m_radios[6][0]->isChecked() ? 0 : (m_radios[6][1]->isChecked() ? 1 : 2);
    for (int r = 0; r < kRows; ++r) {
        const int offset = kParams[r].offset[mode];
        // A hidden row keeps an outdated label, which does no harm because confirmSlot skips
        // hidden rows.
        if (!kParams[r].label || offset == kHidden)
            continue;
        // With the block at 202 in incremental mode, row 8 ends in "(D205)". The letter stays D
        // above 7999 too; confirmSlot adds the S.
        m_table->item(r, 0)->setText(trq(kParams[r].label).arg(m_blockStart + offset));
    }
    fitColumns();
}

void PIDConfigureDlg::showEvent(QShowEvent *event)
{
    // Measured again with the style the dialog's style sheet brings once polished; the
    // dialog opens as large as its rows and texts ask, within its screen.
    fitColumns();
    // Each side takes the larger of the two sizes, so the dialog only grows: 550 x 610 with a hint
    // of 600 x 500 becomes 600 x 610.
    if (layout())
        resize(size().expandedTo(layout()->totalSizeHint()));
    baseDlg::showEvent(event);
}

// Resizing the viewport changes the room left for the notes. The event is passed on, so the table
// still handles it.
bool PIDConfigureDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        stretchNotes();
    return baseDlg::eventFilter(watched, event);
}

void PIDConfigureDlg::stretchNotes()
{
    const int rest =
        m_table->viewport()->width() - m_table->columnWidth(0) - m_table->columnWidth(1);
    // With a viewport of 700 and columns of 240 and 90, 370 is left. Notes that need 420 get 420
    // and the table scrolls; notes that need 300 are stretched to 370.
    m_table->setColumnWidth(2, qMax(m_notesWidth, rest));
}

void PIDConfigureDlg::fitColumns()
{
    // The label and value columns keep their widths where their texts fit and widen where
    // not; the notes and choices take the rest, and the table asks the dialog for the room.
    static const int kWidths[3] = {240, 90, 0};
    // Text margins on both sides, and the grid line a cell gives up.
    const int margin =
        2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) +
        (m_table->showGrid() ? 1 : 0);
    const QFontMetrics fm(m_table->font());
    for (int c = 0; c < 3; ++c) {
        int wanted = kWidths[c];
        // Hidden rows are measured as well, so a text in a row of another mode can set the width.
        for (int r = 0; r < kRows; ++r) {
            if (const QWidget *w = m_table->cellWidget(r, c))
                wanted = qMax(wanted, w->sizeHint().width());
            else if (const QTableWidgetItem *i = m_table->item(r, c))
                wanted = qMax(wanted, fm.horizontalAdvance(i->text()) + margin);
        }
        // The notes column's need is only stored here, because its final width also depends on the
        // room the first two columns leave.
        if (c < 2)
            m_table->setColumnWidth(c, wanted);
        else
            m_notesWidth = wanted;
    }
    // Has to come after the loop, since it subtracts the new widths of columns 0 and 1.
    stretchNotes();
    // Labels and values always in view; the notes may scroll.
    m_table->setMinimumWidth(m_table->columnWidth(0) + m_table->columnWidth(1) + kNotesInView +
                             2 * m_table->frameWidth() +
                             m_table->verticalScrollBar()->sizeHint().width());
}

// Marks a row by its background, which isRowEnabled reads back, and locks its spin box. Painting a
// row in another shade of grey would make it count as enabled.
void PIDConfigureDlg::setRowEnabled(int row, bool enabled)
{
    if (!m_table)
        return;
    const QBrush brush(enabled ? QColor(Qt::white) : kDisabled);
    m_table->item(row, 0)->setBackground(brush);
    m_table->item(row, 2)->setBackground(brush);
    if (QSpinBox *box = valueBox(row))
        box->setEnabled(enabled);
}

// Offers the devices that the contact instruction accepts as its operand 0. Without a module or a
// definition the list is empty, and so is the device box.
void PIDConfigureDlg::PIDInsTriggerConditionSlot(QString condition)
{
    QStringList devices;
    if (insModule *ins = insModule::instance())
        if (const instructionDefinition *d = ins->definitionByType(conditionTypeCode(condition)))
            d->operandRangeList(0, devices);
    setTriggerDeviceList(devices);
}

void PIDConfigureDlg::PIDParameterSettingConditionSlot(QString condition)
{
    QStringList devices;
    if (insModule *ins = insModule::instance())
        if (const instructionDefinition *d = ins->definitionByType(conditionTypeCode(condition)))
            d->operandRangeList(0, devices);
    setConfigDeviceList(devices);
}

void PIDConfigureDlg::setTriggerDeviceList(const QStringList &devices)
{
    // Emptying and refilling the box changes its text, which would apply ranges for passing
    // values. The slot is detached meanwhile and the first device is applied once, by hand.
    disconnect(m_trigDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regInsSlot);
    m_trigDevice->clear();
    m_trigDevice->addItems(devices);
    connect(m_trigDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regInsSlot);
    // With an empty list the number box keeps its previous range.
    if (!devices.isEmpty())
        regInsSlot(devices.first());
}

// Works like setTriggerDeviceList, for the contact that writes the parameter block.
void PIDConfigureDlg::setConfigDeviceList(const QStringList &devices)
{
    disconnect(m_cfgDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regConfigSlot);
    m_cfgDevice->clear();
    m_cfgDevice->addItems(devices);
    connect(m_cfgDevice, &QComboBox::currentTextChanged, this, &PIDConfigureDlg::regConfigSlot);
    if (!devices.isEmpty())
        regConfigSlot(devices.first());
}

namespace {

// The device's number range on its box; a device the model does not list keeps the box.
void applyDeviceRange(QSpinBox *box, const QString &device)
{
    const registerOfPLC *r = bitRegister(device);
    if (!r)
        return;
    // The model's last number is the upper limit, except for two exact entries: S ending at 1023
    // is opened up to 4095, and M ending at 3583 up to 7679.
    qint64 hi = r->last();
    if (r->name() == QLatin1String("S") && r->last() == 1023)
        hi = 4095;
    else if (r->name() == QLatin1String("M") && r->last() == 3583)
        hi = 7679;
    // Changes only how the number is shown and typed: in base 8 the value 8 appears as 10.
    box->setDisplayIntegerBase(r->radix() == 8 ? 8 : 10);
    // A number outside the new range is moved to its nearest end by the spin box.
    box->setRange(int(r->first()), int(hi));
}

} // namespace

void PIDConfigureDlg::regInsSlot(QString device)
{
    applyDeviceRange(m_trigNumber, device);
}

void PIDConfigureDlg::regConfigSlot(QString device)
{
    applyDeviceRange(m_cfgNumber, device);
}

// Writes the number in the device's own base, to match what the box shows: value 8 gives "X10" for
// an octal X and "M8" for a decimal M.
QString PIDConfigureDlg::contactOperand(const QComboBox *device, const QSpinBox *number) const
{
    const QString name = device->currentText();
    return name + QString::number(number->value(), radixOf(name)).toUpper();
}

// Builds the lines in program order: the writing contact, one MOV for each parameter, the trigger
// contact and the PID instruction. With the starting values that makes 9 lines, 6 of them MOVs:
// sampling time, action word and the four enabled rows 7, 8, 10 and 12.
void PIDConfigureDlg::confirmSlot()
{
    const QString move = QString::number(moveTypeCode());
    QList<QStringList> list;
    list << QStringList{QString::number(conditionTypeCode(m_cfgCond->currentText())),
                        contactOperand(m_cfgDevice, m_cfgNumber)};
    // The sampling time and the action word have offsets 0 and 1 in all modes, so they are written
    // directly and the loop starts at row 7.
    list << QStringList{move, constantText(m_samplingTime), registerText(m_blockStart)};
    // The weights follow the bit names shown in the table. Counter action, valid limits and
    // location mode give 1 + 32 + 256 = 289, written as "K289".
    const int action = m_counterAction + 2 * m_inAlarm + 4 * m_outAlarm + 16 * m_selfTuning +
                       32 * m_limits + 256 * m_mode;
    list << QStringList{move, constantText(action), registerText(m_blockStart + 1)};
    for (int r = 7; r < kRows; ++r) {
        // Skipping grey rows is also what keeps registers 22 and 23 from being written twice in
        // incremental mode, where the alarm and limit rows are both visible.
        if (m_table->isRowHidden(r) || !isRowEnabled(r))
            continue;
        const QString label = m_table->item(r, 0)->text();
        // Takes the text between the last pair of parentheses, because some labels have an earlier
        // pair: "Input change (side) alarm (D222)" gives "D222".
        QString destination = label.mid(label.lastIndexOf('(') + 1,
                                        label.lastIndexOf(')') - label.lastIndexOf('(') - 1);
        // mid(1) drops the D to get the number, and the limit is the same as in registerText:
        // "D8000" becomes "SD8000".
        if (destination.mid(1).toInt() > 7999)
            destination.prepend(QLatin1Char('S'));
        // The box exists for every row from 7 on, as kValues has an entry for each of them.
        list << QStringList{move, constantText(valueBox(r)->value()), destination};
    }
    list << QStringList{QString::number(conditionTypeCode(m_trigCond->currentText())),
                        contactOperand(m_trigDevice, m_trigNumber)};
    // The operands go in the order target, current value, block start, output.
    list << QStringList{QString::number(pidTypeCode()), registerText(m_target),
                        registerText(m_current), registerText(m_blockStart),
                        registerText(m_output)};
    // Stored before accept() closes the dialog, so the list is complete when the caller asks for
    // it.
    m_result = list;
    accept();
}
