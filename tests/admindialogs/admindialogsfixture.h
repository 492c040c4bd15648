// The controller administration dialogs on the running window: a project of the chosen
// model open through the File menu, the link on the controller emulator over TCP.
#pragma once

#include "menusfixture.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace admintest {

// Types password (and verify into the verification field when the dialog has one),
// presses Confirm with the mouse and gives the dialog's result; a dialog that stays
// open gives -1 and is left shown.
int confirmWith(QDialog *dialog, const QString &password, const QString &verify = QString());
// The visible push button of that text, or null.
QPushButton *button(QWidget *w, const QString &text);

} // namespace admintest
