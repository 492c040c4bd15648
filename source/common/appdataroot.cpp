#include "appdataroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tv {
namespace {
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

// Chosen afresh on every call (it is cheap and rarely called): no cached state, so
// every copy of this function in the process agrees, and tests may move TOLVEX_HOME.
QString appDataRoot()
{
    const QString root = chooseRoot();
    if (!QFileInfo(root).isDir())
        QDir().mkpath(root);
    return root;
}

QString appDataPath(const QString &relative)
{
    if (relative.isEmpty())
        return appDataRoot();
    return appDataRoot() + QLatin1Char('/') + relative;
}

} // namespace tv
