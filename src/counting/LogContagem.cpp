/*
 * Defines the category once, so the header's includers share one object.
 */
#include "LogContagem.h"

Q_LOGGING_CATEGORY(LogContagem, "medirix.counting", QtWarningMsg)
