// The game as an installed web app: a manifest with its icons, an offline worker that keeps it
// playable without a network after the first visit and takes a new build by itself, and, while a
// level is played, the screen kept awake and the page full screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createServer } from '../../scripts/web-serve.mjs';
import { openPhone, waitRunning, Fingers, sleep, probe, read, onPage, bench, shots, siteDir } from './phone.mjs';
import { budgets } from './budgets.mjs';

const lab = bench();

async function offlineReady(page) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
}

test('the manifest names the game and its icons, made from its own art', async () => {
  const { context, page } = await openPhone(lab.browser, lab.server.url);
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.name, 'Kavro Restaurant');
  assert.equal(manifest.display, 'fullscreen');
  for (const icon of manifest.icons) {
    const size = await page.evaluate(async (src) => {
      const b = await createImageBitmap(await (await fetch(src)).blob());
      return `${b.width}x${b.height}`;
    }, icon.src);
    assert.equal(size, icon.sizes);
  }
  await context.close();
});

test('after a first visit the game starts offline', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  await offlineReady(page);
  await context.setOffline(true);
  const t0 = Date.now();
  await page.reload();
  await waitRunning(page);
  budgets.offlineReloadFirstFrameMs = Math.round(await page.evaluate(() => window.kavroStats.firstFrameMs));
  budgets.offlineReloadWallMs = Date.now() - t0;
  await sleep(3500);
  assert.ok((await read(page, 'frame')) > 50, 'it plays');
  await page.screenshot({ path: path.join(shots, 'phone-offline.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build served is taken by itself and said to play from the next start', async () => {
  // A private copy of the site, so that a new build can be served in its place.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kavro-site-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  const server = createServer(dir);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const { context, page, errors } = await openPhone(lab.browser, url);
    await offlineReady(page);
    const before = await page.evaluate(() => caches.keys());
    const worker = path.join(dir, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var VERSION = "([0-9a-f]+)"/, 'var VERSION = "$1-next"'));
    for (const ext of ['.br', '.gz']) fs.rmSync(worker + ext);
    await page.reload();
    await waitRunning(page);
    await page.locator('#notice.shown').waitFor({ timeout: 20000 });
    assert.match(await page.locator('#notice').textContent(), /new version/);
    // The new worker drops the old cache as it takes over (just after the page is told).
    let after = [];
    for (let tries = 0; tries < 50 && after.length !== 1; tries++) {
      await sleep(200);
      after = await page.evaluate(() => caches.keys());
    }
    assert.notDeepEqual(after, before);
    assert.match(after[0], /-next$/);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('while a level is played the screen stays awake and a touch makes the page full screen', async () => {
  const { context, page, cdp, errors } = await openPhone(lab.browser, lab.server.url);
  assert.equal(await page.evaluate(() => window.Module.kavroPage.level.playing), false);
  await probe(page, { level: [1, 2] });
  await page.waitForFunction(() => window.Module.kavroPage.level.playing, null, { timeout: 5000 });
  await page.waitForFunction(() => window.Module.kavroPage.level.lock !== null, null, { timeout: 5000 });
  const fingers = new Fingers(cdp);
  const middle = await onPage(page, [427, 240]);
  await fingers.drag(1, middle, middle, 1, 20);
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  assert.deepEqual(errors, []);
  await context.close();
});
