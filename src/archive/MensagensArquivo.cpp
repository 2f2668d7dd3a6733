/*
 * Finds the text of an archive message by its code in a fixed bilingual table, and formats the
 * summary of a restore. Neither function keeps state, so they can be called in whatever order.
 */
#include "MensagensArquivo.h"

#include "TbsBackupRestauracao.h"

namespace {
struct Mensagem {
    int codigo;
    const char* portugues;
    const char* ingles;
};

// The lookup stops at the first match, so a code must not appear twice. A %s in one language needs
// its twin in the other, or the argument is lost there.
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
};
} // namespace

QString MensagemArquivo(int codigo, TZLanguage idioma, const QString& argumento)
{
    for (const Mensagem& m : Tabela) {
        if (m.codigo != codigo)
            continue;
        // Languages other than lgEnglish get the Portuguese text; a row without %s ignores the
        // argument.
        QString texto = QString::fromUtf8(idioma == lgEnglish ? m.ingles : m.portugues);
        return texto.replace(QLatin1String("%s"), argumento);
    }
    return QString();
}

QString TextoContagemRestauracao(const ContagemRestauracao& contagem, const QString& rotulo)
{
    // Each arg call fills the lowest marker still left, so the order of the calls must follow the
    // order of the markers.
    return QStringLiteral("Total de arquivos %1: %2\nArquivos sobrescritos: %3\nArquivos ignorados pela regra de sobrescrita: %4")
        .arg(rotulo)
        .arg(contagem.restaurados)
        .arg(contagem.sobrescritos)
        .arg(contagem.ignorados);
}
