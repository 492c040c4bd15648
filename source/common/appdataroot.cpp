#include "appdataroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace tv {
namespace {
QMutex g_mutex;
QString g_root;

QString chooseRoot()
{
    const QByteArray env = qgetenv("TOLVEX_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));

    QString exeDir;
    if (QCoreApplication::instance())
        exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty()) {
        QFileInfo fi(exeDir);
        if (fi.isDir() && fi.isWritable())
            return exeDir;
    }
    return QDir::homePath() + QStringLiteral("/.local/share/tolvex");
}
} // namespace

QString appDataRoot()
{
    QMutexLocker lock(&g_mutex);
    if (g_root.isEmpty()) {
        g_root = chooseRoot();
        QDir().mkpath(g_root);
    }
    return g_root;
}

QString appDataPath(const QString &relative)
{
    if (relative.isEmpty())
        return appDataRoot();
    return appDataRoot() + QLatin1Char('/') + relative;
}

void resetAppDataRoot()
{
    QMutexLocker lock(&g_mutex);
    g_root.clear();
}

} // namespace tv
