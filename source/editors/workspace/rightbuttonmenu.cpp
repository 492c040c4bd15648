/*
 * Builds the right-click menu of the project tree for the clicked row and carries out its entries.
 * showMenu() picks the entries with buildMenu(), stores the row with prepare() and runs the menu;
 * the slots then work on that stored row, so prepare() has to come first. A slot changes the tree
 * model itself, emits a signal for others to act on, or does both, and marks the project modified
 * where it changes it. Element files of removed or renamed items are not deleted at once: their
 * paths collect in m_pendingDeletions until commitDeletions() is called.
 */
#include "rightbuttonmenu.h"

#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "projecttreemodel.h"
#include "interruptpropertydlg.h"
#include "newblockdlg.h"
#include "newfilenamedlg.h"
#include "projectpassworddlg.h"
#include "treekinds.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMessageBox>

namespace {

// Interrupt programs are numbered below the limit of 100.
constexpr int kMaxInterruptNumber = 99;

// The menu texts are marked with QT_TRANSLATE_NOOP under the context "QObject", and the lookup
// must use the same context or the translation is not found.
QString menuTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// An invalid index gives 0, and so does a row without a kind. buildMenu() relies on this when it
// asks for the parent and grandparent of a row near the root.
int menuKindAt(const QModelIndex &index)
{
    return index.isValid() ? index.data(ProjectTreeModel::ItemTypeRole).toInt() : 0;
}

// One menu entry: its text and the slot it runs (null: the entry's own action).
struct MenuEntry
{
    // The untranslated source text; buildMenu() translates it when it creates the action.
    const char *text;
    void (rightButtonMenu::*slot)();
};

} // namespace

rightButtonMenu::rightButtonMenu(QObject *parent)
    : QObject(parent)
{}

int rightButtonMenu::programWndKind() const
{
    return tv::treekinds::wndKind(TreeElement::Program);
}

// Takes the last character as the number, so "Extension_2" gives 2. One digit is enough because
// insertExtension() allows three extensions. Without a text the result is 0, and a last character
// that is no digit gives -1.
int rightButtonMenu::extensionNumber() const
{
    const QString text = itemText();
    return text.isEmpty() ? 0 : text.at(text.size() - 1).digitValue();
}

QString rightButtonMenu::itemText() const
{
    return m_index.isValid() ? m_index.data(Qt::DisplayRole).toString() : QString();
}

// Looks at the texts of the direct children, not at their kinds, so it depends on extension rows
// being named with the prefix "Extension_".
bool rightButtonMenu::hasExtensionChild(const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    // An invalid index has no model.
    if (!model)
        return false;
    for (int r = model->rowCount(index) - 1; r >= 0; --r)
        if (model->index(r, 0, index)
                .data(Qt::DisplayRole)
                .toString()
                .startsWith(QLatin1String("Extension_")))
            return true;
    return false;
}

// The lock state comes from a callback that is asked by window kind and program name; a value
// above 0 means locked. As long as no callback is set, programs count as unlocked.
bool rightButtonMenu::isProgramLocked(const QModelIndex &index) const
{
    if (!m_lockState)
        return false;
    return m_lockState(programWndKind(), index.data(Qt::DisplayRole).toString()) > 0;
}

// Chooses entries by the kind of the row, or by the kinds of its parent and grandparent, and
// creates the actions at the end from the collected list. Returns null for a row without a menu.
// It stores nothing about the row, and the caller has to delete the menu.
QMenu *rightButtonMenu::buildMenu(const QModelIndex &index, QWidget *parent)
{
    if (!index.isValid())
        return nullptr;
    const int kind = menuKindAt(index);
    const project *p = project::instance();
    // Without a project the mode is 0, which selects the menus for ordinary programs rather than
    // those for SFC blocks.
    const int mode = p ? p->codeMode() : 0;
    const bool online = isOnlineOrSimulating();
    const QString text = index.data(Qt::DisplayRole).toString();

    // The numbers put into "disabled" are places in this list, so inserting or moving an entry
    // means adjusting the numbers of the same branch.
    QList<MenuEntry> entries;
    QList<int> disabled; // positions from 1
    bool wholeDisabled = false;
    bool exportCurve = false;

    switch (kind) {
    case ProjectTreeModel::ProgramBlockNode:
        if (mode >= 2)
            return nullptr;
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Insert Subroutine"), &rightButtonMenu::insertSubroutine},
            {QT_TRANSLATE_NOOP("QObject", "Insert Interrupt"), &rightButtonMenu::insertInterrupt},
            {QT_TRANSLATE_NOOP("QObject", "Insert Extension"), &rightButtonMenu::insertExtension},
            {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importProgram},
            {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportProgram}};
        // Appended as the sixth entry, so that the places 4 and 5 used below still mean Import and
        // Export.
        if (p && p->isQV20())
            entries << MenuEntry{QT_TRANSLATE_NOOP("QObject", "Export Machine Code"),
                                 &rightButtonMenu::exportProgramMachineCode};
        wholeDisabled = online;
        // As soon as the Program Block holds an extension, Import and Export are greyed, while the
        // Insert entries stay usable.
        if (hasExtensionChild(index))
            disabled << 4 << 5;
        break;
    case ProjectTreeModel::SymbolTableNode:
        entries = {{QT_TRANSLATE_NOOP("QObject", "Insert Symbol Table"),
                    &rightButtonMenu::insertSymbolTable}};
        break;
    case ProjectTreeModel::MonitorTableNode:
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Insert Monitor Table"),
             &rightButtonMenu::insertMonitorTable},
            {QT_TRANSLATE_NOOP("QObject", "Multiple Import"), &rightButtonMenu::importToExecl},
            {QT_TRANSLATE_NOOP("QObject", "All Export"), &rightButtonMenu::exportToExecl}};
        break;
    case ProjectTreeModel::DataBlockNode:
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Data Block Import"), &rightButtonMenu::dataImport},
            {QT_TRANSLATE_NOOP("QObject", "Data Block Export"), &rightButtonMenu::dataExport}};
        break;
    case ProjectTreeModel::CamChartNode:
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Insert CAM Table"), &rightButtonMenu::insertCAMTable}};
        break;
    case ProjectTreeModel::AxisConfigNode:
        if (isRZ60())
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Add Local Axis"), &rightButtonMenu::addLocalAxis},
                {QT_TRANSLATE_NOOP("QObject", "Add Remote Axis"), &rightButtonMenu::addRemoteAxis},
                {QT_TRANSLATE_NOOP("QObject", "Restore Defaults"), &rightButtonMenu::restoreAxis}};
        else
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Add Axis"), &rightButtonMenu::insertAxis},
                {QT_TRANSLATE_NOOP("QObject", "Restore Defaults"), &rightButtonMenu::restoreAxis}};
        break;
    default: {
        // The row is no group node itself, so its place in the tree decides. A monitor table, for
        // example, is known by its parent being the monitor table group, and a program inside an
        // extension by its grandparent being the Program Block.
        const QModelIndex parentIndex = index.parent();
        const int parentKind = menuKindAt(parentIndex);
        const int grandKind = menuKindAt(parentIndex.parent());
        if (parentKind == ProjectTreeModel::MonitorTableNode) {
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameMonitorTable},
                {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeMonitorTable},
                {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportToExecl}};
            // Greys Rename and Remove for a table that its kind protects; Import and Export stay.
            // The symbol and CAM branches do the same.
            if (!tableMayChange(TreeElement::MonitorTable, text))
                disabled << 1 << 2;
        } else if (parentKind == ProjectTreeModel::SymbolTableNode) {
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameSymbolTable},
                {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeSymbolTable},
                {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportToExecl}};
            if (!tableMayChange(TreeElement::SymbolTable, text))
                disabled << 1 << 2;
        } else if (parentKind == ProjectTreeModel::CamChartNode) {
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameCAMTable},
                {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeCAMTable},
                {QT_TRANSLATE_NOOP("QObject", "Import Node"), &rightButtonMenu::importToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export Node"), &rightButtonMenu::exportToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export Curve"), nullptr}};
            if (!tableMayChange(TreeElement::CamTable, text))
                disabled << 1 << 2;
            // Export Curve has no slot of this class; the flag tells the loop below to connect it
            // straight to a signal.
            exportCurve = true;
        } else if (parentKind == ProjectTreeModel::AxisConfigNode) {
            entries = {{QT_TRANSLATE_NOOP("QObject", "Copy"), &rightButtonMenu::copyAxis},
                       {QT_TRANSLATE_NOOP("QObject", "Paste"), &rightButtonMenu::pasteAxis}};
            // Remove is left out for an axis that must stay, rather than shown greyed;
            // removeAxis() asks the model again.
            if (m_model && m_model->isRemovableAxis(index.row()))
                entries << MenuEntry{QT_TRANSLATE_NOOP("QObject", "Remove"),
                                     &rightButtonMenu::removeAxis};
        } else if (parentKind == ProjectTreeModel::ProgramBlockNode) {
            // The function block and extension rows are tested before the project mode, so they
            // get their menus in every mode. Only the other rows depend on it.
            if (kind == ProjectTreeModel::FunctionBlockKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Insert Function Block"),
                     &rightButtonMenu::insertFunctionBlock},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importFunctionBlock},
                    {QT_TRANSLATE_NOOP("QObject", "Export"),
                     &rightButtonMenu::exportFunctionBlock}};
                wholeDisabled = online;
            } else if (kind == ProjectTreeModel::ExtensionKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Remove Extension"),
                     &rightButtonMenu::removeExtension},
                    {QT_TRANSLATE_NOOP("QObject", "Resource Usage Table"),
                     &rightButtonMenu::resourceUsage},
                    {QT_TRANSLATE_NOOP("QObject", "Password Clear"), &rightButtonMenu::pwdClear}};
                wholeDisabled = online;
            } else if (mode <= 1) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Copy"), &rightButtonMenu::copyProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Paste"), &rightButtonMenu::pasteProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"), &rightButtonMenu::propertyBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportProgram}};
                // Online only Property, at place 5, stays usable. Offline, MAIN loses Copy, Rename
                // and Remove but can still be pasted to, imported and exported.
                if (online)
                    disabled << 1 << 2 << 3 << 4 << 6 << 7;
                else if (text == QLatin1String("MAIN"))
                    disabled << 1 << 3 << 4;
                // Comes on top of the cases above, so a place may be listed twice; that does no
                // harm because the list is only searched with contains().
                if (isProgramLocked(index))
                    disabled << 3 << 6 << 7;
            } else if (mode == 2) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "New Block"), &rightButtonMenu::newBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::deleteBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Open Block List"),
                     &rightButtonMenu::openBlockListSlot}};
                // Open Block List changes nothing in the tree and stays usable online.
                if (online)
                    disabled << 1 << 2;
            } else {
                return nullptr;
            }
        } else if (grandKind == ProjectTreeModel::ProgramBlockNode) {
            if (kind == ProjectTreeModel::FunctionBlockKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameFunctionBlock},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"), &rightButtonMenu::propertyBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportProgram}};
                // Online only Property, at place 3, remains.
                if (online)
                    disabled << 1 << 2 << 4 << 5;
            } else if (parentKind == ProjectTreeModel::ExtensionKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"),
                     &rightButtonMenu::propertyBlockSlot}};
                // For a program inside an extension Property is greyed online as well, unlike in
                // the other program menus. A lock greys Rename alone.
                if (online)
                    disabled << 1 << 2 << 3;
                else if (isProgramLocked(index))
                    disabled << 1;
            } else {
                // What is left below a child of the Program Block is treated as an SFC block and
                // gets the block slots, not the program slots.
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), &rightButtonMenu::renameBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::deleteBlockSlot},
                    {QT_TRANSLATE_NOOP("QObject", "Property"),
                     &rightButtonMenu::propertyBlockSlot}};
                if (online)
                    disabled << 1 << 2;
            }
        } else {
            return nullptr;
        }
    }
    }

    auto *menu = new QMenu(parent);
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = menu->addAction(menuTr(entries.at(i).text));
        a->setShortcut(QKeySequence());
        // The only null slot is Export Curve in the CAM table menu. It sits at index 4 here,
        // counted from 0, which is place 5 in the count used by "disabled".
        if (entries.at(i).slot)
            connect(a, &QAction::triggered, this, entries.at(i).slot);
        else if (exportCurve && i == 4)
            connect(a, &QAction::triggered, this, &rightButtonMenu::sigExportCurveToExecl);
        if (disabled.contains(i + 1))
            a->setEnabled(false);
    }
    // Disables the menu as a whole: it still opens, but none of its entries can be chosen.
    if (wholeDisabled)
        menu->setEnabled(false);
    return menu;
}

// The slots take no arguments, and signals such as sigRenameProgram carry the new name but not the
// row. Therefore the row is kept both here and in the model.
void rightButtonMenu::prepare(const QModelIndex &index)
{
    m_index = index;
    if (m_model)
        m_model->setMenuIndex(index);
}

// No menu opens without a project, while the project is locked by its password, or for a click
// beside the rows.
void rightButtonMenu::showMenu(const QModelIndex &index)
{
    const project *p = project::instance();
    if (!p || p->isPasswordLocked() || !index.isValid())
        return;
    QMenu *menu = buildMenu(index, m_dialogParent);
    if (!menu) {
        // The Program Block of an SFC project keeps its index without a menu.
        if (menuKindAt(index) == ProjectTreeModel::ProgramBlockNode)
            prepare(index);
        return;
    }
    // The chosen slot runs while the menu is being executed, so the row has to be stored before
    // that.
    prepare(index);
    tv::ui::execMenu(menu, QCursor::pos());
    // Without this, each right click would leave one more menu behind.
    delete menu;
}

// Despite its name this only queues the path; commitDeletions() deletes the file later. Several
// kinds of rows and names lead to no entry in the queue, each for the reason given below.
void rightButtonMenu::removeElementFile(const QString &name, int wndType)
{
    // The kind names the element file; a kind without one has nothing to delete.
    const TreeElementKind *kind = tv::treekinds::ofWnd(wndType);
    const QString suffix = kind ? kind->elementFileSuffix() : QString();
    if (suffix.isEmpty())
        return;
    const project *p = project::instance();
    // A name that would leave the working directory names no element file.
    if (!p || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return;
    // A project opened from its index works in the user's own folder, whose index the
    // save does not rewrite (the container goes beside it): that index still names the
    // file, so it stays.
    if (p->path().endsWith(QLatin1String(".tvm")))
        return;
    const QString path = p->workDir() + QLatin1Char('/') + name + suffix;
    // The same name can be removed, created and removed again before the next commit; one entry is
    // enough.
    if (!m_pendingDeletions.contains(path))
        m_pendingDeletions << path;
}

// Deletes the queued files except those named in keptFiles. A name that was removed and then used
// again is still in the queue, so the caller must list its file there or it is deleted. keptFiles
// holds bare file names, not paths.
void rightButtonMenu::commitDeletions(const QStringList &keptFiles)
{
    // The queue is emptied before the work starts, so each path gets one attempt and a kept file
    // is not considered again at the next call.
    const QStringList pending = m_pendingDeletions;
    m_pendingDeletions.clear();
    for (const QString &path : pending) {
        // Cuts the path after its last slash, so "/w/A.x" is compared as "A.x".
        const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (keptFiles.contains(file))
            continue;
        if (QFile::exists(path))
            QFile::remove(path);
    }
}

// ---- programs

void rightButtonMenu::addProgram(int kind, int limit, const char *limitText, int wndType,
                                 int programType)
{
    // Common part of the four insert slots. It picks the item list and the next free name for the
    // kind, checks the limit, adds the row and only then announces the program.
    if (!m_model)
        return;
    QList<QStandardItem *> items;
    QString name;
    switch (kind) {
    case ProjectTreeModel::SubroutineKind:
        items = m_model->subroutineItems();
        // A name is asked for only while there is room: with a limit of 100, the 100th item can
        // still be added at a count of 99, and at 100 the name stays empty.
        name = items.size() < limit ? m_model->nextSubroutineName() : QString();
        break;
    case ProjectTreeModel::InterruptKind:
        items = m_model->interruptItems();
        name = items.size() < limit ? m_model->nextInterruptName() : QString();
        break;
    case ProjectTreeModel::FunctionBlockKind:
        items = m_model->functionBlockItems();
        name = items.size() < limit ? m_model->nextFunctionBlockName() : QString();
        break;
    case ProjectTreeModel::ExtensionKind:
        items = m_model->extensionItems();
        name = items.size() < limit ? m_model->nextExtensionName() : QString();
        break;
    default: return;
    }
    // Tested before the empty name, because a full list leaves the name empty too. A full list
    // must show its message, while a missing name ends quietly.
    if (items.size() >= limit) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            menuTr(limitText), QMessageBox::Ok);
        return;
    }
    // If the model refuses the row, no signal goes out, so no receiver learns of a program that
    // the tree does not have.
    if (name.isEmpty() || !m_model->addProgramItem(kind, name))
        return;
    emit sigAddProgram(name, wndType, programType);
    setProjectModified();
}

void rightButtonMenu::insertSubroutine()
{
    addProgram(ProjectTreeModel::SubroutineKind, 100,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of subroutine program"),
               programWndKind(), 0);
}

void rightButtonMenu::insertInterrupt()
{
    addProgram(ProjectTreeModel::InterruptKind, 100,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of interrupt program"),
               programWndKind(), 0);
}

void rightButtonMenu::insertExtension()
{
    // The limit must stay in one digit, since extensionNumber() and resourceUsage() read only the
    // last character of the name.
    addProgram(ProjectTreeModel::ExtensionKind, 3,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of extension"), programWndKind(), 0);
}

void rightButtonMenu::insertFunctionBlock()
{
    // Function blocks pass their own window kind and a program type of 10003; the other three
    // inserts pass the program window kind and 0.
    addProgram(ProjectTreeModel::FunctionBlockKind, 100,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of function block"),
               tv::treekinds::wndKind(TreeElement::FunctionBlock), 10003);
}

// MAIN is refused here as well, because the menus for function blocks and extension programs do
// not grey Remove by name. The question must be answered with Yes before anything changes.
void rightButtonMenu::removeProgram()
{
    if (!m_model || !m_index.isValid())
        return;
    if (itemText() == QLatin1String("MAIN")) {
        tv::ui::warning(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Warning")),
                        menuTr(QT_TRANSLATE_NOOP("QObject", "Can not delete the main program !")),
                        QMessageBox::Yes);
        return;
    }
    if (tv::ui::information(
            m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Remove program")),
            menuTr(QT_TRANSLATE_NOOP("QObject", "Are you sure to delete this program ?")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    // Read before the row is removed, because itemText() takes the text from that row and the
    // signal and the file need it afterwards.
    const QString text = itemText();
    m_model->removeProgramItem(m_index);
    const int kind = programWndKind();
    emit sigRemoveMiddleWnd(text, kind);
    removeElementFile(text, kind);
    setProjectModified();
}

// Removes an extension with all programs below it. Nothing changes until the question is confirmed
// and, for a protected extension, the password dialog is accepted; leaving either one keeps the
// tree, the files and the password as they were.
void rightButtonMenu::removeExtension()
{
    if (!m_model || !m_index.isValid())
        return;
    if (tv::ui::information(
            m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Remove Extension")),
            menuTr(QT_TRANSLATE_NOOP("QObject",
                                     "Are you sure to delete this extension and its programs ?")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    // A protected extension goes only with its password, which goes with it.
    const int number = extensionNumber();
    if (project *p = project::instance(); p && !p->extensionPassword(number).isEmpty()) {
        extensionPasswordDlg dlg(1, m_dialogParent);
        dlg.setExtensionNumber(number);
        if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
            return;
        p->setExtensionPassword(number, QString());
    }
    // The names of the children are collected first, since removing the extension's row takes the
    // child rows with it.
    QStringList children;
    const QAbstractItemModel *model = m_index.model();
    for (int r = model->rowCount(m_index) - 1; r >= 0; --r)
        children << model->index(r, 0, m_index).data(Qt::DisplayRole).toString();
    const QString text = itemText();
    m_model->removeProgramItem(m_index);
    const int kind = programWndKind();
    emit sigRemoveMiddleWnd(text, kind);
    removeElementFile(text, kind);
    // Each program of the extension is announced and queued on its own, as the signal and the
    // queue for the extension cover only its own name.
    for (const QString &child : qAsConst(children)) {
        emit sigRemoveMiddleWnd(child, kind);
        removeElementFile(child, kind);
    }
    setProjectModified();
}

// Clears the password of the extension on the stored row but keeps the extension. Without a
// password it only tells the user so and leaves the project unmodified; a cancelled dialog changes
// nothing either.
void rightButtonMenu::pwdClear()
{
    project *p = project::instance();
    if (!p || !m_index.isValid())
        return;
    const int number = extensionNumber();
    if (p->extensionPassword(number).isEmpty()) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip")),
                            menuTr(QT_TRANSLATE_NOOP("QObject", "No engineering password!")),
                            QMessageBox::Ok);
        return;
    }
    extensionPasswordDlg dlg(2, m_dialogParent);
    dlg.setExtensionNumber(number);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    p->setExtensionPassword(number, QString());
    // The extension program's window leaves its locked state.
    if (m_setLockState)
        m_setLockState(isRZ50Series() ? 8 : 0, itemText(), 0);
    setProjectModified();
    tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip")),
                        menuTr(QT_TRANSLATE_NOOP("QObject", "Password cleared successfully.")),
                        QMessageBox::Ok);
}

// Asks for a new name and sends it out with sigRenameProgram; the row itself is not changed here.
// Interrupt programs need extra care, because their names carry the prefix "INT_" and may end in a
// source in brackets, neither of which the user has to type.
void rightButtonMenu::renameProgram()
{
    if (!m_model || !m_index.isValid())
        return;
    QString text = itemText();
    if (text == QLatin1String("MAIN")) {
        tv::ui::warning(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Warning")),
                        menuTr(QT_TRANSLATE_NOOP("QObject", "Can not rename the main program !")),
                        QMessageBox::Yes);
        return;
    }
    const bool interrupt = text.startsWith(QLatin1String("INT_"));
    QString suffix;
    // The interrupt source, such as (I001), stays with the program.
    if (interrupt && !isRZ50Series() && text.contains(QLatin1Char('('))) {
        // "INT_0(I001)" is split into the text "INT_0" and the suffix "(I001)", and the dialog
        // then shows only the first part.
        const int at = text.indexOf(QLatin1Char('('));
        suffix = text.mid(at);
        text = text.left(at);
    }
    newFileNameDlg dlg(interrupt ? 2 : 1,
                       menuTr(QT_TRANSLATE_NOOP("QObject", "Input new program name")),
                       m_dialogParent);
    if (interrupt && isRZ50Series())
        dlg.setNumberEntry(kMaxInterruptNumber);
    dlg.setOldName(text);
    connect(&dlg, &newFileNameDlg::checkRepeatName, m_model, &ProjectTreeModel::checkRepeatName);
    connect(&dlg, &newFileNameDlg::checkLegal, m_model, &ProjectTreeModel::checkLegal);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    QString name = dlg.fileName();
    // If the user enters "5", the prefix makes it "INT_5" and the kept suffix "INT_5(I001)". A
    // name entered with its prefix does not get a second one.
    if (interrupt) {
        if (!name.startsWith(QLatin1String("INT_")))
            name.prepend(QStringLiteral("INT_"));
        name += suffix;
    }
    // Queues the file of the old name, without the interrupt source. Accepting the dialog with the
    // same name queues it as well, so the file then survives only if commitDeletions() is told to
    // keep it.
    removeElementFile(text, programWndKind());
    emit sigRenameProgram(name);
    setProjectModified();
}

// Works like renameProgram(), but takes the name as entered: there is no prefix or source to
// restore and no main program to protect.
void rightButtonMenu::renameFunctionBlock()
{
    if (!m_model || !m_index.isValid())
        return;
    const QString text = itemText();
    newFileNameDlg dlg(9, menuTr(QT_TRANSLATE_NOOP("QObject", "Input new function block name")),
                       m_dialogParent);
    dlg.setOldName(text);
    connect(&dlg, &newFileNameDlg::checkRepeatName, m_model, &ProjectTreeModel::checkRepeatName);
    connect(&dlg, &newFileNameDlg::checkLegal, m_model, &ProjectTreeModel::checkLegal);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    removeElementFile(text, programWndKind());
    emit sigRenameProgram(dlg.fileName());
    setProjectModified();
}

// ---- tables

QList<QStandardItem *> rightButtonMenu::tableItems(TreeElement table) const
{
    // Uses m_model without testing it, so callers have to do that first, as insertTable() does.
    switch (table) {
    case TreeElement::MonitorTable: return m_model->monitorTableItems();
    case TreeElement::SymbolTable: return m_model->symbolTableItems();
    case TreeElement::CamTable: return m_model->camTableItems();
    default: return {};
    }
}

// Used to grey menu entries. A table without a kind counts as changeable here, but removeTable()
// and renameTable() stop on a missing kind and ask mayRenameOrRemove() themselves.
bool rightButtonMenu::tableMayChange(TreeElement table, const QString &name) const
{
    const TreeElementKind *kind = tv::treekinds::of(table);
    return !kind || kind->mayRenameOrRemove(name);
}

// Common part of the three table inserts. The table's kind supplies the limit, the message, the
// new name and the window kind, so the only thing chosen here is which model call adds the row.
void rightButtonMenu::insertTable(TreeElement table)
{
    const TreeElementKind *kind = tv::treekinds::of(table);
    if (!m_model || !kind)
        return;
    const QList<QStandardItem *> tables = tableItems(table);
    if (tables.size() >= kind->mostTables()) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            kind->tableLimitText(), QMessageBox::Ok);
        return;
    }
    // newTableName() receives the names already in the tree; an empty answer ends the insert
    // without a message.
    QStringList names;
    for (const QStandardItem *item : tables)
        names << item->text();
    const QString name = kind->newTableName(names);
    if (name.isEmpty())
        return;
    bool added = false;
    switch (table) {
    case TreeElement::MonitorTable: added = m_model->addMonitorTableItem(name); break;
    case TreeElement::SymbolTable: added = m_model->insertSymbolTableItem(name); break;
    case TreeElement::CamTable: added = m_model->addCamTableItem(name); break;
    default: break;
    }
    // As with programs, the signal follows only when the row has really been added.
    if (!added)
        return;
    emit sigAddProgram(name, kind->treeWndKind(), 0);
    setProjectModified();
}

void rightButtonMenu::insertMonitorTable()
{
    insertTable(TreeElement::MonitorTable);
}

void rightButtonMenu::insertSymbolTable()
{
    insertTable(TreeElement::SymbolTable);
}

void rightButtonMenu::insertCAMTable()
{
    insertTable(TreeElement::CamTable);
}

// Common part of the three table removals. It checks protection first, then the rule for symbol
// tables, and asks the user last, so nobody confirms a removal that is then refused.
void rightButtonMenu::removeTable(TreeElement table)
{
    const TreeElementKind *kind = tv::treekinds::of(table);
    if (!m_model || !m_index.isValid() || !kind)
        return;
    const QString text = itemText();
    if (!kind->mayRenameOrRemove(text))
        return;
    // The last symbol table must stay. Whether there are several is asked through a callback, and
    // as long as none is set the removal is refused.
    if (table == TreeElement::SymbolTable && !(m_severalSymbolTables && m_severalSymbolTables())) {
        tv::ui::warning(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Warning")),
                        menuTr(QT_TRANSLATE_NOOP("QObject", "Cannot delete all symbol tables !")),
                        QMessageBox::Yes);
        return;
    }
    if (tv::ui::information(
            m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Remove table")),
            menuTr(QT_TRANSLATE_NOOP("QObject", "Are you sure to delete this table ?")),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return;
    const int wndKind = kind->treeWndKind();
    // Here the window is announced while the row still exists, whereas removeProgram() removes the
    // row first. The text was read above, so it stays valid after the row is gone.
    emit sigRemoveMiddleWnd(text, wndKind);
    switch (table) {
    case TreeElement::MonitorTable: m_model->removeMonitorTableItem(m_index); break;
    case TreeElement::SymbolTable: m_model->removeSymbolTableItem(m_index); break;
    // Stands for CAM tables; the three callers pass no other kinds. A new table kind needs its own
    // case here and in renameTable().
    default: m_model->removeCamTableItem(m_index); break;
    }
    removeElementFile(text, wndKind);
    setProjectModified();
}

void rightButtonMenu::removeMonitorTable()
{
    removeTable(TreeElement::MonitorTable);
}

void rightButtonMenu::removeSymbolTable()
{
    removeTable(TreeElement::SymbolTable);
}

void rightButtonMenu::removeCAMTable()
{
    removeTable(TreeElement::CamTable);
}

// Common part of the three table renames. The row is not changed here: the new name goes out with
// the signal of the table's kind, and the old file is queued for deletion.
void rightButtonMenu::renameTable(TreeElement table)
{
    const TreeElementKind *kind = tv::treekinds::of(table);
    if (!m_model || !m_index.isValid() || !kind)
        return;
    const QString text = itemText();
    if (!kind->mayRenameOrRemove(text))
        return;
    newFileNameDlg dlg(kind->renameDialogKind(),
                       menuTr(QT_TRANSLATE_NOOP("QObject", "Input new table name")),
                       m_dialogParent);
    // The tail the kind keeps (a CAM number) stays with the table.
    const QString tail = kind->keptNameTail(text);
    // The dialog shows the name without its tail, which is added again to the accepted name. With
    // a text of 8 characters and a tail of 3, the user edits the first 5.
    dlg.setOldName(text.left(text.size() - tail.size()));
    connect(&dlg, &newFileNameDlg::checkRepeatName, m_model, &ProjectTreeModel::checkRepeatName);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    const QString name = dlg.fileName() + tail;
    // The file is queued under the full old text, tail included, unlike an interrupt program,
    // whose source is cut off first.
    removeElementFile(text, kind->treeWndKind());
    switch (table) {
    case TreeElement::MonitorTable: emit sigRenameMonitorTable(name); break;
    case TreeElement::SymbolTable: emit sigRenameSymbolTable(name); break;
    default: emit sigRenameCAMTable(name); break;
    }
    setProjectModified();
}

void rightButtonMenu::renameMonitorTable()
{
    renameTable(TreeElement::MonitorTable);
}

void rightButtonMenu::renameSymbolTable()
{
    renameTable(TreeElement::SymbolTable);
}

void rightButtonMenu::renameCAMTable()
{
    renameTable(TreeElement::CamTable);
}

void rightButtonMenu::copyProgram()
{
    emit sigCopyProgram();
}

void rightButtonMenu::pasteProgram()
{
    emit sigPasteProgram();
}

void rightButtonMenu::importProgram()
{
    emit sigImportProgram();
}

// The Program Block node and the MAIN row both export under the name "MAIN" with the flag true.
// Every other row sends its own text with the flag false.
void rightButtonMenu::exportProgram()
{
    const QString text = itemText();
    if (menuKindAt(m_index) == ProjectTreeModel::ProgramBlockNode || text == QLatin1String("MAIN"))
        emit sigExportProgram(true, QStringLiteral("MAIN"));
    else
        emit sigExportProgram(false, text);
}

void rightButtonMenu::exportProgramMachineCode()
{
    emit sigExportProgramMachineCode();
}

// Function blocks are imported and exported with their programs.
void rightButtonMenu::importFunctionBlock() {}
void rightButtonMenu::exportFunctionBlock() {}

// ---- tables and axes: the tree view and the dialogs do the work

void rightButtonMenu::importToExecl()
{
    // The same slot serves Multiple Import on the monitor group and Import on single monitor,
    // symbol and CAM tables, so the receiver must tell them apart by the index. Export works the
    // same way.
    emit sigImport(m_index);
}

void rightButtonMenu::exportToExecl()
{
    emit sigExport(m_index);
}

void rightButtonMenu::dataImport()
{
    // Data blocks share the signal with the tables; here too only the index tells what is meant.
    emit sigImport(m_index);
}

void rightButtonMenu::dataExport()
{
    emit sigExport(m_index);
}

void rightButtonMenu::copyAxis()
{
    emit sigCopyAxis(m_index.row());
}

void rightButtonMenu::pasteAxis()
{
    // An invalid index gives row -1 and an empty name.
    emit sigPasteAxis(m_index.row(), m_index.isValid() ? itemText() : QString());
}

// Adds an axis at the end, numbered one above the present count, so the fourth axis follows three
// existing ones. This numbering relies on the axes being numbered from 1 without gaps.
void rightButtonMenu::insertAxis()
{
    if (!m_model)
        return;
    const project *p = project::instance();
    const int c = m_model->axisItems().size();
    // The limit is 12 axes for a point count of "60TD" and 8 otherwise, also when there is no
    // project.
    if (c >= (p && p->pointCount() == QLatin1String("60TD") ? 12 : 8)) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            menuTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of Axis")),
                            QMessageBox::Ok);
        return;
    }
    if (!m_model->appendAxisItem(ProjectTreeModel::axisName(c + 1, false)))
        return;
    emit sigAddAxis(c + 1);
    setProjectModified();
}

// Local axes take the numbers 1 to 8 and stand before the remote ones, so a new one goes in
// between rather than at the end.
void rightButtonMenu::addLocalAxis()
{
    if (!m_model)
        return;
    int m = 0;
    // Finds the last local number. With axes 1, 2, 3 and 9 the loop stops at 9 and leaves m at 3;
    // the new axis gets number 4.
    for (const QStandardItem *item : m_model->axisItems()) {
        const int number = ProjectTreeModel::axisNumber(item->text());
        if (number > 8)
            break;
        m = number;
    }
    if (m == 8) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            menuTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of local axis")),
                            QMessageBox::Ok);
        return;
    }
    const QString name =
        ProjectTreeModel::axisName(m + 1, false, menuTr(QT_TRANSLATE_NOOP("QObject", "Local ")));
    // m is now used as a row: three local axes fill the rows 0 to 2, so row 3 is the place after
    // them. This holds only while the local axes are numbered without gaps.
    if (!m_model->insertAxisItem(m, name))
        return;
    emit sigAddAxis(m + 1);
    setProjectModified();
}

void rightButtonMenu::addRemoteAxis()
{
    if (!m_model)
        return;
    const QList<QStandardItem *> axes = m_model->axisItems();
    // The last row decides, which relies on the axes being in ascending order.
    const int n = axes.isEmpty() ? 0 : ProjectTreeModel::axisNumber(axes.last()->text());
    // 31 still passes and yields axis 32, the highest number; from 32 on the request is refused.
    if (n > 31) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            menuTr(QT_TRANSLATE_NOOP("QObject", "Maximum number of remote axis")),
                            QMessageBox::Ok);
        return;
    }
    // Remote numbers start above the eight local ones. If the last axis is 3, or there is none, b
    // is 8 and the new axis is 9; after axis 12 comes 13.
    const int b = qMax(n, 8);
    const QString name =
        ProjectTreeModel::axisName(b + 1, false, menuTr(QT_TRANSLATE_NOOP("QObject", "Remote ")));
    if (!m_model->appendAxisItem(name))
        return;
    emit sigAddAxis(b + 1);
    setProjectModified();
}

void rightButtonMenu::restoreAxis()
{
    if (!m_model)
        return;
    m_model->restoreAxisItems();
    emit sigRestorAxis();
}

void rightButtonMenu::resourceUsage()
{
    const QString text = itemText();
    // Sends the last digit of the name as the extension number; a name that does not end in a
    // digit sends nothing.
    if (!text.isEmpty() && text.back().isDigit())
        emit sigResourceUsage(text.back().digitValue());
}

void rightButtonMenu::removeAxis()
{
    if (!m_model || !m_index.isValid())
        return;
    const int row = m_index.row();
    // The axis dialog removes what it is told; a kept axis must stay in both.
    if (!m_model->isRemovableAxis(row))
        return;
    // The signal goes out before the row is removed, so the row number still means the same axis
    // to the receiver and to the tree.
    emit sigRemoveAxis(row);
    m_model->removeAxisItem(row);
    setProjectModified();
}

// ---- SFC blocks and the Property entry

void rightButtonMenu::newBlockSlot()
{
    // The callback can forbid a new block; without a callback blocks may be added.
    if (!m_model || (m_canAddBlock && !m_canAddBlock()))
        return;
    newBlockDlg dlg(menuTr(QT_TRANSLATE_NOOP("QObject", "New Block")), m_dialogParent);
    dlg.setBlockNumber(m_model->nextSfcBlockNumber());
    connect(&dlg, &newBlockDlg::checkRepeatName, m_model, &ProjectTreeModel::checkRepeatName);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    // Name and number are read back from the dialog, since the number set above is only its
    // starting value.
    const QString name = dlg.blockName();
    const int number = dlg.blockNumber();
    m_model->addSfcBlockItem(name, number);
    // The signal packs number, name and type into one string. Block 5 named "Fill" begins with
    // "005:Fill*", followed by the type; receivers split it at these marks, so the three-digit
    // number must stay.
    emit sigAddBlockData(QStringLiteral("%1:%2*%3")
                             .arg(number, 3, 10, QLatin1Char('0'))
                             .arg(name)
                             .arg(dlg.blockType()),
                         tv::treekinds::wndKind(TreeElement::SfcBlock), 0);
    setProjectModified();
}

// Deletes one SFC block, or all blocks below the row when that row is MAIN, whatever its letter
// case. Nothing happens unless the question is answered with Ok.
void rightButtonMenu::deleteBlockSlot()
{
    if (!m_model || !m_index.isValid())
        return;
    const QString text = itemText();
    if (tv::ui::information(
            m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
            menuTr(QT_TRANSLATE_NOOP("QObject",
                                     "Delete %1?\n Attention, this operation can not undo "))
                .arg(text),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton) != QMessageBox::Ok)
        return;
    if (text.toUpper() != QLatin1String("MAIN")) {
        emit sigRemoveMiddleWnd(text, tv::treekinds::wndKind(TreeElement::SfcBlock));
        // The only block stays in the tree; the SFC window empties it, which is a change
        // to save as much as a removal.
        if (m_model->sfcBlockCount() != 1)
            m_model->removeSfcBlock(m_index);
        setProjectModified();
        return;
    }
    const QAbstractItemModel *model = m_index.model();
    const int sfcKind = tv::treekinds::wndKind(TreeElement::SfcBlock);
    // Each block is announced while its row still exists, because the name is read from the row;
    // the removal follows after the loop.
    for (int r = model->rowCount(m_index) - 1; r >= 0; --r)
        emit sigRemoveMiddleWnd(model->index(r, 0, m_index).data(Qt::DisplayRole).toString(),
                                sfcKind);
    m_model->removeSfcBlock(m_index);
    setProjectModified();
}

void rightButtonMenu::renameBlockSlot()
{
    if (!m_model || !m_index.isValid())
        return;
    newBlockDlg dlg(menuTr(QT_TRANSLATE_NOOP("QObject", "Rename Block")), m_dialogParent);
    const QString text = itemText();
    // The row text is a three-digit number, a colon and the name: "005:Fill" gives the name "Fill"
    // from position 4 and the number 5 from the first three characters.
    dlg.setOldName(text.mid(4));
    dlg.setBlockNumber(text.left(3).toInt());
    dlg.setTypeEnabled(false);
    connect(&dlg, &newBlockDlg::checkRepeatName, m_model, &ProjectTreeModel::checkRepeatName);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    const QString name = dlg.blockName();
    // An entered name that contains a colon is taken as the complete title. Otherwise the number
    // is put in front again, so 5 and "Drain" become "005:Drain".
    const QString title =
        name.contains(QLatin1Char(':'))
            ? name
            : QStringLiteral("%1:%2").arg(dlg.blockNumber(), 3, 10, QLatin1Char('0')).arg(name);
    emit sigRenameBlockData(title);
    setProjectModified();
}

void rightButtonMenu::openBlockListSlot()
{
    emit sigSFCBlockList();
}

// No menu entry leads here.
void rightButtonMenu::aboutBlockPropertySlot() {}

// Only interrupt programs outside the RZ50 series get the dialog here. For all other rows the
// request is passed on with an empty string, and nothing is marked modified.
void rightButtonMenu::propertyBlockSlot()
{
    const QString text = itemText();
    if (!m_model || !text.startsWith(QLatin1String("INT_")) || isRZ50Series()) {
        emit sigPropertyBlockData(QString());
        return;
    }
    QString name = text, source;
    const int open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        // In "INT_0(I001)" the bracket is at position 5, so the four characters from position 6
        // give the source "I001" and the name is "INT_0". Without a bracket the source stays
        // empty.
        source = text.mid(open + 1, 4);
        name = text.left(open);
    }
    InterruptPropertyDlg dlg(menuTr(QT_TRANSLATE_NOOP("QObject", "Interrupt Property")),
                             m_dialogParent);
    dlg.setOldName(name);
    dlg.setInterruptKind(source);
    connect(&dlg, &InterruptPropertyDlg::checkRepeatName, m_model,
            &ProjectTreeModel::checkRepeatName);
    if (tv::ui::execDialog(&dlg) != QDialog::Accepted)
        return;
    // The dialog returns the complete new name; the prefix is added if missing, because this class
    // recognises interrupt programs by it.
    QString renamed = dlg.applyToProgram();
    if (!renamed.startsWith(QLatin1String("INT_")))
        renamed.prepend(QStringLiteral("INT_"));
    // As in renameProgram(), the old file is queued under the name without its source.
    removeElementFile(name, tv::treekinds::wndKind(TreeElement::Program));
    emit sigRenameProgram(renamed);
    setProjectModified();
}
