#pragma once
// What the start does before the settings are loaded and the windows are made: the check of the settings file
// and the locale of the toolkit's own texts.

#include <QString>

/// Checks that the settings file reads whole; when it does not, keeps a dated copy of it and rewrites it with every
/// key that could be read. Returns the message for the user (empty when the file was whole).
QString VerificarArquivoConfiguracao();
/// Makes the toolkit's own texts that follow the system's locale (the file dialog's dates and sizes) Brazilian,
/// whatever the environment says. Call before the application object exists; the environment is given back as it
/// was, so programs started later see it unchanged.
void FixarLocalidadeToolkit();
