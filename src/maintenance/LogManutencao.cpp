/*
 * Defines the logging category with messages below warning off by default.
 */
#include "LogManutencao.h"

Q_LOGGING_CATEGORY(LogManutencao, "medirix.maintenance", QtWarningMsg)
