/*
 * Defines the estimation logging category, with warning as its default threshold.
 */
#include "LogEstimativa.h"

Q_LOGGING_CATEGORY(LogEstimativa, "medirix.estimation", QtWarningMsg)
