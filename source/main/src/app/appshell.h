#pragma once

#include <QString>

// What the application object needs of the main window. The main window implements
// it and registers itself with theApp::setShell.
class AppShell
{
public:
    virtual ~AppShell();
    virtual bool isProjectShown() const = 0;
    // Applies new program display settings to the editors and stores them
    // (theApp::saveProgramInfo).
    virtual void applyProgramDisplay(int &width, int &height, QString &registerFont,
                                     int &registerSize, QString &noteFont, int &noteSize) = 0;
};
