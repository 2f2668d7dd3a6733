#pragma once
// Logging category of cost and schedule estimation ("medirix.estimation"). Warnings are shown by default; the
// infos that record an error kept from the user on purpose are shown with
// QT_LOGGING_RULES="medirix.estimation.info=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(LogEstimativa)
