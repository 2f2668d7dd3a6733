#pragma once
// The global state of the run: folders, settings-file values, the current
// project and the signed-on user. One record for the whole process; only the
// operations named with each value assign it, every screen may read it.

#include "Contexto.h"

#include <QColor>
#include <QString>

struct EstadoGlobal {
    // Folders (all end with a separator, except PastaRelatorios).
    QString PastaAplicacao, ArquivoIni, PastaBaseDados, PastaBackup, PastaAjuda, PastaPerfis,
        PastaRelatorios, PastaTemp, PastaDocumentos, PastaPrivada;

    // Connection keys of the installation.
    QString ServidorIP, NomeAlias, TipoAlias, PastaRede, LetraMapeada;

    // Preferences.
    QString InfoForm = QStringLiteral("1");
    QString PosicaoFixa, VerBarraPrincipal, VerBarraAuxiliar, VerBarraLateral, VerBarraMensagens;
    QString DiasBackup, ProximoBackup, SiteInicial;

    // Project context.
    QString AplicacaoAtual, ProjetoAtual, CategoriaAtual, SituacaoAtual, ProjetoBaseAtual, SituacaoBaseAtual;

    // Signed-on user.
    QString UsuarioAtual = QStringLiteral("0");
    QString NomeUsuarioAtual, NivelAcessoAtual, StatusUsuarioAtual, PapelAtual;
    Seguranca EstadoSeguranca = Seguranca::Vazio;
    bool SinalAcesso = false; ///< a user signed on with "Entrar"

    // Program version information.
    QString VersaoArquivo, TextoDireitos, NomeProduto, VersaoProduto, DataLiberacao, Comentarios;

    int ContextoAjuda = 10;
    QString EstiloAbas;
    bool BaseReestruturada = false;

    // Palette.
    QColor CorFundoPrincipal, CorPainel, CorGrade, CorGradeAlternada, CorDestaque1, CorDestaque2, CorDestaque3;
};

/// The one instance for the whole run.
extern EstadoGlobal uGlobal;


/// The current project of the run, typed.
ContextoProjeto ContextoProjetoAtual();
/// The signed-on session of the run, typed.
SessaoUsuario SessaoAtual();

/// Fills the version texts of the program (file version, product, legal notice, release date).
void LerVersaoPrograma();
/// The folder that holds the database's files: the database folder on the embedded store; on the server store,
/// where "ServerName" names a database and not a folder, the program's "Database" folder (the server's dump of
/// a backup is written and read there).
QString PastaArquivosBase();
/// Computes every folder from the program folder and creates the missing ones.
void PrepararPastas(const QString& pastaPrograma);
/// Removes the obsolete entries and loads every keyed value of the settings file (`LerConfiguracao`), then the
/// palette.
void CarregarConfiguracao();
/// Writes the user-side keys of the settings file in their fixed order; false when the write fails.
bool GravarConfiguracao();
/// Sets the palette constants.
void DefinirCores();
/// Fixes the number, currency and date formats of the process (decimal comma, "R$ ", "dd/MM/yyyy").
void FixarFormatosRegionais();
