/*
 * Shows one network of a function-block body as a widget: a header with fold box, title and note,
 * and the code area below it. The network object is the shared state: title, note, fold and
 * note-collapse changes are written to it at once, so an item can be deleted and later rebuilt
 * from it looking the same. Changes in the child widgets arrive as signals; the slots update the
 * network, recompute the item's fixed size, and where the height may have changed emit
 * resizeCodeArea so that the list can lay out again. The constructor fills the widgets before it
 * connects them, so loading is not taken for an edit.
 */
#include "fblistitem.h"

#include "fbbody.h"
#include "fbcodearea.h"
#include "globalstate.h"

#include "fbcontentframe.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>

namespace {

const char *const kNormalHeader =
    "QWidget#NoteWidget{background:transparent;border-width:0;border-style:outset}";
const char *const kNoteSheet =
    "border: 1px solid rgb(100, 100, 100); background-color: rgb(227, 227, 227); color: green;";
const char *const kTitleSheet =
    "background:transparent;border-width:0;border-style:outset;color: green;";

QString codeAreaSheet()
{
    return QStringLiteral("QTextEdit{border: none; font-family:\"MS Sans Serif\"; "
                          "font-size:%1px; selection-color: white; "
                          "selection-background-color: blue}")
        .arg(13);
}

} // namespace

// The seven entries are created without text, and retranslate() names them by position. An entry
// added, removed or moved here needs the same change in the list there.
WTextEdit::WTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setStyleSheet(QString::fromLatin1(kNoteSheet));
    setFocusPolicy(Qt::ClickFocus);

    m_menu = new QMenu(this);
    // The keys are shown beside the entries; the editor's own key handling does the work.
    const auto add = [this](QKeySequence::StandardKey key, void (QTextEdit::*edit)()) {
        QAction *a = m_menu->addAction(QString());
        a->setShortcut(key);
        // Ties the key to the menu widget, so the action does not compete with the editor for the
        // same key press.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, edit] { runEdit(edit); });
    };
    add(QKeySequence::Undo, &QTextEdit::undo);
    add(QKeySequence::Redo, &QTextEdit::redo);
    m_menu->addSeparator();
    add(QKeySequence::Cut, &QTextEdit::cut);
    add(QKeySequence::Copy, &QTextEdit::copy);
    add(QKeySequence::Paste, &QTextEdit::paste);
    add(QKeySequence::Delete, &QTextEdit::clear);
    m_menu->addSeparator();
    add(QKeySequence::SelectAll, &QTextEdit::selectAll);
    retranslate();
}

void WTextEdit::retranslate()
{
    // Same order as the add() calls in the constructor. The loop below skips separators, so they
    // take no text from this list.
    const QStringList texts{
        tr("Undo") + QStringLiteral("(&U)"),     tr("Redo") + QStringLiteral("(&R)"),
        tr("Cut") + QStringLiteral("(&T)"),      tr("Copy") + QStringLiteral("(&C)"),
        tr("Paste") + QStringLiteral("(&P)"),    tr("Del") + QStringLiteral("(&D)"),
        tr("SelectAll") + QStringLiteral("(&A)")};
    int i = 0;
    for (QAction *a : m_menu->actions())
        if (!a->isSeparator() && i < texts.size())
            a->setText(texts.at(i++));
}

void WTextEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Runs any of the menu's edits through one member pointer. The text is compared before and after,
// so Copy, Select All or an Undo with nothing to undo neither causes a new layout nor marks the
// project modified.
void WTextEdit::runEdit(void (QTextEdit::*edit)())
{
    const QString before = toPlainText();
    (this->*edit)();
    if (toPlainText() == before)
        return;
    emit heightChange();
    setProjectModified();
}

// Replaces the standard menu of QTextEdit. exec() runs its own event loop; releaseFarItems() of
// the frame does nothing while a popup is open, so the item is not deleted under its menu.
void WTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->exec(event->globalPos());
}

void WTextEdit::mousePressEvent(QMouseEvent *event)
{
    // Must be read before the base handler, which moves the cursor to the clicked line.
    const int before = textCursor().blockNumber();
    QTextEdit::mousePressEvent(event);
    // An exact comparison: a left press while another button is held down is left to the base
    // class alone.
    if (event->buttons() != Qt::LeftButton)
        return;
    emit leftPressed();
    QTextCursor at = textCursor();
    if (at.blockNumber() == before)
        return;
    // The line clicked into loses any character formatting a paste brought along.
    QTextCursor line = at;
    // The format is reset through a copy of the cursor, so the selection made for it never shows;
    // the cursor itself stays where the click put it.
    line.select(QTextCursor::BlockUnderCursor);
    line.setCharFormat(QTextCharFormat());
    setTextCursor(at);
}

void WTextEdit::keyPressEvent(QKeyEvent *event)
{
    const int before = document()->blockCount();
    QTextEdit::keyPressEvent(event);
    // Typing within a line keeps the height, so a new layout is asked for when the number of lines
    // changes, for example from 2 to 3 on Enter.
    if (document()->blockCount() != before)
        emit heightChange();
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier)
        emit selectAllAsked();
    setProjectModified();
}

Presslabel::Presslabel(QWidget *parent)
    : QLabel(parent)
{}

// Any button counts as a click. The base handler is not called, so the press stays accepted and
// does not go on to the item, whose own handler would clear the frame's selections.
void Presslabel::mousePressEvent(QMouseEvent *)
{
    emit pressLabClick();
}

// The network must not be null and must outlive the item, which keeps the pointer and writes to
// it. The frame is handed over later by setContext(), hence the checks of m_contentFrame in the
// handlers.
fbListItem::fbListItem(int number, int codeMode, fbbody::Network *network, QWidget *parent)
    : QWidget(parent)
    , m_network(network)
    , m_number(number)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_codeArea = new fbCodeArea(number, codeMode, network, this);
    m_cellWidth = m_codeArea->cellWidth();
    m_header = new QWidget(this);
    // The style sheets for the normal and folded header select by this name; with another name
    // they would no longer apply.
    m_header->setObjectName(QStringLiteral("NoteWidget"));
    m_header->setFixedSize(m_cellWidth * 32 + 1, kNoteLineBox + kHeaderBaseHeight + 5);
    m_foldCheck = new QCheckBox(this);
    m_foldCheck->setStyleSheet(
        QStringLiteral("QCheckBox::indicator{width: %1px; height: %2px;}").arg(15).arg(15));
    m_titleLabel = new QLabel(tr("Network%1").arg(number), this);
    m_titleLabel->setFixedWidth(100);
    QFont bold = m_titleLabel->font();
    bold.setWeight(75);
    m_titleLabel->setFont(bold);
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setFixedSize(490, 17);
    m_titleEdit->setStyleSheet(QString::fromLatin1(kTitleSheet));
    m_titleEdit->setMaxLength(256);
    m_noteEdit = new WTextEdit(this);
    m_noteEdit->setFixedSize(600, kNoteLineBox);
    // No scroll bar is needed, as the box is made as high as its lines, except when the note is
    // collapsed on purpose.
    m_noteEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noteEdit->document()->setDocumentMargin(0);
    m_triangle = new Presslabel(this);
    m_triangle->setFixedSize(17, 17);
    m_triangle->setStyleSheet(QStringLiteral(
        "border: 1px solid rgb(100, 100, 100); background-color: rgb(227, 227, 227);"));
    m_triangle->setText(QStringLiteral("\u25B8"));
    m_triangle->hide();
    m_codeArea->setMouseTracking(false);
    m_codeArea->setStyleSheet(codeAreaSheet());

    m_header->move(0, 0);
    m_foldCheck->move(10, 7);
    m_titleLabel->move(30, 5);
    m_titleLabel->setMargin(0);
    m_titleEdit->move(120, 5);
    m_noteEdit->move(10, 27);
    m_noteEdit->setContentsMargins(0, 0, 0, 0);
    // The note starts at x 10 and is 600 wide, so the triangle at 610 touches its right edge.
    m_triangle->move(610, 27);
    m_noteEdit->raise();

    // applyNoteLines() ends in showNoteExpanded(), which would reset noteCollapsed in the network.
    // The flag prevents that, so the test after loading still sees the state in which the note was
    // left.
    m_loading = true;
    m_titleEdit->setText(network->title);
    m_titleEdit->setCursorPosition(0);
    applyNoteLines(network->note.split(QLatin1Char('\n')));
    m_loading = false;
    // An item made again (the list makes items as they come into view) shows its
    // network as it was left.
    if (m_network->noteCollapsed && m_noteExpanded)
        labClickSlot();
    // Repeats the visible part of onClickVisibleCkBox(), since setChecked() does not emit clicked.
    // It comes after the note is restored, because it has to hide the triangle that loading may
    // have shown.
    if (m_network->shownFolded) {
        m_foldCheck->setChecked(true);
        m_codeArea->setVisible(false);
        m_noteEdit->setVisible(false);
        m_triangle->setVisible(false);
        m_header->setStyleSheet(
            QStringLiteral("QWidget#NoteWidget{background-color: rgb(220,230,230);}"));
    }
    // Gives the item its final height before the constructor returns; the frame compares that
    // height with its estimate right after making the item.
    placeCodeArea();

    connect(m_codeArea, &fbCodeArea::resizeCodeArea, this, &fbListItem::onResizeCodeArea);
    // clicked, unlike toggled, is not emitted by setChecked(). Code that folds an item must
    // therefore use click(), as the frame does, or call the slot itself, as unfold() does.
    connect(m_foldCheck, &QCheckBox::clicked, this, &fbListItem::onClickVisibleCkBox);
    connect(m_codeArea, &fbCodeArea::currentFcousChangedCodeArea, this,
            &fbListItem::onCodeAreaCurrentFcousChanged);
    connect(m_noteEdit, &WTextEdit::heightChange, this, &fbListItem::onEditNoteChanged);
    connect(m_noteEdit, &QTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_network->note = m_noteEdit->toPlainText();
        if (m_contentFrame)
            m_contentFrame->markEdited();
        setProjectModified();
    });
    connect(m_triangle, &Presslabel::pressLabClick, this, &fbListItem::labClickSlot);
    connect(m_titleEdit, &QLineEdit::textChanged, this, &fbListItem::titleChangeSlot);
    connect(m_noteEdit, &WTextEdit::leftPressed, this, &fbListItem::clearFrameSelections);
    connect(m_noteEdit, &WTextEdit::selectAllAsked, this, [this] {
        if (m_contentFrame)
            m_contentFrame->selectAllNetworks();
    });
    // Lets the item see presses and keys in the title without a subclass of QLineEdit.
    m_titleEdit->installEventFilter(this);
}

void fbListItem::clearFrameSelections()
{
    if (!m_contentFrame)
        return;
    if (m_contentFrame->hasNetworkSelection())
        m_contentFrame->clearNetworkSelection();
    if (m_contentFrame->hasPartSelection())
        m_contentFrame->clearPartSelection();
}

// Watches without consuming: the base filter returns false, so the title still handles the event.
// Ctrl+A thus selects the title's text as well as all networks.
bool fbListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleEdit) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->buttons() == Qt::LeftButton) {
            clearFrameSelections();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier &&
                m_contentFrame)
                m_contentFrame->selectAllNetworks();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void fbListItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_titleLabel->setText(tr("Network%1").arg(m_number));
}

void fbListItem::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton)
        clearFrameSelections();
    QWidget::mousePressEvent(event);
}

// The code area goes first, while the item's members still exist. Deleting a child takes it out of
// its parent's list, so QWidget's destructor does not delete it again; the other children are left
// to that destructor.
fbListItem::~fbListItem()
{
    delete m_codeArea;
}

QString fbListItem::titleText() const
{
    return m_titleEdit->text();
}

QString fbListItem::noteText() const
{
    return m_noteEdit->toPlainText();
}

// While the item exists its check box decides; for a network without an item the frame reads
// shownFolded instead.
bool fbListItem::isFolded() const
{
    return m_foldCheck->isChecked();
}

int fbListItem::headerHeight() const
{
    return m_header->height();
}

// Sets sizes without emitting anything; callers that need the list laid out again must see to it.
// The frame's networkHeight() and networkHeaderHeight() use the same sums for networks without an
// item, so a change here must be made there too, or networks jump when their items are made.
void fbListItem::placeCodeArea()
{
    if (isFolded()) {
        m_header->setFixedHeight(kHeaderBaseHeight);
        setFixedSize(m_cellWidth * 32 + 1, kHeaderBaseHeight + 10);
        return;
    }
    // The note starts at y 27, so 32 leaves 5 pixels below it.
    m_header->setFixedHeight(m_noteEdit->height() + 32);
    m_codeArea->move(0, m_header->height());
    setFixedSize(m_cellWidth * 32 + 1, m_header->height() + m_codeArea->height());
}

// The first line takes kNoteLineBox and each further one kNoteLineHeight: three lines give 2 *
// kNoteLineHeight + kNoteLineBox. An empty note splits into one empty line and keeps the height of
// one. The triangle appears from two lines on.
void fbListItem::applyNoteLines(const QStringList &lines)
{
    m_noteEdit->clear();
    m_noteEdit->setPlainText(lines.join(QLatin1Char('\n')));
    const int n = std::max(1, int(lines.size()));
    m_noteEdit->setFixedHeight((n - 1) * kNoteLineHeight + kNoteLineBox);
    m_noteExpanded = n >= 2;
    m_triangle->setVisible(n >= 2);
    showNoteExpanded();
}

// Changes the sign and the stored flag; the caller has already set the height.
void fbListItem::showNoteExpanded()
{
    // The whole note is shown again: the triangle points right.
    m_triangle->setText(QStringLiteral("\u25B8"));
    if (!m_loading)
        m_network->noteCollapsed = false;
}

void fbListItem::setNumber(int number)
{
    // The frame calls this for each made item at every layout, and mostly the number is unchanged.
    if (number == m_number)
        return;
    m_number = number;
    m_titleLabel->setText(tr("Network%1").arg(number));
    m_codeArea->setNetworkNumber(number);
}

void fbListItem::retranslate()
{
    m_titleLabel->setText(tr("Network%1").arg(m_number));
    m_noteEdit->retranslate();
}

// Once the item is connected, this goes through titleChangeSlot() and so reaches the network like
// typing. The cursor is put at the start so that a long title shows its beginning.
void fbListItem::setTitle(const QString &text)
{
    m_titleEdit->clear();
    m_titleEdit->setText(text);
    m_titleEdit->setCursorPosition(0);
}

void fbListItem::setNote(const QString &text)
{
    applyNoteLines(text.split(QLatin1Char('\n')));
    placeCodeArea();
}

// isVisible() is also false when a parent is hidden, so the check box is asked as well. The box is
// cleared before the slot runs, because placeCodeArea() reads the fold state from it.
void fbListItem::unfold()
{
    if (m_codeArea->isVisible() || !isFolded())
        return;
    m_foldCheck->setChecked(false);
    onClickVisibleCkBox(false);
}

void fbListItem::setContext(fbContentFrame *frame, QWidget *scrollArea)
{
    m_contentFrame = frame;
    m_scrollArea = scrollArea;
}

void fbListItem::fitHeight()
{
    placeCodeArea();
}

// The code area takes the new width before the item is placed, as its height enters the sum. No
// signal is sent: the frame changes all items first and then lays out once.
void fbListItem::setCellWidth(int width)
{
    m_cellWidth = width;
    m_header->setFixedWidth(width * 32 + 1);
    m_codeArea->setCellWidth(width);
    placeCodeArea();
}

void fbListItem::setSelectedLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 150, 255));
    setPalette(pal);
    // The header has a style sheet of its own, so the palette set above does not colour it.
    m_header->setStyleSheet(QStringLiteral(
        "border-width:0;border-style:outset; background:rgb(0, 150, 255);color: white;"));
}

void fbListItem::setNormalLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_header->setStyleSheet(QString::fromLatin1(kNormalHeader));
}

void fbListItem::focusTitle()
{
    m_titleEdit->setFocus(Qt::OtherFocusReason);
}

void fbListItem::focusNote()
{
    m_noteEdit->setFocus(Qt::OtherFocusReason);
}

// Places first and emits afterwards, so that the list reads the new height.
void fbListItem::onResizeCodeArea()
{
    placeCodeArea();
    emit resizeCodeArea();
}

void fbListItem::onClickVisibleCkBox(bool checked)
{
    // The body file keeps the fold state; a file opened shows every network unfolded.
    m_network->shownFolded = checked;
    m_network->folded = checked;
    m_codeArea->setVisible(!checked);
    m_noteEdit->setVisible(!checked);
    m_triangle->setVisible(!checked && m_noteEdit->document()->blockCount() >= 2);
    m_header->setStyleSheet(
        checked ? QStringLiteral("QWidget#NoteWidget{background-color: rgb(220,230,230);}")
                : QString::fromLatin1(kNormalHeader));
    placeCodeArea();
    emit resizeCodeArea();
}

// Passes on the item's current number, which setNumber() keeps in step when networks move.
void fbListItem::onCodeAreaCurrentFcousChanged(int row, int col)
{
    emit currentFcousChangedListItem(m_number, row, col);
}

// Recounts the lines from the document. A change that arrives while the note is collapsed also
// opens it again and clears noteCollapsed.
void fbListItem::onEditNoteChanged()
{
    const int n = std::max(1, m_noteEdit->document()->blockCount());
    m_noteEdit->setFixedHeight((n - 1) * kNoteLineHeight + kNoteLineBox);
    m_noteExpanded = n >= 2;
    m_triangle->setVisible(n >= 2);
    showNoteExpanded();
    onResizeCodeArea();
}

void fbListItem::titleChangeSlot()
{
    if (m_loading)
        return;
    m_network->title = m_titleEdit->text();
    if (m_contentFrame)
        m_contentFrame->markEdited();
    setProjectModified();
}

// Switches the note between one line and its full height. The editor keeps the whole text while
// collapsed, so the block count still gives the full height: five lines open to 4 *
// kNoteLineHeight + kNoteLineBox. The constructor calls this too, to collapse a note left that
// way.
void fbListItem::labClickSlot()
{
    if (m_noteExpanded) {
        m_savedNote = m_noteEdit->toPlainText();
        m_noteExpanded = false;
        m_network->noteCollapsed = true;
        m_triangle->setText(QStringLiteral("\u25BE"));
        m_noteEdit->setFixedHeight(kNoteLineBox);
    } else {
        m_noteExpanded = true;
        m_network->noteCollapsed = false;
        m_triangle->setText(QStringLiteral("\u25B8"));
        const int n = std::max(1, m_noteEdit->document()->blockCount());
        m_noteEdit->setFixedHeight((n - 1) * kNoteLineHeight + kNoteLineBox);
    }
    onResizeCodeArea();
}
