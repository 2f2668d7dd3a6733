// The message-box helper of the window tests holds a test to the boxes it expects.

#include "ApoioJanelas.h"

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

} // namespace
