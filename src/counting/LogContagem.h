#pragma once
// Logging category of function point counting ("medirix.counting"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.counting.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogContagem)
