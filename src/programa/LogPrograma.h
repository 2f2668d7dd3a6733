#pragma once
// Logging category of the main window and the start of the program ("medirix.programa"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.programa.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogPrograma)
