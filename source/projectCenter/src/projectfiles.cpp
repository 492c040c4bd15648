#include "projectfiles_p.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace projectfiles {

QString workFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/Tolvex/");
    QFileInfo fi(dir);
    if (!fi.exists() && !QDir().mkpath(dir))
        return QString();
    fi.refresh();
    if (!fi.isDir() || fi.isSymLink() || fi.ownerId() != ::getuid()) {
        spdlog::warn("work folder {} is not a private folder of this user", dir.toStdString());
        return QString();
    }
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

QString randomString(int n)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Names of concurrent saves must not meet, so the system generator is used.
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]));
    return s;
}

bool ensurePath(const QString &path)
{
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

bool removeDirRecursively(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QDir(path).removeRecursively();
}

void removeFile(const QString &path)
{
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

bool copyReplacing(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    const QByteArray data = in.readAll();
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

} // namespace projectfiles
