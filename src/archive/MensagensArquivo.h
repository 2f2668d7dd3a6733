#pragma once
// The message table of the archive component, in Portuguese and English.

#include "TiposArquivo.h"

#include <QString>

/// The text of message `codigo` in the language, with `argumento` in place of its "%s" (empty for an unknown code).
QString MensagemArquivo(int codigo, TZLanguage idioma, const QString& argumento = QString());

struct ContagemRestauracao;

/// The lines that report a restore's counts; `rotulo` names the written files ("restaurados", "extraídos").
QString TextoContagemRestauracao(const ContagemRestauracao& contagem, const QString& rotulo = QStringLiteral("restaurados"));
