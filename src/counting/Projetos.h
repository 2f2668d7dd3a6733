#pragma once
// Applications and projects: look-ups that set the current project, the
// category rules of a new project, the rows created with it, and the
// cascades that delete an application or a project with its counting data.

#include "Pessoa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TfdmApf;

struct Aplicacao {
    QString codigo, nome, usuario, telefones, email;
    QDate registro;
};

struct Projeto {
    QString aplicativo, projeto, titulo, categoria;
    QDate criacao, finalizacao;
    QString situacao;
};

/// Reads an application; false when it is not registered.
bool LerAplicacao(TfdmApf& dm, const QString& aplicativo, Aplicacao& saida);
/// Reads a project; false when it is not registered.
bool LerProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, Projeto& saida);
/// The stored situation of a project ("A", "S", "F"); empty when the project does not exist.
QString SituacaoProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// The project row as stored, which decides category and situation; raises ErroContagem when it is not registered.
Projeto ProjetoGravado(TfdmApf& dm, const QString& aplicativo, const QString& projeto);

/// Sets `ProjetoAtual` and `SituacaoAtual` from the project row, or clears both when there is none.
bool LocalizarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);
/// Sets `ProjetoBaseAtual` and `SituacaoBaseAtual` from the application's development project, or clears both.
bool LocalizarProjetoDesenvolvimento(TfdmApf& dm, const QString& aplicativo);

/// The refusal of a new project of this category given the application's development project; empty when allowed.
QString RecusaCategoria(const QString& categoria, const QString& projetoBase, const QString& situacaoBase);
/// Looks the development project up and raises ErroContagem when the category rules refuse a new project.
void VerificarRegrasCategoria(TfdmApf& dm, const QString& aplicativo, const QString& categoria);
/// Writes the totals and characteristics rows of a new project (and, for an enhancement, copies the baseline,
/// each copied function recorded in the history under `quem`).
void CriarLinhasProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& categoria,
                        const QString& projetoBase, const Pessoa& quem = PessoaDoSistema());

/// Validates and stores an application (registration date today); raises ErroContagem or ErroBanco.
void SalvarAplicacao(TfdmApf& dm, Aplicacao& aplicacao, bool inclusao);
/// The one save of a project (the registration window's): validates and stores it in one transaction, then makes
/// it the current project and writes the settings file. A new project starts "A" with today's creation date and
/// gets its rows; a registered one changes only its title, never its category, situation or dates. `projeto`
/// comes back as stored. `tituloLido`, when given, is the title the caller read: a title someone else changed since
/// is not written over (`ErroRegistroAlteradoPorOutro()`). Raises ErroContagem or ErroBanco, leaving the data as
/// it was. The baseline functions a new enhancement copies are recorded in the history under `quem`.
void SalvarProjeto(TfdmApf& dm, Projeto& projeto, bool inclusao, const std::optional<QString>& tituloLido = {},
                   const Pessoa& quem = PessoaDoSistema());

/// Tables emptied by `EliminarDadosAplicacao`, in order.
const QStringList& TabelasDadosAplicacao();
/// Deletes every counting row of the application (projects included) and clears the current project.
/// Inside a larger transaction pass `limparContexto` false and clear the context once it is committed.
void EliminarDadosAplicacao(TfdmApf& dm, const QString& aplicativo, bool limparContexto = true);
/// Deletes every counting row of one project (not its `PROJETO` row) and clears the current project
/// (see `limparContexto` above).
void EliminarDadosProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool limparContexto = true);
/// The cascade and the application row itself, in one transaction.
void ExcluirAplicacao(TfdmApf& dm, const QString& aplicativo);
/// The cascade and the project row itself, in one transaction.
void ExcluirProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto);

/// Empties the current application, project, category and situation and writes the settings file.
void LimparContextoProjeto();
/// The main window caption for the current context: "Análise de Pontos de Função- [app/projeto/categoria]".
QString TituloContextoProjeto();
