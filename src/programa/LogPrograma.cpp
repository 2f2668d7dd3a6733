#include "LogPrograma.h"

Q_LOGGING_CATEGORY(LogPrograma, "medirix.programa", QtWarningMsg)
