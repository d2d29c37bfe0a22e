// The game in Chromium on an emulated phone: it starts, the first level (the burger tutorial) is
// played to a win with touches on the canvas, the progress is there after a reload, a second
// finger in the middle of a drag changes nothing, and a hidden page pauses. The budgets they measure
// (first frame, a busy level's frame interval on a slow phone) go into build-web/web-budgets.json
// (budgets.mjs).
//
// Run by `make web-test` (node --test); every test starts on a fresh phone (empty storage).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, waitRunning, Fingers, sleep, probe, read, onPage, bench, shots } from './phone.mjs';
import { budgets } from './budgets.mjs';

const lab = bench();

// What the autoplayer's eyes say the next gesture is, on the page; null to wait.
async function nextGesture(page) {
  const g = (await probe(page, { gesture: true })).gesture;
  if (!g) return null;
  return { from: await onPage(page, g.from), to: await onPage(page, g.to), what: g.what };
}

// Plays by touch until the level ends (or the time is up): the page's own clock runs the game.
async function playLevelByTouch(page, fingers, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await read(page, 'static:MainGameController.gameIsFinished')) return true;
    const g = await nextGesture(page);
    if (g) await fingers.drag(1, g.from, g.to);
    await sleep(g ? 300 : 150);
  }
  return false;
}

test('a player wins the tutorial level by touch and finds the progress after a reload', async () => {
  const { context, page, cdp, errors } = await openPhone(lab.browser, lab.server.url);
  budgets.firstFrameMs = Math.round(await page.evaluate(() => window.kavroStats.firstFrameMs));
  assert.ok(budgets.firstFrameMs < 10000, `first frame after ${budgets.firstFrameMs} ms`);
  await page.screenshot({ path: path.join(shots, 'phone-first-frame.png') });
  const fingers = new Fingers(cdp);
  await probe(page, { level: [1, 1] });  // the level map's first button
  assert.equal(await read(page, 'scene'), 'ThemeRestaurent');
  assert.equal(await read(page, 'static:HelpHandController.isThisTutorial'), true);
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, 'phone-start.png') });
  assert.ok(await playLevelByTouch(page, fingers, 240), 'the level ended within four minutes');
  assert.ok(await read(page, 'static:MainGameController.totalMoneyMade') >= await read(page, 'static:MainGameController.requiredBalance'));
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, 'phone-won.png') });
  assert.equal(await read(page, 'store:UnlockLevel'), 2);
  const stars = await read(page, 'store:star_1_1');
  assert.equal(stars, 3, 'a tutorial win is three stars');

  await page.reload();
  await waitRunning(page);
  assert.equal(await read(page, 'store:UnlockLevel'), 2, 'the unlocked level survives the reload');
  assert.equal(await read(page, 'store:star_1_1'), stars);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second finger during a drag changes nothing', async () => {
  const { context, page, cdp, errors } = await openPhone(lab.browser, lab.server.url);
  const fingers = new Fingers(cdp);
  await probe(page, { level: [1, 1] });
  // The presenter's start button first; then the first step, the bun onto a plate.
  let g = null;
  for (let tries = 0; tries < 200 && !(g && g.from.x !== g.to.x); tries++) {
    if (g) await fingers.drag(1, g.from, g.to);
    await sleep(150);
    g = await nextGesture(page);
  }
  assert.ok(g && g.from.x !== g.to.x, 'a drag is wanted');
  const plate = await read(page, '@serverPlate_2.PlateController.deliveredProduct');
  const box = await onPage(page, (await probe(page, { screen: 'PattyBox' })).point);

  await fingers.press(1, g.from);
  await sleep(80);
  await fingers.move(1, { x: (g.from.x + g.to.x) / 2, y: (g.from.y + g.to.y) / 2 });
  await sleep(80);
  await fingers.press(2, box);  // a second finger lands on another dispenser, wanders and lifts
  await sleep(80);
  await fingers.move(2, { x: box.x + 120, y: box.y - 60 });
  await sleep(80);
  await fingers.lift(2);
  await sleep(80);
  await fingers.move(1, g.to);
  await sleep(80);
  await fingers.lift(1);
  await sleep(300);

  assert.deepEqual(plate, []);
  assert.deepEqual(await read(page, '@serverPlate_2.PlateController.deliveredProduct'), [1], 'the bun is on the plate');
  assert.equal(await read(page, 'exists:Patty-RAW'), false, 'the second finger made no patty');
  assert.equal(await read(page, 'static:IngredientsController.itemIsInHand'), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page hidden pauses the game and shown again resumes it', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await sleep(500);
  await setHidden(true);
  const frame = await read(page, 'frame');
  const time = await read(page, 'time');
  await sleep(1500);
  assert.equal(await read(page, 'frame'), frame, 'no frames while hidden');
  await setHidden(false);
  await sleep(1000);
  const later = await read(page, 'time');
  assert.ok(later > time + 0.5 && later < time + 1.6, `the clock goes on from where it stopped (${time} -> ${later})`);
  assert.deepEqual(errors, []);
  await context.close();
});

// The interval between the pictures a player sees in a busy level (the autoplayer runs restaurant
// level 30 in the page: a full kitchen, every station busy), on a slow phone: the CPU slowed four
// times (Chrome's CPU throttling) at device scale 2. Also the game's own work per frame.
test('a busy level on a slow phone: the frame interval the player sees', async () => {
  const { context, page, cdp, errors } = await openPhone(lab.browser, lab.server.url);
  await probe(page, { autoplay: [1, 30, 30] });
  await sleep(12000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await sleep(8000);
  await page.screenshot({ path: path.join(shots, 'phone-busy.png') });
  const frames = await page.evaluate(async () => {
    const s = window.kavroStats, start = s.frames.length;
    await new Promise((r) => setTimeout(r, 10000));
    return s.frames.slice(start);
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const sorted = (xs) => xs.slice().sort((a, b) => a - b);
  const summary = (xs) => {
    const s = sorted(xs), mean = s.reduce((a, b) => a + b, 0) / s.length;
    return { frames: s.length, mean: +mean.toFixed(2), p95: +s[Math.floor(s.length * 0.95)].toFixed(2), max: +s[s.length - 1].toFixed(2) };
  };
  const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
  const interval = summary(intervals);
  budgets.busyFrameIntervalMs = { ...interval, fps: +(1000 / interval.mean).toFixed(1), target: 'mean <= 20 (50 fps)', cpuThrottling: 4, deviceScale: 2 };
  budgets.busyFrameWorkMs = summary(frames.map((f) => f.ms));
  // How the frames were drawn: over the still layer, and how often the layer itself was drawn anew.
  budgets.busyFramesOverStillLayer = +(frames.filter((f) => f.layered).length / frames.length).toFixed(3);
  budgets.busyStillLayerDrawnPerSecond = +((frames[frames.length - 1].layers - frames[0].layers) / 10).toFixed(1);
  budgets.busyScreenShareDrawn = +(frames.reduce((a, f) => a + f.share, 0) / frames.length).toFixed(3);
  budgets.busyCustomers = await read(page, 'count:tag:customer');
  assert.ok(budgets.busyCustomers >= 3, `the kitchen is busy (${budgets.busyCustomers} customers)`);
  assert.deepEqual(errors, []);
  await context.close();
});
