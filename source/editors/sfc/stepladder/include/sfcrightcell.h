#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QRect>
#include <QStringList>

class instructionBaseClass;
class SFCRightTableView;

// One cell of the step ladder grid. It owns its element and gives it back to the element
// factory whenever the element is replaced, cleared or covered.
class SFCRightCell
{
public:
    enum LinkBits { LinkUp = 1, LinkDown = 2 };

    SFCRightCell() = default;
    ~SFCRightCell();
    SFCRightCell(const SFCRightCell &) = delete;
    SFCRightCell &operator=(const SFCRightCell &) = delete;

    void reset();
    void clearElement();
    void setElement(instructionBaseClass *element);
    // setElement, then the upper half of the vertical line when bit 0 of flags is set;
    // the lower half is always dropped.
    void setElementAndUpLink(instructionBaseClass *element, int flags);
    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }
    void setRect(const QRect &rect) { m_rect = rect; }
    QRect rect() const { return m_rect; }
    instructionBaseClass *element() const { return m_element; }
    bool hasElement() const { return m_element != nullptr; }
    int width() const { return m_width; }
    int typeCode() const; // -1 without an element
    QString mnemonic() const;
    QString symbolText() const;
    void getOperands(QStringList &out) const;
    void getValueTexts(QStringList &out) const;
    int stepCount() const;
    void setLinks(int bits) { m_links = bits; }
    void addLinks(int bits) { m_links |= bits; }
    void removeLink(int which);
    int links() const { return m_links; }
    bool isEmpty() const { return !m_element && m_links == 0; }

private:
    QRect m_rect;
    int m_width = 1;
    instructionBaseClass *m_element = nullptr;
    int m_links = 0;
    bool m_covered = false;
};

// One grid row: exactly 32 cells, columns 0 to 31.
class SFCRightRow
{
public:
    static const int kColumns = 32;

    SFCRightRow();
    ~SFCRightRow();
    SFCRightRow(const SFCRightRow &) = delete;
    SFCRightRow &operator=(const SFCRightRow &) = delete;

    SFCRightCell *cellAt(int column) const;
    void setCellElement(instructionBaseClass *element, int flags, int column);
    void resetCells();
    // Steps of cells 0 .. n-1; 0 for n outside 1..32.
    int stepCount(int n) const;

private:
    SFCRightCell *m_cells[kColumns];
};

// A value copy of a cell: what the clipboard and the undo commands keep.
struct SFCRightCellCopy
{
    int typeCode = -1;
    QStringList operands;
    int row = 0;
    int column = 0;
    int links = 0;

    bool hasContent() const { return typeCode != -1 || links != 0; }
    bool operator==(const SFCRightCellCopy &o) const
    {
        return typeCode == o.typeCode && operands == o.operands && row == o.row &&
               column == o.column && links == o.links;
    }
};

// The table model over the view's row list; it holds a pointer to the list, never a copy.
class SFCRightTableViewModel : public QAbstractTableModel
{
public:
    explicit SFCRightTableViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setRows(QList<SFCRightRow *> *rows) { m_rows = rows; }
    void refresh();
    void updateCell(int row, int column);
    SFCRightCell *cellAt(int row, int column) const;
    // Puts an element into a cell and joins the upper half of its vertical line.
    void setElement(instructionBaseClass *element, int linkFlags, int row, int column);
    bool isCellEmpty(int row, int column) const;
    void clearCellAndLowerLink(int row, int column);
    void clearCellAndUpperLink(int row, int column);
    void resetCellAndLinks(int row, int column);

private:
    QList<SFCRightRow *> *m_rows = nullptr;
    SFCRightTableView *m_view;
};
