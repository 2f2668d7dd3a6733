/*
 * Defines the access control logging category, which shows warnings by default.
 */
#include "LogAcesso.h"

Q_LOGGING_CATEGORY(LogAcesso, "medirix.access", QtWarningMsg)
