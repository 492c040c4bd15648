#pragma once

#include <QDialog>

// The base of the program's dialogs: a fixed-size frame with a title bar that has a
// system menu and a close button only, on the light grey window colour. Subclasses
// pass their translated title and lay out their own widgets.
class baseDlg : public QDialog
{
    Q_OBJECT
public:
    // Fixed-size frame, title, system menu, close button; QDialog adds Qt::Dialog.
    static Qt::WindowFlags frameFlags()
    {
        return Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    }

    baseDlg(const QString &title, QWidget *parent);
    ~baseDlg() override;

protected:
    // Grows the frame, never shrinks it, to what its layout and its title need.
    void showEvent(QShowEvent *event) override;
};
