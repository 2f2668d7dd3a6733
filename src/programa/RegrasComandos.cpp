#include "RegrasComandos.h"

namespace {
using C = Comando;

// AvaliarComandos and RegidoPeloAcesso both read this list, so a command added here is disabled
// for ordinary users and also refused when it is run directly.
const QList<C> Manutencao{C::IndexarTabelas, C::BackupAvancado, C::BackupSimplificado, C::RepararTabelas,
                          C::VerificarBase};

// Commands whose availability depends on the access level, with the levels that keep them.
struct RegraNivel {
    QList<C> comandos;
    // Compared with the upper-case first letter of the access level: "SG" keeps the commands for
    // levels starting with S or G and disables them for any other letter.
    QString niveis; ///< first letters allowed
};
const QList<RegraNivel> RegrasNivel{
    {{C::RegistrarAplicacao, C::RegistrarProjeto, C::RegistrarRecurso, C::RegistrarEquipe, C::RegistrarParametros}, "SG"},
    {{C::RegistrarFase}, "S"},
    {{C::EstimarCusto, C::DetalharFases, C::DetalharCustos}, "SG"},
    {{C::Suspender, C::Reativar, C::Finalizar}, "SG"},
    {{C::RegistrarRealizado, C::CalibrarAmbiente}, "SG"},
};

// The set holds only disabled commands, so a command that no rule mentions stays enabled, and the
// last call for a command wins.
void definir(EstadoComandos& e, C c, bool habilitado)
{
    if (habilitado)
        e.desabilitados.remove(c);
    else
        e.desabilitados.insert(c);
}
} // namespace

EstadoComandos AvaliarComandos(const ContextoComandos& x)
{
    EstadoComandos e;
    e.estadoSeguranca = x.sessao.EstadoSeguranca;
    const bool supervisor = x.sessao.supervisor();

    for (C c : Manutencao)
        definir(e, c, supervisor);
    for (C c : {C::RegistrarUsuario, C::RegistrarGrupo, C::AtivarSeguranca, C::DesativarSeguranca, C::NovoAcesso})
        definir(e, c, false);
    if (x.marcador) {
        e.estadoSeguranca = Seguranca::Vazio;
        definir(e, C::DesativarSeguranca, supervisor);
        for (C c : {C::RegistrarUsuario, C::RegistrarGrupo, C::NovoAcesso})
            definir(e, c, true);
    } else if (supervisor) {
        definir(e, C::AtivarSeguranca, true);
    }
    // A configured tool runs with the user's rights over the database: with security on only the supervisor
    // configures them; the others run what he configured.
    definir(e, C::ConfigurarFerramentas, supervisor || !x.marcador);

    const bool desenvolvimento = x.projeto.CategoriaAtual == Categoria::Desenvolvimento;
    definir(e, C::ContagemIndicativa, desenvolvimento);
    definir(e, C::ContagemEstimada, desenvolvimento);
    // Importing changes the project's functions: an open project that is neither suspended nor finalized.
    const Situacao situacao = x.projeto.SituacaoAtual;
    definir(e, C::ImportarFuncoes,
            !x.projeto.ProjetoAtual.isEmpty() && situacao != Situacao::Suspenso && situacao != Situacao::Finalizado);

    const QString& nivelAcesso = x.sessao.NivelAcessoAtual;
    if (!nivelAcesso.isEmpty() && e.estadoSeguranca != Seguranca::LiberarOpcoes) {
        const QChar nivel = nivelAcesso.at(0).toUpper();
        for (const RegraNivel& r : RegrasNivel)
            for (C c : r.comandos)
                definir(e, c, r.niveis.contains(nivel));
        const bool usuariosPermitidos = nivel == QLatin1Char('S') && x.marcador;
        definir(e, C::RegistrarUsuario, usuariosPermitidos);
        definir(e, C::RegistrarGrupo, usuariosPermitidos);
        if (!supervisor && e.habilitado(C::Finalizar))
            definir(e, C::Finalizar, x.sessao.PapelAtual.startsWith(QLatin1Char('L')));
    }
    return e;
}

bool RegidoPeloAcesso(Comando c)
{
    if (Manutencao.contains(c))
        return true;
    for (const RegraNivel& r : RegrasNivel)
        if (r.comandos.contains(c))
            return true;
    return c == C::RegistrarUsuario || c == C::RegistrarGrupo || c == C::AtivarSeguranca || c == C::DesativarSeguranca
        || c == C::NovoAcesso || c == C::ConfigurarFerramentas;
}

ExigenciaProjeto ExigeProjeto(Comando c)
{
    switch (c) {
    case C::RegistrarFase: case C::FuncoesDados: case C::FuncoesTransacao: case C::ItensInfluencia:
    case C::EstruturarProcessos: case C::ContagemIndicativa: case C::ContagemEstimada: case C::ContagemDetalhada:
    case C::RelatorioDados: case C::RelatorioTransacao: case C::RelatorioProcessos: case C::ExportarProjeto:
    case C::Suspender: case C::Reativar: case C::Finalizar:
    case C::ImportarFuncoes: case C::HistoricoProjeto:
    case C::RegistrarRealizado:
        return ExigenciaProjeto::Obrigatoria;
    case C::EstimarCusto: case C::DetalharFases: case C::DetalharCustos:
        return ExigenciaProjeto::SegueSemProjeto;
    default:
        return ExigenciaProjeto::Nenhuma;
    }
}

QString MensagemSemProjeto(Comando c)
{
    return c == C::FuncoesTransacao ? QStringLiteral("Você deve selecionar um projeto")
                                    : QStringLiteral("Você deve selecionar um projeto!");
}

bool RoteadoPorCategoria(Comando c)
{
    switch (c) {
    case C::FuncoesDados: case C::FuncoesTransacao: case C::EstruturarProcessos: case C::ContagemDetalhada:
    case C::EstimarCusto:
        return true;
    default:
        return false;
    }
}

char VarianteCategoria(Categoria categoria)
{
    switch (categoria) {
    case Categoria::Desenvolvimento: return 'D';
    case Categoria::Melhoria: return 'M';
    case Categoria::Nenhuma: break;
    }
    return '\0';
}

QString RecusaSomenteDesenvolvimento(Comando c, Categoria categoria)
{
    const bool somenteDesenvolvimento = c == C::ContagemIndicativa || c == C::ContagemEstimada || c == C::ExportarProjeto;
    if (somenteDesenvolvimento && categoria != Categoria::Desenvolvimento)
        return QStringLiteral("O projeto corrente não é de DESENVOLVIMENTO!");
    return QString();
}

QString RecusaCicloVida(Comando c, Situacao situacao)
{
    if (c != C::Suspender && c != C::Reativar && c != C::Finalizar)
        return QString();
    if (situacao == Situacao::Finalizado)
        return QStringLiteral("O projeto já foi finalizado!");
    if (c == C::Suspender && situacao != Situacao::Ativo)
        return QStringLiteral("O projeto está suspenso!");
    if (c == C::Reativar && situacao == Situacao::Ativo)
        return QStringLiteral("O projeto está ativo!");
    return QString();
}
