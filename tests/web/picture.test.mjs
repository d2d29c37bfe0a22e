// What the phone shows is the frame as the game lays it out: the still layer's canvas under the
// screen's (which the page draws only where something changed) adds up to the same picture as the
// frame drawn in full, from the splash through the menus into each kitchen's busy levels, on the
// phone and on a small phone, and after the phone's screen changed size. Each kitchen mid-level is
// kept as a screenshot at both sizes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPhone, sleep, probe, bench, shots, screenAgainstFull } from './phone.mjs';

const lab = bench();

// A pixel is off when a channel differs by more than this; the smoothing of an edge redrawn in
// parts, or composed over the layer, may differ by a little. A layer out of date, a piece left
// where it was or drawn in the wrong order is off by far more, and over thousands of pixels.
const TOLERANCE = 24;
const MOST_OFF = 0.001;  // share of the screen's pixels that may be off

async function expectSamePicture(page, moment) {
  const got = await screenAgainstFull(page, TOLERANCE);
  assert.ok(got.off <= MOST_OFF * got.pixels,
    `${moment}: ${got.off} of ${got.pixels} pixels differ from the frame drawn in full (by up to ${got.most})`);
  return got;
}

test('the screen shows the frame drawn in full, from the splash into a busy level and after a resize', async () => {
  const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
  let layered = 0, moments = 0;
  const look = async (moment) => {
    const got = await expectSamePicture(page, moment);
    moments++;
    if (got.layered) layered++;
  };
  // The splash and what follows it as a new player meets them (no level started yet).
  for (let i = 0; i < 4; i++) {
    await sleep(700);
    await look(`start, ${i * 0.7} s`);
  }
  // The autoplayer walks from there through the menus into restaurant level 30 and plays it.
  await probe(page, { autoplay: [1, 30, 30] });
  for (let i = 0; i < 10; i++) {
    await sleep(1500);
    await look(`restaurant level 30, ${i * 1.5} s`);
  }
  // The screen turns small (another phone, a window made smaller): the layer is drawn again at
  // the new size, and back.
  for (const size of [{ width: 640, height: 360 }, { width: 854, height: 480 }]) {
    await page.setViewportSize(size);
    for (let i = 0; i < 3; i++) {
      await sleep(i === 0 ? 100 : 1000);
      await look(`${size.width} x ${size.height}, ${i} s`);
    }
  }
  assert.ok(layered > moments / 2, `the still layer was under ${layered} of ${moments} frames looked at`);
  assert.deepEqual(errors, []);
  await context.close();
});

// Each kitchen mid-level (the autoplayer plays a late level) on the phone and on a small phone.
const kitchens = [[1, 'restaurant'], [2, 'seabeach'], [3, 'home'], [4, 'bakery']];
for (const [theme, name] of kitchens) {
  test(`${name} mid-level looks as drawn in full, at 854 x 480 and 640 x 360`, async () => {
    const { context, page, errors } = await openPhone(lab.browser, lab.server.url);
    await probe(page, { autoplay: [theme, 20, 20] });
    await sleep(9000);
    for (const size of [{ width: 854, height: 480 }, { width: 640, height: 360 }]) {
      await page.setViewportSize(size);
      await sleep(1500);
      await expectSamePicture(page, `${name} at ${size.width} x ${size.height}`);
      await page.screenshot({ path: path.join(shots, `phone-${name}-${size.width}x${size.height}.png`) });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}
