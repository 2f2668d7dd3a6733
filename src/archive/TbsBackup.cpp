#include "TbsBackup.h"

#include "ColetaArquivos.h"
#include "CompressorParalelo.h"
#include "FormatoArquivo.h"
#include "GravacaoSegura.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

using namespace formato;

namespace {
int NivelZlib(TbsCompressionLevel nivel)
{
    switch (nivel) {
    case clNone:
        return 0;
    case clFastest:
        return 1;
    case clDefault:
        return -1;
    case clMaximum:
        return 9;
    }
    // A value outside the enumeration falls back to the library default, like clDefault.
    return -1;
}
} // namespace

// Where the archive goes: the caller's stream, or the volumes of the archive file, each written
// beside its final name and put in place only when the whole archive is complete.
struct TbsBackup::Volumes {
    // When this is set, partes stays empty and the data goes straight to the caller's stream, with
    // no temporary file to confirm.
    QIODevice* fluxo = nullptr;
    std::vector<std::unique_ptr<GravacaoSegura>> partes;

    QIODevice& atual() { return fluxo ? *fluxo : partes.back()->Dispositivo(); }

    bool abrirParte(const QString& nome)
    {
        // What killed runs left beside the archive goes when a run writes there again.
        GravacaoSegura::RemoverSobras(QFileInfo(nome).absolutePath());
        partes.push_back(std::make_unique<GravacaoSegura>(nome));
        partes.back()->TornarPrivado();
        return partes.back()->Abrir();
    }

    // Puts every volume in place; when one fails, the ones already placed are removed again.
    bool confirmar()
    {
        for (size_t i = 0; i < partes.size(); ++i) {
            if (!partes[i]->Confirmar()) {
                // Removes only the volumes already renamed. The one that failed and those after it
                // still have temporary names, which their own destructors clean up.
                for (size_t j = 0; j < i; ++j)
                    QFile::remove(partes[j]->Destino());
                return false;
            }
        }
        return true;
    }
};

TbsBackup::TbsBackup()
    : TbsBackupRestauracao(VarianteLeitor::Estacao)
{
}

TbsBackup::~TbsBackup() = default;

bool TbsBackup::BackupFiles(const QStringList& especificacoes)
{
    return executarProtegido(especificacoes, nullptr);
}

bool TbsBackup::BackupToStream(const QStringList& especificacoes, QIODevice* fluxo)
{
    if (!fluxo || !fluxo->isWritable())
        return false;
    return executarProtegido(especificacoes, fluxo);
}

bool TbsBackup::executarProtegido(const QStringList& especificacoes, QIODevice* fluxo)
{
    // A failure outside the file operations (memory, a handler that throws) ends the run as an error of the
    // archive being written, shown like any other, instead of a silent false.
    try {
        return executar(especificacoes, fluxo);
    } catch (...) {
        m_continuar = false;
        // definirErro keeps an error recorded earlier, so this general message appears only when
        // the run had not yet named a cause.
        definirErro(msgCriarArquivo, FullArchiveName());
        exibirErro();
        m_operacao = opNone;
        return false;
    }
}

int TbsBackup::CompressionRatio() const
{
    // Counts block framing as written bytes: 400 bytes written for 1000 give 60, while 22 written
    // for 10 give -120, because signature and length fields can outweigh tiny data.
    if (m_totalBackup <= 0)
        return 0;
    return 100 - qRound(double(m_bytesGravados) * 100.0 / double(m_totalBackup));
}

// ---- The run ---------------------------------------------------------------------

bool TbsBackup::executar(const QStringList& especificacoes, QIODevice* fluxo)
{
    iniciarExecucao(opBackup);
    m_bytesGravados = 0;
    m_totalBackup = 0;
    m_capacidade = fluxo ? 0 : m_capacidadeVolume;
    const QString nomeCompleto = FullArchiveName();
    m_unidade = nomeCompleto.left(1).toUpper();
    const bool existe = QFileInfo(nomeCompleto).isFile();
    if (!existe)
        m_backupOption = boFull;
    // In stream mode the archive's name is the program being written, not an earlier archive.
    const bool anexar = !fluxo && m_backupOption == boAppend;

    QStringList lista;
    if (!coletar(especificacoes, nomeCompleto, anexar, lista))
        return encerrarSemFim();
    bool acao = true;
    if (OnStartBackup)
        OnStartBackup(this, nomeCompleto, m_unidade, acao, lista);
    if (!acao) {
        m_continuar = false;
        return encerrarSemFim();
    }
    // A line break would split the name's line of the entry list, and a backslash would come back as a folder.
    for (const QString& caminho : lista) {
        const bool quebra = caminho.contains(QLatin1Char('\n')) || caminho.contains(QLatin1Char('\r'));
#ifdef Q_OS_WIN
        const bool barra = false;
#else
        const bool barra = caminho.contains(QLatin1Char('\\'));
#endif
        if (quebra || barra) {
            definirErro(msgNomeInvalido, caminho);
            return encerrarSemFim();
        }
    }
    m_numeroArquivos = int(lista.size());
    informarProgresso(QString(), 0);
    if (!m_continuar)
        return encerrarSemFim();
    if (m_capacidade > 0 && !pedirDisco(1)) {
        m_continuar = false;
        return encerrarSemFim();
    }
    const QByteArray textoLista = montarLista(lista);

    m_volumes = std::make_unique<Volumes>();
    m_volumes->fluxo = fluxo;
    m_compressor = std::make_unique<CompressorParalelo>(NivelZlib(m_compressionLevel), m_nucleos);
    // One chunk per batch on one core; on several, enough chunks per core that the end of a batch idles little.
    const int porLote = m_compressor->Nucleos() > 1 ? 16 * m_compressor->Nucleos() : 1;
    for (std::vector<PedacoLote>& lote : m_lotes) {
        lote.resize(size_t(porLote));
        for (PedacoLote& p : lote) {
            p.bruto.resize(TamanhoPedaco);
            p.comprimido.resize(TamanhoPedaco);
        }
    }
    m_pedacosNoVolume = 0;
    if (!fluxo && !m_volumes->abrirParte(nomeCompleto))
        definirErro(msgCriarArquivo, nomeCompleto);
    const QByteArray nome = nomeCompleto.toUtf8();
    if (m_erro == 0 && !(gravarInteiro(qint32(nome.size())) && gravar(nome.constData(), nome.size()) &&
                         gravarInteiro(qint32(m_tamanhoTotal)) && gravarInteiro(m_numeroArquivos)))
        definirErro(msgCriarArquivo, nomeCompleto);
    if (m_erro == 0)
        gravarArquivos(lista, textoLista);

    bool concluido = false;
    if (m_continuar && gravarInteiro(0)) {
        // What the file still buffers must reach the disk before the archive is put in place.
        if (auto* arquivo = qobject_cast<QFileDevice*>(&m_volumes->atual()); !fluxo && arquivo && !arquivo->flush())
            verificarDiscoCheio();
        concluido = fluxo ? true : m_erro == 0 && m_volumes->confirmar();
        if (!concluido)
            definirErro(msgCriarArquivo, nomeCompleto);
    } else if (m_continuar) {
        definirErro(msgCriarArquivo, nomeCompleto);
    }
    m_volumes.reset();
    m_compressor.reset();
    for (std::vector<PedacoLote>& lote : m_lotes)
        lote.clear();

    informarProgresso(QString(), 100);
    exibirErro();
    if (OnFinishBackup)
        OnFinishBackup(this, nomeCompleto, m_unidade);
    m_operacao = opNone;
    return concluido;
}

bool TbsBackup::encerrarSemFim()
{
    // For runs that stop before anything is written: OnFinishBackup is not raised and no final
    // progress is sent. A plain cancellation leaves m_erro at 0 and so shows nothing.
    exibirErro();
    m_operacao = opNone;
    return false;
}

bool TbsBackup::coletar(const QStringList& especificacoes, const QString& nomeCompleto, bool anexar,
                        QStringList& lista)
{
    ColetorArquivos coletor(nomeCompleto, [this](const QFileInfo& arquivo) {
        bool acao = true;
        if (OnFindFiles) {
            const quint32 data = DataHoraDos(arquivo.lastModified());
            OnFindFiles(this, QDir::cleanPath(arquivo.absoluteFilePath()), TextoDataDos(data), TextoHoraDos(data),
                        arquivo.size(), acao);
        }
        return acao;
    });
    // Appending takes only the paths from the old list. The files are read again from disk into a
    // new archive, so one that no longer exists there and has no substitute drops out of the
    // archive.
    if (anexar) {
        QFile anterior(nomeCompleto);
        const auto adicionar = [&coletor](const LinhaLista& l) { coletor.AdicionarCaminho(l.caminho); };
        if (!anterior.open(QIODevice::ReadOnly) || !lerLista(anterior, adicionar)) {
            // Rewriting an archive that cannot be read would lose what it holds.
            definirErro(msgLerArquivo, nomeCompleto);
            return false;
        }
        // The old header's figures are not this backup's.
        m_tamanhoTotal = 0;
        m_numeroArquivos = 0;
    }
    for (const QString& especificacao : especificacoes)
        coletor.Coletar(especificacao);
    lista = coletor.Lista();
    return true;
}

QByteArray TbsBackup::montarLista(const QStringList& lista)
{
    QByteArray texto;
    m_tamanhosListados.clear();
    for (const QString& caminho : lista) {
        const QFileInfo info(origemDe(caminho));
        if (!info.isFile())
            continue;
        m_tamanhosListados.insert(caminho, info.size());
        m_tamanhoTotal += info.size();
        if (FileEntry() == feCreate) {
            texto += caminho.toUtf8() + '\t' + QByteArray::number(qint32(DataHoraDos(info.lastModified()))) + '=' +
                     QByteArray::number(info.size()) + "\r\n";
        }
    }
    m_tamanhoTotal += texto.size();
    m_totalBackup = m_tamanhoTotal;
    return texto;
}

void TbsBackup::gravarArquivos(const QStringList& lista, const QByteArray& textoLista)
{
    if (FileEntry() == feCreate) {
        QBuffer buffer;
        buffer.setData(textoLista);
        buffer.open(QIODevice::ReadOnly);
        m_arquivoAtual = QLatin1String(NomeListaEntradas);
        gravarEntrada(m_arquivoAtual, DataHoraDos(QDateTime::currentDateTime()), buffer, textoLista.size());
    }
    for (qsizetype i = 0; i < lista.size();) {
        if (!m_continuar)
            return;
        if (const qsizetype seguinte = gravarMiudos(lista, i); seguinte != i) {
            i = seguinte;
            continue;
        }
        const QString& caminho = lista[i++];
        const QFileInfo info(origemDe(caminho));
        const auto listado = m_tamanhosListados.constFind(caminho);
        // A file that appeared after the list was made has no line, and one that grew stores what the line says.
        if (!info.isFile() || listado == m_tamanhosListados.constEnd())
            continue;
        m_arquivoAtual = caminho;
        QFile arquivo(info.filePath());
        if (!arquivo.open(QIODevice::ReadOnly)) {
            definirErro(msgLerArquivoAtual, caminho);
            return;
        }
        gravarEntrada(caminho, DataHoraDos(info.lastModified()), arquivo, *listado);
        if (m_continuar)
            ++m_arquivosProcessados;
    }
}

// Writes the run of small files that starts at `inicio` (none when that file is large), reading the next group while
// the pool deflates the current one. Returns the index after what it wrote or skipped.
qsizetype TbsBackup::gravarMiudos(const QStringList& lista, qsizetype inicio)
{
    int pedacos = 0;
    qsizetype proximo = lerGrupo(lista, inicio, 0, pedacos);
    if (m_grupo[0].empty())
        return proximo;
    int atual = 0;
    m_compressor->Iniciar(m_lotes[0], pedacos);
    for (;;) {
        int pedacosSeguinte = 0;
        const qsizetype depois = m_continuar ? lerGrupo(lista, proximo, 1 - atual, pedacosSeguinte) : proximo;
        m_compressor->Concluir();
        const bool haSeguinte = !m_grupo[1 - atual].empty();
        if (haSeguinte)
            m_compressor->Iniciar(m_lotes[1 - atual], pedacosSeguinte);
        const bool gravou = gravarGrupo(atual);
        m_grupo[atual].clear();
        if (!gravou || !haSeguinte) {
            if (haSeguinte)
                m_compressor->Concluir();
            m_grupo[1 - atual].clear();
            return gravou ? depois : lista.size();
        }
        atual = 1 - atual;
        proximo = depois;
    }
}

// Reads consecutive small files from `inicio` into batch `lote`, as many as its chunks hold; skips, as the loop of
// gravarArquivos does, a file that is gone or has no line in the list. Stops at the first file too large to share a
// batch. Returns the index after the last file taken or skipped.
qsizetype TbsBackup::lerGrupo(const QStringList& lista, qsizetype inicio, int lote, int& pedacos)
{
    std::vector<PedacoLote>& pedacosLote = m_lotes[lote];
    std::vector<EntradaGrupo>& grupo = m_grupo[lote];
    grupo.clear();
    pedacos = 0;
    const int capacidade = int(pedacosLote.size());
    // A file of more than a quarter of a batch fills batches of its own on the per-file path.
    const qint64 maximo = qint64(qMax(1, capacidade / 4)) * TamanhoPedaco;
    qsizetype i = inicio;
    for (; i < lista.size(); ++i) {
        const QString& caminho = lista[i];
        const auto listado = m_tamanhosListados.constFind(caminho);
        const QFileInfo info(origemDe(caminho));
        if (!info.isFile() || listado == m_tamanhosListados.constEnd())
            continue;
        const qint64 tamanho = *listado;
        const int necessarios = int((tamanho + TamanhoPedaco - 1) / TamanhoPedaco);
        if (tamanho > maximo || pedacos + necessarios > capacidade)
            break;
        EntradaGrupo entrada{caminho, DataHoraDos(info.lastModified()), tamanho, pedacos, false};
        QFile arquivo(info.filePath());
        entrada.aberto = arquivo.open(QIODevice::ReadOnly);
        qint64 restantes = entrada.aberto ? tamanho : 0;
        for (int k = 0; k < necessarios; ++k) {
            PedacoLote& p = pedacosLote[size_t(pedacos + k)];
            p.tamanho = int(qMin<qint64>(TamanhoPedaco, restantes));
            p.lido = restantes > 0 && arquivo.read(p.bruto.data(), p.tamanho) == p.tamanho;
            restantes = p.lido ? restantes - p.tamanho : 0;
        }
        pedacos += necessarios;
        grupo.push_back(std::move(entrada));
    }
    return i;
}

// Writes the entries of a group whose batch has been deflated, in list order.
bool TbsBackup::gravarGrupo(int lote)
{
    for (const EntradaGrupo& entrada : m_grupo[lote]) {
        if (!m_continuar)
            return false;
        m_arquivoAtual = entrada.caminho;
        if (!entrada.aberto) {
            definirErro(msgLerArquivoAtual, entrada.caminho);
            return false;
        }
        m_preLidos = m_lotes[lote].data() + entrada.primeiro;
        m_restamPreLidos = int((entrada.tamanho + TamanhoPedaco - 1) / TamanhoPedaco);
        QBuffer semUso;
        gravarEntrada(entrada.caminho, entrada.data, semUso, entrada.tamanho);
        m_preLidos = nullptr;
        m_restamPreLidos = 0;
        if (!m_continuar || m_erro != 0)
            return false;
        ++m_arquivosProcessados;
    }
    return true;
}

void TbsBackup::gravarEntrada(const QString& nome, quint32 data, QIODevice& origem, qint64 tamanho)
{
    // An entry is name length, name, date-time and then a block. An empty file still gets
    // signature and end marker, so a one-letter name takes 4 + 1 + 4 + 4 + 4 = 17 bytes.
    const QByteArray bytes = nome.toUtf8();
    if (!(gravarInteiro(qint32(bytes.size())) && gravar(bytes.constData(), bytes.size()) &&
          gravarInteiro(qint32(data)))) {
        definirErro(msgCriarArquivo, FullArchiveName());
        return;
    }
    qint64 restantes = tamanho;
    m_naoLidos = tamanho;
    m_quantos[0] = m_quantos[1] = 0;
    m_proximoPedaco = 0;
    // gravarBloco also returns true when the volume is full. Bytes left over with the run still
    // active mean that the rest goes into a new block on the next volume.
    while (gravarBloco(origem, restantes) && restantes > 0 && m_continuar) {
        if (!trocarVolume())
            break;
    }
    encerrarLotes();
}

// Reads the next chunks of the file into the batch; a short read ends the batch with a chunk marked unread.
int TbsBackup::lerLote(QIODevice& origem, std::vector<PedacoLote>& lote)
{
    int n = 0;
    while (n < int(lote.size()) && m_naoLidos > 0) {
        PedacoLote& p = lote[size_t(n++)];
        // A file of two and a half chunks yields two full chunks and a half one. m_naoLidos counts
        // what is still to be read and runs ahead of gravarBloco's restantes, which counts what is
        // still to be written.
        p.tamanho = int(qMin<qint64>(TamanhoPedaco, m_naoLidos));
        p.lido = origem.read(p.bruto.data(), p.tamanho) == p.tamanho;
        m_naoLidos = p.lido ? m_naoLidos - p.tamanho : 0;
    }
    return n;
}

// The next chunk in file order, deflated. While one batch is written the next one is deflated.
PedacoLote* TbsBackup::proximoPedaco(QIODevice& origem)
{
    if (m_preLidos) {
        if (m_restamPreLidos == 0)
            return nullptr;
        --m_restamPreLidos;
        return m_preLidos++;
    }
    if (m_proximoPedaco < m_quantos[m_loteAtual])
        return &m_lotes[m_loteAtual][size_t(m_proximoPedaco++)];
    const int seguinte = 1 - m_loteAtual;
    if (!m_loteEmCurso) {
        m_quantos[seguinte] = lerLote(origem, m_lotes[seguinte]);
        if (m_quantos[seguinte] == 0)
            return nullptr;
        m_compressor->Iniciar(m_lotes[seguinte], m_quantos[seguinte]);
    }
    m_compressor->Concluir();
    m_loteEmCurso = false;
    m_loteAtual = seguinte;
    m_proximoPedaco = 0;
    const int depois = 1 - m_loteAtual;
    m_quantos[depois] = lerLote(origem, m_lotes[depois]);
    if (m_quantos[depois] > 0) {
        m_compressor->Iniciar(m_lotes[depois], m_quantos[depois]);
        m_loteEmCurso = true;
    }
    return &m_lotes[m_loteAtual][size_t(m_proximoPedaco++)];
}

// Waits for a batch still being deflated, so that nothing touches the buffers after the file is done.
void TbsBackup::encerrarLotes()
{
    if (m_loteEmCurso)
        m_compressor->Concluir();
    m_loteEmCurso = false;
    // m_loteAtual can stay at either index: with both counts at zero, the next file begins by
    // filling the other batch.
    m_quantos[0] = m_quantos[1] = 0;
    m_proximoPedaco = 0;
}

bool TbsBackup::gravarBloco(QIODevice& origem, qint64& restantes)
{
    // A block is the signature, chunks each led by a length, and a zero length. Every volume that
    // continues a file opens with such a block, so the signature is repeated there.
    if (!gravar(Assinatura, 4)) {
        definirErro(msgCriarArquivo, FullArchiveName());
        return false;
    }
    m_bytesGravados += 4;
    while (restantes > 0 && m_continuar) {
        // The volume is full; every volume still takes at least one chunk, so small capacities end.
        if (m_capacidade > 0 && m_pedacosNoVolume > 0 && m_volumes->atual().pos() >= m_capacidade - MargemVolume)
            break;
        const PedacoLote* pedaco = proximoPedaco(origem);
        if (!pedaco || !pedaco->lido) {
            definirErro(msgLerArquivoAtual, m_arquivoAtual);
            return false;
        }
        const int n = pedaco->tamanho;
        const int comprimido = pedaco->resultado;
        if (comprimido < 0) {
            definirErro(msgCompressao, QString());
            return false;
        }
        // The sign of the length tells the reader how the chunk is stored: 300 bytes deflated to
        // 120 are written as 120 and those bytes, while 300 bytes kept raw are written as -300 and
        // the originals.
        const bool ok = comprimido > 0 ? gravarInteiro(comprimido) && gravar(pedaco->comprimido.constData(), comprimido)
                                       : gravarInteiro(-n) && gravar(pedaco->bruto.constData(), n);
        if (!ok) {
            definirErro(msgCriarArquivo, FullArchiveName());
            return false;
        }
        m_bytesGravados += 4 + (comprimido > 0 ? comprimido : n);
        m_bytesProcessados += n;
        // restantes and m_bytesProcessados advance by the raw size, while m_bytesGravados advances
        // by what was stored plus the 4-byte length.
        restantes -= n;
        ++m_pedacosNoVolume;
        processarEventos();
        informarProgresso(m_arquivoAtual, percentualAtual());
    }
    if (!gravarInteiro(0)) {
        definirErro(msgCriarArquivo, FullArchiveName());
        return false;
    }
    m_bytesGravados += 4;
    return true;
}

bool TbsBackup::trocarVolume()
{
    const QString nomeCompleto = FullArchiveName();
    if (m_disco >= UltimoDisco) {
        definirErro(msgCriarArquivo, nomeCompleto);
        return false;
    }
    ++m_disco;
    // The marker is an entry with a name but no date or block. The next volume has no header and
    // starts directly with the block that continues the file.
    const QByteArray troca = NomeTrocaDisco(m_disco).toLatin1();
    // The volume is closed before the next disk is requested, so that a failed write surfaces
    // while this volume is still the current one.
    if (!(gravarInteiro(qint32(troca.size())) && gravar(troca.constData(), troca.size()) &&
          m_volumes->partes.back()->Fechar())) {
        definirErro(msgCriarArquivo, nomeCompleto);
        return false;
    }
    if (!pedirDisco(m_disco)) {
        m_continuar = false;
        return false;
    }
    const QString parte = NomeParte(nomeCompleto, m_disco);
    if (!m_volumes->abrirParte(parte)) {
        definirErro(msgCriarArquivo, parte);
        return false;
    }
    m_pedacosNoVolume = 0;
    return true;
}

bool TbsBackup::gravar(const void* dados, qint64 tamanho)
{
    if (m_volumes->atual().write(static_cast<const char*>(dados), tamanho) == tamanho)
        return true;
    // Must run before the caller reports its general error: the first error recorded wins, so a
    // full disk is named as such.
    verificarDiscoCheio();
    return false;
}

bool TbsBackup::gravarInteiro(qint32 valor)
{
    if (GravarInteiro(m_volumes->atual(), valor))
        return true;
    verificarDiscoCheio();
    return false;
}

void TbsBackup::verificarDiscoCheio()
{
    if (m_erro != 0 || !m_volumes)
        return;
    const QIODevice& destino = m_volumes->atual();
    const auto* arquivo = qobject_cast<const QFileDevice*>(&destino);
    // A stream that is not a file has no folder of its own, so the archive's folder is examined
    // instead.
    const QString pasta = QFileInfo(arquivo ? arquivo->fileName() : FullArchiveName()).absolutePath();
    if (FaltaEspaco(destino, pasta))
        definirErro(msgDiscoCheio, QDir::toNativeSeparators(pasta));
}
