#pragma once
// The base of the modal look-up windows: the list page of the registration
// window without editing. The caller shows it modally, reads Resultado()
// and, when confirmed, the columns of the current row, then frees it.

#include "TfPadraoLista.h"

class TfPadraoPesquisa : public TfPadraoLista {
    Q_OBJECT
public:
    enum Resultado { Confirmado = 41, Cancelado = 27 };

    explicit TfPadraoPesquisa(const QString& nomeJanela, QWidget* pai = nullptr);
    ~TfPadraoPesquisa() override;

    /// Shows the window modally and returns when it closes; the result is Confirmado or Cancelado.
    int Executar();
    int Resultado() const { return resultado_; }
    /// A condition the caller adds to the filter (after a blank) on activation; its "?" markers take `valores`.
    void DefinirCondicaoExtra(const QString& condicao, const QVariantList& valores = {})
    {
        condicaoExtra_ = condicao;
        valoresExtra_ = valores;
    }

    /// A column of the current row; null when the list is empty.
    QVariant ValorEscolhido(const QString& coluna) const;

    void AtivarBase() override;

protected:
    void AoPressionarEsc() override;

private:
    int resultado_ = Confirmado;
    QString condicaoExtra_;
    QVariantList valoresExtra_;
};

/// Shows the look-up modally, with an extra condition when given; true with the whole-number code in `coluna` of
/// the chosen row (never 0).
bool EscolherCodigo(TfPadraoPesquisa& pesquisa, const QString& coluna, int& codigo, const QString& condicao = {},
                    const QVariantList& valores = {});
