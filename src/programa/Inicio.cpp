#include "Inicio.h"

#include "BackupBase.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "Icones.h"
#include "Traducoes.h"
#include "Ini.h"
#include "PreparacaoProcesso.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"
#include "Utilitarios.h"

#include <QCoreApplication>
#include <QFile>

void IdentificarAplicacao()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvok"));
    QCoreApplication::setApplicationName(QStringLiteral("Medirix"));
    InstalarTraducoes();
    PrepararIcones();
}

QString PrepararAbertura(const QString& pastaPrograma)
{
    LerVersaoPrograma();
    PrepararPastas(pastaPrograma);
    const QString avisoConfiguracao = VerificarArquivoConfiguracao();
    CarregarConfiguracao();
    const EstadoGlobal& g = uGlobal;
    // The file name is appended directly, so these folder values must end with a separator.
    for (const QString& pasta : {g.PastaBackup, g.PastaAjuda, g.PastaPerfis, g.PastaTemp, g.PastaDocumentos})
        QFile::remove(pasta + QStringLiteral("dummy.txt"));
    return avisoConfiguracao;
}

QString TextoVersao()
{
    // The three-argument arg() replaces in one pass, so a "%" sequence inside a version text is
    // not taken for a placeholder.
    return QStringLiteral("Versão %1 - Referência %2 - Liberada em %3")
        .arg(uGlobal.VersaoArquivo, uGlobal.VersaoProduto, uGlobal.DataLiberacao);
}

bool VerificarMudancaVersao()
{
    DocumentoIni ini(uGlobal.ArquivoIni);
    // A settings file that cannot be read is never written back: it would lose every key it holds.
    const bool lido = ini.carregar();
    const QString secao = QStringLiteral("CurrentVersion");
    // The "?" default makes a file without this key count as changed, as on a first run.
    const bool mudou = ini.ler(secao, QStringLiteral("ProductVersion"), QStringLiteral("?")) != uGlobal.VersaoProduto;
    if (mudou)
        ApagarArquivos(uGlobal.PastaPerfis, QStringLiteral("f*.txt"));
    if (!lido)
        return mudou;
    ini.gravar(secao, QStringLiteral("AppVersion"), uGlobal.VersaoArquivo);
    ini.gravar(secao, QStringLiteral("ProductVersion"), uGlobal.VersaoProduto);
    ini.salvar();
    return mudou;
}

void AbrirBase(TfdmApf& dm)
{
    VerificarPastaBase();
    dm.Conectar();
}

ResultadoPreparacao PrepararEstacao(TfdmApf& dm, const std::function<void()>& aoReestruturar)
{
    FixarFormatosRegionais();
    uGlobal.ContextoAjuda = 10;
    CarregarConfiguracao();
    VerificarMudancaVersao();
    RemoverSobrasTemporarias();
    const QString aviso = ProtegerArquivoSenhaSupervisor(uGlobal.ArquivoIni);
    ResultadoPreparacao r = PrepararBaseNaAbertura(dm, aoReestruturar);
    // Stored after the call because PrepararBaseNaAbertura builds a new result.
    r.aviso = aviso;
    return r;
}

QString ResultadoPreparacao::mensagemFatal() const
{
    // An error alone is not fatal. With tables A and B missing and error X, the text names "A, B",
    // then X, then the closing line.
    if (tabelasAusentes.isEmpty())
        return QString();
    QString m = QStringLiteral("A base de dados está incompleta: faltam as tabelas %1.")
                    .arg(tabelasAusentes.join(QStringLiteral(", ")));
    if (!erro.isEmpty())
        m += QStringLiteral("\r\n") + erro;
    return m + QStringLiteral("\r\nA aplicação será finalizada!");
}

ResultadoPreparacao PrepararBaseNaAbertura(TfdmApf& dm, const std::function<void()>& aoReestruturar)
{
    ResultadoPreparacao r;
    try {
        TravaEstrutura trava(dm);
        PrepararTabelasAcesso(dm);
        CriarTabelasInstalacao(dm);
        r.reestruturada = VerificarEstrutura(dm);
        if (r.reestruturada && aoReestruturar)
            aoReestruturar();
        MigrarComplexidades(dm);
    } catch (const ErroBanco& e) {
        r.erro = e.mensagemComCausa();
    }
    r.tabelasAusentes = TabelasAusentes(dm);
    // Every run begins as the supervisor, whatever happened above.
    uGlobal.UsuarioAtual = QStringLiteral("0");
    uGlobal.NomeUsuarioAtual.clear();
    uGlobal.NivelAcessoAtual.clear();
    uGlobal.StatusUsuarioAtual.clear();
    // Fails closed: when the marker cannot be read the restrictions are never lifted and the error ends the start.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    if (!NivelSegurancaAtivo(dm))
        uGlobal.EstadoSeguranca = Seguranca::LiberarOpcoes;
    return r;
}
