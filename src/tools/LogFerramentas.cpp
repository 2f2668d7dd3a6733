/*
 * Defines the tools' logging category with warnings as its default threshold.
 */
#include "LogFerramentas.h"

Q_LOGGING_CATEGORY(LogFerramentas, "medirix.tools", QtWarningMsg)
