// One tab owns the progress: a second tab of the same phone says the game is open elsewhere and
// starts only when the player takes it over there; the first tab then stops (no frames, no
// writes) and says so, and the second reads the progress as the first left it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, waitRunning, sleep, read, bench, shots } from './phone.mjs';

const lab = bench();

async function tapButton(page, coverId) {
  const box = await page.locator(`#${coverId} button`).boundingBox();
  assert.ok(box && box.width >= 48 && box.height >= 48, `the button is a finger's size: ${JSON.stringify(box)}`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

test('a second tab offers to take the game over; the first then stops writing and says so', async () => {
  const first = await openPhone(lab.browser, lab.server.url);
  const a = first.page;
  // Progress the first tab keeps (as a win would write it).
  assert.equal(await a.evaluate(() => window.Module.kavroPage.storage.put('UnlockLevel', 'i:7')), null);

  const b = await first.context.newPage();
  await b.goto(lab.server.url);
  await b.locator('#elsewhere.shown button').waitFor({ timeout: 30000 });
  await sleep(1500);
  assert.equal(await b.evaluate(() => window.kavroStats.firstFrameMs), null, 'the second tab has not started');
  await b.screenshot({ path: path.join(shots, 'phone-open-elsewhere.png') });
  assert.ok(await read(a, 'frame') > 0, 'the first tab plays on meanwhile');

  await tapButton(b, 'elsewhere');
  await waitRunning(b);
  assert.equal(await read(b, 'store:UnlockLevel'), 7, 'the new owner reads what the first tab kept');
  await a.locator('#taken.shown').waitFor({ timeout: 5000 });
  await a.screenshot({ path: path.join(shots, 'phone-taken-over.png') });
  const frame = await read(a, 'frame');
  await sleep(800);
  assert.equal(await read(a, 'frame'), frame, 'the first tab runs no more frames');
  assert.match(await a.evaluate(() => window.Module.kavroPage.storage.put('UnlockLevel', 'i:1')), /another tab/);
  assert.equal(await b.evaluate(() => localStorage.getItem('kavro/UnlockLevel')), 'i:7', 'nothing written by the first tab');

  // The first tab can take it back; it starts again with the second tab's progress.
  await b.evaluate(() => window.Module.kavroPage.storage.put('UnlockLevel', 'i:9'));
  await tapButton(a, 'taken');
  await waitRunning(a);
  assert.equal(await read(a, 'store:UnlockLevel'), 9);
  await b.locator('#taken.shown').waitFor({ timeout: 5000 });
  assert.deepEqual(first.errors, []);
  await first.context.close();
});
