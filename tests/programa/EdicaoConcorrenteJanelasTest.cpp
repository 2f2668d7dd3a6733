// Every registration window of the window registry against a second station on the same database: a row the
// other station changed or deleted since the list was read is never written over nor deleted, the window says so
// and keeps what was typed. The windows come from the registry, so a new one is walked without touching this file;
// one without a row in the fixture below fails here until the fixture gets one.

#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "DadosEstimativa.h"
#include "EstruturaProcessos.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegistroJanelas.h"
#include "RegrasContagem.h"
#include "Senha.h"
#include "ServicoFuncoes.h"
#include "TabelasAcesso.h"
#include "TfMain.h"
#include "TfPadraoCadastro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

namespace {

// This station works through the windows, the other one through separate connections opened by
// lerNaOutra and escreverNaOutra. The observer gathers the messages in mensagens_, which the tests
// clear just before the action they want to judge.
class EdicaoConcorrenteJanelas : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before rows are written to a database that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens_ << m;
            return true;
        });
        popular();
    }
    // The observer holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { DefinirObservadorMensagens({}); }

    // Saves one function and hands back its id, which popular() needs to link a process to the
    // data it uses.
    int funcao(const char* categoria, const char* app, const char* proj, const char* tipo, const char* descricao)
    {
        NaturezaFuncao natureza = NaturezaFuncao::Dados;
        NaturezaDoTipo(QString::fromLatin1(tipo), natureza);
        Funcao f = NovaFuncao(natureza, QString::fromLatin1(categoria), app, proj, QString::fromLatin1(tipo));
        f.descricao = QString::fromUtf8(descricao);
        f.contagem = 1;
        f.itensDados = 3;
        SalvarFuncao(dm(), QString::fromLatin1(categoria), f, true);
        return f.id;
    }
    void projeto(const char* app, const char* proj, const QString& categoria)
    {
        Projeto p{app, proj, QStringLiteral("Projeto %1").arg(proj), categoria, {}, {}, {}};
        SalvarProjeto(dm(), p, true);
    }

    // One row at least for every registration window, on a development project APP/P1 and on an enhancement
    // APM/M1 of a finalized baseline APM/B0.
    void popular()
    {
        // The applications come first, then the projects with their functions. Baseline B0 gets
        // its functions while still open, is then marked 'F', and only after that is enhancement
        // M1 created.
        for (const char* app : {"APP", "APM"})
            dm().InserirLinha("APLICATI", {app, "Aplicação", "Usuário", QVariant(), QVariant(), QDate::currentDate()});
        projeto("APP", "P1", Codigos::Desenvolvimento);
        const int ali = funcao("DESENVOLVIMENTO", "APP", "P1", "ALI", "Clientes");
        const int ee = funcao("DESENVOLVIMENTO", "APP", "P1", "EE", "Incluir cliente");
        // Process id first, data function id second. The project stays empty here, while the
        // enhancement link below names M1.
        EstruturaProcessos::IncluirLigacao(dm(), Codigos::Desenvolvimento, {ee, "APP", QString(), ali, "Inclui", {}});
        projeto("APM", "B0", Codigos::Desenvolvimento);
        funcao("DESENVOLVIMENTO", "APM", "B0", "ALI", "Pedidos");
        funcao("DESENVOLVIMENTO", "APM", "B0", "SE", "Relatório de pedidos");
        dm().ExecutarComando("UPDATE PROJETO SET SITUACAO = 'F' WHERE CO_APLICATIVO = 'APM' AND CO_PROJETO = 'B0'");
        projeto("APM", "M1", Codigos::Melhoria);
        const int aliM = funcao("MELHORIA", "APM", "M1", "ALI", "Itens");
        const int eeM = funcao("MELHORIA", "APM", "M1", "EE", "Incluir item");
        EstruturaProcessos::IncluirLigacao(dm(), Codigos::Melhoria, {eeM, "APM", "M1", aliM, "Inclui", {}});

        // The two rates are inverses of each other: an effort of 16 gives a productivity of 1 / 16
        // = 0.0625.
        dm().ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) VALUES (?, ?, ?, ?, ?)",
                             {10, "Java", 16.0, 1 / 16.0, 50});
        dm().ExecutarComando("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES (?, ?, ?, ?)",
                             {1, "Analista", 8.0, 50.0});
        for (const char* app : {"APP", "APM"})
            AlocarRecurso(dm(), app, QLatin1String(app) == QLatin1String("APP") ? "P1" : "M1", 1, 7);
        dm().ExecutarComando("INSERT INTO FASE (NU_FASE, DESCRICAO) VALUES (?, ?)", {1, "Análise"});
        dm().ExecutarComando("INSERT INTO PARMS_N (ID_PARAMETRO, TITULO, DESCRICAO, BASE_CALCULO, QT_PONTOS_FUNCAO) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {1, "Migração", "Migração de dados", "Tabela", 2.0});
        // The points agree with the parameter above: 3 items at 2.0 points each make 6.0.
        for (const char* app : {"APP", "APM"})
            dm().ExecutarComando("INSERT INTO ITENS_N (ID_PARAMETRO, CO_APLICATIVO, CO_PROJETO, QT_ITENS, PONTOS_FUNCAO) "
                                 "VALUES (?, ?, ?, ?, ?)",
                                 {1, app, QLatin1String(app) == QLatin1String("APP") ? "P1" : "M1", 3, 6.0});
        // Has to run before the user and group rows below are inserted.
        PrepararTabelasAcesso(dm());
        // The row stores the digest and its key, both from the same call; they belong together and
        // cannot be mixed with those of another call.
        const DigestoSenha d = GerarDigesto(QStringLiteral("segredo"));
        dm().ExecutarComando("INSERT INTO USUARIO (CO_USUARIO, NO_USUARIO, SENHA, CHAVE, ACESSO, STATUS) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {5, "Analista", d.senha, d.chave, "Técnico", "A"});
        for (const char* app : {"APP", "APM"})
            dm().ExecutarComando("INSERT INTO GRUPO (CO_APLICATIVO, CO_PROJETO, CO_USUARIO, PAPEL) VALUES (?, ?, ?, ?)",
                                 {app, QLatin1String(app) == QLatin1String("APP") ? "P1" : "M1", 5, "Análise"});
    }

    // Selects the project for the next window, in the INI file and in uGlobal alike so that the
    // two agree. The tests call it before they open the window.
    void projetoAtual(const char* app, const char* proj, const QString& categoria)
    {
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", app);
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", proj);
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", categoria);
        uGlobal.AplicacaoAtual = app;
        uGlobal.ProjetoAtual = proj;
        uGlobal.CategoriaAtual = categoria;
        uGlobal.SituacaoAtual = Codigos::Ativo;
    }

    // ---- the second station ----
    QVariant lerNaOutra(const QString& tabela, const QString& coluna, const QStringList& chave, const QVariantList& valores,
                        int* linhas = nullptr)
    {
        // With no matching row, or when the query fails, v stays invalid and the count is 0; with
        // several rows v is the last one read. Callers that care about the difference ask for
        // linhas.
        QVariant v;
        int n = 0;
        {
            // This block makes the query and the connection handle go out of scope before
            // removeDatabase, which needs that no object still uses the connection. The same holds
            // for escreverNaOutra.
            QSqlDatabase outra = base_.segundaConexao(QStringLiteral("leitura"));
            QSqlQuery q(outra);
            // Table and column names cannot be bound and are put into the text; the key values are
            // bound in the order of chave.
            q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(coluna, tabela, condicao(chave)));
            for (const QVariant& x : valores)
                q.addBindValue(x);
            q.exec();
            while (q.next()) {
                v = q.value(0);
                ++n;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
        if (linhas)
            *linhas = n;
        return v;
    }
    int escreverNaOutra(const QString& sql, const QVariantList& valores)
    {
        // -1 tells a failed statement from one that matched no row (0). Callers expect exactly 1.
        int n = -1;
        {
            QSqlDatabase outra = base_.segundaConexao(QStringLiteral("escrita"));
            QSqlQuery q(outra);
            q.prepare(sql);
            for (const QVariant& x : valores)
                q.addBindValue(x);
            if (q.exec())
                n = q.numRowsAffected();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("escrita"));
        return n;
    }
    // Builds the key condition with one placeholder per column: the keys A and B give "A = ? AND B
    // = ?". The values must be bound in that same order.
    static QString condicao(const QStringList& chave)
    {
        QStringList partes;
        for (const QString& k : chave)
            partes << k + QStringLiteral(" = ?");
        return partes.join(QStringLiteral(" AND "));
    }

    QStringList mensagens_;
};

// The field of a window that an edit may change: bound to a written column outside the key, enabled and
// editable while the row is edited.
struct CampoEditado {
    QString coluna;
    QWidget* controle = nullptr;
    TipoColuna tipo = TipoColuna::Texto;
    int largura = 0;
};

// Returns the first field that qualifies, in the order of the written columns. Call it once the
// row is in edit, because enabled and read-only are judged as they stand at that moment.
CampoEditado campoEditavel(TfPadraoCadastro& j)
{
    const ConjuntoCache& c = *j.Conjunto();
    for (const QString& coluna : c.atualizacao().colunasAlteradas) {
        // Changing a key column would move the row away from the key by which the scenarios look
        // for it.
        if (c.atualizacao().chave.contains(coluna, Qt::CaseInsensitive))
            continue;
        QWidget* w = j.Controle(coluna);
        if (!w || !w->isEnabled())
            continue;
        auto* caixa = qobject_cast<QLineEdit*>(w);
        auto* lista = qobject_cast<QComboBox*>(w);
        // Accepts a writable line edit or a drop-down with at least two items, as one item leaves
        // nothing to change to. Other kinds of control are refused, which is what lets digitar()
        // and textoDe() cast without a check.
        if ((caixa && caixa->isReadOnly()) || (!caixa && (!lista || lista->count() < 2)))
            continue;
        // A written column that is not among the listed ones counts as text without a limit.
        const int i = c.indiceColuna(coluna);
        return {coluna, w, i >= 0 ? c.coluna(i).tipo : TipoColuna::Texto, i >= 0 ? c.coluna(i).largura : 0};
    }
    return {};
}

// A value for the field that differs from `atual` (and from `evitar`): the station's mark for texts, the number
// plus `passo` for numbers, another item for a drop-down list.
QString outroValor(const CampoEditado& campo, const QString& atual, const QString& marca, int passo,
                   const QString& evitar = {})
{
    // The first pass avoids both values. The second gives up on `evitar`, so with the items X and
    // Y, X current and Y to be avoided, the answer is Y: differing from the current value matters
    // more.
    if (auto* lista = qobject_cast<QComboBox*>(campo.controle)) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->itemText(i) != atual && lista->itemText(i) != evitar)
                return lista->itemText(i);
        for (int i = 0; i < lista->count(); ++i)
            if (lista->itemText(i) != atual)
                return lista->itemText(i);
        // A list with no other item gives the current value back.
        return atual;
    }
    if (campo.tipo == TipoColuna::Texto) {
        QString t = marca;
        // Cuts from the left because the marks differ in their last letter: at a width of 1, "EB"
        // and "EC" become "B" and "C" and still tell the stations apart.
        if (campo.largura > 0 && t.size() > campo.largura)
            t = t.right(campo.largura);
        return t;
    }
    // Each station uses its own step, so their numbers differ as well: from 10, steps 2 and 3 give
    // 12 and 13. An empty field counts as 0.
    return QString::number(atual.toDouble() + passo);
}

void digitar(const CampoEditado& campo, const QString& texto)
{
    // The text comes from outroValor, which takes it from this same list, so findText finds it.
    if (auto* lista = qobject_cast<QComboBox*>(campo.controle))
        lista->setCurrentIndex(lista->findText(texto));
    else
        static_cast<QLineEdit*>(campo.controle)->setText(texto);
}

// Reads the field back in the form digitar() wrote it, so the two can be compared directly.
QString textoDe(const CampoEditado& campo)
{
    if (auto* lista = qobject_cast<QComboBox*>(campo.controle))
        return lista->currentText();
    return static_cast<QLineEdit*>(campo.controle)->text();
}

// A stored value as the field would show it, to compare with what a station wrote.
QString comoTexto(const QVariant& v, TipoColuna tipo)
{
    // A null value gives a null string. Numbers go through the same double formatting as in
    // outroValor, so a stored 8.0 and a typed 8 both read "8".
    if (v.isNull())
        return QString();
    if (tipo == TipoColuna::Texto)
        return v.toString();
    return QString::number(v.toDouble());
}

TEST_P(EdicaoConcorrenteJanelas, TodaJanelaDeCadastroRecusaGravarSobreOutraEstacao)
{
    // Confirmation boxes (the delete asks) are answered Yes; every other message goes to the observer.
    QTimer respostas;
    // A modal box blocks the call that opened it, but the timer keeps firing in the box's event
    // loop and answers from there. The text is recorded first, so a refusal shown in a box counts
    // as a message just like one sent to the observer.
    QObject::connect(&respostas, &QTimer::timeout, [this] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        mensagens_ << caixa->text();
        if (QAbstractButton* sim = caixa->button(QMessageBox::Yes))
            sim->click();
        else
            caixa->close();
    });
    respostas.start(20);

    // Problems are gathered and asserted once at the end, so one failing window does not hide the
    // ones after it.
    QStringList faltas, percorridas;
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    QStringList chaves = w.ChavesJanelas();
    // Sorted, so that the windows are walked in the same order on each run.
    chaves.sort();
    for (const QString& chave : chaves) {
        // Keys ending in M are opened on the enhancement project, the others on the development
        // one.
        const bool melhoria = chave.endsWith(QLatin1Char('M'));
        if (melhoria)
            projetoAtual("APM", "M1", Codigos::Melhoria);
        else
            projetoAtual("APP", "P1", Codigos::Desenvolvimento);
        QWidget* aberta = w.AbrirJanelaFilha(chave, w.Fabrica(chave));
        QCoreApplication::processEvents();
        auto* j = qobject_cast<TfPadraoCadastro*>(aberta);
        // The registry also holds windows that are not registration windows; they are closed and
        // passed over.
        if (!j) {
            w.FecharJanelasFilhas();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        const QString nome = j->windowTitle() + QStringLiteral(" [") + chave + QLatin1Char(']');
        percorridas << nome;
        // Both references belong to the window and are valid only until it is closed at the end of
        // this pass.
        ConjuntoCache& c = *j->Conjunto();
        const AtualizacaoTabela& a = c.atualizacao();

        // The row of the scenarios: the first one that an uncontested edit saves (the supervisor, for instance,
        // is never edited).
        auto chaveDe = [&](int linha) {
            QVariantList v;
            for (const QString& k : a.chave)
                v << c.valorLido(linha, k);
            return v;
        };
        // Finds the row again by its key, because its position may change with each new reading of
        // the list. Gives -1 when the row is not there.
        auto localizar = [&](const QVariantList& valoresChave) {
            for (int l = 0; l < c.rowCount(); ++l)
                if (chaveDe(l) == valoresChave)
                    return l;
            return -1;
        };
        // Ends an open edit before reading again, so each scenario starts from what is stored and
        // not from what the last one typed.
        auto recarregar = [&] {
            if (j->EmEdicao())
                j->CancelarEdicao();
            j->ExecutarConsulta();
            QCoreApplication::processEvents();
        };
        CampoEditado campo;
        QVariantList chaveLinha;
        // Tries the rows in turn with a harmless edit. A row proves usable only if it saves when
        // nobody competes for it; otherwise a refusal later on could have some other cause.
        for (int linha = 0; linha < c.rowCount() && chaveLinha.isEmpty(); ++linha) {
            j->DefinirLinhaAtual(linha);
            j->Alterar();
            campo = campoEditavel(*j);
            // The window may decline to edit this row, or offer no field to change; the next row
            // is tried then.
            if (!j->EmEdicao() || !campo.controle) {
                recarregar();
                continue;
            }
            const QVariantList k = chaveDe(linha);
            const QString valor = outroValor(campo, textoDe(campo), QStringLiteral("EA"), 1);
            digitar(campo, valor);
            mensagens_.clear();
            j->Salvar();
            QCoreApplication::processEvents();
            // Three signs of a real save: the edit has ended, no message was shown, and the second
            // connection reads the new value.
            if (!j->EmEdicao() && mensagens_.isEmpty()
                && comoTexto(lerNaOutra(a.tabela, campo.coluna, a.chave, k), campo.tipo) == valor)
                chaveLinha = k;
            recarregar();
        }
        // Without a usable row nothing can be shown about this window, so that counts as a failure
        // and is not skipped silently.
        if (chaveLinha.isEmpty()) {
            faltas << nome + QStringLiteral(": no row of the fixture could be edited and saved");
            w.FecharJanelasFilhas();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        // The row as stored, put back at the end for the windows that follow.
        QVariantList original;
        {
            // Taken after the trial edit, so it already holds the value that edit saved. The
            // values follow a.colunas, to be passed to comandoInserir() when the row is put back.
            const int l = localizar(chaveLinha);
            for (const QString& col : a.colunas)
                original << c.valorLido(l, col);
        }
        // The new value fills the first placeholder and the key values the rest, so the callers
        // put it in front of chaveLinha.
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(a.tabela, campo.coluna, condicao(a.chave));
        auto valorDaOutra = [&](const QString& texto) -> QVariant {
            if (campo.tipo == TipoColuna::Texto)
                return texto;
            // Numbers are bound as numbers, so that a numeric column does not receive text.
            return texto.toDouble();
        };
        // Checks the outcome of one scenario. `esperado` is the value the other station left, or a
        // null string if it deleted the row; `editando` says whether the window must still be in
        // edit with `digitado` in the field.
        auto recusou = [&](const char* cenario, const QString& esperado, bool editando, const QString& digitado) {
            const QString prefixo = nome + QStringLiteral(" (") + QLatin1String(cenario) + QStringLiteral("): ");
            if (mensagens_.isEmpty())
                faltas << prefixo + QStringLiteral("no message");
            if (editando && !j->EmEdicao())
                faltas << prefixo + QStringLiteral("left the edit");
            if (editando && j->EmEdicao() && textoDe(campo) != digitado)
                faltas << prefixo + QStringLiteral("lost the typed text");
            int linhas = 0;
            const QVariant gravado = lerNaOutra(a.tabela, campo.coluna, a.chave, chaveLinha, &linhas);
            // A null string stands for the deleted row. A save that turned into an insert would
            // bring the row back and show up here.
            if (esperado.isNull() && linhas != 0)
                faltas << prefixo + QStringLiteral("wrote the row the other station deleted");
            // One row with exactly the other station's value is required, which catches both an
            // overwrite and a deletion.
            if (!esperado.isNull() && (linhas != 1 || comoTexto(gravado, campo.tipo) != esperado))
                faltas << prefixo + QStringLiteral("the other station's value became ") + comoTexto(gravado, campo.tipo)
                              + QStringLiteral(" (rows: %1)").arg(linhas);
        };

        // Edit/edit: both edit the row; the other station saves first.
        {
            j->DefinirLinhaAtual(localizar(chaveLinha));
            // The edit opens before the other station writes, so this window holds values that are
            // out of date by the time it saves.
            j->Alterar();
            // The field is looked up again because it has to be judged in the edit now open.
            campo = campoEditavel(*j);
            const QString lido = textoDe(campo);
            const QString meu = outroValor(campo, lido, QStringLiteral("EB"), 2);
            // Passing `meu` as the value to avoid keeps the two stations apart, so the stored
            // value shows who wrote last. For a field holding 3, this one types 5 and the other
            // stores 6.
            const QString daOutra = outroValor(campo, lido, QStringLiteral("EC"), 3, meu);
            digitar(campo, meu);
            if (escreverNaOutra(update, QVariantList{valorDaOutra(daOutra)} + chaveLinha) != 1)
                faltas << nome + QStringLiteral(": the other station could not write");
            mensagens_.clear();
            j->Salvar();
            QCoreApplication::processEvents();
            recusou("edit/edit", daOutra, true, meu);
            // Drops the refused text and reads the other station's value, which the next scenario
            // starts from.
            recarregar();
        }
        // Delete/edit: the list is read, the other station changes the row, then this one deletes it.
        {
            j->DefinirLinhaAtual(localizar(chaveLinha));
            // No edit is open here, so the current value comes from the store and not from the
            // field.
            const QString lido = comoTexto(lerNaOutra(a.tabela, campo.coluna, a.chave, chaveLinha), campo.tipo);
            const QString daOutra = outroValor(campo, lido, QStringLiteral("ED"), 4);
            if (escreverNaOutra(update, QVariantList{valorDaOutra(daOutra)} + chaveLinha) != 1)
                faltas << nome + QStringLiteral(": the other station could not write");
            mensagens_.clear();
            // The list still shows the row as it was before the other station's change; the timer
            // answers the confirmation with Yes, so the deletion is really attempted.
            j->Eliminar();
            QCoreApplication::processEvents();
            // The timer recorded the confirmation question too. Questions are taken out, here by
            // their text and below by their question mark, so that only a real refusal counts as
            // the expected message.
            mensagens_.removeAll(QStringLiteral("Eliminar o registro?"));
            mensagens_.removeAll(QStringLiteral("Confirma a exclusão do registro?"));
            QStringList semPerguntas;
            for (const QString& m : mensagens_)
                if (!m.endsWith(QLatin1Char('?')))
                    semPerguntas << m;
            mensagens_ = semPerguntas;
            // Nothing was typed, so only the message and the surviving row are checked.
            recusou("delete/edit", daOutra, false, QString());
            recarregar();
        }
        // Edit/delete: this one edits, the other station deletes the row and this one saves.
        {
            j->DefinirLinhaAtual(localizar(chaveLinha));
            j->Alterar();
            campo = campoEditavel(*j);
            const QString meu = outroValor(campo, textoDe(campo), QStringLiteral("EF"), 5);
            digitar(campo, meu);
            // The row disappears while it is being edited here, so the save that follows has
            // nothing left to update.
            if (escreverNaOutra(QStringLiteral("DELETE FROM %1 WHERE %2").arg(a.tabela, condicao(a.chave)), chaveLinha) != 1)
                faltas << nome + QStringLiteral(": the other station could not delete");
            mensagens_.clear();
            j->Salvar();
            QCoreApplication::processEvents();
            recusou("edit/delete", QString(), true, meu);
            // The refused save leaves the window in edit, and the edit is dropped before the row
            // goes back into the table.
            j->CancelarEdicao();
            // The insert uses the window's own statement and the values saved before the
            // scenarios, so later windows that list this row find it again.
            if (escreverNaOutra(a.comandoInserir(), original) != 1)
                faltas << nome + QStringLiteral(": the row could not be put back");
        }
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    respostas.stop();
    // The registry holds the registration windows of every subsystem.
    for (const char* titulo : {"Registrar Aplicação", "Registrar Projeto", "Registrar Equipe", "Registrar Grupo",
                               "Registrar Usuário", "Registrar Recurso"})
        EXPECT_TRUE(percorridas.filter(QString::fromUtf8(titulo)).size() == 1)
            << titulo << " not walked; walked: " << percorridas.join(" | ").toStdString();
    // Guards against a registry that has lost windows: fewer passes would otherwise only mean
    // fewer chances to fail.
    EXPECT_GE(percorridas.size(), 14) << percorridas.join(" | ").toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
}

// The search box of every registration window, on every text and whole-number column it lists, with the value of
// the first row: the list narrows to rows that hold it, and the store never refuses the query (a column of a join
// named without its table is ambiguous).
TEST_P(EdicaoConcorrenteJanelas, PesquisaDeCadaColunaFiltraSemErro)
{
    QStringList faltas;
    int pesquisas = 0;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    QStringList chaves = w.ChavesJanelas();
    chaves.sort();
    for (const QString& chave : chaves) {
        if (chave.endsWith(QLatin1Char('M')))
            projetoAtual("APM", "M1", Codigos::Melhoria);
        else
            projetoAtual("APP", "P1", Codigos::Desenvolvimento);
        auto* j = qobject_cast<TfPadraoCadastro*>(w.AbrirJanelaFilha(chave, w.Fabrica(chave)));
        QCoreApplication::processEvents();
        if (j) {
            ConjuntoCache& c = *j->Conjunto();
            for (int coluna = 0; coluna < c.quantidadeColunas(); ++coluna) {
                const ColunaConjunto& col = c.coluna(coluna);
                // Calculated columns, hidden ones and types other than text and whole number are
                // left out. An empty list has no first row to take a value from.
                if (col.calculada || j->Grade()->isColumnHidden(coluna) || c.vazio()
                    || (col.tipo != TipoColuna::Texto && col.tipo != TipoColuna::Inteiro))
                    continue;
                const QVariant procurado = c.valor(0, coluna);
                // Whole numbers are written without a decimal part, as somebody would type them in
                // the box.
                const QString texto = col.tipo == TipoColuna::Texto ? procurado.toString()
                                                                    : QString::number(procurado.toLongLong());
                // A blank value gives nothing to search for, so the column is passed over and not
                // counted.
                if (procurado.isNull() || texto.trimmed().isEmpty())
                    continue;
                const QString nome = j->windowTitle() + QStringLiteral(" / ") + col.nome;
                mensagens_.clear();
                // The column is chosen before the text goes in, and both before the search runs.
                j->SelecionarColuna(coluna, true);
                j->CaixaPesquisa()->setText(texto);
                j->PesquisarTexto();
                QCoreApplication::processEvents();
                ++pesquisas;
                if (!mensagens_.isEmpty())
                    faltas << nome + QStringLiteral(": ") + mensagens_.join(QStringLiteral(" | "));
                else if (c.vazio() || j->Filtro().quantidadeCondicoes() == 0)
                    faltas << nome + QStringLiteral(": the search for \"") + texto + QStringLiteral("\" found nothing");
                // Text has to contain the searched value without regard to case or outer blanks,
                // while numbers have to be equal: searching 1 must not let 10 through.
                for (int l = 0; l < c.rowCount(); ++l) {
                    const QVariant v = c.valor(l, coluna);
                    const bool confere = col.tipo == TipoColuna::Texto
                                             ? v.toString().contains(texto.trimmed(), Qt::CaseInsensitive)
                                             : v.toLongLong() == procurado.toLongLong();
                    if (!confere) {
                        faltas << nome + QStringLiteral(": row %1 does not hold \"%2\"").arg(l).arg(texto);
                        // One wrong row is enough to report the column.
                        break;
                    }
                }
                // The data is refreshed after each search, before the next column takes its sample
                // from row 0.
                j->AtualizarDados();
                QCoreApplication::processEvents();
            }
        }
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Columns may be skipped for several reasons, so a minimum of searches makes sure that the
    // test really exercised the box.
    EXPECT_GT(pesquisas, 30);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
}

// Tests written with TEST_P do not run until they are instantiated; this line does it for both
// tests above.
INSTANCIAR_NAS_DUAS_BASES(EdicaoConcorrenteJanelas);

} // namespace
