#pragma once
// "Arquivo de Configuração": the sections and key lines of the settings file,
// and the change of the value of an existing key.

#include "TfFormPadrao.h"

#include <memory>

class ArquivoConfiguracao;
class QLabel;
class QLineEdit;
class QListWidget;

class TfConfig : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfConfig(QWidget* pai = nullptr);
    ~TfConfig() override;

    QListWidget* Secoes() const { return lstSecoes_; }
    QListWidget* Chaves() const { return lstChaves_; }

    /// Reads the file and lists its sections; "Erro na leitura do arquivo" when it cannot be read.
    void Carregar();
    /// "Salvar": writes "Valor atual" under the current section and key, then shows the section again.
    void Salvar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostrarSecao(const QString& secao);
    void mostrarLinha(const QString& linha);

    std::unique_ptr<ArquivoConfiguracao> arquivo_;
    QLabel* lblArquivo_;
    QListWidget* lstSecoes_;
    QListWidget* lstChaves_;
    QLineEdit* edtSecao_;
    QLineEdit* edtChave_;
    QLineEdit* edtValor_;
    bool carregado_ = false;
};
