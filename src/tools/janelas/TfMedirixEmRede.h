#pragma once
// The window of the network installation ("Medirix_em_Rede.rtf" in the help folder).

#include "TfPadraoInformacao.h"

class TfMedirixEmRede : public TfPadraoInformacao {
    Q_OBJECT
public:
    explicit TfMedirixEmRede(QWidget* pai = nullptr) : TfPadraoInformacao(DocumentoInformacao::MedirixEmRede, pai) {}
};
