/*
 * Shows a project as a tree and turns clicks and context menu choices into signals for the rest of
 * the program. loadProject builds a ProjectTreeModel, which the view owns and shares with the
 * context menu; clearModel must let go of it before another is loaded. Clicks are decided by the
 * kind of the item and of its ancestors, while menu handlers work on the current index, which
 * OnMenuShow sets first. Most of the other methods forward to the model or read names from it, and
 * return defaults or do nothing when no project is loaded.
 */
#include "projecttreeview.h"
#include "symboltablenames.h"

#include "globalstate.h"

#include "plc.h"
#include "project.h"
#include "projecttreemodel.h"
#include "treekinds.h"

#include "userinteraction.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Looks the text up in the "QObject" translation context. Callers wrap their literals in
// QT_TRANSLATE_NOOP with the same context, because a lookup through a variable is not something
// the extraction tool can find.
QString treeTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// A null item gives kind 0, so callers can pass a parent or grandparent without checking that it
// exists.
int kindOf(const QStandardItem *item)
{
    return item ? item->data(ProjectTreeModel::ItemTypeRole).toInt() : 0;
}

// Reads as mode 0 when no project is open.
int codeMode()
{
    const project *p = project::instance();
    return p ? p->codeMode() : 0;
}

// The window kind of the element, as the application's kinds answer it.
int wndKindOf(TreeElement element)
{
    return tv::treekinds::wndKind(element);
}

int programWndType()
{
    return wndKindOf(TreeElement::Program);
}

// Module nodes need both a QV20 project and an environment variable that reads as true. An unset
// or empty variable means hidden.
bool moduleNodesShown()
{
    const project *p = project::instance();
    if (!p || !p->isQV20())
        return false;
    // The value is cut at the first NUL byte, since a QByteArray can carry one and the text after
    // it would spoil the comparison in toBool.
    const QByteArray raw = qgetenv("ui.projectTree.moduleConfig.visible");
    const int end = raw.indexOf('\0');
    const QString text = QString::fromLocal8Bit(end < 0 ? raw : raw.left(end));
    // QVariant turns a string into false for "0", "false" and the empty string, and into true for
    // other text. So "1" shows the nodes, and so does "no".
    return !text.isEmpty() && QVariant(text).toBool();
}

} // namespace

ProjectTreeView::ProjectTreeView(QWidget *parent)
    : QTreeView(parent)
{
    header()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // setStyle does not take ownership, so the style is made a child of the view and dies with it.
    // The factory returns null for a style it cannot create, in which case the view keeps its
    // current one.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("windows"))) {
        style->setParent(this);
        setStyle(style);
    }
    connect(this, &QTreeView::clicked, this, &ProjectTreeView::onClick);
    connect(this, &QTreeView::doubleClicked, this, &ProjectTreeView::onDoubleClick);
    connect(this, &QWidget::customContextMenuRequested, this, &ProjectTreeView::OnMenuShow);
    // showMiddleWnd is itself a signal, so a request from the menu is passed straight on, just
    // like the ones onClick emits.
    connect(&m_rightMenu, &rightButtonMenu::sigAddProgram, this, &ProjectTreeView::showMiddleWnd);
    connect(&m_rightMenu, &rightButtonMenu::sigRemoveMiddleWnd, this,
            &ProjectTreeView::removeMiddleWnd);
    connect(&m_rightMenu, &rightButtonMenu::sigRenameProgram, this,
            &ProjectTreeView::renameProgram);
    connect(&m_rightMenu, &rightButtonMenu::sigRenameBlockData, this,
            &ProjectTreeView::renameBlockData);
    connect(&m_rightMenu, &rightButtonMenu::sigRenameMonitorTable, this,
            &ProjectTreeView::renameMonitorTable);
    connect(&m_rightMenu, &rightButtonMenu::sigRenameSymbolTable, this,
            &ProjectTreeView::renameSymbolTable);
    connect(&m_rightMenu, &rightButtonMenu::sigRenameCAMTable, this,
            &ProjectTreeView::renameCAMTable);
    connect(&m_rightMenu, &rightButtonMenu::sigCopyProgram, this, &ProjectTreeView::onCopyProgram);
    connect(&m_rightMenu, &rightButtonMenu::sigPasteProgram, this,
            &ProjectTreeView::onPasteProgram);
    connect(&m_rightMenu, &rightButtonMenu::sigAddBlockData, this, &ProjectTreeView::showMiddleWnd);
    connect(&m_rightMenu, &rightButtonMenu::sigPropertyBlockData, this,
            &ProjectTreeView::propertyBlockData);
    connect(&m_rightMenu, &rightButtonMenu::sigExport, this, &ProjectTreeView::exportToExecl);
    connect(&m_rightMenu, &rightButtonMenu::sigImport, this, &ProjectTreeView::importToExecl);
    connect(&m_rightMenu, &rightButtonMenu::sigExportCurveToExecl, this,
            &ProjectTreeView::exportCurveToExecl);
    connect(&m_rightMenu, &rightButtonMenu::sigSFCBlockList, this,
            &ProjectTreeView::showSFCBlockList);
    connect(&m_rightMenu, &rightButtonMenu::sigExportProgram, this,
            &ProjectTreeView::sigExportProgram);
    connect(&m_rightMenu, &rightButtonMenu::sigImportProgram, this,
            &ProjectTreeView::sigImportProgram);
}

namespace {

// Counterpart of the item overload for indexes. An invalid index has no data and gives 0, so the
// parent of a top-level index can be asked for its kind as well.
int kindOf(const QModelIndex &index)
{
    return index.data(ProjectTreeModel::ItemTypeRole).toInt();
}

} // namespace

// Decides in two steps. A click on a category node exports the whole category; otherwise the
// parent's kind tells what sort of single element was chosen, and its display text names it. The
// program block node is stopped early because it has nothing to export here.
void ProjectTreeView::exportToExecl(QModelIndex index)
{
    switch (kindOf(index)) {
    case ProjectTreeModel::MonitorTableNode:
        emit exportAllMonitorTable(ProjectTreeModel::MonitorTableNode);
        return;
    case ProjectTreeModel::DataBlockNode: emit exportDataBlock(); return;
    case ProjectTreeModel::ProgramBlockNode: return;
    default: break;
    }
    const QString title = index.data(Qt::DisplayRole).toString();
    switch (kindOf(index.parent())) {
    case ProjectTreeModel::MonitorTableNode:
        emit exportMonitorTable(title, ProjectTreeModel::MonitorTableNode);
        break;
    case ProjectTreeModel::SymbolTableNode: emit exportSymbolTable(title); break;
    case ProjectTreeModel::CamChartNode: emit exportCAMTable(title, true); break;
    default: break;
    }
}

// Same two steps as exportToExecl: the node's own kind first for a whole category, then the
// parent's kind for a single element.
void ProjectTreeView::importToExecl(QModelIndex index)
{
    switch (kindOf(index)) {
    case ProjectTreeModel::MonitorTableNode: emit importAllMonitorTable(); return;
    case ProjectTreeModel::DataBlockNode: emit importDataBlock(); return;
    case ProjectTreeModel::ProgramBlockNode: return;
    default: break;
    }
    const QString title = index.data(Qt::DisplayRole).toString();
    switch (kindOf(index.parent())) {
    case ProjectTreeModel::MonitorTableNode:
        // Imported as a new table: the item's name is not passed.
        emit importMonitorTable();
        break;
    case ProjectTreeModel::SymbolTableNode: emit importSymbolTable(title); break;
    case ProjectTreeModel::CamChartNode: emit importCAMTable(title); break;
    default: break;
    }
}

// Emits the same signal as the single table export in exportToExecl, but with false as the second
// argument, which is how receivers tell the curve from the table.
void ProjectTreeView::exportCurveToExecl()
{
    emit exportCAMTable(currentIndex().data(Qt::DisplayRole).toString(), false);
}

void ProjectTreeView::propertyBlockData(QString note)
{
    // The menu's item is the current one: its name says whose property is edited.
    emit editPropertyBlockData(note.isEmpty() ? currentIndex().data(Qt::DisplayRole).toString()
                                              : note);
}

// Shared end of the rename handlers, which differ only in the window kind they pass. It acts on
// the current index, so the item to rename must still be the current one when the menu's signal
// arrives. The old name has to be read before the item's text is replaced, as the signal carries
// both.
void ProjectTreeView::renameCurrent(const QString &newName, int wndType)
{
    const QModelIndex index = currentIndex();
    if (!m_model || !index.isValid())
        return;
    const QString oldName = index.data(Qt::DisplayRole).toString();
    // The item first: the calls that follow the rename are checked against the tree's
    // names, which must already hold the new one.
    if (QStandardItem *item = m_model->itemFromIndex(index))
        item->setText(newName);
    emit renameMiddleWnd(newName, oldName, wndType);
}

void ProjectTreeView::renameProgram(QString newName)
{
    renameCurrent(newName, programWndType());
}

void ProjectTreeView::renameBlockData(QString newName)
{
    renameCurrent(newName, wndKindOf(TreeElement::SfcBlock));
}

void ProjectTreeView::renameMonitorTable(QString newName)
{
    renameCurrent(newName, wndKindOf(TreeElement::MonitorTable));
}

void ProjectTreeView::renameSymbolTable(QString newName)
{
    renameCurrent(newName, wndKindOf(TreeElement::SymbolTable));
}

void ProjectTreeView::renameCAMTable(QString newName)
{
    renameCurrent(newName, wndKindOf(TreeElement::CamTable));
}

// Only remembers the name; the copying happens on paste. The item must sit directly under the
// program block node, so a program inside an extension is not accepted, and neither is MAIN. A
// refused item leaves the earlier copy source in place.
void ProjectTreeView::onCopyProgram()
{
    const QModelIndex index = currentIndex();
    if (!index.model() || !index.parent().isValid())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (kindOf(m_model ? m_model->itemFromIndex(index.parent()) : nullptr) ==
            ProjectTreeModel::ProgramBlockNode &&
        text != QLatin1String("MAIN"))
        m_copySource = text;
}

// Adds a new item with a generated name and then announces source and new name through
// sigCopyProgram. The source is looked up again in the tree, because it may have been renamed or
// removed since it was copied. The copy source is not cleared, so one copy can be pasted several
// times.
void ProjectTreeView::onPasteProgram()
{
    if (m_copySource.isEmpty() || !m_model)
        return;
    const QModelIndex index = currentIndex();
    if (!index.model() || !index.parent().isValid() ||
        kindOf(m_model->itemFromIndex(index.parent())) != ProjectTreeModel::ProgramBlockNode)
        return;
    // The prefix decides which limit applies: "INT_3" counts against the interrupts, a name
    // without "INT_" against the subroutines.
    const bool interrupt = m_copySource.startsWith(QLatin1String("INT_"));
    const QList<QStandardItem *> subs = m_model->subroutineItems();
    // With 99 subroutines one more can still be pasted, making 100; with 100 the paste is refused.
    // The interrupt limit further down works the same way.
    if (!interrupt && subs.size() > 99) {
        tv::ui::information(
            window(), treeTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
            treeTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of subroutine program")),
            QMessageBox::Ok);
        return;
    }
    for (const QStandardItem *item : subs) {
        if (item->text() == m_copySource) {
            const QString name = m_model->nextSubroutineName();
            // The item is added before the signal goes out, so receivers already find the new name
            // in the tree.
            m_model->addProgramItem(ProjectTreeModel::SubroutineKind, name);
            emit sigCopyProgram(m_copySource, name);
            setProjectModified();
            return;
        }
    }
    const QList<QStandardItem *> ints = m_model->interruptItems();
    if (interrupt && ints.size() > 99) {
        tv::ui::information(
            window(), treeTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
            treeTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of interrupt program")),
            QMessageBox::Ok);
        return;
    }
    for (const QStandardItem *item : ints) {
        if (item->text() == m_copySource) {
            const QString name = m_model->nextInterruptName();
            m_model->addProgramItem(ProjectTreeModel::InterruptKind, name);
            emit sigCopyProgram(m_copySource, name);
            setProjectModified();
            return;
        }
    }
    // Reached when neither list holds the remembered name any more, for example after the source
    // was renamed between copy and paste.
    tv::ui::warning(
        this, treeTr(QT_TRANSLATE_NOOP("QObject", "Warning:")),
        treeTr(QT_TRANSLATE_NOOP("QObject", "The duplicated source file name is missing. \nPlease "
                                            "duplicate it again.")),
        QMessageBox::Ok);
}

// The clicked item is made current before the menu opens, because the rename, copy, paste and
// curve export handlers read currentIndex rather than receiving an index. A click on empty space
// opens no menu.
void ProjectTreeView::OnMenuShow(const QPoint &pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !m_model)
        return;
    setCurrentIndex(index);
    m_rightMenu.showMenu(index);
}

// Runs when the project reports that it was saved. It lists the file names of the elements still
// in the tree, such as "MAIN.pgm" for the program MAIN, and hands them to the menu along with the
// order to carry out its deletions. A name that was removed and then used again is therefore in
// the list.
void ProjectTreeView::commitPendingDeletions()
{
    QStringList kept;
    QStringList names;
    getProgramNames(names);
    for (const QString &n : qAsConst(names))
        kept << n + QStringLiteral(".pgm");
    // The getters append to the list they are given, so it is emptied before each one; otherwise
    // program names would also turn up with the suffix of the next element type.
    names.clear();
    getMonitorTableNames(names);
    for (const QString &n : qAsConst(names))
        kept << n + QStringLiteral(".mnt");
    names.clear();
    getSymbolTableNames(names);
    for (const QString &n : qAsConst(names))
        kept << n + QStringLiteral(".smb");
    names.clear();
    getCamTableNames(names);
    for (const QString &n : qAsConst(names))
        kept << n + QStringLiteral(".cam");
    m_rightMenu.commitDeletions(kept);
}

// The model is created without a parent and setModel does not take ownership, so it is deleted
// here, after the view has been detached from it.
ProjectTreeView::~ProjectTreeView()
{
    setModel(nullptr);
    delete m_model;
}

// Replaces the current project, if there is one, with a new model. The order matters: old model
// out, new one connected and set, branches expanded and some collapsed again, and the start item
// selected last, since selecting needs the finished tree.
void ProjectTreeView::loadProject(const QString &projectName)
{
    clearModel();
    m_model = new ProjectTreeModel(projectName);
    m_rightMenu.setModel(m_model);
    // Element files of removed items go only once the project was saved without them.
    if (project *p = project::instance())
        connect(p, &project::saved, this, &ProjectTreeView::commitPendingDeletions,
                Qt::UniqueConnection);
    // The connections to the model are made anew on each load; those to the previous model ended
    // when clearModel deleted it. The project object is not tied to the model's life, which is why
    // the connection above asks to be unique.
    connect(m_model, &ProjectTreeModel::showMiddleWnd, this, &ProjectTreeView::showMiddleWnd);
    connect(this, &ProjectTreeView::extensionModuleModified, m_model,
            &ProjectTreeModel::onExtensionModuleModified);
    setModel(m_model);
    // Everything is opened first and chosen branches are closed afterwards. The other way round,
    // expandAll would open them again.
    expandAll();
    for (QStandardItem *rtu : m_model->modbusRtuItems())
        if (rtu->parent())
            collapse(rtu->parent()->index());
    if (m_model->ethernetPort1Item())
        collapse(m_model->ethernetPort1Item()->index());
    if (isRZ60() && m_model->ethernetPort2Item())
        collapse(m_model->ethernetPort2Item()->index());
    // The first axis is enough here, because collapsing its parent hides its siblings too.
    const auto axes = m_model->axisItems();
    if (!axes.isEmpty() && axes.first()->parent())
        collapse(axes.first()->parent()->index());
    // In code mode 2 a click on a program opens nothing (see onClick), so the start selection is a
    // block instead of MAIN.
    if (codeMode() == 2)
        setItemSeled(6, 0, QStringLiteral("000:Block"));
    else
        setItemSeled(programWndType(), 0, QStringLiteral("MAIN"));
}

// May be called with no model loaded; the copy source and the menu's pending deletions are dropped
// even then. The menu and the view both let go of the model before it is deleted, so neither is
// left with a dangling pointer.
void ProjectTreeView::clearModel()
{
    // A copied program is a program of the project it came from.
    m_copySource.clear();
    m_rightMenu.forgetDeletions();
    m_rightMenu.setModel(nullptr);
    if (!m_model)
        return;
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void ProjectTreeView::setProjectTitle(const QString &name)
{
    if (m_model)
        m_model->setProjectTitle(name);
}

QString ProjectTreeView::projectTitle() const
{
    return m_model ? m_model->projectTitle() : QString();
}

void ProjectTreeView::retranslate()
{
    if (m_model)
        m_model->retranslate();
}

// Forwards a call to the model and does nothing without one. It expands to a bare if and brings
// its own semicolon, so it is meant to be the only statement in a body and not to stand before an
// else.
#define TV_PASS(call)                                                                              \
    if (m_model)                                                                                   \
        m_model->call;

QList<QStandardItem *> ProjectTreeView::getSubroutineItems() const
{
    return m_model ? m_model->subroutineItems() : QList<QStandardItem *>();
}
QList<QStandardItem *> ProjectTreeView::getFunctionBlockItems() const
{
    return m_model ? m_model->functionBlockItems() : QList<QStandardItem *>();
}
// Answers true when no model is loaded, as does isLastExtension below, so a caller that checks
// before removing something sees the item as the last one.
bool ProjectTreeView::isMainLastProgram() const
{
    return !m_model || m_model->isMainLastProgram();
}
bool ProjectTreeView::isLastExtension(const QString &name) const
{
    return !m_model || m_model->isLastExtension(name);
}
void ProjectTreeView::resetProgramItems(const QStringList &blocks)
{
    TV_PASS(resetProgramItems(blocks))
}
void ProjectTreeView::removeAllExtensionItems()
{
    TV_PASS(removeAllExtensionItems())
}
void ProjectTreeView::removeAllSubroutineItems()
{
    TV_PASS(removeAllSubroutineItems())
}
void ProjectTreeView::removeAllInterruptItems()
{
    TV_PASS(removeAllInterruptItems())
}
void ProjectTreeView::removeAllFunctionBlockItems()
{
    TV_PASS(removeAllFunctionBlockItems())
}
void ProjectTreeView::removeAllSfcBlocks()
{
    TV_PASS(removeAllSfcBlocks())
}
void ProjectTreeView::removeAllCamTableItems()
{
    TV_PASS(removeAllCamTableItems())
}
void ProjectTreeView::renameCamTableItem(const QString &newName, const QString &oldName)
{
    TV_PASS(renameCamTableItem(newName, oldName))
}
void ProjectTreeView::syncProgramItems(const QStringList &names)
{
    TV_PASS(syncProgramItems(names))
}
// Takes the kind from the name: "INT_0" becomes an interrupt, a name without that prefix a
// subroutine. Use the overload with itemKind when the name does not tell the kind.
void ProjectTreeView::addProgramItem(const QString &name)
{
    TV_PASS(addProgramItem(name.startsWith(QLatin1String("INT_"))
                               ? ProjectTreeModel::InterruptKind
                               : ProjectTreeModel::SubroutineKind,
                           name))
}
// Returns what the model reports, or 0 when there is none; setAxisCount does the same.
int ProjectTreeView::setAxisItems(const QStringList &names)
{
    return m_model ? m_model->setAxisItems(names) : 0;
}

int ProjectTreeView::setAxisCount(int count)
{
    return m_model ? m_model->setAxisCount(count) : 0;
}

void ProjectTreeView::loadSfcBlocks(const QStringList &blockTexts)
{
    TV_PASS(loadSfcBlocks(blockTexts))
}

void ProjectTreeView::addCamTableItem(const QString &name)
{
    TV_PASS(addCamTableItem(name))
}

// The kind comes second here but first in the model's method, so the arguments change places.
void ProjectTreeView::addProgramItem(const QString &name, int itemKind)
{
    TV_PASS(addProgramItem(itemKind, name))
}
#undef TV_PASS

// Appends the programs in tree order and does not clear the list first. It goes one level below
// the program block node only for the function block folder and the extensions; children of MAIN
// are left to getMainChildNames. With markers, each nested name carries a suffix that tells where
// it came from.
void ProjectTreeView::collectPrograms(QStringList &names, bool withMarkers) const
{
    if (!m_model)
        return;
    QStandardItem *node = m_model->programBlockNode();
    for (int r = 0; r < node->rowCount(); ++r) {
        QStandardItem *child = node->child(r);
        // The folder is only a container, so its own name is left out and just its children are
        // listed. With markers, a child "Calc" becomes "Calc####FunctionBlock###".
        if (child == m_model->functionBlockFolder()) {
            for (int c = 0; c < child->rowCount(); ++c)
                names << child->child(c)->text() +
                             (withMarkers ? QStringLiteral("####FunctionBlock###") : QString());
            continue;
        }
        const QString name = child->text();
        names << name;
        if (!name.startsWith(QLatin1String("Extension_")))
            continue;
        // The last character of the extension's name picks the marker: children of "Extension_2"
        // get "###EXT_2###". The extension's own name was already added above, without a marker.
        // For an ending other than 1, 2 or 3, the children are not listed.
        const QChar last = name.isEmpty() ? QChar() : name.back();
        if (last != QLatin1Char('1') && last != QLatin1Char('2') && last != QLatin1Char('3'))
            continue;
        const QString marker = QStringLiteral("###EXT_%1###").arg(last);
        for (int c = 0; c < child->rowCount(); ++c)
            names << child->child(c)->text() + (withMarkers ? marker : QString());
    }
}

void ProjectTreeView::getProgramNames(QStringList &names) const
{
    collectPrograms(names, false);
}

void ProjectTreeView::getProgramFileNames(QStringList &names) const
{
    collectPrograms(names, true);
}

void ProjectTreeView::getMainChildNames(QStringList &names) const
{
    if (QStandardItem *main = m_model ? m_model->mainProgramItem() : nullptr)
        for (int r = 0; r < main->rowCount(); ++r)
            names << main->child(r)->text();
}

void ProjectTreeView::getMonitorTableNames(QStringList &names) const
{
    if (!m_model)
        return;
    QStandardItem *node = m_model->monitorTableNode();
    for (int r = 0; r < node->rowCount(); ++r)
        names << node->child(r)->text();
}

// Leaves out tables whose names count as motion symbol tables, so the result can be shorter than
// what the tree shows.
void ProjectTreeView::getSymbolTableNames(QStringList &names) const
{
    if (!m_model)
        return;
    for (QStandardItem *item : m_model->symbolTableItems())
        if (!tv::isMotionSymbolTableName(item->text()))
            names << item->text();
}

void ProjectTreeView::getCamTableNames(QStringList &names) const
{
    if (m_model)
        for (QStandardItem *item : m_model->camTableItems())
            names << item->text();
}

void ProjectTreeView::getAxisNames(QStringList &names) const
{
    if (m_model)
        for (QStandardItem *item : m_model->axisItems())
            names << item->text();
}

void ProjectTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button clicks; the context menu has its own request.
    if (event->button() == Qt::LeftButton)
        QTreeView::mouseReleaseEvent(event);
    else
        event->accept();
}

// Goes from the specific to the general: an action stored on the item, then the item's own kind,
// then its parent's, then its grandparent's, and finally a comparison with known configuration
// items. The first match ends the search. Top-level items and indexes of another model are
// ignored.
void ProjectTreeView::onClick(QModelIndex index)
{
    if (!m_model || index.model() != m_model || !index.parent().isValid())
        return;
    QStandardItem *item = m_model->itemFromIndex(index);
    if (!item)
        return;
    // A stored value settles the click even if the action in it turns out to be empty, so the
    // rules below do not apply to such items.
    if (item->data(ProjectTreeModel::ClickActionRole).isValid()) {
        if (auto *action = ProjectTreeModel::itemAction(index, ProjectTreeModel::ClickActionRole);
            action && *action)
            (*action)(index);
        return;
    }
    const QString title = item->text();
    const int kind = kindOf(item);
    switch (kind) {
    case ProjectTreeModel::NewFeaturesNode: emit showNewFeaturesDlg(); return;
    case ProjectTreeModel::BatchMonitorNode:
        emit showMiddleWnd(treeTr(QT_TRANSLATE_NOOP("QObject", "Batch Monitoring")),
                           wndKindOf(TreeElement::BatchMonitor), 0);
        return;
    case ProjectTreeModel::SystemParameterNode: emit showSystemParameterDlg(); return;
    case ProjectTreeModel::CrossReferenceNode:
        emit showMiddleWnd(treeTr(QT_TRANSLATE_NOOP("QObject", "Cross Reference Table")),
                           wndKindOf(TreeElement::CrossReference), 0);
        return;
    case ProjectTreeModel::ModuleConfigNode:
        // While module nodes are hidden, the click opens the dialog for the whole configuration.
        // When they are shown, it carries on to the rules based on the parent.
        if (!moduleNodesShown()) {
            emit showModuleConfigDlg();
            return;
        }
        break;
    case ProjectTreeModel::EtherCatNode: emit showEtherCatConfigDlg(); return;
    case ProjectTreeModel::DataBlockNode:
        emit showMiddleWnd(treeTr(QT_TRANSLATE_NOOP("QObject", "Data Block")),
                           wndKindOf(TreeElement::DataBlock), 0);
        return;
    default: break;
    }
    QStandardItem *parent = item->parent();
    switch (kindOf(parent)) {
    case ProjectTreeModel::ProgramBlockNode:
        // The function block folder is itself a child of the program block node but has no window
        // of its own, so a click on it opens nothing.
        if (kind != ProjectTreeModel::FunctionBlockKind && codeMode() != 2)
            emit showMiddleWnd(title, programWndType(), 0);
        return;
    case ProjectTreeModel::SymbolTableNode:
        emit showMiddleWnd(title, wndKindOf(TreeElement::SymbolTable), 0);
        return;
    case ProjectTreeModel::MonitorTableNode:
        emit showMiddleWnd(title, wndKindOf(TreeElement::MonitorTable), 0);
        return;
    case ProjectTreeModel::CamChartNode:
        emit showMiddleWnd(title, wndKindOf(TreeElement::CamTable), 0);
        return;
    case ProjectTreeModel::AxisConfigNode: emit showAxisConfigDlg(title, index.row()); return;
    case ProjectTreeModel::CommunicationNode:
        // The first Ethernet port is a branch with its own settings below it, so it opens no
        // dialog; those settings are handled at the end.
        if (item != m_model->ethernetPort1Item())
            emit showCommunicateConfigDlg(title);
        return;
    default: break;
    }
    // Two levels below the program block node, the item is a function block, a program inside an
    // extension, or otherwise an SFC block. The item's own kind is checked first, before the
    // parent's.
    if (kindOf(parent ? parent->parent() : nullptr) == ProjectTreeModel::ProgramBlockNode) {
        if (kind == ProjectTreeModel::FunctionBlockKind)
            emit showMiddleWnd(title, wndKindOf(TreeElement::FunctionBlock), 10003);
        else if (kindOf(parent) == ProjectTreeModel::ExtensionKind)
            emit showMiddleWnd(title, programWndType(), 0);
        else
            emit showMiddleWnd(title, wndKindOf(TreeElement::SfcBlock), 0);
        return;
    }
    // The dialog is chosen by text, so the port number is added to the title. A title "TCP" is
    // sent as "TCP1" for the first port on an RZ60 and as plain "TCP" on other types; items of the
    // second port get "2".
    if (item == m_model->ipConfig1Item() || item == m_model->tcpConfig1Item())
        emit showCommunicateConfigDlg(isRZ60() ? title + QLatin1Char('1') : title);
    else if (item == m_model->ipConfig2Item() || item == m_model->tcpConfig2Item())
        emit showCommunicateConfigDlg(title + QLatin1Char('2'));
    else if (m_model->modbusRtuItems().contains(item))
        emit showCommunicateConfigDlg(parent->text() + QLatin1Char(' ') + title);
}

// Acts only on items that carry a double-click action. The first click of the pair has already
// gone through onClick.
void ProjectTreeView::onDoubleClick(QModelIndex index)
{
    if (!m_model || index.model() != m_model || !index.parent().isValid())
        return;
    if (auto *action = ProjectTreeModel::itemAction(index, ProjectTreeModel::DoubleClickActionRole);
        action && *action)
        (*action)(index);
}

// Makes the item with the given title current, without opening its window, as no click is emitted.
// The window kind selects the folder to search, and only its direct children are compared. A kind
// outside the four listed, or a title that is not found, leaves the selection as it was.
void ProjectTreeView::setItemSeled(int type, int value, QString title)
{
    Q_UNUSED(value)
    if (!m_model)
        return;
    // The folder of the element the window kind opens.
    TreeElement element;
    if (!tv::treekinds::elementOf(type,
                                  {TreeElement::Program, TreeElement::FunctionBlock,
                                   TreeElement::SfcBlock, TreeElement::MonitorTable},
                                  &element))
        return;
    QStandardItem *parent = nullptr;
    switch (element) {
    case TreeElement::Program:
    case TreeElement::FunctionBlock: parent = m_model->programBlockNode(); break;
    case TreeElement::SfcBlock: parent = m_model->mainProgramItem(); break;
    case TreeElement::MonitorTable: parent = m_model->monitorTableNode(); break;
    default: break;
    }
    if (!parent)
        return;
    // The loop does not stop at a match, so if two children had the same title, the last one would
    // end up current.
    for (int r = 0; r < parent->rowCount(); ++r)
        if (parent->child(r)->text() == title)
            setCurrentIndex(parent->child(r)->index());
}
