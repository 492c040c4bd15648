#pragma once

#include "camrecords.h"

#include <QItemDelegate>
#include <QVector>
#include <QWidget>

class QMenu;
class QTableWidget;
class QTableWidgetItem;

// The combo boxes of the two action columns.
class tappetTableDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit tappetTableDelegate(QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// The tappets of one cam: master position, slave position and the two actions. The
// diagram rebuilds it; every change here goes back as a copy of the list.
class TappetTable : public QWidget
{
    Q_OBJECT
public:
    explicit TappetTable(QWidget *parent);
    void retranslate();
    QTableWidget *table() const { return m_table; }
    QMenu *contextMenu() const { return m_menu; }

public slots:
    void updateTappetTableSlot(QVector<TappetMarkerData> tappets);
    void setCellSlot(QTableWidgetItem *item);

signals:
    void tappetTableChangedSignal(QVector<TappetMarkerData> tappets);

private slots:
    void showContexMenu(QPoint position);
    void deleteTappetPoint();
    void changeStateSlot(QWidget *editor);

private:
    QTableWidget *m_table;
    QMenu *m_menu;
    QAction *m_delete;
    QVector<TappetMarkerData> m_tappets;
};
