#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

#include <functional>

enum class TreeElement;
class ProjectTreeModel;
class QStandardItem;
class QMenu;
class QWidget;

// The project tree's context menus: which menu an item gets, which entries are greyed,
// and the slots the entries run on the item the menu was opened on. The menu is built
// apart from running it, so that it can be read and its entries triggered without a
// pop-up; running goes through the interaction seam.
class rightButtonMenu : public QObject
{
    Q_OBJECT
public:
    explicit rightButtonMenu(QObject *parent = nullptr);

    void setModel(ProjectTreeModel *model) { m_model = model; }
    ProjectTreeModel *model() const { return m_model; }
    // Parent of the menus and boxes (the main window).
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // The lock state of the program window of that kind and name (the MDI area's);
    // without one every program reads as unlocked.
    void setLockStateQuery(std::function<int(int kind, const QString &name)> query)
    {
        m_lockState = std::move(query);
    }
    // Sets the lock state of the program window of that kind and name (the MDI area's).
    void setLockStateSetter(std::function<void(int kind, const QString &name, int state)> set)
    {
        m_setLockState = std::move(set);
    }
    // Whether more than one user symbol table is open (the MDI area's); without one the
    // last symbol table cannot be removed.
    void setUserSymbolTablesQuery(std::function<bool()> query)
    {
        m_severalSymbolTables = std::move(query);
    }
    // Whether a block may be added now (the MDI area's check, which tells the user why
    // not); without one blocks are always added.
    void setNewBlockCheck(std::function<bool()> check) { m_canAddBlock = std::move(check); }
    // What the SFC window calls for a new block.
    void newBlock() { newBlockSlot(); }

    // The menu of the item, owned by the caller; null when the item has none. Its
    // entries act on the index stored by prepare or showMenu.
    QMenu *buildMenu(const QModelIndex &index, QWidget *parent);
    // Stores index as the item the entries act on.
    void prepare(const QModelIndex &index);
    // Builds the menu of the item and runs it at the cursor.
    void showMenu(const QModelIndex &index);
    QModelIndex menuIndex() const { return m_index; }

    bool hasExtensionChild(const QModelIndex &index) const;
    bool isProgramLocked(const QModelIndex &index) const;
    // The element file of a removed or renamed item: its deletion is left to the next
    // successful save (see takePendingDeletions), so that a project closed unsaved
    // keeps it.
    void removeElementFile(const QString &name, int wndType);
    // The element files whose deletion waits for a save, in the working directory.
    QStringList pendingDeletions() const { return m_pendingDeletions; }
    // After a successful save: deletes the waiting files, except those whose name is in
    // the project again (given as the saved element files' names).
    void commitDeletions(const QStringList &keptFiles);
    // The project closes: nothing waits any more.
    void forgetDeletions() { m_pendingDeletions.clear(); }

signals:
    void sigAddProgram(QString title, int wndType, int programType = 0);
    void sigRenameMonitorTable(QString newName);
    void sigRenameSymbolTable(QString newName);
    void sigRemoveMiddleWnd(QString title, int type);
    void sigRenameCAMTable(QString newName);
    void sigRenameProgram(QString newName);
    void sigExport(QModelIndex index);
    void sigImport(QModelIndex index);
    void sigAddBlockData(QString title, int wndType, int programType = 0);
    void sigRenameBlockData(QString newName);
    void sigPropertyBlockData(QString note);
    void sigSFCBlockList();
    void sigAddAxis(int axisNumber);
    void sigRestorAxis();
    void sigCopyAxis(int index);
    void sigPasteAxis(int index, QString title);
    void sigRemoveAxis(int index);
    void sigExportCurveToExecl();
    void sigCopyProgram();
    void sigPasteProgram();
    void sigExportProgram(bool isAllProgram, QString title);
    void sigImportProgram();
    void sigExportProgramMachineCode();
    // "Resource Usage Table" of an extension program: its number, the last digit of its name.
    void sigResourceUsage(int blockNumber);

public slots:
    void insertSubroutine();
    void insertInterrupt();
    void insertExtension();
    void insertFunctionBlock();
    void removeProgram();
    void removeExtension();
    // "Password Clear" of an extension program.
    void pwdClear();
    void renameProgram();
    void renameFunctionBlock();
    void insertMonitorTable();
    void insertSymbolTable();
    void insertCAMTable();
    void removeMonitorTable();
    void removeSymbolTable();
    void removeCAMTable();
    void renameMonitorTable();
    void renameSymbolTable();
    void renameCAMTable();
    void copyProgram();
    void pasteProgram();
    void importProgram();
    void exportProgram();
    void exportProgramMachineCode();
    void importFunctionBlock();
    void exportFunctionBlock();
    void importToExecl();
    void exportToExecl();
    void dataImport();
    void dataExport();
    void copyAxis();
    void pasteAxis();
    void insertAxis();
    void addLocalAxis();
    void addRemoteAxis();
    void restoreAxis();
    void removeAxis();
    void resourceUsage();
    void newBlockSlot();
    void deleteBlockSlot();
    void renameBlockSlot();
    void openBlockListSlot();
    void aboutBlockPropertySlot();
    void propertyBlockSlot();

private:
    int programWndKind() const;
    // The extension program's number, from the last character of the item's text.
    int extensionNumber() const;
    QString itemText() const;
    void addProgram(int kind, int limit, const char *limitText, int wndType, int programType);
    // The tables' entries: the tree's own steps, and the kind's answers (window kind,
    // element file, limit, names, what may change).
    QList<QStandardItem *> tableItems(TreeElement table) const;
    bool tableMayChange(TreeElement table, const QString &name) const;
    void insertTable(TreeElement table);
    void removeTable(TreeElement table);
    void renameTable(TreeElement table);

    ProjectTreeModel *m_model = nullptr;
    QPersistentModelIndex m_index;
    QPointer<QWidget> m_dialogParent;
    std::function<int(int, const QString &)> m_lockState;
    std::function<void(int, const QString &, int)> m_setLockState;
    std::function<bool()> m_severalSymbolTables;
    std::function<bool()> m_canAddBlock;
    QStringList m_pendingDeletions;
};
