#!/usr/bin/env python3
"""HTTP server for the update tests.

Arguments: folder, mode ("tamanho" or "chunked"). Serves the files of the
folder; in "chunked" mode the ".zip" files go without a length, in chunks.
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
