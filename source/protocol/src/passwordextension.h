// Operation 29: the extension-block query of the transfer password check. No controller
// frame is known for it, so nothing is sent; the answer is that of a controller without
// extension program blocks.
#pragma once

#include <QStringList>

int passwordExtension_getSendFrame(char *buffer, int &length);
int passwordExtension_dealRcvFrame(char *reply, int length, QStringList *messages);
