#!/usr/bin/env python3
"""SMTP server that misbehaves, for the mail tests.

Arguments: mode, folder, and for the mode "semauth" a certificate and its key.
  parado   takes the message, then never answers: writes <folder>/dados when the
           message's data has ended, and <folder>/fechada when the client has
           closed the connection.
  semauth  offers STARTTLS but no AUTH at all; writes <folder>/mensagem when it
           accepts a message, and <folder>/fechada when the client has left.
  semlogin as "semauth", but offers AUTH CRAM-MD5 (never LOGIN) once in TLS.
  aceitaparado  accepts the message ("250"), then never answers again (not even
           "QUIT"); writes <folder>/mensagem and <folder>/fechada.
  lento    accepts the message with a reply sent one byte every tenth of a
           second; writes <folder>/mensagem and <folder>/fechada.
Prints its port when ready and runs until its standard input closes.
"""
import os
import socket
import ssl
import sys
import threading
import time

modo, pasta = sys.argv[1:3]
contexto = None
if modo in ('semauth', 'semlogin'):
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(sys.argv[3], sys.argv[4])


def marcar(nome):
    with open(os.path.join(pasta, nome), 'w'):
        pass


def atender(conexao):
    tls = False
    arquivo = conexao.makefile('rb')

    def enviar(texto):
        conexao.sendall(texto.encode() + b'\r\n')

    try:
        enviar('220 localhost ESMTP')
        while True:
            linha = arquivo.readline()
            if not linha:
                return
            comando = linha.strip().upper()
            if comando.startswith(b'EHLO') or comando.startswith(b'HELO'):
                extensoes = ['localhost', 'SIZE 10000000']
                if contexto is not None and not tls:
                    extensoes.append('STARTTLS')
                if modo == 'semlogin' and tls:
                    extensoes.append('AUTH CRAM-MD5')
                for e in extensoes[:-1]:
                    enviar('250-' + e)
                enviar('250 ' + extensoes[-1])
            elif comando == b'STARTTLS' and contexto is not None and not tls:
                enviar('220 Ready to start TLS')
                conexao = contexto.wrap_socket(conexao, server_side=True)
                arquivo = conexao.makefile('rb')
                tls = True
            elif comando.startswith(b'MAIL') or comando.startswith(b'RCPT') or comando.startswith(b'RSET'):
                enviar('250 OK')
            elif comando == b'DATA':
                enviar('354 End data with <CR><LF>.<CR><LF>')
                while True:
                    linha = arquivo.readline()
                    if not linha or linha == b'.\r\n':
                        break
                if modo == 'parado':
                    marcar('dados')
                    while arquivo.readline():
                        pass
                    return
                marcar('mensagem')
                if modo == 'lento':
                    for b in b'250 2.0.0 Ok: queued as 4F2A9 for delivery\r\n':
                        conexao.sendall(bytes([b]))
                        time.sleep(0.1)
                    continue
                enviar('250 OK')
                if modo == 'aceitaparado':
                    while arquivo.readline():
                        pass
                    return
            elif comando == b'QUIT':
                enviar('221 Bye')
                return
            else:
                enviar('502 Command not implemented')
    except (OSError, ssl.SSLError):
        pass
    finally:
        marcar('fechada')
        conexao.close()


def aceitar(ouvinte):
    while True:
        conexao, _ = ouvinte.accept()
        threading.Thread(target=atender, args=(conexao,), daemon=True).start()


ouvinte = socket.socket()
ouvinte.bind(('127.0.0.1', 0))
ouvinte.listen(5)
threading.Thread(target=aceitar, args=(ouvinte,), daemon=True).start()
print(ouvinte.getsockname()[1], flush=True)
sys.stdin.read()
