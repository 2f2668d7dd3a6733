/*
 * Takes the program from its folders and settings to a prepared database, with uGlobal as the
 * state the steps share. PrepararAbertura comes first, since the version text and the version
 * check read fields it fills. PrepararBaseNaAbertura then works on the database it is given and
 * leaves no user signed on.
 */
#include "Inicio.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"
#include "Utilitarios.h"

#include <QFile>

void PrepararAbertura(const QString& pastaPrograma)
{
    LerVersaoPrograma();
    PrepararPastas(pastaPrograma);
    CarregarConfiguracao();
    const EstadoGlobal& g = uGlobal;
    for (const QString& pasta : {g.PastaBackup, g.PastaAjuda, g.PastaPerfis, g.PastaTemp, g.PastaDocumentos})
        QFile::remove(pasta + QStringLiteral("dummy.txt"));
}

QString TextoVersao()
{
    return QStringLiteral("Versão %1 - Referência %2 - Liberada em %3")
        .arg(uGlobal.VersaoArquivo, uGlobal.VersaoProduto, uGlobal.DataLiberacao);
}

bool VerificarMudancaVersao()
{
    const QString arquivo = uGlobal.ArquivoIni;
    // Read before the writes below replace it; a missing key gives "?", so a first run counts as a
    // change and clears the profiles.
    const QString anterior = LerIni(arquivo, QStringLiteral("CurrentVersion"), QStringLiteral("ProductVersion"), QStringLiteral("?"));
    const bool mudou = anterior != uGlobal.VersaoProduto;
    if (mudou)
        ApagarArquivos(uGlobal.PastaPerfis, QStringLiteral("f*.txt"));
    GravarIni(arquivo, QStringLiteral("CurrentVersion"), QStringLiteral("AppVersion"), uGlobal.VersaoArquivo);
    GravarIni(arquivo, QStringLiteral("CurrentVersion"), QStringLiteral("ProductVersion"), uGlobal.VersaoProduto);
    return mudou;
}

bool PrepararBaseNaAbertura(TfdmApf& dm)
{
    PrepararTabelasAcesso(dm);
    CriarTabelasInstalacao(dm);
    const bool reestruturada = VerificarEstrutura(dm);
    MigrarComplexidades(dm);
    uGlobal.UsuarioAtual = QStringLiteral("0");
    uGlobal.NomeUsuarioAtual.clear();
    uGlobal.NivelAcessoAtual.clear();
    uGlobal.StatusUsuarioAtual.clear();
    // With the security level active, EstadoSeguranca keeps the value it had.
    if (!NivelSegurancaAtivo(dm))
        uGlobal.EstadoSeguranca = QStringLiteral("Liberar opções");
    return reestruturada;
}
