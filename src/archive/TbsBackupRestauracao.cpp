#include "TbsBackupRestauracao.h"

#include "CaminhosRestauracao.h"
#include "FormatoArquivo.h"
#include "GravacaoSegura.h"
#include "MensagensArquivo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTextStream>

#include <cerrno>

#include <cmath>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#endif

using namespace formato;

namespace {
QString ComSeparadorFinal(const QString& pasta)
{
    QString p = pasta.trimmed();
    // "C:/dados" becomes "C:/dados/". An empty folder stays empty, because a lone "/" would turn a
    // relative name into one at the root.
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The message argument of the entry-list messages is the literal word of the format.
const QString PalavraLista = QStringLiteral("FileEntry");
} // namespace

// A stored file whose block is complete but which may continue on the next part; also one read only to be checked
// (listed, or kept out by the overwrite rule), which has no writer.
struct TbsBackupRestauracao::Pendente {
    bool ativo = false;
    std::unique_ptr<GravacaoSegura> gravacao;
    QString destino;
    QString original;
    quint32 data = 0;
    bool substitui = false;
    qint64 lidos = 0;
    qint64 declarado = -1; // -1: the archive has no entry list
};

TbsBackupRestauracao::TbsBackupRestauracao(VarianteLeitor variante)
    : m_variante(variante)
{
    // One chunk is the largest length copiarBloco accepts, stored or inflated, so both buffers are
    // allocated once and reused.
    m_entrada.resize(TamanhoPedaco);
    m_saida.resize(TamanhoPedaco);
}

TbsBackupRestauracao::~TbsBackupRestauracao() = default;

void TbsBackupRestauracao::SetArchiveName(const QString& valor)
{
    const QString nome = NomeArmazenadoArquivo(valor.trimmed());
    m_archiveName = nome.isEmpty() ? QStringLiteral("backup.qxk") : nome;
}

void TbsBackupRestauracao::SetArchivePath(const QString& valor)
{
    // A value that NomeArmazenadoArquivo returns unchanged selects the current directory instead
    // of being kept as the path.
    m_archivePath = NomeArmazenadoArquivo(valor) == valor ? QDir::currentPath() : valor;
}

QString TbsBackupRestauracao::FullArchiveName() const
{
    QString pasta = m_archivePath.trimmed();
    // applicationDirPath needs an application object, so a program without one falls back to the
    // current directory.
    if (pasta.isEmpty())
        pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return ComSeparadorFinal(pasta) + m_archiveName;
}

// ---- Run bookkeeping ----------------------------------------------------------

void TbsBackupRestauracao::iniciarExecucao(TZOperation operacao)
{
    // Clears what the previous run left, so it has to come before the first definirErro or
    // progress report. m_nomeParte starts at the archive itself and moves on with each part that
    // is opened.
    m_operacao = operacao;
    m_continuar = true;
    m_erro = 0;
    m_argumentoErro.clear();
    m_arquivosProcessados = 0;
    m_arquivosSobrescritos = 0;
    m_arquivosIgnorados = 0;
    m_bytesProcessados = 0;
    m_tamanhoTotal = 0;
    m_numeroArquivos = 0;
    m_disco = 1;
    m_arquivoAtual.clear();
    m_nomeParte = FullArchiveName();
}

void TbsBackupRestauracao::definirErro(int codigo, const QString& argumento)
{
    // The first error is kept because it is closest to the cause; callers higher up can report a
    // general one without hiding it. The run is stopped in both cases.
    if (m_erro == 0) {
        m_erro = codigo;
        m_argumentoErro = argumento;
    }
    m_continuar = false;
}

bool TbsBackupRestauracao::exibirMensagem(int codigo, const QString& argumento)
{
    const QString texto = MensagemArquivo(codigo, m_language, argumento);
    bool acao = true;
    if (OnDisplayMessage)
        OnDisplayMessage(this, texto, m_operacao, acao);
    else
        QTextStream(stderr) << texto << Qt::endl;
    // Stays true when no handler is set. The answer matters to pedirDisco, where false cancels the
    // run; exibirErro ignores it.
    return acao;
}

bool TbsBackupRestauracao::FaltaEspaco(const QIODevice& destino, const QString& pasta)
{
    // The system's own words for "no space" (the file keeps them), or a folder with next to nothing free while the
    // unfinished file still takes its place.
    const QStorageInfo disco(pasta);
    return destino.errorString() == qt_error_string(ENOSPC)
        || (disco.isValid() && disco.bytesAvailable() < 2 * formato::TamanhoPedaco);
}

void TbsBackupRestauracao::definirErroGravacao(const QIODevice& destino, const QString& arquivo)
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (FaltaEspaco(destino, pasta))
        definirErro(msgDiscoCheio, QDir::toNativeSeparators(pasta));
    else
        definirErro(msgLerArquivoAtual, arquivo);
}

void TbsBackupRestauracao::exibirErro()
{
    // A cancelled run has m_erro at 0 and ends without a message.
    if (m_erro != 0)
        exibirMensagem(m_erro, m_argumentoErro);
}

bool TbsBackupRestauracao::pedirDisco(int disco)
{
    bool acao = true;
    if (OnExpectDisk)
        OnExpectDisk(this, disco, m_unidade, m_operacao, acao);
    else
        acao = exibirMensagem(msgInserirDisco, QString::number(disco));
    return acao;
}

void TbsBackupRestauracao::processarEventos()
{
    if (ProcessarEventos)
        ProcessarEventos();
}

int TbsBackupRestauracao::percentualAtual() const
{
    if (m_tamanhoTotal <= 0)
        return 0;
    const double p = std::round(double(m_bytesProcessados) * 100.0 / double(m_tamanhoTotal));
    // 50 of 200 bytes give 25. The result may pass 100 when more is written than the header
    // announced; the upper bound only keeps the conversion to int in range.
    return int(qBound(0.0, p, 1.0e9));
}

void TbsBackupRestauracao::informarProgresso(const QString& nome, int percentual)
{
    bool acao = true;
    if (OnFileProgress)
        OnFileProgress(this, nome, percentual, m_operacao, acao);
    // A handler's false stops the run without an error. True does not revive a run that has
    // already stopped.
    if (!acao)
        m_continuar = false;
}

void TbsBackupRestauracao::falhaLeitura()
{
    // Restoring names the part being read, so on a spanned archive the message points to the right
    // file; while listing, the argument is the fixed word.
    definirErro(m_codigoLeitura, m_codigoLeitura == msgLerArquivo ? m_nomeParte : PalavraLista);
}

// ---- Reading the format ----------------------------------------------------------

bool TbsBackupRestauracao::ehListaEntradas(const QString& nome) const
{
    return nome == QLatin1String(NomeListaEntradas) ||
           (m_variante == VarianteLeitor::Extrator && nome == QLatin1String(NomeListaAntiga));
}

bool TbsBackupRestauracao::lerCabecalho(QIODevice& origem)
{
    qint32 tamanhoNome = 0, total = 0, quantidade = 0;
    QByteArray nome;
    // The name length is bounded before LerBytes uses it, so a damaged header cannot ask for a
    // huge buffer. The stored name is read only to get past it, and the members change only when
    // the whole header was read.
    if (!LerInteiro(origem, tamanhoNome) || tamanhoNome < 0 || tamanhoNome > TamanhoMaximoNome ||
        !LerBytes(origem, tamanhoNome, nome) || !LerInteiro(origem, total) || !LerInteiro(origem, quantidade))
        return false;
    m_tamanhoTotal = total;
    m_numeroArquivos = quantidade;
    return true;
}

bool TbsBackupRestauracao::copiarBloco(QIODevice& origem, const ConsumidorPedaco& consumidor)
{
    char assinatura[4];
    if (origem.read(assinatura, 4) != 4) {
        falhaLeitura();
        return false;
    }
    // The older signature is accepted by the Extrator variant alone; the other variants report it
    // as missing.
    const bool valida = std::memcmp(assinatura, Assinatura, 4) == 0 ||
                        (m_variante == VarianteLeitor::Extrator && std::memcmp(assinatura, AssinaturaAntiga, 4) == 0);
    if (!valida) {
        definirErro(msgAssinatura, QStringLiteral("QX1"));
        return false;
    }
    for (;;) {
        qint32 n = 0;
        // The range check keeps the read inside m_entrada and also makes the negation below free
        // of overflow. Zero is valid and ends the block.
        if (!LerInteiro(origem, n) || n < -TamanhoPedaco || n > TamanhoPedaco) {
            falhaLeitura();
            return false;
        }
        if (n == 0)
            return true;
        const int tamanho = n < 0 ? -n : n;
        if (origem.read(m_entrada.data(), tamanho) != tamanho) {
            falhaLeitura();
            return false;
        }
        // Without a consumer the block is only passed over. Its chunks must still be read one
        // after another, since nothing in the format gives the block's full length, but they are
        // not inflated.
        if (consumidor) {
            const char* dados = m_entrada.constData();
            int produzidos = tamanho;
            if (n > 0) {
                produzidos = m_descompressor.Descomprimir(m_entrada.constData(), tamanho, m_saida.data(), TamanhoPedaco);
                if (produzidos < 0) {
                    definirErro(msgCompressao, QString());
                    return false;
                }
                dados = m_saida.constData();
            }
            // A consumer that returns false has recorded its own error, so none is added here.
            if (!consumidor(dados, produzidos))
                return false;
        }
        processarEventos();
        // A cancel during the last chunk also ends in false, because the end marker has not been
        // read yet; the caller then discards the file.
        if (!m_continuar)
            return false;
    }
}

bool TbsBackupRestauracao::lerLista(QIODevice& origem, const ReceptorLinha& receber)
{
    if (!lerCabecalho(origem)) {
        falhaLeitura();
        return false;
    }
    qint32 tamanhoNome = 0, data = 0;
    QByteArray nome;
    if (!LerInteiro(origem, tamanhoNome) || tamanhoNome < 0 || tamanhoNome > TamanhoMaximoNome ||
        !LerBytes(origem, tamanhoNome, nome)) {
        falhaLeitura();
        return false;
    }
    if (tamanhoNome == 0 || !ehListaEntradas(QString::fromUtf8(nome)))
        return true;
    if (!LerInteiro(origem, data)) {
        falhaLeitura();
        return false;
    }
    return lerLinhasLista(origem, receber);
}

bool TbsBackupRestauracao::lerLinhasLista(QIODevice& origem, const ReceptorLinha& receber)
{
    // A list names at most the files the header counts (vanished ones have no line), and each file it
    // names has an entry of at least 17 bytes after it, so the rest of the source bounds the lines too.
    // A spanned archive keeps later entries on later volumes; its first still allows bytes / 17 lines,
    // some 84,000 on a diskette.
    qint64 maximo = m_numeroArquivos;
    if (!origem.isSequential())
        maximo = qMin(maximo, (origem.size() - origem.pos()) / TamanhoMinimoEntrada);
    QByteArray parcial; // the line that the next chunk continues
    qint64 linhas = 0;
    const auto entregar = [&](const QByteArray& bruta) {
        LinhaLista linha;
        if (!linhaDaLista(bruta, linha))
            return true;
        if (++linhas > maximo) {
            falhaLeitura();
            return false;
        }
        if (receber)
            receber(linha);
        return true;
    };
    const bool lido = copiarBloco(origem, [&](const char* dados, int tamanho) {
        const char* const fim = dados + tamanho;
        while (dados < fim) {
            const auto* quebra = static_cast<const char*>(std::memchr(dados, '\n', size_t(fim - dados)));
            const char* const ate = quebra ? quebra : fim;
            if (parcial.size() + (ate - dados) > TamanhoMaximoLinhaLista) {
                falhaLeitura();
                return false;
            }
            parcial.append(dados, ate - dados);
            if (!quebra)
                break;
            if (!entregar(parcial))
                return false;
            parcial.truncate(0);
            dados = quebra + 1;
        }
        return true;
    });
    return lido && (parcial.isEmpty() || entregar(parcial));
}

bool TbsBackupRestauracao::linhaDaLista(const QByteArray& bruta, LinhaLista& l)
{
    if (!bruta.contains('\t'))
        return false;
    const QString linha = QString::fromUtf8(bruta.endsWith('\r') ? bruta.chopped(1) : bruta);
    // The path may hold a TAB or "="; the date-time and the size never do.
    const int tab = linha.lastIndexOf(QLatin1Char('\t'));
    // The search starts at the last TAB, so for "C:/a=b.txt", TAB, "5=1200" the "=" in the path is
    // passed over and the result is date-time 5 and size 1200.
    const int igual = linha.indexOf(QLatin1Char('='), tab);
    l.caminho = linha.left(tab);
    const QString dataHora = igual < 0 ? linha.mid(tab + 1) : linha.mid(tab + 1, igual - tab - 1);
    // Parsed as signed and then cast, which undoes the way montarLista prints it: -1 becomes
    // 4294967295. Text that is not a number gives 0.
    l.dataHora = quint32(dataHora.trimmed().toLongLong());
    l.tamanho = igual < 0 ? 0 : linha.mid(igual + 1).trimmed().toLongLong();
    return true;
}

// ---- Listing -------------------------------------------------------------------

qint64 TbsBackupRestauracao::ListEntries(QStringList& saida)
{
    return listar(saida, nullptr);
}

qint64 TbsBackupRestauracao::ListEntries(QStringList& saida, QIODevice* fluxo)
{
    // A null stream yields an empty list; it does not fall back to the archive file as the other
    // overload would.
    if (!fluxo) {
        saida.clear();
        return 0;
    }
    return listar(saida, fluxo);
}

qint64 TbsBackupRestauracao::listar(QStringList& saida, QIODevice* fluxo)
{
    saida.clear();
    iniciarExecucao(opNone);
    QFile arquivo(FullArchiveName());
    if (!fluxo) {
        if (!arquivo.open(QIODevice::ReadOnly)) {
            m_erro = msgLerArquivo;
            exibirMensagem(msgLerArquivo, arquivo.fileName());
            return 0;
        }
        fluxo = &arquivo;
    }
    // The list is what a restore would write: every stored file read and checked as a restore does, nothing written.
    m_listagem = &saida;
    m_totalListado = 0;
    if (!lerCabecalho(*fluxo))
        definirErro(msgLerLista, PalavraLista);
    else
        lerEntradas(fluxo, arquivo, QString(), fluxo != &arquivo);
    m_listagem = nullptr;
    m_operacao = opNone;
    if (m_erro != 0) {
        saida.clear();
        exibirErro();
        return 0;
    }
    return m_totalListado;
}

// ---- Restoring -----------------------------------------------------------------

bool TbsBackupRestauracao::RestoreFiles(const QString& pastaDestino)
{
    return restaurar(pastaDestino, nullptr);
}

bool TbsBackupRestauracao::RestoreFromStream(const QString& pastaDestino, QIODevice* fluxo)
{
    return fluxo ? restaurar(pastaDestino, fluxo) : false;
}

bool TbsBackupRestauracao::restaurar(const QString& pasta, QIODevice* fluxo)
{
    iniciarExecucao(opRestore);
    const QString nomeCompleto = FullArchiveName();
    // A missing archive ends the restore without a message or event, unlike one that exists but
    // cannot be opened.
    if (!fluxo && !QFileInfo(nomeCompleto).isFile()) {
        m_operacao = opNone;
        return false;
    }
    const QString destino = ComSeparadorFinal(pasta);
    bool acao = true;
    if (OnStartRestore)
        OnStartRestore(this, nomeCompleto, m_unidade, acao);
    if (!acao) {
        m_continuar = false;
        m_operacao = opNone;
        return false;
    }
    QFile parte(nomeCompleto);
    QIODevice* origem = fluxo;
    if (!fluxo) {
        if (!parte.open(QIODevice::ReadOnly))
            definirErro(msgLerArquivo, nomeCompleto);
        origem = &parte;
    }
    if (m_erro == 0 && !lerCabecalho(*origem))
        definirErro(msgLerLista, PalavraLista);
    if (m_erro != 0) {
        exibirErro();
        m_operacao = opNone;
        return false;
    }
    lerEntradas(origem, parte, destino, fluxo != nullptr);
    parte.close();
    // Taken before the final progress report, so a handler that answers false to the 100 cannot
    // turn a finished restore into a failed one.
    const bool concluido = m_erro == 0 && m_continuar;
    exibirErro();
    informarProgresso(QString(), 100);
    if (OnFinishRestore)
        OnFinishRestore(this, nomeCompleto, m_unidade);
    m_operacao = opNone;
    return concluido;
}

void TbsBackupRestauracao::lerEntradas(QIODevice* origem, QFile& parte, const QString& destino, bool ehFluxo)
{
    Pendente pendente;
    m_conferidas.clear();
    m_proximaConferida = 0;
    m_comLista = false;
    m_pastasLimpas.clear();
    m_corpos = 0;
    bool primeira = true;
    while (m_continuar) {
        qint32 tamanhoNome = 0;
        QByteArray bytesNome;
        if (!LerInteiro(*origem, tamanhoNome) || tamanhoNome < 0 || tamanhoNome > TamanhoMaximoNome ||
            (tamanhoNome > 0 && !LerBytes(*origem, tamanhoNome, bytesNome))) {
            falhaLeitura();
            break;
        }
        if (tamanhoNome == 0)
            break;
        const QString nome = QString::fromUtf8(bytesNome);
        const int disco = DiscoDaTroca(nome);
        if (disco != 0) {
            if (!trocarDisco(disco, parte, ehFluxo, pendente)) {
                pendente = Pendente(); // its rest is on the part that did not come
                break;
            }
            origem = &parte;
            continue;
        }
        if (!confirmarPendente(pendente))
            break;
        qint32 data = 0;
        if (!LerInteiro(*origem, data)) {
            falhaLeitura();
            break;
        }
        // Only the first entry is the list the files are checked against; another one is skipped like any list.
        const bool seguir = !ehListaEntradas(nome) ? restaurarArquivo(*origem, nome, quint32(data), destino, pendente)
                            : primeira         ? lerListaConferida(*origem)
                                               : copiarBloco(*origem, nullptr);
        primeira = false;
        if (!seguir)
            break;
    }
    // A block that ended completely is a whole file even when the run stops after it.
    confirmarPendente(pendente);
    m_conferidas.clear();
    m_conferidas.shrink_to_fit();
}

namespace {
std::array<char, 16> ResumoNome(const QString& nome)
{
    const QByteArray hash = QCryptographicHash::hash(nome.toUtf8(), QCryptographicHash::Sha256);
    std::array<char, 16> resumo{};
    std::memcpy(resumo.data(), hash.constData(), resumo.size());
    return resumo;
}

// The free bytes of the file system that holds the folder (or its nearest existing parent); -1 when unknown.
qint64 LivreEm(const QString& pasta)
{
    QString p = pasta;
#ifdef Q_OS_UNIX
    // statvfs alone: asked before every file, the toolkit's storage query would read the whole mount table each time.
    for (;;) {
        struct statvfs disco {};
        if (::statvfs(QFile::encodeName(p).constData(), &disco) == 0)
            return qint64(disco.f_bavail) * qint64(disco.f_frsize);
        if (errno != ENOENT && errno != ENOTDIR)
            return -1;
        const QString acima = QFileInfo(p).path();
        if (acima == p)
            return -1;
        p = acima;
    }
#else
    while (!QFileInfo::exists(p)) {
        const QString acima = QFileInfo(p).path();
        if (acima == p)
            return -1;
        p = acima;
    }
    const QStorageInfo disco(p);
    return disco.isValid() ? disco.bytesAvailable() : -1;
#endif
}
} // namespace

bool TbsBackupRestauracao::lerListaConferida(QIODevice& origem)
{
    m_comLista = true;
    const int codigo = m_codigoLeitura;
    m_codigoLeitura = msgLerLista;
    const bool lida = lerLinhasLista(origem, [this](const LinhaLista& l) {
        m_conferidas.push_back({ResumoNome(l.caminho), l.tamanho});
    });
    m_codigoLeitura = codigo;
    return lida;
}

qint64 TbsBackupRestauracao::conferir(const QString& nome)
{
    // The list is in the order of the stored files; a listed file that vanished before it was stored has no body.
    const std::array<char, 16> resumo = ResumoNome(nome);
    for (size_t i = m_proximaConferida; i < m_conferidas.size(); ++i) {
        if (m_conferidas[i].resumo == resumo) {
            m_proximaConferida = i + 1;
            return qMax<qint64>(0, m_conferidas[i].tamanho);
        }
    }
    return -1;
}

bool TbsBackupRestauracao::restaurarArquivo(QIODevice& origem, const QString& nome, quint32 data,
                                            const QString& destino, Pendente& pendente)
{
    // The header counts every file of the backup's list: an archive that stores more is damaged.
    if (++m_corpos > qMax(0, m_numeroArquivos)) {
        falhaLeitura();
        return false;
    }
    qint64 declarado = -1;
    if (m_comLista && (declarado = conferir(nome)) < 0) {
        definirErro(msgForaDaLista, nome);
        return false;
    }
    pendente.ativo = true;
    pendente.original = nome;
    pendente.data = data;
    pendente.declarado = declarado;
    const auto ler = [&](QFile* saida, const QString& alvo) {
        if (copiarBloco(origem, consumidorCorpo(pendente, saida, alvo)))
            return true;
        pendente = Pendente();
        return false;
    };
    if (m_listagem)
        return ler(nullptr, QString());

    const QString alvo = CaminhoDestino(m_restorePath, destino, nome);
    if (alvo.isEmpty()) {
        definirErro(msgCaminhoInvalido, nome);
        return false;
    }
    // A file written earlier by this same run exists by now (its write is confirmed before the next entry
    // is read), so a second stored file for the same target meets the rule like any existing file.
    const QFileInfo info(alvo);
    const bool existe = info.exists() || info.isSymLink();
    const quint32 dataAlvo = existe ? DataHoraDos(info.lastModified()) : 0;
    const bool pelaRegra = DecidirRestauracao(m_restoreOption, existe, dataAlvo, data);
    bool acao = pelaRegra;
    if (OnDecompressFile)
        OnDecompressFile(this, alvo, nome, acao);
    if (!acao) {
        if (!pelaRegra)
            ++m_arquivosIgnorados;
        return ler(nullptr, QString());
    }
    QString gravarEm = alvo;
    if (DesviarDestino) {
        const QString desvio = DesviarDestino(alvo, nome);
        if (!desvio.isEmpty())
            gravarEm = desvio;
    }
    const QFileInfo final(gravarEm);
    m_arquivoAtual = gravarEm;
    if (declarado > 0) {
        const qint64 livre = LivreEm(final.path());
        if (livre >= 0 && livre < declarado) {
            definirErro(msgEspacoInsuficiente, QDir::toNativeSeparators(final.path()));
            return false;
        }
    }
    // Below a chosen folder nothing is followed; the stored path itself (the original one) is taken as it is.
    const bool abaixoDaPasta = m_restorePath != rpOriginal && !destino.isEmpty() && gravarEm.startsWith(destino);
    auto gravacao = abaixoDaPasta ? std::make_unique<GravacaoSegura>(destino, gravarEm.mid(destino.size()))
                                  : std::make_unique<GravacaoSegura>(final.path(), final.fileName());
    if (!gravacao->Abrir()) {
        definirErro(gravacao->LinkNoCaminho() ? msgLinkNoDestino : msgLerArquivoAtual, gravarEm);
        return false;
    }
    // The unfinished files that killed runs left in a folder go when a run writes there again.
    if (!m_pastasLimpas.contains(final.path())) {
        m_pastasLimpas << final.path();
        GravacaoSegura::RemoverSobras(final.path());
    }
    gravacao->DefinirMomento(MomentoDos(data));
    if (!ler(&gravacao->Dispositivo(), gravarEm))
        return false;
    pendente.gravacao = std::move(gravacao);
    pendente.destino = gravarEm;
    pendente.substitui = existe;
    return true;
}

bool TbsBackupRestauracao::trocarDisco(int disco, QFile& parte, bool ehFluxo, Pendente& pendente)
{
    // A stream never spans, and disk numbers only grow: anything else is a damaged archive.
    if (ehFluxo || disco <= m_disco || disco > UltimoDisco) {
        falhaLeitura();
        return false;
    }
    parte.close();
    m_disco = disco;
    const QString nomeParte = NomeParte(FullArchiveName(), disco);
    // A listing reads the parts that are there and asks for none.
    if (m_listagem && !QFileInfo(nomeParte).isFile()) {
        definirErro(msgLerArquivo, nomeParte);
        return false;
    }
    while (!m_listagem) {
        if (!pedirDisco(disco)) {
            m_continuar = false;
            return false;
        }
        if (QFileInfo(nomeParte).isFile())
            break;
        // Nobody can bring the part: asking again would never end.
        if ((!OnExpectDisk && !OnDisplayMessage) || !m_continuar) {
            definirErro(msgLerArquivo, nomeParte);
            return false;
        }
    }
    parte.setFileName(nomeParte);
    m_nomeParte = nomeParte;
    if (!parte.open(QIODevice::ReadOnly)) {
        definirErro(msgLerArquivo, nomeParte);
        return false;
    }
    if (!pendente.ativo)
        return copiarBloco(parte, nullptr);
    QFile* saida = pendente.gravacao ? &pendente.gravacao->Dispositivo() : nullptr;
    if (!copiarBloco(parte, consumidorCorpo(pendente, saida, pendente.destino))) {
        pendente = Pendente();
        return false;
    }
    bool acao = true;
    if (OnDecompressFile && pendente.gravacao)
        OnDecompressFile(this, pendente.destino, pendente.original, acao);
    return true;
}

TbsBackupRestauracao::ConsumidorPedaco TbsBackupRestauracao::consumidorCorpo(Pendente& pendente, QFile* saida,
                                                                          const QString& alvo)
{
    return [this, &pendente, saida, alvo](const char* dados, int tamanho) {
        // A file never grows past the size its list declares.
        pendente.lidos += tamanho;
        if (pendente.declarado >= 0 && pendente.lidos > pendente.declarado) {
            definirErro(msgTamanhoDiferente, pendente.original);
            return false;
        }
        if (!saida)
            return true;
        if (saida->write(dados, tamanho) != tamanho) {
            definirErroGravacao(*saida, alvo);
            return false;
        }
        m_bytesProcessados += tamanho;
        informarProgresso(alvo, percentualAtual());
        return true;
    };
}

bool TbsBackupRestauracao::confirmarPendente(Pendente& pendente)
{
    if (!pendente.ativo)
        return true;
    Pendente atual = std::move(pendente);
    pendente = Pendente();
    if (atual.declarado >= 0 && atual.lidos != atual.declarado) {
        definirErro(msgTamanhoDiferente, atual.original);
        return false; // the unfinished file goes with its writer
    }
    if (m_listagem) {
        m_totalListado += atual.lidos;
        const QString data = TextoDataDos(atual.data), hora = TextoHoraDos(atual.data);
        m_listagem->append(atual.original + QStringLiteral(", ") + data + QStringLiteral(", ") + hora +
                           QStringLiteral(", ") + QString::number(atual.lidos));
        if (OnGetFileEntry)
            OnGetFileEntry(this, atual.original, data, hora, atual.lidos, m_totalListado);
        return true;
    }
    if (!atual.gravacao)
        return true;
    if (!atual.gravacao->Confirmar()) {
        definirErroGravacao(atual.gravacao->Dispositivo(), atual.destino);
        return false;
    }
    ++m_arquivosProcessados;
    if (atual.substitui)
        ++m_arquivosSobrescritos;
    return true;
}
