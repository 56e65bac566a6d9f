// The browser test: serves build-web/site/ on 127.0.0.1, opens it in Debian's Chromium (headless, a phone's
// touch screen) and plays the first level with synthetic touches, as a person would: tap a dress, tap the
// next-step button, hold the finger down to cut and to peel, tap the success panel's button. Then it reloads
// the page and checks that the next level starts (the progress was saved); goes to the shop (SHOP, a thumb
// dragging on the touch stick until she stands on a coin she can pay for and buys it, BACK, and the browser's
// back button in the shop); checks that the game survives a lost WebGL context and pauses while the page has
// no focus, that the sound stops while the page is hidden and resumes after, that the success and the purchase
// buzz (navigator.vibrate, recorded), that the page can be installed and plays level 1 offline after one visit
// and picks up a rebuilt site whole, that no button lies under a simulated notch and gesture bar, and that
// every scene of the package's scene list starts in the page; and that an unsound entry of the saved values
// in IndexedDB is replaced, kept aside and told.
//
// Where to put the finger comes from what the screen shows (the page's snip_report(), which says where the
// buttons a player can see are); the touches themselves go in through the browser's touch events.
//
//   node web/test/browser_test.mjs SITE_DIR GOLDEN_PNG OUT_DIR
//
// Screenshots go to OUT_DIR. The dress-choice frame (frame 60 of the autoplay bot at seed 1, fixed steps, as
// the desktop golden was made) is compared with the desktop's offscreen golden by the goldens' rules. The
// time to the first frame and the frame rate are measured and printed (budgets are measurements, not
// checks: a busy machine must not fail the test). Prints one line per check and a closing
// "browser: N passed, N failed"; exits 1 when any check failed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { PNG } from 'pngjs';

import { launchChromium, serve } from './page_server.mjs';

const [siteDir, goldenFile, outDir] = process.argv.slice(2);
if (!siteDir || !goldenFile || !outDir) {
  console.error('usage: node browser_test.mjs SITE_DIR GOLDEN_PNG OUT_DIR');
  process.exit(2);
}
const kWebDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
// The golden's phone: 360 × 640 CSS pixels at 1.5 device pixels each, so the canvas is 540 × 960 like the
// golden (`world-ratio=0`: the world at every device pixel even on a software GPU, as the UI always is, and
// `samples=4`: multisampled as the desktop's offscreen pictures are). The player's phone: 390 × 844 at 3.
const kGoldenViewport = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
const kViewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kGoldenFrame = 60;
const kPixelThreshold = 24;  // the goldens' rules: a pixel differs when a channel is off by more than this
const kMaxShare = 0.005;     // and at most this share of the pixels may differ
const kLevelTimeoutMs = 240000;

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- the local server ---------------------------------------------------------------------------------------

// --- pictures ------------------------------------------------------------------------------------------------

function compareWithGolden(actualPng, golden) {
  const actual = PNG.sync.read(actualPng);
  const expected = PNG.sync.read(fs.readFileSync(golden));
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return { ok: false, detail: `${actual.width}x${actual.height}, golden ${expected.width}x${expected.height}` };
  }
  const diff = new PNG({ width: actual.width, height: actual.height });
  let differing = 0;
  for (let i = 0; i < actual.data.length; i += 4) {
    let off = false;
    for (let c = 0; c < 3; ++c) off ||= Math.abs(actual.data[i + c] - expected.data[i + c]) > kPixelThreshold;
    if (off) ++differing;
    diff.data[i] = off ? 255 : actual.data[i] >> 2;
    diff.data[i + 1] = off ? 0 : actual.data[i + 1] >> 2;
    diff.data[i + 2] = off ? 0 : actual.data[i + 2] >> 2;
    diff.data[i + 3] = 255;
  }
  const share = differing / (actual.width * actual.height);
  return { ok: share <= kMaxShare, share, diff: PNG.sync.write(diff) };
}

// Something was drawn: at least 1% of the pixels differ from the corner's colour.
function notBlank(png) {
  const image = PNG.sync.read(png);
  let differing = 0;
  const d = image.data;
  for (let i = 0; i < d.length; i += 4) {
    if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 8) ++differing;
  }
  return differing >= 0.01 * image.width * image.height;
}

// --- the page ------------------------------------------------------------------------------------------------

async function report(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(Module.ccall('snip_report', 'string', [], []));
  });
}

async function waitFor(page, what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const seen = await report(page);
    if (seen && predicate(seen)) return seen;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}; the screen shows ${JSON.stringify(seen)}`);
    await sleep(50);
  }
}

// The report once the game has played past `frame` (or the last one seen, after 10 s).
async function goesOn(page, frame) {
  return waitFor(page, `frames after ${frame}`, (seen) => seen.frame > frame, 10000).catch(() => report(page));
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.snipFirstFrameMs !== undefined, { timeout: 60000, polling: 50 });
  return page.evaluate(() => window.snipFirstFrameMs);
}

// What the first frame waited for, from navigation (milliseconds): the files' arrival and the moments the
// page notes (web/pre.js, app/browser/browser_main.cc).
async function startupSteps(page) {
  return page.evaluate(() => {
    const steps = [];
    for (const entry of performance.getEntriesByType('resource')) {
      const kind = /\.(wasm|data|js)$/.exec(new URL(entry.name).pathname);
      if (kind) steps.push(`${kind[1]} ${entry.responseEnd.toFixed(0)}`);
    }
    for (const [name, at] of Object.entries(window.snipStartup || {}).sort((a, b) => a[1] - b[1])) {
      steps.push(`${name} ${at.toFixed(0)}`);
    }
    return steps.join(', ');
  });
}

// A report's point (screen pixels from the lower-left corner: the UI's canvas, or the one canvas) as a page
// point in CSS pixels.
async function pagePoint(page, [x, y]) {
  return page.evaluate((px, py) => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    const [width, height] = JSON.parse(Module.ccall('snip_render_stats', 'string', [], [])).screen;
    return { x: rect.left + (px * rect.width) / width, y: rect.top + rect.height - (py * rect.height) / height };
  }, x, y);
}

async function tap(page, at) {
  const point = await pagePoint(page, at);
  await page.touchscreen.touchStart(point.x, point.y);
  await sleep(60);
  await page.touchscreen.touchEnd();
}

// The UI's canvas shows a picture: the page's screenshot changes when it is hidden. (A WebGL canvas's own
// pixels cannot be read back once the browser has shown them.) The game is held meanwhile.
async function uiCanvasShows(page) {
  const shot = () => page.screenshot({ encoding: 'binary' });
  const nextFrames = () => page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
  }));
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await nextFrames();
  const shown = PNG.sync.read(await shot());
  await page.evaluate(() => { document.getElementById('ui').style.visibility = 'hidden'; });
  await nextFrames();
  const hidden = PNG.sync.read(await shot());
  await page.evaluate(() => {
    document.getElementById('ui').style.visibility = '';
    window.dispatchEvent(new FocusEvent('focus'));
  });
  let differing = 0;
  for (let i = 0; i < shown.data.length; i += 4) {
    if (Math.abs(shown.data[i] - hidden.data[i]) + Math.abs(shown.data[i + 1] - hidden.data[i + 1]) +
        Math.abs(shown.data[i + 2] - hidden.data[i + 2]) > 24) ++differing;
  }
  return differing > 0.002 * shown.width * shown.height;
}

async function canvasShot(page, file) {
  const clip = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const png = Buffer.from(await page.screenshot({ clip, type: 'png' }));
  fs.writeFileSync(path.join(outDir, file), png);
  return png;
}

// Plays the level on the screen to its success panel and taps its button; returns the moves made, in order.
async function playLevel(page) {
  const moves = [];
  let picked = null;  // the strip index tapped
  let pickedAt = 0;
  let midCutShot = false;
  const until = Date.now() + kLevelTimeoutMs;
  while (Date.now() < until) {
    const seen = await report(page);
    if (!seen) {
      await sleep(50);
      continue;
    }
    if (seen.success) {
      await sleep(300);  // take in the result, as a player would
      await tap(page, seen.success);
      moves.push('success');
      return moves;
    }
    if (seen.hold) {
      // Hold the finger on the tool while the step plays, following it as it moves.
      const step = seen.step;
      let at = await pagePoint(page, seen.hold);
      await page.touchscreen.touchStart(at.x, at.y);
      moves.push(`hold: ${step}`);
      const started = Date.now();
      for (;;) {
        await sleep(100);
        const now = await report(page);
        if (!now || !now.hold || now.step !== step || Date.now() > until) break;
        if (step === 'Cutting' && !midCutShot && Date.now() - started > 1500) {
          await canvasShot(page, 'mid_cut.png');
          midCutShot = true;
        }
        at = await pagePoint(page, now.hold);
        await page.touchscreen.touchMove(at.x, at.y);
      }
      await page.touchscreen.touchEnd();
      continue;
    }
    const choices = seen.choices || [];
    if (choices.length >= 2 && picked === null) {
      // A dress other than the highlighted one, as a player trying another would.
      picked = choices.findIndex((choice) => !choice.selected);
      await tap(page, choices[picked].at);
      moves.push('dress');
      pickedAt = Date.now();
      continue;
    }
    const pickShown = picked !== null && choices[picked] && choices[picked].selected;
    if (seen.nextStep && (choices.length < 2 || pickShown) && Date.now() - pickedAt > 800) {
      await tap(page, seen.nextStep);
      moves.push('next step');
      picked = choices.length >= 2 ? picked : null;
      await sleep(300);
      continue;
    }
    await sleep(50);
  }
  throw new Error(`the level did not end within ${kLevelTimeoutMs / 1000} s; moves so far: ${moves.join(', ')}`);
}

// Taps SHOP (once the game shows it) and waits for the shop; returns its first report.
async function enterShop(page) {
  const game = await waitFor(page, 'the SHOP button', (seen) => seen.shopButton, 30000);
  await tap(page, game.shopButton);
  return waitFor(page, 'the shop', (seen) => seen.scene === 'shop' && seen.shop && seen.shop.thumb, 30000);
}

// Puts a thumb on the touch stick and drags it where the report says, until the coins fall.
async function buyByTouch(page, coins) {
  let drags = 0;
  let down = false;
  const until = Date.now() + 60000;
  for (;;) {
    const seen = await report(page);
    if (seen.shop.coins < coins || Date.now() > until) {
      if (down) await page.touchscreen.touchEnd();
      return { coins: seen.shop.coins, shop: seen.shop, drags };
    }
    const thumb = seen.shop.thumb;
    if (thumb && !down) {
      const at = await pagePoint(page, thumb);
      await page.touchscreen.touchStart(at.x, at.y);
      down = true;
    } else if (thumb) {
      const at = await pagePoint(page, thumb);
      await page.touchscreen.touchMove(at.x, at.y);
      ++drags;
    } else if (down) {
      // She stands on the coin: the thumb lets go while the meter fills.
      await page.touchscreen.touchEnd();
      down = false;
    }
    await sleep(100);
  }
}

// What installing the page needs: the manifest's fields, its two maskable icons drawn by the program (full
// bleed in the page's colour, the art in the middle), and nothing Chromium finds missing to install it.
async function installable(page, siteDir) {
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  const problems = [];
  const want = { name: 'Snip & Stitch', display: 'standalone', orientation: 'portrait', theme_color: '#fbe4ec' };
  for (const [key, value] of Object.entries(want)) {
    if (manifest[key] !== value) problems.push(`${key} is ${JSON.stringify(manifest[key])}`);
  }
  if (!manifest.short_name || !manifest.background_color) problems.push('no short name or background colour');
  for (const size of [192, 512]) {
    const entry = (manifest.icons || []).find((icon) => icon.sizes === `${size}x${size}` && icon.purpose === 'maskable');
    if (!entry) {
      problems.push(`no maskable ${size} icon`);
      continue;
    }
    const icon = PNG.sync.read(fs.readFileSync(path.join(siteDir, entry.src)));
    const at = (x, y) => Array.from(icon.data.subarray(4 * (y * icon.width + x), 4 * (y * icon.width + x) + 4));
    const corner = at(0, 0);
    const centre = at(size >> 1, size >> 1);
    if (icon.width !== size || icon.height !== size) problems.push(`${entry.src} is ${icon.width}x${icon.height}`);
    if (corner.join() !== '251,228,236,255') problems.push(`${entry.src}'s corner is ${corner} (full bleed: the page's colour)`);
    if (centre[3] !== 255 || Math.abs(centre[0] - corner[0]) + Math.abs(centre[1] - corner[1]) + Math.abs(centre[2] - corner[2]) < 30) {
      problems.push(`${entry.src} shows no art in its middle`);
    }
  }
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  for (const error of installabilityErrors) problems.push(`Chromium: ${error.errorId}`);
  await session.detach();
  return problems;
}

// After one visit the game starts and plays level 1 with the network gone; a rebuilt site is picked up on
// the next visit, whole (its own files only), and replaces the old build's cache. In a fresh profile.
async function offlineAndRebuilt(browser, server, url, siteDir) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.setViewport(kViewport);
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  const cachedOf = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });
  const built = await page.evaluate(() => snipFiles['snipstitch.js']);
  const versionOf = (name) => /snipstitch-([0-9a-f]+)\.js/.exec(name || '')[1];
  const first = versionOf(built);
  await waitUntil(async () => (await cachedOf()).includes(`snipstitch-${first}`), 30000);

  server.offline = true;
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  await waitFor(page, 'the game offline', (seen) => seen.playing !== undefined, 30000);
  const moves = await playLevel(page);
  check('offline after one visit, the page starts and plays level 1', moves.includes('success') && problems.length === 0,
        `${moves.join(', ')}${problems.length ? ' | ' + problems.slice(0, 3).join(' | ') : ''}`);

  // A rebuild: the same code with a note in the page, so a new version.
  const rebuilt = fs.mkdtempSync(path.join(os.tmpdir(), 'snipstitch-rebuilt-'));
  execFileSync('python3', [path.join(kWebDir, 'package_site.py'), path.resolve(siteDir, '../web'), rebuilt,
                           '--stamp', 'rebuilt']);
  server.site = rebuilt;
  server.offline = false;
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  const second = await page.evaluate(() => ({
    stamp: (document.querySelector('meta[name="snipstitch-build"]') || {}).content,
    code: snipFiles['snipstitch.js'],
    loaded: performance.getEntriesByType('resource').map((entry) => entry.name).filter((name) => /snipstitch-/.test(name)),
  }));
  const next = versionOf(second.code);
  const onlyNew = second.loaded.length >= 2 && second.loaded.every((name) => name.includes(next));
  await waitUntil(async () => JSON.stringify(await cachedOf()) === JSON.stringify([`snipstitch-${next}`]), 30000)
    .catch(() => {});
  const caches = await cachedOf();
  check('a rebuilt site is picked up on the next visit, whole, and replaces the old cache',
        second.stamp === 'rebuilt' && next !== first && onlyNew && caches.length === 1 && caches[0] === `snipstitch-${next}`,
        `stamp ${second.stamp}, ${first} → ${next}, loaded ${second.loaded.map((name) => path.basename(name)).join(' ')}, caches ${caches.join(' ')}`);
  // And it, too, plays with the network gone.
  server.offline = true;
  await page.reload({ waitUntil: 'load' });
  const offlineAgain = await firstFrame(page).then(() => page.evaluate(() =>
    (document.querySelector('meta[name="snipstitch-build"]') || {}).content)).catch((error) => error.message);
  check('the rebuilt site starts offline too', offlineAgain === 'rebuilt', String(offlineAgain));
  server.offline = false;
  server.site = siteDir;
  await context.close();
  fs.rmSync(rebuilt, { recursive: true, force: true });
}

async function waitUntil(predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (!(await predicate())) {
    if (Date.now() > until) throw new Error('timed out');
    await sleep(100);
  }
}

// On a phone with a notch (47 CSS pixels) and a gesture bar (34), simulated by Chromium: no button of the
// game or the shop, and not the strip, lies under them, and the page still uses the whole screen.
async function clearOfTheInsets(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  const session = await page.createCDPSession();
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  const problems = [];
  for (const [query, what, ready] of [
    // Level 1 opens with the dress choice: its strip is up.
    ['?seed=1&level=0', 'the dress choice', (seen) => (seen.choices || []).length >= 2 && seen.hud.some((e) => e.name === 'Strip')],
    ['?seed=1&scene=shop', 'the shop', (seen) => seen.shop && seen.shop.back],
  ]) {
    await page.goto(url + query, { waitUntil: 'load' });
    await firstFrame(page);
    const seen = await waitFor(page, what, ready, 30000);
    const shape = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const height = JSON.parse(Module.ccall('snip_render_stats', 'string', [], [])).screen[1];
      return { height, ratio: height / r.height, top: r.top, cssHeight: r.height };
    });
    if (shape.top !== 0 || Math.abs(shape.cssHeight - kViewport.height) > 0.5) {
      problems.push(`${what}: the canvas does not fill the screen (top ${shape.top}, ${shape.cssHeight} high)`);
    }
    const low = 34 * shape.ratio;                    // screen pixels from the bottom
    const high = shape.height - 47 * shape.ratio;
    // Every button wholly inside; the strip's panel may run on under the gesture bar as it runs off the
    // bottom of a screen without one (its buttons are checked as buttons), but its top stays clear of the notch.
    for (const element of seen.hud) {
      const [, y, , h] = element.rect;
      const bottomClear = element.name === 'Strip' || y >= low - 0.5;
      if (!bottomClear || y + h > high + 0.5) {
        problems.push(`${what}: ${element.name} spans ${y.toFixed(0)}–${(y + h).toFixed(0)}, outside ${low}–${high}`);
      }
    }
    if (seen.hud.length < 2) problems.push(`${what}: only ${seen.hud.length} elements reported`);
    await canvasShot(page, `safe_area_${query.includes('shop') ? 'shop' : 'game'}.png`);
  }
  await session.detach();
  await page.close();
  return problems;
}

// Every scene of the package's scene list starts in the page and draws its frames without an error.
async function everySceneLoads(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  await page.setViewport(kViewport);
  await page.goto(url, { waitUntil: 'load' });
  await firstFrame(page);
  const names = await page.evaluate(
    () => JSON.parse(new TextDecoder().decode(FS.readFile('/content/scenes/scenes.json'))).scenes);
  const failed = [];
  for (const name of names) {
    problems.length = 0;
    await page.goto(`${url}?seed=1&scene=${encodeURIComponent(name)}`, { waitUntil: 'load' });
    const started = await firstFrame(page).then(() => waitFor(page, `scene ${name}`, (seen) => seen.frame > 30, 30000))
      .catch((error) => ({ error }));
    const message = await page.evaluate(() => document.getElementById('message').className === 'error' &&
                                               document.getElementById('message').textContent);
    if (started.error || started.scene !== name || message || problems.length) {
      failed.push(`${name}: ${started.error ? started.error.message : message || problems[0] || 'scene ' + started.scene}`);
    }
  }
  await page.close();
  return { names, failed };
}

// The saved values' entries in IndexedDB, as another program (or a broken browser profile) might leave them:
// each is replaced at the next visit, its bytes kept beside it as on the desktop ("prefs.json.broken", then
// ".broken.2"), the player told, and later copies to IndexedDB go through. A sound entry is read as it stands
// (the test writes the store as the game does).
async function corruptSavedValues(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  await page.setViewport(kViewport);
  // The store of /save: {timestamp, mode, contents} under each path.
  const store = (action, entries) => page.evaluate((what, given) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save', 21);
    open.onupgradeneeded = () => {
      const created = open.result.createObjectStore('FILE_DATA');
      created.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const transaction = db.transaction(['FILE_DATA'], what === 'put' ? 'readwrite' : 'readonly');
      const files = transaction.objectStore('FILE_DATA');
      const seen = {};
      if (what === 'put') {
        for (const [key, entry] of Object.entries(given)) {
          const bytes = new TextEncoder().encode(entry.contents);
          files.put(entry.raw !== undefined ? entry.raw
                                           : { timestamp: entry.timestamp === 'date' ? new Date() : entry.timestamp,
                                               mode: 33188, contents: bytes }, key);
        }
      } else {
        files.openCursor().onsuccess = (event) => {
          const cursor = event.target.result;
          if (!cursor) return;
          const value = cursor.value;
          seen[cursor.key] = {
            date: value && value.timestamp instanceof Date,
            text: value && value.contents instanceof Uint8Array ? new TextDecoder().decode(value.contents) : null,
          };
          cursor.continue();
        };
      }
      transaction.oncomplete = () => {
        db.close();
        resolve(seen);
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), action, entries || {});
  const visit = async () => {
    await page.goto(`${url}?seed=1&fixed-step`, { waitUntil: 'load' });
    await firstFrame(page);
    return waitFor(page, 'the game to start', (seen) => seen.playing !== undefined, 30000);
  };
  const note = () => page.evaluate(() => {
    const shown = document.getElementById('note');
    return shown.className === 'gone' ? '' : shown.textContent;
  });
  const failed = [];
  await page.goto(url, { waitUntil: 'load' });  // the page's origin, for its IndexedDB
  const progress = '{"LevelNum": 3, "Coins": 310}';
  await store('put', { '/save/prefs.json': { timestamp: 'date', contents: progress } });
  const sound = await visit();
  if (sound.playing !== 3 || (await note())) failed.push(`a sound entry: level ${sound.playing}, note "${await note()}"`);
  const cases = [
    { what: 'a timestamp that is not a Date', entry: { timestamp: 'yesterday', contents: progress },
      kept: '/save/prefs.json.broken', bytes: progress },
    { what: 'an entry replaced by a number', entry: { raw: 42 }, kept: '/save/prefs.json.broken.2', bytes: '42' },
  ];
  for (const c of cases) {
    await store('put', { '/save/prefs.json': c.entry });
    problems.length = 0;
    const start = await visit();
    const told = await note();
    // A later copy to IndexedDB goes through: a file written in /save reaches the store.
    await page.evaluate(() => {
      FS.writeFile('/save/copied.txt', 'copied');
      snipPersist();
    });
    await sleep(500);
    const after = await store('get');
    const wrong = [];
    if (start.playing !== 0 || start.level !== 0) wrong.push(`started at level index ${start.playing}, saved ${start.level}`);
    if (!/could not be read/.test(told)) wrong.push(`the player was told "${told}"`);
    if (!after[c.kept] || after[c.kept].text !== c.bytes || !after[c.kept].date) {
      wrong.push(`${c.kept} holds ${JSON.stringify(after[c.kept])}`);
    }
    if (after['/save/prefs.json'] && !after['/save/prefs.json'].date) wrong.push('prefs.json is still unsound');
    if (!after['/save/copied.txt'] || after['/save/copied.txt'].text !== 'copied') wrong.push('a later copy did not reach IndexedDB');
    const errors = problems.filter((problem) => !/Failed to load resource/.test(problem));
    if (errors.length) wrong.push(errors[0]);
    if (wrong.length) failed.push(`${c.what}: ${wrong.join('; ')}`);
    await page.screenshot({ path: path.join(outDir, `saved_values_${cases.indexOf(c)}.png`) });
  }
  await context.close();
  return failed;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, profile } = await launchChromium();
  const problems = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    // The Vibration API, recorded: the page buzzes through navigator.vibrate.
    await page.evaluateOnNewDocument(() => {
      window.snipBuzzes = [];
      Object.defineProperty(Navigator.prototype, 'vibrate', {
        configurable: true,
        value(pattern) {
          window.snipBuzzes.push(Array.from([].concat(pattern)));
          return true;
        },
      });
    });
    await page.setViewport(kGoldenViewport);

    // The golden's run: the autoplay bot at seed 1, every frame 1/60 s, held after the golden's frame. (The
    // bot keeps its saved values apart, so the player's progress starts afresh below.)
    const loadStarted = Date.now();
    await page.goto(`${url}?seed=1&fixed-step&autoplay&samples=4&world-ratio=0&hold-at=${kGoldenFrame}`, { waitUntil: 'load' });
    const firstFrameMs = await firstFrame(page);
    console.log(`measured: first frame drawn ${firstFrameMs.toFixed(0)} ms after navigation, cold cache ` +
                `(${Date.now() - loadStarted} ms by the test's clock; budget 1000 ms): ${await startupSteps(page)}`);

    await waitFor(page, `frame ${kGoldenFrame}`, (seen) => seen.frame > kGoldenFrame, 60000);
    await sleep(200);  // the held frame is on the screen
    const dressChoice = await canvasShot(page, 'dress_choice.png');
    check('the dress choice is drawn', notBlank(dressChoice));
    const compared = compareWithGolden(dressChoice, goldenFile);
    if (compared.diff) fs.writeFileSync(path.join(outDir, 'dress_choice.diff.png'), compared.diff);
    check('the dress choice matches the desktop golden', compared.ok,
          compared.share !== undefined ? `${(100 * compared.share).toFixed(2)} % of the pixels differ` : compared.detail);

    // The player's first visit, by touch, every frame 1/60 s.
    await page.setViewport(kViewport);
    await page.goto(`${url}?seed=1&fixed-step`, { waitUntil: 'load' });
    await firstFrame(page);
    const start = await waitFor(page, 'the game to start', (seen) => seen.playing !== undefined, 30000);
    check('a first visit starts at level 1', start.playing === 0 && start.level === 0,
          `playing level index ${start.playing}, saved ${start.level}`);
    // Browsers hold sound back until the player's first gesture, and the page starts it in that gesture's event.
    // Headless Chromium plays sound without one, so the test holds it back as a phone's browser would.
    // (The page opens its sound in the frame after the first.)
    await page.waitForFunction(() => typeof Module.snipAudioContext === 'function' && Module.snipAudioContext(),
                               { timeout: 10000, polling: 20 });
    await page.evaluate(() => Module.snipAudioContext().suspend());
    const soundBefore = (await goesOn(page, start.frame)).sound || {};
    check('no sound before the first touch', soundBefore.device && soundBefore.device !== 'silent' && !soundBefore.audible,
          `device ${soundBefore.device}, audible ${soundBefore.audible}`);

    // Pausing: without focus the game clock stands still.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    const pausedAt = (await report(page)).frame;
    await sleep(500);
    const stillAt = (await report(page)).frame;
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    const goneOn = (await goesOn(page, stillAt)).frame;
    check('the game pauses while the page has no focus', stillAt === pausedAt && goneOn > stillAt,
          `frames ${pausedAt} → ${stillAt} blurred, ${goneOn} after focus`);
    // And while it is hidden (another tab, the phone's home screen). Headless pages are never hidden, so the
    // page is told it is.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const hiddenAt = (await report(page)).frame;
    await sleep(500);
    const stillHidden = (await report(page)).frame;
    await setHidden(false);
    const shownAgain = (await goesOn(page, stillHidden)).frame;
    check('the game pauses while the page is hidden', stillHidden === hiddenAt && shownAgain > stillHidden,
          `frames ${hiddenAt} → ${stillHidden} hidden, ${shownAgain} shown again`);

    // The first level, by touch.
    const moves = await playLevel(page);
    console.log(`moves: ${moves.join(', ')}`);
    const expected = ['dress', 'next step', 'hold: Cutting', 'hold: Peeling', 'success'];
    const inOrder = expected.every((move, i) => moves.indexOf(move) >= 0 &&
                                               (i === 0 || moves.indexOf(move) > moves.indexOf(expected[i - 1])));
    check('level 1 played by touch: a dress, next step, cut, peel, success', inOrder, moves.join(', '));
    // The game's sound goes out through Web Audio once the player has touched the page.
    const heard = (await report(page)).sound || {};
    check('the sound plays through Web Audio after the first touch',
          heard.device && heard.device !== 'silent' && heard.audible === true && heard.cues > 5,
          `device ${heard.device}, audible ${heard.audible}, ${heard.cues} cues`);
    const buzzedAtSuccess = await page.evaluate(() => window.snipBuzzes.map((p) => p.join(' ')));
    check('the success buzzes', buzzedAtSuccess.includes('40 60 40 60 80'), buzzedAtSuccess.join(' | '));
    // The sound stops while the page is hidden and comes back with it.
    await setHidden(true);
    const hiddenSound = await waitFor(page, 'the sound to stop', (seen) => seen.sound.audible === false, 5000)
      .catch((error) => ({ error }));
    await setHidden(false);
    const backSound = await waitFor(page, 'the sound to resume', (seen) => seen.sound.audible === true, 5000)
      .catch((error) => ({ error }));
    check('the sound stops while the page is hidden and resumes when it comes back', !hiddenSound.error && !backSound.error,
          hiddenSound.error ? hiddenSound.error.message : backSound.error ? backSound.error.message : '');
    const saved = await waitFor(page, 'the next level to be saved', (seen) => seen.level === 1, 20000)
      .catch((error) => ({ error }));
    check('the next level is saved', saved.level === 1, saved.error ? saved.error.message : '');
    await sleep(300);  // the save reaches IndexedDB
    await canvasShot(page, 'success_panel.png');

    // A reload starts the next level.
    await page.reload({ waitUntil: 'load' });
    await firstFrame(page);
    const after = await waitFor(page, 'the game after the reload', (seen) => seen.playing !== undefined, 30000);
    check('after a reload the next level starts', after.playing === 1 && after.level === 1,
          `playing level index ${after.playing}, saved ${after.level}`);
    await sleep(1000);
    const levelTwo = await canvasShot(page, 'after_reload.png');
    check('the next level is drawn', notBlank(levelTwo));

    // The shop, by touch: SHOP, a thumb on the stick walking her onto a coin she can pay for, the purchase,
    // BACK. Then in again, and the back gesture (the browser's back button) brings her out too.
    const inShop = await enterShop(page);
    check('SHOP opens the shop', inShop.scene === 'shop' && inShop.shop !== null, `scene ${inShop.scene}`);
    const bought = await buyByTouch(page, inShop.shop.coins);
    check('a drag on the touch stick walks her onto a coin and buys it', bought.coins < inShop.shop.coins,
          `coins ${inShop.shop.coins} → ${bought.coins} after ${bought.drags} drags`);
    await canvasShot(page, 'shop_bought.png');
    const buzzedInShop = await page.evaluate(() => window.snipBuzzes.map((p) => p.join(' ')));
    check('the purchase buzzes', buzzedInShop.includes('30 50 30'), buzzedInShop.join(' | '));
    await tap(page, bought.shop.back);
    const backInGame = await waitFor(page, 'the game after BACK', (seen) => seen.scene === 'game' && seen.playing !== undefined, 30000)
      .catch((error) => ({ error }));
    check('BACK returns to the game', !backInGame.error && backInGame.playing === 1,
          backInGame.error ? backInGame.error.message : `playing level index ${backInGame.playing}`);
    await enterShop(page);
    const pageUrl = page.url();
    await page.goBack();
    const gestureInGame = await waitFor(page, 'the game after the back gesture', (seen) => seen.scene === 'game', 30000)
      .catch((error) => ({ error }));
    check('the back gesture in the shop returns to the game, on the same page',
          !gestureInGame.error && page.url() === pageUrl && (await page.evaluate(() => !!Module.calledRun)),
          gestureInGame.error ? gestureInGame.error.message : page.url());

    // A lost WebGL context, the world's and then the UI's: the game keeps its state and draws again once the
    // browser restores it.
    for (const canvas of ['canvas', 'ui']) {
      const lostAt = (await report(page)).frame;
      await page.evaluate((id) => {
        window.snipLoseContext = document.getElementById(id).getContext('webgl2').getExtension('WEBGL_lose_context');
        window.snipLoseContext.loseContext();
      }, canvas);
      await sleep(400);
      const duringLoss = (await report(page)).frame;
      await page.evaluate(() => window.snipLoseContext.restoreContext());
      const restored = await goesOn(page, duringLoss + 10);
      const afterRestore = await canvasShot(page, `after_context_restore_${canvas}.png`);
      check(`a lost WebGL context (#${canvas}) is survived`, duringLoss - lostAt <= 2 && restored.frame > duringLoss &&
              restored.playing === 1 && notBlank(afterRestore),
            `frames ${lostAt} → ${duringLoss} lost, ${restored.frame} restored`);
    }
    const uiAfterLoss = await report(page);
    check('after the UI\'s context came back the UI is drawn again', (uiAfterLoss.hud || []).length > 0 &&
            await uiCanvasShows(page), JSON.stringify(uiAfterLoss.hud || []).slice(0, 200));

    // On a wide desktop window the game keeps its portrait shape, centred, at the device's pixel ratio.
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2, isMobile: false, hasTouch: false });
    await sleep(500);
    const shape = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const ui = document.getElementById('ui');
      const u = ui.getBoundingClientRect();
      const drawn = JSON.parse(Module.ccall('snip_render_stats', 'string', [], []));
      return { left: r.left, top: r.top, width: r.width, height: r.height, ratio: drawn.pixelRatio,
               ui: [u.left, u.top, u.width, u.height], pixels: [ui.width, ui.height], screen: drawn.screen };
    });
    // The screen (the UI's canvas) at the device's ratio, laid exactly over the world's canvas.
    check('a wide window shows a centred portrait screen at the pixel ratio',
          Math.abs(shape.width / shape.height - 9 / 16) < 0.01 && Math.abs(shape.height - 720) < 1 &&
            Math.abs(shape.left - (1280 - shape.width) / 2) < 1 && shape.ratio === 2 &&
            shape.pixels[0] === Math.round(shape.width * shape.ratio) && shape.pixels[1] === 720 * shape.ratio &&
            shape.screen.join() === shape.pixels.join() &&
            shape.ui.join() === [shape.left, shape.top, shape.width, shape.height].join(),
          JSON.stringify(shape));
    // A mouse plays too: a click on a dress that is not the highlighted one picks it (on level 1, which opens
    // with the dress choice).
    await page.goto(`${url}?seed=1&level=0`, { waitUntil: 'load' });
    await firstFrame(page);
    const wide = await waitFor(page, 'the dress choice', (seen) => (seen.choices || []).length >= 2, 30000);
    const other = wide.choices.findIndex((choice) => !choice.selected);
    const clickAt = await pagePoint(page, wide.choices[other].at);
    await page.mouse.click(clickAt.x, clickAt.y);
    const clicked = await waitFor(page, 'the clicked dress to be picked',
                                  (seen) => seen.choices[other] && seen.choices[other].selected, 10000)
      .catch((error) => ({ error }));
    check('a mouse click picks a dress', !clicked.error, clicked.error ? clicked.error.message : '');
    await page.setViewport(kViewport);

    // At a pixel ratio of 3: the UI on its own canvas at every device pixel, the world's canvas within its
    // budget (on this software GPU one pixel per CSS pixel; at most two anywhere) stretched under it, and
    // `stats` saying so in the corner (ratio3_stats.png).
    await page.goto(`${url}?seed=1&stats`, { waitUntil: 'load' });
    await firstFrame(page);
    await goesOn(page, 30);
    const drawn = await page.evaluate(() => JSON.parse(Module.ccall('snip_render_stats', 'string', [], [])));
    const canvases = await page.evaluate(() => ['canvas', 'ui'].map((id) => {
      const c = document.getElementById(id);
      return [c.width, c.height];
    }));
    check('at a pixel ratio of 3 the UI is drawn at every device pixel and the world within its budget',
          drawn.layered && drawn.screen[0] === 3 * kViewport.width && drawn.screen[1] === 3 * kViewport.height &&
            canvases[1].join() === drawn.screen.join() && canvases[0].join() === drawn.world.join() &&
            drawn.world[0] >= kViewport.width && drawn.world[0] <= 2 * kViewport.width &&
            drawn.world[1] <= 2 * kViewport.height && drawn.drawCalls > 0 && await uiCanvasShows(page),
          `world ${drawn.world.join(' × ')} of ${drawn.screen.join(' × ')}, ${drawn.drawCalls} draw calls, ` +
          `canvases ${canvases.map((c) => c.join(' × ')).join(' and ')}`);
    await canvasShot(page, 'ratio3_stats.png');
    // Where there is no second context (here asked for by `one-canvas`) the UI and the world share one canvas:
    // on this software GPU at one pixel per CSS pixel, a GPU's sharp UI over the world's stretched picture with
    // `sharp`.
    for (const [query, ratio] of [['one-canvas', 1], ['one-canvas&sharp', 3]]) {
      await page.goto(`${url}?seed=1&${query}`, { waitUntil: 'load' });
      await firstFrame(page);
      const one = await goesOn(page, 30);
      const oneDrawn = await page.evaluate(() => JSON.parse(Module.ccall('snip_render_stats', 'string', [], [])));
      const uiShown = await page.evaluate(() => getComputedStyle(document.getElementById('ui')).display);
      check(`with ${query} the page draws on one canvas at ${ratio} pixels per CSS pixel`,
            !oneDrawn.layered && uiShown === 'none' && oneDrawn.screen[0] === ratio * kViewport.width &&
              oneDrawn.world[0] >= kViewport.width && one.frame > 30 && (one.hud || []).length > 0,
            `screen ${oneDrawn.screen.join(' × ')}, world ${oneDrawn.world.join(' × ')}, #ui ${uiShown}`);
    }

    // The frame rate on this (software) GPU, timed by the page's own clock.
    await page.goto(url, { waitUntil: 'load' });
    await firstFrame(page);
    await sleep(1000);
    const fps = await page.evaluate(() => new Promise((resolve) => {
      const start = Module.ccall('snip_report', 'string', [], []);
      const t0 = performance.now();
      setTimeout(() => {
        const end = Module.ccall('snip_report', 'string', [], []);
        resolve((JSON.parse(end).frame - JSON.parse(start).frame) / ((performance.now() - t0) / 1000));
      }, 3000);
    }));
    const warmFirstFrame = await page.evaluate(() => window.snipFirstFrameMs);
    console.log(`measured: first frame drawn ${warmFirstFrame.toFixed(0)} ms after navigation, warm cache: ` +
                `${await startupSteps(page)}`);
    console.log(`measured: frame rate on SwiftShader: ${fps.toFixed(1)} frames a second (${kViewport.width}x${kViewport.height} at ${kViewport.deviceScaleFactor}x)`);
    check('no errors on the page', problems.length === 0, problems.slice(0, 5).join(' | '));

    const missing = await installable(page, siteDir);
    check('the page can be installed: its manifest, maskable icons and service worker', missing.length === 0,
          missing.join(' | '));
    await offlineAndRebuilt(browser, server, url, siteDir);

    const covered = await clearOfTheInsets(browser, url);
    check('with a notch and a gesture bar no button and not the strip lies under them', covered.length === 0,
          covered.slice(0, 4).join(' | '));

    const unsound = await corruptSavedValues(browser, url);
    check('an unsound saved-values entry in IndexedDB is kept aside, the player told, and later saves go through',
          unsound.length === 0, unsound.join(' | '));

    const scenes = await everySceneLoads(browser, url);
    check('every scene of the list loads in the page', scenes.names.length > 0 && scenes.failed.length === 0,
          scenes.failed.length ? scenes.failed.join(' | ') : scenes.names.join(', '));

    // A browser without WebGL 2 gets a clear message instead of the game.
    const noWebGL = await browser.newPage();
    await noWebGL.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await noWebGL.goto(url, { waitUntil: 'load' });
    await sleep(1500);
    const shown = await noWebGL.evaluate(() => document.getElementById('message').textContent);
    check('without WebGL 2 the page says so', /needs WebGL 2/.test(shown), shown);
    await noWebGL.close();
  } catch (error) {
    check('the browser test ran to its end', false, error.message);
    for (const problem of problems.slice(0, 10)) console.log(`  ${problem}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const failed = results.filter((result) => !result.ok).length;
  console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
