#!/usr/bin/env python3
"""HTTP server for the update tests.

Arguments: folder, mode. Serves the files of the folder:
  tamanho          every file with its length;
  chunked          the ".zip" files without a length, in chunks;
  redirecao        every path answers "302 Found" to another address, with a
                   body that looks like a version file;
  redirecao-vazia  every path answers "301 Moved Permanently" with no body;
  grande:N         the ".zip" files are N bytes made up on the fly;
  erro500          every path answers "500 Internal Server Error";
  cortado          every file is announced with its length and cut after its
                   first 10 bytes.
Every requested path is appended to <folder>/pedidos.log. Prints its port when
ready and serves until its standard input closes.
"""
import http.server
import os
import sys
import threading

raiz = os.path.realpath(sys.argv[1])
modo = sys.argv[2]


class Pedido(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def do_GET(self):
        with open(os.path.join(raiz, 'pedidos.log'), 'a') as f:
            f.write(self.path + '\n')
        if modo.startswith('redirecao'):
            corpo = b'' if modo == 'redirecao-vazia' else b'[MedirixCurrentVersion]\nVersion=9\nRelease=9\n'
            self.send_response(301 if modo == 'redirecao-vazia' else 302)
            self.send_header('Location', 'http://127.0.0.1:1/outro' + self.path)
            self.send_header('Content-Length', str(len(corpo)))
            self.end_headers()
            self.wfile.write(corpo)
            return
        if modo == 'erro500':
            self.send_error(500)
            return
        if modo == 'cortado':
            self.send_response(200)
            self.send_header('Content-Length', '100')
            self.end_headers()
            self.wfile.write(b'[Medirix]\n')
            self.wfile.flush()
            self.close_connection = True
            return
        if modo.startswith('grande:') and self.path.endswith('.zip'):
            restante = int(modo.split(':')[1])
            self.send_response(200)
            self.send_header('Content-Length', str(restante))
            self.end_headers()
            bloco = b'\x5a' * (1 << 20)
            while restante > 0:
                parte = bloco[:min(restante, len(bloco))]
                self.wfile.write(parte)
                restante -= len(parte)
            return
        caminho = os.path.realpath(os.path.join(raiz, self.path.lstrip('/')))
        if not caminho.startswith(raiz + os.sep) or not os.path.isfile(caminho):
            self.send_error(404)
            return
        with open(caminho, 'rb') as f:
            dados = f.read()
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        if modo == 'chunked' and caminho.endswith('.zip'):
            self.send_header('Transfer-Encoding', 'chunked')
            self.end_headers()
            for i in range(0, len(dados), 8192):
                parte = dados[i:i + 8192]
                self.wfile.write(b'%x\r\n' % len(parte) + parte + b'\r\n')
                self.wfile.flush()
            self.wfile.write(b'0\r\n\r\n')
        else:
            self.send_header('Content-Length', str(len(dados)))
            self.end_headers()
            self.wfile.write(dados)

    def log_message(self, *argumentos):
        pass


servidor = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Pedido)
threading.Thread(target=servidor.serve_forever, daemon=True).start()
print(servidor.server_address[1], flush=True)
sys.stdin.read()
servidor.shutdown()
