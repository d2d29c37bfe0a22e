// What the browser tests share: the game's server on build-web/site/, Chromium from Debian through
// playwright-core, a phone-shaped page (854 x 480 landscape, touch, device scale 2), and fingers
// that touch the canvas through the DevTools protocol, as a phone's touch screen would.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';
import { createServer } from '../../scripts/web-serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const buildDir = process.env.KV_WEB_BUILD || path.resolve(here, '../../build-web');
export const siteDir = path.join(buildDir, 'site');  // what is served
export const shots = path.join(buildDir, 'screenshots');

// The game's server and a Chromium for the tests of one file: up before them, closed after.
export function bench() {
  const lab = {};
  before(async () => {
    fs.mkdirSync(shots, { recursive: true });
    lab.server = await serve();
    lab.browser = await launch();
  });
  after(async () => {
    await lab.browser?.close();
    lab.server?.close();
  });
  return lab;
}

// Serves the site as `make serve` does, on a free port of this machine; resolves to its address.
export function serve() {
  const server = createServer(siteDir);
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
  }));
}

export function chromiumPath() {
  if (process.env.KV_CHROMIUM) return process.env.KV_CHROMIUM;
  for (const p of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) if (fs.existsSync(p)) return p;
  throw new Error('Chromium is missing: apt-get install -y chromium (or set KV_CHROMIUM)');
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // As root (CI) Chromium needs --no-sandbox; sound is let through without a gesture.
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone held sideways.
export async function openPhone(browser, url, context) {
  context = context || await browser.newContext({
    viewport: { width: 854, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];  // uncaught exceptions of the page (the game's own notices go to the console)
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  await waitRunning(page);
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, errors };
}

export async function waitRunning(page) {
  await page.waitForFunction(() => window.kavroStats && window.kavroStats.firstFrameMs !== null, null, { timeout: 30000 });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function probe(page, request) {
  const answer = await page.evaluate((r) => window.Module.probe(r), request);
  if (answer.error) throw new Error(`probe ${JSON.stringify(request)}: ${answer.error}`);
  return answer;
}

export async function read(page, pathText) {
  return (await probe(page, { read: pathText })).value;
}

// A virtual-screen point (y up) as a point on the page.
export async function onPage(page, p) {
  return page.evaluate(([x, y]) => window.Module.kavroPage.clientPoint(x, y), p);
}

// Fingers on the touch screen: each touch event lists every finger still down, as a phone's does.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async send(type) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
  }
  async press(id, p) {
    this.down.set(id, p);
    await this.send('touchStart');
  }
  async move(id, p) {
    this.down.set(id, p);
    await this.send('touchMove');
  }
  async lift(id) {
    // touchEnd names the finger that lifts (the others stay down).
    const p = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
  }
  // One finger from a to b (page points) in `steps` moves, `stepMs` apart; a tap when a == b.
  async drag(id, a, b, steps = 10, stepMs = 35) {
    await this.press(id, a);
    await sleep(stepMs * 2);
    for (let i = 1; i <= steps && (a.x !== b.x || a.y !== b.y); i++) {
      await this.move(id, { x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps });
      await sleep(stepMs);
    }
    await sleep(stepMs * 2);
    await this.lift(id);
  }
}

// How far the picture on the screen (the still layer's canvas under the screen's, as the browser
// composes them) is from the same frame drawn in full on a canvas aside: the pixels whose colour
// is off by more than `tolerance` in a channel, and the largest difference.
export async function screenAgainstFull(page, tolerance) {
  return page.evaluate((tol) => {
    // In one go, so that no frame comes between.
    window.Module.probe({ drawAside: true });
    const still = document.getElementById('still'), game = document.getElementById('game');
    const shown = document.createElement('canvas');
    shown.width = game.width;
    shown.height = game.height;
    const g = shown.getContext('2d');
    if (getComputedStyle(still).visibility !== 'hidden') g.drawImage(still, 0, 0);
    g.drawImage(game, 0, 0);
    const full = window.Module.kavroPage.aside.canvas;
    const a = g.getImageData(0, 0, shown.width, shown.height).data;
    const b = full.getContext('2d').getImageData(0, 0, shown.width, shown.height).data;
    let off = 0, most = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (d > tol) off++;
      most = Math.max(most, d);
    }
    return { off, most, pixels: a.length / 4, layered: window.kavroStats.painted.layered };
  }, tolerance);
}
