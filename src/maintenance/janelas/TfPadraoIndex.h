#pragma once
// The generic index window: a list of the database's tables, a log, the
// regeneration of every index of the chosen tables ("Indexar") and the font of
// the list and the log, kept in the settings file. TfIndexar adds the restore.

#include "FonteConfigurada.h"
#include "TfFormPadrao.h"

#include <QColor>
#include <QFont>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QToolBar;
class TfdmApf;

/// The font settings of the index window ("Index FontName" ... in section "SETTINGS").
using FonteIndice = FonteConfigurada;
/// Reads the four keys of the settings file.
inline FonteIndice LerFonteIndice(const QString& arquivoIni) { return LerFonteConfigurada(arquivoIni, QStringLiteral("Index")); }
/// Writes the four keys; false when the file cannot be written.
inline bool GravarFonteIndice(const QString& arquivoIni, const FonteIndice& fonte)
{
    return GravarFonteConfigurada(arquivoIni, QStringLiteral("Index"), fonte);
}

class TfPadraoIndex : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfPadraoIndex(QWidget* pai = nullptr);
    /// The database whose tables are listed and rebuilt (the connection name, "dbnApf"); set before showing.
    void DefinirBaseIndices(const QString& nomeBase) { nomeBase_ = nomeBase; }
    /// The connection it works on (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// "Marcar todas" / "Desmarcar todas".
    void MarcarTodas();
    /// "Indexar": regenerates every index of each selected table.
    void Indexar();
    /// "Alterar fonte": the font dialog.
    void AlterarFonte();
    /// Applies a chosen font and colour to the list and the log; the window remembers that the font changed.
    void AplicarFonte(const QFont& font, const QColor& cor);

    QListWidget* Tabelas() const { return lstTabelas_; }
    QPlainTextEdit* Log() const { return mmoLog_; }
    QAction* AcaoMarcar() const { return actMarcar_; }
    QAction* AcaoIndexar() const { return actIndexar_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;
    /// Adds an action that works on the selected tables after "Indexar"; it is enabled and disabled with it.
    QAction* AcrescentarAcaoTabelas(const char* icone, const QString& dica, const char* nome);
    /// Runs an operation over the selected tables in list order, logging between the start and end lines.
    void executar(const QString& inicio, const QString& fim, QString (*operacao)(TfdmApf&, const QString&));

private:
    void preencher();
    void carregarFonte();
    void aplicar(const QFont& font, const QColor& cor);
    void habilitar(bool sim);
    void aoSelecionar();

    TfdmApf* dm_;
    QString nomeBase_;
    QToolBar* barra_;
    QListWidget* lstTabelas_;
    QPlainTextEdit* mmoLog_;
    QAction* actMarcar_;
    QAction* actIndexar_;
    QList<QAction*> acoesTabelas_;
    QAction* actFonte_;
    QAction* actSair_;
    QColor cor_;
    bool fonteAlterada_ = false;
    bool preenchida_ = false;
};
