// Function-block body files written without the program's writer: the plain stream
// field by field and its scrambled form by an RC4 and Base64 of the tests' own.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace fbtest {

constexpr qint32 kBodyMagic = 0x0ACA1785;

// The first item of a tree model, depth first, whose text is text.
inline QModelIndex findTreeItem(const QAbstractItemModel *m, const QString &text,
                                const QModelIndex &parent = QModelIndex())
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (i.data().toString() == text)
            return i;
        const QModelIndex inner = findTreeItem(m, text, i);
        if (inner.isValid())
            return inner;
    }
    return {};
}

// The files' cipher: RC4 whose swap is three exclusive-or steps (a swap of an entry with
// itself leaves 0), under the six-character program-file key.
inline QByteArray rc4(QByteArray data, const QByteArray &key = QByteArrayLiteral("korbel"))
{
    unsigned char s[256];
    for (int k = 0; k < 256; ++k)
        s[k] = static_cast<unsigned char>(k);
    auto swap = [&s](int a, int b) {
        s[a] ^= s[b];
        s[b] ^= s[a];
        s[a] ^= s[b];
    };
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key.at(i % key.size()))) & 0xFF;
        swap(i, j);
    }
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        swap(i, j);
        data[n] = char(data.at(n) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return data;
}

inline QByteArray scrambled(const QByteArray &plain)
{
    return rc4(plain.toBase64());
}

inline QByteArray unscrambled(const QByteArray &stored)
{
    return QByteArray::fromBase64(rc4(stored));
}

// One grid cell: an empty one, or an element with its operands (all valid).
struct Cell
{
    qint32 links = 0;
    bool covered = false;
    qint32 type = -1; // -1: no element
    QStringList operands;
    QString comment;
};

struct Net
{
    qint32 number = 1;
    bool folded = false;
    QString texts; // note, "(#title#)", title as the file holds them
    qint32 height = 109;
    QString text;
    // Rows of 32 cells; cells not named are empty.
    QList<QList<Cell>> rows{QList<Cell>()};
};

struct File
{
    QString password;
    QString title = QStringLiteral("MAIN");
    qint32 mode = 0;
    QString comment;
    QList<Net> networks;
    bool table = false;
    QStringList cells;
};

inline void writeCell(QDataStream &out, const Cell &c)
{
    out << c.links << c.covered;
    if (c.type < 0) {
        out << false;
        return;
    }
    out << true << c.type << c.operands << qint32(c.operands.size());
    for (int i = 0; i < c.operands.size(); ++i)
        out << true;
    out << c.comment;
}

inline QByteArray plainStream(const File &f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kBodyMagic;
    if (!f.password.isEmpty())
        out << QStringLiteral("###Wkellabi###") << f.password;
    out << f.title << f.mode << f.comment << qint32(f.networks.size());
    for (const Net &n : f.networks) {
        out << n.number << n.folded << n.texts << n.height << n.text << qint32(n.rows.size());
        for (const QList<Cell> &row : n.rows) {
            out << qint32(32);
            for (int c = 0; c < 32; ++c)
                writeCell(out, c < row.size() ? row.at(c) : Cell());
        }
    }
    if (f.table) {
        out << QStringLiteral("*****ParameterStart") << qint32(f.cells.size());
        for (const QString &cell : f.cells)
            out << cell;
    }
    return bytes;
}

// Appends a member to a project container, as a saved project holds its files.
inline bool addMember(const QString &container, const QString &name, const QByteArray &bytes)
{
    QFile f(container);
    if (!f.open(QIODevice::Append))
        return false;
    QDataStream out(&f);
    out << name << bytes;
    return out.status() == QDataStream::Ok;
}

} // namespace fbtest
