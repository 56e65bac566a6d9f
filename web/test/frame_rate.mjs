// The frame rate at a phone's pixel ratio against a ratio of 1, station by station, measured side by side in
// one run on this machine (a developer's measurement, not a check: `scripts/web --measure`).
//
// For each of the first levels (together they play every station) and each way of drawing, headless Chromium
// opens the page on a 390 × 844 touch screen with the autoplay bot at a fixed seed, every frame 1/60 s of the
// game (so the bot plays the same frames at any frame rate, and a short moment such as the jewellery's own
// play lasts long enough to be seen), and samples the frame counter four times a second. Each sample is put
// down to the station on the screen (the step, while it is played, and "choice" or "moving" around it). A
// station's heaviest stretch is its slowest second; the figure compared is that stretch's frame rate in each
// run. The runs (app/browser/browser_main.cc): "1x" a pixel ratio of 1; "3x" the page at 3 as players get it
// (the UI on its own canvas at every device pixel, the world's canvas within its budget, on SwiftShader one
// pixel per CSS pixel); "3x one canvas" the UI and the world on one canvas at every device pixel (the world
// within the same budget, stretched by a quad: the page where a browser gives no second context, with
// `sharp`); "3x every pixel" the UI's canvas with the world's at every device pixel too.
//
//   node web/test/frame_rate.mjs SITE_DIR [SECONDS_PER_RUN]
import fs from 'node:fs';

import { launchChromium, serve } from './page_server.mjs';

const [siteDir, secondsArg] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node frame_rate.mjs SITE_DIR [SECONDS_PER_LEVEL]');
  process.exit(2);
}
const kSeconds = Number(secondsArg || 80);
const kLevels = [0, 1, 2, 3];
const kRuns = [
  { name: '1x', ratio: 1, query: '' },
  { name: '3x', ratio: 3, query: '' },
  { name: '3x one canvas', ratio: 3, query: '&one-canvas&sharp' },
  { name: '3x every pixel', ratio: 3, query: '&world-ratio=0' },
];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function sampleLevel(page, url, level, run) {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: run.ratio, isMobile: true, hasTouch: true });
  await page.goto(`${url}?seed=1&autoplay&fixed-step&level=${level}${run.query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.snipFirstFrameMs !== undefined, { timeout: 60000, polling: 50 });
  const samples = [];
  const until = Date.now() + kSeconds * 1000;
  while (Date.now() < until) {
    samples.push(await page.evaluate(() => {
      const seen = JSON.parse(Module.ccall('snip_report', 'string', [], []));
      const drawn = JSON.parse(Module.ccall('snip_render_stats', 'string', [], []));
      const station = seen.state === 'Playing' ? seen.step : (seen.choices || []).length ? `${seen.step} choice` : `${seen.step} moving`;
      return { t: performance.now(), frame: seen.frame, level: seen.playing, station, world: drawn.world, screen: drawn.screen };
    }));
    if (samples[samples.length - 1].level !== level) break;  // the level is over
    await sleep(250);
  }
  return samples;
}

// The slowest second of each station: frames over four consecutive quarter-second samples.
function heaviest(samples) {
  const byStation = {};
  for (let i = 4; i < samples.length; ++i) {
    const a = samples[i - 4];
    const b = samples[i];
    if (a.station !== b.station || samples[i - 2].station !== b.station || a.level !== b.level) continue;
    const fps = (b.frame - a.frame) / ((b.t - a.t) / 1000);
    const entry = byStation[b.station];
    if (!entry || fps < entry.fps) byStation[b.station] = { fps, world: b.world, screen: b.screen };
  }
  return byStation;
}

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, profile } = await launchChromium();
  const results = {};  // station → run → {fps, world}
  try {
    const page = await browser.newPage();
    for (const level of kLevels) {
      for (const run of kRuns) {
        const found = heaviest(await sampleLevel(page, url, level, run));
        for (const [station, entry] of Object.entries(found)) {
          results[station] ||= {};
          const before = results[station][run.name];
          if (!before || entry.fps < before.fps) results[station][run.name] = entry;
        }
      }
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log('| station (heaviest second) | 1x fps | 3x fps (world of screen) | 3x / 1x | 3x one canvas fps (world of screen) | 3x every pixel fps |');
  console.log('|---|---|---|---|---|---|');
  let worst = Infinity;
  for (const [station, runs] of Object.entries(results).sort()) {
    const one = runs['1x'];
    const three = runs['3x'];
    const sharp = runs['3x one canvas'];
    const full = runs['3x every pixel'];
    if (!one || !three) continue;
    const share = three.fps / one.fps;
    worst = Math.min(worst, share);
    const drawn = (entry) => `${entry.world.join(' × ')} of ${entry.screen.join(' × ')}`;
    console.log(`| ${station} | ${one.fps.toFixed(1)} | ${three.fps.toFixed(1)} (${drawn(three)}) | ` +
                `${(100 * share).toFixed(0)} % | ${sharp ? `${sharp.fps.toFixed(1)} (${drawn(sharp)})` : '-'} | ` +
                `${full ? full.fps.toFixed(1) : '-'} |`);
  }
  console.log(`measured: the lowest 3x / 1x share of a station's heaviest second: ${(100 * worst).toFixed(0)} % (goal 80 %)`);
}

main();
