/*
 * Loads a whole Excel workbook into memory through freexl and then answers cell queries without
 * touching the file again. open() clears the object and takes one of two paths: an ordinary file
 * goes straight to readFile(), while a resource is looked up in a process-wide cache and, if new,
 * copied to a temporary file and parsed from there. Each sheet is one flat, row-by-row array of
 * variants, and the XlsSheet accessors convert a cell to text or an integer on request. When
 * open() returns false, m_error holds the reason.
 */
#include "xlsworkbook.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>
#include <cmath>
#include <freexl.h>

namespace tv {

namespace {
// Workbooks we read are small; anything beyond these is a damaged or foreign file.
constexpr unsigned kMaxRows = 65536;
// A sheet at both limits has 65536 * 256 = 16777216 cells, so the int index row * m_cols + col
// cannot overflow.
constexpr unsigned kMaxCols = 256;

// The program's own workbooks cannot change during a run, and every project opened reads
// its model's: each is staged and parsed once, then shared.
struct ParsedBook
{
    // The two lists run in parallel: names.at(i) belongs to sheets.at(i).
    QStringList names;
    QVector<XlsSheet> sheets;
};
// Held during the lookup and also during staging and parsing, so a second thread asking for the
// same resource waits and then finds it in the cache.
QMutex g_resourceBooksLock;
QHash<QString, ParsedBook> g_resourceBooks;

// Closes the freexl handle on every way out of readFile(), including the early error returns.
struct XlsHandle
{
    const void *h = nullptr;
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
};
} // namespace

QVariant XlsSheet::value(int row, int col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        return {};
    // Cells are stored row by row: with 4 columns, row 2, column 1 is at index 2 * 4 + 1 = 9.
    return m_cells.at(row * m_cols + col);
}

bool XlsSheet::isEmpty(int row, int col) const
{
    const QVariant v = value(row, col);
    // A cell holding only spaces, or the number 0, does not count as empty.
    return !v.isValid() || (v.type() == QVariant::String && v.toString().isEmpty());
}

QString XlsSheet::text(int row, int col) const
{
    const QVariant v = value(row, col);
    switch (v.type()) {
    case QVariant::Invalid: return {};
    case QVariant::LongLong: return QString::number(v.toLongLong());
    case QVariant::Double: {
        const double d = v.toDouble();
        // Whole numbers print without an exponent: 1e15 becomes 1000000000000000, where the 'g'
        // format below would give 1e+15. The bound lies below 2^53, so the cast to qint64 is
        // exact.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    default: return v.toString();
    }
}

int XlsSheet::integer(int row, int col) const
{
    const QVariant v = value(row, col);
    switch (v.type()) {
    case QVariant::LongLong: return static_cast<int>(v.toLongLong());
    case QVariant::Double: {
        const double d = v.toDouble();
        // Converting a double outside the int range is undefined in C++, so such values and NaN
        // become 0. Others are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
            return 0;
        return static_cast<int>(d);
    }
    case QVariant::String: return v.toString().trimmed().toInt();
    default: return 0;
    }
}

// The match is case-sensitive and the first sheet of that name wins. The pointer refers to this
// workbook's own storage, so it must not be kept past the next open().
const XlsSheet *XlsWorkbook::sheet(const QString &name) const
{
    const int i = m_names.indexOf(name);
    return i < 0 ? nullptr : &m_sheets.at(i);
}

const XlsSheet *XlsWorkbook::sheetAt(int index) const
{
    return (index >= 0 && index < m_sheets.size()) ? &m_sheets.at(index) : nullptr;
}

bool XlsWorkbook::isResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

bool XlsWorkbook::open(const QString &path)
{
    m_error.clear();
    m_names.clear();
    m_sheets.clear();

    QFile src(path);
    if (!src.exists()) {
        m_error = QStringLiteral("Workbook not found: %1").arg(path);
        return false;
    }
    // freexl reads only real files: a resource is copied out first.
    if (isResource(path)) {
        QMutexLocker lock(&g_resourceBooksLock);
        const auto known = g_resourceBooks.constFind(path);
        if (known != g_resourceBooks.constEnd()) {
            m_names = known->names;
            m_sheets = known->sheets;
            return true;
        }
        if (!src.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("Cannot read workbook %1").arg(path);
            return false;
        }
        QTemporaryFile tmp;
        // freexl opens the copy by name, so the buffered bytes must be flushed to disk first. tmp
        // has to stay in scope until readFile() returns, because its destructor deletes the file.
        if (!tmp.open() || tmp.write(src.readAll()) < 0 || !tmp.flush()) {
            m_error = QStringLiteral("Cannot stage workbook %1").arg(path);
            return false;
        }
        if (!readFile(tmp.fileName()))
            return false;
        // Reached only after a complete parse, so a failed resource is tried again at the next
        // open().
        g_resourceBooks.insert(path, {m_names, m_sheets});
        return true;
    }
    return readFile(path);
}

bool XlsWorkbook::readFile(const QString &localPath)
{
    XlsHandle xls;
    const QByteArray fn = QFile::encodeName(localPath);
    int rc = freexl_open(fn.constData(), &xls.h);
    if (rc != FREEXL_OK) {
        m_error = QStringLiteral("Not a readable Excel 97-2003 workbook: %1 (error %2)")
                      .arg(localPath)
                      .arg(rc);
        return false;
    }
    unsigned sheetCount = 0;
    if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK ||
        sheetCount > 1024) {
        m_error = QStringLiteral("Damaged workbook: %1").arg(localPath);
        return false;
    }
    for (unsigned s = 0; s < sheetCount; ++s) {
        const char *name = nullptr;
        // freexl reads dimensions and cells from the active worksheet, so the selection has to
        // come before both.
        if (freexl_get_worksheet_name(xls.h, static_cast<unsigned short>(s), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.h, static_cast<unsigned short>(s)) != FREEXL_OK) {
            m_error = QStringLiteral("Damaged worksheet %1 in %2").arg(s).arg(localPath);
            return false;
        }
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(xls.h, &rows, &cols) != FREEXL_OK || rows > kMaxRows ||
            cols > kMaxCols) {
            m_error = QStringLiteral("Damaged worksheet %1 in %2").arg(s).arg(localPath);
            return false;
        }
        XlsSheet sheet;
        sheet.m_name = QString::fromUtf8(name ? name : "");
        sheet.m_rows = static_cast<int>(rows);
        sheet.m_cols = cols;
        // New elements are invalid variants, so cells skipped below read as empty.
        sheet.m_cells.resize(sheet.m_rows * sheet.m_cols);
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(xls.h, r, c, &cell) != FREEXL_OK)
                    continue;
                QVariant v;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    v = QVariant(static_cast<qint64>(cell.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE: v = QVariant(cell.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // freexl delivers dates and times as text as well, so they stay strings here.
                    // fromUtf8 copies the characters, which is needed because freexl's buffers go
                    // away when the handle is closed.
                    v = QVariant(
                        QString::fromUtf8(cell.value.text_value ? cell.value.text_value : ""));
                    break;
                default: break;
                }
                sheet.m_cells[static_cast<int>(r) * sheet.m_cols + c] = v;
            }
        }
        m_names.append(sheet.m_name);
        m_sheets.append(sheet);
    }
    return true;
}

} // namespace tv
