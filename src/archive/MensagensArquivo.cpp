/*
 * Turns a message code into text by searching one constant table, and builds the summary of a
 * restore from its counters. A new code needs a row with both texts, because a code without one
 * yields an empty string. The summary exists in Portuguese alone and does not go through the
 * table.
 */
#include "MensagensArquivo.h"

#include "TbsBackupRestauracao.h"

namespace {
// Both texts of a row must agree on whether they hold "%s", since the same argument is put into
// whichever one is chosen.
struct Mensagem {
    int codigo;
    const char* portugues;
    const char* ingles;
};

// Codes may share a text in one language and differ in the other: msgCriarArquivo and
// msgCriarLista read the same in Portuguese, while in English one says archive and the other file.
const Mensagem Tabela[] = {
    {msgCriarArquivo, "Erro ao criar o arquivo %s", "Cannot create archive %s"},
    {msgLerArquivo, "Erro ao ler o arquivo %s", "Cannot read archive %s"},
    {msgCriarLista, "Erro ao criar o arquivo %s", "Cannot create file %s"},
    {msgLerLista, "Erro ao ler o arquivo %s", "Cannot read file %s"},
    {msgLerArquivoAtual, "Erro ao ler o arquivo %s", "Cannot read file %s"},
    {msgCompressao, "Erro na compressão", "Compression error"},
    {msgAssinatura, "Assinatura %s não encontrada.", "Signature %s not found."},
    {msgInserirDisco, "Coloque o disquete n. %s e tecle <Enter>", "Please insert disk # %s and click <OK>"},
    {msgCaminhoInvalido, "Caminho inválido no arquivo de backup: %s", "Invalid path in archive: %s"},
    {msgDiscoCheio, "Disco cheio: não há espaço para gravar em %s. Libere espaço nessa pasta ou escolha outro destino.",
     "Disk full: no space left to write in %s. Free some space there or choose another destination."},
    {msgForaDaLista,
     "O arquivo %s guardado no backup não consta da lista de entradas: o backup foi alterado ou está danificado, e a "
     "restauração parou sem gravá-lo.",
     "File %s stored in the archive is not in its entry list: the archive was altered or is damaged, and the restore "
     "stopped without writing it."},
    {msgTamanhoDiferente,
     "O arquivo %s guardado no backup não tem o tamanho que a lista de entradas declara: o backup foi alterado ou está "
     "danificado, e a restauração parou sem gravá-lo.",
     "File %s stored in the archive does not have the size its entry list declares: the archive was altered or is "
     "damaged, and the restore stopped without writing it."},
    {msgEspacoInsuficiente,
     "Espaço insuficiente em %s para o que o backup declara. Libere espaço nessa pasta ou escolha outro destino.",
     "Not enough space in %s for what the archive declares. Free some space there or choose another destination."},
    {msgLinkNoDestino,
     "O caminho %s passa por um link simbólico dentro da pasta de destino; nada foi gravado através dele.",
     "Path %s goes through a symbolic link inside the target folder; nothing was written through it."},
    {msgNomeInvalido,
     "O nome do arquivo %s tem uma quebra de linha ou uma barra invertida, que o backup não guarda fielmente; "
     "renomeie o arquivo ou deixe-o fora do backup. Nada foi gravado.",
     "File name %s holds a line break or a backslash, which the archive cannot store faithfully; rename the file or "
     "leave it out. Nothing was written."},
};
} // namespace

QString MensagemArquivo(int codigo, TZLanguage idioma, const QString& argumento)
{
    for (const Mensagem& m : Tabela) {
        // The first row with the code wins, so a second row for the same code would never be
        // reached.
        if (m.codigo != codigo)
            continue;
        // Portuguese is the fallback for every language value other than lgEnglish.
        QString texto = QString::fromUtf8(idioma == lgEnglish ? m.ingles : m.portugues);
        // The argument goes in literally, so a path holding "%1" stays intact; a text without
        // "%s", such as that of msgCompressao, ignores it.
        return texto.replace(QLatin1String("%s"), argumento);
    }
    return QString();
}

QString TextoContagemRestauracao(const ContagemRestauracao& contagem, const QString& rotulo)
{
    // Each arg() fills the lowest-numbered marker left, so the calls must follow the order %1 to
    // %4. The label goes in first and must not itself hold "%" and a digit, which a later call
    // would take for a marker.
    return QStringLiteral("Total de arquivos %1: %2\nArquivos sobrescritos: %3\nArquivos ignorados pela regra de sobrescrita: %4")
        .arg(rotulo)
        .arg(contagem.restaurados)
        .arg(contagem.sobrescritos)
        .arg(contagem.ignorados);
}
