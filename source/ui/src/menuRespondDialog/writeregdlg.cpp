/*
 * Writes a value the user enters into a register or bit, through specificPLC while monitoring and
 * otherwise through the simulator thread. The On, Off and Set slots have checkRegister or
 * checkGroupRegister turn the name, type and value into a Request, pass it to writeValue, and then
 * record the name and a history row. That order counts: writeValue leaves a key in m_sentWrite
 * that addHistoryRow stores in the row, so that writeRefused can find it. Names in the list carry
 * the index of their data type. Name, type and radix handlers trigger one another, hence the
 * blocked signals in several methods.
 */
#include "writeregdlg.h"

#include "globalstate.h"
#include "operandtext.h"
#include "plc.h"
#include "registerofplc.h"
#include "simthread.h"
#include "userinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <cstring>

// Rows are WORD, DWORD and FLOAT. For the first two the column is the radix, decimal then hex; for
// FLOAT both columns are shown together, as the positive and the negative range.
const QString valueRangeTexts[3][2] = {
    {QStringLiteral("-32768~32767"), QStringLiteral("0~FFFF")},
    {QStringLiteral("-2147483648~2147483647"), QStringLiteral("0~FFFFFFFF")},
    {QStringLiteral("+1.175494E-38~+3.402823E+38"), QStringLiteral("-3.402823E+38~-1.175494E-38")},
};

namespace {

// Limit for both the history table and the name list.
constexpr int kMaxEntries = 8;

// Gives null when there is no PLC instance as well as when no row matches, so callers need one
// test.
registerOfPLC *lookup(const QString &name, int type)
{
    specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(name, type) : nullptr;
}

// Picks the row by number, for devices whose rows depend on it. The number is tested as 64 bits
// first, because the cast to int would otherwise turn a huge one into some other address.
registerOfPLC *lookupAt(const QString &name, int type, qint64 number)
{
    specificPLC *plc = specificPLC::instance();
    if (!plc || number < INT_MIN || number > INT_MAX)
        return nullptr;
    return plc->findRegisterInRange(name, type, int(number));
}

// The length test keeps names of more than one character from counting as constants.
bool isConstant(const QString &name)
{
    return name.size() == 1 && tv::operand::constantKind(name) != tv::operand::Constant::None;
}

// countersAndTimers decides about C and T, which may be written as a bit or as a value.
// typeFollowsName passes true while the type is BIT and false otherwise, so neither choice is
// overruled for them.
bool isBitName(const QString &name, bool countersAndTimers)
{
    // A bit of a data word (D100.5, SD8000.F) is written on and off as a bit.
    if ((name.startsWith(QLatin1Char('D')) || name.startsWith(QLatin1String("SD"))) &&
        name.contains(QLatin1Char('.')))
        return true;
    if (name.startsWith(QLatin1Char('M')) || name.startsWith(QLatin1Char('Y')) ||
        name.startsWith(QLatin1Char('X')))
        return true;
    if (name.startsWith(QLatin1Char('S')) && !name.startsWith(QLatin1String("SD")))
        return true;
    return countersAndTimers &&
           (name.startsWith(QLatin1Char('C')) || name.startsWith(QLatin1Char('T')));
}

// Low byte first: 0x1234 with length 2 becomes 34 12. A negative number arrives in two's
// complement, so -2 with length 2 becomes FE FF.
void putLittleEndian(unsigned char *bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

} // namespace

writeRegDlg::writeRegDlg(QWidget *parent)
    : baseDlg(tr("Reg value write"), parent)
{
    // The widgets and their connections must exist first: initContents relies on the handlers to
    // bring the dialog into its starting state.
    createWidgets();
    initContents();
    const QRect desktop = QApplication::desktop()->geometry();
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
}

writeRegDlg::~writeRegDlg() = default;

void writeRegDlg::createWidgets()
{
    setFixedSize(400, 410);
    m_nameLabel = new QLabel(this);
    m_nameList = new QComboBox(this);
    m_nameList->setEditable(true);
    m_nameList->setInsertPolicy(QComboBox::NoInsert);
    m_typeLabel = new QLabel(this);
    m_typeList = new QComboBox(this);
    m_onButton = new QPushButton(QStringLiteral("On"), this);
    m_offButton = new QPushButton(QStringLiteral("Off"), this);
    // The value row and the bit row take turns; dataTypeIndexChanged shows one and hides the
    // other.
    m_valueRow = new QWidget(this);
    m_bitRow = new QWidget(this);
    m_valueLabel = new QLabel(m_valueRow);
    m_valueEdit = new QLineEdit(m_valueRow);
    // The two radio buttons share one parent, which makes them exclude each other.
    m_decButton = new QRadioButton(m_valueRow);
    m_hexButton = new QRadioButton(m_valueRow);
    m_setButton = new QPushButton(m_valueRow);
    m_rangeBox = new QGroupBox(this);
    m_rangeText = new QLabel(m_rangeBox);
    m_history = new QTableWidget(0, 3, this);
    m_clearButton = new QPushButton(this);
    m_closeButton = new QPushButton(this);
    const std::pair<QWidget *, const char *> names[] = {
        {m_nameList, "regName"},  {m_typeList, "dataType"},  {m_onButton, "on"},
        {m_offButton, "off"},     {m_valueEdit, "regValue"}, {m_decButton, "dec"},
        {m_hexButton, "hex"},     {m_setButton, "set"},      {m_rangeText, "rangeText"},
        {m_history, "history"},   {m_clearButton, "clear"},  {m_closeButton, "close"},
        {m_valueRow, "valueRow"}, {m_bitRow, "bitRow"}};
    for (const auto &n : names)
        n.first->setObjectName(QLatin1String(n.second));
    // These filter characters while typing. Whether the text is a number and lies in range is
    // decided by the checks when Set is pressed.
    m_decValidator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9\\+-.Ee]+$")), m_valueEdit);
    m_hexValidator = new QRegExpValidator(QRegExp(QStringLiteral("[0-9a-fA-F\\-]+$")), m_valueEdit);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel, 1);
    nameRow->addWidget(m_nameList, 4);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_typeLabel, 1);
    typeRow->addWidget(m_typeList, 4);
    auto *bitLayout = new QHBoxLayout(m_bitRow);
    bitLayout->addWidget(m_onButton);
    bitLayout->addWidget(m_offButton);
    auto *radix = new QVBoxLayout;
    radix->setContentsMargins(0, 0, 0, 0);
    radix->setSpacing(0);
    radix->addWidget(m_decButton);
    radix->addWidget(m_hexButton);
    auto *valueLayout = new QHBoxLayout(m_valueRow);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->addWidget(m_valueLabel, 1);
    valueLayout->addWidget(m_valueEdit, 2);
    valueLayout->addLayout(radix, 1);
    valueLayout->addWidget(m_setButton, 1);
    auto *rangeLayout = new QVBoxLayout(m_rangeBox);
    rangeLayout->addWidget(m_rangeText);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow, 2);
    layout->addLayout(typeRow, 2);
    layout->addWidget(m_bitRow, 2);
    layout->addWidget(m_valueRow, 2);
    layout->addWidget(m_rangeBox, 3);
    layout->addWidget(m_history, 8);
    layout->addLayout(buttons, 1);

    m_history->setFixedHeight(170);
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_history->verticalHeader()->hide();
    m_history->verticalHeader()->setDefaultSectionSize(18);
    m_history->horizontalHeader()->setFixedHeight(24);
    m_history->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_history->horizontalHeader()->setStretchLastSection(true);
    m_history->setStyleSheet(QStringLiteral(
        "QTableWidget{ background-color: rgb(220, 220, 220); gridline-color : rgb(127, 127, "
        "127)}QTableWidget{ background-image:url()}QTableWidget::item{background-color: "
        "rgb(255, 255, 255)}QTableWidget::item:selected { color: rgb(0, 0, 0)}"));

    connect(m_nameList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &writeRegDlg::regNameIndexChanged);
    connect(m_nameList, &QComboBox::editTextChanged, this, &writeRegDlg::regNameEditTextChanged);
    // The signal gives an index, while the handler works with the type's text.
    connect(m_typeList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { dataTypeIndexChanged(m_typeList->itemText(index)); });
    connect(m_onButton, &QPushButton::clicked, this, &writeRegDlg::onButtonClicked);
    connect(m_offButton, &QPushButton::clicked, this, &writeRegDlg::offButtonClicked);
    connect(m_valueEdit, &QLineEdit::textChanged, this, &writeRegDlg::onInputValueChanged);
    connect(m_decButton, &QRadioButton::toggled, this, &writeRegDlg::decimalBtnClicked);
    connect(m_hexButton, &QRadioButton::toggled, this, &writeRegDlg::hexadeciBtnClicked);
    connect(m_setButton, &QPushButton::clicked, this, &writeRegDlg::setButtonClicked);
    connect(m_history, &QTableWidget::cellClicked, this, &writeRegDlg::onTableCurrentChange);
    if (specificPLC *plc = specificPLC::instance())
        connect(plc, &PLC::registerWriteRefused, this, &writeRegDlg::writeRefused);
    connect(m_clearButton, &QPushButton::clicked, this, &writeRegDlg::clearButtonClicked);
    // Hiding keeps the names and the history for the next time the dialog is shown.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    m_nameList->installEventFilter(this);
    // Typed keys reach the list's line edit first.
    m_nameList->lineEdit()->installEventFilter(this);
    m_valueEdit->installEventFilter(this);
}

void writeRegDlg::initContents()
{
    retranslateUi();
    // The data is the type code used for register lookups. DWORD and FLOAT share code 4, so FLOAT
    // has to be told apart by its text. The positions 0 to 3 are what the name list stores with
    // each name. Adding this first entry makes it current, which already runs dataTypeIndexChanged
    // for BIT.
    m_typeList->addItem(QStringLiteral("BIT"), 1);
    m_typeList->addItem(QStringLiteral("WORD"), 2);
    m_typeList->addItem(QStringLiteral("DWORD"), 4);
    m_typeList->addItem(QStringLiteral("FLOAT"), 4);
    m_typeList->setCurrentIndex(0);
    // Runs decimalBtnClicked, which puts the decimal validator in place.
    m_decButton->setChecked(true);
    m_nameList->setFocus();
}

// The type names are not set here: the code compares them with fixed literals, so they have to
// stay untranslated.
void writeRegDlg::retranslateUi()
{
    setWindowTitle(tr("Reg value write"));
    m_nameLabel->setText(tr("Reg Name"));
    m_typeLabel->setText(tr("Data Type"));
    m_valueLabel->setText(tr("Reg Value"));
    m_decButton->setText(tr("DEC"));
    m_hexButton->setText(tr("HEX"));
    m_setButton->setText(tr("Set"));
    m_rangeBox->setTitle(tr("The value range"));
    m_clearButton->setText(tr("Clear"));
    m_closeButton->setText(tr("Close"));
    m_history->setHorizontalHeaderLabels({tr("Reg Name"), tr("Type"), tr("Value")});
}

QStringList writeRegDlg::registers() const
{
    QStringList out;
    for (int i = 0; i < m_nameList->count(); ++i)
        out << m_nameList->itemText(i);
    return out;
}

int writeRegDlg::typeCode() const
{
    return m_typeList->currentData().toInt();
}

// The constant false lets a check show its reason and fail in a single return statement.
bool writeRegDlg::refuse(const QString &message)
{
    tv::ui::warning(this, tr("Write Error"), message, tv::UserInteraction::Yes,
                    tv::UserInteraction::NoButton);
    return false;
}

// ---- checks

bool writeRegDlg::readValue(int code, const QString &device, Request &request)
{
    // Puts the typed value into request.value as bytes. Once refuse has told the user what is
    // wrong, the result is false and nothing may be written.
    const bool dec = m_decButton->isChecked();
    const QString value = m_valueEdit->text();
    const bool isFloat = m_typeList->currentText() == QLatin1String("FLOAT");
    if (code == 2) {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok, dec ? 10 : 16);
        if (!ok)
            return refuse(tr("Reg value error !"));
        // Decimal entry is signed and hex entry unsigned: -1 in decimal and FFFF in hex both give
        // the bytes FF FF, while a negative hex number is out of range.
        if (dec ? (v < -32768 || v > 32767) : (v < 0 || v > 0xFFFF))
            return refuse(tr("Reg value out of range !"));
        putLittleEndian(request.value, quint32(v), 2);
        return true;
    }
    if (code == 4 && isFloat) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            return refuse(tr("Reg value error !"));
        // Zero passes by itself, as it lies below the smallest magnitude allowed. Because the
        // range test is negated as a whole, a NaN, for which each comparison is false, is refused
        // too.
        const double magnitude = std::fabs(v);
        if (v != 0.0 && !(magnitude >= 1.1754939e-38 && magnitude <= 3.4028231e+38))
            return refuse(tr("Reg value out of range !"));
        // Counters and timers take no FLOAT. checkRegister relies on this refusal when it leaves
        // the area name alone for FLOAT.
        if (device == QLatin1String("C") || device == QLatin1String("T"))
            return refuse(tr("Incorrect data type !"));
        const float f = static_cast<float>(v);
        // Copied in the byte order of the host, unlike the integers; the two agree on a
        // little-endian machine.
        std::memcpy(request.value, &f, 4);
        return true;
    }
    if (code == 4) {
        bool ok = false;
        // Read as 64 bits, so that FFFFFFFF and values beyond 32 bits can be parsed and then
        // judged by the range test.
        const qint64 v = value.toLongLong(&ok, dec ? 10 : 16);
        if (!ok)
            return refuse(tr("Reg value error !"));
        if (dec ? (v < INT_MIN || v > INT_MAX) : (v < 0 || v > 0xFFFFFFFFLL))
            return refuse(tr("Reg value out of range !"));
        putLittleEndian(request.value, quint32(v), 4);
        return true;
    }
    // Other type codes have no value to read; for BIT the On and Off slots fill in the bytes
    // themselves.
    return true;
}

// Turns a plain device name into area, address and count, and reads the value for words and double
// words. The checks run from name and type through value to address range, so a wrong value is
// reported before an address out of range. For an ordinary bit device, count and value keep what
// the Request started with.
bool writeRegDlg::checkRegister(Request &request)
{
    const QString name = m_nameList->currentText().toUpper();
    const int code = typeCode();
    if (name.isEmpty())
        return refuse(tr("Reg name is empty !"));

    // A bit of a data word: D100.A, SD8000.F.
    if ((name.startsWith(QLatin1Char('D')) || name.startsWith(QLatin1String("SD"))) &&
        name.contains(QLatin1Char('.'))) {
        const bool sd = name.startsWith(QLatin1String("SD"));
        const QString base = sd ? QStringLiteral("SD") : QStringLiteral("D");
        const QString rest = name.mid(base.size());
        // Exactly one character must follow the dot: in D100.A the rest is "100.A", the dot stands
        // at 3 and the size is 5.
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot <= 0 || dot != rest.size() - 2)
            return refuse(tr("Reg addr error!"));
        if (code != 1)
            return refuse(tr("Reg name or type error !"));
        bool okBit = false;
        bool okWord = false;
        // The bit is a hex digit and the word number is decimal. The lookup uses type 2, since it
        // is the word that has to exist.
        const int bit = rest.right(1).toInt(&okBit, 16);
        const qint64 word = rest.left(dot).toLongLong(&okWord, 10);
        if (!okBit || !okWord || !lookupAt(base, 2, word))
            return refuse(tr("Reg addr error!"));
        request.area = base + QStringLiteral("xy");
        // Bits are numbered through the whole area, 16 to a word: D100.A becomes 100 * 16 + 10 =
        // 1610 in area "Dxy".
        request.address = int(word * 16 + bit);
        request.count = 1;
        return true;
    }

    QString device;
    QString rest;
    registerOfPLC *row = nullptr;
    // Two letters are tried before one, or SM10 would be taken as device S with the number "M10".
    // For SM and SD the number helps choose the row; a text that is no number counts as 0 here and
    // is refused by the conversion further down.
    const QString pair = name.left(2);
    if (name.size() >= 2) {
        if (pair == QLatin1String("SM") || pair == QLatin1String("SD"))
            row = lookupAt(pair, code, name.mid(2).toLongLong());
        else
            row = lookup(pair, code);
    }
    if (row) {
        device = pair;
        rest = name.mid(2);
    } else {
        device = name.left(1);
        rest = name.mid(1);
        int lookupCode = code;
        // Counters up to 199 are looked up by their word row even for DWORD. C10 then goes to area
        // "CV" with a count of 2, while C200 is looked up with code 4 and goes to "32CV".
        if (device == QLatin1String("C") && code == 4 && rest.toLongLong() <= 199)
            lookupCode = 2;
        if (device == QLatin1String("S") || device == QLatin1String("M") ||
            device == QLatin1String("X") || device == QLatin1String("Y")) {
            // The number is needed to choose the row, so the radix has to come from the device
            // letter, before a row is at hand.
            const int radix = tv::operand::deviceRadix(device);
            bool ok = false;
            const qint64 number = rest.toLongLong(&ok, radix);
            row = ok ? lookupAt(device, lookupCode, number) : nullptr;
            if (!ok)
                row = lookup(device, lookupCode); // the address check below names the fault
        } else {
            row = lookup(device, lookupCode);
        }
        // A constant may have a row of its own, but it is no place to write to.
        if (!row || isConstant(row->name()))
            return refuse(tr("Reg name or type error !"));
    }

    bool ok = false;
    // The digits are read in the row's radix: with radix 8 the text 17 is address 15, and 18 is
    // refused.
    const qint64 address = rest.toLongLong(&ok, row->radix());
    if (!ok)
        return refuse(tr("Reg addr error!"));
    request.area = device;
    // Clamped just to fit the field. The range check below uses the full 64-bit address, so a
    // clamped one does not stand in for the address the user typed.
    request.address = int(qBound<qint64>(INT_MIN, address, INT_MAX));
    if (code == 2) {
        if (!readValue(2, device, request))
            return false;
        if (device == QLatin1String("C"))
            request.area = QStringLiteral("CV");
        else if (device == QLatin1String("T"))
            request.area = QStringLiteral("TV");
        request.count = 1;
    } else if (code == 4) {
        if (!readValue(4, device, request))
            return false;
        // The area tells current values apart: a counter or timer written as a number goes to its
        // value area, not to its bit. FLOAT needs no case here, because readValue has refused it
        // for C and T.
        if (m_typeList->currentText() != QLatin1String("FLOAT")) {
            if (device == QLatin1String("C"))
                request.area = address > 199 ? QStringLiteral("32CV") : QStringLiteral("CV");
            else if (device == QLatin1String("T"))
                request.area = QStringLiteral("TV");
        }
        request.count = 2;
    }
    // A double word also takes the following address, so in a row that ends at 99 the address 99
    // is refused, as it would need 100. For "32CV" and "Z" just the address itself is checked.
    qint64 last = address;
    if (request.count == 2 && request.area != QLatin1String("32CV") &&
        request.area != QLatin1String("Z"))
        last = address + 1;
    if (address < row->first() || last > row->last())
        return refuse(tr("Reg addr out of range !"));
    return true;
}

// Handles digit groups such as K4M0, where the digit says how many sets of four bits are written,
// starting at the bit named after it. Area, count and address are filled before the value is read,
// and a false result means the user has been told why.
bool writeRegDlg::checkGroupRegister(Request &request)
{
    const QString name = m_nameList->currentText().toUpper();
    const int code = typeCode();
    if (name.isEmpty())
        return refuse(tr("Reg name is empty !"));
    // The shortest full form, such as K4M0, has four characters.
    if (name.size() < 4)
        return refuse(tr("Reg name error !"));
    const tv::operand::DigitGroup g = tv::operand::splitDigitGroup(name);
    const QString group = g.prefix;
    const QString rest = g.body;
    const int digit = g.digit;
    // Four bits to a digit: a word holds at most 4 digits and a double word at most 8. BIT is
    // refused, because a group is written as a number.
    if (code == 2) {
        if (digit < 1 || digit > 4)
            return refuse(tr("Reg name or type error !"));
    } else if (code == 4) {
        if (digit < 1 || digit > 8)
            return refuse(tr("Reg name error !"));
    } else {
        return refuse(tr("Reg name or type error !"));
    }
    // The digit checked above is no letter, so the letters are the body's.
    if (!tv::operand::isBitGroup(name))
        return refuse(tr("Reg name error !"));

    // As in checkRegister, a two-letter device is tried first and then a single letter, here with
    // type 1, since a group consists of bits.
    QString device = rest.left(2);
    registerOfPLC *row = lookup(device, 1);
    if (!row) {
        device = rest.left(1);
        if (device == QLatin1String("S") || device == QLatin1String("M") ||
            device == QLatin1String("X") || device == QLatin1String("Y")) {
            const int radix = tv::operand::deviceRadix(device);
            bool ok = false;
            const qint64 number = rest.mid(1).toLongLong(&ok, radix);
            // When the number cannot be read, the row is looked up by name alone, so that the
            // conversion below reports a wrong address rather than a wrong name.
            row = ok ? lookupAt(device, 1, number) : lookup(device, 1);
        } else {
            row = lookup(device, 1);
        }
    }
    if (!row)
        return refuse(tr("Reg name or type error !"));
    bool ok = false;
    const qint64 address = rest.mid(device.size()).toLongLong(&ok, row->radix());
    if (!ok)
        return refuse(tr("Reg addr error!"));
    if (address < row->first() || address > row->last())
        return refuse(tr("Reg addr out of range !"));
    request.area = group + device;
    // The count is in bits here: digit 4 gives 16 and digit 8 gives 32.
    request.count = digit * 4;
    request.address = int(address);
    if (code == 2)
        return readValue(2, device, request);
    if (m_typeList->currentText() != QLatin1String("FLOAT"))
        return readValue(4, device, request);
    // FLOAT for a group is checked here instead of in readValue, against one limit for both signs
    // and without a lower bound on the magnitude.
    bool okFloat = false;
    const float f = m_valueEdit->text().toFloat(&okFloat);
    if (!okFloat)
        return refuse(tr("Reg value error !"));
    if (f < -3.402823e+38f || f > 3.402823e+38f)
        return refuse(tr("Reg value out of range !"));
    std::memcpy(request.value, &f, 4);
    return true;
}

// ---- writing

void writeRegDlg::writeValue(const Request &request)
{
    // Monitoring decides the target: the controller while it is on, the simulator otherwise.
    unsigned char buffer[4];
    std::memcpy(buffer, request.value, 4);
    if (isMonitoring()) {
        if (specificPLC *plc = specificPLC::instance()) {
            plc->setData(request.area, request.address, request.count, buffer);
            // The key, for example "Dxy:1610", must be built exactly as in writeRefused. It is set
            // just for the controller, so a simulator write leaves a row without one.
            m_sentWrite = request.area + QLatin1Char(':') + QString::number(request.address);
        }
        return;
    }
    if (simulaterThread *sim = simulaterThread::instance())
        sim->writeDevice(request.area, request.address, request.count, buffer);
}

// On writes 1 in the lowest byte, and Off writes four zero bytes. Nothing is written or recorded
// when the check fails.
void writeRegDlg::onButtonClicked()
{
    Request request;
    if (!checkRegister(request))
        return;
    std::memset(request.value, 0, 4);
    request.value[0] = 1;
    writeValue(request);
    rememberRegName();
    addHistoryRow(QStringLiteral("1"));
}

void writeRegDlg::offButtonClicked()
{
    Request request;
    if (!checkRegister(request))
        return;
    std::memset(request.value, 0, 4);
    writeValue(request);
    rememberRegName();
    addHistoryRow(QStringLiteral("0"));
}

// Names in K form go to the group check, others to the register check. The history row gets the
// text as typed, not the converted bytes.
void writeRegDlg::setButtonClicked()
{
    Request request;
    const bool group = tv::operand::isKForm(m_nameList->currentText().toUpper());
    if (!(group ? checkGroupRegister(request) : checkRegister(request)))
        return;
    writeValue(request);
    rememberRegName();
    addHistoryRow(m_valueEdit->text());
}

// ---- history and name list

void writeRegDlg::addHistoryRow(const QString &value)
{
    // The newest write goes in at row 0, so the oldest of eight is row 7 and makes way first.
    if (m_history->rowCount() >= kMaxEntries)
        m_history->removeRow(kMaxEntries - 1);
    m_history->insertRow(0);
    auto *nameItem = new QTableWidgetItem(m_nameList->currentText().toUpper());
    // The write the controller has still to take, for a refusal to find its row.
    nameItem->setData(Qt::UserRole, m_sentWrite);
    // Cleared once stored, or a later simulator write would carry the key of this one.
    m_sentWrite.clear();
    m_history->setItem(0, 0, nameItem);
    m_history->setItem(0, 1, new QTableWidgetItem(m_typeList->currentText()));
    // The digits mean nothing without their radix: a row written in HEX comes back in HEX.
    auto *valueItem = new QTableWidgetItem(value);
    valueItem->setData(Qt::UserRole, m_hexButton->isChecked() ? 16 : 10);
    m_history->setItem(0, 2, valueItem);
}

void writeRegDlg::writeRefused(const QString &area, int address)
{
    // The newest row of that write leaves the history: the write did not happen.
    const QString key = area + QLatin1Char(':') + QString::number(address);
    QString name = area + QString::number(address);
    // Row 0 is the newest, so the first match is the right one. If the row has been cleared or
    // pushed out, the message names the area and address instead.
    for (int r = 0; r < m_history->rowCount(); ++r) {
        QTableWidgetItem *item = m_history->item(r, 0);
        if (item && item->data(Qt::UserRole).toString() == key) {
            name = item->text();
            m_history->removeRow(r);
            break;
        }
    }
    tv::ui::warning(this, tr("Write Error"),
                    tr("The write of %1 was refused (by the PLC, or as no frame of this PLC "
                       "carries it): it was not written.")
                        .arg(name),
                    tv::UserInteraction::Yes);
}

void writeRegDlg::clearButtonClicked()
{
    m_history->clearContents();
    m_history->setRowCount(0);
}

// Moves the current name to the top of the list, or adds it there, with the type now chosen.
// Signals are blocked, because the change of index would otherwise run regNameIndexChanged and set
// the type again in the middle of the move.
void writeRegDlg::rememberRegName()
{
    // Taken before the list changes, since removing entries can change the text in the edit field.
    const QString current = m_nameList->currentText();
    const bool blocked = m_nameList->blockSignals(true);
    const int found = m_nameList->findText(current, Qt::MatchFixedString);
    if (found == 0) {
        m_nameList->blockSignals(blocked);
        return;
    }
    if (found > 0)
        m_nameList->removeItem(found);
    // The old copy is gone by now. With eight entries left the last one drops out, so the
    // insertion brings the list back to eight.
    if (m_nameList->count() > kMaxEntries - 1)
        m_nameList->removeItem(kMaxEntries - 1);
    m_nameList->insertItem(0, current, m_typeList->currentIndex());
    m_nameList->setCurrentIndex(0);
    m_nameList->blockSignals(blocked);
}

// Puts a name from outside on top of the list and lets its type become the current one. A
// double-word request does not override FLOAT: both share one type code, so the caller's index 2
// cannot tell which was meant, and the user's earlier choice is kept.
void writeRegDlg::addRegName(const QString &name, int typeIndex)
{
    const bool blocked = m_nameList->blockSignals(true);
    const int found = m_nameList->findText(name, Qt::MatchFixedString);
    if (found == 0) {
        // A name already on top keeps its type, except that a double-word request changes BIT or
        // WORD to DWORD.
        if (typeIndex == 2 && m_typeList->currentIndex() != 3)
            m_typeList->setCurrentIndex(2);
        m_nameList->blockSignals(blocked);
        return;
    }
    int index = typeIndex;
    if (found > 0) {
        // The stored type is read before the entry is removed, as it goes with it.
        const QVariant stored = m_nameList->itemData(found);
        m_nameList->removeItem(found);
        if (typeIndex == 2 && stored.isValid() && stored.toInt() == 3)
            index = 3;
    }
    if (m_nameList->count() > kMaxEntries - 1)
        m_nameList->removeItem(kMaxEntries - 1);
    // Signals run again from here, so that choosing the new top entry also sets its type.
    m_nameList->blockSignals(blocked);
    m_nameList->insertItem(0, name, index);
    m_nameList->setCurrentIndex(0);
    // An entry put on top at index 0 of a list that already stood at 0 raises no change.
    regNameIndexChanged(0);
}

void writeRegDlg::setOperands(const QList<operandDevice *> &devices)
{
    specificPLC *plc = specificPLC::instance();
    // Added from last to first: each name goes on top, so the first operand ends up as the current
    // one.
    for (int i = devices.size() - 1; i >= 0; --i) {
        const operandDevice *d = devices.at(i);
        if (!d || isConstant(d->name) || d->name.startsWith(QLatin1Char('"')) || d->type == 64)
            continue;
        QString name;
        registerOfPLC *row = plc ? plc->findRegister(d->name, d->type) : nullptr;
        // Spells the number in the row's radix: 15 in a row of radix 8 reads as 17. Without such a
        // row a bit of D or SD is written with its bit in hex, so word 100 and bit 10 give D100.A,
        // and the rest is decimal.
        if (row && (row->radix() == 8 || row->radix() == 10 || row->radix() == 16))
            name = d->name + QString::number(d->number, row->radix()).toUpper();
        else if ((d->name == QLatin1String("D") || d->name == QLatin1String("SD")) && d->type == 1)
            name = d->name + QString::number(d->number) + QLatin1Char('.') +
                   QString::number(d->bit, 16).toUpper();
        else
            name = d->name + QString::number(d->number);
        // The position in the string is the type index: code 1 gives 0, 2 gives 1, 4 gives 2 and 8
        // gives 3.
        const int index = QStringLiteral("1248").indexOf(QString::number(d->type));
        addRegName(name, index);
    }
}

void writeRegDlg::setOperands(const QStringList &operands)
{
    // The editors hand over operand texts; each becomes a device record of the type
    // its register row gives (bit devices as bits, the rest as words).
    QList<operandDevice> records;
    QStringList groups;
    for (const QString &raw : operands) {
        const QString op = raw.trimmed().toUpper();
        operandDevice d;
        // An empty or quoted operand becomes a record named by a quote, which the other overload
        // skips.
        if (op.isEmpty() || op.startsWith(QLatin1Char('"'))) {
            d.name = QStringLiteral("\"");
            records << d;
            continue;
        }
        const tv::operand::DeviceText device = tv::operand::splitDevice(op);
        d.name = device.letters;
        const QString number = device.number;
        if (tv::operand::hasGroupShape(op)) {
            // A bit group (K4M0) goes in as it is written, as a word.
            d.name = op;
            d.type = 2;
            // A number of -1 with type 2 marks a group for the loop below, which then adds the
            // name as it stands instead of joining letters and number.
            d.number = -1;
            records << d;
            continue;
        }
        const int dot = number.indexOf(QLatin1Char('.'));
        // For D100.A the number is 100 and the bit 10.
        if (dot > 0) {
            d.number = number.left(dot).toInt();
            d.bit = number.mid(dot + 1).toInt(nullptr, 16);
            d.type = 1;
        } else {
            // A device that has both a bit row and a word row is taken as a word.
            const bool bitDevice = lookup(d.name, 1) && !lookup(d.name, 2);
            d.type = bitDevice ? 1 : 2;
            registerOfPLC *row = lookup(d.name, d.type);
            d.number = number.toInt(nullptr, row ? row->radix() : 10);
        }
        records << d;
    }
    // Backwards again, one record at a time, so that groups and plain devices keep their order and
    // the first operand ends on top.
    for (int i = records.size() - 1; i >= 0; --i) {
        const operandDevice &d = records.at(i);
        if (d.number == -1 && d.type == 2) {
            addRegName(d.name, 1);
            continue;
        }
        // The pointer may be taken because records no longer changes, and the called overload just
        // reads through it.
        QList<operandDevice *> one{const_cast<operandDevice *>(&d)};
        setOperands(one);
    }
}

// A data type text other than the three tested here counts as BIT.
void writeRegDlg::setRegister(const QString &name, const QString &dataType, int radix)
{
    int index = 0;
    if (dataType == QLatin1String("WORD"))
        index = 1;
    else if (dataType == QLatin1String("DWORD"))
        index = 2;
    else if (dataType == QLatin1String("FLOAT"))
        index = 3;
    addRegName(name, index);
    // The caller shows the register in this type: a name already on top keeps no type of
    // its own (a value typed for a FLOAT row must not be written as a word).
    if (m_typeList->currentIndex() != index)
        m_typeList->setCurrentIndex(index);
    // Any radix other than 16 selects decimal.
    if (radix == 16)
        m_hexButton->setChecked(true);
    else
        m_decButton->setChecked(true);
}

// Brings a name from the history to the top without running the handlers. The caller sets the type
// afterwards, since a name already on top is left with the type it has.
void writeRegDlg::selectHistoryName(const QString &name, int typeIndex)
{
    const bool blocked = m_nameList->blockSignals(true);
    const int found = m_nameList->findText(name, Qt::MatchFixedString);
    if (found == 0) {
        m_nameList->blockSignals(blocked);
        return;
    }
    if (found > 0)
        m_nameList->removeItem(found);
    while (m_nameList->count() > kMaxEntries - 1)
        m_nameList->removeItem(m_nameList->count() - 1);
    m_nameList->insertItem(0, name, typeIndex);
    m_nameList->setCurrentIndex(0);
    m_nameList->blockSignals(blocked);
}

void writeRegDlg::selectDataType(const QString &type)
{
    if (m_typeList->currentText() != type)
        m_typeList->setCurrentIndex(m_typeList->findText(type));
}

void writeRegDlg::onTableCurrentChange(int row, int column)
{
    Q_UNUSED(column)
    if (row < 0 || row >= m_history->rowCount())
        return;
    // A cell without an item reads as an empty text.
    const auto cell = [this, row](int c) {
        const QTableWidgetItem *item = m_history->item(row, c);
        return item ? item->text() : QString();
    };
    const QString name = cell(0);
    const QString type = cell(1);
    const QString value = cell(2);
    // The name goes first: the type change that follows is then stored with this name by
    // dataTypeIndexChanged and not with the one shown before.
    selectHistoryName(name, m_typeList->findText(type));
    selectDataType(type);
    if (type == QLatin1String("BIT"))
        return;
    // The radix first: switching it converts the text the field holds.
    const QTableWidgetItem *valueItem = m_history->item(row, 2);
    // addHistoryRow stored 16 or 10 with the value. Another number leaves the radix as it is.
    const int radix = valueItem ? valueItem->data(Qt::UserRole).toInt() : 0;
    if (radix == 16 && m_hexButton->isEnabled())
        m_hexButton->setChecked(true);
    else if (radix == 10)
        m_decButton->setChecked(true);
    // Set last, as the stored digits already are in the row's radix and must not be converted.
    m_valueEdit->setText(value);
}

// ---- type, radix and entry

void writeRegDlg::dataTypeIndexChanged(const QString &type)
{
    // Fits the dialog to the type. The radix slots call this as well, so that the range text
    // follows a switch between decimal and hex.
    m_valueEdit->setFocus();
    if (type == QLatin1String("BIT")) {
        m_rangeText->setText(QStringLiteral("On / Off"));
        m_bitRow->show();
        m_valueRow->hide();
    } else if (type == QLatin1String("WORD") || type == QLatin1String("DWORD")) {
        m_bitRow->hide();
        m_valueRow->show();
        m_decButton->setEnabled(true);
        m_hexButton->setEnabled(true);
        const int row = type == QLatin1String("WORD") ? 0 : 1;
        m_rangeText->setText(valueRangeTexts[row][m_hexButton->isChecked() ? 1 : 0]);
    } else {
        m_bitRow->hide();
        m_valueRow->show();
        // FLOAT is entered in decimal form. If HEX was on, this runs decimalBtnClicked, which
        // calls back here; that nested call finds DEC already checked and goes no deeper.
        m_decButton->setChecked(true);
        m_decButton->setEnabled(false);
        m_hexButton->setEnabled(false);
        m_rangeText->setText(valueRangeTexts[2][0] + QLatin1Char('\n') + valueRangeTexts[2][1]);
    }
    // The current name remembers the type chosen for it.
    const int current = m_nameList->currentIndex();
    // An editable list keeps its index while another name is being typed. Without the comparison
    // of texts, the type would be stored with the old entry.
    if (current >= 0 && m_nameList->itemText(current) == m_nameList->currentText())
        m_nameList->setItemData(current, m_typeList->currentIndex());
}

// Both buttons report a switch, so the one being turned off is ignored. The text is then read as
// hex and rewritten as a signed number: FFFF becomes -1 for WORD, and FFFFFFFF becomes -1 for the
// other types. A text that is no hex number stays.
void writeRegDlg::decimalBtnClicked(bool checked)
{
    if (!checked)
        return;
    m_valueEdit->setValidator(m_decValidator);
    dataTypeIndexChanged(m_typeList->currentText());
    const QString value = m_valueEdit->text();
    bool ok = false;
    if (m_typeList->currentText() == QLatin1String("WORD")) {
        const ushort v = value.toUShort(&ok, 16);
        if (ok)
            m_valueEdit->setText(QString::number(qint16(v)));
    } else {
        const uint v = value.toUInt(&ok, 16);
        if (ok)
            m_valueEdit->setText(QString::number(qint32(v)));
    }
}

// The reverse of decimalBtnClicked. A negative number is cut to the width of the type first: -1
// gives ffff for WORD and ffffffff otherwise, which onInputValueChanged then puts in capitals. A
// text that is no decimal integer stays as it is.
void writeRegDlg::hexadeciBtnClicked(bool checked)
{
    if (!checked)
        return;
    m_valueEdit->setValidator(m_hexValidator);
    dataTypeIndexChanged(m_typeList->currentText());
    bool ok = false;
    const int v = m_valueEdit->text().toInt(&ok, 10);
    if (!ok)
        return;
    if (v >= 0)
        m_valueEdit->setText(QString::number(v, 16));
    else if (m_typeList->currentText() == QLatin1String("WORD"))
        m_valueEdit->setText(QString::number(quint16(v), 16));
    else
        m_valueEdit->setText(QString::number(quint32(v), 16));
}

// Setting the text calls this again, but the text is in capitals by then, so it ends there.
void writeRegDlg::onInputValueChanged(const QString &value)
{
    const QString upper = value.toUpper();
    if (upper != value)
        m_valueEdit->setText(upper);
}

void writeRegDlg::regNameEditTextChanged(const QString &value)
{
    const QString upper = value.toUpper();
    if (upper == value || !m_nameList->lineEdit())
        return;
    QLineEdit *edit = m_nameList->lineEdit();
    // setText moves the cursor to the end, so its place is kept and restored; otherwise typing in
    // the middle of a name would jump.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

void writeRegDlg::regNameIndexChanged(int index)
{
    // The index is negative when the list has no current entry. A name without a stored type
    // counts as BIT.
    if (index < 0)
        return;
    const QVariant stored = m_nameList->itemData(index);
    m_typeList->setCurrentIndex(stored.isValid() ? stored.toInt() : 0);
}

// Corrects a type that cannot fit the name and tells whether it did. D100 under BIT becomes WORD,
// and M0 under WORD becomes BIT, while D100 under DWORD stays. C and T are accepted either way.
bool writeRegDlg::typeFollowsName()
{
    const QString name = m_nameList->currentText().toUpper();
    const bool bit = m_typeList->currentText() == QLatin1String("BIT");
    if (bit && !isBitName(name, true)) {
        m_typeList->setCurrentIndex(1);
        return true;
    }
    if (!bit && isBitName(name, false)) {
        m_typeList->setCurrentIndex(0);
        return true;
    }
    return false;
}

bool writeRegDlg::eventFilter(QObject *watched, QEvent *event)
{
    const bool nameField = watched == m_nameList || watched == m_nameList->lineEdit();
    // A name left with Tab or a click elsewhere is a name entered as with Return: On, Off
    // and Set must not act on the type of the name before.
    if (nameField && event->type() == QEvent::FocusOut) {
        // Opening the list's popup or switching to another window is not leaving the field, and
        // the name may still be unfinished then.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !m_nameList->currentText().isEmpty())
            typeFollowsName();
        return baseDlg::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return baseDlg::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return baseDlg::eventFilter(watched, event);
    // Return in the value field acts as Set. The event ends here, so the dialog does not act on
    // the key as well.
    if (watched == m_valueEdit) {
        setButtonClicked();
        return true;
    }
    if (nameField) {
        // A corrected type ends the key press here. Otherwise the key goes on to the base class,
        // after the focus has moved to the value field for types that have one.
        if (typeFollowsName()) {
            m_valueEdit->setFocus();
            return true;
        }
        if (m_typeList->currentText() != QLatin1String("BIT"))
            m_valueEdit->setFocus();
    }
    return baseDlg::eventFilter(watched, event);
}
