/*
 * Offers matching mnemonics under a line edit while one is being typed, and an operand hint above
 * it once no mnemonic matches any more. Each text change runs setCompleter, which either fills and
 * shows the candidate list or passes the text to showInstructionHint. While the list is visible,
 * keyPressEvent steers it and the line gets a key only after the list is closed. The base class
 * and its variant share this code and differ only in the Style values, which are read at each
 * decision.
 */
#include "completelineedit.h"

#include "insmodule.h"
#include "instructiondefinition.h"

#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolTip>

namespace {

// Used for the style sheet, the list height and the position of the tip, which must agree on one
// row height.
constexpr int kRowHeight = 16;

// The operand kind as the hint names it.
QString kindText(const instructionDefinition *d, int i)
{
    // The result goes into the rich text of the hint, hence the &nbsp; as separator. A kind
    // without a case adds nothing to the line.
    switch (d->operandKind(i)) {
    case 1: return QStringLiteral("&nbsp;BIT");
    case 2:
        return d->operandType(i) == 5 ? QStringLiteral("&nbsp;STRING")
                                      : QStringLiteral("&nbsp;WORD");
    case 3:
    case 5: return QStringLiteral("&nbsp;BIT/WORD");
    case 4:
        if (d->operandType(i) == 5)
            return QStringLiteral("&nbsp;STRING");
        return d->operandType(i) == 4 ? QStringLiteral("&nbsp;FLOAT")
                                      : QStringLiteral("&nbsp;DWORD");
    case 8: return QStringLiteral("&nbsp;NEST");
    case 16:
    case 18: return QStringLiteral("&nbsp;POINT");
    case 64: return QStringLiteral("&nbsp;STRING");
    default: return QString();
    }
}

} // namespace

CompleteLineEdit::CompleteLineEdit(QWidget *parent)
    : CompleteLineEdit(parent, Style())
{}

CompleteLineEdit::CompleteLineEdit(QWidget *parent, const Style &style)
    : QLineEdit(parent)
    , m_style(style)
    , m_list(new QListView(this))
    , m_model(new QStringListModel(this))
    , m_hint(new QLabel(this))
{
    setMaximumHeight(25);
    // As a tool tip window the list floats outside the dialog and is placed in global coordinates.
    // Without focus it leaves the keyboard to the line edit, whose keyPressEvent moves the
    // selection.
    m_list->setWindowFlags(Qt::ToolTip);
    m_list->setStyleSheet(
        QStringLiteral("QListView::item{height:%1px; border:0px solid gray; padding:0px 0px 0px "
                       "0px;color: #19649f}QListView::item:selected:active{background-color: "
                       "#1275c3}QListView::item:selected{background-color: #1275c3; color: white}")
            .arg(kRowHeight));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_hint->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    m_hint->setFocusPolicy(Qt::NoFocus);
    m_hint->hide();
    m_hint->setMinimumWidth(180);
    m_hint->setStyleSheet(QStringLiteral("border: 1px solid rgb(76, 121, 165); background-color: "
                                         "rgb(255, 255, 225); padding:2px;"));
    // textChanged also fires for setText(), so a text set by code opens the list or the hint just
    // as typing does.
    connect(this, &QLineEdit::textChanged, this, &CompleteLineEdit::setCompleter);
    connect(m_list, &QListView::clicked, this, &CompleteLineEdit::completeText);
}

CompleteLineRZ50Edit::CompleteLineRZ50Edit(QWidget *parent)
    : CompleteLineEdit(parent, [] {
        Style s;
        s.listWidth = 170;
        s.hintOffsetX = 0;
        s.upperCaseMnemonic = false;
        s.breakLongHint = true;
        s.quietTake = true;
        s.simplifiedEmpty = true;
        s.snapToFirstWord = true;
        s.tipError = "CompleteLineRZ50Edit indexChangedTipShow get pro Error ";
        return s;
    }())
{}

void CompleteLineEdit::hideCandidates()
{
    QToolTip::showText(QPoint(), QString());
    m_list->hide();
}

// An empty text closes the list. With simplifiedEmpty a text of blanks counts as empty too.
void CompleteLineEdit::setCompleter(const QString &text)
{
    if ((m_style.simplifiedEmpty ? text.simplified() : text).isEmpty()) {
        hideCandidates();
        return;
    }
    QStringList candidates;
    if (insModule *ins = insModule::instance())
        ins->mnemonicsStartingWith(text, candidates);
    if (candidates.isEmpty()) {
        showInstructionHint(text);
        return;
    }
    m_hint->hide();
    m_model->setStringList(candidates);
    m_list->setModel(m_model);
    m_list->setFixedWidth(m_style.listWidth);
    const int rows = candidates.size();
    // Three candidates give 3 * 16 + 4 = 52 pixels. Ten give 164, and longer lists keep that
    // height and scroll.
    m_list->setFixedHeight(rows <= 10 ? rows * kRowHeight + 4 : 164);
    m_list->move(mapToGlobal(QPoint(0, height())));
    m_list->show();
    // A completely typed mnemonic is selected at once, so its tip shows and Return takes it.
    if (candidates.first() == text) {
        m_list->setCurrentIndex(m_model->index(0));
        indexChangedTipShow();
    }
}

// Without quietTake, setText() runs setCompleter again and can show the list anew. Callers
// therefore hide the candidates after this call, not before it. With quietTake the signals are
// blocked, so no other listener hears of the change either.
void CompleteLineEdit::takeCandidate(const QString &text)
{
    if (m_style.quietTake) {
        const QSignalBlocker block(this);
        setText(text);
    } else {
        setText(text);
    }
}

void CompleteLineEdit::completeText(const QModelIndex &index)
{
    takeCandidate(index.data().toString());
    hideCandidates();
}

void CompleteLineEdit::indexChangedTipShow()
{
    const QString name = m_list->currentIndex().data().toString();
    insModule *ins = insModule::instance();
    const instructionDefinition *d = ins ? ins->definitionByName(name) : nullptr;
    if (!d) {
        qDebug() << m_style.tipError;
        return;
    }
    const QString tip = tr("Parameter count: %1").arg(d->operandCount()) + QLatin1Char('\n') +
                        tr("Explain: %1  ").arg(d->helpText()) + name;
    const int row = m_list->currentIndex().row();
    // The scroll bar value is counted in rows: row 12 with 5 rows scrolled away lies 7 * 16 pixels
    // below the top of the list, less 20.
    const QPoint at(m_list->x() + m_list->width(),
                    m_list->y() + (row - m_list->verticalScrollBar()->value()) * kRowHeight - 20);
    QToolTip::showText(at, tip);
}

void CompleteLineEdit::showInstructionHint(const QString &text)
{
    if (text.isEmpty())
        return;
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    insModule *ins = insModule::instance();
    const instructionDefinition *d = ins ? ins->definitionByName(words.first()) : nullptr;
    if (!d) {
        // keyPressEvent may pass only the part left of the cursor. An unknown word there leaves
        // the hint as it is; only an unknown word in the whole line hides it.
        if (text == this->text())
            m_hint->hide();
        return;
    }
    const instructionGroup *group = ins->groupById(d->groupId());
    QString title = d->displayName();
    QString line = m_style.upperCaseMnemonic ? words.first().toUpper() : words.first();
    // Index of the operand being typed, shown in bold. "LD X0" has two words and no trailing
    // blank, giving 0; "LD X0 " gives 1; "LD" alone gives -1, so nothing is bold.
    int current = words.size() - 1;
    if (!text.endsWith(QLatin1Char(' ')))
        --current;
    // Comparison names contain '<', which rich text would read as a tag. This has to happen before
    // the loop adds real tags to the line.
    title.replace(QLatin1Char('<'), QLatin1String("&lt"));
    line.replace(QLatin1Char('<'), QLatin1String("&lt"));
    const int count = d->operandCount();
    for (int i = 0; i < count; ++i) {
        if (i == current)
            line += QLatin1String("<b>");
        // The break comes before the eighth operand, and only for instructions with more than ten.
        if (m_style.breakLongHint && i == 7 && count > 10)
            line += QLatin1String("<br />");
        line += kindText(d, i);
        if (i == current)
            line += QLatin1String("</b>");
    }
    m_hint->setText(QLatin1String("<html><p>") + (group ? group->name() : QString()) +
                    QLatin1String("<br />") + title + QLatin1String("<br />") + line +
                    QLatin1String("</p></html>"));
    m_hint->adjustSize();
    const QPoint g = mapToGlobal(pos());
    m_hint->move(g.x() + m_style.hintOffsetX, g.y() - m_hint->height());
    m_hint->show();
    m_hint->raise();
    // The hint is a window of its own, so the dialog's window is activated again to keep the
    // keyboard with the line.
    window()->activateWindow();
}

void CompleteLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_list->isVisible()) {
        QLineEdit::keyPressEvent(event);
        const int key = event->key();
        if (m_hint->isVisible() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            // Moving the cursor moves the bold operand: the text left of it is treated as if it
            // were all that had been typed.
            QString left = text().left(cursorPosition());
            if (m_style.snapToFirstWord && !left.contains(QLatin1Char(' ')) &&
                text().contains(QLatin1Char(' '))) {
                // A cursor inside the mnemonic would cut it short. In "MOV D0" with the cursor
                // after "M", the whole "MOV" is looked up instead.
                const QString first = text().section(QLatin1Char(' '), 0, 0);
                if (left.size() < first.size())
                    left = first;
            }
            showInstructionHint(left);
        }
        return;
    }
    const int rows = m_model->rowCount();
    const int r = m_list->currentIndex().row();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // Without a selection r is -1: Down then goes to row 0, and Up gives -2, which wraps to
        // the last row.
        int next = event->key() == Qt::Key_Down ? r + 1 : r - 1;
        if (next >= rows)
            next = 0;
        if (next < 0)
            next = rows - 1;
        m_list->setCurrentIndex(m_model->index(next));
        indexChangedTipShow();
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        hideCandidates();
        event->accept();
        return;
    // Accepting the event keeps Return from reaching the dialog's default button, so the first
    // Return takes the candidate and a second one confirms the line.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_list->currentIndex().isValid())
            takeCandidate(m_list->currentIndex().data().toString());
        hideCandidates();
        event->accept();
        return;
    default:
        // The list is closed before the key edits the line, because that edit runs setCompleter,
        // which may open it again with new candidates.
        hideCandidates();
        QLineEdit::keyPressEvent(event);
        return;
    }
}

void CompleteLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A dialog opened by one typed key continues after it.
    if (text().size() == 1) {
        deselect();
        setCursorPosition(1);
    }
}

void CompleteLineEdit::focusOutEvent(QFocusEvent *)
{
    // A click in the list keeps it; the click takes the candidate.
    if (m_list->geometry().contains(QCursor::pos()))
        return;
    hideCandidates();
}
