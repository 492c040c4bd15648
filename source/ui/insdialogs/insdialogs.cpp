/*
 * Builds the small forms in which a user enters the operand of a contact, the target of a call, a
 * library entry, or the comment, notes and symbols of program parts. Constructors fill the
 * choosers from the caller's data or from the instruction table and the current PLC model, either
 * of which may be absent. Choosing a device or component refreshes the field beside it. OK
 * accepts, or leaves the form open after a refusal. Callers then read the result through
 * accessors, while notes go out by signal and symbols straight into the supplied table.
 */
#include "insdialogs.h"

#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "operandtext.h"
#include "inputwidgets.h"
#include "plc.h"
#include "registerofplc.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// OK only runs onOk and does not close the dialog, so the callback has to call accept() itself and
// can refuse by simply returning. Cancel rejects directly.
QDialogButtonBox *okCancel(QDialog *dlg, const std::function<void()> &onOk)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, onOk);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

// Constants and literals are no soft components.
bool isSoftComponent(const QString &operand)
{
    if (operand.isEmpty() || operand.startsWith(QLatin1Char('"')))
        return false;
    // Only the first letter counts, in upper case, so k5 and K5 are judged alike whatever follows.
    return tv::operand::constantKind(QString(operand.at(0).toUpper())) ==
           tv::operand::Constant::None;
}

} // namespace

// Splits at runs of blanks, so a double blank inside the line adds no empty operand. A blank line,
// an unknown mnemonic or a missing instruction table returns false and leaves both outputs
// untouched. The number of operands is not checked here.
bool instructionFromLine(const QString &line, int &typeCode, QStringList &operands)
{
    insModule *ins = insModule::instance();
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const instructionDefinition *def =
        ins && !tokens.isEmpty() ? ins->definitionByName(tokens.first()) : nullptr;
    if (!def)
        return false;
    typeCode = def->typeCode();
    operands = tokens.mid(1);
    return true;
}

// ---- addTouchSpotDlg ----

namespace {

// Null when there is no current model or the lookup finds no such device; callers must test it
// before reading radix or bounds.
const registerOfPLC *bitRegister(const QString &device)
{
    const specificPLC *plc = specificPLC::instance();
    return plc ? plc->findRegister(device, 1) : nullptr;
}

// The devices whose numbers have a gap on the RZ50 series; regChange and onConfirm treat them
// specially. The comparison is case-sensitive.
bool isSystemDevice(const QString &device)
{
    return device == QLatin1String("SM") || device == QLatin1String("SD");
}

} // namespace

addTouchSpotDlg::addTouchSpotDlg(int typeCode, QWidget *parent)
    : baseDlg(QString(), parent)
    , m_type(typeCode)
    , m_device(new QComboBox(this))
    , m_number(new WSpinBox(this))
{
    insModule *ins = insModule::instance();
    const instructionDefinition *def = ins ? ins->definitionByType(typeCode) : nullptr;
    if (def)
        setWindowTitle(def->displayName());
    setFixedSize(310, 130);
    setAutoFillBackground(true);
    m_device->setMaximumWidth(100);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("leftWig"));
    // The rule is tied to the object name, so the border is drawn round this panel alone. An
    // unqualified rule would also reach the labels and fields inside it.
    left->setStyleSheet(
        QStringLiteral("#leftWig{border: 1px solid rgb(213, 223, 229); border-radius: 5px;} "));
    left->setMinimumWidth(200);
    auto *grid = new QGridLayout(left);
    grid->addWidget(new QLabel(tr("Name:"), left), 0, 0);
    grid->addWidget(m_device, 0, 1);
    grid->addWidget(new QLabel(tr("No. :"), left), 1, 0);
    grid->addWidget(m_number, 1, 1);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 2);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("rightWig"));
    auto *buttons = new QVBoxLayout(right);
    auto *ok = new QPushButton(tr("OK"), right);
    auto *cancel = new QPushButton(tr("Cancel"), right);
    ok->setFixedSize(75, 26);
    cancel->setFixedSize(75, 26);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(right);

    QStringList devices;
    // The devices accepted for the first operand fill the chooser. With no definition for the type
    // it stays empty, and setText then refuses every text.
    if (def)
        def->operandRangeList(0, devices);
    devices.removeAll(QString());
    m_device->addItems(devices);
    // addItems has already selected the first device, but the slot is not connected yet, so base
    // and range are set by hand. Without this the number field would keep its default range until
    // another device is chosen.
    if (!devices.isEmpty())
        regChange(devices.first());
    connect(m_device, &QComboBox::currentTextChanged, this, &addTouchSpotDlg::regChange);
    connect(ok, &QPushButton::clicked, this, &addTouchSpotDlg::onConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// Fits the number field to the device: base, then range, then number. A device the model does not
// know leaves the field as it was.
void addTouchSpotDlg::regChange(QString reg)
{
    const registerOfPLC *r = bitRegister(reg);
    if (!r)
        return;
    const double value = m_number->value();
    m_number->setDisplayIntegerBase(r->radix() == 8 ? 8 : (r->radix() == 16 ? 16 : 10));
    qint64 lo = r->first(), hi = r->last();
    // The upper bound is raised in two exact cases: S ending at 1023 goes to 4095 and M ending at
    // 3583 goes to 7679; with another end they keep their own bounds. On the RZ50 series SM and SD
    // span 0 to 8511 in one piece, since a spin box holds a single range; onConfirm refuses the
    // numbers in the gap.
    if (reg == QLatin1String("S") && r->last() == 1023)
        hi = 4095;
    else if (reg == QLatin1String("M") && r->last() == 3583)
        hi = 7679;
    else if (isRZ50Series() && isSystemDevice(reg))
        lo = 0, hi = 8511;
    m_number->setRange(double(lo), double(hi));
    // The number stays when it fits and goes to the nearer bound otherwise; setting it
    // writes the text again in the new base.
    m_number->setValue(qBound(double(lo), value, double(hi)));
}

// Cuts the operand after its leading letters: "x17" becomes X and 17, and with an octal X the
// digits 17 are read as 15. Anything behind the number, such as an index suffix, makes the
// conversion fail and returns false.
bool addTouchSpotDlg::setText(const QString &text)
{
    const QString operand = text.trimmed().toUpper();
    int split = 0;
    while (split < operand.size() && operand.at(split).isLetter())
        ++split;
    const int index = m_device->findText(operand.left(split));
    const registerOfPLC *r = bitRegister(operand.left(split));
    bool ok = false;
    const qint64 number = operand.mid(split).toLongLong(&ok, r && r->radix() == 8 ? 8 : 10);
    if (index < 0 || !ok)
        return false;
    // The device is switched before the number is tested, because the change runs regChange, which
    // loads the range that minimum() and maximum() report. If the number then fails, the new
    // device stays selected.
    m_device->setCurrentIndex(index);
    if (number < m_number->minimum() || number > m_number->maximum())
        return false;
    m_number->setValue(double(number));
    return true;
}

QStringList addTouchSpotDlg::operands() const
{
    const QString device = m_device->currentText();
    const registerOfPLC *r = bitRegister(device);
    // For an octal X the value 15 is written as 17, giving X17. toUpper matters for hexadecimal
    // digits, and a missing register falls back to decimal.
    const int base = r && r->radix() == 8 ? 8 : (r && r->radix() == 16 ? 16 : 10);
    return {device + QString::number(qint64(m_number->value()), base).toUpper()};
}

// The result is reset first, so an Accepted left from an earlier run cannot be mistaken for the
// outcome of this one. No event loop is needed, as accept() sets the result even while the dialog
// is hidden.
bool addTouchSpotDlg::acceptLine()
{
    setResult(QDialog::Rejected);
    onConfirm();
    return result() == QDialog::Accepted;
}

void addTouchSpotDlg::onConfirm()
{
    const QString device = m_device->currentText();
    const qint64 number = qint64(m_number->value());
    // The gap that the single range of the spin box cannot express: 1023 and 8000 pass, while 1024
    // to 7999 are refused and the dialog stays open for a correction.
    if (isRZ50Series() && isSystemDevice(device) && number >= 1024 && number <= 7999) {
        tv::ui::warning(this, tr("Warning"),
                        tr("Incorrect numbering of soft components,\n%1 ranges from 0~1023 and "
                           "8000~8511.")
                            .arg(device),
                        QMessageBox::Yes);
        return;
    }
    accept();
}

// ---- addSubroutine ----

addSubroutine::addSubroutine(int typeCode, const QStringList &names, QWidget *parent)
    : baseDlg(tr("Subroutine"), parent)
    , m_names(new QComboBox(this))
{
    m_names->setView(new QListView(m_names));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(5);
    auto *explain = new QTextEdit(this);
    explain->setEnabled(false);
    auto *ok = new QPushButton(tr("Ok"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    // Function block mode leaves m_pointer and m_pulse null. The other methods test them for that
    // reason, and new code that uses them must do the same.
    if (typeCode == 120) {
        setFixedSize(500, 300);
        setWindowTitle(tr("Function Blcok"));
        grid->addWidget(new QLabel(tr("Function Block Name:"), this), 1, 0);
        m_names->setMinimumWidth(100);
        m_names->addItems(names);
        grid->addWidget(m_names, 1, 1);
        grid->addWidget(new QLabel(tr("Function Block Explain"), this), 2, 0);
        grid->addWidget(explain, 3, 0, 4, 6);
    } else {
        setFixedSize(500, 320);
        grid->addWidget(new QLabel(tr("Subroutine Name:"), this), 1, 0);
        // P has to stay the first entry: comBoxChange and operands recognise the pointer label by
        // index 0, not by its text.
        m_names->addItem(QStringLiteral("P"));
        m_names->addItems(names);
        grid->addWidget(m_names, 1, 1);
        m_pointer = new QSpinBox(this);
        const specificPLC *plc = specificPLC::instance();
        // Without a model or a P register the spin box keeps Qt's default range of 0 to 99.
        if (const registerOfPLC *p = plc ? plc->findRegister(QStringLiteral("P"), 16) : nullptr)
            m_pointer->setRange(int(p->first()), int(p->last()));
        grid->addWidget(m_pointer, 1, 2);
        connect(m_names, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &addSubroutine::comBoxChange);
        grid->addWidget(new QLabel(tr("Subroutine Explain"), this), 2, 0);
        grid->addWidget(explain, 3, 0, 4, 6);
        m_pulse = new QCheckBox(tr("Pulse Mode "), this);
        // Type 101 opens with the pulse form ticked. The type code is not kept, so the user's
        // final choice is known only from isPulseMode().
        m_pulse->setChecked(typeCode == 101);
        grid->addWidget(m_pulse, 7, 0);
        ok->setFixedSize(80, 26);
        cancel->setFixedSize(80, 26);
    }
    grid->addWidget(ok, 7, 4);
    grid->addWidget(cancel, 7, 5);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void addSubroutine::comBoxChange(int index)
{
    if (m_pointer)
        m_pointer->setVisible(index == 0);
}

// The match is exact and case-sensitive. An unknown name gives index -1, which clears the choice.
void addSubroutine::select(const QString &name)
{
    m_names->setCurrentIndex(m_names->findText(name));
}

// Has no effect in function block mode, where there is no box.
void addSubroutine::setPulseMode(bool pulse)
{
    if (m_pulse)
        m_pulse->setChecked(pulse);
}

// Adds to out without clearing it, so a caller that reuses a list has to empty it first. P with
// the number 5 gives P5; a named subroutine or a function block goes out as its bare name.
void addSubroutine::operands(QStringList &out) const
{
    QString text = m_names->currentText();
    if (m_pointer && m_names->currentIndex() == 0)
        text += QString::number(m_pointer->value());
    out << text;
}

bool addSubroutine::isPulseMode() const
{
    return m_pulse && m_pulse->isChecked();
}

// ---- AddLibPrograme ----

AddLibPrograme::AddLibPrograme(int, const QStringList &entries, QWidget *parent)
    : baseDlg(QObject::tr("Program Library"), parent)
    , m_list(new QListWidget(this))
{
    m_list->addItems(entries);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    // OK with no row selected does nothing, so the button cannot accept the dialog before there is
    // an entry for selectedProgram to report.
    layout->addWidget(okCancel(this, [this] {
        if (m_list->currentRow() >= 0)
            accept();
    }));
}

void AddLibPrograme::select(int row)
{
    m_list->setCurrentRow(row);
}

// Replaces the list, unlike addSubroutine::operands, and leaves it empty when nothing is selected.
void AddLibPrograme::selectedProgram(QStringList &out) const
{
    out.clear();
    if (const QListWidgetItem *item = m_list->currentItem())
        out << item->text();
}

// ---- editPropertyDlg ----

editPropertyDlg::editPropertyDlg(const QString &title, QWidget *parent)
    : baseDlg(title, parent)
    , m_name(new QLineEdit(this))
    , m_block(new QLineEdit(this))
    , m_language(new QLineEdit(this))
    , m_comment(new QPlainTextEdit(this))
{
    // The three fields only show what the caller fills in.
    m_name->setEnabled(false);
    m_block->setEnabled(false);
    m_language->setEnabled(false);
    auto *tabs = new QTabWidget(this);
    auto *detail = new QWidget(tabs);
    detail->setBackgroundRole(QPalette::Window);
    auto *grid = new QGridLayout(detail);
    grid->addWidget(new QLabel(QObject::tr("Data name"), detail), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QObject::tr("Block type"), detail), 1, 0);
    grid->addWidget(m_block, 1, 1);
    grid->addWidget(new QLabel(QObject::tr("Language type"), detail), 2, 0);
    grid->addWidget(m_language, 2, 1);
    auto *commentPage = new QWidget(tabs);
    auto *commentLayout = new QVBoxLayout(commentPage);
    commentLayout->addWidget(m_comment);
    tabs->addTab(detail, QObject::tr("Detail"));
    tabs->addTab(commentPage, QObject::tr("Comment"));
    auto *ok = new QPushButton(QObject::tr("OK"), this);
    auto *cancel = new QPushButton(QObject::tr("Cancel"), this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(tabs, 0, 0, 4, 4);
    layout->addWidget(ok, 5, 2);
    layout->addWidget(cancel, 5, 3);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_comment, &QPlainTextEdit::textChanged, this, &editPropertyDlg::limitCount);
}

void editPropertyDlg::limitCount()
{
    // A note holds at most 256 characters: what goes beyond is taken back before the
    // cursor (each deletion comes back here until the text fits).
    if (m_comment->toPlainText().size() > kMaxComment)
        m_comment->textCursor().deletePreviousChar();
}

void editPropertyDlg::setComment(const QString &comment)
{
    m_comment->setPlainText(comment);
}

void editPropertyDlg::setDataName(const QString &name)
{
    m_name->setText(name);
}

void editPropertyDlg::setBlockType(const QString &type)
{
    m_block->setText(type);
}

void editPropertyDlg::setLanguageType(const QString &type)
{
    m_language->setText(type);
}

// Line breaks are dropped, not turned into blanks: the lines "ab" and "cd" come back as "abcd".
// limitCount does count the breaks, so the result can be shorter than the text it measured.
QString editPropertyDlg::comment() const
{
    QString text = m_comment->toPlainText();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// ---- editElementNoteDlg ----

namespace {

// The plain address of a device operand: an index register suffix is left out, a bit of
// a word (D100.F) is kept.
QString componentOf(const QString &operand)
{
    // A constant or literal yields an empty text, which the note dialog's constructor skips.
    if (!isSoftComponent(operand))
        return QString();
    // The pattern has no end anchor: matching stops behind the number or the bit, and that is what
    // drops the index. D100V2 gives D100, and d100.f gives D100.F after the change to capitals. It
    // is built once and reused by later calls.
    static const QRegularExpression device(
        QStringLiteral("^([A-Za-z]+)([0-9A-Fa-f]+)(\\.[0-9A-Fa-f])?"));
    const QRegularExpressionMatch m = device.match(operand);
    if (!m.hasMatch())
        return QString();
    return (m.captured(1) + m.captured(2) + m.captured(3)).toUpper();
}

} // namespace

namespace {

// The note and symbol dialogs' shared form: the component chooser, the keep box and the
// 25-byte text on the left, OK and Cancel on the right; the chooser is filled and the keep
// box shown when there is more than one component. Returns OK; Cancel closes.
QPushButton *layOutComponentDialog(QDialog *dlg, QComboBox *components, QCheckBox *keep,
                                   WLineEdit *text, const QStringList &items, const QString &okText,
                                   const QString &cancelText, int leftMinimumWidth = 0)
{
    auto *left = new QWidget(dlg);
    if (leftMinimumWidth > 0)
        left->setMinimumWidth(leftMinimumWidth);
    left->setObjectName(QStringLiteral("leftWig"));
    left->setStyleSheet(
        QStringLiteral("#leftWig{border: 1px solid rgb(213, 223, 229); border-radius: 5px;} "));
    auto *grid = new QGridLayout(left);
    components->setParent(left);
    keep->setParent(left);
    text->setParent(left);
    grid->addWidget(components, 0, 0);
    grid->addWidget(keep, 0, 1);
    grid->addWidget(text, 1, 0, 3, 2);
    text->setVisible(true);
    text->setFixedWidth(220);
    text->setByteLimit(25);

    auto *right = new QWidget(dlg);
    right->setObjectName(QStringLiteral("rightWig"));
    auto *buttons = new QVBoxLayout(right);
    auto *ok = new QPushButton(okText, right);
    auto *cancel = new QPushButton(cancelText, right);
    ok->setFixedSize(80, 26);
    cancel->setFixedSize(80, 26);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(dlg);
    layout->addWidget(left);
    layout->addWidget(right);

    components->addItems(items);
    // With several components the box starts ticked, so OK writes one and leaves the dialog open
    // for the next. With one or none it is hidden and unticked, and a successful OK closes the
    // dialog.
    keep->setVisible(items.size() > 1);
    keep->setChecked(items.size() > 1);
    // Cancel takes nothing back: what an earlier OK has already sent out while the dialog was kept
    // open is not undone here.
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::close);
    return ok;
}

} // namespace

editElementNoteDlg::editElementNoteDlg(instructionBaseClass *element, QWidget *parent)
    : baseDlg(tr("Element Note"), parent)
    , m_components(new QComboBox(this))
    , m_keep(new QCheckBox(tr("Keep the dialog"), this))
    , m_note(new WLineEdit(this))
{
    QStringList components;
    // The element may be null; the chooser is then empty, which hasElements reports.
    for (const QString &op : element ? element->operands() : QStringList()) {
        const QString c = componentOf(op);
        if (!c.isEmpty())
            components << c;
    }
    // Operands on the same device share one entry. The order is by text, not by number, so D10
    // comes before D2.
    components.removeDuplicates();
    std::sort(components.begin(), components.end());

    QPushButton *ok = layOutComponentDialog(this, m_components, m_keep, m_note, components,
                                            tr("OK"), tr("Cancel"), 230);
    connect(m_components, &QComboBox::currentTextChanged, this, &editElementNoteDlg::regChange);
    connect(ok, &QPushButton::clicked, this, &editElementNoteDlg::writeNote);
    regChange(m_components->currentText());
    m_note->setFocus();
}

bool editElementNoteDlg::hasElements() const
{
    return m_components->count() > 0;
}

// The constructor ran regChange while there was no lookup, so the current component is loaded
// again here. This overwrites the edit, so call it before setNote or any typing.
void editElementNoteDlg::setNoteLookup(std::function<QString(const QString &)> lookup)
{
    m_lookup = std::move(lookup);
    regChange(m_components->currentText());
}

// The row goes first: changing it runs regChange, which replaces the text and would wipe a note
// set before it.
void editElementNoteDlg::setNote(int row, const QString &note)
{
    m_components->setCurrentIndex(row);
    m_note->setText(note);
}

// Replaces the whole text on a change of component, so a note not yet confirmed with OK is not
// carried over to the next one.
void editElementNoteDlg::regChange(QString strReg)
{
    m_note->setText(m_lookup && !strReg.isEmpty() ? m_lookup(strReg) : QString());
}

void editElementNoteDlg::writeNote()
{
    // The dialog stores nothing itself; whoever receives the signal has to keep the note. It is
    // sent before accept(), so a direct connection has handled it by the time the dialog closes.
    emit updateNote(m_components->currentText(), m_note->text());
    if (!m_keep->isChecked())
        accept();
}

// ---- editElementSymbolDlg ----

namespace {

// The text a device reference is listed under: X and Y in octal, H in lower-case
// hexadecimal, the others in decimal; empty when text names no device.
QString referenceText(const QString &letters, const QString &digits)
{
    // The digits go through a number and back, so different spellings of one address meet in one
    // text: H00FF and hff both become Hff. Digits that do not parse in their base, or that
    // overflow, give an empty text.
    const QString upper = letters.toUpper();
    if (upper == QLatin1String("H")) {
        bool ok = false;
        const quint64 v = digits.toULongLong(&ok, 16);
        return ok ? upper + QString::number(v, 16) : QString();
    }
    bool ok = false;
    // toInt holds numbers up to 2147483647 and would accept a minus sign, hence the test for a
    // negative value.
    const int v = digits.toInt(&ok, tv::operand::deviceRadix(upper));
    if (!ok || v < 0)
        return QString();
    return upper + QString::number(v, tv::operand::isOctalDevice(upper) ? 8 : 10);
}

// A device text without group prefix, bit number and index: its listed text.
QString deviceReference(QString text)
{
    // The bit is cut off here, unlike in componentOf: D100.F is listed as D100.
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot > 0)
        text.truncate(dot);
    // H is handled before splitDevice because its digits may themselves be letters: in H1F
    // everything behind the H is the number.
    if (text.startsWith(QLatin1Char('H'), Qt::CaseInsensitive))
        return referenceText(text.left(1), text.mid(1));
    const tv::operand::DeviceText d = tv::operand::splitDevice(text);
    if (d.letters.isEmpty() || d.number.isEmpty())
        return QString();
    return referenceText(d.letters, d.number);
}

} // namespace

QStringList editElementSymbolDlg::componentsOf(const QStringList &operands)
{
    using namespace tv::operand;
    QStringList out;
    // op is a copy, since the steps below cut it down in place.
    for (QString op : operands) {
        op = op.trimmed();
        if (op.isEmpty())
            continue;
        // A string literal is listed whole, with its quotes, and skips the parsing below.
        if (op.startsWith(QLatin1Char('"'))) {
            out << op;
            continue;
        }
        // A float constant has no number of its own to name.
        if (constantKind(op) == Constant::Float)
            continue;
        // A digit group such as K4M0 is listed as the device behind the prefix, M0. The test for a
        // letter leaves a plain constant such as K100 as it stands.
        const DigitGroup group = splitDigitGroup(op);
        if (op.startsWith(QLatin1Char('K'), Qt::CaseInsensitive) && group.digit >= 0 &&
            !group.body.isEmpty() && group.body.at(0).isLetter())
            op = group.body;
        // The index has to come off before deviceReference, which expects a text without one. The
        // index register is then listed as a component of its own, so one operand can add two
        // entries.
        const QString index = takeIndexSuffix(op);
        const QString device = deviceReference(op);
        if (!device.isEmpty())
            out << device;
        if (!index.isEmpty()) {
            const QString reg = deviceReference(index);
            if (!reg.isEmpty())
                out << reg;
        }
    }
    // referenceText has already unified the spellings, so comparing plain text is enough to find
    // duplicates.
    out.removeDuplicates();
    std::sort(out.begin(), out.end());
    return out;
}

editElementSymbolDlg::editElementSymbolDlg(instructionBaseClass *element, QWidget *parent)
    : baseDlg(tr("Element Symbol"), parent)
    , m_components(new QComboBox(this))
    , m_keep(new QCheckBox(tr("Keep the dialog"), this))
    , m_symbol(new WLineEdit(this))
{
    const QStringList components = componentsOf(element ? element->operands() : QStringList());

    QPushButton *ok = layOutComponentDialog(this, m_components, m_keep, m_symbol, components,
                                            tr("OK"), tr("Cancel"));
    connect(m_components, &QComboBox::currentTextChanged, this, &editElementSymbolDlg::regChange);
    connect(ok, &QPushButton::clicked, this, &editElementSymbolDlg::writeSymbol);
    regChange(m_components->currentText());
    m_symbol->setFocus();
}

// Loads the current component again, because the constructor could only show an empty symbol
// without a table. Anything typed before this call is replaced.
void editElementSymbolDlg::setSymbolTable(ElementSymbolTable table)
{
    m_table = std::move(table);
    regChange(m_components->currentText());
}

void editElementSymbolDlg::regChange(QString strReg)
{
    m_symbol->setText(m_table.symbolOf && !strReg.isEmpty() ? m_table.symbolOf(strReg) : QString());
}

void editElementSymbolDlg::writeSymbol()
{
    const QString symbol = m_symbol->text();
    const QString component = m_components->currentText();
    if (component.isEmpty())
        return;
    // A table without isValid refuses every name, so nothing is written until that function is
    // supplied.
    if (!m_table.isValid || !m_table.isValid(symbol)) {
        // The table's own reason when it gives one, as its typed cell tells it.
        const QString why = m_table.refusal ? m_table.refusal(symbol) : QString();
        tv::ui::warning(this, tr("Warnning"),
                        why.isEmpty() ? tr("The input symbol is invalid !") : why, tv::ui::UI::Yes);
        return;
    }
    // A name without an address is free and gets written. A name that already belongs to this
    // component counts as done without a write, and one that belongs to another is refused. The
    // comparison is by exact text, so addressOf has to spell addresses as componentsOf lists them,
    // Hff and not HFF.
    const QString address = m_table.addressOf ? m_table.addressOf(symbol) : QString();
    if (!address.isEmpty() && address != component) {
        tv::ui::warning(this, tr("Warnning"), tr("The symbol is already exists !"),
                        tv::ui::UI::Yes);
        return;
    }
    if (address.isEmpty() && m_table.write)
        m_table.write(component, symbol);
    // updateSymbol is sent only while the dialog stays open; otherwise the accepted result is the
    // caller's notice. Both also happen when the symbol was left unchanged.
    if (m_keep->isChecked())
        emit updateSymbol();
    else
        accept();
}
