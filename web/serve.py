#!/usr/bin/env python3
"""Serves the site as a static host should: `scripts/web --serve` runs it.

    web/serve.py SITE_DIR [PORT]          (127.0.0.1 only; PORT 8080 by default, 0 for any free one)

Each file goes out pre-compressed when the browser accepts it and the site holds it (FILE.br for "br",
else FILE.gz for "gzip"), with Content-Encoding saying so, the file's own Content-Type and
"Vary: Accept-Encoding" (the types by file name ending are web/content_types.json, which the browser
test's server reads too). The build's versioned files (snipstitch-VERSION.*) never change, so they may be
kept a year; the page, the service worker and the manifest are checked every time. Only files inside the
site folder are served; anything else is a 404.
"""
import http.server
import json
import os
import re
import sys
from pathlib import Path

TYPES = json.loads((Path(__file__).resolve().parent / "content_types.json").read_text())
VERSIONED = re.compile(r"^snipstitch-[0-9a-f]{12}\.")


def accepted(header):
    """The codings an Accept-Encoding header accepts (those not given q=0)."""
    codings = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        codings.add(name.strip().lower())
    return codings


class Handler(http.server.BaseHTTPRequestHandler):
    root = Path(".")

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        file = (self.root / name.lstrip("/")).resolve()
        if self.root not in file.parents or not file.is_file() or file.suffix in (".gz", ".br"):
            self.send_error(404)
            return
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        sent, coding = file, None
        for wanted, suffix in (("br", ".br"), ("gzip", ".gz")):
            candidate = file.with_name(file.name + suffix)
            if wanted in codings and candidate.is_file():
                sent, coding = candidate, wanted
                break
        data = sent.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        immutable = VERSIONED.match(file.name)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        if os.environ.get("SNIP_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: web/serve.py SITE_DIR [PORT]", file=sys.stderr)
        sys.exit(2)
    Handler.root = Path(sys.argv[1]).resolve()
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"serving {Handler.root} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
