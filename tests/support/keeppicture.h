// Pictures of the running program, for the user guide (docs/refresh-images.sh) and for
// looking at a walk afterwards. Nothing is kept unless TOLVEX_ROAD_SHOTS names a folder.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tvtest {

// The size a main window is brought to before its picture, so that pictures of one
// build look alike whatever the screen.
constexpr QSize kPictureSize{1200, 780};

// The folder from TOLVEX_ROAD_SHOTS, or empty when pictures are not wanted.
QString pictureFolder();

// Saves the widget as <folder>/<name>.png after pending events are handled; a main
// window (not a dialog) is first resized to kPictureSize, and a window not yet on the
// screen is shown. False when nothing was saved.
bool keepPicture(QWidget *widget, const QString &name);

} // namespace tvtest
