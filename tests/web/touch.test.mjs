// Touch targets on a small phone: 640 x 360 CSS pixels, where the game's 854 x 480 screen is shown
// at 0.75. Every button and dispenser a finger can press takes presses in at least 48 CSS pixels
// each way, from the age gate on (a fresh phone) through the main menu, its settings, a level and
// its pause panel; and a tap beside the drawn pause button, within its touch area, pauses. In a
// level of each kitchen the stations, plates and cups take a finger in 48 CSS pixels each way
// (measured by the game's own press rule), and a tap beside a home dispenser's picture takes a piece.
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
    out.push({ name: t.name, kind: t.kind, width: Math.abs(b.x - a.x), height: Math.abs(b.y - a.y) });
  }
  return out;
}

// Every button on screen, and each of the named targets, takes presses in MIN CSS px each way.
async function checkTargets(page, where, expected) {
  const found = await targets(page);
  for (const name of expected) assert.ok(found.some((t) => t.name === name), `${where}: ${name} is a target (${found.map((t) => t.name)})`);
  const small = found.filter((t) => t.kind === 'button' || expected.includes(t.name))
    .filter((t) => t.width < MIN - 0.01 || t.height < MIN - 0.01)
    .map((t) => `${t.name} ${t.width.toFixed(1)} x ${t.height.toFixed(1)}`);
  assert.deepEqual(small, [], `${where}: touch targets under ${MIN} CSS px`);
  await page.screenshot({ path: path.join(shots, `small-phone-${where}.png`) });
}

async function tap(page, fingers, name) {
  const { point } = await probe(page, { screen: name });
  const p = await onPage(page, point);
  await fingers.drag(1, p, p);
}

// A fresh phone from its splash through the age gate (a year of birth tapped down) to the main
// menu; the age gate's targets are checked on the way when `check` is given.
async function toMainMenu(page, fingers, check) {
  await until('the age gate', async () => (await read(page, 'scene')) === 'Agescene');
  await sleep(500);
  for (let i = 0; i < 3; i++) await tap(page, fingers, 'DownButton');
  await sleep(300);
  if (check) await check();
  await tap(page, fingers, 'ConfirmButton');
  await until('the main menu', async () => (await read(page, 'scene')) === 'MainScene');
  await sleep(1500);
}

test('every touch target is at least 48 CSS px on a 640 x 360 phone', async () => {
  const context = await lab.browser.newContext(small);
  const { page, cdp, errors } = await openPhone(lab.browser, lab.server.url, context);
  const fingers = new Fingers(cdp);
  await toMainMenu(page, fingers, () => checkTargets(page, 'age-gate', ['UpButton', 'DownButton', 'ConfirmButton', 'PrivacyButton']));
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

// The last level of each kitchen, where every station is out. (The pieces lying on the sea beach's
// shelves and the bakery's racks are not here: they sit 41 screen pixels apart.)
const kitchens = [
  { theme: 1, name: 'restaurant', targets: ['BurgerBunBox', 'PattyBox', 'LettuceBox', 'TopBunBox', 'CheeseBox', 'Saucce', 'WhiteSauce',
    'HotDogBunBox', 'SausageBox', 'serverPlate_1', 'serverPlate_2', 'serverPlate_3', 'PopCornMaker', 'CoffeeMaker', 'JuiceMaker',
    'TeaCupHolder', 'JuiceCupHolder'] },
  { theme: 2, name: 'sea-beach', targets: ['Fish_1', 'Fish_2', 'Lemon', 'singlePlate_1', 'singlePlate_2', 'singlePlate_3', 'singlePlate_4',
    'IceCreamMaker_Strawberry', 'IceCreamMaker_Vanilla', 'IceCreamMaker_Chocolate', 'OrangeJuicer', 'AppleJuicer', 'PomegranateJuicer',
    'OrangeBasket', 'AppleBasket', 'PomegranateBasket'] },
  { theme: 4, name: 'bakery', targets: ['ColaMachine', 'OrangeJuiceMachine', 'LemonadeMachine'] },
  { theme: 3, name: 'home', targets: ['BreadBox', 'HamBox', 'CheeseBox', 'TomatoBox', 'Saucce', 'Pasta', 'plate_1', 'plate_2', 'plate_3',
    'Egg', 'Soup', 'Cup1', 'Cup2', 'TeaPot', 'Milk'] },
];

test('every kitchen takes a fingertip at each station on a 640 x 360 phone', async () => {
  const context = await lab.browser.newContext(small);
  const { page, cdp, errors } = await openPhone(lab.browser, lab.server.url, context);
  const fingers = new Fingers(cdp);
  await toMainMenu(page, fingers);
  for (const k of kitchens) {
    await probe(page, { level: [k.theme, 30] });
    await until(`the ${k.name} level starts`, async () => await read(page, '@GameController.MainGameController.startGamePlay'));
    await checkTargets(page, `${k.name}-level`, k.targets);
  }
  // Home, the last: below the bread dispenser's picture, inside its fingertip area, a finger takes a
  // piece of bread.
  const [x, y, w, h] = (await probe(page, { targets: true })).targets.find((t) => t.name === 'BreadBox').rect;
  const inHand = () => read(page, 'static:IngredientsController.itemIsInHand');
  assert.equal(await inHand(), false);
  const below = await onPage(page, [x + w / 2, y + 3]);
  await fingers.press(1, below);
  await fingers.move(1, { x: below.x + 30, y: below.y - 40 });
  await until('a piece of bread in the hand', inHand, 4000);
  await page.screenshot({ path: path.join(shots, 'small-phone-home-bread-in-hand.png') });
  await fingers.lift(1);
  assert.deepEqual(errors, []);
  await context.close();
});
