#pragma once

#include <QString>

class QObject;

namespace tv::ui {

// Opens a chapter of the controller help for a dialog. The main window installs the
// program's launcher (the configured viewer); tests install one that records the path.
// With none installed help opens nothing.
class HelpLauncher
{
public:
    virtual ~HelpLauncher();
    // Starts the viewer on path ("file.CHM::/folder/topic.html"). The viewer belongs to
    // owner and is closed when owner is destroyed.
    virtual void openHelp(QObject *owner, const QString &path) = 0;

    // The installed launcher, null when none is.
    static HelpLauncher *current();
    // Installs launcher (not owned, null removes it); returns the one installed before.
    static HelpLauncher *install(HelpLauncher *launcher);
};

} // namespace tv::ui
