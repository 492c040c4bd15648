#pragma once

#include <QStringList>
#include <QTreeView>

class QStandardItemModel;
class QStandardItem;

// The project tree: the project's name at the root and, below it, the names of its
// programs, SFC blocks, symbol, monitor and cam tables and axes as the project holds
// them. Its name lists are what the project writes into its index.
class ProjectTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ProjectTreeView(QWidget *parent = nullptr);

    // Fills the tree from the open project (project::instance) under the name.
    void loadProject(const QString &name);
    void closeProject();
    void setProjectTitle(const QString &name);
    QString projectTitle() const { return m_title; }
    void retranslate();

    void getProgramNames(QStringList &names) const;
    void getProgramFileNames(QStringList &names) const { names = m_programs; }
    void getMainChildNames(QStringList &names) const { names = m_sfcBlocks; }
    void getMonitorTableNames(QStringList &names) const { names = m_monitorTables; }
    void getSymbolTableNames(QStringList &names) const { names = m_symbolTables; }
    void getCamTableNames(QStringList &names) const { names = m_camTables; }
    void getAxisNames(QStringList &names) const { names = m_axes; }

private:
    void clearNames();
    void rebuild();
    QStandardItem *addGroup(QStandardItem *root, const QString &text, const QStringList &names);

    QStandardItemModel *m_model;
    QString m_title;
    QStringList m_programs;
    QStringList m_sfcBlocks;
    QStringList m_monitorTables;
    QStringList m_symbolTables;
    QStringList m_camTables;
    QStringList m_axes;
};
