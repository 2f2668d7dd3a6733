/*
 * Tests the configuration file editor at two levels: ArquivoConfiguracao called directly, for
 * splitting, protecting and writing lines, and the TfConfig window driven through its lists,
 * fields and save. Most fixture tests write a sample to uGlobal.ArquivoIni, act on it and read the
 * file back from disk, so a change that only reached the screen would fail. The messages recorded
 * by the fixture show what the user was told. The sample's supervisor password runs through
 * several tests as a value that must neither appear nor change.
 */
#include "ApoioFerramentas.h"
#include "ApoioJanelas.h"
#include "ArquivoConfiguracao.h"
#include "Global.h"
#include "Ini.h"
#include "RegistroJanelas.h"
#include "TabelasAcesso.h"
#include "TfConfig.h"
#include "TfMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Replaces the whole file. The QFile closes on return, so the text is on disk before the caller
// reads it. A failed ASSERT here leaves only this helper: the test is marked failed but goes on.
void escreverIni(const QByteArray& texto)
{
    QFile f(uGlobal.ArquivoIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
}

// Raw bytes, for comparing whole files; a file that can't be opened gives an empty array, just as
// an empty file does.
QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList itens(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// Matches by prefix, so a key can be chosen without knowing its value: "FasesDeAte" finds
// "FasesDeAte=1:6". The first match wins, and making it current is what sets off the window's
// reaction.
void escolher(QListWidget* lista, const QString& texto)
{
    const QList<QListWidgetItem*> achados = lista->findItems(texto, Qt::MatchStartsWith);
    ASSERT_FALSE(achados.isEmpty()) << texto.toStdString();
    lista->setCurrentItem(achados.first());
}

// Home holds further equals signs after the first, to catch a split in the wrong place. DiasBackup
// must stay first in its section: tests rely on it being the line shown when Preferences is
// chosen.
const QByteArray IniExemplo = "[CurrentVersion]\n"
                              "AliasName=px_Medirix\n"
                              "SupervisorPassword=Segredo-42\n"
                              "[Sites]\n"
                              "Home=https://exemplo.com.br/busca?q=a=b&c=d\n"
                              "[Preferences]\n"
                              "DiasBackup=7\n"
                              "FasesDeAte=1:6\n";

} // namespace

// Only the first equals sign divides: "==x" gives an empty key and the value "=x". Without one the
// whole line is the key. Outer blanks go, inner ones stay, as in "Index FontName".
TEST(LinhaDeConfiguracao, DivididaNoPrimeiroIgual)
{
    const struct {
        const char* linha;
        const char* chave;
        const char* valor;
    } casos[] = {
        {"Home=https://exemplo.com.br/?a=1&b=2", "Home", "https://exemplo.com.br/?a=1&b=2"},
        {" Index FontName = Courier New ", "Index FontName", "Courier New"},
        {"Vazia=", "Vazia", ""},
        {"SemIgual", "SemIgual", ""},
        {"==x", "", "=x"},
    };
    for (const auto& c : casos) {
        const auto [chave, valor] = ArquivoConfiguracao::DividirLinha(c.linha);
        EXPECT_EQ(chave, QString(c.chave)) << c.linha;
        EXPECT_EQ(valor, QString(c.valor)) << c.linha;
    }
}

// Protection depends on section and key together, ignoring case; the same key under Preferences is
// an ordinary one.
TEST(LinhaDeConfiguracao, SoASenhaDoSupervisorEProtegida)
{
    EXPECT_TRUE(ArquivoConfiguracao::ChaveProtegida("CurrentVersion", "SupervisorPassword"));
    EXPECT_TRUE(ArquivoConfiguracao::ChaveProtegida("currentversion", "SUPERVISORPASSWORD"));
    EXPECT_FALSE(ArquivoConfiguracao::ChaveProtegida("Preferences", "SupervisorPassword"));
    EXPECT_FALSE(ArquivoConfiguracao::ChaveProtegida("CurrentVersion", "AliasName"));
}

using EditorConfiguracao = TesteFerramentas;

TEST_F(EditorConfiguracao, SoChavesExistentesSaoGravadas)
{
    escreverIni(IniExemplo);
    ArquivoConfiguracao arquivo(uGlobal.ArquivoIni);
    ASSERT_TRUE(arquivo.carregar());
    EXPECT_EQ(arquivo.secoes(), (QStringList{"CurrentVersion", "Sites", "Preferences"}));
    EXPECT_EQ(arquivo.linhas("CurrentVersion"), (QStringList{"AliasName=px_Medirix", "SupervisorPassword=********"}));
    // Comparing all the bytes also catches a refused write that rewrites the file with the same
    // values in another layout.
    const QByteArray antes = lerArquivo(uGlobal.ArquivoIni);
    EXPECT_EQ(arquivo.gravar("Preferences", "Nova", "1"), GravacaoConfiguracao::Inexistente);
    EXPECT_EQ(arquivo.gravar("Nova", "DiasBackup", "1"), GravacaoConfiguracao::Inexistente);
    // An empty or blank name is reported apart from a name that isn't in the file.
    EXPECT_EQ(arquivo.gravar("", "DiasBackup", "1"), GravacaoConfiguracao::Ignorada);
    EXPECT_EQ(arquivo.gravar("Preferences", " ", "1"), GravacaoConfiguracao::Ignorada);
    EXPECT_EQ(arquivo.gravar("CurrentVersion", "SupervisorPassword", "troca"), GravacaoConfiguracao::Protegida);
    EXPECT_EQ(lerArquivo(uGlobal.ArquivoIni), antes) << "none of these touches the file";
    EXPECT_EQ(arquivo.gravar("preferences", "diasbackup", "30"), GravacaoConfiguracao::Gravada);
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup"), "30");
    // Saving another key must carry the real password through, not the mask that linhas() gives.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword"), "Segredo-42");
}

TEST_F(EditorConfiguracao, ValorComIgualMostradoEGravadoInteiro)
{
    escreverIni(IniExemplo);
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(Comando::ArquivoConfiguracao);
    ASSERT_EQ(w.areaFilhas()->subWindowList().size(), 1);
    auto* j = qobject_cast<TfConfig*>(w.areaFilhas()->subWindowList().first()->widget());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), "Arquivo de Configuração");
    EXPECT_EQ(j->TopicoAjuda(), 345);
    EXPECT_EQ(j->findChild<QLabel*>("lblArquivo")->text(), uGlobal.ArquivoIni);
    EXPECT_EQ(itens(j->Secoes()), (QStringList{"CurrentVersion", "Sites", "Preferences"}));

    // Choosing a section also selects its first line, which fills the key and value fields without
    // a second click.
    escolher(j->Secoes(), "Sites");
    auto* secao = j->findChild<QLineEdit*>("edtSecao");
    auto* chave = j->findChild<QLineEdit*>("edtChave");
    auto* valor = j->findChild<QLineEdit*>("edtValor");
    EXPECT_TRUE(secao->isReadOnly());
    EXPECT_TRUE(chave->isReadOnly());
    EXPECT_EQ(secao->text(), "Sites");
    EXPECT_EQ(itens(j->Chaves()), QStringList{"Home=https://exemplo.com.br/busca?q=a=b&c=d"});
    EXPECT_EQ(chave->text(), "Home");
    EXPECT_EQ(valor->text(), "https://exemplo.com.br/busca?q=a=b&c=d");

    // The new value has several equals signs too, so both writing and showing it again must keep
    // all that follows the first.
    valor->setText("https://outro.example/?x=1=2&y=3");
    j->findChild<QPushButton*>("btnSalvar")->click();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Sites", "Home"), "https://outro.example/?x=1=2&y=3");
    EXPECT_EQ(itens(j->Chaves()), QStringList{"Home=https://outro.example/?x=1=2&y=3"}) << "the section is shown again";
    EXPECT_EQ(valor->text(), "https://outro.example/?x=1=2&y=3");

    // Another line of another section: the first line shows, then the one clicked.
    escolher(j->Secoes(), "Preferences");
    EXPECT_EQ(chave->text(), "DiasBackup");
    escolher(j->Chaves(), "FasesDeAte");
    EXPECT_EQ(chave->text(), "FasesDeAte");
    EXPECT_EQ(valor->text(), "1:6");
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();

    // One instance.
    w.Executar(Comando::ArquivoConfiguracao);
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 1);
}

TEST_F(EditorConfiguracao, SenhaDoSupervisorNuncaAparece)
{
    escreverIni(IniExemplo);
    TfConfig j;
    Ativar(&j);
    escolher(j.Secoes(), "CurrentVersion");
    escolher(j.Chaves(), "SupervisorPassword");
    auto* valor = j.findChild<QLineEdit*>("edtValor");
    EXPECT_EQ(valor->text(), ValorMascarado);
    EXPECT_TRUE(valor->isReadOnly());
    // Nothing on the window holds the secret.
    for (QListWidget* l : j.findChildren<QListWidget*>())
        for (const QString& t : itens(l))
            EXPECT_FALSE(t.contains("Segredo-42")) << t.toStdString();
    for (QLineEdit* e : j.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains("Segredo-42")) << e->objectName().toStdString();

    // Read-only stops typing but not setText, so this reaches the refusal in Salvar itself.
    valor->setText("Trocada");
    j.Salvar();
    EXPECT_EQ(mensagens_, QStringList{"A senha do supervisor não pode ser alterada aqui."});
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword"), "Segredo-42");

    // The other keys of the section stay editable.
    escolher(j.Chaves(), "AliasName");
    // The read-only state has to follow the chosen line, not stick after the password was
    // selected.
    EXPECT_FALSE(valor->isReadOnly());
    EXPECT_EQ(valor->text(), "px_Medirix");
}

TEST_F(EditorConfiguracao, SalvarMantemOArquivoSoDoDono)
{
    escreverIni(IniExemplo);
    SenhaInicialSupervisor(); // the installation makes the file its owner's only
    // Looks at the owner, group and other bits only, because QFile::permissions also reports
    // separate bits for the current user.
    const auto soDoDono = [] {
        const QFileDevice::Permissions p = QFile::permissions(uGlobal.ArquivoIni);
        constexpr QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        return (p & outros) == 0 && p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner);
    };
    // Establishes the starting state, so that a failure after Salvar can be put down to the
    // rewrite.
    ASSERT_TRUE(soDoDono());
    TfConfig j;
    Ativar(&j);
    escolher(j.Secoes(), "Preferences");
    j.findChild<QLineEdit*>("edtValor")->setText("12");
    j.Salvar();
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup"), "12");
    EXPECT_TRUE(soDoDono()) << "the rewritten file is still readable by its owner only";
}

// A folder under the file's name makes opening fail even for root, whom removed permissions
// wouldn't stop.
TEST_F(EditorConfiguracao, ArquivoIlegivel)
{
    const struct {
        const char* caso;
        bool pasta;
    } casos[] = {{"a folder where the file should be", true}, {"no file", false}};
    for (const auto& c : casos) {
        mensagens_.clear();
        // The path must be free first, since mkpath can't create a folder where a file exists.
        QFile::remove(uGlobal.ArquivoIni);
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(uGlobal.ArquivoIni));
        }
        {
            TfConfig j;
            Ativar(&j);
            EXPECT_EQ(mensagens_, QStringList{"Erro na leitura do arquivo"}) << c.caso;
            EXPECT_EQ(j.Secoes()->count(), 0);
            j.Salvar(); // nothing chosen: nothing happens
            EXPECT_EQ(mensagens_.size(), 1);
        }
        // QFile::remove doesn't delete folders, so without this the "no file" case would still
        // find the one from the case before.
        QDir(uGlobal.ArquivoIni).removeRecursively();
    }
}
