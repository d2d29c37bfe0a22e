// Storage trouble as a phone's browser makes it: the origin's storage full, and storage blocked
// (some private windows), and an entry that does not read back. The player is told in the game's
// own notice panel, once, in words;
// refused writes are kept and written once there is room, so nothing earned in the tab is lost.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, waitRunning, sleep, probe, read, bench, shots } from './phone.mjs';

const lab = bench();

// What the store's notice panel says, one text per notice (none when it is not up).
const told = async (page) => (await read(page, 'count:name:StoreNoticeText'))
  ? read(page, '@"StoreNoticePanel(Clone)".StoreNoticePanel.shown') : [];
const until = async (what, check, ms) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (await check()) return;
  throw new Error(`${what}: not within ${ms} ms`);
};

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
  await until('the notice', async () => (await told(page)).length > 0, 5000);
  const first = await told(page);
  assert.equal(first.length, 1);
  assert.match(first[0], /full/);
  await page.screenshot({ path: path.join(shots, 'phone-storage-full.png') });
  assert.equal(await read(page, 'store:gameMode'), 'CAREER', 'the game has it while the tab lives');
  assert.equal(await page.evaluate(() => localStorage.getItem('kavro/gameMode')), null);
  await probe(page, { level: [1, 3] });
  await sleep(500);
  assert.deepEqual(await told(page), first, 'told once, not again for each write');

  await page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith('other/')) localStorage.removeItem(k);
  });
  await probe(page, { level: [1, 2] });  // the next commit takes the waiting writes
  await until('the refused write kept', () => page.evaluate(() => localStorage.getItem('kavro/gameMode') !== null), 5000);
  await until('saved again told', async () => (await told(page)).length === 2, 5000);
  assert.match((await told(page))[1], /saved again/);
  await page.reload();
  await waitRunning(page);
  assert.equal(await read(page, 'store:gameMode'), 'CAREER', 'kept after a reload');
  assert.deepEqual(errors, []);
  await context.close();
});

test('storage blocked: the game plays and says that new progress will not be kept', async () => {
  const context = await lab.browser.newContext({
    viewport: { width: 854, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true, get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  const { page, errors } = await openPhone(lab.browser, lab.server.url, context);
  await until('the notice', async () => (await told(page)).length > 0, 5000);
  assert.match((await told(page))[0], /will not be kept/);
  await page.screenshot({ path: path.join(shots, 'phone-storage-blocked.png') });
  await probe(page, { level: [1, 1] });
  assert.equal(await read(page, 'scene'), 'ThemeRestaurent', 'it plays');
  assert.equal(await read(page, 'store:gameMode'), 'CAREER');
  assert.deepEqual(errors, []);
  await context.close();
});

// A damaged entry (a number no game writes: NaN would pass every price check) is refused on
// reading: moved aside with its text, told once, and the game goes on with the other entries.
test('a damaged entry is moved aside and told, the others kept', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  await page.evaluate(() => {
    localStorage.setItem('kavro/TotalCoins', 'f:nan');
    localStorage.setItem('kavro/UnlockLevel', 'i:4');
  });
  await page.reload();
  await waitRunning(page);
  await until('the notice', async () => (await told(page)).length > 0, 5000);
  assert.match((await told(page))[0], /could not be read/);
  await page.screenshot({ path: path.join(shots, 'phone-moved-aside.png') });
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('kavro-damaged/')).map((k) => [k.split('/').pop(), localStorage.getItem(k)]));
  assert.deepEqual(kept, [['TotalCoins', 'f:nan']], 'kept aside with its text');
  assert.equal(await page.evaluate(() => localStorage.getItem('kavro/TotalCoins')), null);
  assert.equal(await read(page, 'store:UnlockLevel'), 4, 'the other entries stay');
  assert.deepEqual(errors, []);
  await context.close();
});
