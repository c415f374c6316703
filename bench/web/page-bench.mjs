// What the page costs in Debian's Chromium, driven through playwright-core, from a local
// server: every file it downloads (raw and gzipped), the time from asking for the page to the
// title drawn (first visit, and again from the service worker's cache), the time of the
// game's frame call-back over a walk through the house, and the CPU the browser spends on the
// still title. The figures of the README's "In a browser" come from here.
//   node bench/web/page-bench.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER [RUNS]
import path from 'node:path';
import zlib from 'node:zlib';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';

import { servePage } from '../../tests/web/PageServer.mjs';

const [pageFolder, playwrightFolder, runsGiven] = process.argv.slice(2);
if (!pageFolder || !playwrightFolder) {
  console.error('usage: node bench/web/page-bench.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER [RUNS]');
  process.exit(2);
}
const runs = Number(runsGiven || 5);
const { chromium } = await import(pathToFileURL(path.join(playwrightFolder, 'index.mjs')).href);
const { server, origin, served } = await servePage(pageFolder);
const address = `${origin}/index.html?lang=en`;
const browser = await chromium.launch({
  executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// Every call-back the page gives requestAnimationFrame (the game's frame is the only one) is
// timed, and the moments of the first frame drawn and of the last one before the title is still.
function timeFrames() {
  window.frameTimes = [];
  window.drawnAt = [];
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((stamp) => {
    const start = performance.now();
    callback(stamp);
    const end = performance.now();
    window.frameTimes.push(end - start);
    const drawn = window.Module && Module._tg_frames_drawn ? Module._tg_frames_drawn() : 0;
    if (drawn > window.drawnAt.length) window.drawnAt.push(end);
  });
}

async function tap(page, x, y) {
  const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
  const scale = Math.min(box.width / 640, box.height / 1136);
  const left = box.left + (box.width - 640 * scale) / 2, top = box.top + (box.height - 1136 * scale) / 2;
  await page.mouse.click(left + x * scale, top + (1136 - y) * scale);
}

// Asks for the page and waits until the title has been still for a second: the first frame
// and the title's last drawn frame, in ms after the page was asked for.
async function load(page) {
  await page.goto(address);
  await page.waitForFunction(() => window.drawnAt && window.drawnAt.length > 0, null, { timeout: 60000 });
  let drawn = -1;
  for (;;) {
    const now = await page.evaluate(() => window.drawnAt.length);
    if (now === drawn) break;
    drawn = now;
    await page.waitForTimeout(1000);
  }
  return page.evaluate(() => ({ first: window.drawnAt[0], title: window.drawnAt[window.drawnAt.length - 1] }));
}

try {
  // Downloads of a first visit, the service worker's included.
  const first = await browser.newContext({ viewport: { width: 480, height: 852 } });
  const page = await first.newPage();
  await page.addInitScript(timeFrames);
  served.clear();
  await load(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
  console.log('Downloads of a first visit (each file once; the service worker fetches the page\'s files again for its cache):');
  let raw = 0, gzipped = 0;
  for (const name of [...served.keys()].sort()) {
    const file = path.join(pageFolder, name);
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(40)} ${kb(bytes.length).padStart(12)} ${kb(packed).padStart(12)} gzipped`);
  }
  console.log(`  all ${served.size} files: ${mb(raw)}, ${mb(gzipped)} gzipped; tessel-grove.wasm ${mb(fs.statSync(path.join(pageFolder, 'tessel-grove.wasm')).size)}`);

  // Load times: each run in a fresh profile (the first visit), then reloaded (the cache).
  const fresh = [], cached = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({ viewport: { width: 480, height: 852 } });
    const tab = await context.newPage();
    await tab.addInitScript(timeFrames);
    fresh.push(await load(tab));
    await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    cached.push(await load(tab));
    await context.close();
  }
  for (const [what, times] of [['first visit', fresh], ['from the service worker', cached]])
    console.log(`Page asked for -> first frame ${median(times.map((t) => t.first)).toFixed(0)} ms, title drawn ${median(times.map((t) => t.title)).toFixed(0)} ms (${what}, median of ${runs})`);

  // CPU of every browser process over 10 s of the still title, by kind of process, against
  // the same 10 s of an empty page in a browser of its own (what Chromium costs by itself).
  const cpuShares = async (target, still) => {
    const cdp = await target.newBrowserCDPSession();
    const times = async () => {
      const byType = new Map();
      for (const process of (await cdp.send('SystemInfo.getProcessInfo')).processInfo) byType.set(process.type, (byType.get(process.type) || 0) + process.cpuTime);
      return byType;
    };
    const before = await times();
    const wallBefore = Date.now();
    await still.waitForTimeout(10000);
    const after = await times();
    const seconds = (Date.now() - wallBefore) / 1000;
    const shares = [...after].map(([type, time]) => [type, (time - (before.get(type) || 0)) / seconds]);
    return { total: shares.reduce((sum, [, share]) => sum + share, 0), shares };
  };
  const percent = (share) => `${(share * 100).toFixed(2)} %`;
  const title = await cpuShares(browser, page);
  const blankBrowser = await chromium.launch({
    executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  const blank = await blankBrowser.newPage({ viewport: { width: 480, height: 852 } });
  await blank.goto('about:blank');
  await blank.waitForTimeout(5000);  // past the browser's own start
  const idle = await cpuShares(blankBrowser, blank);
  await blankBrowser.close();
  console.log(`Still title: ${percent(title.total)} of a core over 10 s, all of Chromium's processes ` +
              `(${title.shares.map(([type, share]) => `${type} ${percent(share)}`).join(', ')}); an empty page: ${percent(idle.total)} ` +
              `(${idle.shares.map(([type, share]) => `${type} ${percent(share)}`).join(', ')})`);

  // Frame call-backs over a walk: START, the how-to closed, turns both ways, into a close-up and back.
  await page.evaluate(() => { window.frameTimes = []; });
  await tap(page, 320, 140);
  await page.waitForTimeout(2500);
  await tap(page, 576, 922);
  await page.waitForTimeout(1000);
  for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowRight', 'ArrowRight']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(600);
  }
  await tap(page, 320, 500);
  await page.waitForTimeout(800);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(800);
  const frames = await page.evaluate(() => window.frameTimes);
  console.log(`Frame call-back over the walk: median ${median(frames).toFixed(2)} ms, 95th percentile ${percentile(frames, 0.95).toFixed(2)} ms, ` +
              `longest ${Math.max(...frames).toFixed(2)} ms (${frames.length} frames)`);
  await first.close();
} finally {
  await browser.close();
  server.close();
}
