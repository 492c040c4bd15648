#include "resourceicon.h"

#include <QCoreApplication>
#include <QHash>

namespace tv {

namespace {

QHash<QString, QIcon> *g_icons = nullptr;

// The pixmaps go before the application does, as Qt requires of every pixmap.
void dropIcons()
{
    delete g_icons;
    g_icons = nullptr;
}

} // namespace

QIcon resourceIcon(const QString &path)
{
    if (!path.startsWith(QLatin1Char(':')) || !QCoreApplication::instance())
        return QIcon(path);
    if (!g_icons) {
        g_icons = new QHash<QString, QIcon>;
        qAddPostRoutine(dropIcons);
    }
    auto it = g_icons->constFind(path);
    if (it == g_icons->constEnd())
        it = g_icons->insert(path, QIcon(path));
    return *it;
}

} // namespace tv
