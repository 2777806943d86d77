#!/usr/bin/python3
"""The tests' HTTPS server: serves one folder over TLS on 127.0.0.1.

Two listening ports, each on a free port the system picks:
  the first presents --cert (the certificate the client under test trusts),
  the second presents --other-cert (one it does not trust).
Besides the folder's files, "/slow/" answers 200 and then sends one byte at
a time, slowly, for as long as the client stays; "/endless/" answers 200
without a length and sends bytes until the client goes.

Prints "READY <port> <other port>" once both listen. Stops when its standard
input closes (the test ended, or died) or after --lifetime seconds.
"""
import argparse
import functools
import http.server
import os
import ssl
import sys
import threading
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/slow/"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                for _ in range(1000):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass
            return
        if self.path.startswith("/endless/"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.end_headers()
            chunk = b"Release Notes\n" * 4096
            try:
                for _ in range(4096):
                    self.wfile.write(chunk)
            except OSError:
                pass
            return
        super().do_GET()

    def log_message(self, format, *args):
        pass


def serve(root, cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    # The handshake happens in the request's own thread, so a client that
    # refuses the certificate never holds up the others.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--other-cert", required=True)
    parser.add_argument("--other-key", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()

    trusted = serve(args.root, args.cert, args.key)
    other = serve(args.root, args.other_cert, args.other_key)
    print("READY %d %d" % (trusted.server_address[1], other.server_address[1]), flush=True)

    threading.Timer(args.lifetime, lambda: os._exit(2)).start()
    sys.stdin.read()  # returns when the test closes our input or dies
    os._exit(0)


if __name__ == "__main__":
    main()
