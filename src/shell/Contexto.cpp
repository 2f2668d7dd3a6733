/*
 * Translates the stored texts of categories, situations and security states into enum values and
 * back, and reads the settings file into one typed struct. Both directions of a translation scan
 * the same constant table, so a pair added to a table serves both at once. LerConfiguracao loads
 * the file, drops retired entries, saves if it dropped something, and then collects the values
 * with their defaults. No call leaves state behind for the next one.
 */
#include "Contexto.h"

#include "Ini.h"
#include "Utilitarios.h"

#include <array>
#include <utility>

namespace {

// Nenhuma has no row on purpose of the lookups: textoDe then falls through to an empty string, and
// an unmatched text comes back as Nenhuma through value_or.
const std::array<std::pair<Categoria, const char*>, 2> Categorias{{
    {Categoria::Desenvolvimento, "DESENVOLVIMENTO"},
    {Categoria::Melhoria, "MELHORIA"},
}};

const std::array<std::pair<Situacao, const char*>, 3> Situacoes{{
    {Situacao::Ativo, "A"},
    {Situacao::Suspenso, "S"},
    {Situacao::Finalizado, "F"},
}};

// Keep the size equal to the number of rows: a ninth row does not compile with 8, while a missing
// one leaves a zero-filled pair that the scans would still visit. The accented texts are decoded
// as UTF-8 in both directions.
const std::array<std::pair<Seguranca, const char*>, 8> Estados{{
    {Seguranca::Vazio, ""},
    {Seguranca::LiberarOpcoes, "Liberar opções"},
    {Seguranca::TabelaExiste, "Tabela existe"},
    {Seguranca::Acesso, "Acesso"},
    {Seguranca::SemAcesso, "Sem acesso"},
    {Seguranca::AcessoCancelado, "Acesso cancelado"},
    {Seguranca::LimiteEsgotado, "Limite esgotado"},
    {Seguranca::Sair, "Sair"},
}};

template <typename Enum, std::size_t N>
QString textoDe(const std::array<std::pair<Enum, const char*>, N>& tabela, Enum valor)
{
    for (const auto& [v, t] : tabela)
        if (v == valor)
            return QString::fromUtf8(t);
    return {};
}

// The comparison is exact, so "MELHORIA" finds its row and "Melhoria" gives nullopt. The caller
// decides what a miss means.
template <typename Enum, std::size_t N>
std::optional<Enum> valorDe(const std::array<std::pair<Enum, const char*>, N>& tabela, const QString& texto)
{
    for (const auto& [v, t] : tabela)
        if (texto == QString::fromUtf8(t))
            return v;
    return std::nullopt;
}

const QString CurrentVersion = QStringLiteral("CurrentVersion");
const QString Preferences = QStringLiteral("Preferences");
const QString Sites = QStringLiteral("Sites");
const QString CurrentProject = QStringLiteral("CurrentProject");

} // namespace

QString TextoCategoria(Categoria c) { return textoDe(Categorias, c); }
Categoria CategoriaDeTexto(const QString& texto) { return valorDe(Categorias, texto).value_or(Categoria::Nenhuma); }
QString TextoSituacao(Situacao s) { return textoDe(Situacoes, s); }
Situacao SituacaoDeTexto(const QString& texto) { return valorDe(Situacoes, texto).value_or(Situacao::Nenhuma); }
QString TextoSeguranca(Seguranca s) { return textoDe(Estados, s); }
// Seguranca has no neutral member like Nenhuma, so a miss is handed on as nullopt instead of being
// folded into a state.
std::optional<Seguranca> SegurancaDeTexto(const QString& texto) { return valorDe(Estados, texto); }

// ProjetoBaseAtual and SituacaoBaseAtual keep their values. temProjeto() is false afterwards,
// because it looks at AplicacaoAtual alone.
void ContextoProjeto::limpar()
{
    AplicacaoAtual.clear();
    ProjetoAtual.clear();
    CategoriaAtual = Categoria::Nenhuma;
    SituacaoAtual = Situacao::Nenhuma;
}

ConfiguracaoLida LerConfiguracao(const QString& arquivoIni, const QString& pastaBaseDados,
                                 const QString& pastaDocumentos, const QString& pastaBackup)
{
    DocumentoIni ini(arquivoIni);
    ini.carregar();

    bool obsoletas = ini.apagarChave(CurrentVersion, QStringLiteral("PrivateDir"));
    // The call stands to the left of || so that it runs even when obsoletas is already true; the
    // other way round, short-circuiting would skip the removal.
    obsoletas = ini.apagarChave(Preferences, QStringLiteral("DirArqTxt")) || obsoletas;
    obsoletas = ini.apagarSecao(QStringLiteral("HomePages")) || obsoletas;
    if (obsoletas)
        ini.salvar();

    ConfiguracaoLida c;
    c.ServidorIP = ini.ler(CurrentVersion, QStringLiteral("IPServer"), QStringLiteral("localhost"));
    c.PastaBaseDados = ComBarra(ini.ler(CurrentVersion, QStringLiteral("ServerName"), pastaBaseDados));
    c.NomeAlias = ini.ler(CurrentVersion, QStringLiteral("AliasName"), QStringLiteral("px_Medirix"));
    c.TipoAlias = ini.ler(CurrentVersion, QStringLiteral("AliasType"), QStringLiteral("PARADOX"));
    // Falls back to the database folder just read, not to the parameter, so this must stay after
    // PastaBaseDados is filled.
    c.PastaRede = ini.ler(CurrentVersion, QStringLiteral("NetFileDir"), c.PastaBaseDados);
    c.LetraMapeada = ini.ler(CurrentVersion, QStringLiteral("MappedLetter"), QStringLiteral("0"));

    // Flags and counts stay as text: whatever the file holds is passed on without conversion or
    // range check.
    c.InfoForm = ini.ler(Preferences, QStringLiteral("InfoForm"), QStringLiteral("1"));
    c.PosicaoFixa = ini.ler(Preferences, QStringLiteral("LeftTop"), QStringLiteral("1"));
    c.VerBarraPrincipal = ini.ler(Preferences, QStringLiteral("ProcessingBar"), QStringLiteral("1"));
    c.VerBarraAuxiliar = ini.ler(Preferences, QStringLiteral("UtilsBar"), QStringLiteral("1"));
    c.VerBarraLateral = ini.ler(Preferences, QStringLiteral("GroupBar"), QStringLiteral("1"));
    c.VerBarraMensagens = ini.ler(Preferences, QStringLiteral("StatusBar"), QStringLiteral("1"));
    c.PastaDocumentos = ComBarra(ini.ler(Preferences, QStringLiteral("PastaDocumentos"), pastaDocumentos));
    c.PastaBackup = ComBarra(ini.ler(Preferences, QStringLiteral("PastaBackup"), pastaBackup));
    c.DiasBackup = ini.ler(Preferences, QStringLiteral("DiasBackup"), QStringLiteral("0"));
    c.ProximoBackup = ini.ler(Preferences, QStringLiteral("ProximoBackup"), QStringLiteral("0"));

    c.SiteInicial = ini.ler(Sites, QStringLiteral("Home"), QString::fromLatin1(SiteInicialPadrao));
    c.Aplicacao = ini.ler(CurrentProject, QStringLiteral("Aplicativo"));
    c.Projeto = ini.ler(CurrentProject, QStringLiteral("Projeto"));
    c.CategoriaProjeto = CategoriaDeTexto(ini.ler(CurrentProject, QStringLiteral("Categoria")));
    return c;
}
