/*
 * Defines the category that LogShell.h declares, with debug messages and infos off by default.
 */
#include "LogShell.h"

Q_LOGGING_CATEGORY(LogShell, "medirix.shell", QtWarningMsg)
