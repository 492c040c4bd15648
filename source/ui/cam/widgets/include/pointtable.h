#pragma once

#include "camrecords.h"

#include <QItemDelegate>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QTableWidget;

// The Speed and Acceleration cells of the key point table: a check box (given or not)
// and the value.
class WTableItem : public QWidget
{
    Q_OBJECT
public:
    WTableItem(const QString &text, QWidget *parent);
    void setCellEnabled(bool on);
    // A fill: the box shows whether the node gives its value. Cleared, it says so without
    // reporting a change, since the node already holds none.
    void showGiven(bool given);
    QCheckBox *checkBox() const { return m_check; }
    QLineEdit *valueEdit() const { return m_edit; }

signals:
    void dataChanged(QWidget *widget);

private slots:
    void onChecked(bool state);
    void onEditDone();

private:
    QCheckBox *m_check;
    QLineEdit *m_edit;
};

// The combo box of the Section column.
class pointTableDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit pointTableDelegate(QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};

// The key points of one cam as a table: row 0 the start point, row r node r - 1, the
// last row the end point. It keeps its own copy of the diagram's nodes and sends it
// back after every accepted change.
class PointTable : public QWidget
{
    Q_OBJECT
public:
    explicit PointTable(QWidget *parent);

    void setPitch(double pitch) { m_pitch = pitch; }
    void retranslate();
    QTableWidget *table() const { return m_table; }
    QMenu *contextMenu() const { return m_menu; }
    const QList<_sMC_CamNode> &nodeList() const { return m_nodes; }
    WTableItem *speedItem(int row) const;
    WTableItem *accelerationItem(int row) const;

public slots:
    void curvePointsSlot(_sMC_CamProperty &CamProperty, QList<_sMC_CamNode> &camNodes);

signals:
    void sigCamTabPointChange(QList<_sMC_CamNode> &nodes);

private slots:
    void insertPoint();
    void deletePoint();
    void showContexMenu(QPoint position);
    void tabContentChangedSlot(QWidget *editor);
    void onCellWidgetDataChanged(QWidget *widget);
    void onMaxRangeChanged(double masterMax, double slaveMax, double slaveMin, double pitch);

private:
    void setText(int row, int column, const QString &text, bool editable);
    double masterAt(int row) const;
    WTableItem *newCellWidget(int row, int column, const QString &text);
    void sendList();
    void enableFor(int row, int curveType);

    QTableWidget *m_table;
    QMenu *m_menu;
    QAction *m_insert;
    QAction *m_delete;
    double m_masterMax = 360.0;
    double m_slaveMax = 360.0;
    double m_slaveMin = 0.0;
    double m_pitch = 1.0;
    QList<_sMC_CamNode> m_nodes;
};
