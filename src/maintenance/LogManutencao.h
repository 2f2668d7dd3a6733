#pragma once
// Logging category of maintenance and backup ("medirix.maintenance"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.maintenance.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogManutencao)
