/*
 * Copies the base program into an unfinished file, has the backup component write the archive
 * right behind it, then adds the program's length and renames the result into place. All three
 * steps write in sequence through one open device, so their order is the file's layout. An early
 * return leaves the unfinished file to the destructor of GravacaoSegura, which removes it.
 */
#include "GeradorAutoExtrator.h"

#include "FormatoArquivo.h"
#include "GravacaoSegura.h"
#include "TbsBackup.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool Falhar(QString* erro, const QString& mensagem)
{
    if (erro)
        *erro = mensagem;
    return false;
}

bool CopiarPrograma(QFile& origem, QIODevice& destino)
{
    QByteArray bloco;
    // An empty block means either the end or a failed read, so error() decides after the loop: 2.5
    // MiB arrives as 1, 1 and 0.5 MiB, then an empty block.
    while (!(bloco = origem.read(1 << 20)).isEmpty())
        if (destino.write(bloco) != bloco.size())
            return false;
    return origem.error() == QFileDevice::NoError;
}
// Writes the archive into the output; the output's own unfinished file is never collected.
bool GravarArquivo(TbsBackup& componente, GravacaoSegura& gravacao, const QStringList& especificacoes)
{
    const TbsBackup::EventoArquivoEncontrado anterior = componente.OnFindFiles;
    const QString provisorio = QDir::cleanPath(QFileInfo(gravacao.Dispositivo().fileName()).absoluteFilePath());
    // Replaces the caller's handler for this run and passes every other file on to it; the lambda
    // captures locals by reference, so it must be taken out before the function returns.
    componente.OnFindFiles = [&](TbsBackup* Sender, const QString& CurrentFile, const QString& FileDate,
                                 const QString& FileTime, qint64 FileSize, bool& Action) {
        if (CurrentFile == provisorio)
            Action = false;
        else if (anterior)
            anterior(Sender, CurrentFile, FileDate, FileTime, FileSize, Action);
    };
    const bool gravado = componente.BackupToStream(especificacoes, &gravacao.Dispositivo());
    componente.OnFindFiles = anterior;
    return gravado;
}
} // namespace

bool GerarAutoExtrator(TbsBackup& componente, const QString& programaBase, const QString& saida,
                       const QStringList& especificacoes, QString* erro)
{
    QFile programa(programaBase);
    if (!programa.open(QIODevice::ReadOnly))
        return Falhar(erro, QStringLiteral("Programa auto-extrator não encontrado: %1").arg(programaBase));
    const qint64 tamanhoPrograma = programa.size();
    // The length is stored as a signed 32-bit integer, which holds at most 2147483647.
    if (tamanhoPrograma > 0x7fffffff)
        return Falhar(erro, QStringLiteral("Programa auto-extrator inválido: %1").arg(programaBase));
    GravacaoSegura gravacao(saida);
    gravacao.TornarPrivado();
    if (!gravacao.Abrir() || !CopiarPrograma(programa, gravacao.Dispositivo()))
        return Falhar(erro, QStringLiteral("Erro ao criar o arquivo %1").arg(saida));
    const QFileInfo info(saida);
    componente.SetArchiveName(info.fileName());
    componente.SetArchivePath(info.absolutePath());
    if (!GravarArquivo(componente, gravacao, especificacoes))
        return Falhar(erro, QString());
    // The length must be the last thing written before the rename; 300000 bytes, for instance, end
    // the file as E0 93 04 00.
    if (!formato::GravarInteiro(gravacao.Dispositivo(), qint32(tamanhoPrograma)) || !gravacao.Confirmar())
        return Falhar(erro, QStringLiteral("Erro ao criar o arquivo %1").arg(saida));
    // Runnable by its owner alone: the archive inside holds the access tables.
    QFile::setPermissions(saida, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    return true;
}
