#include "keeppicture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

namespace tvtest {

QString pictureFolder()
{
    return qEnvironmentVariable("TOLVEX_ROAD_SHOTS");
}

bool keepPicture(QWidget *widget, const QString &name)
{
    const QString folder = pictureFolder();
    if (folder.isEmpty() || !widget)
        return false;
    if (qobject_cast<QMainWindow *>(widget) && widget->size() != kPictureSize)
        widget->resize(kPictureSize);
    // A dialog answered by the scripted seam is never shown: laid out as on the screen.
    if (widget->isWindow() && !widget->isVisible())
        widget->show();
    QCoreApplication::processEvents();
    if (!QDir().mkpath(folder))
        return false;
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace tvtest
