#include "workbookrows.h"

#include <QHash>

namespace wbtest {

QStringList groupAModels()
{
    return {"RZ10", "RZ12", "RZ15", "RZ20", "RZ30", "QV20", "QV30", "QV35"};
}

QStringList rz50Family()
{
    return {"RZ50", "RZ52", "RZ60"};
}

QStringList configModels()
{
    return groupAModels() + rz50Family();
}

std::shared_ptr<tv::XlsWorkbook> open(const QString &name)
{
    // Kept for the whole run: the workbooks are read-only and sheets are handed out by pointer.
    static QHash<QString, std::shared_ptr<tv::XlsWorkbook>> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it.value();
    auto wb = std::make_shared<tv::XlsWorkbook>();
    if (!wb->open(":/configs/" + name))
        wb.reset();
    cache.insert(name, wb);
    return wb;
}

QString cell(const tv::XlsSheet *s, int row, int col)
{
    return s->text(row, col).simplified();
}

QVector<QStringList> rowsUntilTerminator(const tv::XlsSheet *s, int firstRow, int lastCol,
                                         bool *terminated)
{
    QVector<QStringList> rows;
    if (terminated)
        *terminated = false;
    for (int r = firstRow; r < s->rowCount(); ++r) {
        if (cell(s, r, 0).isEmpty()) {
            if (terminated)
                *terminated = s->integer(r, 1) == -1;
            break;
        }
        QStringList cells;
        for (int c = 0; c <= lastCol; ++c)
            cells << cell(s, r, c);
        rows << cells;
    }
    return rows;
}

qint64 hexValue(const QString &text)
{
    if (!text.startsWith("0x", Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const qint64 v = text.mid(2).toLongLong(&ok, 16);
    return ok ? v : 0;
}

} // namespace wbtest
