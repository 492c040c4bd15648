#pragma once

#include <QDockWidget>
#include <QLineEdit>
#include <QList>
#include <QStandardItemModel>
#include <QTreeView>

class QListView;
class QMainWindow;
class QPushButton;
class QStandardItem;
class QStringListModel;

// The instruction catalogue of the current model: groups with their offered
// instructions. Every item keeps its key (group id or type code) in role 257.
class InstructionTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit InstructionTreeModel(QObject *parent = nullptr);
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

    void loadCatalogue();
    void retranslate();
    const QList<QStandardItem *> &groupItems() const { return m_groups; }

private:
    QList<QStandardItem *> m_groups; // owned by the model
};

class InstructionTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit InstructionTreeView(QWidget *parent);
    ~InstructionTreeView() override;

    InstructionTreeModel *treeModel() const { return m_model; }
    void reload();
    void clearModel();

signals:
    void InstructionItemClick(int insID);

public slots:
    void onClick(QModelIndex index);

private:
    InstructionTreeModel *m_model = nullptr;
};

// A line edit that offers the mnemonics starting with its text in a list below it.
class WQCompleteLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit WQCompleteLineEdit(QWidget *parent);

    QListView *completionList() const { return m_list; }

signals:
    void selectPress();

public slots:
    void setCompleter(const QString &text);
    void completeText(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void hideList();

    QListView *m_list;
    QStringListModel *m_listModel;
};

class InstructionTreeDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit InstructionTreeDock(QMainWindow *window);
    ~InstructionTreeDock() override;

    void retranslate();
    void reloadInstructions();
    void clear();
    InstructionTreeView *treeView() const { return m_view; }
    WQCompleteLineEdit *searchLine() const { return m_search; }
    QPushButton *searchButton() const { return m_searchButton; }

public slots:
    void searchSlot();
    void editSlot(QString text);

private:
    void forgetHit();

    WQCompleteLineEdit *m_search;
    QPushButton *m_searchButton;
    InstructionTreeView *m_view;
    // Group item and instruction item of the last successful search, or empty.
    QList<QStandardItem *> m_hit;
};
