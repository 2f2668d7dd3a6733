#pragma once
// Logging category of the data layer: connection, structure upgrades ("medirix.data"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.data.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogDados)
