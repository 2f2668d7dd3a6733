#pragma once
// Logging category of users and access control ("medirix.access"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.access.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogAcesso)
