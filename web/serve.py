#!/usr/bin/env python3
"""Serves the game's page from a directory on this machine.

    python3 web/serve.py [--port N] [--bind ADDRESS] [--directory SITE]

A file that has a precompressed copy beside it (NAME.br, NAME.gz) is sent as that copy when the
browser accepts its encoding, with Content-Encoding set and the type of NAME. Every answer may be
kept by the browser but is checked again before use (Cache-Control: no-cache, answered with
304 Not Modified while the file is unchanged): the names of the page's files stay the same from
build to build, and its service worker keeps them for play offline.
"""

import argparse
import email.utils
import functools
import http.server
import os
import sys

# Best first: what the page's build writes beside its files.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
}


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (those not given q=0)."""
    accepted = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        quality = params.strip().removeprefix("q=")
        try:
            allowed = not params or float(quality) > 0
        except ValueError:
            allowed = False
        if name and allowed:
            accepted.add(name.strip().lower())
    return accepted


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Persistent connections: the page asks for its files at once, over a few connections.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    content_encoding = None

    def send_head(self):
        self.content_encoding = None
        path = self.translate_path(self.path)
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            for name, suffix in ENCODINGS:
                if name in accepted and os.path.isfile(path + suffix):
                    return self.send_copy(path + suffix, self.guess_type(path), name)
        return super().send_head()

    def send_copy(self, path, content_type, encoding):
        """Answers with the compressed copy at path, or 304 while it is unchanged."""
        file = open(path, "rb")
        try:
            status = os.fstat(file.fileno())
            if self.unchanged_since_asked(status.st_mtime):
                file.close()
                self.send_response(http.HTTPStatus.NOT_MODIFIED)
                self.end_headers()
                return None
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(status.st_size))
            self.send_header("Last-Modified", self.date_time_string(status.st_mtime))
            self.content_encoding = encoding
            self.end_headers()
            return file
        except BaseException:
            file.close()
            raise

    def unchanged_since_asked(self, modified):
        asked = self.headers.get("If-Modified-Since")
        if not asked or self.headers.get("If-None-Match"):
            return False
        try:
            since = email.utils.parsedate_to_datetime(asked)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return since.tzinfo is not None and int(modified) <= since.timestamp()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if self.content_encoding:
            self.send_header("Content-Encoding", self.content_encoding)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves the game's page.")
    parser.add_argument("--port", type=int, default=8000, help="0 for any free port")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", default=os.getcwd())
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.directory)
    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        port = server.server_address[1]
        print(f"Serving {args.directory} on http://{args.bind}:{port}/ (port {port})", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
