/*
 * Gives the three declared logging categories their single definitions and runtime names.
 */
#include "core/kx4700fp_logCategories.h"

Q_LOGGING_CATEGORY(kx4700fpConnectionLog, "kx4700fp.connection")
Q_LOGGING_CATEGORY(kx4700fpMainWindowLog, "kx4700fp.mainwindow")
Q_LOGGING_CATEGORY(kx4700fpTraceLog, "kx4700fp.trace")
