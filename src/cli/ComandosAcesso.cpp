// reset-supervisor: gives the supervisor account a new password for an administrator who lost it. Writing the
// database needs the rights of the store itself (the database file, or the server's credentials).

#include "ComandosCli.h"
#include "ComandosContagem.h"

#include "ErrosBanco.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"
#include "Usuario.h"

#include <QTextStream>

#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

bool EntradaEhTerminal()
{
#ifdef Q_OS_UNIX
    return isatty(STDIN_FILENO) != 0;
#else
    return false;
#endif
}

// One line of standard input without its line end; false at the end of the input.
bool LerLinha(QString& linha)
{
    std::string texto;
    if (!std::getline(std::cin, texto))
        return false;
    while (!texto.empty() && (texto.back() == '\r' || texto.back() == '\n'))
        texto.pop_back();
    linha = QString::fromStdString(texto);
    return true;
}

// Asks on the terminal with the typing hidden.
bool PerguntarSemEco(const QString& pergunta, QString& resposta, QTextStream& erros)
{
    erros << pergunta << Qt::flush;
#ifdef Q_OS_UNIX
    termios antes{};
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    const bool lida = LerLinha(resposta);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
#else
    const bool lida = LerLinha(resposta);
#endif
    erros << Qt::endl;
    return lida;
}

// The new password: asked twice on a terminal, otherwise the first line of standard input.
bool LerNovaSenha(QString& senha, QTextStream& erros)
{
    if (!EntradaEhTerminal()) {
        if (!LerLinha(senha)) {
            erros << "Forneça a nova senha na entrada padrão." << Qt::endl;
            return false;
        }
        return true;
    }
    QString confirmacao;
    if (!PerguntarSemEco(QStringLiteral("Nova senha do Supervisor: "), senha, erros)
        || !PerguntarSemEco(QStringLiteral("Repita a nova senha: "), confirmacao, erros))
        return false;
    if (senha != confirmacao) {
        erros << "As senhas digitadas não conferem. Nada foi alterado." << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int ComandoResetSupervisor(const QStringList& argumentos, ContextoComando& contexto)
{
    if (!argumentos.isEmpty()) {
        contexto.erros << "Uso: medirix-cli [--home PASTA] reset-supervisor" << Qt::endl;
        return 2;
    }
    QString senha;
    if (!LerNovaSenha(senha, contexto.erros))
        return 1;
    if (senha.trimmed().isEmpty() || senha.size() > TUsuario::TamanhoMaximoSenha) {
        contexto.erros << "A senha deve ter de 1 a " << TUsuario::TamanhoMaximoSenha
                       << " caracteres, não todos em branco. Nada foi alterado." << Qt::endl;
        return 1;
    }
    try {
        auto dm = AbrirBaseLinhaComando(contexto.pastaInicial);
        GravarSenhaSupervisor(*dm, senha, MarcaConexaoHoje());
    } catch (const ErroConexao& e) {
        contexto.erros << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    } catch (const ErroBanco& e) {
        contexto.erros << e.mensagem() << " (" << e.detalhe() << ')' << Qt::endl;
        return 1;
    }
    contexto.saida << "Senha do Supervisor redefinida. Entre com o código 0 e a nova senha." << Qt::endl;
    return 0;
}
