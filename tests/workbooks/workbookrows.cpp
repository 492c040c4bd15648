/*
 * Supplies the workbook tests with model lists, cell access and two views of a model's
 * instructions to compare. readCatalogue() takes a workbook from open(), walks its sheets through
 * cell() and collects rows, and catalogue() keeps that result per model; expectedMnemonics()
 * builds the other side from a text file. The two caches are function-local statics that live
 * until the program ends. A missing workbook or text file gives an empty result and no error, so a
 * test has to check for emptiness itself.
 */
#include "workbookrows.h"

#include <QHash>
#include <QTest>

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

void addModelRows(const QStringList &models)
{
    QTest::addColumn<QString>("model");
    for (const QString &m : models)
        QTest::newRow(qPrintable(m)) << m;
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
    // A failed open is stored as null too, so a missing workbook is tried once and later calls get
    // the same null.
    cache.insert(name, wb);
    return wb;
}

QString cell(const tv::XlsSheet *s, int row, int col)
{
    return s->text(row, col).simplified();
}

// An empty column 0 ends the reading whatever column 1 holds: with -1 there terminated becomes
// true, with 5 it stays false. Running out of rows leaves it false as well.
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

// "0x8600" loses its first two characters and "8600" is read in base 16, giving 34304. A real
// "0x0" and unreadable text both give 0, so the result can't tell them apart.
qint64 hexValue(const QString &text)
{
    if (!text.startsWith("0x", Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const qint64 v = text.mid(2).toLongLong(&ok, 16);
    return ok ? v : 0;
}

} // namespace wbtest

#include <QFile>
#include <QSet>

namespace wbtest {

bool isRZ50Family(const QString &model)
{
    return rz50Family().contains(model);
}

// The first of several equal mnemonics wins. The pointer leads into rows, so it lasts only while
// this Catalogue lives unchanged; catalogue() returns a copy, which has to be kept in a variable
// first.
const CatalogueRow *Catalogue::find(const QString &mnemonic) const
{
    for (const CatalogueRow &r : rows)
        if (r.mnemonic() == mnemonic)
            return &r;
    return nullptr;
}

QStringList Catalogue::mnemonics() const
{
    QStringList out;
    for (const CatalogueRow &r : rows)
        out << r.mnemonic();
    return out;
}

static Catalogue readCatalogue(const QString &model)
{
    Catalogue cat;
    cat.wide = isRZ50Family(model);
    auto wb = open("INS_" + model + ".xls");
    if (!wb)
        return cat;
    // Column fixed - 1 holds the operand count and the operands start at column fixed: 21 and 22
    // in the narrow layout, 22 and 23 in the wide one.
    const int fixed = cat.wide ? 23 : 22;
    for (const QString &name : wb->sheetNames()) {
        const tv::XlsSheet *s = wb->sheet(name);
        // Has to come before the "Group" test below, which an "All_Groups" name would pass too.
        if (name.contains("All_Groups", Qt::CaseInsensitive)) {
            if (!cat.groupRows.isEmpty())
                continue;
            for (int r = 1; r < s->rowCount(); ++r) {
                if (cell(s, r, 1).isEmpty() || s->integer(r, 0) < 0)
                    break;
                cat.groupRows << QStringList{QString::number(s->integer(r, 0)), cell(s, r, 1),
                                             cell(s, r, 2), cell(s, r, 3)}
                                     .join('|');
            }
            continue;
        }
        if (!name.contains("Group", Qt::CaseInsensitive) || s->columnCount() < 2)
            continue;
        for (int r = 2; r < s->rowCount(); ++r) {
            if (s->integer(r, 0) < 0)
                break;
            CatalogueRow row;
            row.sheet = name;
            // Columns 5 to 13 stay text and the others become decimal text, which group() and
            // type() turn back into numbers.
            for (int c = 0; c < fixed; ++c)
                row.cells << ((c >= 5 && c <= 13) ? cell(s, r, c)
                                                  : QString::number(s->integer(r, c)));
            if (row.cells.at(5).isEmpty())
                break;
            const int n = s->integer(r, fixed - 1);
            QStringList items;
            for (int i = 0; i < n; ++i)
                items << cell(s, r, fixed + i);
            row.spec = items.join('&');
            cat.rows << row;
        }
    }
    return cat;
}

Catalogue catalogue(const QString &model)
{
    static QHash<QString, Catalogue> cache;
    auto it = cache.find(model);
    if (it == cache.end())
        it = cache.insert(model, readCatalogue(model));
    return it.value();
}

QStringList expectedMnemonics(const QString &model)
{
    QFile f(QStringLiteral(TV_INSTRUCTION_SETS));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith('#') || !line.contains(':'))
            continue;
        const QString key = line.section(':', 0, 0).trimmed();
        const QStringList names = line.section(':', 1).split(' ', Qt::SkipEmptyParts);
        // The key is compared word by word, so "RZ1" would not match RZ10.
        bool carries = key == "common" || key.split(' ').contains(model);
        if (key == "22")
            carries = !isRZ50Family(model);
        if (key == "23")
            carries = isRZ50Family(model);
        if (carries)
            out << names;
    }
    return out;
}

} // namespace wbtest
