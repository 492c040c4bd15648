/*
 * Shows the instruction catalogue as a two-level tree in a dock, with a completing search line
 * above it. The model is filled from insModule: groups at the top, their available instructions
 * below, each item keeping its numeric key in KeyRole so that clicks, translation and search can
 * find the definition again. Typing runs the completion list and the upper-casing on the same
 * textChanged signal; accepting a text emits selectPress, which makes the dock unfold the group
 * and tint the matching row. The dock remembers that row by raw item pointers in m_hit, so these
 * must be dropped whenever the model is replaced or deleted.
 */
#include "resourceicon.h"
#include "instructiontreedock.h"

#include "globalstate.h"
#include "instructiondefinition.h"
#include "insmodule.h"

#include <QAction>
#include <QBrush>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSplitter>
#include <QStringListModel>
#include <QHeaderView>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const char *const kDockTitleStyle =
    "QDockWidget::title {text-align: left; background-color: rgb(165,165,165); color: "
    "#aca899; border: 1px solid rgb(72,72,72);}";

// The caller passes the opening bracket with any space before it, since the closing one is added
// here: mnemonic MOV with help text "Move" and " (" gives "MOV (Move)".
QString instructionText(const instructionDefinition *d, const char *open)
{
    return d->mnemonic() + QLatin1String(open) + d->helpText() + QLatin1Char(')');
}

} // namespace

// ---- model

InstructionTreeModel::InstructionTreeModel(QObject *parent)
    : QStandardItemModel(parent)
{}

int InstructionTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Appends to what the model already holds, so a second call on the same model would list each
// group twice; reload therefore starts from a new model. KeyRole means a group id on a top-level
// item and an instruction type code on a child, so a reader must know which level it is on.
void InstructionTreeModel::loadCatalogue()
{
    insModule *ins = insModule::instance();
    if (!ins)
        return;
    QList<instructionGroup *> groups;
    ins->appendGroups(groups);
    for (const instructionGroup *g : qAsConst(groups)) {
        auto *groupItem = new QStandardItem(tv::resourceIcon(g->iconPath()), g->name());
        groupItem->setData(g->id(), KeyRole);
        appendRow(groupItem);
        // appendRow has given the item to the model; m_groups only borrows it and is good for as
        // long as the model's rows stay.
        m_groups.append(groupItem);
        QList<instructionDefinition *> defs;
        g->appendDefinitions(defs);
        for (const instructionDefinition *d : qAsConst(defs)) {
            if (!d || d->mnemonic().isEmpty() || !d->isAvailable())
                continue;
            auto *item =
                new QStandardItem(tv::resourceIcon(QStringLiteral(":/images/tree_icon_ins.png")),
                                  instructionText(d, "("));
            item->setData(d->typeCode(), KeyRole);
            groupItem->appendRow(item);
        }
    }
}

// Looks the texts up again by the stored keys instead of rebuilding the rows, so folding,
// selection and the dock's remembered hit survive a language change. An item whose key is no
// longer found keeps its old text.
void InstructionTreeModel::retranslate()
{
    insModule *ins = insModule::instance();
    if (!ins)
        return;
    for (QStandardItem *group : qAsConst(m_groups)) {
        if (const instructionGroup *g = ins->groupById(group->data(KeyRole).toInt()))
            group->setText(g->name());
        for (int r = 0; r < group->rowCount(); ++r) {
            QStandardItem *item = group->child(r);
            const instructionDefinition *d = ins->definitionByType(item->data(KeyRole).toInt());
            if (d && !d->mnemonic().isEmpty())
                item->setText(instructionText(d, " ("));
        }
    }
}

// ---- view

InstructionTreeView::InstructionTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    // Long group names scroll sideways instead of being cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The factory hands over a style without an owner and setStyle does not take it, so the view
    // becomes its parent. The factory returns null when the style is not available, and the
    // default style then stays.
    if (QStyle *s = QStyleFactory::create(QStringLiteral("windows"))) {
        s->setParent(this);
        setStyle(s);
    }
    connect(this, &QTreeView::clicked, this, &InstructionTreeView::onClick);
}

InstructionTreeView::~InstructionTreeView()
{
    // The model is detached first so that the view holds no indexes into it while it is deleted.
    // It was created without a parent, so nothing else frees it.
    setModel(nullptr);
    delete m_model;
}

// The new model is filled before the view sees it, and the old one is deleted only after the view
// has switched over. Item pointers taken from the old model are dead afterwards; the dock clears
// its own before calling this.
void InstructionTreeView::reload()
{
    auto *model = new InstructionTreeModel;
    model->loadCatalogue();
    setModel(model);
    delete m_model;
    m_model = model;
    // Sized to its contents once, after the groups are folded: sizing at every fold
    // measured every expanded row again, a large part of showing a project.
    header()->setSectionResizeMode(QHeaderView::Interactive);
    expandAll();
    for (QStandardItem *g : model->groupItems())
        collapse(g->index());
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void InstructionTreeView::clearModel()
{
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void InstructionTreeView::onClick(QModelIndex index)
{
    // Groups have no parent index, so a click on one ends here and sends no instruction.
    if (!index.isValid() || !index.parent().isValid())
        return;
    // The program cannot change while it runs online or in the simulator.
    if (isMonitoringOrSimulating())
        return;
    emit InstructionItemClick(index.data(InstructionTreeModel::KeyRole).toInt());
}

// ---- search line

WQCompleteLineEdit::WQCompleteLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_list(new QListView(this))
    , m_listModel(new QStringListModel(this))
{
    // A tool-tip window lies above the other widgets without taking the keyboard focus, so typing
    // goes on in the line edit and keyPressEvent steers the list from there.
    m_list->setWindowFlags(Qt::ToolTip);
    m_list->setStyleSheet(QStringLiteral(
        "QListView::item{height:16px; border:0px solid gray; padding:0px 0px 0px "
        "0px;color: #19649f}QListView::item:selected:active{background-color: "
        "#1275c3}QListView::item:selected{background-color: #1275c3; color: white}"));
    m_list->setModel(m_listModel);
    m_list->hide();
    // textChanged also fires for setText from code, so accepting a candidate opens the list again;
    // that is why the accepting paths call hideList after setText.
    connect(this, &QLineEdit::textChanged, this, &WQCompleteLineEdit::setCompleter);
    connect(m_list, &QListView::clicked, this, &WQCompleteLineEdit::completeText);
}

void WQCompleteLineEdit::hideList()
{
    QToolTip::hideText();
    m_list->hide();
}

// Rebuilds the list for the text. Without a match it leaves the list as it is, which after a typed
// key means hidden, because keyPressEvent hides it before passing the key on.
void WQCompleteLineEdit::setCompleter(const QString &text)
{
    if (text.isEmpty()) {
        hideList();
        return;
    }
    QStringList candidates;
    if (insModule *ins = insModule::instance())
        ins->mnemonicsStartingWith(text, candidates);
    if (candidates.isEmpty())
        return;
    m_list->hide();
    m_listModel->setStringList(candidates);
    m_list->setFixedWidth(180);
    // Rows are 16 pixels high by the style sheet, plus 4: three candidates give 52. Above ten the
    // height stays at 164, which is 16 * 10 + 4, and the list scrolls. A change of the item height
    // must be made in both places.
    m_list->setFixedHeight(candidates.size() > 10 ? 164 : 16 * candidates.size() + 4);
    m_list->move(mapToGlobal(QPoint(0, height())));
    m_list->show();
    // A row is preselected only on an exact match, case included. Otherwise nothing is current,
    // and Enter keeps the typed text instead of replacing it with a candidate.
    if (candidates.first() == text)
        m_list->setCurrentIndex(m_listModel->index(0));
    else
        m_list->setCurrentIndex(QModelIndex());
}

// The list is hidden after setText, which may have shown it again, and before selectPress, so the
// search starts with the final text in place.
void WQCompleteLineEdit::completeText(const QModelIndex &index)
{
    setText(index.data().toString());
    hideList();
    emit selectPress();
}

void WQCompleteLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_list->isVisible()) {
        QLineEdit::keyPressEvent(event);
        if (event->key() == Qt::Key_Enter)
            emit selectPress();
        return;
    }
    const int rows = m_listModel->rowCount();
    const QModelIndex current = m_list->currentIndex();
    switch (event->key()) {
    case Qt::Key_Down: {
        // Down wraps to the first row and also starts there when nothing is current. With three
        // rows, row 2 goes to 0, and Up takes row 0 or no row to 2.
        const int next = current.isValid() && current.row() + 1 < rows ? current.row() + 1 : 0;
        m_list->setCurrentIndex(m_listModel->index(next));
        break;
    }
    case Qt::Key_Up: {
        const int prev = current.isValid() && current.row() > 0 ? current.row() - 1 : rows - 1;
        m_list->setCurrentIndex(m_listModel->index(prev));
        break;
    }
    case Qt::Key_Escape: hideList(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current.isValid())
            setText(current.data().toString());
        emit selectPress();
        hideList();
        break;
    // Hiding comes before the edit: if the key changes the text and there are matches, textChanged
    // shows a fresh list, while keys such as the cursor keys leave it hidden.
    default:
        hideList();
        QLineEdit::keyPressEvent(event);
        break;
    }
}

void WQCompleteLineEdit::focusOutEvent(QFocusEvent *)
{
    // A click on the list takes the focus away first; it must still reach the list.
    if (m_list->isVisible() && m_list->geometry().contains(QCursor::pos()))
        return;
    hideList();
}

// ---- dock

InstructionTreeDock::InstructionTreeDock(QMainWindow *window)
    : QDockWidget(window)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // QMainWindow recognises its docks by object name when it saves and restores their layout, so
    // renaming this loses the stored position.
    setObjectName(QStringLiteral("m_insTreeDock"));
    setStyleSheet(QLatin1String(kDockTitleStyle));
    window->addDockWidget(Qt::RightDockWidgetArea, this, Qt::Vertical);
    setMinimumSize(200, 200);

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *splitter = new QSplitter(content);
    splitter->setFrameShape(QFrame::NoFrame);
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:lightgray;}"));

    m_search = new WQCompleteLineEdit(splitter);
    // Only Latin-1 can be typed: mnemonics and operands, no Chinese text.
    m_search->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[\\x00-\\xff]+$"), Qt::CaseSensitive), m_search));
    m_search->setStyleSheet(
        QStringLiteral("border-style:outset; border-top-width:1px; border-left-width:1px; "
                       "border-bottom-width:1px;border-top-color:gray; border-left-color:gray; "
                       "border-bottom-color:gray; background:white;"));
    m_searchButton = new QPushButton(splitter);
    m_searchButton->setIcon(tv::resourceIcon(QStringLiteral(":/images/edit_Find.png")));
    m_searchButton->setIconSize(QSize(20, 20));
    m_searchButton->setStyleSheet(QStringLiteral("background:white;border:1px solid gray;"));
    splitter->addWidget(m_search);
    splitter->addWidget(m_searchButton);
    splitter->setStretchFactor(0, 8);
    splitter->setStretchFactor(1, 2);

    m_view = new InstructionTreeView(content);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setStyleSheet(QStringLiteral(
        "QTreeView {background-color: white;}QTreeView::item { border-right:1px solid "
        "white;border-bottom:1px solid gray;padding: 2px;margin: 0px;margin-left:-2px;}"
        "QTreeView::item:hover{background-color:rgb(230,245,255)}QTreeView::item:selected{"
        "background-color:rgb(80,180,240)};"));
    layout->addWidget(splitter);
    layout->addWidget(m_view);
    setWidget(content);
    retranslate();

    connect(m_searchButton, &QPushButton::clicked, this, &InstructionTreeDock::searchSlot);
    // The search line connected its own completion slot in its constructor, so that one runs
    // before editSlot. Typing "mo" first completes "mo"; editSlot then sets "MO", which completes
    // once more with the final text.
    connect(m_search, &QLineEdit::textChanged, this, &InstructionTreeDock::editSlot);
    connect(m_search, &WQCompleteLineEdit::selectPress, this, &InstructionTreeDock::searchSlot);
}

InstructionTreeDock::~InstructionTreeDock()
{
    m_hit.clear();
}

void InstructionTreeDock::retranslate()
{
    setWindowTitle(tr("Instructions"));
    toggleViewAction()->setText(tr("Instructions"));
    m_search->setPlaceholderText(tr("Search"));
    if (InstructionTreeModel *m = m_view->treeModel())
        m->retranslate();
}

void InstructionTreeDock::reloadInstructions()
{
    // These pointers lead into the model that reload deletes; kept, they would be used by the next
    // forgetHit.
    m_hit.clear();
    m_view->reload();
}

void InstructionTreeDock::clear()
{
    m_view->clearModel();
    m_search->clear();
    m_hit.clear();
}

// m_hit is either empty or holds the group and the instruction, in that order. Undoing a hit folds
// the group even if the user had opened it, and paints the row white.
void InstructionTreeDock::forgetHit()
{
    if (m_hit.size() == 2) {
        m_view->collapse(m_hit.at(0)->index());
        m_hit.at(1)->setData(QBrush(QColor(255, 255, 255)), Qt::BackgroundRole);
    }
    m_hit.clear();
}

// Acts on a whole mnemonic only, in either case: with "MO" typed and MOV as a candidate it returns
// early, and the previous hit stays marked. Once a full mnemonic is found the old mark goes, even
// if the tree turns out to have no row for it, as with an instruction that loadCatalogue left out
// as unavailable.
void InstructionTreeDock::searchSlot()
{
    const QString text = m_search->text();
    insModule *ins = insModule::instance();
    InstructionTreeModel *model = m_view->treeModel();
    if (!ins || !model)
        return;
    QStringList candidates;
    ins->mnemonicsStartingWith(text, candidates);
    if (!candidates.contains(text, Qt::CaseInsensitive))
        return;
    forgetHit();
    const instructionDefinition *wanted = ins->definitionByName(text);
    if (!wanted)
        return;
    for (QStandardItem *group : model->groupItems()) {
        if (group->data(InstructionTreeModel::KeyRole).toInt() != wanted->groupId())
            continue;
        for (int r = 0; r < group->rowCount(); ++r) {
            QStandardItem *item = group->child(r);
            const instructionDefinition *d =
                ins->definitionByType(item->data(InstructionTreeModel::KeyRole).toInt());
            if (!d || d->mnemonic().isEmpty() ||
                d->mnemonic().compare(text, Qt::CaseInsensitive) != 0)
                continue;
            item->setData(QBrush(QColor(220, 220, 220)), Qt::BackgroundRole);
            m_hit = {group, item};
            m_view->expand(group->index());
            m_view->setCurrentIndex(item->index());
            return;
        }
        return; // only the first group of that id counts
    }
}

// Setting the text calls this slot again through textChanged; the second pass finds nothing to
// change and ends there. For example, mov "ab" d0 becomes MOV "ab" D0. After an unclosed quote the
// rest stays as typed.
void InstructionTreeDock::editSlot(QString text)
{
    // Mnemonics and operands in upper case; quoted strings as typed.
    QString upper;
    upper.reserve(text.size());
    bool quoted = false;
    for (const QChar ch : qAsConst(text)) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        upper += quoted ? ch : ch.toUpper();
    }
    if (upper == text)
        return;
    // setText moves the cursor to the end. Upper-casing works character by character and keeps the
    // length, so the old position still fits and typing in the middle of the text goes on
    // undisturbed.
    const int cursor = m_search->cursorPosition();
    m_search->setText(upper);
    m_search->setCursorPosition(cursor);
}
