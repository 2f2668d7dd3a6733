/*
 * Fills, saves and copies out the program-wide state kept in uGlobal. PrepararPastas has to come
 * first, since it sets the path of the settings file and the default folders that the other steps
 * use. VerificarArquivoConfiguracao may repair that file, so it belongs before
 * CarregarConfiguracao, which copies the settings into uGlobal. GravarConfiguracao writes part of
 * them back, along with the version texts set by LerVersaoPrograma. The locale functions stand
 * apart and do not touch uGlobal.
 */
#include "Global.h"

#include "Ini.h"
#include "PreparacaoProcesso.h"
#include "Utilitarios.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#ifndef MEDIRIX_VERSAO
#define MEDIRIX_VERSAO "1.0.0"
#endif

EstadoGlobal uGlobal;

namespace {

// These names must match the ones in Contexto.cpp, or values would be saved in sections that
// LerConfiguracao does not read.
const QString CurrentVersion = QStringLiteral("CurrentVersion");
const QString Preferences = QStringLiteral("Preferences");
const QString Sites = QStringLiteral("Sites");
const QString CurrentProject = QStringLiteral("CurrentProject");

// mkpath also creates missing parents and accepts a folder that already exists, so this can run at
// every start.
void criarPasta(const QString& pasta)
{
    if (!pasta.isEmpty())
        QDir().mkpath(pasta);
}

} // namespace

// Returns a copy: later changes to uGlobal do not reach it, and changes to it do not reach
// uGlobal. Category and situation are stored there as text, and a text without a match arrives as
// Nenhuma.
ContextoProjeto ContextoProjetoAtual()
{
    const EstadoGlobal& g = uGlobal;
    ContextoProjeto c;
    c.AplicacaoAtual = g.AplicacaoAtual;
    c.ProjetoAtual = g.ProjetoAtual;
    c.CategoriaAtual = CategoriaDeTexto(g.CategoriaAtual);
    c.SituacaoAtual = SituacaoDeTexto(g.SituacaoAtual);
    c.ProjetoBaseAtual = g.ProjetoBaseAtual;
    c.SituacaoBaseAtual = SituacaoDeTexto(g.SituacaoBaseAtual);
    return c;
}

SessaoUsuario SessaoAtual()
{
    const EstadoGlobal& g = uGlobal;
    SessaoUsuario s;
    s.UsuarioAtual = g.UsuarioAtual;
    s.NomeUsuarioAtual = g.NomeUsuarioAtual;
    s.NivelAcessoAtual = g.NivelAcessoAtual;
    s.StatusUsuarioAtual = g.StatusUsuarioAtual;
    s.PapelAtual = g.PapelAtual;
    s.EstadoSeguranca = g.EstadoSeguranca;
    s.SinalAcesso = g.SinalAcesso;
    return s;
}

void LerVersaoPrograma()
{
    uGlobal.VersaoArquivo = QStringLiteral(MEDIRIX_VERSAO ".0");
    uGlobal.VersaoProduto = QStringLiteral(MEDIRIX_VERSAO);
    uGlobal.NomeProduto = QStringLiteral("Medirix");
    uGlobal.TextoDireitos = QStringLiteral("Copyright © 2026 Tarvok. Todos os direitos reservados.");
    uGlobal.DataLiberacao = QStringLiteral("15/12/2026");
    uGlobal.Comentarios = QStringLiteral("Estação de trabalho para medição de software por Análise de Pontos de Função.");
}

// The alias type is compared without outer spaces or case, so " intrbase " matches too. In that
// case the configured PastaBaseDados is ignored in favour of the folder under the program.
QString PastaArquivosBase()
{
    const EstadoGlobal& g = uGlobal;
    if (g.TipoAlias.trimmed().compare(QLatin1String("INTRBASE"), Qt::CaseInsensitive) == 0)
        return g.PastaAplicacao + QStringLiteral("Database/");
    return g.PastaBaseDados;
}

// Resets the database, backup and documents folders to their defaults, so calling it after
// CarregarConfiguracao would discard the configured ones.
void PrepararPastas(const QString& pastaPrograma)
{
    EstadoGlobal& g = uGlobal;
    // Made absolute so that a later change of working directory does not move the folders. The
    // joins below rely on the trailing separator.
    g.PastaAplicacao = ComBarra(QDir::cleanPath(QDir(pastaPrograma).absolutePath()));
    g.ArquivoIni = g.PastaAplicacao + QStringLiteral("Medirix.ini");
    g.PastaBaseDados = g.PastaAplicacao + QStringLiteral("Database/");
    g.PastaBackup = g.PastaAplicacao + QStringLiteral("Backup/");
    g.PastaAjuda = g.PastaAplicacao + QStringLiteral("Help/");
    g.PastaPerfis = g.PastaAplicacao + QStringLiteral("Perfis/");
    // Unlike the other folders here, this one carries no trailing slash; code that appends a file
    // name must add it.
    g.PastaRelatorios = g.PastaAplicacao + QStringLiteral("Reports");
    g.PastaTemp = g.PastaAplicacao + QStringLiteral("Temp/");
    g.PastaDocumentos = g.PastaAplicacao + QStringLiteral("Work/");
    // Creates the default folders; those named in the settings file are not known yet at this
    // point.
    for (const QString& p : {g.PastaBaseDados, g.PastaBackup, g.PastaAjuda, g.PastaPerfis, g.PastaRelatorios,
                             g.PastaTemp, g.PastaDocumentos})
        criarPasta(p);
    g.PastaPrivada = g.PastaTemp;
}

// Returns the text to show the user, or an empty string when there is nothing to tell. The switch
// returns at once for a file that cannot be used at all; the tests after it deal with a file that
// was read whole or in part.
QString VerificarArquivoConfiguracao()
{
    const LaudoIni laudo = RepararIni(uGlobal.ArquivoIni, QDateTime::currentDateTime());
    const QString arquivo = QDir::toNativeSeparators(uGlobal.ArquivoIni);
    const QString padroes = QStringLiteral("O programa inicia com as configurações padrão e não altera esse arquivo; "
                                           "as alterações desta sessão não serão gravadas.");
    switch (laudo.leitura) {
    case LeituraIni::Pasta:
        // The two-argument arg replaces both markers in a single pass. Chained calls would search
        // the inserted path as well, and a folder name containing "%2" would be taken for a
        // marker.
        return QStringLiteral("O arquivo de configuração %1 é uma pasta. %2\nRemova ou renomeie a pasta para que "
                              "as configurações possam ser gravadas.").arg(arquivo, padroes);
    case LeituraIni::Ilegivel:
        return QStringLiteral("O arquivo de configuração %1 não pôde ser lido. %2\nVerifique as permissões do "
                              "arquivo.").arg(arquivo, padroes);
    case LeituraIni::NaoConfiguracao:
        return QStringLiteral("O arquivo %1 não é um arquivo de configuração: nenhuma linha dele tem a forma "
                              "[Seção] ou Chave=Valor. %2\nRemova-o ou substitua-o por um arquivo de configuração.")
            .arg(arquivo, padroes);
    case LeituraIni::CodificacaoIlegivel:
        return QStringLiteral("O arquivo de configuração %1 está gravado em %2, codificação que o programa não lê "
                              "(são lidos UTF-8, UTF-16 com marca de ordem de bytes e Windows-1252). %3\nSalve-o em "
                              "UTF-8.").arg(arquivo, laudo.codificacao, padroes);
    // A missing file is not reported as unusable; it goes on to the same tests as one that was
    // read.
    case LeituraIni::Ausente:
    case LeituraIni::Lida:
        break;
    }
    const QString somenteLeitura = QStringLiteral("O arquivo de configuração %1 é somente leitura: as configurações "
                                                  "são lidas dele, mas as alterações desta sessão não serão gravadas.")
                                       .arg(arquivo);
    if (laudo.defeitos.isEmpty())
        return laudo.somenteLeitura ? somenteLeitura : QString();
    const QString nome = laudo.codificacao.startsWith(QLatin1String("UTF-16"))
        ? QStringLiteral("%1 (%2)").arg(arquivo, laudo.codificacao)
        : arquivo;
    QString m = QStringLiteral("O arquivo de configuração %1 não pôde ser lido por inteiro: %2.")
                    .arg(nome, DescreverDefeitos(laudo.defeitos));
    // From here the order of the tests matters, as each message assumes the earlier ones did not
    // apply: read-only, then no copy, then copied but not rewritten, then repaired. Testing for
    // the copy first could blame a failed copy when the file is simply read-only.
    if (laudo.somenteLeitura)
        return m + QStringLiteral("\nO arquivo é somente leitura e não foi alterado: as linhas indicadas ficam de "
                                  "fora, e as alterações desta sessão não serão gravadas.");
    if (laudo.copia.isEmpty())
        return m + QStringLiteral("\nNão foi possível guardar uma cópia dele: as configurações não serão gravadas "
                                  "até que o arquivo seja corrigido ou substituído.");
    m += QStringLiteral("\nO arquivo original foi guardado em %1.").arg(QDir::toNativeSeparators(laudo.copia));
    if (!laudo.regravado)
        return m + QStringLiteral("\nNão foi possível regravar o arquivo: as configurações não serão gravadas até "
                                  "que ele seja corrigido.");
    return m + QStringLiteral("\nAs demais configurações foram mantidas; confira os valores das linhas indicadas "
                              "na cópia e em Ferramentas | Arquivo de Configuração.");
}

void CarregarConfiguracao()
{
    EstadoGlobal& g = uGlobal;
    // The current folders go in as defaults, so a folder key missing from the file leaves the
    // present value, apart from the ComBarra treatment.
    const ConfiguracaoLida c = LerConfiguracao(g.ArquivoIni, g.PastaBaseDados, g.PastaDocumentos, g.PastaBackup);
    g.ServidorIP = c.ServidorIP;
    g.PastaBaseDados = c.PastaBaseDados;
    g.NomeAlias = c.NomeAlias;
    g.TipoAlias = c.TipoAlias;
    g.PastaRede = c.PastaRede;
    g.LetraMapeada = c.LetraMapeada;
    g.InfoForm = c.InfoForm;
    g.PosicaoFixa = c.PosicaoFixa;
    g.VerBarraPrincipal = c.VerBarraPrincipal;
    g.VerBarraAuxiliar = c.VerBarraAuxiliar;
    g.VerBarraLateral = c.VerBarraLateral;
    g.VerBarraMensagens = c.VerBarraMensagens;
    g.PastaDocumentos = c.PastaDocumentos;
    g.PastaBackup = c.PastaBackup;
    g.DiasBackup = c.DiasBackup;
    g.ProximoBackup = c.ProximoBackup;
    g.SiteInicial = c.SiteInicial;
    g.AplicacaoAtual = c.Aplicacao;
    g.ProjetoAtual = c.Projeto;
    // Passes through the enum and back, so an unknown category in the file turns into an empty
    // text here, and GravarConfiguracao later saves it that way.
    g.CategoriaAtual = TextoCategoria(c.CategoriaProjeto);

    DefinirCores();
}

bool GravarConfiguracao()
{
    const EstadoGlobal& g = uGlobal;
    DocumentoIni ini(g.ArquivoIni);
    // Stops when the file cannot be loaded, so that a file the program could not read is not
    // replaced by one holding just these values.
    if (!ini.carregar())
        return false;
    // Key names must stay equal to those in LerConfiguracao. Connection settings such as IPServer
    // and AliasName are read there but not in this list, so changing them in uGlobal does not save
    // them.
    const std::pair<QString, std::pair<const char*, QString>> valores[] = {
        {CurrentVersion, {"AppVersion", g.VersaoArquivo}},
        {CurrentVersion, {"ProductVersion", g.VersaoProduto}},
        {Preferences, {"InfoForm", g.InfoForm}},
        {Preferences, {"LeftTop", g.PosicaoFixa}},
        {Preferences, {"ProcessingBar", g.VerBarraPrincipal}},
        {Preferences, {"UtilsBar", g.VerBarraAuxiliar}},
        {Preferences, {"GroupBar", g.VerBarraLateral}},
        {Preferences, {"StatusBar", g.VerBarraMensagens}},
        {Preferences, {"PastaBackup", g.PastaBackup}},
        {Preferences, {"PastaDocumentos", g.PastaDocumentos}},
        {Preferences, {"DiasBackup", g.DiasBackup}},
        {Preferences, {"ProximoBackup", g.ProximoBackup}},
        {Sites, {"Home", g.SiteInicial}},
        {CurrentProject, {"Aplicativo", g.AplicacaoAtual}},
        {CurrentProject, {"Projeto", g.ProjetoAtual}},
        {CurrentProject, {"Categoria", g.CategoriaAtual}},
    };
    // The first value that is refused ends the function before salvar is called.
    for (const auto& [secao, par] : valores)
        if (!ini.gravar(secao, QString::fromLatin1(par.first), par.second))
            return false;
    return ini.salvar();
}

void DefinirCores()
{
    EstadoGlobal& g = uGlobal;
    g.CorFundoPrincipal = QColor(46, 89, 122);
    // The cast gives null when there is no application object or it is a console one; a palette
    // needs a GUI application, so a fixed light grey stands in.
    g.CorPainel = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::palette().color(QPalette::Button)
        : QColor(240, 240, 240);
    // From here on the colours are constants that do not follow the desktop palette, unlike
    // CorPainel.
    g.CorGrade = QColor(Qt::white);
    g.CorGradeAlternada = QColor(250, 245, 200);
    g.CorDestaque1 = QColor(198, 213, 241);
    g.CorDestaque2 = QColor(215, 207, 220);
    g.CorDestaque3 = QColor(235, 211, 222);
}

// Makes the toolkit take Brazilian formats as its system locale while leaving the process
// environment as it was. It has to run before anything else uses QLocale::system(), or the forced
// value comes too late. The two discarded calls exist to trigger that first use, so they must stay
// between setting and restoring LC_ALL.
void FixarLocalidadeToolkit()
{
    // The toolkit reads the system's locale from the environment once, at its first use.
    const bool tinha = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray antes = qgetenv("LC_ALL");
    qputenv("LC_ALL", "pt_BR.UTF-8");
    (void)QLocale::system().formattedDataSize(0);
    (void)QLocale::system().toString(QDateTime(), QLocale::ShortFormat);
    // An unset variable and an empty one are different states, so a variable that did not exist is
    // removed again, not set to an empty value.
    if (tinha)
        qputenv("LC_ALL", antes);
    else
        qunsetenv("LC_ALL");
}

// Affects QLocale objects built without arguments after this call, not QLocale::system(). With the
// default number options the thousands separator is kept, so 1234.5 is written "1.234,5".
void FixarFormatosRegionais()
{
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(brasil);
}
