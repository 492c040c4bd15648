#pragma once

#include <QString>

namespace tv {
class XlsSheet;
}

// Resource folder of the per-model workbooks, ending in "/" (":/configs/" unless a
// test points the loaders at its own fixtures).
QString workbookFolder();
void setWorkbookFolder(const QString &folder);

// Cell readings shared by the workbook loaders. Rows and columns are worksheet
// positions from 0; a cell outside the sheet reads as empty.
namespace wbcell {
// The cell's text with white space simplified.
QString text(const tv::XlsSheet &sheet, int row, int col);
// The cell's integer value; empty or not a number gives 0.
int integer(const tv::XlsSheet &sheet, int row, int col);
qint64 integer64(const tv::XlsSheet &sheet, int row, int col);
// The cell's text read as hexadecimal after its two-character prefix (0x, 0X).
qint64 hex(const tv::XlsSheet &sheet, int row, int col);
// The same reading of a text: a one-character text is taken whole; 0 when not a number.
qint64 hexText(const QString &text);
} // namespace wbcell
