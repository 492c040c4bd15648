/*
 * Gathers what to find or replace and with which options, and hands the work to the receivers of
 * its signals. The window kind in m_wndKind, set by onMiddleWndChanged, decides through applyRule
 * which controls can be used and through normalisedText how typed text is tidied. The button slots
 * pass their texts through requestTexts, emit a signal that carries a result variable, and read
 * that variable right after the emit, so receivers must answer before the emit returns. The dialog
 * also registers itself as the source of find options, which others can read through findOptions.
 */
#include "findinsdlg.h"
#include "textroom.h"

#include "commonfunctions.h"
#include "findresultdlg.h"
#include "globalstate.h"
#include "insmodule.h"
#include "userinteraction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// These values serve both as button ids in m_typeGroup and as the findType of the options, so
// setFindType and typeButton can look a button up by them.
enum FindType { Component = 1, Instruction = 2, String = 3 };

// Symbol, monitor and data block tables hold their texts as typed.
bool keepsCase(int kind)
{
    return kind == WND_SYMBOL || kind == WND_MONITOR || kind == WND_DATA_BLOCK;
}

} // namespace

findInsDlg::findInsDlg(QWidget *parent)
    : baseDlg(QString(), parent)
    , m_typeBox(new QGroupBox(this))
    , m_component(new QRadioButton(m_typeBox))
    , m_instruction(new QRadioButton(m_typeBox))
    , m_string(new QRadioButton(m_typeBox))
    , m_typeGroup(new QButtonGroup(this))
    , m_placeLabel(new QLabel(this))
    , m_place(new QComboBox(this))
    , m_findLabel(new QLabel(this))
    , m_findEdit(new QLineEdit(this))
    , m_replaceLabel(new QLabel(this))
    , m_replaceEdit(new QLineEdit(this))
    , m_findButton(new QPushButton(this))
    , m_findAllButton(new QPushButton(this))
    , m_replaceButton(new QPushButton(this))
    , m_replaceAllButton(new QPushButton(this))
    , m_methodBox(new QGroupBox(this))
    , m_caseSensitive(new QCheckBox(m_methodBox))
    , m_wholeMatching(new QCheckBox(m_methodBox))
    , m_directionBox(new QGroupBox(m_methodBox))
    , m_up(new QRadioButton(m_directionBox))
    , m_down(new QRadioButton(m_directionBox))
    , m_directionGroup(new QButtonGroup(this))
    , m_loopLookup(new QCheckBox(m_directionBox))
    , m_resultDlg(nullptr)
{
    setFixedSize(400, 320);
    m_typeGroup->addButton(m_component, Component);
    m_typeGroup->addButton(m_instruction, Instruction);
    m_typeGroup->addButton(m_string, String);
    auto *types = new QHBoxLayout(m_typeBox);
    for (QRadioButton *b : {m_component, m_instruction, m_string})
        types->addWidget(b);
    // The two entries must exist before retranslate runs, because setItemText only fills entries
    // that are already there.
    m_place->addItems({QString(), QString()});

    auto *grid = new QGridLayout;
    grid->addWidget(m_placeLabel, 0, 0);
    grid->addWidget(m_findLabel, 1, 0);
    grid->addWidget(m_replaceLabel, 2, 0);
    grid->addWidget(m_place, 0, 1);
    grid->addWidget(m_findEdit, 1, 1);
    grid->addWidget(m_replaceEdit, 2, 1);
    grid->addWidget(m_findButton, 0, 2);
    grid->addWidget(m_findAllButton, 1, 2);
    grid->addWidget(m_replaceButton, 2, 2);
    grid->addWidget(m_replaceAllButton, 3, 2);

    m_directionGroup->addButton(m_up, 1);
    m_directionGroup->addButton(m_down, 2);
    // At least as wide as laid out; wider where its check box text asks more.
    m_directionBox->setMinimumWidth(240);
    auto *direction = new QHBoxLayout(m_directionBox);
    direction->addWidget(m_up);
    direction->addWidget(m_down);
    direction->addWidget(m_loopLookup);
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_caseSensitive);
    checks->addWidget(m_wholeMatching);
    auto *method = new QHBoxLayout(m_methodBox);
    method->addLayout(checks);
    method->addWidget(m_directionBox);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_typeBox);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(m_methodBox);

    m_component->setChecked(true);
    m_down->setChecked(true);
    m_loopLookup->setChecked(true);
    // The buttons start off because both text fields are empty, the two check boxes because
    // Component is chosen. From here on the text and type slots connected below keep them in step,
    // together with applyRule.
    for (QWidget *w :
         {static_cast<QWidget *>(m_findButton), static_cast<QWidget *>(m_findAllButton),
          static_cast<QWidget *>(m_replaceButton), static_cast<QWidget *>(m_replaceAllButton),
          static_cast<QWidget *>(m_caseSensitive), static_cast<QWidget *>(m_wholeMatching)})
        w->setEnabled(false);

    connect(m_findButton, &QPushButton::clicked, this, &findInsDlg::findSlot);
    connect(m_findAllButton, &QPushButton::clicked, this, &findInsDlg::findAllSlot);
    connect(m_replaceButton, &QPushButton::clicked, this, &findInsDlg::replaceSlot);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &findInsDlg::replaceAllSlot);
    connect(m_findEdit, &QLineEdit::textChanged, this, &findInsDlg::findTextChangedSlot);
    connect(m_replaceEdit, &QLineEdit::textChanged, this, &findInsDlg::replaceTextChangedSlot);
    connect(m_string, &QRadioButton::toggled, this, &findInsDlg::findTypeStrChange);
    // WND_NONE has no rule in applyRule, so showFor does nothing until onMiddleWndChanged has
    // reported a kind that has one.
    m_wndKind = WND_NONE;

    m_resultDlg = new findResultDlg(this);
    // The result dialog is given a pointer to m_results, the same list that findAllSlot clears and
    // has refilled for each search.
    m_resultDlg->setResultList(&m_results);
    connect(m_resultDlg, &findResultDlg::sigItemSelected, this, &findInsDlg::sigFindReslutSelected);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        // The size is fixed at 400 by 320, so a 1920 by 1080 screen puts the corner at (760, 380).
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }
    // Has to follow the creation of m_resultDlg, whose own retranslate it calls.
    retranslate();
    // Registered last, when the controls that findOptions reads have been set up.
    tv::installFindOptionsSource(this);
}

findInsDlg::~findInsDlg()
{
    // Another source may have been installed since, and that one must stay. Only this dialog's own
    // entry is withdrawn, so that no pointer to a deleted dialog remains.
    if (tv::findOptionsSource() == this)
        tv::installFindOptionsSource(nullptr);
}

int findInsDlg::findType() const
{
    if (m_component->isChecked())
        return Component;
    return m_instruction->isChecked() ? Instruction : String;
}

int findInsDlg::findDirection() const
{
    return m_up->isChecked() ? 1 : 2;
}

// Index 0 (current file) gives 1 and index 1 (all same files) gives 2. setFindPlace turns them
// back and takes any value other than 2 as the current file.
int findInsDlg::findPlace() const
{
    return m_place->currentIndex() == 1 ? 2 : 1;
}

bool findInsDlg::isCaseSensitive() const
{
    return m_caseSensitive->isChecked();
}

bool findInsDlg::isWholeMatching() const
{
    return m_wholeMatching->isChecked();
}

bool findInsDlg::isLoopLookup() const
{
    return m_loopLookup->isChecked();
}

tv::FindOptions findInsDlg::findOptions() const
{
    tv::FindOptions o;
    o.findType = findType();
    o.findDirection = findDirection();
    o.findPlace = findPlace();
    o.caseSensitive = isCaseSensitive();
    o.wholeMatching = isWholeMatching();
    o.loopLookup = isLoopLookup();
    return o;
}

// An id without a button, such as 4, changes nothing. Choosing String here also runs
// findTypeStrChange, so set the type before calling setCaseSensitive or setWholeMatching: those
// two are ignored while their boxes are disabled.
void findInsDlg::setFindType(int type)
{
    if (QAbstractButton *b = m_typeGroup->button(type))
        b->setChecked(true);
}

void findInsDlg::setFindDirection(int direction)
{
    (direction == 1 ? m_up : m_down)->setChecked(true);
}

void findInsDlg::setFindPlace(int place)
{
    m_place->setCurrentIndex(place == 2 ? 1 : 0);
}

void findInsDlg::setLoopLookup(bool on)
{
    m_loopLookup->setChecked(on);
}

void findInsDlg::setCaseSensitive(bool on)
{
    if (m_caseSensitive->isEnabled())
        m_caseSensitive->setChecked(on);
}

void findInsDlg::setWholeMatching(bool on)
{
    if (m_wholeMatching->isEnabled())
        m_wholeMatching->setChecked(on);
}

// setText fires textChanged when the text differs, so findTextChangedSlot updates the buttons just
// as it does for typing.
void findInsDlg::setFindText(const QString &text)
{
    m_findEdit->setText(text);
}

void findInsDlg::setReplaceText(const QString &text)
{
    m_replaceEdit->setText(text);
}

QRadioButton *findInsDlg::typeButton(int type) const
{
    return qobject_cast<QRadioButton *>(m_typeGroup->button(type));
}

bool findInsDlg::isReplaceEnabled() const
{
    return m_replaceEdit->isEnabled();
}

// Only ever turns things on: the field in any case, the two buttons only when both texts are
// present.
void findInsDlg::enableReplacing()
{
    m_replaceEdit->setEnabled(true);
    if (!m_findEdit->text().isEmpty() && !m_replaceEdit->text().isEmpty()) {
        m_replaceButton->setEnabled(true);
        m_replaceAllButton->setEnabled(true);
    }
}

// Fits the controls to m_wndKind and returns whether that kind has a rule. The call argument tells
// opening the dialog from a window change while it is open; only the monitor and cross reference
// rules treat the two differently. Online, the program, SFC, function block, symbol and data block
// rules leave the replace row as it was.
bool findInsDlg::applyRule(RuleCall call)
{
    const bool online = isMonitoringOrSimulating();
    switch (m_wndKind) {
    case WND_PROGRAM:
    case WND_SFC:
    case WND_FUNCTION_BLOCK:
        for (QRadioButton *b : {m_component, m_instruction, m_string})
            b->setEnabled(true);
        if (!online)
            enableReplacing();
        break;
    case WND_SYMBOL:
        m_component->setEnabled(true);
        m_string->setEnabled(true);
        // The check has to move off Instruction before the button is disabled, or findType would
        // go on returning Instruction.
        if (m_instruction->isChecked())
            m_component->setChecked(true);
        m_instruction->setEnabled(false);
        if (!online)
            enableReplacing();
        break;
    case WND_MONITOR:
        m_component->setEnabled(true);
        // Component is the one type left here. If String was checked, this also runs
        // findTypeStrChange through toggled, which clears the string options.
        m_component->setChecked(true);
        m_instruction->setEnabled(false);
        m_string->setEnabled(false);
        // Monitor tables take replacements while they are monitored.
        if (call == RuleCall::Show || !online)
            enableReplacing();
        break;
    case WND_CROSS:
        for (QRadioButton *b : {m_component, m_instruction, m_string})
            b->setEnabled(true);
        // Disabling leaves the checks in place. If String stays chosen, the boxes come back with
        // the same checks once another kind's rule runs findTypeStrChange.
        m_caseSensitive->setEnabled(false);
        m_wholeMatching->setEnabled(false);
        if (call == RuleCall::Show || !online) {
            m_replaceEdit->setEnabled(false);
            m_replaceButton->setEnabled(false);
            m_replaceAllButton->setEnabled(false);
        }
        return true;
    case WND_DATA_BLOCK:
        m_component->setEnabled(true);
        m_instruction->setEnabled(false);
        m_string->setEnabled(true);
        if (!online)
            enableReplacing();
        break;
    // Without a rule the controls keep their state, and showFor does not open the dialog.
    default: return false;
    }
    // Back from a cross reference the string options follow the find type again.
    findTypeStrChange(m_string->isChecked());
    return true;
}

void findInsDlg::showFor()
{
    if (!applyRule(RuleCall::Show))
        return;
    // For a dialog that is already open behind other windows show() has no effect; raise() and
    // activateWindow() bring it to the front.
    show();
    raise();
    activateWindow();
}

void findInsDlg::onMiddleWndChanged(WND_TYPE type, int mode, QString title)
{
    Q_UNUSED(mode)
    Q_UNUSED(title)
    if (type == m_wndKind)
        return;
    // Stored even while the dialog is hidden, because showFor later applies the rule for whatever
    // kind it finds here.
    m_wndKind = type;
    if (isHidden())
        return;
    // Every kind with a rule brings it: a window left for a data block, SFC or function
    // block window would otherwise leave its own limits (no replace row, one find type).
    applyRule(RuleCall::WndChange);
}

void findInsDlg::setReplaceEnabled(bool on)
{
    // Depends on the order of WND_TYPE: for kinds after WND_MONITOR this call cannot turn
    // replacing on, while turning it off works for every kind. Moving or inserting values in that
    // enum changes which kinds are refused.
    if (on && m_wndKind > WND_MONITOR)
        return;
    m_replaceEdit->setEnabled(on);
    // The buttons follow the argument without a look at the texts; requestTexts refuses an empty
    // text once a button is pressed.
    m_replaceButton->setEnabled(on);
    m_replaceAllButton->setEnabled(on);
}

// The constructor creates the controls without texts and gets them from here, so a new control
// needs its text set here too. Calling it again after a change of language renews them.
void findInsDlg::retranslate()
{
    setWindowTitle(tr("Find/Replace"));
    m_typeBox->setTitle(tr("Find Type"));
    m_component->setText(tr("Component"));
    m_instruction->setText(tr("Instruction"));
    m_string->setText(tr("String"));
    m_placeLabel->setText(tr("Find Place"));
    m_place->setItemText(0, tr("Current File"));
    m_place->setItemText(1, tr("All Same File"));
    m_findLabel->setText(tr("Find Content"));
    m_replaceLabel->setText(tr("Replace Content"));
    m_findButton->setText(tr("Find"));
    m_findAllButton->setText(tr("Find All"));
    m_replaceButton->setText(tr("Replace"));
    m_replaceAllButton->setText(tr("Replace All"));
    m_methodBox->setTitle(tr("Find Method"));
    m_caseSensitive->setText(tr("Case Sensitive"));
    m_wholeMatching->setText(tr("Whole Matching"));
    m_directionBox->setTitle(tr("Find Direction"));
    m_up->setText(tr("Up"));
    m_down->setText(tr("Down"));
    m_loopLookup->setText(tr("Loop Lookup"));
    // The direction row never squeezes the check box below its text.
    tv::ui::setFittingMinimumWidth(m_loopLookup, 0);
    m_resultDlg->retranslate();
}

void findInsDlg::showEvent(QShowEvent *event)
{
    baseDlg::showEvent(event);
    // Each time the dialog is shown the find field takes the focus, so the user can type at once.
    m_findEdit->setFocus(Qt::OtherFocusReason);
}

// Brings typed text into the form used for searching. " ld  x0 " becomes "LD X0" in a program
// window but "ld x0" in a symbol table, where only the spacing is tidied.
QString findInsDlg::normalisedText(const QString &typed) const
{
    if (keepsCase(m_wndKind))
        return typed.simplified();
    if (!typed.contains(QLatin1Char('"')))
        return typed.simplified().toUpper();
    // Quoted texts (annotations, strings) keep their case and spacing.
    QStringList tokens;
    splitInstructionLine(typed, tokens);
    for (QString &t : tokens)
        if (!t.startsWith(QLatin1Char('"')))
            t = t.toUpper();
    return tokens.join(QLatin1Char(' '));
}

bool findInsDlg::checkInstruction(const QString &text)
{
    // Only the first word is looked up, "LD" in "LD X0"; the operands are not checked. Without a
    // catalogue every instruction is refused.
    const QString mnemonic = text.section(QLatin1Char(' '), 0, 0);
    const insModule *catalogue = insModule::instance();
    if (catalogue && !mnemonic.isEmpty() && catalogue->definitionByName(mnemonic))
        return true;
    tv::ui::information(this, tr("Warning"), tr("The input ins is Invalid !"));
    return false;
}

// Fills findText, and replaceText too unless it is null, as it is for a plain search. A false
// return means that the user has already been told why, so callers just stop.
bool findInsDlg::requestTexts(QString &findText, QString *replaceText)
{
    findText = normalisedText(m_findEdit->text());
    if (replaceText)
        *replaceText = normalisedText(m_replaceEdit->text());
    // Spaces alone count as empty, since simplified() leaves nothing of them. An empty replacement
    // is refused as well, so replacing cannot be used to delete text.
    if (findText.isEmpty() || (replaceText && replaceText->isEmpty())) {
        tv::ui::information(this, tr("Warning"), tr("The contents of the lookup are empty !"));
        return false;
    }
    switch (findType()) {
    case Instruction:
        // The find text is checked first and a failure ends the test, so two wrong instructions
        // bring up one message, not two.
        if (!checkInstruction(findText) || (replaceText && !checkInstruction(*replaceText)))
            return false;
        break;
    case String:
        // normalisedText may have turned the text into upper case, which would spoil a case
        // sensitive search, so strings are read again from the fields with only their spacing
        // tidied.
        findText = m_findEdit->text().simplified();
        if (replaceText)
            *replaceText = m_replaceEdit->text().simplified();
        break;
    default: break;
    }
    return true;
}

void findInsDlg::findSlot()
{
    QString text;
    if (!requestTexts(text, nullptr))
        return;
    // Starts as true, so a receiver has to set it to false to report a miss; if nobody answers, no
    // message appears.
    bool res = true;
    emit findStart(text, res);
    if (res)
        return;
    QString message;
    // With loop lookup on there is no end to name, so the message is a plain failure. Otherwise it
    // names the end that lies in the search direction: the top for 1, the end for 2.
    if (isLoopLookup())
        message = tr("Find Failed !");
    else
        message = findDirection() == 1 ? tr("At the top !") : tr("At the end !");
    tv::ui::information(this, tr("Find Result"), message);
}

void findInsDlg::findAllSlot()
{
    QString text;
    if (!requestTexts(text, nullptr))
        return;
    // Emptied before the signal, so that receivers add their hits to a fresh list and an empty
    // list afterwards means nothing was found.
    m_results.clear();
    emit findAllStart(text, m_results);
    if (!m_results.isEmpty()) {
        m_resultDlg->showResults(text);
        return;
    }
    // The rows of an earlier search would stand for hits the list no longer holds.
    m_resultDlg->clearResults();
    tv::ui::information(this, tr("Find Result"), tr("Find Failed !"));
}

void findInsDlg::replaceWith(bool all)
{
    QString findText;
    QString replaceText;
    if (!requestTexts(findText, &replaceText))
        return;
    // Compares the tidied texts: in a program window "ld x0" and "LD  X0" are the same instruction
    // and are refused here, while as strings they differ and go through.
    if (findText == replaceText) {
        tv::ui::information(this, tr("Warning"),
                            tr("Finding and replacing content is consistent !"));
        return;
    }
    // Starts as false, the reverse of findSlot: a replacement counts as failed unless a receiver
    // confirms it.
    bool res = false;
    if (all)
        emit replaceAllStart(findText, replaceText, res);
    else
        emit replaceStart(findText, replaceText, res);
    if (!res)
        tv::ui::information(this, tr("Replace Result"), tr("Replace Failed !"));
}

void findInsDlg::replaceSlot()
{
    replaceWith(false);
}

void findInsDlg::replaceAllSlot()
{
    replaceWith(true);
}

void findInsDlg::findTextChangedSlot(QString text)
{
    // An emptied find field turns all four buttons off. A filled one turns the two find buttons
    // on, but the replace buttons only if the replace field is enabled and has text; otherwise
    // those two stay as they are.
    const bool any = !text.isEmpty();
    m_findButton->setEnabled(any);
    m_findAllButton->setEnabled(any);
    // Replacing stays off while its field is (online, cross reference).
    if (!any || (!m_replaceEdit->text().isEmpty() && m_replaceEdit->isEnabled())) {
        m_replaceButton->setEnabled(any);
        m_replaceAllButton->setEnabled(any);
    }
}

// The counterpart of findTextChangedSlot for the replace buttons. Emptying the field turns them
// off in any state, while turning them on also takes a find text, an enabled field and a window
// other than a cross reference.
void findInsDlg::replaceTextChangedSlot(QString text)
{
    if (text.isEmpty()) {
        m_replaceButton->setEnabled(false);
        m_replaceAllButton->setEnabled(false);
    } else if (!m_findEdit->text().isEmpty() && m_wndKind != WND_CROSS &&
               m_replaceEdit->isEnabled()) {
        m_replaceButton->setEnabled(true);
        m_replaceAllButton->setEnabled(true);
    }
}

// Runs when the String button toggles and at the end of most rules in applyRule, so it must give
// the same result when called repeatedly.
void findInsDlg::findTypeStrChange(bool check)
{
    const bool on = check && m_wndKind != WND_CROSS;
    for (QCheckBox *box : {m_caseSensitive, m_wholeMatching}) {
        // The check is removed as well, because isCaseSensitive and isWholeMatching read only the
        // check and not whether the box is enabled; a leftover check would still reach
        // findOptions.
        if (!on)
            box->setChecked(false);
        box->setEnabled(on);
    }
}
