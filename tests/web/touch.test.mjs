// Touch targets on a small phone: 640 x 360 CSS pixels, where the game's 854 x 480 screen is shown
// at 0.75. Every button and dispenser a finger can press takes presses in at least 48 CSS pixels
// each way, from the age gate on (a fresh phone) through the main menu, its settings, a level and
// its pause panel; and a tap beside the drawn pause button, within its touch area, pauses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, Fingers, sleep, probe, read, onPage, bench, shots } from './phone.mjs';

const lab = bench();
const small = { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const MIN = 48;

const until = async (what, check, ms = 15000) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (await check()) return;
  assert.fail(`${what} within ${ms} ms`);
};

// The touch areas on screen now, in CSS pixels of the page.
async function targets(page) {
  const out = [];
  for (const t of (await probe(page, { targets: true })).targets) {
    const [x, y, w, h] = t.rect;
    const a = await onPage(page, [x, y]), b = await onPage(page, [x + w, y + h]);
    out.push({ name: t.name, width: Math.abs(b.x - a.x), height: Math.abs(b.y - a.y) });
  }
  return out;
}

async function checkTargets(page, where, expected) {
  const found = await targets(page);
  for (const name of expected) assert.ok(found.some((t) => t.name === name), `${where}: ${name} is a target (${found.map((t) => t.name)})`);
  const small = found.filter((t) => t.width < MIN - 0.01 || t.height < MIN - 0.01)
    .map((t) => `${t.name} ${t.width.toFixed(1)} x ${t.height.toFixed(1)}`);
  assert.deepEqual(small, [], `${where}: touch targets under ${MIN} CSS px`);
  await page.screenshot({ path: path.join(shots, `small-phone-${where}.png`) });
}

async function tap(page, fingers, name) {
  const { point } = await probe(page, { screen: name });
  const p = await onPage(page, point);
  await fingers.drag(1, p, p);
}

test('every touch target is at least 48 CSS px on a 640 x 360 phone', async () => {
  const context = await lab.browser.newContext(small);
  const { page, cdp, errors } = await openPhone(lab.browser, lab.server.url, context);
  const fingers = new Fingers(cdp);
  await until('the age gate', async () => (await read(page, 'scene')) === 'Agescene');
  await sleep(500);
  for (let i = 0; i < 3; i++) await tap(page, fingers, 'DownButton');  // a year of birth
  await sleep(300);
  await checkTargets(page, 'age-gate', ['UpButton', 'DownButton', 'ConfirmButton', 'PrivacyButton']);
  await tap(page, fingers, 'ConfirmButton');
  await until('the main menu', async () => (await read(page, 'scene')) === 'MainScene');
  await sleep(1500);
  await checkTargets(page, 'main-menu', ['PlayButton', 'SettingButton', 'PrivacyButton']);
  await tap(page, fingers, 'SettingButton');
  await until('the settings', () => read(page, '@SettingPanel.active'));
  await sleep(800);
  await checkTargets(page, 'settings', ['CloseButton', 'SoundButton']);

  await probe(page, { level: [1, 2] });  // as the level map's button
  await until('the level starts', async () => await read(page, '@GameController.MainGameController.startGamePlay'));
  await checkTargets(page, 'level', ['PauseButton', 'BurgerBunBox', 'PattyBox']);
  // Beside the pause button's picture (46 px of the 854), within its touch area.
  const { point } = await probe(page, { screen: 'PauseButton' });
  const beside = await onPage(page, [point[0], point[1] - 30]);
  await fingers.drag(1, beside, beside);
  await until('the level pauses', () => read(page, '@PausePanel.active'), 4000);
  await checkTargets(page, 'paused', []);
  assert.deepEqual(errors, []);
  await context.close();
});
