#ifndef KX4700FP_LOGCATEGORIES_H
#define KX4700FP_LOGCATEGORIES_H

#include <QLoggingCategory>

// Diagnostics beyond the panel's fixed console lines, switched by name
// (QT_LOGGING_RULES="kx4700fp.*.warning=false"); warnings show by default.
Q_DECLARE_LOGGING_CATEGORY(kx4700fpConnectionLog)
Q_DECLARE_LOGGING_CATEGORY(kx4700fpMainWindowLog)
// The trace itself: a file that stops taking lines, lines dropped.
Q_DECLARE_LOGGING_CATEGORY(kx4700fpTraceLog)

#endif
