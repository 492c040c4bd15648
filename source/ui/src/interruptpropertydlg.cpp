/*
 * Lets the user edit the name and the four-character code of an interrupt. The preview label is
 * the working state: each choice of kind, number, edge or period rewrites its text, and code()
 * reads the code back from its last four characters. The owner first passes in the present values
 * with setOldName and setInterruptKind, which selects the matching controls. confirmSlot compares
 * the entry with those old values, asks through checkRepeatName whether a changed name or code is
 * taken, and only then accepts; applyToProgram gives the result as one text.
 */
#include "interruptpropertydlg.h"

#include "userinteraction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSpinBox>

namespace {

// These serve as object names of the radio buttons and are never translated, so comparing kinds
// works in every language. The visible captions are translated separately.
const char *const kNotSet = "Not set";
const char *const kInput = "Input";
const char *const kTimer = "Timer";
const char *const kCounter = "Counter";
const char *const kAnalog = "Analog";

// Pads with a zero, so 5 gives "05" and a timer code keeps its four characters. A value above 99
// would give three digits and shift what code() cuts out.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A digit of the code; anything else reads as 0.
int digitAt(const QString &code, int at)
{
    // The position must lie within the text; the callers check for a length of four first.
    const QChar c = code.at(at);
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

InterruptPropertyDlg::InterruptPropertyDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
{
    // Everything is placed by hand for this size: the boxes are 285 wide with 20 on either side,
    // which makes 325.
    setFixedSize(325, 335);

    auto *nameBox = new QGroupBox(tr("Interrupt Name"), this);
    nameBox->setGeometry(20, 10, 285, 60);
    m_name = new QLineEdit(nameBox);
    // Above the 20 characters confirmSlot accepts, so a name of 21 to 24 can be typed and gets its
    // warning there.
    m_name->setMaxLength(24);
    // Refuses the backslash, the space and : * < > | " ? / while typing. An empty field can still
    // occur during editing and is handled in confirmSlot.
    m_name->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[^\\\\:*<>|\"?/ ]+$"), Qt::CaseSensitive), m_name));
    auto *nameLayout = new QHBoxLayout(nameBox);
    nameLayout->addWidget(m_name);

    auto *typeBox = new QGroupBox(tr("Interrupt Type"), this);
    typeBox->setGeometry(20, 80, 285, 90);
    auto *typeGrid = new QGridLayout(typeBox);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    // The ids only follow the order of this table; the kind is told by the object name, so rows
    // may be reordered.
    const struct
    {
        const char *name;
        const char *text;
        int row, column;
    } kinds[] = {{kNotSet, QT_TR_NOOP("Not set"), 0, 0},
                 {kInput, QT_TR_NOOP("Input"), 0, 1},
                 {kTimer, QT_TR_NOOP("Timer"), 0, 2},
                 {kCounter, QT_TR_NOOP("Counter"), 1, 0},
                 {kAnalog, QT_TR_NOOP("Analog"), 1, 2}};
    int id = 0;
    for (const auto &k : kinds) {
        auto *radio = new QRadioButton(tr(k.text), typeBox);
        radio->setObjectName(QLatin1String(k.name));
        m_kinds->addButton(radio, id++);
        typeGrid->addWidget(radio, k.row, k.column);
    }
    kindButton(QLatin1String(kNotSet))->setChecked(true);

    m_detail = new QGroupBox(tr("Input Interrupt"), this);
    m_detail->setGeometry(20, 180, 285, 110);
    m_number = new QComboBox(m_detail);
    m_number->setGeometry(15, 25, 110, 25);
    m_edge = new QComboBox(m_detail);
    m_edge->setGeometry(150, 25, 115, 25);
    m_edge->addItems({tr("Falling edge"), tr("Rising edge")});
    // Takes the same place as the edge box; buttonGroupSlot shows at most one of the two. The
    // range starts at 1 because setInterruptKind reads a timer code ending in 00 as "Not set".
    m_period = new QSpinBox(m_detail);
    m_period->setGeometry(150, 25, 95, 25);
    m_period->setRange(1, 99);
    m_period->hide();
    m_unit = new QLabel(QStringLiteral("ms"), m_detail);
    m_unit->setGeometry(250, 25, 30, 25);
    m_unit->hide();
    auto *previewBox = new QGroupBox(m_detail);
    previewBox->setGeometry(25, 60, 240, 40);
    m_preview = new QLabel(previewBox);
    m_preview->setAlignment(Qt::AlignCenter);
    auto *previewLayout = new QHBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    for (int n = 0; n < 6; ++n)
        m_number->addItem(QStringLiteral("X0%1").arg(n));
    setPreview(tr("Falling edge") + QLatin1Char(' ') + tr("interrupt") + QStringLiteral(" I000"));

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setGeometry(165, 300, 60, 25);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setGeometry(235, 300, 60, 25);

    connect(m_ok, &QPushButton::clicked, this, &InterruptPropertyDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    // Reports clicks only, not setChecked, so setInterruptKind has to call the slot itself.
    connect(m_kinds, &QButtonGroup::idClicked, this, &InterruptPropertyDlg::buttonGroupSlot);
    connect(m_number, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        // A combo box reports -1 when it has no current item, and no code can be formed from that.
        if (i >= 0)
            numBoxChanged(m_number->itemText(i));
    });
    connect(m_edge, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0)
            edgeBoxChanged(m_edge->itemText(i));
    });
    connect(m_period, qOverload<int>(&QSpinBox::valueChanged), this,
            &InterruptPropertyDlg::spinBoxChanged);
}

InterruptPropertyDlg::~InterruptPropertyDlg() = default;

// Null for an unknown name; the callers in this file pass the names from the constants above,
// which all have a button.
QRadioButton *InterruptPropertyDlg::kindButton(const QString &objectName) const
{
    for (QAbstractButton *b : m_kinds->buttons())
        if (b->objectName() == objectName)
            return qobject_cast<QRadioButton *>(b);
    return nullptr;
}

QString InterruptPropertyDlg::checkedKind() const
{
    QAbstractButton *b = m_kinds->checkedButton();
    return b ? b->objectName() : QString();
}

QString InterruptPropertyDlg::previewText() const
{
    return m_preview->text();
}

void InterruptPropertyDlg::setPreview(const QString &text)
{
    m_preview->setText(text);
}

// Relies on the preview ending in the code: "Timer Interrupt I650" gives "I650". For "Not set" the
// tail is ordinary text, so callers check the kind first.
QString InterruptPropertyDlg::code() const
{
    return m_preview->text().right(4);
}

// Selects from the fifth character on, so that typing keeps the first four: in a name of seven
// characters the last three are selected.
void InterruptPropertyDlg::setOldName(const QString &name)
{
    m_oldName = name;
    m_name->setText(name);
    m_name->setSelection(4, name.size() - 4);
}

// Works out the kind from the digits: I301 is input 3 with edge 1, I650 a timer I6 with period 50,
// I020 a counter, I930 analog. A text that is not "I" plus three characters is still stored as the
// old code, but leaves the controls as they are.
void InterruptPropertyDlg::setInterruptKind(const QString &code)
{
    m_oldCode = code;
    if (!code.startsWith(QLatin1Char('I')) || code.size() != 4)
        return;
    const int a = digitAt(code, 1), b = digitAt(code, 2), c = digitAt(code, 3);
    const int bc = b * 10 + c;
    QString kind;
    if (a <= 5) {
        // Tested before the input case, since I010 to I060 would also pass as inputs with edge 0.
        if (a == 0 && b >= 1 && b <= 6) {
            kind = QLatin1String(kCounter);
        } else if (c <= 1) {
            kind = QLatin1String(kInput);
            m_edge->setCurrentIndex(c);
        }
    } else if (a >= 6 && a <= 8) {
        if (bc != 0) {
            kind = QLatin1String(kTimer);
            m_period->setValue(bc);
        } else {
            kind = QLatin1String(kNotSet);
        }
    } else if (a == 9 && b <= 5) {
        kind = QLatin1String(kAnalog);
    } else {
        kind = QLatin1String(kNotSet);
    }
    // Without a match, as for I105, the button checked before stays checked.
    if (!kind.isEmpty())
        kindButton(kind)->setChecked(true);
    // Has to come last: setting the edge or period above already rewrote the preview from the list
    // and title of the previous kind, and this call rebuilds all three.
    buttonGroupSlot(0);
}

// Rebuilds the number list, the visible fields, the preview and the title for the checked kind.
// The id is ignored. Clicking a kind again also returns the list to the old code's choice.
void InterruptPropertyDlg::buttonGroupSlot(int)
{
    // The list's choice comes from the old code's digits.
    const int a = m_oldCode.size() == 4 ? digitAt(m_oldCode, 1) : 0;
    // The digits are used whatever kind the old code had: after I650, choosing Analog starts at
    // I950. A digit outside the new list falls back to its first entry.
    const int b = m_oldCode.size() == 4 ? digitAt(m_oldCode, 2) : 0;
    // Filling the list would otherwise call numBoxChanged, which tells the kind by the title, and
    // the title is still the previous one until the end of this method.
    const QSignalBlocker block(m_number);
    m_number->clear();
    m_number->show();
    const QString kind = checkedKind();
    QString title;
    if (kind == QLatin1String(kNotSet)) {
        m_number->hide();
        m_edge->hide();
        m_period->hide();
        m_unit->hide();
        setPreview(tr("Not set interrupt"));
    } else if (kind == QLatin1String(kInput)) {
        title = tr("Input Interrupt");
        for (int n = 0; n < 6; ++n)
            m_number->addItem(QStringLiteral("X0%1").arg(n));
        m_number->setCurrentIndex(a <= 5 ? a : 0);
        m_edge->show();
        m_period->hide();
        m_unit->hide();
        // The list index equals the input's digit: X03 with the rising edge gives I301.
        setPreview(m_edge->currentText() + tr(" interrupt") + QStringLiteral(" I") +
                   QString::number(m_number->currentIndex()) + QLatin1Char('0') +
                   QString::number(m_edge->currentIndex()));
    } else if (kind == QLatin1String(kTimer)) {
        title = tr("Timer Interrupt");
        m_number->addItems({QStringLiteral("I6"), QStringLiteral("I7"), QStringLiteral("I8")});
        m_number->setCurrentIndex(a >= 6 && a <= 8 ? a - 6 : 0);
        m_edge->hide();
        m_period->show();
        m_unit->show();
        setPreview(title + QLatin1Char(' ') + m_number->currentText() +
                   twoDigits(m_period->value()));
    } else if (kind == QLatin1String(kCounter)) {
        title = tr("Counter Interrupt");
        // The list starts at 1, hence the index b - 1. The last 0 is added separately because arg
        // would read "%10" as place marker 10.
        for (int n = 1; n <= 6; ++n)
            m_number->addItem(QStringLiteral("I0%1").arg(n) + QLatin1Char('0'));
        m_number->setCurrentIndex(b >= 1 && b <= 6 ? b - 1 : 0);
        m_edge->hide();
        m_period->hide();
        m_unit->hide();
        setPreview(tr("High-speed counter interrupt") + QLatin1Char(' ') + m_number->currentText());
    } else if (kind == QLatin1String(kAnalog)) {
        title = tr("Analog Interrupt");
        for (int n = 0; n <= 5; ++n)
            m_number->addItem(QStringLiteral("I9%1").arg(n) + QLatin1Char('0'));
        m_number->setCurrentIndex(b <= 5 ? b : 0);
        m_edge->hide();
        m_period->hide();
        m_unit->hide();
        setPreview(tr("Analog quantity interrupt") + QLatin1Char(' ') + m_number->currentText());
    }
    // More than a caption: numBoxChanged tells the kind by this text and spinBoxChanged copies it
    // into the preview.
    m_detail->setTitle(title);
}

// The comparisons need the same translated titles that buttonGroupSlot sets, and translations that
// differ between the kinds. For an input, mid(2) turns "X03" into "3".
void InterruptPropertyDlg::numBoxChanged(QString text)
{
    const QString title = m_detail->title();
    if (title == tr("Input Interrupt"))
        setPreview(m_edge->currentText() + tr(" interrupt") + QStringLiteral(" I") + text.mid(2) +
                   QLatin1Char('0') + QString::number(m_edge->currentIndex()));
    else if (title == tr("Timer Interrupt"))
        setPreview(title + QLatin1Char(' ') + m_number->currentText() +
                   twoDigits(m_period->value()));
    else if (title == tr("Counter Interrupt"))
        setPreview(tr("High-speed counter interrupt") + QLatin1Char(' ') + text);
    else
        setPreview(tr("Analog quantity interrupt") + QLatin1Char(' ') + text);
}

// The position in the edge list is the code's last digit: 0 falling, 1 rising.
void InterruptPropertyDlg::edgeBoxChanged(QString text)
{
    const int at = m_edge->findText(text, Qt::MatchExactly);
    setPreview(text + tr(" interrupt") + QStringLiteral(" I") + m_number->currentText().mid(2) +
               QLatin1Char('0') + QString::number(at < 0 ? 0 : at));
}

void InterruptPropertyDlg::spinBoxChanged(int value)
{
    // Keeps the period at two digits and away from 00.
    if (value < 1 || value > 99)
        return;
    setPreview(m_detail->title() + QLatin1Char(' ') + m_number->currentText() + twoDigits(value));
}

// Gives for example "Name(I301)"; "Not set" keeps the old code. The arg call with two texts
// replaces both markers in one pass, so a "%2" within the name stays as typed.
QString InterruptPropertyDlg::applyToProgram() const
{
    const bool notSet = checkedKind() == QLatin1String(kNotSet);
    return QStringLiteral("%1(%2)").arg(m_name->text(), notSet ? m_oldCode : code());
}

void InterruptPropertyDlg::confirmSlot()
{
    const QString name = m_name->text();
    // "Not set" keeps the old code: the preview then carries no code to check.
    const QString newCode = checkedKind() == QLatin1String(kNotSet) ? m_oldCode : code();
    // Nothing was changed, so the dialog ends as cancelled and the owner has nothing to apply. An
    // empty old name never takes this way.
    if (name == m_oldName && !m_oldName.isEmpty() && newCode == m_oldCode) {
        reject();
        return;
    }
    // Stays open without a message. An empty code passes only with "Not set", where no old code
    // may exist.
    if (name.isEmpty() || (newCode.isEmpty() && checkedKind() != QLatin1String(kNotSet)))
        return;
    if (name.size() > 20) {
        tv::ui::warning(this, tr("Warning"), tr("Name is too long(>20)"));
        return;
    }
    if (name != m_oldName) {
        // Preset to true, so the name counts as taken if no receiver answers. The receiver has to
        // write through the pointer during the emit, which needs a direct connection.
        bool repeat = true;
        emit checkRepeatName(2, name, &repeat);
        if (repeat) {
            tv::ui::warning(this, tr("Repeat Name"), tr("Unable to enter a duplicate name"));
            return;
        }
    }
    // With "Not set" both codes are the same, so the check is skipped.
    if (newCode != m_oldCode) {
        bool repeat = true;
        emit checkRepeatName(2, newCode, &repeat);
        if (repeat) {
            tv::ui::warning(this, tr("Repeat Num"), tr("Repeated interrupt num: %1").arg(newCode));
            return;
        }
    }
    accept();
}
