#pragma once
// Symbols of the control library that its hosts and its tests see.

#include <QtCore/qglobal.h>

#if defined(ZUMBEL_LIBRARY)
#define ZUMBEL_EXPORT Q_DECL_EXPORT
#else
#define ZUMBEL_EXPORT Q_DECL_IMPORT
#endif
