#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tv {

// One worksheet held in memory. Cells are addressed by worksheet row and column
// (both from 0); row 0 is the row a database driver would take as field names.
class XlsSheet
{
public:
    QString name() const { return m_name; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }

    // Empty QVariant for an empty or missing cell; qint64, double or QString otherwise.
    QVariant value(int row, int col) const;
    bool isEmpty(int row, int col) const;
    // Text of the cell: numbers with no fraction as plain integers ("12", "-1").
    QString text(int row, int col) const;
    // Integer of the cell: empty gives 0, a number is truncated, a text is read as a
    // decimal integer (0 when it is none).
    int integer(int row, int col) const;

private:
    friend class XlsWorkbook;
    QString m_name;
    int m_rows = 0;
    int m_cols = 0;
    QVector<QVariant> m_cells; // row-major
};

// Read-only access to an Excel 97-2003 workbook (.xls), from a file or a Qt resource.
class XlsWorkbook
{
public:
    // Reads every sheet; false with errorString() when the file is missing or damaged.
    bool open(const QString &path);
    // A built-in workbook (a Qt resource): its content cannot change while the program runs.
    static bool isResource(const QString &path);
    QString errorString() const { return m_error; }

    QStringList sheetNames() const { return m_names; }
    // The sheet of that exact name, or nullptr.
    const XlsSheet *sheet(const QString &name) const;
    const XlsSheet *sheetAt(int index) const;

private:
    bool readFile(const QString &localPath);
    QString m_error;
    QStringList m_names;
    QVector<XlsSheet> m_sheets;
};

} // namespace tv
