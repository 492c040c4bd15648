#pragma once

#include <QDockWidget>
#include <QFileInfoList>
#include <QList>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QTreeView>

class QMainWindow;
class QStandardItem;

// The program library folder as a list: one item per ".plb" file, named by the file
// name up to its first dot (also kept in role 257).
class ProLibModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int NameRole = Qt::UserRole + 1;

    explicit ProLibModel(QObject *parent = nullptr);
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    // Rescans the folder; an unchanged folder keeps the items (and the selection).
    void scanFolder();
    const QList<QStandardItem *> &libraryItems() const { return m_items; }
    void forgetItem(QStandardItem *item) { m_items.removeAll(item); }

private:
    QList<QStandardItem *> m_items; // owned by the model
    QStringList m_lastEntries;
    bool m_scanned = false;
};

// Remove and Export of the entry the context menu was opened on.
class ProLibRButtonMenu : public QObject
{
    Q_OBJECT
public:
    explicit ProLibRButtonMenu(QObject *parent = nullptr);

    void setModel(ProLibModel *model) { m_model = model; }
    void setEntry(const QModelIndex &index, const QString &path);
    QString entryPath() const { return m_path; }

public slots:
    void removeFile();
    void exportFile();

private:
    ProLibModel *m_model = nullptr;
    QPersistentModelIndex m_index;
    QString m_path;
};

class ProLibView : public QTreeView
{
    Q_OBJECT
public:
    explicit ProLibView(QWidget *parent);
    ~ProLibView() override;

    void createModel();
    void clearModel();
    void reloadLibrary();
    QList<QStandardItem *> libraryItems() const;
    ProLibModel *libraryModel() const { return m_model; }
    ProLibRButtonMenu *menuObject() const { return m_menu; }

public slots:
    void OnMenuShow(QPoint point);

private:
    ProLibModel *m_model = nullptr;
    ProLibRButtonMenu *m_menu;
};

class ProLibDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit ProLibDock(QMainWindow *window);

    void retranslate();
    void reloadLibrary();
    void clearLibrary();
    ProLibView *libraryView() const { return m_view; }

private:
    ProLibView *m_view;
};
