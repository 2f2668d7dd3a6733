#pragma once
// The typed context of a run: the current project, the signed-on session and
// the settings read from the settings file. The texts stored in the settings
// file and the tables are turned into these values, and back, only here.

#include <QString>

#include <optional>

/// Default of "Sites"/"Home": the maker's web address.
inline constexpr const char* SiteInicialPadrao = "https://www.tarvok.com.br/medirix/";

/// Category of a project: "DESENVOLVIMENTO" or "MELHORIA"; Nenhuma when no project is current.
enum class Categoria { Nenhuma, Desenvolvimento, Melhoria };
/// Situation of a project: "A" active, "S" suspended, "F" finalized; Nenhuma when unknown.
enum class Situacao { Nenhuma, Ativo, Suspenso, Finalizado };
/// The security state of the run; each value's text is what the sign-on rules name it.
enum class Seguranca {
    Vazio,           ///< "" (cleared by a refresh while the security level is on)
    LiberarOpcoes,   ///< "Liberar opções": security level off
    TabelaExiste,    ///< "Tabela existe": the user table holds rows
    Acesso,          ///< "Acesso": security level just switched on, sign-on pending
    SemAcesso,       ///< "Sem acesso": signed on already, no new sign-on asked
    AcessoCancelado, ///< "Acesso cancelado": the sign-on dialog was cancelled
    LimiteEsgotado,  ///< "Limite esgotado": the attempt limit was reached
    Sair,            ///< "Sair": the user chose to leave the program
};

/// The stored text of a category ("" for Nenhuma).
QString TextoCategoria(Categoria c);
/// The category of a stored text, exact and upper case; Nenhuma for an empty or unknown text.
Categoria CategoriaDeTexto(const QString& texto);
/// The stored letter of a situation ("" for Nenhuma).
QString TextoSituacao(Situacao s);
/// The situation of a stored letter; Nenhuma for an empty or unknown text.
Situacao SituacaoDeTexto(const QString& texto);
/// The display text of a security state.
QString TextoSeguranca(Seguranca s);
/// The security state of a text; nullopt for a text that names none.
std::optional<Seguranca> SegurancaDeTexto(const QString& texto);

/// The current application and project, and the base project of an enhancement.
struct ContextoProjeto {
    QString AplicacaoAtual, ProjetoAtual;
    Categoria CategoriaAtual = Categoria::Nenhuma;
    Situacao SituacaoAtual = Situacao::Nenhuma;
    QString ProjetoBaseAtual;
    Situacao SituacaoBaseAtual = Situacao::Nenhuma;

    bool temProjeto() const { return !AplicacaoAtual.isEmpty(); }
    /// No current project (application, project, category and situation emptied).
    void limpar();
};

/// The signed-on user and the state of the sign-on.
struct SessaoUsuario {
    QString UsuarioAtual = QStringLiteral("0"); ///< "0" is the supervisor
    QString NomeUsuarioAtual, NivelAcessoAtual, StatusUsuarioAtual, PapelAtual;
    Seguranca EstadoSeguranca = Seguranca::Vazio;
    bool SinalAcesso = false; ///< a user signed on with "Entrar"

    bool supervisor() const { return UsuarioAtual == QLatin1String("0"); }
    /// A user other than the supervisor is signed on (the code is neither empty nor "0").
    bool usuarioComum() const { return !UsuarioAtual.isEmpty() && !supervisor(); }
};

/// The keyed values of the settings file, read in one pass.
struct ConfiguracaoLida {
    // Connection keys of the installation.
    QString ServidorIP, PastaBaseDados, NomeAlias, TipoAlias, PastaRede, LetraMapeada;
    // Preferences.
    QString InfoForm, PosicaoFixa, VerBarraPrincipal, VerBarraAuxiliar, VerBarraLateral, VerBarraMensagens;
    QString PastaDocumentos, PastaBackup, DiasBackup, ProximoBackup, SiteInicial;
    // The project last selected.
    QString Aplicacao, Projeto;
    Categoria CategoriaProjeto = Categoria::Nenhuma;
};

/// Reads the settings file `arquivoIni`: every keyed value, with the defaults of a missing key (the folders
/// default to the given ones). Removes the obsolete entries on the way.
ConfiguracaoLida LerConfiguracao(const QString& arquivoIni, const QString& pastaBaseDados,
                                 const QString& pastaDocumentos, const QString& pastaBackup);
