#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QDataStream;
class instructionBaseClass;

// One cell of a code area (function-block networks, RZ50-family SFC programs). Boxes
// grow downwards over several rows; the cell owns its element.
class codeAreaCell
{
public:
    codeAreaCell(int height = 1, int width = 1);
    ~codeAreaCell();
    codeAreaCell(const codeAreaCell &) = delete;
    codeAreaCell &operator=(const codeAreaCell &) = delete;

    void reset();
    void setCovered(bool covered);
    bool isCovered() const { return m_covered; }
    void setRect(const QRect &rect) { m_rect = rect; }
    QRect rect() const { return m_rect; }
    QRect &rectRef() { return m_rect; }
    void clearElement();
    void setElement(instructionBaseClass *element);
    void adoptElement(instructionBaseClass *element);
    instructionBaseClass *element() const { return m_element; }
    int height() const { return m_height; }
    void setHeight(int h) { m_height = h; }
    int width() const { return m_width; }
    void setWidth(int w) { m_width = w; }
    void setLinks(int bits) { m_links = bits; }
    void addLinks(int bits) { m_links |= bits; }
    void removeLink(int which);
    int links() const { return m_links; }
    bool linkFlag() const { return m_links != 0 && m_linkHighlight; }
    void setLinkFlag(bool on) { m_linkHighlight = on; }

    // One cell record. readFrom takes the project's format version; the overload
    // takes it explicitly (records of "1.0.4614" and earlier have no flag list).
    void writeTo(QDataStream &out) const;
    bool readFrom(QDataStream &in);
    bool readFrom(QDataStream &in, const QString &fileVersion);

private:
    QRect m_rect;
    int m_width;
    int m_height;
    instructionBaseClass *m_element = nullptr;
    int m_links = 0;
    bool m_covered = false;
    bool m_linkHighlight = false;
};

using codeAreaCells = QList<codeAreaCell *>;

// Operations on the 32-cell list of one code-area row.
class codeAreaRow
{
public:
    static const int kColumns = 32;

    static void create(codeAreaCells &row);
    static void clear(codeAreaCells &row);
    static void resetCells(codeAreaCells &row);
    static codeAreaCell *cellAt(const codeAreaCells &row, int column);
    static void insertCells(codeAreaCells &row, int column, int count);
    static void removeCells(codeAreaCells &row, int column, int count);
    static void write(const codeAreaCells &row, QDataStream &out);
    // False when the record is damaged or cut short; cells read so far keep their data.
    static bool read(codeAreaCells &row, QDataStream &in);
    static bool read(codeAreaCells &row, QDataStream &in, const QString &fileVersion);
};
