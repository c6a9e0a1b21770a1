#!/usr/bin/env python3
"""A configuration server on 127.0.0.1 for the desktop host and the tests.

It answers the game's configuration request from a folder of documents and
can misbehave on request, so that every way a server, a proxy or a broken
connection can answer is one command away. The first path segments choose
what happens; the game appends "/rest/game/impl" (and the game key in the
anonymous form) to the base it is given:

  /doc/NAME/...            NAME.json from --root, "{server}" replaced by this
                           server's address (for icon links)
  /chunked/NAME/...        the same document with chunked transfer encoding
  /fault/404/...           404 with an HTML page
  /fault/500/...           500 with an HTML page
  /fault/empty/...         200 with an empty body
  /fault/endless/...       200, chunked, a byte every 0.2 s for ever
  /fault/silent/...        accepts the connection and never answers
  /fault/big-length/...    5 MiB body with its Content-Length
  /fault/big-chunked/...   5 MiB body, chunked (no length)
  /fault/redirect-loop/... a redirect to itself, for ever
  /fault/redirect-file/... a redirect to file:///etc/passwd
  /fault/deep/...          a valid object nesting 100 000 arrays deep
  /icon/FILE               FILE from --icons (image/png)
  /icon-fault/notimage/X   200 image/png whose body is an HTML page
  /icon-fault/404/X        404 with an HTML page
  /icon-fault/big/X        5 MiB of noise
  /icon-fault/huge/X       a small, valid PNG of 4096 x 4096 pixels

The HTTP client's own limits need answers of an exact shape (N at most
64 MiB):

  /fault/length/N/...      200, N bytes of "b" with their Content-Length
  /fault/chunked/N/...     200, N bytes of "b" in 64 KiB chunks
  /fault/moved/NAME/...    301 to the relative "/doc/NAME"
  /echo/...                200 text/plain: the request head exactly as received

Sessions keep users of one server apart (tests running side by side): a
path under /s/ID/ (ID: letters, digits, "-" and "_", at most 64) is answered
as the path after it, and its head is recorded for ID, raw (CRLF line ends,
the empty line included), within bounds (the newest 256 sessions, 1 MiB and
512 heads each). Within a session, redirects and "{server}" in documents
keep to the session's base. The control paths are neither logged nor
recorded:

  /control/ping            200 "ok": the server answers
  /control/heads/ID        200, the heads recorded for ID, oldest first

With --tls DIR it speaks https: it makes a test CA (DIR/ca.pem) and a
certificate for 127.0.0.1 signed by it (with openssl) and serves with that.

Every request head is appended to --log exactly as received (request line
and header lines, then an empty line). Prints "listening on
http://127.0.0.1:PORT" once it accepts connections; --port 0 picks a free port.
With --parent PID it stops by itself once that process has ended. Every
answer closes its connection, unless --keep-alive asks to keep it open after
an answer of known length for a client that does not say "close".

It binds 127.0.0.1 only, serves files from its two folders only (plain names,
checked to resolve inside the folder), reads at most 64 KiB and 200 lines of a
request head and nothing of a body.
"""

import argparse
import collections
import os
import re
import socket
import socketserver
import sys
import threading
import struct
import time
import zlib

BIG = 5 * 1024 * 1024
MAX_EXACT = 64 * 1024 * 1024
MAX_HEAD = 64 * 1024
SESSION = re.compile(r"^[A-Za-z0-9_-]{1,64}$")
NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.+ -]*$")
HTML_404 = b"<!DOCTYPE html><html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>\n"
HTML_500 = (b"<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head>"
            b"<body><h1>Internal Server Error</h1><p>upstream timed out</p></body></html>\n")


def huge_png(side=4096):
    """A valid grey PNG of side x side pixels that packs into a few KiB."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = zlib.compress(b"\x00" * ((side + 1) * side), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def inside(folder, name):
    """folder/name when name is a plain file name that resolves inside folder, else None."""
    if not name or not NAME.match(name) or len(name) > 255:
        return None
    path = os.path.realpath(os.path.join(folder, name))
    return path if os.path.dirname(path) == os.path.realpath(folder) else None


class Sessions:
    """The request heads recorded per session, bounded."""
    MAX_SESSIONS, MAX_BYTES, MAX_HEADS = 256, 1024 * 1024, 512

    def __init__(self):
        self.lock = threading.Lock()
        self.heads = collections.OrderedDict()

    def record(self, sid, raw):
        with self.lock:
            kept = self.heads.pop(sid, None) or []
            if len(kept) < self.MAX_HEADS and sum(len(h) for h in kept) + len(raw) <= self.MAX_BYTES:
                kept.append(raw)
            self.heads[sid] = kept
            while len(self.heads) > self.MAX_SESSIONS:
                self.heads.popitem(last=False)

    def read(self, sid):
        with self.lock:
            return b"".join(self.heads.get(sid, []))


class Handler(socketserver.StreamRequestHandler):
    timeout = 30

    def read_head(self):
        """The head's lines without their line ends, and the raw bytes; None when cut or too long."""
        lines, raw = [], b""
        while True:
            line = self.rfile.readline(MAX_HEAD + 1 - len(raw))
            if not line or not line.endswith(b"\n"):
                return None, raw
            raw += line
            line = line.rstrip(b"\r\n")
            if not line:
                return lines, raw
            lines.append(line)
            if len(lines) > 200:
                return None, raw

    def log_head(self, lines):
        with self.server.log_lock:
            if self.server.log_path:
                with open(self.server.log_path, "ab") as f:
                    f.write(b"\n".join(lines) + b"\n\n")

    def send(self, status, body=b"", ctype="application/json", extra=(), length=True):
        # Only a whole answer of known length leaves the connection open.
        self.kept = self.may_keep and length
        head = ["HTTP/1.1 %s" % status, "Content-Type: %s" % ctype,
                "Connection: keep-alive" if self.kept else "Connection: close"]
        head += list(extra)
        if length:
            head.append("Content-Length: %d" % len(body))
        self.wfile.write(("\r\n".join(head) + "\r\n\r\n").encode() + body)

    def send_chunked(self, status, body, ctype="application/json", chunk=100):
        self.send(status, b"", ctype, ["Transfer-Encoding: chunked"], length=False)
        for i in range(0, len(body), chunk):
            part = body[i:i + chunk]
            self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n")
        self.wfile.write(b"0\r\n\r\n")

    def send_exact(self, n, chunked):
        """n bytes of "b", chunked or with their length, written as they go."""
        extra = ["Transfer-Encoding: chunked"] if chunked else ["Content-Length: %d" % n]
        self.send("200 OK", b"", "application/octet-stream", extra, length=False)
        block = b"b" * (64 * 1024)
        sent = 0
        while sent < n:
            part = block[:min(len(block), n - sent)]
            self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n" if chunked else part)
            sent += len(part)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def document(self, name):
        path = inside(self.server.root, name + ".json") if name else None
        if path is None:
            return None
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return None
        return data.replace(b"{server}", (self.server.address + self.prefix).encode())

    def hold(self):
        # Never answers; ends when the client gives up or the server stops.
        self.connection.settimeout(0.2)
        while not self.server.stopping:
            try:
                if not self.connection.recv(256):
                    return
            except socket.timeout:
                continue
            except OSError:
                return

    def handle(self):
        try:
            while self.answer():
                pass
        except (BrokenPipeError, ConnectionResetError, socket.timeout):
            pass

    def answer(self):
        """Answers one request; True when the connection stays open for the next."""
        self.kept = False
        lines, raw = self.read_head()
        if not lines:
            return False
        self.may_keep = self.server.keep_alive and lines[0].endswith(b" HTTP/1.1") and not any(
            line.lower().startswith(b"connection:") and b"close" in line.lower() for line in lines[1:])
        parts = lines[0].decode("latin-1").split(" ")
        path = parts[1].split("?", 1)[0] if len(parts) >= 2 else ""
        seg = [s for s in path.split("/") if s]
        if seg[:1] == ["control"]:
            self.control(seg)
            return self.kept
        self.log_head(lines)
        if len(parts) < 2:
            self.send("400 Bad Request", b"bad request\n", "text/plain")
            return False
        self.prefix = ""
        if seg[:1] == ["s"]:
            if len(seg) < 2 or not SESSION.match(seg[1]):
                self.send("404 Not Found", HTML_404, "text/html")
                return self.kept
            self.prefix = "/s/" + seg[1]
            self.server.sessions.record(seg[1], raw)
            seg = seg[2:]
        self.head = raw
        self.route(path, seg)
        return self.kept

    def control(self, seg):
        if seg[1:] == ["ping"]:
            self.send("200 OK", b"ok", "text/plain")
        elif len(seg) == 3 and seg[1] == "heads" and SESSION.match(seg[2]):
            self.send("200 OK", self.server.sessions.read(seg[2]), "text/plain")
        else:
            self.send("404 Not Found", HTML_404, "text/html")

    def route(self, path, seg):
        kind = seg[0] if seg else ""
        arg = seg[1] if len(seg) > 1 else ""
        if kind == "echo":
            self.send("200 OK", self.head, "text/plain")
        elif kind in ("doc", "chunked"):
            body = self.document(arg)
            if body is None:
                self.send("404 Not Found", HTML_404, "text/html")
            elif kind == "doc":
                self.send("200 OK", body)
            else:
                self.send_chunked("200 OK", body)
        elif kind == "fault":
            self.fault(arg, path, seg[2] if len(seg) > 2 else "")
        elif kind == "icon":
            try:
                icon = inside(self.server.icons, arg)
                if icon is None:
                    raise OSError
                with open(icon, "rb") as f:
                    data = f.read()
                self.send("200 OK", data, "image/png")
            except OSError:
                self.send("404 Not Found", HTML_404, "text/html")
        elif kind == "icon-fault":
            if arg == "notimage":
                self.send("200 OK", HTML_404, "image/png")
            elif arg == "big":
                self.send("200 OK", os.urandom(BIG), "image/png")
            elif arg == "huge":
                self.send("200 OK", huge_png(), "image/png")
            else:
                self.send("404 Not Found", HTML_404, "text/html")
        else:
            self.send("404 Not Found", HTML_404, "text/html")

    def fault(self, arg, path, more):
        if arg in ("length", "chunked") and more.isdigit() and int(more) <= MAX_EXACT:
            self.send_exact(int(more), arg == "chunked")
        elif arg == "moved" and more:
            self.send("301 Moved Permanently", b"", "text/plain", ["Location: %s/doc/%s" % (self.prefix, more)])
        elif arg == "404":
            self.send("404 Not Found", HTML_404, "text/html")
        elif arg == "500":
            self.send("500 Internal Server Error", HTML_500, "text/html")
        elif arg == "empty":
            self.send("200 OK", b"")
        elif arg == "endless":
            self.send("200 OK", b"", "application/json", ["Transfer-Encoding: chunked"], length=False)
            self.wfile.write(b"1\r\n{\r\n")
            while not self.server.stopping:
                self.wfile.write(b"1\r\n \r\n")
                self.wfile.flush()
                time.sleep(0.2)
        elif arg == "silent":
            self.hold()
        elif arg == "big-length":
            self.send("200 OK", b"{" + b" " * (BIG - 2) + b"}")
        elif arg == "big-chunked":
            self.send_chunked("200 OK", b"{" + b" " * (BIG - 2) + b"}", chunk=64 * 1024)
        elif arg == "redirect-loop":
            self.send("302 Found", b"", "text/plain", ["Location: %s%s" % (self.server.address, path)])
        elif arg == "redirect-file":
            self.send("302 Found", b"", "text/plain", ["Location: file:///etc/passwd"])
        elif arg == "deep":
            depth = 100000
            body = b'{"adPlacementPriorities": ' + b"[" * depth + b"]" * depth + b"}"
            self.send("200 OK", body)
        else:
            self.send("404 Not Found", HTML_404, "text/html")


def make_certificates(folder):
    """A CA of its own and a certificate for 127.0.0.1 signed by it."""
    import subprocess
    os.makedirs(folder, exist_ok=True)
    p = lambda name: os.path.join(folder, name)  # noqa: E731
    run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True)  # noqa: E731
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Salon Test CA",
        "-keyout", p("ca.key"), "-out", p("ca.pem"), "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", p("server.key"),
        "-out", p("server.csr"))
    with open(p("server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"), "-CAcreateserial",
        "-days", "2", "-extfile", p("server.ext"), "-out", p("server.pem"))
    return p("server.pem"), p("server.key")


def alive(pid):
    """Whether the process runs (a zombie waiting for its parent has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def follow(pid, srv):
    while alive(pid):
        time.sleep(0.2)
    srv.stopping = True
    srv.shutdown()


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="configuration server on 127.0.0.1 for the game")
    ap.add_argument("--root", default=os.path.join(here, "config_docs"), help="folder of NAME.json documents")
    ap.add_argument("--icons", default=os.path.join(here, "..", "assets", "Images", "CrossPromoX"),
                    help="folder of icon files served under /icon/")
    ap.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (0: any free port)")
    ap.add_argument("--log", default="", help="append every request head to this file")
    ap.add_argument("--tls", default="", help="serve https with a test CA made in this folder (ca.pem)")
    ap.add_argument("--parent", type=int, default=0, help="stop once the process with this id has ended")
    ap.add_argument("--keep-alive", action="store_true",
                    help="keep a connection open after an answer of known length (the benchmarks' round trip)")
    a = ap.parse_args()

    srv = Server(("127.0.0.1", a.port), Handler)
    scheme = "http"
    if a.tls:
        import ssl
        cert, key = make_certificates(a.tls)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
        scheme = "https"
    srv.root = os.path.abspath(a.root)
    srv.icons = os.path.abspath(a.icons)
    srv.log_path = a.log
    srv.log_lock = threading.Lock()
    srv.stopping = False
    srv.sessions = Sessions()
    srv.keep_alive = a.keep_alive
    srv.address = "%s://127.0.0.1:%d" % (scheme, srv.server_address[1])
    if a.parent:
        threading.Thread(target=follow, args=(a.parent, srv), daemon=True).start()
    print("listening on %s" % srv.address, flush=True)
    try:
        srv.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        srv.stopping = True
        srv.server_close()


if __name__ == "__main__":
    import signal
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    main()
