// The start of the workstation hands the report engine a builder for every report of the catalogue and puts the
// windows' print service in place.

#include "ConstrutoresRelatorio.h"
#include "RegistroJanelas.h"
#include "ServicoImpressao.h"
#include "TfdmReports.h"

#include <gtest/gtest.h>

TEST(RegistroRelatorios, APartidaDaUmConstrutorACadaRelatorioDoCatalogoEPoeAImpressaoDasJanelas)
{
    RegistrarRelatorios();
    const QList<Relatorio> listas{Relatorio::FuncoesDadosD, Relatorio::FuncoesDadosM, Relatorio::FuncoesTransacaoD,
                                  Relatorio::FuncoesTransacaoM};
    for (const DefinicaoRelatorio& d : DefinicoesRelatorios()) {
        SCOPED_TRACE(d.modelo.toStdString());
        EXPECT_TRUE(ConstrutorRegistrado(d.id));
        EXPECT_EQ(ListaRegistrada(d.id) != nullptr, listas.contains(d.id))
            << "only the function lists are drawn from their rows";
    }
    EXPECT_NE(dynamic_cast<ImpressaoJanelas*>(&Impressao()), nullptr);
}
