#pragma once

#include <QTableWidget>

// "Block List": the blocks of the SFC program with number, name, kind and comment; a
// double click opens a block, or on an empty row asks for a new one. A top-level window
// of its own; closing only hides it.
class SFCBlockListTable : public QTableWidget
{
    Q_OBJECT
public:
    // The parent is not used: the list is a window of its own.
    explicit SFCBlockListTable(QWidget *parent = nullptr);

    void retranslate();
    // Four texts per block: number, name, kind text, comment.
    void setBlocks(const QStringList &list);

signals:
    void showSelectedTable(QString name);
    void createNewTable();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
