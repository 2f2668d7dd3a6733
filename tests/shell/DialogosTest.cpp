/*
 * Checks the yes/no question box, both as built by CriarConfirmacao and as answered through
 * Confirmar, and the Portuguese name of a folder once the translations are installed.
 */
#include "Dialogos.h"
#include "Traducoes.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Confirmar, BotaoPadraoConformeOPedido)
{
    // Case is ignored for "yes" alone; whatever else is asked for, even "sim" or an empty text,
    // leaves No as the default.
    struct Caso {
        const char* padrao;
        QMessageBox::StandardButton esperado;
    } casos[] = {{"Yes", QMessageBox::Yes}, {"YES", QMessageBox::Yes}, {"yes", QMessageBox::Yes},
                 {"no", QMessageBox::No},   {"No", QMessageBox::No},    {"", QMessageBox::No},
                 {"sim", QMessageBox::No}};
    for (const auto& c : casos) {
        std::unique_ptr<QMessageBox> caixa(CriarConfirmacao("Confirma?", c.padrao));
        EXPECT_EQ(caixa->icon(), QMessageBox::Question);
        EXPECT_EQ(caixa->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(caixa->defaultButton(), caixa->button(c.esperado)) << c.padrao;
    }
}

TEST(Confirmar, DevolveVerdadeiroSoParaSim)
{
    for (const bool sim : {true, false}) {
        // Queued before the call because Confirmar blocks until the box is answered; the timer
        // fires inside the box's own event loop, when it is the active modal widget, and clicks
        // for the user.
        QTimer::singleShot(0, [sim] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caixa, nullptr);
            caixa->button(sim ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(Confirmar("Excluir o registro?", "no"), sim);
    }
}

} // namespace

// The file dialog's list names the kind of each entry in Portuguese, a folder among them.
TEST(Traducoes, TipoDaPastaNoDialogoDeArquivos)
{
    ASSERT_TRUE(InstalarTraducoes());
    QTemporaryDir dir;
    QAbstractFileIconProvider tipos;
    EXPECT_EQ(tipos.type(QFileInfo(dir.path())), QStringLiteral("Pasta"));
}
