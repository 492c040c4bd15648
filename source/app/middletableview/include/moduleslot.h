#pragma once

#include <QString>

// The slot the project tree asks the expansion-module window to select, as a decimal
// number in the environment variable; -1 when it is unset, empty or no number.
int getExtensionSlotFromEnv(const QString &variableName);

// The variable the project tree sets just before it shows the expansion-module window.
extern const char *const kExtensionSlotVariable;
