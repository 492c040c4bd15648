/*
 * Exports the module's symbols when MODEXT_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MODEXT_LIBRARY)
#define MODEXT_EXPORT Q_DECL_EXPORT
#else
#define MODEXT_EXPORT Q_DECL_IMPORT
#endif
