// The message-box helper of the window tests holds a test to the boxes it expects.

#include "ApoioJanelas.h"
#include "VigiaModais.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(RespostaCaixasTest, RespondeAsPerguntasNaOrdemEFechaOsAvisos)
{
    RespostaCaixas caixas;
    // One answer is enough for two boxes: the question takes it, and the notice that follows
    // closes with its only button.
    caixas.proximas({QMessageBox::No});
    EXPECT_EQ(QMessageBox::question(nullptr, "Medirix", "Excluir o registro?"), QMessageBox::No);
    QMessageBox::information(nullptr, "Medirix", "Registro gravado.");
    EXPECT_EQ(caixas.textos, (QStringList{"Excluir o registro?", "Registro gravado."}));
}

TEST(RespostaCaixasTest, RespostaNaoUsadaReprovaOTeste)
{
    // The helper lives inside the statement because its destructor reports the failure, and the
    // macro catches only what is raised within it.
    EXPECT_NONFATAL_FAILURE(
        {
            RespostaCaixas caixas;
            caixas.proximas({QMessageBox::Yes});
        },
        "Resposta de caixa de mensagem não usada");
}

TEST(RespostaCaixasTest, PerguntaInesperadaReprovaOTeste)
{
    // With nothing queued the box is still closed after the failure, so question() returns.
    EXPECT_NONFATAL_FAILURE(
        {
            RespostaCaixas caixas;
            QMessageBox::question(nullptr, "Medirix", "Substituir o arquivo?");
        },
        "Pergunta inesperada: \"Substituir o arquivo?\"");
}

// A notice between the queued answer and its question is closed with its own button and leaves the answer; an
// answer queued for the notice (its own button) is taken by it.
TEST(RespostaCaixasTest, AvisoNaoGastaARespostaDeUmaPergunta)
{
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::No});
    QMessageBox::information(nullptr, "Medirix", "Registro gravado.");
    EXPECT_EQ(QMessageBox::question(nullptr, "Medirix", "Excluir o registro?"), QMessageBox::No);
    caixas.proximas({QMessageBox::Ok, QMessageBox::Yes});
    QMessageBox::warning(nullptr, "Medirix", "Campo obrigatório.");
    EXPECT_EQ(QMessageBox::question(nullptr, "Medirix", "Gravar?"), QMessageBox::Yes);
    EXPECT_EQ(caixas.textos, (QStringList{"Registro gravado.", "Excluir o registro?", "Campo obrigatório.", "Gravar?"}));
}

// Short ceilings for the watch of the test main while a test of it runs.
struct PrazosCurtos {
    PrazosCurtos() { DefinirPrazosModais(300, 600); }
    ~PrazosCurtos() { DefinirPrazosModais(10000, 120000); }
};

TEST(VigiaModaisTest, CaixaSemAjudanteReprovaEFecha)
{
    const PrazosCurtos prazos;
    EXPECT_NONFATAL_FAILURE(QMessageBox::information(nullptr, "Medirix", "Ninguém responde."),
                            "Caixa de mensagem sem resposta");
}

TEST(VigiaModaisTest, DialogoQueNaoECaixaReprovaEFecha)
{
    const PrazosCurtos prazos;
    RespostaCaixas caixas;
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Escolher"));
    int resultado = -1;
    EXPECT_NONFATAL_FAILURE(resultado = dialogo.exec(), "Janela modal sem resposta: QDialog \"Escolher\"");
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_TRUE(caixas.textos.isEmpty());
}

} // namespace
