#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class QDataStream;
class instructionBaseClass;
namespace elementfile {
class Reader;
}

// One cell of a ladder row. It owns its element and gives it back to the element
// factory whenever the element is replaced, cleared or covered. A program holds 64 of
// them per line, so a cell is kept to 16 bytes: the element, sizes in 16 bits, links
// and cover in a byte each. Where a cell is painted is the view's to know.
class ladderCell
{
public:
    enum LinkBits { LinkUp = 1, LinkDown = 2 };

    explicit ladderCell(int height = 1, int width = 1);
    ~ladderCell();
    ladderCell(const ladderCell &) = delete;
    ladderCell &operator=(const ladderCell &) = delete;

    // Back to a new cell of that height and width; the element is given back.
    void reset(int height, int width);
    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }
    void clearElement();
    void setElement(instructionBaseClass *element);
    // Takes the element without destroying the one held before.
    void adoptElement(instructionBaseClass *element);
    instructionBaseClass *element() const { return m_element; }
    void elementOperands(QStringList &out) const;
    void elementMonitorTexts(QStringList &out) const;
    QString symbolText() const;
    int height() const { return m_height; }
    void setHeight(int h);
    int width() const { return m_width; }
    void setWidth(int w);
    void setLinks(int bits) { m_links = quint8(bits); }
    void addLinks(int bits) { m_links = quint8(m_links | bits); }
    void removeLink(int which);
    int links() const { return m_links; }
    // Takes other's layout (sizes, links, cover); the element stays.
    void copyLayout(const ladderCell &other);
    bool sameLayout(const ladderCell &other) const;

private:
    friend class ladderRow;
    // Moves other's state and element here; other is left without an element.
    void takeFrom(ladderCell &other);

    instructionBaseClass *m_element = nullptr;
    qint16 m_width;
    qint16 m_height;
    quint8 m_links = 0;
    bool m_covered = false;
};

// One row: a network header (kind 1) or a grid row (kind 2) of exactly 32 cells.
// Most rows of a program hold no element and no link (headers, the lower rows of the
// lines): such a row shares one read-only set of cells with every row laid out alike,
// and gets cells of its own only when one is asked for to be changed (cellAt). A row
// with elements, once the grid is laid out (share), keeps only the cells that differ
// from a fresh row of its kind (a line of a few contacts and a coil: a tenth of 32 cells)
// and unpacks to all 32 when one is asked for to be changed.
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
    // The cell to change (or read); the row takes all 32 cells of its own first.
    ladderCell *cellAt(int column) const;
    // The cell to read only: a shared or packed row stays as it is.
    const ladderCell *cell(int column) const;
    void insertCell(int column);
    void removeCell(int column);

    // Cover marks of the layout, kept shared or packed where the row is.
    void setAllCovered(bool covered);
    void setCoveredRange(int first, int last, bool covered);
    // Gives up the row's own cells when none holds an element or a link; else keeps only
    // the cells that differ from a fresh row of its kind.
    void share();
    // Back to the empty layout of its kind: the row's own cells and elements are freed.
    void dropContent();
    // Takes other's cells, elements, note and marks; other is left empty.
    void takeContentFrom(ladderRow &other);
    bool isShared() const { return !m_own; }
    bool isPacked() const { return m_own && m_packed; }

private:
    struct Packed;
    static const ladderCell *freshLayout(int kind);
    static const ladderCell *baseLayout(int kind);
    template <typename Change>
    void changeLayout(Change change);
    ladderCell *full() const { return static_cast<ladderCell *>(m_own); }
    Packed *packed() const { return static_cast<Packed *>(m_own); }
    // Makes the row hold all 32 cells of its own.
    void unpack() const;
    void freeOwn();
    void pack();

    // What the scans over all rows read (kind, network, visibility) shares the row's
    // first cache line.
    int m_kind;
    int m_networkNumber = 0;
    bool m_visible = true;
    bool m_collapsed = false;
    bool m_continuation = false;
    // m_own holds the packed cells rather than all 32.
    mutable bool m_packed = false;
    QString m_note;
    // The row's own cells (all 32, or the packed ones), or null while it reads the
    // shared ones.
    mutable void *m_own = nullptr;
    // The layout of the cells the row does not hold itself.
    mutable const ladderCell *m_shared = nullptr;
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
    // Changes whenever rows come, go, change kind or are shown or hidden: what a view
    // derives from the list of rows holds while it stays the same.
    quint64 rowsVersion() const { return m_rowsVersion; }
    // The rows before this index are as they were at that version (0 when unknown).
    int rowsUnchangedBefore(quint64 since) const;
    int headerRowCount() const { return m_headerRows; }
    int hiddenGridRowCount() const { return m_hiddenGridRows; }
    int networkCounter() const { return m_networkCounter; }

    void reset();
    // Clears the shown monitor state of every element (monitoring starts or stops).
    void resetMonitorValues();
    // Takes over rows (ownership passes to the grid) and lays out spans and covers.
    void loadRows(const QList<ladderRow *> &rows, int networkCount);
    // As loadRows, for a running work: with mayStop, false when the user stopped it while
    // the rows were laid out; the grid is then as it was and rows stay the caller's.
    // Otherwise the grid's rows before are handed to replaced, for the caller to delete
    // once nothing shows them any more, and rows is emptied.
    bool takeRows(QList<ladderRow *> &rows, int networkCount, bool mayStop,
                  QList<ladderRow *> &replaced);
    void copyFrom(const ladderData &other);
    // The same program as shown: rows with kind, number, note, collapse and visibility,
    // and the cells of each line (the upper row of its pair) with links, cover, sizes and
    // elements (type and operands).
    bool sameAs(const ladderData &other) const;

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
        InstructionListForm,
        Cancelled
    };
    // While one lives, a read stops at Cancel of the running long work (the grid is left
    // as it was, the result is Cancelled). Elsewhere a read runs to its end: a caller
    // that replaces a program after reading it could not take a half-read one back.
    class StoppableReads
    {
    public:
        StoppableReads();
        ~StoppableReads();
        StoppableReads(const StoppableReads &) = delete;
        StoppableReads &operator=(const StoppableReads &) = delete;

    private:
        bool m_outer;
    };
    bool writeProgramTo(const QString &path, const QString &name, const QString &note,
                        const QString &password, QString *error = nullptr) const;
    // Unlaid: the rows as the file holds them, for a reader that only converts them and
    // shows them nowhere (covers and continuations are left unset).
    enum class RowLayout { Shown, Unlaid };
    ReadResult readProgramFrom(const QString &path, const QString &name, QString &note,
                               const QString &password, const QString &fileVersion,
                               RowLayout layout = RowLayout::Shown);
    bool writeLibraryTo(const QString &path, const QString &name, QString *error = nullptr) const;
    ReadResult readLibraryFrom(const QString &path);
    QString lastError() const { return m_lastError; }
    // The rows as a program file holds them (unscrambled): two grids laid out alike give
    // the same bytes.
    QByteArray rowBytes() const;

private:
    void clearRows();
    void rowsChanged(int from);
    void recountRows();
    void uncountRow(const ladderRow *row);
    QList<int> lineTopRows() const;
    QList<int> lineTopRowsOfNetwork(int row) const;
    int nearestHeaderAtOrAbove(int row) const;
    bool isLineTop(int row) const;
    int stepsBefore(int row, int column) const;
    void insertNetworkRows(int at, int number, int rowCount);
    int firstWindowRow() const;
    void setScrollBarMaximum(int max);
    void writeRows(QDataStream &out) const;
    ReadResult readRows(QDataStream &in, qint32 magic, QList<ladderRow *> &rows, int &networks);
    ReadResult takeRows(elementfile::Reader &reader, RowLayout layout = RowLayout::Shown);
    // Hands rows to the grid as they are; the rows it had go to replaced.
    void installRows(QList<ladderRow *> &rows, int networkCount, QList<ladderRow *> &replaced);

    int m_scrollValue = 0;
    int m_scrollMaximum = 0;
    QList<ladderRow *> m_rows;
    int m_networkCounter = 0;
    int m_hiddenRowCount = 0;
    quint64 m_rowsVersion = 0;
    // The latest changes: the version they made and the first row they touched.
    QList<QPair<quint64, int>> m_rowChanges;
    int m_headerRows = 0;
    int m_hiddenGridRows = 0;
    int m_pageRows = 0;
    QHash<int, int> m_viewRowMap;
    QString m_lastError;

signals:
    // The scroll range changed (the value was kept within it).
    void viewRangeChanged(int maximum);
};
