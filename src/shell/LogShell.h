#pragma once
// Logging category of the shell: settings file, folders, utilities ("medirix.shell"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.shell.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogShell)
