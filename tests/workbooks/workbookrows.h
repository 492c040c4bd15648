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
