#pragma once
// Reading the generated workbooks the way the program's readers see them.
#include "xlsworkbook.h"

#include <QStringList>
#include <QVector>
#include <memory>

namespace wbtest {

// Configuration models (those with a workbook) and every model including RZ40.
QStringList configModels();
QStringList groupAModels();
QStringList rz50Family();

// A "model" column with one data row per model.
void addModelRows(const QStringList &models);

// The workbook ":/configs/<name>", or null when it cannot be read. Workbooks stay open
// for the whole run, so sheet pointers taken from them stay valid.
std::shared_ptr<tv::XlsWorkbook> open(const QString &name);

// Cell text as a reader sees it: white space simplified.
QString cell(const tv::XlsSheet *s, int row, int col);

// The data rows of a code-table sheet from firstRow on, each as its simplified cell texts
// over columns 0..lastCol, up to the terminator row (column 0 empty and -1 in column 1).
// terminated tells whether such a row was found.
QVector<QStringList> rowsUntilTerminator(const tv::XlsSheet *s, int firstRow, int lastCol,
                                         bool *terminated = nullptr);

// Integer value of a hexadecimal cell text ("0x8600", "0X0400"): 0 when not one.
qint64 hexValue(const QString &text);

} // namespace wbtest

namespace wbtest {

// One instruction definition row as the instruction workbook loader takes it: cells 0..21
// (0..22 in the 23-column layout) as texts, integer columns as decimal text, and the
// operand specification joined with "&".
struct CatalogueRow
{
    QString sheet;
    QStringList cells;
    QString spec;
    int group() const { return cells.at(0).toInt(); }
    int type() const { return cells.at(1).toInt(); }
    QString mnemonic() const { return cells.at(7); }
};

struct Catalogue
{
    bool wide = false;     // 23-column layout
    QStringList groupRows; // "id|English|Chinese|icon"
    QVector<CatalogueRow> rows;
    const CatalogueRow *find(const QString &mnemonic) const;
    QStringList mnemonics() const;
};

bool isRZ50Family(const QString &model);
// Reads INS_<model>.xls the way the loader does; empty when the workbook is missing.
Catalogue catalogue(const QString &model);

// Mnemonic sets of the reference tables, by model (empty mnemonic of the line excluded).
QStringList expectedMnemonics(const QString &model);

} // namespace wbtest
