/*
 * Defines the declared category once, with debug and info off by default.
 */
#include "LogDados.h"

Q_LOGGING_CATEGORY(LogDados, "medirix.data", QtWarningMsg)
