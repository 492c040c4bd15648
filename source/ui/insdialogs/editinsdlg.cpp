/*
 * Edits one instruction line in a small dialog and turns it into the word list m_words. Both
 * dialogs work alike: the text is split, a comparison shorthand is completed, the first word is
 * looked up in insModule, the SFC rules are applied, and accept() is reached only when nothing
 * refused the line. editInsDlg has a box of instruction kinds as well, so operands alone are
 * enough there, and it runs the full text check. editInsRZ50Dlg needs the mnemonic and fills up
 * missing operands instead. Callers can show the dialog or run the same confirmation through
 * acceptLine.
 */
#include "resourceicon.h"
#include "insdialogs.h"

#include "commonfunctions.h"
#include "helplauncher.h"
#include "insmodule.h"
#include "instructionbaseclass.h"
#include "instructiondefinition.h"
#include "plc.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMoveEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTextCodec>
#include <QToolTip>

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The match is exact, including upper case. Callers put LD in front of a match: ">= D0 K5" becomes
// "LD>= D0 K5", and "D= D0 D2" becomes "LDD= D0 D2".
bool isComparisonShorthand(const QString &word)
{
    static const QStringList words = {"=",  "<",  ">",  "<=",  ">=",  "<>",
                                      "D=", "D<", "D>", "D<=", "D>=", "D<>"};
    return words.contains(word);
}

// Null when there is no insModule, the name is empty or the lookup finds nothing, so each caller
// tests the result.
instructionDefinition *definitionNamed(const QString &name)
{
    insModule *ins = insModule::instance();
    return ins && !name.isEmpty() ? ins->definitionByName(name) : nullptr;
}

// An instruction an SFC transition may not hold: one that ends a rung (the workbook's
// "may be followed" flag is off). TRAN itself is let through by name.
bool isPlainOperand(const instructionDefinition *d)
{
    return d && !d->allowsFollowing();
}

// Why an instruction of the catalogue cannot be placed: the controller has none.
QString notOfferedMessage(const instructionDefinition *d)
{
    const specificPLC *plc = specificPLC::instance();
    return editInsDlg::tr("The PLC type %1 does not offer the instruction %2 .")
        .arg(plc ? plc->getModel() : QString(), d->mnemonic());
}

// Translates the code that checkInstructionText leaves behind. The dialogs also use 5 directly
// when they find no definition; a code without a case gets the general text.
QString checkMessage(int code)
{
    switch (code) {
    case 4: return editInsDlg::tr("No input instruction");
    case 5: return editInsDlg::tr("Instruction type error");
    case 6: return editInsDlg::tr("Operand count error");
    case 7: return editInsDlg::tr("Register type error");
    case 8: return editInsDlg::tr("Register type not support");
    case 9: return editInsDlg::tr("Register number none");
    case 10: return editInsDlg::tr("Register number hex error");
    case 11: return editInsDlg::tr("Register number range error");
    case 12: return editInsDlg::tr("Register not support change address");
    case 13: return editInsDlg::tr("Change address register type error");
    case 14: return editInsDlg::tr("Change address register number none");
    case 15: return editInsDlg::tr("Change address register number hex error");
    case 16: return editInsDlg::tr("Change address register number range error");
    case 17: return editInsDlg::tr("The subroutine that is called does not exist");
    case 18: return editInsDlg::tr("The instruction not allow addr merge");
    case 20:
        return editInsDlg::tr("Float or string combination bit parameters can only be K4 or K8");
    case insModule::TextTooLongError:
        return editInsDlg::tr("A text may hold at most 32 characters");
    case insModule::AsciiTooLongError:
        return editInsDlg::tr(
            "An ASC text may hold at most 8 characters, a Chinese character counting as 2");
    default: return editInsDlg::tr("The input instruction is invalid");
    }
}

// The refusals of the SFC part being edited; an empty text lets the line pass.
QString sfcRefusal(int mode, const QString &line, bool plainOperand)
{
    // Mode 2 accepts TRAN whatever its flag says, and refuses other instructions for which
    // isPlainOperand is true.
    if (mode == 2) {
        if (line.section(QLatin1Char(' '), 0, 0) != QLatin1String("TRAN") && plainOperand)
            return editInsDlg::tr("Error of instruction input format. \nAn unusable instruction "
                                  "of SFC TR.");
        return QString();
    }
    // The tests compare text prefixes, so the line must arrive with single blanks and upper case
    // mnemonics. "OUT S20" is refused while "OUT SM400" passes, because SM also begins with S and
    // needs its own exception.
    if (mode == 1) {
        const auto starts = [&line](const char *head) {
            return line.startsWith(QLatin1String(head));
        };
        if (line == QLatin1String("TRAN") || (starts("OUT S") && !starts("OUT SM")) ||
            starts("STL S") || (starts("RST S") && !starts("RST SM")) ||
            (starts("SET S") && !starts("SET SM")))
            return editInsDlg::tr("Error of instruction input format. \nAn unusable instruction "
                                  "of SFC Step.");
        return QString();
    }
    // In the remaining modes only a bare TRAN is refused.
    if (line == QLatin1String("TRAN"))
        return editInsDlg::tr("It's an unusable instruction.");
    return QString();
}

// The path of a chapter of the controller help: file, instruction folder and topic.
QString helpPath(const char *file, const QStringList &topics, int chapter)
{
    QString path = QLatin1String(file) + QStringLiteral("::/指令篇/");
    // A chapter outside the list is no error: the path then ends at the instruction folder.
    if (chapter >= 0 && chapter < topics.size())
        path +=
            topics.at(chapter) + QLatin1Char('/') + topics.at(chapter) + QStringLiteral(".html");
    return path;
}

void openHelp(QObject *owner, const QString &path)
{
    // Without a current launcher the request is dropped silently.
    if (tv::ui::HelpLauncher *launcher = tv::ui::HelpLauncher::current())
        launcher->openHelp(owner, path);
}

QPushButton *addButton(QHBoxLayout *layout, const QString &text, int width, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMaximumWidth(width);
    layout->addWidget(button);
    return button;
}

} // namespace

// ---- editInsDlg ----

editInsDlg::editInsDlg(const QString &text, QWidget *parent)
    : QDialog(parent, kDialogFlags)
{
    // build() creates m_edit, so it has to run before the text is set.
    build();
    m_edit->setText(text);
}

// Type and element are stored before build() runs, because build() reads them to fill the line and
// select the kind.
editInsDlg::editInsDlg(int typeCode, instructionBaseClass *element, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_type(typeCode)
    , m_element(element)
{
    build();
}

void editInsDlg::build()
{
    setFixedSize(465, 26);
    setWindowTitle(tr("Edit Instruction"));
    m_kind = new QComboBox(this);
    m_kind->setStyleSheet(QStringLiteral(
        "QComboBox{border:1px solid gray;}QComboBox QAbstractItemView::item{height:20px;}"));
    m_kind->setView(new QListView(m_kind));
    m_kind->setIconSize(QSize(50, 25));
    m_kind->setMaximumHeight(25);
    m_edit = new CompleteLineEdit(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_kind);
    layout->addWidget(m_edit);
    QPushButton *ok = addButton(layout, tr("OK"), 45, this);
    QPushButton *cancel = addButton(layout, tr("Cancel"), 50, this);
    QPushButton *help = addButton(layout, tr("Help"), 45, this);
    // Return in the line confirms, whichever button was clicked before.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &editInsDlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, &editInsDlg::openHelpChmSlot);

    // Fills the line from an existing element. Its definition may be null, in which case the
    // symbol text is left empty.
    if (m_element && m_type != 0) {
        const instructionDefinition *d = m_element->definition();
        const QStringList ops = m_element->operands();
        QString text = ops.join(QLatin1Char(' '));
        // Types above 22, and type 18, get their symbol text in front of the operands. The others
        // show operands only, and the instruction is completed from the kind box on confirming.
        if ((d && d->typeCode() > 22) || m_type == 18)
            text = ops.isEmpty() ? (d ? d->symbolText() : QString())
                                 : (d ? d->symbolText() : QString()) + QLatin1Char(' ') + text;
        m_edit->setText(text);
    }

    // The number is stored as item data and comes back through takeCurrentKind as m_type. 100 is
    // the shared entry for types above 22.
    static const struct
    {
        const char *icon;
        int type;
    } kinds[] = {{":/images/instruction_normal_open_small.png", 1},
                 {":/images/instruction_normal_close_small.png", 4},
                 {":/images/instruction_pulse_small.png", 7},
                 {":/images/instruction_fall_small.png", 10},
                 {":/images/instruction_set_small.png", 21},
                 {":/images/instruction_reset_small.png", 22},
                 {":/images/instruction_output_small.png", 20},
                 {":/images/instruction_recombination_small.png", 100}};
    for (const auto &k : kinds)
        m_kind->addItem(tv::resourceIcon(QLatin1String(k.icon)), QString(), k.type);
    const int t = m_type;
    // Without a type nothing is selected in the box, which takeCurrentKind reads as 0 again.
    if (t < 1) {
        m_type = 0;
        m_kind->setCurrentIndex(-1);
    } else if (t > 22) {
        m_kind->setCurrentIndex(m_kind->findData(100));
    } else {
        // Types 1 to 12 come in groups of three that share the icon of their first member: 5 gives
        // 1 + 4 / 3 * 3 = 4, and 12 gives 1 + 11 / 3 * 3 = 10. The integer division must come
        // before the multiplication.
        if (t <= 12)
            m_type = 1 + (t - 1) / 3 * 3;
        m_kind->setCurrentIndex(m_kind->findData(m_type));
    }
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Called first by confirmSlot and openHelpChmSlot, so that the box overrides whatever type was
// stored by build() or an earlier attempt.
void editInsDlg::takeCurrentKind()
{
    m_type = m_kind->currentIndex() >= 0 ? m_kind->currentData().toInt() : 0;
}

void editInsDlg::setText(const QString &text)
{
    m_edit->setText(text);
}

QString editInsDlg::text() const
{
    return m_edit->text();
}

// Confirms without a click. The result is reset first, since confirmSlot simply returns on a
// refusal and an earlier acceptance would otherwise still be read here. A refusal shows its
// message box as usual.
bool editInsDlg::acceptLine()
{
    setResult(QDialog::Rejected);
    confirmSlot();
    return result() == QDialog::Accepted;
}

// Works in stages on two forms of the line: s is the text to be checked, words its parts for the
// lookup. Each refusal returns with the dialog open and m_words empty; the list is filled only
// right before accept().
void editInsDlg::confirmSlot()
{
    takeCurrentKind();
    m_words.clear();
    const QString typed = m_edit->text();
    QString s = typed.simplified();
    QStringList words = s.split(QLatin1Char(' '));
    // simplified() has already collapsed the blanks inside a quoted text, so a line with quotes is
    // split from the typed text instead, and s is rebuilt from those parts.
    const bool quoted = s.contains(QLatin1Char('"'));
    if (quoted) {
        words.clear();
        splitInstructionLine(typed, words);
        s = words.join(QLatin1Char(' '));
    }
    // Both forms need the prefix: words is used for the lookup below, s for the check after it.
    if (!words.isEmpty() && isComparisonShorthand(words.first())) {
        s.prepend(QLatin1String("LD"));
        words.first().prepend(QLatin1String("LD"));
    }
    insModule *ins = insModule::instance();
    // A recognised mnemonic wins over the kind box: its type code replaces the one chosen there.
    if (const instructionDefinition *d = definitionNamed(words.value(0))) {
        if (!d->isAvailable()) {
            tv::ui::information(this, tr("Input Instruction Error"), notOfferedMessage(d));
            return;
        }
        m_type = d->typeCode();
    } else {
        // Only the operands of the chosen kind were typed.
        if (m_type == 0)
            m_type = 1;
        const instructionDefinition *kind = ins ? ins->definitionByType(m_type) : nullptr;
        if (!kind) {
            tv::ui::information(this, tr("Input Instruction Error"), checkMessage(5));
            return;
        }
        s = kind->mnemonic() + QLatin1Char(' ') + s;
    }
    // 21 has no case in checkMessage, so it yields the general message if the check does not
    // replace it. An index of 0 or more puts its number in front of the message.
    int code = 21, index = -1;
    if (!ins || !ins->checkInstructionText(s, &code, &index)) {
        QString text = checkMessage(code);
        if (index >= 0)
            text.prepend(tr("Number %1, ").arg(index));
        tv::ui::information(this, tr("Input Instruction Error"), text);
        return;
    }
    // A comment typed after the instruction is no operand.
    s = insModule::instructionPart(s);
    // Blanks are reduced once more because the prefix tests in sfcRefusal expect exactly one
    // between mnemonic and operand.
    const QString u = s.simplified();
    const QString refusal = sfcRefusal(
        m_sfcMode, u, isPlainOperand(definitionNamed(u.section(QLatin1Char(' '), 0, 0))));
    if (!refusal.isEmpty()) {
        tv::ui::information(this, tr("Input Instruction Error"), refusal);
        return;
    }
    // Split anew, since s may have gained a mnemonic and lost a comment since the first split.
    // Quoted texts again go through splitInstructionLine to stay in one piece.
    words = u.split(QLatin1Char(' '));
    if (s.contains(QLatin1Char('"'))) {
        words.clear();
        splitInstructionLine(s, words);
    }
    // The result normally holds operands only: "MOV D0 D1" leaves D0 and D1. ASC with one text
    // keeps an emptied first entry, so its list still has two entries with the text second.
    if (words.value(0) == QLatin1String("ASC") && words.size() == 2)
        words.first().clear();
    else if (!words.isEmpty())
        words.removeFirst();
    m_words = words;
    accept();
}

void editInsDlg::openHelpChmSlot()
{
    // The position in this list is the chapter number, matched against groupId(), so the order
    // matters. The names are also the folder and file names in the help and are therefore not
    // translated.
    static const QStringList topics = {
        QStringLiteral("位逻辑指令"),       QStringLiteral("程序流程指令"),
        QStringLiteral("数据比较指令"),     QStringLiteral("四则运算指令"),
        QStringLiteral("数据逻辑运算指令"), QStringLiteral("三角函数指令"),
        QStringLiteral("数据传送指令"),     QStringLiteral("数据转换指令"),
        QStringLiteral("数据移位指令"),     QStringLiteral("其他数据处理指令"),
        QStringLiteral("时钟运算指令"),     QStringLiteral("高速处理指令"),
        QStringLiteral("通讯指令"),         QStringLiteral("外设指令"),
        QStringLiteral("便捷指令"),         QStringLiteral("字符串控制指令"),
        QStringLiteral("数据表处理指令"),   QStringLiteral("数据块处理指令")};
    takeCurrentKind();
    QStringList words = m_edit->text().simplified().split(QLatin1Char(' '));
    // first() is valid even for an empty line, because split() then returns one empty word.
    if (isComparisonShorthand(words.first()))
        words.first().prepend(QLatin1String("LD"));
    // Known instructions open the chapter of their group. Otherwise the kind box decides: 100
    // leads to chapter 2, and the other kinds, all below 100, give 0 by the division.
    int chapter = 0;
    if (const instructionDefinition *d = definitionNamed(words.first()))
        chapter = d->groupId();
    else if (m_type == 100)
        chapter = 2;
    else
        chapter = m_type / 100;
    openHelp(this, helpPath("tolvex_Help_RZ30.CHM", topics, chapter));
}

// List and hint are windows of their own and do not follow the dialog by themselves. The height of
// the hint is subtracted so that its lower edge stays at a fixed distance from the dialog however
// tall the hint is.
void editInsDlg::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    const QPoint p = event->pos();
    if (m_edit->candidateList()->isVisible())
        m_edit->candidateList()->move(p.x() + 70, p.y() + 51);
    else
        m_edit->hintLabel()->move(p.x() + 94, p.y() + 26 - m_edit->hintLabel()->height());
}

// ---- editInsRZ50Dlg ----

editInsRZ50Dlg::editInsRZ50Dlg(const QString &text, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_edit(new CompleteLineRZ50Edit(this))
{
    setFixedSize(400, 26);
    setWindowTitle(tr("Edit Instruction"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    // Only characters up to code 255 can be typed, which keeps Chinese characters out of the line.
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[\\x00-\\xff]+$")), m_edit));
    QPushButton *ok = addButton(layout, tr("OK"), 45, this);
    QPushButton *cancel = addButton(layout, tr("Cancel"), 50, this);
    QPushButton *help = addButton(layout, tr("Help"), 45, this);
    // Return in the line triggers OK; the two calls below stop Cancel and Help from taking over
    // that role when they get the focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &editInsRZ50Dlg::confirmSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, &editInsRZ50Dlg::openHelpChmSlot);
    m_edit->setFocus(Qt::OtherFocusReason);
    // Set last, when the line is fully configured, because the text change already runs the
    // completion.
    m_edit->setText(text);
}

void editInsRZ50Dlg::setText(const QString &text)
{
    m_edit->setText(text);
}

QString editInsRZ50Dlg::text() const
{
    return m_edit->text();
}

// The reset matters here too: an empty line makes confirmSlot return without any message, and only
// the result tells the caller.
bool editInsRZ50Dlg::acceptLine()
{
    setResult(QDialog::Rejected);
    confirmSlot();
    return result() == QDialog::Accepted;
}

// Unlike in editInsDlg the mnemonic stays as the first entry of m_words, and operands are counted
// but not checked. The list is filled before the tests, so it is meaningful only after acceptance.
void editInsRZ50Dlg::confirmSlot()
{
    m_words.clear();
    QString s = m_edit->text().simplified();
    if (s.isEmpty())
        return;
    m_words = s.split(QLatin1Char(' '));
    if (isComparisonShorthand(m_words.first())) {
        s.prepend(QLatin1String("LD"));
        m_words.first().prepend(QLatin1String("LD"));
    }
    const instructionDefinition *d = definitionNamed(m_words.first());
    if (!d) {
        tv::ui::information(this, editInsDlg::tr("Input Instruction Error"), checkMessage(5));
        return;
    }
    const int missing = d->operandCount() - (m_words.size() - 1);
    if (missing > 0) {
        for (int i = 0; i < missing; ++i)
            m_words << QStringLiteral("????");
        // The line shows the placeholders too, so text() and m_words agree. Setting it runs the
        // completion, which may bring up the hint again.
        m_edit->setText(m_words.join(QLatin1Char(' ')));
    }
    if (!d->isAvailable()) {
        tv::ui::information(this, editInsDlg::tr("Input Instruction Error"), notOfferedMessage(d));
        return;
    }
    // Every rule tests the line whatever its letter case, as the instruction itself is
    // found: tran in a ladder is the TRAN refused there.
    const QString u = s.simplified().toUpper();
    // The tested text comes from s, without the placeholders added above; the SFC rules look only
    // at the beginning of the line or at a bare TRAN.
    const QString refusal = sfcRefusal(m_sfcMode, u, isPlainOperand(d));
    if (!refusal.isEmpty()) {
        tv::ui::information(this, editInsDlg::tr("Input Instruction Error"), refusal);
        return;
    }
    // The hint is a separate window and may have just been shown by setText(), so it is put away
    // before the dialog closes.
    m_edit->hintLabel()->hide();
    accept();
}

void editInsRZ50Dlg::openHelpChmSlot()
{
    // A different chapter order from the list in editInsDlg; again groupId() is the index, so
    // entries must not be moved.
    static const QStringList topics = {
        QStringLiteral("位逻辑指令"),       QStringLiteral("程序流程指令"),
        QStringLiteral("触点比较指令"),     QStringLiteral("传送比较指令"),
        QStringLiteral("四则逻辑运算指令"), QStringLiteral("三角函数指令"),
        QStringLiteral("浮点运算指令"),     QStringLiteral("循环移位指令"),
        QStringLiteral("数据处理指令"),     QStringLiteral("数据处理指令2"),
        QStringLiteral("时钟运算指令"),     QStringLiteral("高速处理指令"),
        QStringLiteral("通信指令"),         QStringLiteral("格雷码指令"),
        QStringLiteral("方便指令"),         QStringLiteral("扩展文件寄存器指令"),
        QStringLiteral("字符串控制指令"),   QStringLiteral("数据处理指令3"),
        QStringLiteral("数据表处理指令"),   QStringLiteral("数据块处理指令"),
        QStringLiteral("运动控制指令")};
    QStringList words = m_edit->text().simplified().split(QLatin1Char(' '));
    if (isComparisonShorthand(words.first()))
        words.first().prepend(QLatin1String("LD"));
    const instructionDefinition *d = definitionNamed(words.first());
    // There is no kind box to fall back on, so an unknown or empty first word opens no help.
    if (!d)
        return;
    openHelp(this, helpPath("tolvex_Help_RZ50.CHM", topics, d->groupId()));
}

// Keeps the two floating windows with the dialog, as in editInsDlg, but with offsets for a line
// that starts at the left edge.
void editInsRZ50Dlg::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    const QPoint p = event->pos();
    if (m_edit->candidateList()->isVisible())
        m_edit->candidateList()->move(p.x() - 4, p.y() + 51);
    else
        m_edit->hintLabel()->move(p.x() - 4, p.y() + 26 - m_edit->hintLabel()->height());
}
