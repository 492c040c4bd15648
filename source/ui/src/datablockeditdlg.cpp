/*
 * Asks for one kind of soft component, an address range, a data type, a number base and a value to
 * be set in a batch. The choice of kind drives the data type buttons, and these in turn enable or
 * disable the Decimal and Hexadecimal buttons. Switching the base rewrites the value already
 * typed. onConfirm checks the whole entry and stores the range before it accepts, so getInputData
 * has a valid range to give only after the dialog was accepted.
 */
#include "datablockeditdlg.h"

#include "datablockrules.h"

#include "userinteraction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

QRadioButton *radio(const QString &text, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    b->setFixedHeight(20);
    return b;
}

const QString kDecimalPattern = QStringLiteral("[0-9\\+-.Ee]+$");
const QString kHexPattern = QStringLiteral("[0-9a-fA-F\\-]+$");

} // namespace

dataBlockEditDlg::dataBlockEditDlg(QWidget *parent)
    : baseDlg(QObject::tr("Soft Component Input"), parent)
{
    setFixedWidth(300);
    setStyleSheet(QStringLiteral("QLineEdit{background-color: white;}"));
    auto *layout = new QVBoxLayout(this);

    auto *kindRow = new QHBoxLayout;
    auto *kindLabel = new QLabel(QObject::tr("Soft Component:"), this);
    kindLabel->setFixedSize(110, 20);
    m_kind = new QComboBox(this);
    m_kind->setFixedSize(100, 20);
    // The blank first entry stands for "nothing chosen yet"; onConfirm refuses index 0. The
    // numbers allowed for the other entries come from lastNumberOf, so a kind added here needs a
    // limit there.
    m_kind->addItems({QString(), QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("T"),
                      QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("R")});
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(m_kind);
    kindRow->addStretch();
    layout->addLayout(kindRow);

    auto *range = new QGroupBox(QObject::tr("Rang"), this);
    auto *grid = new QGridLayout(range);
    grid->setSpacing(0);
    m_all = new QRadioButton(QObject::tr("All"), range);
    m_address = new QRadioButton(QObject::tr("Address"), range);
    auto *rangeGroup = new QButtonGroup(this);
    rangeGroup->addButton(m_all);
    rangeGroup->addButton(m_address);
    // No signal is connected yet, so onAllRadioButtonChanged does not run for this. The address
    // fields are therefore disabled by hand in the loop below to match "All".
    m_all->setChecked(true);
    auto *digits = new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), this);
    m_start = new QLineEdit(range);
    m_end = new QLineEdit(range);
    for (QLineEdit *e : {m_start, m_end}) {
        e->setFixedSize(80, 20);
        e->setValidator(digits);
        e->setEnabled(false);
    }
    grid->addWidget(m_all, 0, 0, 1, 4);
    grid->addWidget(m_address, 1, 0, 1, 4);
    grid->addWidget(m_start, 1, 4, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("~"), range), 1, 8);
    grid->addWidget(m_end, 1, 9, 1, 4);
    layout->addWidget(range);

    auto *valueBox = new QGroupBox(QObject::tr("Soft Component Value"), this);
    auto *valueLayout = new QVBoxLayout(valueBox);
    auto *buttons = new QHBoxLayout;
    auto *types = new QVBoxLayout;
    auto *scales = new QVBoxLayout;
    types->setSpacing(0);
    types->setContentsMargins(0, 0, 0, 0);
    scales->setSpacing(0);
    scales->setContentsMargins(0, 0, 0, 0);
    m_bit = radio(QStringLiteral("BIT"), valueBox);
    m_word = radio(QStringLiteral("WORD"), valueBox);
    m_dword = radio(QStringLiteral("DWORD"), valueBox);
    m_float = radio(QStringLiteral("FLOAT"), valueBox);
    // All six radio buttons of this box have the same parent, and Qt would treat them as one
    // exclusive set. The two button groups keep them apart; without them, choosing Decimal would
    // uncheck WORD.
    auto *typeGroup = new QButtonGroup(this);
    for (QRadioButton *b : {m_bit, m_word, m_dword, m_float}) {
        typeGroup->addButton(b);
        types->addWidget(b);
    }
    // WORD and Decimal are set before the connections are made. The handlers do not run, and the
    // enabled base buttons already match this start state.
    m_word->setChecked(true);
    m_decimal = radio(QObject::tr("Decimal"), valueBox);
    m_hexadecimal = radio(QObject::tr("Hexadecimal"), valueBox);
    auto *scaleGroup = new QButtonGroup(this);
    scaleGroup->addButton(m_decimal);
    scaleGroup->addButton(m_hexadecimal);
    scales->addWidget(m_decimal);
    scales->addWidget(m_hexadecimal);
    scales->addStretch();
    m_decimal->setChecked(true);
    buttons->addLayout(types);
    buttons->addLayout(scales);
    valueLayout->addLayout(buttons);
    m_value = new QLineEdit(valueBox);
    m_value->setFixedHeight(20);
    m_value->setValidator(new QRegExpValidator(QRegExp(kDecimalPattern), m_value));
    valueLayout->addWidget(m_value);
    valueLayout->addWidget(new QLabel(
        QObject::tr("Batch set the set soft component values\nin all imported soft components."),
        valueBox));
    layout->addWidget(valueBox);

    auto *bottom = new QHBoxLayout;
    bottom->addSpacing(200);
    auto *confirm = new QPushButton(QObject::tr("Confirm"), this);
    auto *cancel = new QPushButton(QObject::tr("Cancel"), this);
    bottom->addWidget(confirm);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(m_kind, &QComboBox::currentTextChanged, this, &dataBlockEditDlg::onRegTypeChanged);
    connect(m_all, &QRadioButton::toggled, this, &dataBlockEditDlg::onAllRadioButtonChanged);
    connect(m_bit, &QRadioButton::toggled, this, &dataBlockEditDlg::onBitButtonToggled);
    connect(m_word, &QRadioButton::toggled, this, &dataBlockEditDlg::onWordButtonToggled);
    connect(m_dword, &QRadioButton::toggled, this, &dataBlockEditDlg::onDwordButtonToggled);
    connect(m_float, &QRadioButton::toggled, this, &dataBlockEditDlg::onFloatButtonToggled);
    connect(m_decimal, &QRadioButton::toggled, this, &dataBlockEditDlg::on10ButtonToggled);
    connect(m_hexadecimal, &QRadioButton::toggled, this, &dataBlockEditDlg::on16ButtonToggled);
    connect(confirm, &QPushButton::clicked, this, &dataBlockEditDlg::onConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

dataBlockEditDlg::~dataBlockEditDlg() = default;

// Gives the highest address of a kind; the lowest is 0 for each of them. C, for example, runs from
// 0 to 199. An unknown kind gives -1, below any valid address.
int dataBlockEditDlg::lastNumberOf(const QString &kind)
{
    if (kind == QLatin1String("M"))
        return 7679;
    if (kind == QLatin1String("S"))
        return 4095;
    if (kind == QLatin1String("T"))
        return 511;
    if (kind == QLatin1String("C"))
        return 199;
    if (kind == QLatin1String("D"))
        return 7999;
    if (kind == QLatin1String("R"))
        return 32767;
    return -1;
}

// The start and end are the numbers stored by the last successful onConfirm, while the other
// values are read from the widgets as they stand now.
void dataBlockEditDlg::getInputData(QString &registerKind, QString &dataType, QString &scale,
                                    int &start, int &end, QString &value) const
{
    registerKind = m_kind->currentText();
    dataType = m_bit->isChecked()     ? QStringLiteral("BIT")
               : m_dword->isChecked() ? QStringLiteral("DWORD")
               : m_float->isChecked() ? QStringLiteral("FLOAT")
                                      : QStringLiteral("WORD");
    // The base is handed over as the translated button label, so a caller that compares it must
    // use the same translation.
    scale = m_hexadecimal->isChecked() ? m_hexadecimal->text() : m_decimal->text();
    start = m_startNumber;
    end = m_endNumber;
    value = m_value->text();
}

// Each new kind resets the data type. M and S are set to BIT and lock the other three types; the
// remaining kinds are set to WORD and lock BIT. Going from D with FLOAT to R therefore ends at
// WORD again. The setChecked calls also run the toggle handlers, which bring the base buttons into
// line.
void dataBlockEditDlg::onRegTypeChanged(const QString &sReg)
{
    // The blank entry leaves the buttons as the last kind set them; onConfirm refuses it anyway.
    if (sReg.isEmpty())
        return;
    const bool bitKind = sReg == QLatin1String("M") || sReg == QLatin1String("S");
    if (bitKind) {
        m_bit->setEnabled(true);
        m_bit->setChecked(true);
    } else {
        m_word->setEnabled(true);
        m_word->setChecked(true);
        m_bit->setEnabled(false);
    }
    m_word->setEnabled(!bitKind);
    m_dword->setEnabled(!bitKind);
    m_float->setEnabled(!bitKind);
}

void dataBlockEditDlg::onAllRadioButtonChanged(bool checked)
{
    m_start->setEnabled(!checked);
    m_end->setEnabled(!checked);
}

// Disabling does not change which base is checked: Hexadecimal can stay checked under BIT or
// FLOAT. onConfirm allows for that when it picks the base.
void dataBlockEditDlg::setScaleEnabled(bool enabled)
{
    m_decimal->setEnabled(enabled);
    m_hexadecimal->setEnabled(enabled);
}

void dataBlockEditDlg::onBitButtonToggled(bool checked)
{
    // A change of type sends toggled twice, once from the button left and once from the one
    // chosen. Acting on the checked one alone makes the result independent of their order.
    if (checked)
        setScaleEnabled(false);
}

void dataBlockEditDlg::onWordButtonToggled(bool checked)
{
    if (checked)
        setScaleEnabled(true);
}

void dataBlockEditDlg::onDwordButtonToggled(bool checked)
{
    if (checked)
        setScaleEnabled(true);
}

void dataBlockEditDlg::onFloatButtonToggled(bool checked)
{
    if (checked)
        setScaleEnabled(false);
}

// Reads the old text as hexadecimal and writes it back in decimal. Text that does not parse is
// left as it is, and onConfirm judges it later.
void dataBlockEditDlg::on10ButtonToggled(bool checked)
{
    if (!checked)
        return;
    m_value->setValidator(new QRegExpValidator(QRegExp(kDecimalPattern), m_value));
    bool ok = false;
    const QString text = m_value->text();
    if (m_word->isChecked()) {
        // A word is read without a sign, so "ffff" becomes 65535.
        const ushort u = text.toUShort(&ok, 16);
        if (ok)
            m_value->setText(QString::number(u));
    } else {
        // The table's form of a negative double word ("-1"), or its bit pattern typed.
        qint32 v = text.toInt(&ok, 16);
        // "ffffffff" is beyond the signed range and fails the first reading. Read unsigned it is
        // 4294967295, which as a signed 32-bit number is -1.
        if (!ok)
            v = qint32(text.toUInt(&ok, 16));
        if (ok)
            m_value->setText(QString::number(v));
    }
}

// Reads the old text as a decimal integer and writes it back in hexadecimal. A fraction such as
// "1.5" does not parse and stays unchanged.
void dataBlockEditDlg::on16ButtonToggled(bool checked)
{
    if (!checked)
        return;
    m_value->setValidator(new QRegExpValidator(QRegExp(kHexPattern), m_value));
    bool ok = false;
    const int v = m_value->text().toInt(&ok, 10);
    if (!ok)
        return;
    // A negative word becomes its pattern (the table takes 0 to ffff); a negative double
    // word keeps its sign, as the table reads and shows it: its pattern lies beyond the
    // signed range the table and the download take.
    if (v < 0)
        m_value->setText(m_word->isChecked() ? QString::number(quint16(v), 16)
                                             : QLatin1Char('-') + QString::number(-qint64(v), 16));
    else
        m_value->setText(QString::number(v, 16));
}

void dataBlockEditDlg::refuse(const QString &message)
{
    tv::ui::warning(this, QObject::tr("Warning"), message, QMessageBox::Yes);
}

// Each failed check shows its message and returns, which leaves the dialog open with the input
// intact for correction.
void dataBlockEditDlg::onConfirm()
{
    const QString kind = m_kind->currentText();
    if (m_kind->currentIndex() <= 0) {
        refuse(QObject::tr("No soft components selected !"));
        return;
    }
    // The blank entry was refused above, so the kind is a listed one and the limit is not -1.
    const int last = lastNumberOf(kind);
    int start = 0;
    int end = last;
    if (!m_all->isChecked()) {
        bool ok = false;
        start = m_start->text().toInt(&ok, 10);
        // An empty field fails here, and so does a number too large for an int.
        if (!ok) {
            refuse(QObject::tr("Invalid starting address !"));
            return;
        }
        end = m_end->text().toInt(&ok, 10);
        if (!ok) {
            refuse(QObject::tr("Invalid ending address !"));
            return;
        }
        if (end < start) {
            refuse(QObject::tr("Invalid address !"));
            return;
        }
        // The end is known not to lie below the start, so testing the start against 0 and the end
        // against the limit covers the whole range. For C, 190 to 200 is refused because 200 is
        // above 199.
        if (start < 0 || end > last) {
            refuse(QObject::tr("Address out of range !"));
            return;
        }
    }
    // The value goes into every row as typed there: the table's own check of a Value
    // cell judges it, so no row is written that the table (and the download) would not take.
    const QString type = m_bit->isChecked()     ? QStringLiteral("BIT")
                         : m_dword->isChecked() ? QStringLiteral("DWORD")
                         : m_float->isChecked() ? QStringLiteral("FLOAT")
                                                : QStringLiteral("WORD");
    // Hexadecimal counts for WORD and DWORD alone. It may still be checked from before a change to
    // BIT or FLOAT, whose values are checked in base 10.
    const bool hex = m_hexadecimal->isChecked() && (m_word->isChecked() || m_dword->isChecked());
    if (!tv::datablock::checkValue(m_value->text(), type, hex ? 16 : 10)) {
        refuse(QObject::tr("Invalid soft components value !"));
        return;
    }
    // Stored only once all checks have passed, so a refused entry never changes the range that
    // getInputData returns.
    m_startNumber = start;
    m_endNumber = end;
    accept();
}
