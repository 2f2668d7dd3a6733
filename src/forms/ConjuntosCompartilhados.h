#pragma once
// The shared datasets that the registration windows edit: for each, the
// select text and the update statements written back on apply.

#include "ComandosAtualizacao.h"

#include <QString>
#include <QStringList>

struct DefinicaoConjunto {
    QString nome;             ///< e.g. "qryAplicativo"
    QString selecao;          ///< select and from part, e.g. " select * from APLICATI "
    QStringList tabelas;      ///< catalogue tables that give column types and labels, main table first
    AtualizacaoTabela atualizacao;
};

/// The dataset of that name ("qryAplicativo", "qryProjeto", ...); nullptr when unknown.
const DefinicaoConjunto* ConjuntoCompartilhado(const QString& nome);
/// Every shared dataset, in the order the data module lists them.
const QList<DefinicaoConjunto>& ConjuntosCompartilhados();
