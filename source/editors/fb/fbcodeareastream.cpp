/*
 * Writes a network as height, text, row count and then its rows, and reads them back in that same
 * order. A read that fails marks the stream as corrupt and returns before the network is touched,
 * so the area keeps its contents. After a good read the area reloads itself from the network.
 */
#include "fbcodeareastream.h"

#include "codearea.h"
#include "codeareamodel.h"
#include "fbbody.h"
#include "fbcodearea.h"

#include <QDataStream>

namespace {

codeAreaCells *newRow()
{
    auto *row = new codeAreaCells;
    codeAreaRow::create(*row);
    return row;
}

void deleteRow(codeAreaCells *row)
{
    codeAreaRow::clear(*row);
    delete row;
}

} // namespace

QDataStream &writeCodeArea(QDataStream &out, const fbCodeArea *area)
{
    if (!area || !area->network()) {
        out.setStatus(QDataStream::WriteFailed);
        return out;
    }
    const fbbody::Network &n = *area->network();
    out << n.height << n.text << qint32(n.grid->rowCount());
    for (const codeAreaCells *row : n.grid->rows())
        codeAreaRow::write(*row, out);
    return out;
}

QDataStream &readCodeArea(QDataStream &in, fbCodeArea *area, const QString &fileVersion)
{
    if (!area || !area->network() || in.status() != QDataStream::Ok) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    qint32 height = 0, count = 0;
    QString text;
    in >> height >> text >> count;
    // The count is checked before a row is allocated, so a damaged one cannot drive the loop
    // below.
    if (in.status() != QDataStream::Ok || count < 0 || count > fbbody::kMaxRows) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    // Rows are read aside and taken only when the whole record was read.
    QList<codeAreaCells *> rows;
    bool ok = true;
    for (qint32 r = 0; r < count && ok; ++r) {
        codeAreaCells *row = newRow();
        rows << row;
        ok = (fileVersion.isEmpty() ? codeAreaRow::read(*row, in)
                                    : codeAreaRow::read(*row, in, fileVersion)) &&
             in.status() == QDataStream::Ok;
    }
    if (!ok) {
        for (codeAreaCells *row : qAsConst(rows))
            deleteRow(row);
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    fbbody::Network &n = *area->network();
    // A count of 0 still yields one fresh row, so the grid is not handed an empty list.
    if (rows.isEmpty())
        rows << newRow();
    n.grid->adoptRows(rows);
    n.text = text;
    n.height = height;
    area->reload();
    return in;
}

void fbCodeArea::reload()
{
    if (m_codeMode != 0) {
        // setPlainText emits textChanged; the flag marks that as loading.
        m_loading = true;
        setPlainText(m_network->text);
        colourAllLines();
        m_loading = false;
    }
    // The grid read in may be shorter: with 3 rows, a cursor on row 5 moves to row 2.
    if (m_row >= rowCount())
        m_row = rowCount() - 1;
    fitSize();
    viewport()->update();
    emit resizeCodeArea();
}
