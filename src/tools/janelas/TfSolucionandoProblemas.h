#pragma once
// The window of the troubleshooting ("Medirix_Solucionando_Problemas.rtf" in the help folder).

#include "TfPadraoInformacao.h"

class TfSolucionandoProblemas : public TfPadraoInformacao {
    Q_OBJECT
public:
    explicit TfSolucionandoProblemas(QWidget* pai = nullptr) : TfPadraoInformacao(DocumentoInformacao::SolucionandoProblemas, pai) {}
};
