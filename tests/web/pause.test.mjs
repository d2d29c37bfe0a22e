// A phone's own ways of stopping the game: the back gesture is the game's back key (a level
// pauses, the main menu asks whether to leave, and the page is not left), and a phone held upright
// stops the level under its turn-your-phone cover and shows it paused when turned back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, sleep, probe, read, bench, shots } from './phone.mjs';

const lab = bench();

const until = async (what, check, ms = 4000) => {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await check()) return;
    await sleep(100);
  }
  assert.fail(`${what} within ${ms} ms`);
};

const paused = (page) => read(page, '@PausePanel.active');

// A level past its intro (the pause button does nothing before).
async function playingLevel(page) {
  await probe(page, { level: [1, 2] });
  await until('the level starts', async () => await read(page, '@GameController.MainGameController.startGamePlay'), 15000);
}

test('the back gesture pauses a level and asks on the main menu, without leaving the page', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  const url = page.url();
  await playingLevel(page);
  assert.equal(await paused(page), false);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until('the level pauses', () => paused(page));
  assert.equal(page.url(), url, 'still on the game');
  assert.equal(await read(page, 'scene'), 'ThemeRestaurent');
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until('a second back resumes it', async () => !(await paused(page)));

  await page.evaluate(() => window.Module.kavroPage.storage.put('AGE', 'i:1990'));  // past the age gate
  await page.reload();
  await page.waitForFunction(() => window.kavroStats && window.kavroStats.firstFrameMs !== null);
  await until('the main menu', async () => (await read(page, 'scene')) === 'MainScene', 15000);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await until('the exit panel shows', async () => await read(page, '@ExitPanel.active'));
  assert.equal(page.url(), url);
  assert.deepEqual(errors, []);
  await context.close();
});

test('held upright, the level stops under its cover and waits paused when turned back', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  await playingLevel(page);
  await page.setViewportSize({ width: 480, height: 854 });
  await sleep(300);
  const time = await read(page, 'time');
  await sleep(2000);
  await page.screenshot({ path: path.join(shots, 'phone-upright.png') });
  assert.ok(await page.evaluate(() => document.body.classList.contains('portrait')), 'the cover shows');
  assert.ok(Math.abs(await read(page, 'time') - time) < 0.05, 'no game time passes upright');
  await page.setViewportSize({ width: 854, height: 480 });
  await until('the level waits paused', () => paused(page));
  await sleep(300);
  await page.screenshot({ path: path.join(shots, 'phone-turned-back.png') });
  assert.deepEqual(errors, []);
  await context.close();
});
