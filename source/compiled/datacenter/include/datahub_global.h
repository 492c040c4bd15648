/*
 * Marks symbols exported where DATAHUB_LIBRARY is defined, imported everywhere else.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(DATAHUB_LIBRARY)
#define DATAHUB_EXPORT Q_DECL_EXPORT
#else
#define DATAHUB_EXPORT Q_DECL_IMPORT
#endif
