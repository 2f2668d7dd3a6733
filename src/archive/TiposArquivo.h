#pragma once
// Settings, operations and messages of the archive component, in the names its callers use.

enum TZBackupOption { boFull, boAppend };
enum TZRestoreOption { roOverride, roUpdate, roNoOverwrite, roNewer, roExistingNewer };
enum TbsCompressionLevel { clNone, clFastest, clDefault, clMaximum };
enum TZLanguage { lgPortuguese, lgEnglish };
enum TZFileEntry { feCreate, feNoCreate };
enum TZRestorePath { rpOriginal, rpRelative, rpAbsolute };
enum TZOperation { opNone, opBackup, opRestore };

/// Which reader the component carries: the workstation's, or the self-extractor's that also
/// accepts the older block signature "EC2" and entry-list name "FILE:LIST".
enum class VarianteLeitor { Estacao, Extrator };

/// Message codes of the component; from 108 on they are ours (a stored name that would leave the target folder, a full
/// disk, a stored file its entry list does not name or whose size differs, a target without room for what the list
/// declares, a link inside the target folder, a file name the format cannot store faithfully).
enum CodigoMensagemArquivo {
    msgCriarArquivo = 100,
    msgLerArquivo = 101,
    msgCriarLista = 102,
    msgLerLista = 103,
    msgLerArquivoAtual = 104,
    msgCompressao = 105,
    msgAssinatura = 106,
    msgInserirDisco = 107,
    msgCaminhoInvalido = 108,
    msgDiscoCheio = 109,
    msgForaDaLista = 110,
    msgTamanhoDiferente = 111,
    msgEspacoInsuficiente = 112,
    msgLinkNoDestino = 113,
    msgNomeInvalido = 114,
};
