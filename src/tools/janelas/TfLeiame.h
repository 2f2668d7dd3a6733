#pragma once
// The window of the general information ("leiame.rtf" in the program folder).

#include "TfPadraoInformacao.h"

class TfLeiame : public TfPadraoInformacao {
    Q_OBJECT
public:
    explicit TfLeiame(QWidget* pai = nullptr) : TfPadraoInformacao(DocumentoInformacao::Leiame, pai) {}
};
