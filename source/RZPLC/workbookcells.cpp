/*
 * Reads workbook cells as clean texts and numbers, and keeps the folder the workbooks are taken
 * from. The cell readers give 0 for what they cannot read as a number, so a caller cannot tell
 * such a cell from a real 0.
 */
#include "workbookcells.h"

#include "xlsworkbook.h"

#include <cmath>

namespace {
QString &folderRef()
{
    // Created on first use and shared by the getter and the setter, so the order in which static
    // objects start up does not matter.
    static QString folder = QStringLiteral(":/configs/");
    return folder;
}
} // namespace

QString workbookFolder()
{
    return folderRef();
}

void setWorkbookFolder(const QString &folder)
{
    QString f = folder;
    // The folder ends in a slash, so a file name can be appended directly.
    if (!f.endsWith(QLatin1Char('/')))
        f.append(QLatin1Char('/'));
    folderRef() = f;
}

namespace wbcell {

QString text(const tv::XlsSheet &sheet, int row, int col)
{
    return sheet.text(row, col).simplified();
}

int integer(const tv::XlsSheet &sheet, int row, int col)
{
    return sheet.integer(row, col);
}

qint64 integer64(const tv::XlsSheet &sheet, int row, int col)
{
    const QVariant v = sheet.value(row, col);
    switch (v.type()) {
    case QVariant::LongLong: return v.toLongLong();
    case QVariant::Double: {
        const double d = v.toDouble();
        // Beyond 2^62 is no device number of ours; read it as not a number.
        if (!std::isfinite(d) || std::fabs(d) > 4.6e18)
            return 0;
        // Drops the fraction, 12.9 becoming 12. The check above must stay in front, because
        // casting a double outside the range of qint64 is undefined.
        return static_cast<qint64>(d);
    }
    case QVariant::String: return v.toString().trimmed().toLongLong();
    default: return 0;
    }
}

qint64 hexText(const QString &text)
{
    const QString t = text.trimmed();
    // A single character is a digit by itself; a longer text loses a two-character prefix, so
    // "0x1F" is read as "1F" and gives 31.
    const QString digits = t.size() == 1 ? t : t.mid(2);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 16);
    return ok ? value : 0;
}

qint64 hex(const tv::XlsSheet &sheet, int row, int col)
{
    return hexText(text(sheet, row, col));
}

} // namespace wbcell
