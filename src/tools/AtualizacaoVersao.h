#pragma once
// The update check: the two update sites of the installation, the version
// file of the chosen site, the question to the user and the download of the
// installation package into the temporary folder. Nothing downloaded is run.

#include "ClienteHttp.h"

#include <QString>
#include <atomic>
#include <optional>

/// Keys of the site host names in section "CurrentVersion" of the settings file, and their defaults.
inline const QString ChaveSiteAtualizacao1 = QStringLiteral("UpdateSite1");
inline const QString ChaveSiteAtualizacao2 = QStringLiteral("UpdateSite2");
inline const QString SiteAtualizacao1Padrao = QStringLiteral("www.tarvok.com.br");
inline const QString SiteAtualizacao2Padrao = QStringLiteral("www2.tarvok.com.br");

inline const QString ArquivoVersaoAtual = QStringLiteral("MedirixCurrentVersion.txt");
inline const QString CaminhoVersaoAtual = QStringLiteral("/MedirixCurrentVersion.txt");
inline const QString ArquivoPacote = QStringLiteral("InstallMedirix.zip");
inline const QString CaminhoPacote = QStringLiteral("/Download/InstallMedirix.zip");
/// Most bytes the version file may have: a few keys; anything bigger is not a version file.
inline constexpr qint64 LimiteArquivoVersao = 16 * 1024;

namespace MensagensAtualizacao {
inline const QString SemConexao = QStringLiteral("Não foi possível estabelecer conexão com o servidor!");
inline const QString SemDownload = QStringLiteral("Não foi possível concluir o download do arquivo!");
inline const QString EmAndamento = QStringLiteral("Download em andamento. Aguarde...");
inline const QString Atualizada = QStringLiteral("Sua versão está atualizada. Deseja baixar o arquivo assim mesmo?");
} // namespace MensagensAtualizacao

/// The host names of "Site 1" and "Site 2".
struct SitesAtualizacao {
    QString site1;
    QString site2;
};
/// Reads the two host names (a blank value gives the default).
SitesAtualizacao LerSitesAtualizacao(const QString& arquivoIni);
/// "http://" + host + path; empty when the host is not a host name (with an optional port).
QString EnderecoSite(const QString& host, const QString& caminho);

/// What the version file offers.
struct VersaoOferecida {
    QString versao = QStringLiteral("0");  ///< "Version": shown to the user
    QString release = QStringLiteral("0"); ///< "Release": compared with the installed product version
    long long tamanho = 0;                 ///< "Size": read and not used further
};

/// Reads the version file's section "MedirixCurrentVersion" (defaults "0").
VersaoOferecida LerVersaoOferecida(const QString& arquivo);
/// Deletes an old local copy, fetches the version file of the host into the folder, reads it and deletes the
/// copy. Nothing when the fetch fails, leaves no file or gets something that is not a version file; `causa` then
/// says why, in Portuguese (file not found, server error, redirected, not a version file, no answer...).
std::optional<VersaoOferecida> ConsultarVersao(const QString& host, const QString& pastaTemp,
                                               const std::atomic_bool* cancelado = nullptr, QString* causa = nullptr);
/// The question to ask: the "atualizada" one when Release equals the installed product version.
QString PerguntaAtualizacao(const VersaoOferecida& oferecida, const QString& versaoArquivo, const QString& versaoProduto);

/// Position of the progress bar: received × 100 / declared (whole numbers); -1 when the bar does not move
/// (chunked, or no declared length above 0).
int PorcentagemDownload(qint64 recebidos, qint64 declarado, bool chunked);
/// The progress line at 100: "InstallMedirix.zip baixado em: " + the folder without its trailing separator.
QString LinhaDownloadConcluido(const QString& pastaTemp);

struct ResultadoPacote {
    bool salvo = false; ///< the local package exists afterwards
    QString erroHttp;   ///< the text of an HTTP or transfer failure (empty when none)
};
/// Deletes an old local package and downloads the package of the host straight into pastaTemp +
/// "InstallMedirix.zip", reporting progress; the file exists afterwards only when the whole package arrived.
ResultadoPacote BaixarPacote(const QString& host, const QString& pastaTemp, const ProgressoHttp& progresso,
                             const std::atomic_bool* cancelado = nullptr);
