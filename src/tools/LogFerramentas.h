#pragma once
// Logging category of the auxiliary tools ("medirix.tools"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.tools.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogFerramentas)
