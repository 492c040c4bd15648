// Block files written field by field, independent of the writer under test.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QStringList>

#include <functional>

namespace sfctest {

// One occupied cell of the grid. A field that the kind does not store is left out of the file, so
// the default number -1 of a branch piece is not written.
struct FileCell
{
    FileCell(int r, int c, qint32 k, qint32 n = -1, bool reset = false,
             const QString &text = QString(), const QStringList &l = QStringList())
        : row(r)
        , column(c)
        , kind(k)
        , number(n)
        , resetJump(reset)
        , note(text)
        , lines(l)
    {}
    int row;
    int column;
    qint32 kind;
    qint32 number;
    bool resetJump;
    QString note;
    QStringList lines;
};

// The defaults give a block with an empty 300 by 16 grid. A test changes one field to get a file
// that differs in just that point.
struct FileSpec
{
    quint32 magic = 0x0ACA1785u;
    QString password; // written with the marker when not empty
    QString header = QStringLiteral("Block");
    qint32 version = 2;
    qint32 number = 0;
    qint32 mode = 1;
    QStringList lines; // mode 2
    qint32 rows = 300;
    qint32 columns = 16;
    QList<FileCell> cells;
};

// Integers go out big-endian, the QDataStream default, and strings as a byte length followed by
// UTF-16. A null string gets the length 0xFFFFFFFF and an empty one 0, so the two differ on disk.
inline QByteArray fileBytes(const FileSpec &s)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << s.magic;
    if (!s.password.isEmpty())
        out << QStringLiteral("###Wkellabi###") << s.password;
    out << s.header << s.version << s.number << s.mode;
    // A mode 2 block ends after its lines; neither the grid size nor any cell follows.
    if (s.mode == 2) {
        out << qint32(s.lines.size());
        for (const QString &l : s.lines)
            out << l;
        return bytes;
    }
    out << s.rows << s.columns;
    // The grid has no positions in it, so empty cells must be written too: 300 by 16 gives 4800
    // entries, and with no cells set that is 19200 zero bytes.
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c) {
            const FileCell *cell = nullptr;
            // The search runs on after a hit, so of two entries for the same place the later one
            // is written.
            for (const FileCell &fc : s.cells)
                if (fc.row == r && fc.column == c)
                    cell = &fc;
            if (!cell) {
                out << qint32(0);
                continue;
            }
            out << cell->kind;
            // What follows the kind depends on it: 1 has number, note and lines, 2 number and
            // reset flag, 3 number and lines. Any other kind stands alone in 4 bytes.
            if (cell->kind >= 1 && cell->kind <= 3)
                out << cell->number;
            if (cell->kind == 2)
                out << cell->resetJump;
            if (cell->kind == 1)
                out << cell->note;
            if (cell->kind == 1 || cell->kind == 3) {
                out << qint32(cell->lines.size());
                for (const QString &l : cell->lines)
                    out << l;
            }
        }
    }
    return bytes;
}

// A chart with notes, action and condition lines, transitions, a reset jump, a jump and
// every branch and merge kind.
inline FileSpec fullChart()
{
    FileSpec s;
    s.header = QStringLiteral("Block\nFilling line one");
    // Tests count on these numbers: steps 0 and 20 to 24, transitions 0 to 5, jumps to 0 and 22.
    // They also add cells of their own below row 13, which must stay free.
    s.cells = {
        {0,
         0,
         1,
         0,
         false,
         QStringLiteral("start"),
         {QStringLiteral("LD\tM8000"), QStringLiteral("OUT\tY0")}},
        {1, 0, 3, 0, false, {}, {QStringLiteral("LD\tX0"), QStringLiteral("TRAN")}},
        {2, 0, 10, -1},
        {2, 1, 11, -1},
        {2, 2, 12, -1},
        {3, 0, 1, 20, false, QString(), {}},
        {3, 2, 1, 21, false, QStringLiteral("right"), {QStringLiteral("OUT\tY1")}},
        {4, 0, 3, 1, false, {}, {}},
        {4, 2, 3, 2, false, {}, {QStringLiteral("LD\tX2")}},
        {5, 0, 13, -1},
        {5, 1, 14, -1},
        {5, 2, 15, -1},
        {6, 0, 1, 22},
        {7, 0, 3, 3},
        {8, 0, 4, -1},
        {8, 1, 5, -1},
        {8, 2, 6, -1},
        {9, 0, 1, 23},
        {9, 2, 1, 24},
        {10, 0, 3, 4},
        {10, 2, 3, 5},
        {11, 0, 7, -1},
        {11, 1, 8, -1},
        {11, 2, 9, -1},
        {12, 0, 2, 0, true},
        {12, 2, 2, 22, false},
        {13, 4, 16, -1},
    };
    return s;
}

} // namespace sfctest
