#!/usr/bin/env python3
"""Loopback HTTPS server of the update tests.

Listens on 127.0.0.1 with several certificates, a listener that accepts and
never speaks (a stalled TLS handshake), a plain HTTP listener and a CONNECT
proxy. Prints one JSON line with the ports, then:
  stdin:  one JSON route per line, answered by the line "ok":
          {"path": "/x", "status": 200, "headers": [["Name", "value"]],
           "body": "text", "size": n (body text repeated to n bytes),
           "send": m (only m body bytes go out), "then": "close" | "stall",
           "stall": true (no reply at all),
           "file": path (the body is that file's bytes),
           "no_length": true (no Content-Length: the body ends with the connection)}
  stdout: one JSON line per request, written before the reply goes out:
          {"listener", "method", "path", "headers": [[name, value]], "body_hex"}
          and {"listener": "proxy", "connect": "host:port"} for each tunnel.
A path without a route gets 200 "hello".
"""
import argparse
import http.server
import json
import os
import select
import socket
import ssl
import sys
import threading

ROUTES = {}
ROUTES_LOCK = threading.Lock()
OUTPUT_LOCK = threading.Lock()


def emit(record):
    with OUTPUT_LOCK:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


def wait_for_close(sock, limit=120):
    """Holds a connection open without answering until the client leaves."""
    sock.settimeout(limit)
    try:
        while sock.recv(4096):
            pass
    except OSError:
        pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    listener = "?"

    def log_message(self, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        emit({"listener": self.listener, "method": self.command, "path": self.path,
              "headers": [[k, v] for k, v in self.headers.items()], "body_hex": body.hex()})
        with ROUTES_LOCK:
            route = dict(ROUTES.get(self.path) or ROUTES.get(self.path.split("?")[0]) or {})
        if route.get("stall"):
            wait_for_close(self.connection)
            self.close_connection = True
            return
        text = route.get("body", "hello").encode()
        size = route.get("size")
        data = (text * (size // max(len(text), 1) + 1))[:size] if size is not None else text
        if route.get("file"):
            with open(route["file"], "rb") as served:
                data = served.read()
        self.send_response(route.get("status", 200))
        names = set()
        for name, value in route.get("headers", []):
            names.add(name.lower())
            self.send_header(name, value)
        if "content-length" not in names and not route.get("no_length"):
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data[:route.get("send", len(data))])
            self.wfile.flush()
        then = route.get("then") or ("close" if route.get("no_length") else None)
        if then == "stall":
            wait_for_close(self.connection)
        if then:
            self.close_connection = True

    do_GET = do_POST = do_PUT = do_HEAD = handle_any


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_CONNECT(self):
        emit({"listener": "proxy", "connect": self.path})
        host, _, port = self.path.rpartition(":")
        try:
            upstream = socket.create_connection((host, int(port)), timeout=10)
        except OSError:
            self.send_error(502)
            return
        self.send_response(200, "Connection established")
        self.end_headers()
        self.close_connection = True
        sockets = [self.connection, upstream]
        try:
            while True:
                readable, _, _ = select.select(sockets, [], [], 120)
                if not readable:
                    break
                for sock in readable:
                    data = sock.recv(65536)
                    if not data:
                        return
                    (upstream if sock is self.connection else self.connection).sendall(data)
        except OSError:
            pass
        finally:
            upstream.close()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def finish_request(self, request, client_address):
        if self.context is not None:
            try:
                request.settimeout(30)
                request = self.context.wrap_socket(request, server_side=True)
                request.settimeout(None)
            except (OSError, ssl.SSLError):
                request.close()
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass


def serve(name, handler, context=None):
    handler_class = type(name + "Handler", (handler,), {"listener": name})
    server = Server(("127.0.0.1", 0), handler_class)
    server.context = context
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def stalled_listener():
    sock = socket.socket()
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)
    held = []

    def accept():
        while True:
            connection, _ = sock.accept()
            held.append(connection)  # accepted, never answered

    threading.Thread(target=accept, daemon=True).start()
    return sock.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--certs", required=True)
    certs = parser.parse_args().certs

    def context(name):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(os.path.join(certs, name + ".pem"), os.path.join(certs, name + ".key"))
        return ctx

    ports = {
        "good": serve("good", Handler, context("good")),
        "other": serve("other", Handler, context("good")),
        "wronghost": serve("wronghost", Handler, context("wronghost")),
        "expired": serve("expired", Handler, context("expired")),
        "unknownca": serve("unknownca", Handler, context("unknownca")),
        "plain": serve("plain", Handler),
        "proxy": serve("proxy", ProxyHandler),
        "stall": stalled_listener(),
    }
    emit(ports)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        route = json.loads(line)
        with ROUTES_LOCK:
            ROUTES[route["path"]] = route
        with OUTPUT_LOCK:
            sys.stdout.write("ok\n")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
