#pragma once
// The window of the licence terms ("licenca.rtf" in the program folder).

#include "TfPadraoInformacao.h"

class TfLicenca : public TfPadraoInformacao {
    Q_OBJECT
public:
    explicit TfLicenca(QWidget* pai = nullptr) : TfPadraoInformacao(DocumentoInformacao::Licenca, pai) {}
};
