/*
 * Asks for the symbol, number, reset flag and note of one cell of an SFC chart. The caller fills
 * the dialog with prepareFromCell or prepareJump, and gives the cell's position through
 * setTargetCell, which the length limit of lines depends on. Choosing a symbol runs
 * onSymbolChanged, which sets the number and enables the fields that apply. On OK, onConfirm
 * checks the input itself and then puts it to the owner through sigInputBlockCheck, whose answer
 * decides whether the dialog closes.
 */
#include "sfcsymbolinputdlg.h"

#include "inputwidgets.h"
#include "userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>

namespace {

// The longest step note the dialog takes.
constexpr int kNoteLength = 512;

} // namespace

SFCSymbolInputDlg::SFCSymbolInputDlg(QWidget *parent)
    : baseDlg(QString(), parent)
    , m_symbolLabel(new QLabel(this))
    , m_symbol(new QComboBox(this))
    , m_number(new QLineEdit(this))
    , m_resetLabel(new QLabel(QStringLiteral("RST"), this))
    , m_reset(new QCheckBox(this))
    , m_noteLabel(new QLabel(this))
    , m_note(new QLineEdit(this))
    , m_ok(new QPushButton(this))
    , m_cancel(new QPushButton(this))
{
    setFixedSize(350, 70);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_symbolLabel, 0, 0, 1, 3);
    grid->addWidget(m_symbol, 0, 3, 1, 2);
    grid->addWidget(m_number, 0, 5, 1, 2);
    grid->addWidget(m_resetLabel, 0, 7, 1, 2);
    grid->addWidget(m_reset, 0, 9, 1, 2);
    grid->addWidget(m_ok, 0, 11, 1, 2);
    grid->addWidget(m_noteLabel, 1, 0, 1, 2);
    grid->addWidget(m_note, 1, 2, 1, 9);
    grid->addWidget(m_cancel, 1, 11, 1, 2);
    // Digits only and at most three of them, so typing gives 0 to 999 or an empty field.
    m_number->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_number));
    m_number->setMaxLength(3);
    m_note->setMaxLength(kNoteLength);
    connect(m_ok, &QPushButton::clicked, this, &SFCSymbolInputDlg::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_symbol, &QComboBox::currentTextChanged, this, &SFCSymbolInputDlg::onSymbolChanged);
    retranslate();
}

// The dialog lives as long as its chart: a language chosen meanwhile re-texts it.
void SFCSymbolInputDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    baseDlg::changeEvent(event);
}

// The symbol names in the combo box are left out on purpose of translation: onSymbolChanged and
// note() compare them as literal text.
void SFCSymbolInputDlg::retranslate()
{
    setWindowTitle(tr("SFC symbol input"));
    m_symbolLabel->setText(tr("Graphic symbols"));
    m_noteLabel->setText(tr("Notes"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

void SFCSymbolInputDlg::prepareFromCell(int row, int kind, int number, bool reset,
                                        const QString &note, int jumpTarget)
{
    // These are set before the combo box is touched, because clearing and filling it emits
    // currentTextChanged and onSymbolChanged reads them.
    m_cellKind = kind;
    m_cellNumber = number;
    m_jumpTarget = jumpTarget;
    m_symbol->clear();
    m_symbol->setEnabled(true);
    // Rows 0, 3, 6 and so on take steps and jumps; the two rows after each of them take
    // transitions and lines. The number stored with an item is the kind that onConfirm reads back.
    const bool stepRow = row % 3 == 0;
    if (stepRow) {
        m_symbol->addItem(QStringLiteral("STEP"), 1);
        m_symbol->addItem(QStringLiteral("JUMP"), 2);
        m_symbol->addItem(QStringLiteral("|"), 16);
        // A kind other than 2 or 16, such as that of a cell not yet used, is offered as STEP.
        m_symbol->setCurrentIndex(kind == 2 ? 1 : kind == 16 ? 2 : 0);
    } else {
        m_symbol->addItem(QStringLiteral("TR"), 3);
        m_symbol->addItem(QStringLiteral("-- D"), 10);
        m_symbol->addItem(QStringLiteral("== D"), 4);
        m_symbol->addItem(QStringLiteral("-- C"), 13);
        m_symbol->addItem(QStringLiteral("== C"), 7);
        m_symbol->addItem(QStringLiteral("|"), 16);
        // Starts at "|", which stays for a kind outside the groups below. Three kinds share one
        // line symbol: a cell of kind 12 shows "-- D", and OK then gives kind 10.
        int index = 5;
        if (kind == 3)
            index = 0;
        else if (kind >= 10 && kind <= 12)
            index = 1;
        else if (kind >= 4 && kind <= 6)
            index = 2;
        else if (kind >= 13 && kind <= 15)
            index = 3;
        else if (kind >= 7 && kind <= 9)
            index = 4;
        m_symbol->setCurrentIndex(index);
    }
    // Called directly because choosing an index that is already current emits no signal.
    onSymbolChanged(m_symbol->currentText());
    m_reset->setChecked(reset);
    // A longer note from a file is shown whole, to be refused at OK rather than cut here.
    tv::ui::setTextToEdit(m_note, note, kNoteLength);
    m_number->setFocus();
    m_number->selectAll();
}

void SFCSymbolInputDlg::setTargetCell(int row, int column)
{
    // onConfirm derives the longest permitted line from this column, so it has to be set for the
    // cell being edited.
    m_targetRow = row;
    m_targetColumn = column;
}

void SFCSymbolInputDlg::prepareJump(bool reset)
{
    m_cellKind = 2;
    m_jumpTarget = -1;
    m_symbol->clear();
    m_symbol->addItem(QStringLiteral("JUMP"), 2);
    // JUMP is the only choice here, so the box is locked.
    m_symbol->setEnabled(false);
    onSymbolChanged(m_symbol->currentText());
    // onSymbolChanged has just put the placeholder target -1 into the field; clearing it makes the
    // user type a number.
    m_number->clear();
    m_reset->setChecked(reset);
    m_number->setFocus();
    m_number->selectAll();
}

int SFCSymbolInputDlg::number() const
{
    // An empty field reads as 0, which is why onConfirm tests the text itself for emptiness.
    return m_number->text().toInt();
}

bool SFCSymbolInputDlg::isResetJump() const
{
    return m_reset->isChecked();
}

QString SFCSymbolInputDlg::note() const
{
    // The note field may still hold text while another symbol is chosen; only a step passes it on.
    return m_symbol->currentText() == QLatin1String("STEP") ? m_note->text() : QString();
}

void SFCSymbolInputDlg::onSymbolChanged(const QString &text)
{
    const bool jump = text == QLatin1String("JUMP");
    m_resetLabel->setEnabled(jump);
    m_reset->setEnabled(jump);
    if (text == QLatin1String("STEP") || text == QLatin1String("TR")) {
        m_number->setEnabled(true);
        m_number->setText(QString::number(m_cellNumber));
    } else if (text == QLatin1String("|")) {
        // A plain "|" takes no number from the user, so the field is fixed at 1.
        m_number->setText(QStringLiteral("1"));
        m_number->setEnabled(false);
    } else {
        m_number->setEnabled(true);
        // An existing jump shows its target; a newly chosen jump or line starts at 1.
        m_number->setText(QString::number(m_cellKind == 2 ? m_jumpTarget : 1));
    }
    const bool step = text == QLatin1String("STEP");
    m_noteLabel->setEnabled(step);
    m_note->setEnabled(step);
}

void SFCSymbolInputDlg::onConfirm()
{
    m_kind = m_symbol->currentData().toInt();
    const auto refuse = [this](const QString &text) {
        tv::ui::warning(this, tr("Warning"), text, QMessageBox::Yes);
        m_number->setFocus();
        m_number->selectAll();
    };
    if (m_kind <= 2 && m_number->text().isEmpty()) {
        refuse(tr("The number of input is empty"));
        return;
    }
    if (m_kind == 3 && number() > 511) {
        refuse(tr("The TR block number is too big(>511)"));
        return;
    }
    if ((m_kind == 1 || m_kind == 2) && number() > 999) {
        refuse(tr("The Step block number is too big(>999)"));
        return;
    }
    if (m_kind >= 4 && m_kind <= 15) {
        // Column 12 allows lengths 1 to 3, column 14 only 1, and column 15 none.
        const int limit = 15 - m_targetColumn;
        // A line goes from its column to at least the next one: the last column holds none,
        // and a line of no columns is none.
        if (limit < 1) {
            tv::ui::critical(this, tr("Error"), tr("The position of execution is not correct"),
                             QMessageBox::Yes);
            return;
        }
        if (number() < 1) {
            tv::ui::warning(this, tr("Warning"), tr("The number is too small(<1)"),
                            QMessageBox::Yes);
            return;
        }
        if (number() > limit) {
            tv::ui::warning(this, tr("Warning"), tr("The number is too big(>%1)").arg(limit),
                            QMessageBox::Yes);
            return;
        }
    }
    // note() is empty unless the symbol is STEP, so an overlong text left in the field does not
    // block other symbols.
    if (note().size() > kNoteLength) {
        refuse(tr("The note is too long(>512)"));
        return;
    }
    // The result is read straight after the emit, so the receiver has to fill it in during the
    // call. If nobody answers it stays 0 and the input is accepted.
    SFC_INPUT_RESULT result = 0;
    emit sigInputBlockCheck(result);
    switch (result) {
    case 0: accept(); break;
    case 1:
        tv::ui::critical(this, tr("Error"), tr("The specified number is used"), QMessageBox::Yes);
        break;
    case 2:
        tv::ui::critical(this, tr("Error"), tr("The position of execution is not correct"),
                         QMessageBox::Yes);
        break;
    case 3:
        // Only Yes closes the dialog; after No the input stays for another try.
        if (tv::ui::warning(this, tr("Warning"),
                            tr("The run output or transfer condition data will be rewritten. "
                               "\nAre you sure ?"),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            accept();
        break;
    default: break;
    }
}
