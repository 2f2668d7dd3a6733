#pragma once
// The rules of the main window's commands, apart from any window: which are
// enabled for the signed-on user and the current project, which need a
// project, and the messages the guards show.

#include "Comandos.h"
#include "Contexto.h"

#include <QSet>
#include <QString>

struct ContextoComandos {
    SessaoUsuario sessao;    ///< the signed-on user, with EstadoSeguranca before the refresh
    ContextoProjeto projeto; ///< the current project, as the last refresh located it
    bool marcador = false;   ///< the security marker row exists
};

struct EstadoComandos {
    QSet<Comando> desabilitados;
    Seguranca estadoSeguranca = Seguranca::Vazio; ///< EstadoSeguranca after the refresh
    bool habilitado(Comando c) const { return !desabilitados.contains(c); }
};

/// Applies, in order, the security rules, the development-only counts and the access-level rules.
EstadoComandos AvaliarComandos(const ContextoComandos& contexto);

/// True for the commands the security rules and the access levels enable or disable (a disabled one never runs).
bool RegidoPeloAcesso(Comando c);

enum class ExigenciaProjeto { Nenhuma, Obrigatoria, SegueSemProjeto };
/// Whether a command first asks for a current project, and whether it goes on after a cancelled selection.
ExigenciaProjeto ExigeProjeto(Comando c);
/// The guard's message for a command run without a current project.
QString MensagemSemProjeto(Comando c);
/// True for the commands that open the development or the enhancement variant by category.
bool RoteadoPorCategoria(Comando c);
/// 'D' for a development project, 'M' for an enhancement, '\0' without a category.
char VarianteCategoria(Categoria categoria);
/// The refusal of a development-only command for the category; empty when allowed.
QString RecusaSomenteDesenvolvimento(Comando c, Categoria categoria);
/// The refusal of a life-cycle command for the project situation; empty when allowed.
QString RecusaCicloVida(Comando c, Situacao situacao);
