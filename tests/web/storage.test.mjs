// Storage trouble as a phone's browser makes it: the origin's storage full, and storage blocked
// (some private windows). The player is told on the page, once, in words; refused writes are kept
// and written once there is room, so nothing earned in the tab is lost.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, waitRunning, sleep, probe, read, bench, shots } from './phone.mjs';

const lab = bench();

const noticeText = (page) => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.classList.contains('shown') ? n.textContent : null;
});

test('storage full: told once, the refused writes kept and written once there is room', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  // Other data of the site fills its storage to the last byte.
  const filled = await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 20; size >= 1; size >>= 1) {
      const chunk = 'x'.repeat(size);
      for (;;) {
        try { localStorage.setItem('other/' + n++, chunk); } catch (e) { break; }
      }
    }
    return n;
  });
  assert.ok(filled > 4);
  await page.reload();
  await waitRunning(page);
  await probe(page, { level: [1, 2] });  // as the map's button: it stores the game mode
  await page.locator('#notice.shown').waitFor({ timeout: 5000 });
  const told = await noticeText(page);
  assert.match(told, /full/);
  await page.screenshot({ path: path.join(shots, 'phone-storage-full.png') });
  assert.equal(await read(page, 'store:gameMode'), 'CAREER', 'the game has it while the tab lives');
  assert.equal(await page.evaluate(() => localStorage.getItem('kavro/gameMode')), null);
  await probe(page, { level: [1, 3] });
  await sleep(500);
  assert.equal(await noticeText(page), told, 'told once, not again for each write');

  await page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith('other/')) localStorage.removeItem(k);
  });
  await page.waitForFunction(() => localStorage.getItem('kavro/gameMode') !== null, null, { timeout: 6000 });
  assert.match(await noticeText(page), /saved again/);
  await page.reload();
  await waitRunning(page);
  assert.equal(await read(page, 'store:gameMode'), 'CAREER', 'kept after a reload');
  assert.deepEqual(errors, []);
  await context.close();
});

test('storage blocked: the game plays and says that progress lasts only while the tab is open', async () => {
  const context = await lab.browser.newContext({
    viewport: { width: 854, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true, get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  const { page, errors } = await openPhone(lab.browser, lab.server.url, context);
  assert.match(await noticeText(page), /only while this tab is open/);
  await page.screenshot({ path: path.join(shots, 'phone-storage-blocked.png') });
  await probe(page, { level: [1, 1] });
  assert.equal(await read(page, 'scene'), 'ThemeRestaurent', 'it plays');
  assert.equal(await read(page, 'store:gameMode'), 'CAREER');
  assert.deepEqual(errors, []);
  await context.close();
});
