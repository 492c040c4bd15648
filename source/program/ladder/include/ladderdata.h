#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class QDataStream;
class instructionBaseClass;

// One cell of a ladder row. It owns its element and gives it back to the element
// factory whenever the element is replaced, cleared or covered.
class ladderCell
{
public:
    enum LinkBits { LinkUp = 1, LinkDown = 2 };

    ladderCell(int height, int width);
    ~ladderCell();
    ladderCell(const ladderCell &) = delete;
    ladderCell &operator=(const ladderCell &) = delete;

    // Back to a new cell of that height and width; the element is given back.
    void reset(int height, int width);
    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }
    void setRect(const QRect &rect) { m_rect = rect; }
    QRect rect() const { return m_rect; }
    void clearElement();
    void setElement(instructionBaseClass *element);
    // Takes the element without destroying the one held before.
    void adoptElement(instructionBaseClass *element);
    instructionBaseClass *element() const { return m_element; }
    void elementOperands(QStringList &out) const;
    void elementMonitorTexts(QStringList &out) const;
    QString symbolText() const;
    int height() const { return m_height; }
    void setHeight(int h) { m_height = h; }
    int width() const { return m_width; }
    void setWidth(int w) { m_width = w; }
    void setLinks(int bits) { m_links = bits; }
    void addLinks(int bits) { m_links |= bits; }
    void removeLink(int which);
    int links() const { return m_links; }

private:
    QRect m_rect;
    int m_width;
    int m_height;
    instructionBaseClass *m_element = nullptr;
    int m_links = 0;
    bool m_covered = false;
};

// One row: a network header (kind 1) or a grid row (kind 2) of exactly 32 cells.
class ladderRow
{
public:
    enum Kind { Header = 1, Grid = 2 };
    static const int kColumns = 32;

    explicit ladderRow(int kind);
    ~ladderRow();
    ladderRow(const ladderRow &) = delete;
    ladderRow &operator=(const ladderRow &) = delete;

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    int networkNumber() const { return m_networkNumber; }
    void setNetworkNumber(int n) { m_networkNumber = n; }
    QString note() const { return m_note; }
    void setNote(const QString &note) { m_note = note; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool c) { m_collapsed = c; }
    bool isContinuation() const { return m_continuation; }
    void setContinuation(bool c) { m_continuation = c; }
    ladderCell *cellAt(int column) const;
    void insertCell(int column);
    void removeCell(int column);

private:
    ladderCell *slot(int i) { return reinterpret_cast<ladderCell *>(m_storage) + i; }

    // What the scans over all rows read (kind, network, visibility) shares the row's
    // first cache line.
    int m_kind;
    int m_networkNumber = 0;
    bool m_visible = true;
    bool m_collapsed = false;
    bool m_continuation = false;
    QList<ladderCell *> m_cells;
    QString m_note;
    // The row's cells and one spare live in one block with the row (inserting and
    // removing a cell only moves pointers), so that a program of many thousand rows is
    // built and freed without a heap allocation per cell.
    ladderCell *m_spare = nullptr;
    alignas(ladderCell) unsigned char m_storage[(kColumns + 1) * sizeof(ladderCell)];
};

// Records of networks kept to rebuild them (undo of deletion, network copy).
struct ladderCellSnapshot
{
    int typeCode = -1;
    QStringList operands;
    int links = 0;
    int row = 0;
    int column = 0;
};

struct ladderNetworkSnapshot
{
    int rowCount = 0;
    int headerRow = 0;
    QString note;
    QList<ladderCellSnapshot> cells;
};

// The ladder program of one program window: networks of a header row and lines of two
// grid rows each, with the window of rows on screen and its scroll range. The view's
// scroll bar follows viewRangeChanged and reports the user's scrolling with
// setScrollValue.
class ladderData : public QObject
{
    Q_OBJECT
public:
    explicit ladderData(QObject *parent = nullptr);
    ~ladderData() override;
    ladderData(const ladderData &) = delete;
    ladderData &operator=(const ladderData &) = delete;

    const QList<ladderRow *> &rows() const { return m_rows; }
    int rowCount() const { return m_rows.size(); }
    ladderRow *rowAt(int i) const;
    ladderCell *cellAt(int row, int column) const;
    void setElementAt(int row, int column, instructionBaseClass *element);
    void clearElementAt(int row, int column);
    int networkCount() const;
    int headerRowOf(int number) const;
    int networkRowCount(int number) const;
    int hiddenRowCount() const { return m_hiddenRowCount; }
    int networkCounter() const { return m_networkCounter; }

    void reset();
    // Clears the shown monitor state of every element (monitoring starts or stops).
    void resetMonitorValues();
    // Takes over rows (ownership passes to the grid) and lays out spans and covers.
    void loadRows(const QList<ladderRow *> &rows, int networkCount);
    void copyFrom(const ladderData &other);

    void insertLineAt(int row);
    void insertLineAfter(int row);
    void deleteLineAt(int row);
    int insertNetwork(int number);
    int insertNetworkOfRows(int number, int rowCount);
    int deleteNetwork(int number);
    int deleteNetworks(int first, int last);
    void snapshotNetworks(int first, int last, QList<ladderNetworkSnapshot> &out) const;

    void blockRowRange(int row, int column, int &top, int &bottom) const;
    void insertCellInRows(int top, int bottom, int column);
    int removeCellInRows(int top, int bottom, int column);
    void insertColumn(int row, int column);
    void removeColumn(int row, int column);
    bool canInsertColumn(int row) const;

    void setNetworkVisible(int number, bool visible);
    void showNetworkOf(int row);

    int stepAddressAt(int row, int column) const;
    void positionOfStep(int step, int &row, int &column) const;
    int totalSteps() const;
    void findCall(const QString &name, int &row, int &column) const;

    // The window of rows and its scroll range (0 to scrollMaximum, in units of a header
    // row or a line).
    int scrollMaximum() const { return m_scrollMaximum; }
    int scrollValue() const { return m_scrollValue; }
    // The view scrolled; the value is kept within the range.
    void setScrollValue(int value);
    void setScrollMaximum(int pageRows);
    void updateRowOffsets(QList<ladderRow *> &viewRows);
    int scrollValueForRow(int row) const;
    bool networkOfViewRow(int windowRow, int &number, int &headerRow) const;
    int dataRowOfViewRow(int windowRow) const;
    int viewRowOfDataRow(int row) const;

    // Program files (".pgm", scrambled, in the project folder) and program library
    // entries (".plb" in "ProgLib"). The readers leave the grid as it was on failure.
    bool writeProgramFile(const QString &name, const QString &note, const QString &folder);
    bool readProgramFile(const QString &name, QString &note);
    bool writeLibraryFile(const QString &name);
    bool readLibraryFile(const QString &name);

    // The same against explicit paths and project settings.
    enum ReadResult {
        ReadOk,
        CannotOpen,
        NotDecodable,
        BadMagic,
        WrongPassword,
        Damaged,
        NameMismatch,
        InstructionListForm
    };
    bool writeProgramTo(const QString &path, const QString &name, const QString &note,
                        const QString &password, QString *error = nullptr) const;
    ReadResult readProgramFrom(const QString &path, const QString &name, QString &note,
                               const QString &password, const QString &fileVersion);
    bool writeLibraryTo(const QString &path, const QString &name, QString *error = nullptr) const;
    ReadResult readLibraryFrom(const QString &path);
    QString lastError() const { return m_lastError; }

private:
    void clearRows();
    QList<int> lineTopRows() const;
    QList<int> lineTopRowsOfNetwork(int row) const;
    int nearestHeaderAtOrAbove(int row) const;
    int stepsBefore(int row, int column) const;
    void insertNetworkRows(int at, int number, int rowCount);
    int firstWindowRow() const;
    void setScrollBarMaximum(int max);
    void writeRows(QDataStream &out) const;
    ReadResult readRows(QDataStream &in, qint32 magic, QList<ladderRow *> &rows, int &networks);
    ReadResult takeRows(QDataStream &in, qint32 magic);

    int m_scrollValue = 0;
    int m_scrollMaximum = 0;
    QList<ladderRow *> m_rows;
    int m_networkCounter = 0;
    int m_hiddenRowCount = 0;
    int m_pageRows = 0;
    QHash<int, int> m_viewRowMap;
    QString m_lastError;

signals:
    // The scroll range changed (the value was kept within it).
    void viewRangeChanged(int maximum);
};
