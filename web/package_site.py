#!/usr/bin/env python3
"""Makes the site from the browser build: scripts/web runs it after the build.

    web/package_site.py BUILD_WEB_DIR SITE_DIR [--stamp TEXT]

From BUILD_WEB_DIR (build-web/web: snipstitch.html/.js/.wasm/.data, the icons made by snipstitch_icons.js)
it writes SITE_DIR afresh:
  index.html                      the page, naming this build's files
  snipstitch-VERSION.js/.wasm/.data   the code and the packed content, named by the build's version
  manifest.webmanifest, icon-192.png, icon-512.png   what installing the page to a home screen needs
  sw.js                           the service worker (web/sw.js), told the version and the files to cache
  Quicksand-LICENSE.txt           the font's licence
and beside every file its pre-compressed .gz and .br (gzip -9, brotli -q 11), which a static host, or
`scripts/web --serve`, hands to a browser that accepts them.

VERSION is the first 12 hex digits of a SHA-256 over every file of the site but sw.js, so any change to any
of them makes a new version, and a page of one build never loads another's files. --stamp puts a note into
the page (a new version with the same code; the browser test uses it to play a rebuild).
"""
import argparse
import gzip
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

WEB = Path(__file__).resolve().parent
ROOT = WEB.parent
CODE = ["snipstitch.js", "snipstitch.wasm", "snipstitch.data"]
ICONS = ["icon-192.png", "icon-512.png"]


def fail(message):
    print(f"package_site: {message}", file=sys.stderr)
    sys.exit(1)


def versioned(name, version):
    stem, dot, ext = name.partition(".")
    return f"{stem}-{version}{dot}{ext}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("site")
    parser.add_argument("--stamp", default="")
    args = parser.parse_args()
    build = Path(args.build)
    site = Path(args.site)

    page = (build / "snipstitch.html").read_text(encoding="utf-8")
    if args.stamp:
        page = page.replace("<head>", f'<head>\n<meta name="snipstitch-build" content="{args.stamp}">', 1)
    files = {name: (build / name).read_bytes() for name in CODE + ICONS}
    files["manifest.webmanifest"] = (WEB / "manifest.webmanifest").read_bytes()
    files["Quicksand-LICENSE.txt"] = (ROOT / "content" / "fonts" / "Quicksand-LICENSE.txt").read_bytes()

    digest = hashlib.sha256(page.encode("utf-8"))
    for name in sorted(files):
        digest.update(name.encode("utf-8") + b"\0" + files[name])
    version = digest.hexdigest()[:12]

    # The page names the build's own files: its script tag and preloads here, the code's own fetches of the
    # .wasm and the .data through Module.locateFile (web/shell.html reads the names from snipFiles).
    names = {name: versioned(name, version) for name in CODE}
    for name in CODE:
        if f'"{name}"' not in page:
            fail(f"{build / 'snipstitch.html'}: expected the page to name {name}")
        page = page.replace(f'"{name}"', f'"{names[name]}"')
    marker = "var snipFiles = {};"
    if marker not in page:
        fail(f"{build / 'snipstitch.html'}: expected '{marker}' (web/shell.html)")
    page = page.replace(marker, f"var snipFiles = {json.dumps(names)};")
    for name in CODE:
        files[names[name]] = files.pop(name)
    files["index.html"] = page.encode("utf-8")

    cached = sorted(files)
    worker = (WEB / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("'@VERSION@'", json.dumps(version)).replace("@FILES@", json.dumps(cached))
    files["sw.js"] = worker.encode("utf-8")

    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for name, data in files.items():
        (site / name).write_bytes(data)
        (site / (name + ".gz")).write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which("brotli")
    if not brotli:
        fail("brotli is missing (Debian's brotli package)")
    subprocess.run([brotli, "-q", "11", "-f", "-k"] + [str(site / name) for name in files], check=True)
    print(f"package_site: version {version} in {site}")


if __name__ == "__main__":
    main()
