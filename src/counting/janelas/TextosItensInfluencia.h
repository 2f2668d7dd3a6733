#pragma once
// The texts of the general system characteristics window: tab and menu captions, guidance texts, the six level
// descriptions of the single-choice characteristics and the sub-criteria of the computed ones. No widgets.

#include "ItensInfluencia.h"

#include <QString>
#include <QStringList>
#include <array>

/// The texts of one characteristic.
struct TextoCaracteristica {
    QString aba;         ///< tab caption
    QString menu;        ///< entry under "Registro"
    QString orientacao;  ///< read-only guidance text (title line first)
    QStringList niveis;  ///< six descriptions, level 0 to 5; empty for a computed characteristic
    QStringList caixas;  ///< sub-criteria in box order; empty for a single-choice characteristic
    bool calculada() const { return !caixas.isEmpty(); }
};

/// The fourteen characteristics in tab (and ITEM_INF column) order.
const std::array<TextoCaracteristica, NumeroCaracteristicas>& TextosCaracteristicas();
/// The three additional options of "Eficiência do Usuário Final" (levels 3, 4 and 5).
const QStringList& OpcoesAdicionaisEficiencia();

/// Tab positions of the four computed characteristics.
inline constexpr int AbaEficienciaUsuario = 6, AbaProcessamentoComplexo = 8, AbaFacilidadeOperacao = 11,
                     AbaModificacaoFacilitada = 13;
