// The page as an installed web app in Debian's Chromium, driven through playwright-core: its
// manifest and icons, its service worker keeping every file under a cache named by the build,
// a start with the network off (title drawn, START played), sound that starts at the first tap,
// the keyboard's keys as taps, the share text, and a walkthrough page opened from the hint
// screen in a new tab, offline, with its pictures.
//   node tests/web/app-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER
// Exit status 0 when every check held; each failed check is named on standard error.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { checker } from './Checks.mjs';
import { servePage } from './PageServer.mjs';

const [pageFolder, playwrightFolder] = process.argv.slice(2);
if (!pageFolder || !playwrightFolder) {
  console.error('usage: node tests/web/app-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER');
  process.exit(2);
}
const { chromium } = await import(pathToFileURL(path.join(playwrightFolder, 'index.mjs')).href);

const { server, origin } = await servePage(pageFolder);
const address = `${origin}/index.html?lang=en`;

const { check, exitStatus } = checker('app-test');

// The width and height a PNG's header gives, or null for bytes that are no PNG.
function pngSize(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || signature.some((byte, at) => bytes[at] !== byte)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

// As root Chromium runs only without its sandbox; SwiftShader draws WebGL without a GPU.
const browser = await chromium.launch({
  executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const context = await browser.newContext({ viewport: { width: 480, height: 852 } });
await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
// Headless Chromium lets every audio context run at once. The rule of a browser on a screen
// is played by the page's AudioContext here: a new context is held, and a resume() lets it
// run only once the user has touched the page (the browser's own navigator.userActivation).
// What the page asks of it is logged.
await context.addInitScript(() => {
  const Browser = window.AudioContext;
  window.audioLog = [];
  window.AudioContext = class extends Browser {
    constructor(...options) {
      super(...options);
      this.held = true;
      super.suspend();
    }
    get state() { return this.held ? 'suspended' : super.state; }
    resume() {
      if (!navigator.userActivation.hasBeenActive) return Promise.reject(new DOMException('not allowed to start', 'NotAllowedError'));
      this.held = false;
      window.audioLog.push('resume');
      return super.resume();
    }
    suspend() {
      window.audioLog.push('suspend');
      return super.suspend();
    }
  };
});
const page = await context.newPage();
const errors = [];
page.on('pageerror', (error) => errors.push(error.message));

const pause = (seconds) => page.waitForTimeout(seconds * 1000);
const started = () => page.waitForFunction(() => window.Module && Module.calledRun && Module._tg_frames_drawn() > 0, null, { timeout: 60000 });
const storedInt = (key) => page.evaluate((k) => Module.ccall('tg_stored_int', 'number', ['string'], [k]), key);
const storedString = (key) => page.evaluate((k) => Module.ccall('tg_stored_string', 'string', ['string'], [k]), key);
const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
const audioLog = () => page.evaluate(() => window.audioLog.slice());

async function tap(x, y) {
  const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
  const scale = Math.min(box.width / 640, box.height / 1136);
  const left = box.left + (box.width - 640 * scale) / 2, top = box.top + (box.height - 1136 * scale) / 2;
  await page.mouse.click(left + x * scale, top + (1136 - y) * scale);
}

try {
  await page.goto(address);
  await started();

  // The manifest, as the page links it, and every icon it names at its size.
  const manifestLink = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
  const manifestResponse = await page.request.get(manifestLink);
  check((manifestResponse.headers()['content-type'] || '').startsWith('application/manifest+json'), 'the manifest is served as a web app manifest');
  const manifest = await manifestResponse.json();
  check(manifest.name === 'Escape Game Tessel Grove' && manifest.short_name === 'Tessel Grove' && manifest.orientation === 'portrait' &&
        manifest.display === 'standalone' && /^#[0-9a-f]{6}$/.test(manifest.theme_color) && /^#[0-9a-f]{6}$/.test(manifest.background_color),
    'the manifest names the game, stands portrait and has its colours');
  for (const [side, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']]) {
    const icon = (manifest.icons || []).find((entry) => entry.sizes === `${side}x${side}` && entry.purpose === purpose);
    const size = icon ? pngSize(await (await page.request.get(new URL(icon.src, manifestLink).href)).body()) : null;
    check(size && size.width === side && size.height === side, `a ${purpose} icon of ${side} px is there`, icon ? icon.src : 'not in the manifest');
  }

  // The service worker takes the page over and keeps every file under the build's cache.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  const kept = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith('tessel-grove-'));
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    const files = cache ? (await cache.keys()).map((request) => new URL(request.url).pathname.replace(/^\//, '')) : [];
    return { names, files };
  });
  check(kept.names.length === 1 && /^tessel-grove-[0-9a-f]{16}$/.test(kept.names[0]), 'one cache, named by the build', kept.names.join(', '));
  const pageFiles = ['index.html', 'manifest.webmanifest', 'tessel-grove.js', 'tessel-grove.wasm', 'fonts.data', 'fonts.data.js', 'assets.data', 'assets.data.js',
    'app-icon-192.png', 'app-icon-512.png', 'app-icon-maskable-192.png', 'app-icon-maskable-512.png'];
  for (const entry of fs.readdirSync(path.join(pageFolder, 'walkthrough'), { recursive: true, withFileTypes: true }))
    if (entry.isFile()) pageFiles.push(path.relative(pageFolder, path.join(entry.parentPath ?? entry.path, entry.name)));
  const missing = pageFiles.filter((file) => !kept.files.includes(file));
  check(missing.length === 0, 'every file of the page is kept', missing.length ? `missing ${missing.join(', ')}` : `${pageFiles.length} files`);
  const builtName = /const cacheName = "([^"]+)"/.exec(fs.readFileSync(path.join(pageFolder, 'sw.js'), 'utf8'))?.[1];
  check(builtName === kept.names[0], 'the cache is the one this build wrote into sw.js', builtName);

  // With the network off, a reload starts the game from the kept files.
  await context.setOffline(true);
  const refused = await page.evaluate(() => fetch('https://example.org/', { mode: 'no-cors' }).then(() => false, () => true));
  check(refused, 'the network is off');
  await page.reload();
  await started();
  await pause(1.5);
  check((await page.evaluate(() => Module._tg_frames_drawn())) > 0, 'offline, the page starts and draws the title');

  // Sound waits for the first tap, then the audio context runs.
  const before = await audioState();
  check(before === 'suspended', 'before any tap the sound is held back', before);
  await tap(320, 140);  // START
  await pause(2.5);
  const soundStarted = await page.evaluate(() => Module.SDL2.audioContext.held === false);
  check(soundStarted, 'the first tap starts the sound', (await audioLog()).join(' '));

  // The how-to's close button, then the keyboard: the arrows turn as the buttons do, Escape
  // in a room (no back button shown) does nothing.
  await tap(576, 922);
  await pause(1);
  check((await storedInt('continuePlay')) === 1, 'offline, START played into the game');
  // A still scene with nothing to hear lets the audio context sleep; the next sound wakes it.
  const asleep = await audioLog();
  check(asleep.at(-1) === 'suspend' && (await audioState()) === 'suspended', 'the still game lets the sound sleep', asleep.join(' '));
  await page.keyboard.press('ArrowLeft');
  await pause(1);
  check((await audioLog()).slice(asleep.length).includes('resume'), 'the turn\'s footsteps wake the sound', (await audioLog()).slice(asleep.length).join(' '));
  check((await storedString('newRoom')) === '03_00.jpg' && (await storedInt('touchCnt')) === 1, 'the left arrow turns left as the left button does',
    `newRoom "${await storedString('newRoom')}", touchCnt ${await storedInt('touchCnt')}`);
  await page.keyboard.press('ArrowRight');
  await pause(1);
  check((await storedString('newRoom')) === '00_00.jpg' && (await storedInt('touchCnt')) === 2, 'the right arrow turns right as the right button does',
    `newRoom "${await storedString('newRoom')}", touchCnt ${await storedInt('touchCnt')}`);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Backspace');
  await pause(1);
  check((await storedInt('touchCnt')) === 2 && (await storedString('newRoom')) === '00_00.jpg', 'back keys where no back button is shown do nothing');

  // Share from the settings: to the clipboard where the browser has no share sheet, to the
  // share sheet where it has one.
  await tap(45, 905);
  await pause(1);
  await tap(320, 350);
  await pause(1);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(copied.includes('Tessel Grove'), 'without a share sheet the share text goes to the clipboard', copied.slice(0, 60));
  await page.evaluate(() => {
    window.sharedTexts = [];
    Object.defineProperty(navigator, 'share', { configurable: true, value: async (data) => { window.sharedTexts.push(data.text); } });
  });
  await tap(320, 350);
  await pause(1);
  const shared = await page.evaluate(() => window.sharedTexts);
  check(shared.length === 1 && shared[0] === copied, 'with a share sheet the same text goes to it', `${shared.length} shared`);

  // The hint screen's walkthrough button opens the stage's page beside the game in a new tab,
  // offline, pictures and all.
  await tap(192, 750);
  await pause(2);
  const opened = context.waitForEvent('page', { timeout: 10000 });
  await tap(320, 150);
  const walkthrough = await opened;
  await walkthrough.waitForLoadState('load');
  const shown = await walkthrough.evaluate(() => ({
    address: location.pathname, heading: document.querySelector('h1')?.textContent || '',
    pictures: Array.from(document.images).map((image) => ({ src: image.getAttribute('src'), drawn: image.complete && image.naturalWidth > 0 })),
  }));
  check(/\/walkthrough\/\d\d\/index\.html$/.test(shown.address) && shown.heading !== '', 'the walkthrough button opens the stage page in a new tab, offline', shown.address);
  const undrawn = shown.pictures.filter((picture) => !picture.drawn);
  check(shown.pictures.length > 0 && undrawn.length === 0, 'offline, the walkthrough page shows its pictures',
    `${shown.pictures.length} pictures${undrawn.length ? `, not drawn: ${undrawn.map((picture) => picture.src).join(', ')}` : ''}`);
  await walkthrough.close();
  check(errors.length === 0, 'no error on the page', errors.join('; '));
} catch (error) {
  check(false, 'the page could be played as an app', error.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(exitStatus());
