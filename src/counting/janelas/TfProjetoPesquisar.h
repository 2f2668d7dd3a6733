#pragma once
// "Selecionar Projeto": the modal look-up of a project, optionally showing
// only the projects not yet finalized (a choice kept in the settings file).

#include "Projetos.h"
#include "TfPadraoPesquisa.h"

class QCheckBox;

class TfProjetoPesquisar : public TfPadraoPesquisa {
    Q_OBJECT
public:
    static inline const QString CondicaoLista = QStringLiteral(" where CO_APLICATIVO is not null ");
    static inline const QString CondicaoPendentes = QStringLiteral(" and DT_FINALIZACAO is null ");

    explicit TfProjetoPesquisar(QWidget* pai = nullptr);

    /// The project of the current row; false when the list is empty.
    bool ProjetoEscolhido(Projeto& projeto) const;
    QCheckBox* CaixaPendentes() const { return chkPendentes_; }

private:
    void aoMarcarPendentes(bool marcado);
    static QString chavePendentes();

    QCheckBox* chkPendentes_;
};

/// Shows the project look-up modally; true with the chosen row when the user confirmed one.
bool SelecionarProjeto(QWidget* pai, Projeto& escolhido);
