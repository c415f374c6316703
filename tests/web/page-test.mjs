// The game's page in Debian's Chromium, driven through playwright-core: it starts, draws the
// title, asks for no frames while the title is still, takes clicks as taps, saves into the
// browser's IndexedDB, and after a reload plays on from what it saved.
//   node tests/web/page-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER
// Exit status 0 when every check held; each failed check is named on standard error.
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { servePage } from './PageServer.mjs';

const [pageFolder, playwrightFolder] = process.argv.slice(2);
if (!pageFolder || !playwrightFolder) {
  console.error('usage: node tests/web/page-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER');
  process.exit(2);
}
const { chromium } = await import(pathToFileURL(path.join(playwrightFolder, 'index.mjs')).href);

const { server, origin } = await servePage(pageFolder);
const address = `${origin}/index.html?lang=en`;

let failures = 0;
function check(holds, what, detail = '') {
  if (holds) {
    console.log(`page-test: ${what}${detail ? ` (${detail})` : ''}`);
  } else {
    console.error(`page-test: FAILED: ${what}${detail ? ` (${detail})` : ''}`);
    ++failures;
  }
}

// As root Chromium runs only without its sandbox; SwiftShader draws WebGL without a GPU.
const browser = await chromium.launch({
  executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 480, height: 852 } });
const page = await context.newPage();
const errors = [];
page.on('pageerror', (error) => errors.push(error.message));

const pause = (seconds) => page.waitForTimeout(seconds * 1000);
const started = () => page.waitForFunction(() => window.Module && Module.calledRun && Module._tg_frames_drawn() > 0, null, { timeout: 60000 });
const storedInt = (key) => page.evaluate((k) => Module.ccall('tg_stored_int', 'number', ['string'], [k]), key);
const storedString = (key) => page.evaluate((k) => Module.ccall('tg_stored_string', 'string', ['string'], [k]), key);

// A tap at a design point of the game (640 by 1136, origin lower left), shown whole in the canvas.
async function tap(x, y) {
  const box = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
  const scale = Math.min(box.width / 640, box.height / 1136);
  const left = box.left + (box.width - 640 * scale) / 2, top = box.top + (box.height - 1136 * scale) / 2;
  await page.mouse.click(left + x * scale, top + (1136 - y) * scale);
}

try {
  const loading = Date.now();
  await page.goto(address);
  await started();
  check(true, 'the page starts and draws', `first frame ${Date.now() - loading} ms after the page was asked for`);

  // The loading scene hands over to the title after 0.2 s; then nothing moves.
  await pause(1.5);
  const asked = await page.evaluate(() => Module._tg_frames_asked());
  await pause(3);
  const stillAsked = (await page.evaluate(() => Module._tg_frames_asked())) - asked;
  // A loop that kept asking would have been called about 180 times.
  check(stillAsked <= 20, 'the still title asks for almost no frames', `${stillAsked} frames asked in 3 s`);

  // START, the fade into the game, the how-to's close button, a turn to the left.
  await tap(320, 140);
  await pause(2.5);
  await tap(576, 922);
  await pause(1);
  await tap(60, 145);
  await pause(2);
  check((await storedString('newRoom')) === '03_00.jpg', 'the clicks play as taps: the game turned left',
    `newRoom is "${await storedString('newRoom')}"`);
  check((await storedInt('touchCnt')) === 1, 'the turn is the one tap counted', `touchCnt ${await storedInt('touchCnt')}`);

  // Written back to IndexedDB within the page's two-second look, without being asked.
  await page.waitForFunction(() => !saving && savedSteps > 0 && savedSteps === Module._tg_saves(), null, { timeout: 15000 });
  await page.reload();
  await started();
  check((await storedString('newRoom')) === '03_00.jpg' && (await storedInt('touchCnt')) === 1 && (await storedInt('continuePlay')) === 1,
    'after a reload the saved game is read back from IndexedDB');
  check(errors.length === 0, 'no error on the page', errors.join('; '));
} catch (error) {
  check(false, 'the page could be played', error.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
