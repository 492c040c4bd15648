/*
 * Exports the module's classes when MODAXIS_LIBRARY is defined, otherwise imports them.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MODAXIS_LIBRARY)
#define MODAXIS_EXPORT Q_DECL_EXPORT
#else
#define MODAXIS_EXPORT Q_DECL_IMPORT
#endif
