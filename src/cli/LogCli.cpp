/*
 * Defines the command line's log category, silent below warnings by default.
 */
#include "LogCli.h"

Q_LOGGING_CATEGORY(LogCli, "medirix.cli", QtWarningMsg)
