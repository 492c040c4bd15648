#pragma once

#include "rightbuttonmenu.h"

#include <QList>
#include <QStringList>
#include <QTreeView>

class ProjectTreeModel;
class QStandardItem;

// The project tree of the open project. It owns the tree's model, turns clicks on
// items into requests for editor windows and configuration dialogs, selects the item
// of the window that became active and answers the name lists the project index keeps.
class ProjectTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ProjectTreeView(QWidget *parent = nullptr);
    ~ProjectTreeView() override;

    // Builds a new model from the open project (project::instance) under the name.
    void loadProject(const QString &projectName);
    void clearModel();
    ProjectTreeModel *getModel() const { return m_model; }

    void setProjectTitle(const QString &name);
    QString projectTitle() const;
    void retranslate();

    QList<QStandardItem *> getSubroutineItems() const;
    QList<QStandardItem *> getFunctionBlockItems() const;
    bool isMainLastProgram() const;
    bool isLastExtension(const QString &name) const;
    void resetProgramItems(const QStringList &blocks);
    void removeAllExtensionItems();
    void removeAllSubroutineItems();
    void removeAllInterruptItems();
    void removeAllFunctionBlockItems();
    void removeAllSfcBlocks();
    // The first block and one item per block text after it.
    void loadSfcBlocks(const QStringList &blockTexts);
    void removeAllCamTableItems();
    void addCamTableItem(const QString &name);
    void renameCamTableItem(const QString &newName, const QString &oldName);
    void syncProgramItems(const QStringList &names);
    void addProgramItem(const QString &name);
    // The axis dialog's answers; the number of axis items afterwards.
    int setAxisItems(const QStringList &names);
    int setAxisCount(int count);
    // itemKind: 10101 subroutine, 10102 interrupt, 10103 function block.
    void addProgramItem(const QString &name, int itemKind);

    // Name lists, appended to names.
    void getProgramNames(QStringList &names) const;
    // With the markers the project index keeps for function blocks and extension programs.
    void getProgramFileNames(QStringList &names) const;
    void getMainChildNames(QStringList &names) const;
    void getMonitorTableNames(QStringList &names) const;
    void getSymbolTableNames(QStringList &names) const;
    void getCamTableNames(QStringList &names) const;
    void getAxisNames(QStringList &names) const;

signals:
    void showMiddleWnd(QString title, int wndType, int programType = 0);
    void showSystemParameterDlg();
    void showNewFeaturesDlg();
    void showAxisConfigDlg(QString title, int index);
    void showCommunicateConfigDlg(QString title);
    void showModuleConfigDlg();
    void showEtherCatConfigDlg();
    void extensionModuleModified(int type, int slot, QString name);
    // A program or table was removed from the tree: its window goes too.
    void removeMiddleWnd(QString title, int type);
    void renameMiddleWnd(QString newName, QString oldName, int wndType);
    // A copy of the program window sourTitle is wanted under newTitle.
    void sigCopyProgram(QString sourTitle, QString newTitle);
    void editPropertyBlockData(QString note);
    void sigExportProgram(bool isAllProgram, QString title);
    void sigImportProgram();
    void showSFCBlockList();
    // Table export and import of the context menus; wndType is the node key.
    void exportAllMonitorTable(int wndType);
    void exportMonitorTable(QString title, int wndType);
    void exportSymbolTable(QString title);
    void exportDataBlock();
    // isNote: the table's data (true) or its curve (false).
    void exportCAMTable(QString title, bool isNote);
    void importAllMonitorTable();
    void importMonitorTable();
    void importSymbolTable(QString title);
    void importDataBlock();
    void importCAMTable(QString title);

public:
    // The context menus of the items.
    rightButtonMenu *rightMenu() { return &m_rightMenu; }
    // After a successful save: the element files of items removed since are deleted,
    // except those whose name is back in the tree.
    void commitPendingDeletions();

public slots:
    // The handler of the right click: the item under the cursor becomes current and
    // shows its menu.
    void OnMenuShow(const QPoint &pos);
    // The current item and its window take the new name.
    void renameProgram(QString newName);
    void renameBlockData(QString newName);
    void renameMonitorTable(QString newName);
    void renameSymbolTable(QString newName);
    void renameCAMTable(QString newName);
    // Remembers the current program; a paste adds a copy as the next subroutine or
    // interrupt program.
    void onCopyProgram();
    void onPasteProgram();
    void onClick(QModelIndex index);
    void onDoubleClick(QModelIndex index);
    // type is a window kind: 0 program, 8 function-block program, 6 SFC block, 2 monitor table.
    void setItemSeled(int type, int value, QString title);
    // The table request of the item: from its own kind, else from its parent's.
    void exportToExecl(QModelIndex index);
    void importToExecl(QModelIndex index);
    // The curve of the current CAM table.
    void exportCurveToExecl();
    void propertyBlockData(QString note);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void collectPrograms(QStringList &names, bool withMarkers) const;
    void renameCurrent(const QString &newName, int wndType);

    ProjectTreeModel *m_model = nullptr;
    rightButtonMenu m_rightMenu;
    // The program of the last copy; kept for every later paste.
    QString m_copySource;
};
