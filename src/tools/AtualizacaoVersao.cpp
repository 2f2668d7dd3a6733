/*
 * Checks an update site for a newer package and downloads that package into a temporary folder.
 * Host names come from the settings file, and EnderecoSite turns a host into an address or, for a
 * bad host, into an empty string that stops the work before any request. ConsultarVersao fetches
 * the small version file, proves that it has the expected section and reads it; its result feeds
 * PerguntaAtualizacao. BaixarPacote then fetches the package with the same host and reports
 * progress through the callback it is given. Both fetches delete the old local file first and
 * block until BaixarArquivo returns.
 */
#include "AtualizacaoVersao.h"

#include "Ini.h"
#include "RedeCurl.h"
#include "Utilitarios.h"

#include <QDir>
#include <QFile>

namespace {
const QString CurrentVersion = QStringLiteral("CurrentVersion");
const QString SecaoVersao = QStringLiteral("MedirixCurrentVersion");

QString LerSite(const QString& arquivoIni, const QString& chave, const QString& padrao)
{
    // A key that exists but holds only spaces trims to nothing, so the default is applied a second
    // time below.
    const QString host = LerIni(arquivoIni, CurrentVersion, chave, padrao).trimmed();
    return host.isEmpty() ? padrao : host;
}
} // namespace

SitesAtualizacao LerSitesAtualizacao(const QString& arquivoIni)
{
    return {LerSite(arquivoIni, ChaveSiteAtualizacao1, SiteAtualizacao1Padrao),
            LerSite(arquivoIni, ChaveSiteAtualizacao2, SiteAtualizacao2Padrao)};
}

QString EnderecoSite(const QString& host, const QString& caminho)
{
    // The empty result is the signal that both fetching functions test; they must not hand it to
    // BaixarArquivo.
    if (!HostValido(host))
        return QString();
    return QStringLiteral("http://") + host + caminho;
}

VersaoOferecida LerVersaoOferecida(const QString& arquivo)
{
    DocumentoIni ini(arquivo);
    ini.carregar();
    VersaoOferecida v;
    v.versao = ini.ler(SecaoVersao, QStringLiteral("Version"), QStringLiteral("0"));
    v.release = ini.ler(SecaoVersao, QStringLiteral("Release"), QStringLiteral("0"));
    bool ok = false;
    // Text that is not a whole number, such as "12 KB", counts as size 0.
    v.tamanho = ini.ler(SecaoVersao, QStringLiteral("Size"), QStringLiteral("0")).trimmed().toLongLong(&ok);
    if (!ok)
        v.tamanho = 0;
    return v;
}

std::optional<VersaoOferecida> ConsultarVersao(const QString& host, const QString& pastaTemp,
                                               const std::atomic_bool* cancelado, QString* causa)
{
    QString motivo;
    const auto falhar = [&](const QString& texto) {
        if (causa)
            *causa = texto;
        return std::nullopt;
    };
    const QString local = QDir(pastaTemp).filePath(ArquivoVersaoAtual);
    QFile::remove(local);
    const QString url = EnderecoSite(host, CaminhoVersaoAtual);
    if (url.isEmpty())
        return falhar(QStringLiteral("O endereço do site é inválido: %1.").arg(host));
    // The size failure is recognised by the opening words of the message built in Transferir, so
    // both texts have to change together. Other failures keep their own text.
    if (!BaixarArquivo(url, local, &motivo, cancelado, LimiteArquivoVersao)) {
        // Longer than any version file: something else answered.
        if (motivo.startsWith(QStringLiteral("O arquivo recebido é maior")))
            motivo = QStringLiteral("O servidor não entregou um arquivo de versão (%1 é maior do que um arquivo de "
                                    "versão).").arg(ArquivoVersaoAtual);
        return falhar(motivo);
    }
    if (!QFile::exists(local))
        return falhar(QStringLiteral("O arquivo de versão não foi gravado em %1.").arg(QDir::toNativeSeparators(pastaTemp)));
    DocumentoIni ini(local);
    // A site may answer 200 with an ordinary web page. Without this test its missing keys would
    // read as version "0" and be offered to the user.
    const bool versao = ini.carregar() && ini.secoes().contains(SecaoVersao, Qt::CaseInsensitive);
    if (!versao) {
        QFile::remove(local);
        return falhar(QStringLiteral("O servidor não entregou um arquivo de versão (%1 não tem a seção [%2]).")
                          .arg(ArquivoVersaoAtual, SecaoVersao));
    }
    // LerVersaoOferecida opens the file again by its path, so the copy can be deleted only after
    // this call.
    VersaoOferecida v = LerVersaoOferecida(local);
    QFile::remove(local);
    return v;
}

QString PerguntaAtualizacao(const VersaoOferecida& oferecida, const QString& versaoArquivo, const QString& versaoProduto)
{
    // The texts are compared for equality, not order: any difference from the installed product
    // version, older or newer, leads to the offer.
    if (oferecida.release == versaoProduto)
        return MensagensAtualizacao::Atualizada;
    return QStringLiteral("Sua versão atual é a ") + versaoArquivo + QStringLiteral(".\nDeseja baixar a versão ")
        + oferecida.versao + QLatin1Char('?');
}

int PorcentagemDownload(qint64 recebidos, qint64 declarado, bool chunked)
{
    if (chunked || declarado <= 0)
        return -1;
    // Division drops the fraction: 2047 of 2048 bytes gives 99, and 100 appears only once the
    // declared length is reached.
    return int(recebidos * 100 / declarado);
}

QString LinhaDownloadConcluido(const QString& pastaTemp)
{
    return ArquivoPacote + QStringLiteral(" baixado em: ") + SemBarra(pastaTemp);
}

ResultadoPacote BaixarPacote(const QString& host, const QString& pastaTemp, const ProgressoHttp& progresso,
                             const std::atomic_bool* cancelado)
{
    ResultadoPacote r;
    const QString local = QDir(pastaTemp).filePath(ArquivoPacote);
    // Needed for `salvo` below: a failed download leaves an existing file untouched, and an old
    // package would then pass for the new one.
    QFile::remove(local);
    const QString url = EnderecoSite(host, CaminhoPacote);
    if (url.isEmpty()) {
        r.erroHttp = QStringLiteral("Endereço do site inválido: ") + host;
        return r;
    }
    // The returned flag is not used, because the presence of the file decides `salvo` and a
    // failure puts its text in erroHttp. The -1 lifts the size limit.
    BaixarArquivo(url, local, &r.erroHttp, cancelado, -1, progresso);
    r.salvo = QFile::exists(local);
    return r;
}
