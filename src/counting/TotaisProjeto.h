#pragma once
// Project totals: the rows of PONTOS_D and PONTOS_M, their recomputation from
// the stored points of the functions, the development and enhancement counts,
// the enhancement weighting factor and the detailed count of a project.

#include "ItensInfluencia.h"
#include "RegrasContagem.h"

#include <QString>

class TfdmApf;

/// Creates the PONTOS_D row (totals 0, factor 0.65) when the project has none.
void GarantirPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Creates the PONTOS_M row (totals 0, both factors the baseline's, 0 without exactly one baseline row) when missing.
void GarantirPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                            const QString& projetoDesenvolvimento);

/// Recomputes the seven per-type totals of a development project in one transaction.
void AtualizarPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Recomputes one per-type total; a code outside the seven does nothing.
void AtualizarPontosTipoDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                        const QString& tipo);
/// Recomputes the four per-kind totals of an enhancement project in one transaction.
void AtualizarPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Recomputes one per-kind total; any other kind does nothing.
void AtualizarPontosTipoMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                 const QString& melhoria);

/// Reads the PONTOS_D row as stored; false (and zeros with factor 0.65) when there is none.
bool LerPontosDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                              PontosDesenvolvimento& saida);
/// Reads the PONTOS_M row as stored; false (and zeros) when there is none.
bool LerPontosMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto, PontosMelhoria& saida);

/// Recomputes the totals and returns the development count, adjusted by the factor when asked (0 without a row).
double ContagemDesenvolvimento(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool ajustada);
/// Recomputes the totals and returns the enhancement count, adjusted by the two factors when asked.
double ContagemMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool ajustada);
/// Recomputes the totals and returns the weighting factor of the enhancement (1 without points).
double FatorPesoMelhoria(TfdmApf& dm, const QString& aplicativo, const QString& projeto);

/// The figures of the "Contagem Detalhada" windows.
struct ContagemDetalhada {
    QString categoria;
    PontosDesenvolvimento desenvolvimento; ///< filled for "DESENVOLVIMENTO"
    PontosMelhoria melhoria;               ///< filled for "MELHORIA"
    ItensInfluencia itens;
    double naoAjustados = 0;
    double ajustados = 0;
    QString tamanho = ClasseTamanho(0);
};
/// Computes the detailed count of a project of either category. On a database error the figures computed so
/// far stay in `saida` (the size class from the adjusted points reached) and the error is raised.
void CalcularContagemDetalhada(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                               const QString& categoria, ContagemDetalhada& saida);
