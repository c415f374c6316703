// The game's page in Debian's Chromium, driven through playwright-core: it starts, draws the
// title, asks for no frames while the title is still, takes clicks as taps, saves into the
// browser's IndexedDB as it plays, and after a reload plays on from what it saved; a second
// tab on the same save plays in memory and leaves the save alone; a write-back that IndexedDB
// refuses is a failed save the game shows until a write-back succeeds again.
//   node tests/web/page-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER [--walkthrough SCRIPT]
// With --walkthrough it also plays that script (scripts/walkthrough.txt) on a new save, its
// waits in real time, and prints the figures of its write-backs. TG_PAGE_CONSOLE=1 prints
// what the first page writes on its console.
// Exit status 0 when every check held; each failed check is named on standard error.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { checker } from './Checks.mjs';
import { servePage } from './PageServer.mjs';

const [pageFolder, playwrightFolder, walkthroughOption, walkthroughScript] = process.argv.slice(2);
if (!pageFolder || !playwrightFolder || (walkthroughOption && (walkthroughOption !== '--walkthrough' || !walkthroughScript))) {
  console.error('usage: node tests/web/page-test.mjs PAGE-FOLDER PLAYWRIGHT-CORE-FOLDER [--walkthrough SCRIPT]');
  process.exit(2);
}
const { chromium } = await import(pathToFileURL(path.join(playwrightFolder, 'index.mjs')).href);

const { server, origin } = await servePage(pageFolder);
const address = `${origin}/index.html?lang=en`;

const { check, exitStatus } = checker('page-test');

// As root Chromium runs only without its sandbox; SwiftShader draws WebGL without a GPU.
const browser = await chromium.launch({
  executablePath: process.env.TG_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 480, height: 852 } });
const page = await context.newPage();
const errors = [];
page.on('pageerror', (error) => errors.push(error.message));
page.on('console', (m) => { if (process.env.TG_PAGE_CONSOLE) console.log('console:', m.text()); });

const pause = (seconds, on = page) => on.waitForTimeout(seconds * 1000);
const started = (on = page) =>
  on.waitForFunction(() => window.Module && Module.calledRun && Module._tg_frames_drawn() > 0, null, { timeout: 60000 });
const storedInt = (key, on = page) => on.evaluate((k) => Module.ccall('tg_stored_int', 'number', ['string'], [k]), key);
const storedString = (key, on = page) => on.evaluate((k) => Module.ccall('tg_stored_string', 'string', ['string'], [k]), key);
// Every step saved so far is in IndexedDB: none is waiting for its write-back (a step saved
// during one makes one more), and the last one worked.
const writtenBack = (on = page) =>
  on.waitForFunction(() => !Module._tg_write_back_in_flight() && (Module.saveWriteBacks || []).length > 0 && Module.saveWriteBacks.at(-1).ok,
    null, { timeout: 15000 });
const writeBacks = [];
const keepWriteBackTimes = async (on = page) => writeBacks.push(...(await on.evaluate(() => (Module.saveWriteBacks || []).filter((w) => w.ok))));

// The keys the house's first puzzle and its pick-up leave, as the store holds them.
const pickUpKeys = ['newRoom', 'pastRoom', '01pictureUnlock', '_knife', 'arrPartsSize', 'parts0', 'touchCnt', 'continuePlay'];
const savedKeys = async (on = page) => {
  const values = {};
  for (const key of pickUpKeys) values[key] = (await storedString(key, on)) || (await storedInt(key, on));
  return JSON.stringify(values);
};

// A tap at a design point of the game (640 by 1136, origin lower left), shown whole in the canvas.
async function tap(x, y, on = page) {
  const box = await on.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
  const scale = Math.min(box.width / 640, box.height / 1136);
  const left = box.left + (box.width - 640 * scale) / 2, top = box.top + (box.height - 1136 * scale) / 2;
  await on.mouse.click(left + x * scale, top + (1136 - y) * scale);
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

  // Written back to IndexedDB as soon as the steps were saved, without being asked.
  await writtenBack();
  check(true, 'the steps played are written back to IndexedDB');

  // The picture frames, tapped 3 1 4 2 2, give the knife; the page is reloaded right after it
  // is picked up.
  for (const [x, y] of [[175, 590], [160, 350], [160, 670], [480, 350], [480, 670], [480, 670]]) {
    await tap(x, y);
    await pause(0.3);
  }
  await pause(1.1);
  await tap(500, 415);
  await page.waitForFunction(() => Module.ccall('tg_stored_int', 'number', ['string'], ['_knife']) === 1, null, { timeout: 5000 });
  const pickedUp = await savedKeys();
  await keepWriteBackTimes();
  await page.reload();
  await started();
  check((await storedString('parts0')) === 'p_knife.png' && (await storedInt('_knife')) === 1 && (await savedKeys()) === pickedUp,
    'a reload right after a pick-up resumes exactly: the room, the puzzle and the item in its slot', await savedKeys());
  check((await storedString('newRoom')) !== '' && (await page.evaluate(() => Module.saveLock)) !== 'taken',
    'the page owns its save', `lock ${await page.evaluate(() => Module.saveLock)}`);

  // A second tab on the same save reads it, plays in memory, says so and writes nothing back.
  const second = await context.newPage();
  second.on('pageerror', (error) => errors.push(error.message));
  await second.goto(address);
  await started(second);
  await pause(1.5, second);
  check((await second.evaluate(() => Module.saveLock)) === 'taken' && (await savedKeys(second)) === pickedUp,
    'a second tab on the same save plays on from it', await savedKeys(second));
  const note = await second.evaluate(() => document.getElementById('save-note')?.textContent || '');
  check(note.includes('another tab') && (await second.evaluate(() => Module._tg_unsaved_notice_shown())) === 1 &&
    (await second.evaluate(() => Module._tg_saves_progress_now())) === 0,
    'the second tab tells the player that its progress is not saved', note);
  await tap(320, 140, second);
  await pause(2.5, second);
  for (const [x, y] of [[320, 150], [580, 145]]) {
    await tap(x, y, second);
    await pause(0.6, second);
  }
  const secondPlayed = await savedKeys(second);
  check(secondPlayed !== pickedUp, 'the second tab plays', secondPlayed);
  check((await second.evaluate(() => (Module.saveWriteBacks || []).length)) === 0, 'the second tab writes nothing back');
  await second.close();
  await page.reload();
  await started();
  check((await savedKeys()) === pickedUp && (await page.evaluate(() => Module.saveLock)) === 'held',
    'after the second tab the first tab\'s save is as the first tab left it', await savedKeys());

  // IndexedDB refuses to store: the write-back fails, the game says that progress is not saved,
  // and once IndexedDB takes writes again the next step saves and the notice goes. Ways it
  // refuses: a full quota (its put throws), and a transaction aborted after the put, of which
  // IDBFS never tells (the page counts a write-back without an answer as failed after 10 s).
  await tap(320, 140);
  await pause(2.5);
  await writtenBack();
  check((await page.evaluate(() => Module._tg_unsaved_notice_shown())) === 0, 'no notice while the save is written back');
  const refusals = [
    { name: 'a full quota', kind: 'quota' },
    { name: 'an aborted transaction', kind: 'abort' },
  ];
  for (const refusal of refusals) {
    await page.evaluate((kind) => {
      window.workingPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = kind === 'quota'
        ? function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); }
        : function (...values) {
          const request = window.workingPut.apply(this, values);
          this.transaction.abort();
          return request;
        };
    }, refusal.kind);
    const failedBefore = await page.evaluate(() => Module.saveWriteBacks.filter((w) => !w.ok).length);
    await tap(320, 150);
    await page.waitForFunction((before) => Module.saveWriteBacks.filter((w) => !w.ok).length > before, failedBefore, { timeout: 30000 });
    await page.waitForFunction(() => Module._tg_unsaved_notice_shown() === 1, null, { timeout: 5000 }).catch(() => {});
    check((await page.evaluate(() => Module._tg_unsaved_notice_shown())) === 1 && (await page.evaluate(() => Module._tg_saves_progress_now())) === 0,
      `a write-back IndexedDB refuses shows that progress cannot be saved: ${refusal.name}`);
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.workingPut; });
    await tap(580, 145);
    await writtenBack();
    await page.waitForFunction(() => Module._tg_unsaved_notice_shown() === 0, null, { timeout: 5000 }).catch(() => {});
    check((await page.evaluate(() => Module._tg_unsaved_notice_shown())) === 0 && (await page.evaluate(() => Module._tg_saves_progress_now())) === 1,
      `once IndexedDB takes writes again the next step saves and the notice goes: ${refusal.name}`);
  }
  const afterRefusal = await savedKeys();
  await keepWriteBackTimes();
  await page.reload();
  await started();
  check((await savedKeys()) === afterRefusal, 'what was played while IndexedDB refused is saved with the next write-back', await savedKeys());

  // The figures of the page's write-backs (not checks: speed is measured, not asserted).
  const figures = (name, values, unit) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `${name} median ${sorted[Math.floor(sorted.length / 2)]?.toFixed(1)}${unit}, ` +
      `90th percentile ${sorted[Math.floor(sorted.length * 0.9)]?.toFixed(1)}${unit}, worst ${sorted.at(-1)?.toFixed(1)}${unit}`;
  };
  const report = (what, all) => console.log(`page-test: ${what}: ${all.length} write-backs: ` +
    `${figures('page busy', all.map((w) => w.busyMs), ' ms')}; ${figures('until stored', all.map((w) => w.ms), ' ms')}; ` +
    `${figures('save', all.map((w) => w.bytes / 1024), ' KB')}`);
  report('this play', writeBacks);

  if (walkthroughScript) {
    const played = await browser.newContext({ viewport: { width: 480, height: 852 } });
    const walker = await played.newPage();
    walker.on('pageerror', (error) => errors.push(error.message));
    await walker.goto(address);
    await started(walker);
    await pause(1.5, walker);
    await tap(320, 140, walker);
    await pause(2.5, walker);
    for (const line of fs.readFileSync(walkthroughScript, 'utf8').split('\n')) {
      const [command, ...values] = line.trim().split(/\s+/);
      if (command === 'wait') await pause(Number(values[0]), walker);
      else if (command === 'tap') await tap(Number(values[0]), Number(values[1]), walker);
    }
    await pause(3, walker);
    await writtenBack(walker);
    console.log(`page-test: the walkthrough played in the page ${(await storedInt('32Clear', walker)) === 1 ? 'reached' : 'did not reach'} the escape`);
    report('the walkthrough', await walker.evaluate(() => Module.saveWriteBacks.filter((w) => w.ok)));
    await played.close();
  }
  check(errors.length === 0, 'no error on the page', errors.join('; '));
} catch (error) {
  check(false, 'the page could be played', error.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(exitStatus());
