#pragma once
// "Preferências": the site, folders, backup reminder, phase range, child-window
// position and tab style of the settings file, on three pages.

#include "TfFormPadrao.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TfPreferencias : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfPreferencias(QWidget* pai = nullptr);

    QTabWidget* Paginas() const { return pgcPreferencias_; }

    /// "Aplicar": sets the globals, writes the settings file and closes; an unwritable file keeps the window open.
    void Aplicar();
    /// "Cancelar": closes and discards.
    void Cancelar();
    /// The folder button of a field: the chosen folder, without its trailing separator, goes into it.
    void EscolherPastaPara(QLineEdit* campo);

signals:
    /// The preferences were written; the main window re-applies its view settings.
    void aplicadas();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregar();
    void mostrarEstilo(int opcao);
    void centralizar();

    QTabWidget* pgcPreferencias_;
    QLineEdit* edtSite_;
    QLineEdit* edtPastaBackup_;
    QLineEdit* edtPastaDocumentos_;
    QSpinBox* spnDiasBackup_;
    QLineEdit* edtFasesDeAte_;
    QCheckBox* chkPosicaoFixa_;
    QButtonGroup* grpEstilo_;
    bool carregado_ = false;
};
