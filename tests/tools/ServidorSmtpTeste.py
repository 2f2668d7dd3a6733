#!/usr/bin/env python3
"""SMTP server for the mail tests.

Arguments: folder, certificate, key, user, password. Offers STARTTLS with the
given certificate, accepts LOGIN/PLAIN authentication of the one account over
TLS only, and writes every accepted message to the folder as <n>.eml and, read
back with the standard e-mail parser, as <n>.json: envelope, mechanism used,
headers, body text and the attachments in order.
Prints its port when ready and runs until its standard input closes.
"""
import base64
import email
import email.header
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

pasta, certificado, chave, usuario, senha = sys.argv[1:6]


class Receptor:
    def __init__(self):
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(pasta, str(self.n))
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        mensagem = email.message_from_bytes(envelope.original_content or envelope.content,
                                            policy=email.policy.default)
        corpo = mensagem.get_body(preferencelist=('plain',))
        # The headers as a reader that follows RFC 2047 strictly decodes them (the parser above keeps a blank
        # between the encoded words of a display name).
        bruta = email.message_from_bytes(envelope.original_content or envelope.content)
        decodificados = {k: str(email.header.make_header(email.header.decode_header(v))) for k, v in bruta.items()}
        resumo = {
            'remetente': envelope.mail_from,
            'destinatarios': list(envelope.rcpt_tos),
            'mecanismo': getattr(session, 'mecanismo', '') if session.authenticated else '',
            'tls': session.ssl is not None,
            'cabecalhos': {k: str(v) for k, v in mensagem.items()},
            'decodificados': decodificados,
            'corpo': corpo.get_content().replace('\r\n', '\n') if corpo is not None else None,
            'anexos': [{'nome': parte.get_filename(),
                        'tipo': parte.get_content_type(),
                        'dados': base64.b64encode(parte.get_payload(decode=True)).decode()}
                       for parte in mensagem.iter_attachments()],
        }
        with open(base + '.json', 'w', encoding='utf-8') as f:
            json.dump(resumo, f, ensure_ascii=False)
        return '250 OK'


def autenticar(server, session, envelope, mecanismo, dados):
    if (isinstance(dados, LoginPassword) and dados.login.decode() == usuario
            and dados.password.decode() == senha):
        session.mecanismo = mecanismo
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


def porta_livre():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
contexto.load_cert_chain(certificado, chave)
porta = porta_livre()
controlador = Controller(Receptor(), hostname='127.0.0.1', port=porta, tls_context=contexto,
                         require_starttls=False, authenticator=autenticar, auth_require_tls=True,
                         auth_required=False)
controlador.start()
print(porta, flush=True)
sys.stdin.read()
controlador.stop()
