#pragma once
// General system characteristics: the project's ITEM_INF row, the adjustment
// factor written from it, and the levels of the four characteristics that
// are computed from ticked sub-criteria, with the texts that remember them.

#include "Pessoa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TfdmApf;

inline constexpr int NumeroCaracteristicas = 14;
/// The scale of every characteristic level.
inline constexpr int NivelMinimo = 0, NivelMaximo = 5;

/// One project's ITEM_INF row.
struct ItensInfluencia {
    std::array<int, NumeroCaracteristicas> niveis{};
    QString interfaceUsuario = QStringLiteral("00000000000000000"); ///< INTERFACE_USUARIO_MP
    QString processamentoComplexo = QStringLiteral("00000");        ///< PROCESSAMENTO_COMPLEXO_MP
    QString facilidadeOperacional = QStringLiteral("000000");       ///< FACILIDADE_OPERACIONAL_MP
    QString facilidadeMudancas = QStringLiteral("00000");           ///< FACILIDADE_MUDANCAS_MP
    /// Total degree of influence: the sum of the fourteen levels.
    int total() const;
};

/// The fourteen level columns of ITEM_INF, in column order.
const QStringList& ColunasCaracteristicas();
/// The captions of the fourteen characteristics in the count windows, in column order.
const QStringList& RotulosCaracteristicas();

/// Reads the project's row; false (and the values of a new row) when there is none.
bool LerItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto, ItensInfluencia& saida);
/// Inserts the zero row of a new project when it has none.
void GarantirItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Writes 0.65 + 0.01 × total (two decimals) as the factor of a development or enhancement project.
void GravarFatorAjuste(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int totalInfluencia,
                       const QString& categoria);
/// Saves the row (update or insert) and then the factor, in one transaction, for the category of the stored
/// project row (`categoria` is the caller's view). Refuses with ErroContagem, writing nothing, a project that is
/// not registered, finalized or suspended, and a level outside 0 to 5. With `lidos` (the row as the caller read
/// it), a row another user changed or deleted since is refused with `ErroRegistroAlteradoPorOutro()`. The change
/// is recorded in the history under `quem`, in the same transaction.
void GravarItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                           const ItensInfluencia& itens, const QString& categoria,
                           const ItensInfluencia* lidos = nullptr, const Pessoa& quem = PessoaDoSistema());

/// Level and remembered text of a characteristic computed from check boxes.
struct NivelCalculado {
    int nivel = 0;
    QString texto;
    bool operator==(const NivelCalculado&) const = default;
};

/// "Eficiência do Usuário Final": the level, its 16 (or 17) characters and the additional panel's state.
struct NivelEficiencia : NivelCalculado {
    bool painelAdicional = false; ///< six or more items: the three additional options are shown
    int opcao = 0;                ///< the additional option in force after the computation (0 none)
};
/// Level of "Eficiência do Usuário Final" from its 16 boxes (the 15th counts 4, the 16th 6) and the option chosen.
NivelEficiencia CalcularEficienciaUsuario(const QList<bool>& caixas, int opcaoAdicional);
/// "Processamento Complexo": the number of ticked boxes.
NivelCalculado CalcularProcessamentoComplexo(const QList<bool>& caixas);
/// "Facilidade de Operação": the first box excludes the others (which it clears in `caixas`); the third counts 2.
NivelCalculado CalcularFacilidadeOperacao(QList<bool>& caixas);
/// "Modificação Facilitada": the boxes weigh 1, 2, 3, 1, 2; capped at 5.
NivelCalculado CalcularModificacaoFacilitada(const QList<bool>& caixas);

/// The box states remembered in a text: box n is ticked when character n is anything but "0".
QList<bool> CaixasDoTexto(const QString& texto, int quantidade);
/// The additional option remembered as the 17th character of INTERFACE_USUARIO_MP (0 when none).
int OpcaoAdicionalDoTexto(const QString& texto);
