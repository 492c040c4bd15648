#include "keptfile.h"

#include "safefile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace tv {

void RefusedFileKeeper::keep(const QString &path, const QString &why)
{
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    keepBytes(path, read ? file.readAll() : QByteArray(), why);
    m_read = read;
}

void RefusedFileKeeper::keepBytes(const QString &path, const QByteArray &bytes, const QString &why)
{
    m_path = path;
    m_reason = why;
    m_bytes = bytes;
    m_shown.clear();
    m_keeps = true;
    m_read = true;
    m_edited = false;
}

void RefusedFileKeeper::release()
{
    m_path.clear();
    m_reason.clear();
    m_bytes.clear();
    m_shown.clear();
    m_keeps = false;
    m_read = false;
    m_edited = false;
}

bool RefusedFileKeeper::mayReplace(const std::function<bool()> &ask)
{
    if (!m_keeps)
        return true;
    if (!m_edited || !ask || !ask())
        return false;
    release();
    return true;
}

bool RefusedFileKeeper::writeKept(const QString &path, QString *cause) const
{
    if (!m_path.isEmpty() && QFileInfo(path) == QFileInfo(m_path) && QFileInfo::exists(path))
        return true;
    if (!m_read) {
        if (cause)
            *cause = QStringLiteral("%1 could not be read").arg(m_path);
        return false;
    }
    return writeFileSafely(path, m_bytes, cause);
}

bool RefusedFileKeeper::save(const QString &path, const std::function<bool()> &ask,
                             const std::function<bool()> &writeContent, QString *cause)
{
    if (mayReplace(ask))
        return writeContent && writeContent();
    return writeKept(path, cause);
}

QByteArray textRowsFingerprint(const QList<QStringList> &rows)
{
    // By the texts alone: a cell emptied and a cell never filled read alike (the
    // stream would tell a null text from an empty one).
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(rows.size());
    for (const QStringList &row : rows) {
        out << qint32(row.size());
        for (const QString &cell : row)
            out << (cell.isNull() ? QString(QLatin1String("")) : cell);
    }
    return bytes;
}

} // namespace tv
