/*
 * Exports the board library's symbols when MODBOARD_LIBRARY is defined, otherwise imports them.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MODBOARD_LIBRARY)
#define MODBOARD_EXPORT Q_DECL_EXPORT
#else
#define MODBOARD_EXPORT Q_DECL_IMPORT
#endif
