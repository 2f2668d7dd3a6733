// "Registrar Realizado" and "Calibrar Ambiente" driven as a user would: actuals typed and refused, the calibration
// shown as calibrate --json gives it, applied after the confirmation, and the estimation window's warning outside
// the calibrated sizes.

#include "Calibracao.h"
#include "ComandosCli.h"
#include "ExecucaoComando.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "Projetos.h"
#include "Realizado.h"
#include "RegrasContagem.h"
#include "TfAmbienteCalibrar.h"
#include "TfCustoProjetoEstimar.h"
#include "TfRealizadoRegistrar.h"
#include "TfVisualizarRelatorio.h"
#include "Utilitarios.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Base of the window tests, working on a real test database. montar() has to run before
// registrar(), which opens the window on project "D" of an application and picks environment 10.
// registrar() leaves the actuals saved, so a test builds its calibration sample with one call per
// application.
class JanelasCalibracao : public ProjetoDeTeste {
protected:
    // Applications A1..A3, each with a development project "D" of `arquivos` files of 7 points, and the
    // environment 10 (16 h/pf, no lines per point).
    void montar()
    {
        // The productivity is the inverse of the effort: 1 / 16 = 0.0625. SLOC 0 is what later
        // leaves coeficiente_esforco without a value.
        dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                             "VALUES (10, 'Java', 16, 0.0625, 0)");
        for (int i = 1; i <= 3; ++i) {
            const QString app = QStringLiteral("A%1").arg(i);
            Aplicacao a{app, "Aplicação " + app, "Gestor", QString(), QString(), QDate()};
            SalvarAplicacao(dm(), a, true);
            Projeto p{app, "D", "Projeto D", Codigos::Desenvolvimento, QDate(), QDate(), QString()};
            SalvarProjeto(dm(), p, true);
            // The sizes must differ for the calibration to have a range: A1 gets 2 files (14
            // points), A2 gets 3 (21) and A3 gets 4 (28).
            for (int k = 0; k < i + 1; ++k) {
                Funcao f = NovaFuncao(NaturezaFuncao::Dados, Codigos::Desenvolvimento, app, "D", Codigos::ALI);
                f.descricao = QStringLiteral("Arquivo %1").arg(k);
                f.contagem = 1;
                f.itensDados = 10;
                SalvarFuncao(dm(), Codigos::Desenvolvimento, f, true);
            }
        }
    }
    // Finds a child at any depth by its object name. A control of another type than T gives null
    // just as an unknown name does, and the failure then shows the name.
    template <typename T>
    T* campo(QWidget& j, const char* nome)
    {
        T* c = j.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    void digitar(QWidget& j, const char* nome, const QString& texto)
    {
        QLineEdit* e = campo<QLineEdit>(j, nome);
        e->setFocus();
        // The window may open with the field filled in; with everything selected, the first key
        // replaces the old text instead of adding to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Types the actuals of a project in the window and saves them.
    void registrar(const QString& app, const QString& horas, const QString& meses, const QString& equipe = "4")
    {
        TfRealizadoRegistrar j(app, "D");
        j.show();
        QComboBox* ambiente = campo<QComboBox>(j, "cbxAmbiente");
        // Chosen by the code kept as item data, so the position of the environment in the list
        // does not matter.
        ambiente->setCurrentIndex(ambiente->findData(10));
        digitar(j, "edtHoras", horas);
        digitar(j, "edtMeses", meses);
        digitar(j, "edtEquipe", equipe);
        // Clicking the button covers its connection as well as the saving; the label checked next
        // is the only sign of success the window gives here.
        campo<QPushButton>(j, "btnSalvar")->click();
        EXPECT_EQ(campo<QLabel>(j, "lblSituacao")->text(), "Realizado registrado.") << app.toStdString();
    }
};

} // namespace

TEST_F(JanelasCalibracao, RegistrarRealizadoGravaERecusaOQueNaoENumero)
{
    montar();
    registrar("A1", "250,5", "3,5");
    std::optional<Realizado> r = LerRealizado(dm(), "A1", "D");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ambiente, 10);
    EXPECT_DOUBLE_EQ(r->horas, 250.5);
    EXPECT_DOUBLE_EQ(r->meses, 3.5);
    // registrar() never touches the days, so 19 is the value the window itself supplied.
    EXPECT_DOUBLE_EQ(r->diasMes, 19);
    EXPECT_EQ(r->equipe, 4);

    // Opened again, the window shows what was saved.
    TfRealizadoRegistrar j("A1", "D");
    EXPECT_EQ(campo<QLineEdit>(j, "edtHoras")->text(), "250,50");
    EXPECT_EQ(campo<QComboBox>(j, "cbxAmbiente")->currentData().toInt(), 10);
    EXPECT_EQ(campo<QComboBox>(j, "cbxDias")->currentText(), "19");

    // One bad field per row, with the exact message expected. "1e309" is well formed but beyond
    // the range of a double (about 1.8e308), so it is refused as no number; "2,5" is a number, but
    // the team has to be a whole one.
    const struct {
        const char* campo;
        const char* texto;
        const char* mensagem;
    } recusas[] = {
        {"edtHoras", "1e309", "O valor de \"Horas realizadas\" não é um número: \"1e309\"."},
        {"edtHoras", "12,5%", "O valor de \"Horas realizadas\" não é um número: \"12,5%\"."},
        {"edtEquipe", "2,5", "O valor de \"Equipe máxima\" deve ser um número inteiro: \"2,5\"."},
        {"edtMeses", "0", "Os meses realizados devem ser maiores que zero."},
        {"edtFim", "32/01/2026", "Data de término inválida: \"32/01/2026\" (use dd/mm/aaaa)."},
    };
    for (const auto& c : recusas) {
        // A new window for each row loads the valid actuals saved for A1, so the field typed here
        // is the only one that can be refused.
        TfRealizadoRegistrar k("A1", "D");
        digitar(k, c.campo, c.texto);
        caixas_.textos.clear();
        // Queueing Ok for the notice makes the test fail if no box appears, since an unused answer
        // is reported.
        caixas_.proximas({QMessageBox::Ok});
        EXPECT_FALSE(k.Salvar()) << c.campo;
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(c.mensagem)}) << c.campo;
    }
    // Without an environment chosen nothing is saved either.
    TfRealizadoRegistrar semAmbiente("A2", "D");
    // A2 has no actuals yet, and hours and months are filled in below, which leaves the
    // environment as the only thing missing. It also lets the end of the test check that a refused
    // save creates no row.
    campo<QComboBox>(semAmbiente, "cbxAmbiente")->setCurrentIndex(0);
    digitar(semAmbiente, "edtHoras", "100");
    digitar(semAmbiente, "edtMeses", "2");
    caixas_.textos.clear();
    caixas_.proximas({QMessageBox::Ok});
    EXPECT_FALSE(semAmbiente.Salvar());
    EXPECT_EQ(caixas_.textos, QStringList{"Informe o ambiente em que o projeto foi desenvolvido."});
    EXPECT_DOUBLE_EQ(LerRealizado(dm(), "A1", "D")->horas, 250.5) << "no refused save changed the row";
    EXPECT_FALSE(LerRealizado(dm(), "A2", "D"));
}

TEST_F(JanelasCalibracao, CalibrarMostraOQueOComandoDaEAplica)
{
    montar();
    registrar("A1", "290", "2,6");
    registrar("A2", "300", "2,9");
    // Two projects: the message, nothing to apply.
    TfAmbienteCalibrar j;
    j.show();
    caixas_.textos.clear();
    caixas_.proximas({QMessageBox::Ok});
    campo<QPushButton>(j, "btnCalibrar")->click();
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.first().contains("pelo menos 3 projetos")) << caixas_.textos.first().toStdString();
    EXPECT_FALSE(campo<QPushButton>(j, "btnAplicar")->isEnabled());

    // The calibration window stays open while the third project is saved from another one, so the
    // second click has to read the database again.
    registrar("A3", "420", "3,4");
    campo<QPushButton>(j, "btnCalibrar")->click();
    ASSERT_TRUE(j.Resultado().valido()) << j.Resultado().mensagem.toStdString();
    EXPECT_EQ(campo<QTableWidget>(j, "grdProjetos")->rowCount(), 3);
    EXPECT_TRUE(campo<QPushButton>(j, "btnAplicar")->isEnabled());
    // 14, 21 and 28 points: H* = (290/14 × 300/21 × 420/28)^(1/3).
    EXPECT_EQ(j.Valor("horas_por_ponto"), FormatarNumero(std::cbrt(290.0 / 14 * 300.0 / 21 * 420.0 / 28), 4));
    EXPECT_EQ(j.Valor("coeficiente_esforco"), "—") << "no lines per point: no coefficient of the lines rule";

    const Execucao c = ExecutarComandoCli(ComandoCalibrate, {"--environment", "10", "--json"}, base_.pasta());
    // Connects again and points dmApf back at dm() before the exit code is asserted: a failed
    // ASSERT returns at once, and the window goes on using the database below.
    dm().Desconectar();
    dm().Conectar();
    dmApf = &dm();
    ASSERT_EQ(c.codigo, 0) << c.erros.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(c.saida.toUtf8()).object();
    // Valor() takes the same keys as the JSON, so one loop compares both outputs, with the JSON
    // numbers rounded to the four decimals shown in the window.
    for (const char* chave : {"horas_por_ponto", "coeficiente_prazo", "mmre_antes", "mmre_depois", "pred25_antes",
                              "pred25_depois", "mmre_validacao_cruzada"})
        EXPECT_EQ(j.Valor(chave), FormatarNumero(o[chave].toDouble(), 4)) << chave;
    EXPECT_TRUE(o["coeficiente_esforco"].isNull());

    // The report of the calibration shown, with the fitted value.
    caixas_.textos.clear();
    campo<QPushButton>(j, "btnVisualizar")->click();
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    auto* previa = j.findChild<TfVisualizarRelatorio*>();
    ASSERT_NE(previa, nullptr);
    EXPECT_TRUE(previa->Localizar(j.Valor("horas_por_ponto")));
    EXPECT_TRUE(previa->Localizar("Valores ajustados"));
    EXPECT_FALSE(previa->Localizar("Não há projetos com realizado"));
    // The preview is a child of the calibration window and would otherwise live as long as it
    // does; deleting it also removes it from its parent, so it is not destroyed twice.
    delete previa;

    // "Aplicar" asks first; No writes nothing.
    caixas_.textos.clear();
    caixas_.proximas({QMessageBox::No});
    EXPECT_FALSE(j.Aplicar());
    // After No, both places the calibration writes to must be untouched: the database and the ini
    // file.
    EXPECT_FALSE(LerCalibracaoAplicada(dm(), 10));
    EXPECT_TRUE(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "N").isEmpty());
    caixas_.proximas({QMessageBox::Yes});
    ASSERT_TRUE(j.Aplicar());
    QString esforco;
    dm().ConsultarValor("SELECT ESFORCO FROM AMBIENTE WHERE CO_AMBIENTE = 10", esforco);
    // The column is read as text, so it is parsed and formatted again to four decimals before
    // being compared with the window.
    EXPECT_EQ(FormatarNumero(LerNumero(esforco), 4), j.Valor("horas_por_ponto")) << esforco.toStdString();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "N"), j.Valor("coeficiente_prazo"));
    // Nothing is written under this key in a calibration where coeficiente_esforco has no value.
    EXPECT_TRUE(LerIni(uGlobal.ArquivoIni, "CurrentParameters", "A").isEmpty());
    caixas_.verificarUsadas();
}

TEST_F(JanelasCalibracao, EstimativaAvisaForaDaFaixaCalibrada)
{
    montar();
    registrar("A1", "290", "2,6");
    registrar("A2", "300", "2,9");
    registrar("A3", "420", "3,4");
    // Applied without the window; an empty string means success. It is an ASSERT because the
    // warning under test depends on the applied range.
    ASSERT_EQ(AplicarCalibracao(dm(), uGlobal.ArquivoIni, 10, CalibrarAmbiente(dm(), 10, false, ParametrosCalibracao{})),
              "");
    ASSERT_TRUE(LerCalibracaoAplicada(dm(), 10));
    // A project of 35 points, above the 14 to 28 of the calibration: warned, still computed.
    projeto("G", Codigos::Desenvolvimento);
    for (const char* d : {"Um", "Dois", "Tres", "Quatro", "Cinco"})
        funcao(Codigos::Desenvolvimento, "G", Codigos::ALI, d);
    // The resource goes in first, since the team row below refers to it by its code 1.
    dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES "
                         "(1, 'Analista', 8, 50)");
    dm().ExecutarComando("INSERT INTO EQUIPE (CO_APLICATIVO, CO_PROJETO, CO_RECURSO, QT_RECURSO) VALUES "
                         "('APP', 'G', 1, 2)");
    // ContextoProjetoAtual() takes no arguments: the project is chosen through these globals,
    // which must be set before the window is built.
    uGlobal.AplicacaoAtual = "APP";
    uGlobal.ProjetoAtual = "G";
    TfCustoProjetoDEstimar j(ContextoProjetoAtual());
    j.show();
    QCoreApplication::processEvents();
    QLineEdit* ambiente = campo<QLineEdit>(j, "edtAmbiente");
    ambiente->setFocus();
    ambiente->selectAll();
    QTest::keyClicks(ambiente, "10");
    // Typing leaves the focus in the field, so the handler for leaving it is called directly.
    j.AoSairAmbiente();
    QLabel* avisos = campo<QLabel>(j, "lblAvisos");
    EXPECT_TRUE(avisos->text().contains("calibrado com projetos de 14,00 a 28,00 pontos de função"))
        << avisos->text().toStdString();
    EXPECT_NE(campo<QLineEdit>(j, "edtHorasPrevistas")->text().trimmed(), "0,0000") << "the warning never blocks";
    j.close();
}
