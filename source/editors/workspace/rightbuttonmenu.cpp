#include "rightbuttonmenu.h"

#include "globalstate.h"
#include "plc.h"
#include "project.h"
#include "projecttreemodel.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QMessageBox>

namespace {

QString menuTr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

int menuKindAt(const QModelIndex &index)
{
    return index.isValid() ? index.data(ProjectTreeModel::ItemTypeRole).toInt() : 0;
}

// One menu entry: its text and the slot it runs (null: the entry's own action).
struct MenuEntry
{
    const char *text;
    void (rightButtonMenu::*slot)();
};

} // namespace

rightButtonMenu::rightButtonMenu(QObject *parent)
    : QObject(parent)
{}

int rightButtonMenu::programWndKind() const
{
    return isRZ50Series() ? 8 : 0;
}

QString rightButtonMenu::itemText() const
{
    return m_index.isValid() ? m_index.data(Qt::DisplayRole).toString() : QString();
}

bool rightButtonMenu::hasExtensionChild(const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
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

bool rightButtonMenu::isProgramLocked(const QModelIndex &index) const
{
    if (!m_lockState)
        return false;
    return m_lockState(programWndKind(), index.data(Qt::DisplayRole).toString()) > 0;
}

QMenu *rightButtonMenu::buildMenu(const QModelIndex &index, QWidget *parent)
{
    if (!index.isValid())
        return nullptr;
    const int kind = menuKindAt(index);
    const project *p = project::instance();
    const int mode = p ? p->codeMode() : 0;
    const bool online = isOnlineOrSimulating();
    const QString text = index.data(Qt::DisplayRole).toString();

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
        if (p && p->isQV20())
            entries << MenuEntry{QT_TRANSLATE_NOOP("QObject", "Export Machine Code"),
                                 &rightButtonMenu::exportProgramMachineCode};
        wholeDisabled = online;
        if (hasExtensionChild(index))
            disabled << 4 << 5;
        break;
    case ProjectTreeModel::SymbolTableNode:
        entries = {{QT_TRANSLATE_NOOP("QObject", "Insert Symbol Table"), nullptr}};
        break;
    case ProjectTreeModel::MonitorTableNode:
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Insert Monitor Table"), nullptr},
            {QT_TRANSLATE_NOOP("QObject", "Multiple Import"), &rightButtonMenu::importToExecl},
            {QT_TRANSLATE_NOOP("QObject", "All Export"), &rightButtonMenu::exportToExecl}};
        break;
    case ProjectTreeModel::DataBlockNode:
        entries = {
            {QT_TRANSLATE_NOOP("QObject", "Data Block Import"), &rightButtonMenu::dataImport},
            {QT_TRANSLATE_NOOP("QObject", "Data Block Export"), &rightButtonMenu::dataExport}};
        break;
    case ProjectTreeModel::CamChartNode:
        entries = {{QT_TRANSLATE_NOOP("QObject", "Insert CAM Table"), nullptr}};
        break;
    case ProjectTreeModel::AxisConfigNode:
        if (isRZ60())
            entries = {{QT_TRANSLATE_NOOP("QObject", "Add Local Axis"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Add Remote Axis"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Restore Defaults"), nullptr}};
        else
            entries = {{QT_TRANSLATE_NOOP("QObject", "Add Axis"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Restore Defaults"), nullptr}};
        break;
    default: {
        const QModelIndex parentIndex = index.parent();
        const int parentKind = menuKindAt(parentIndex);
        const int grandKind = menuKindAt(parentIndex.parent());
        if (parentKind == ProjectTreeModel::MonitorTableNode) {
            entries = {{QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importToExecl},
                       {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportToExecl}};
        } else if (parentKind == ProjectTreeModel::SymbolTableNode) {
            entries = {{QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr},
                       {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importToExecl},
                       {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportToExecl}};
            if (text == menuTr("GlobalSymbol") || text == menuTr("MotContSymbol"))
                disabled << 1 << 2;
        } else if (parentKind == ProjectTreeModel::CamChartNode) {
            entries = {
                {QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                {QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr},
                {QT_TRANSLATE_NOOP("QObject", "Import Node"), &rightButtonMenu::importToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export Node"), &rightButtonMenu::exportToExecl},
                {QT_TRANSLATE_NOOP("QObject", "Export Curve"), nullptr}};
            exportCurve = true;
        } else if (parentKind == ProjectTreeModel::AxisConfigNode) {
            entries = {{QT_TRANSLATE_NOOP("QObject", "Copy"), &rightButtonMenu::copyAxis},
                       {QT_TRANSLATE_NOOP("QObject", "Paste"), &rightButtonMenu::pasteAxis}};
            if (index.row() >= 4)
                entries << MenuEntry{QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr};
        } else if (parentKind == ProjectTreeModel::ProgramBlockNode) {
            if (kind == ProjectTreeModel::FunctionBlockKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Insert Function Block"),
                     &rightButtonMenu::insertFunctionBlock},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importFunctionBlock},
                    {QT_TRANSLATE_NOOP("QObject", "Export"),
                     &rightButtonMenu::exportFunctionBlock}};
                wholeDisabled = online;
            } else if (kind == ProjectTreeModel::ExtensionKind) {
                entries = {{QT_TRANSLATE_NOOP("QObject", "Remove Extension"),
                            &rightButtonMenu::removeExtension},
                           {QT_TRANSLATE_NOOP("QObject", "Resource Usage Table"), nullptr}};
                wholeDisabled = online;
            } else if (mode <= 1) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Copy"), &rightButtonMenu::copyProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Paste"), &rightButtonMenu::pasteProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"), nullptr},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportProgram}};
                if (online)
                    disabled << 1 << 2 << 3 << 4 << 6 << 7;
                else if (text == QLatin1String("MAIN"))
                    disabled << 1 << 3 << 4;
                if (isProgramLocked(index))
                    disabled << 3 << 6 << 7;
            } else if (mode == 2) {
                entries = {{QT_TRANSLATE_NOOP("QObject", "New Block"), nullptr},
                           {QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr},
                           {QT_TRANSLATE_NOOP("QObject", "Open Block List"), nullptr}};
                if (online)
                    disabled << 1 << 2;
            } else {
                return nullptr;
            }
        } else if (grandKind == ProjectTreeModel::ProgramBlockNode) {
            if (kind == ProjectTreeModel::FunctionBlockKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"), nullptr},
                    {QT_TRANSLATE_NOOP("QObject", "Import"), &rightButtonMenu::importProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Export"), &rightButtonMenu::exportProgram}};
                if (online)
                    disabled << 1 << 2 << 4 << 5;
            } else if (parentKind == ProjectTreeModel::ExtensionKind) {
                entries = {
                    {QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                    {QT_TRANSLATE_NOOP("QObject", "Remove"), &rightButtonMenu::removeProgram},
                    {QT_TRANSLATE_NOOP("QObject", "Property"), nullptr}};
                if (online)
                    disabled << 1 << 2 << 3;
                else if (isProgramLocked(index))
                    disabled << 1;
            } else {
                entries = {{QT_TRANSLATE_NOOP("QObject", "Rename"), nullptr},
                           {QT_TRANSLATE_NOOP("QObject", "Remove"), nullptr},
                           {QT_TRANSLATE_NOOP("QObject", "Property"), nullptr}};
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
        if (entries.at(i).slot)
            connect(a, &QAction::triggered, this, entries.at(i).slot);
        else if (exportCurve && i == 4)
            connect(a, &QAction::triggered, this, &rightButtonMenu::sigExportCurveToExecl);
        if (disabled.contains(i + 1))
            a->setEnabled(false);
    }
    if (wholeDisabled)
        menu->setEnabled(false);
    return menu;
}

void rightButtonMenu::prepare(const QModelIndex &index)
{
    m_index = index;
    if (m_model)
        m_model->setMenuIndex(index);
}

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
    prepare(index);
    tv::ui::execMenu(menu, QCursor::pos());
    delete menu;
}

void rightButtonMenu::removeElementFile(const QString &name, int wndType)
{
    QString suffix;
    switch (wndType) {
    case 2: suffix = QStringLiteral(".mnt"); break;
    case 0:
    case 8: suffix = QStringLiteral(".pgm"); break;
    case 1: suffix = QStringLiteral(".smb"); break;
    case 7: suffix = QStringLiteral(".cam"); break;
    default: return;
    }
    const project *p = project::instance();
    // A name that would leave the working directory names no element file.
    if (!p || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return;
    const QString path = p->workDir() + QLatin1Char('/') + name + suffix;
    if (!m_pendingDeletions.contains(path))
        m_pendingDeletions << path;
}

void rightButtonMenu::commitDeletions(const QStringList &keptFiles)
{
    const QStringList pending = m_pendingDeletions;
    m_pendingDeletions.clear();
    for (const QString &path : pending) {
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
    if (!m_model)
        return;
    QList<QStandardItem *> items;
    QString name;
    switch (kind) {
    case ProjectTreeModel::SubroutineKind:
        items = m_model->subroutineItems();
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
    if (items.size() >= limit) {
        tv::ui::information(m_dialogParent, menuTr(QT_TRANSLATE_NOOP("QObject", "Tip:")),
                            menuTr(limitText), QMessageBox::Ok);
        return;
    }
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
    addProgram(ProjectTreeModel::ExtensionKind, 3,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of extension"), programWndKind(), 0);
}

void rightButtonMenu::insertFunctionBlock()
{
    addProgram(ProjectTreeModel::FunctionBlockKind, 100,
               QT_TRANSLATE_NOOP("QObject", "Maximum number of function block"), 8, 10003);
}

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
    const QString text = itemText();
    m_model->removeProgramItem(m_index);
    const int kind = programWndKind();
    emit sigRemoveMiddleWnd(text, kind);
    removeElementFile(text, kind);
    setProjectModified();
}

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
    QStringList children;
    const QAbstractItemModel *model = m_index.model();
    for (int r = model->rowCount(m_index) - 1; r >= 0; --r)
        children << model->index(r, 0, m_index).data(Qt::DisplayRole).toString();
    const QString text = itemText();
    m_model->removeProgramItem(m_index);
    const int kind = programWndKind();
    emit sigRemoveMiddleWnd(text, kind);
    removeElementFile(text, kind);
    for (const QString &child : qAsConst(children)) {
        emit sigRemoveMiddleWnd(child, kind);
        removeElementFile(child, kind);
    }
    setProjectModified();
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
    emit sigImport(m_index);
}

void rightButtonMenu::exportToExecl()
{
    emit sigExport(m_index);
}

void rightButtonMenu::dataImport()
{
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
    emit sigPasteAxis(m_index.row(), m_index.isValid() ? itemText() : QString());
}
