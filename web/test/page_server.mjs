// What the browser test and the frame-rate measurement share: a local server for the site and Debian's
// Chromium, headless on SwiftShader with a fresh profile (puppeteer-core drives it; no browser is downloaded).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

// The content types by file name ending, as web/serve.py sends them.
const kTypes = JSON.parse(fs.readFileSync(new URL('../content_types.json', import.meta.url), 'utf8'));

// The site's server. `server.site` is the folder it serves (a rebuild swaps it); with `server.offline` set
// every request's connection is dropped, as with the network gone.
export function serve(root) {
  const server = http.createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(server.site, '.' + (name === '/' ? '/index.html' : name));
    // Only files inside the site folder.
    if (!file.startsWith(path.resolve(server.site) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  server.site = root;
  server.offline = false;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium with a profile of its own (the caller removes `profile` when done). Its sandbox cannot start as
// root; elsewhere it stays on.
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'snipstitch-chromium-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.SNIP_CHROMIUM || '/usr/bin/chromium',
                                           headless: true, userDataDir: profile, args });
  return { browser, profile };
}
