// The web build played in headless Chromium as on a phone: a landscape viewport with touch.
// It loads, draws frames, a thumb on the joystick moves the player, the pause button stops the
// game, a setting changed there reaches IndexedDB when the page is hidden and is found again
// after a reload, and a portrait phone is asked to turn.
//
//   node tests/web/browser.mjs SITE_DIR [SCREENSHOT_DIR]
// LR_WEB_SCALE sets the device pixel ratio (default 1); the figures go to standard output.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const site = process.argv[2];
const shots = process.argv[3];
const scale = Number(process.env.LR_WEB_SCALE || 1);
const viewport = { width: 844, height: 390 };
if (!site) throw new Error('usage: browser.mjs SITE_DIR [SCREENSHOT_DIR]');
if (shots) mkdirSync(shots, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = createServer(async (request, response) => {
  let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (path === '/') path = '/index.html';
  try {
    const body = await readFile(join(site, path));
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream',
                              'Content-Length': body.length });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const address = `http://127.0.0.1:${server.address().port}/`;

let lines = [];
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

try {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: true,
                                             hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  const touch = await context.newCDPSession(page);
  const status = () => page.evaluate(() => window.ledgerunner.status());
  const frames = async () => (await status()).frames;
  const shot = async (name) => { if (shots) await page.screenshot({ path: join(shots, name) }); };
  const point = (fx, fy) => [{ x: viewport.width * fx, y: viewport.height * fy }];
  const touchEvent = (type, touchPoints) =>
    touch.send('Input.dispatchTouchEvent', { type, touchPoints });
  async function waitForFrames(count, what) {
    const start = await frames();
    await page.waitForFunction((n) => window.ledgerunner.status().frames >= n, start + count,
                               { timeout: 30000, polling: 50 });
    check(true, what);
  }
  async function tap(fx, fy) {
    await touchEvent('touchStart', point(fx, fy));
    await page.waitForTimeout(120);
    await touchEvent('touchEnd', []);
    await page.waitForTimeout(300);
  }

  async function load(what) {
    const started = Date.now();
    await page.goto(address);
    await page.waitForFunction(() => window.ledgerunner && window.ledgerunner.firstFrameMs !== null,
                               null, { timeout: 120000, polling: 100 });
    check(true, `${what} (first frame after ${Date.now() - started} ms)`);
  }

  await load('the page loads and draws its first frame');
  check((await status()).performance.rendered, 'the game draws into the page');
  await waitForFrames(30, 'frames keep coming');
  const fpsStart = [Date.now(), await frames()];
  await page.waitForTimeout(3000);
  const fps = ((await frames()) - fpsStart[1]) / ((Date.now() - fpsStart[0]) / 1000);
  const canvas = await page.evaluate(() => [window.Module.canvas.width, window.Module.canvas.height]);
  console.log(`figure: ${fps.toFixed(1)} frames per second at ${canvas[0]}x${canvas[1]}`);
  await shot('playing.png');

  // A thumb on the joystick pushes forward for a second and a half.
  const before = (await status()).player.position;
  await touchEvent('touchStart', point(0.16, 0.72));
  for (let i = 1; i <= 30; ++i) {
    await touchEvent('touchMove', point(0.16, 0.72 - 0.25 * Math.min(1, i / 6)));
    await page.waitForTimeout(50);
  }
  await shot('running.png');
  await touchEvent('touchEnd', []);
  const after = (await status()).player.position;
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check(moved > 1, `the joystick moves the player (${moved.toFixed(2)} m)`);
  check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0 &&
                                  (window.visualViewport ? window.visualViewport.scale === 1 : true)),
        'the page neither scrolls nor zooms');

  // The pause button stops the game's clock; in its settings, invert the look.
  await tap(0.5, 0.07);
  const pausedAt = (await status()).gameTime;
  await page.waitForTimeout(500);
  check((await status()).gameTime === pausedAt, 'the pause button stops the game');
  await shot('menu.png');
  await tap(0.5, 0.5);  // Settings
  await tap(0.448, 0.826);  // Inverted look
  await shot('settings.png');
  check(await page.evaluate(() => window.ledgerunner.stored('settings.invertLook')) === 100,
        'a tap on a switch changes the setting');

  // The page hidden (the phone's home button): the game saves, and the save reaches IndexedDB.
  const synced = await page.evaluate(() => window.ledgerunner.savesSynced());
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => window.ledgerunner.savesSynced() > n, synced,
                             { timeout: 10000, polling: 50 });
  check(true, 'hiding the page saves to IndexedDB');

  await load('the page loads again');
  check(await page.evaluate(() => window.ledgerunner.stored('settings.invertLook')) === 100,
        'the saved store is found again after a reload');

  // Held upright, the phone is asked to turn.
  const hint = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  check((await hint()) === 'none', 'no hint in landscape');
  await page.setViewportSize({ width: viewport.height, height: viewport.width });
  check((await hint()) !== 'none', 'a portrait phone is asked to turn');
  await shot('portrait.png');

  check(errors.length === 0, `no errors in the page${errors.length ? ': ' + errors.join(' | ') : ''}`);
} catch (e) {
  check(false, `the browser test ran to its end: ${e.message.split('\n')[0]}`);
  console.log('the page said, last:\n  ' + lines.slice(-15).join('\n  '));
} finally {
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
