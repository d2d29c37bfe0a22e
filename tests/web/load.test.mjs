// The first visit as a phone meets it: the bytes that cross the network, the time to the first
// frame on a slow 4G link with the progress bar moving meanwhile, and the served folder, which
// holds only what the game needs and gives out nothing else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { waitRunning, sleep, siteDir, bench, shots } from './phone.mjs';
import { budgets } from './budgets.mjs';

const phone = { viewport: { width: 854, height: 480 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Chrome's "Slow 4G" profile: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const slow4g = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const lab = bench();
const assetsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../assets');

// A first visit (empty cache) up to the game's first frame: the bytes on the wire per file, and
// the progress bar's values seen on the way (sampled by the page itself).
async function firstVisit(network) {
  const context = await lab.browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  const urls = new Map(), wire = {};
  cdp.on('Network.responseReceived', (e) => {
    const url = new URL(e.response.url);
    if (url.protocol === 'http:') urls.set(e.requestId, url.pathname.slice(1) || 'index.html');
  });
  cdp.on('Network.loadingFinished', (e) => {
    const name = urls.get(e.requestId);
    if (!name) return;  // the game's script, handed over from memory as a blob
    wire[name] = (wire[name] || 0) + e.encodedDataLength;
  });
  await page.addInitScript(() => {
    window.kavroProgressSeen = [];
    const look = () => {
      const bar = document.querySelector('#status .bar');
      if (bar && bar.getAttribute('aria-valuenow') !== null) window.kavroProgressSeen.push(Number(bar.getAttribute('aria-valuenow')));
      if (!document.body || !document.body.classList.contains('running')) setTimeout(look, 100);
    };
    setTimeout(look, 0);
  });
  await page.goto(lab.server.url, { waitUntil: 'commit' });
  return { context, page, wire };
}

test('a first visit is at most 1.2 MB on the wire', async () => {
  const { context, page, wire } = await firstVisit(null);
  await waitRunning(page);
  await sleep(500);
  const total = Object.values(wire).reduce((a, b) => a + b, 0);
  budgets.firstVisitWireBytes = total;
  budgets.firstVisitWireFiles = wire;
  assert.ok(wire['kavro.wasm'] > 0 && wire['emoji-atlas.webp'] > 0, `every file came: ${JSON.stringify(wire)}`);
  assert.deepEqual(Object.keys(wire).filter((f) => /^text-/.test(f)), [], 'no CJK face for an English first visit');
  assert.ok(total <= 1.2e6, `a first visit takes ${total} bytes on the wire`);
  await context.close();
});

test('on a slow 4G link the progress bar moves and the game plays within 10 s', async () => {
  const { context, page } = await firstVisit(slow4g);
  await sleep(2500);
  await page.screenshot({ path: path.join(shots, 'phone-loading.png') });
  await waitRunning(page);
  const ms = await page.evaluate(() => window.kavroStats.firstFrameMs);
  budgets.slow4gFirstFrameMs = Math.round(ms);
  const seen = await page.evaluate(() => window.kavroProgressSeen);
  const between = new Set(seen.filter((v) => v > 0 && v < 100));
  assert.ok(between.size >= 5, `the bar showed the download going on: ${[...between].join(' ')}`);
  assert.ok(ms <= 10000, `the first frame came after ${Math.round(ms)} ms`);
  await context.close();
});

function get(pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(pathname, lab.server.url), { headers }, (res) => {
      res.resume();
      res.on('end', () => resolve(res));
    }).on('error', reject);
  });
}

test('the served folder holds only the game and the server gives out nothing else', async () => {
  const allowed = /^(index\.html|kavro-(page|painter)\.js|kavro\.(js|wasm|data)|emoji-atlas\.webp|text(-(zh|ja|ko))?\.woff2|sw\.js|manifest\.webmanifest|icon-(192|512)\.png)(\.br|\.gz)?$/;
  const unexpected = fs.readdirSync(siteDir).filter((f) => !allowed.test(f));
  assert.deepEqual(unexpected, [], 'nothing of the build lies in the served folder');
  for (const [pathname, status] of [
    ['/', 200], ['/kavro.wasm', 200], ['/kavro.wasm.br', 404], ['/../CMakeCache.txt', 404],
    ['/%2e%2e/CMakeCache.txt', 404], ['/compile_commands.json', 404], ['/%zz', 404],
  ]) assert.equal((await get(pathname)).statusCode, status, pathname);
  const cases = [['br, gzip', 'br'], ['gzip', 'gzip'], ['gzip;q=0, br;q=0', undefined], ['', undefined]];
  for (const [accept, encoding] of cases) {
    const res = await get('/kavro.wasm', { 'Accept-Encoding': accept });
    assert.equal(res.headers['content-encoding'], encoding, `Accept-Encoding: ${accept}`);
    assert.equal(res.headers['content-type'], 'application/wasm');
  }
  assert.equal((await get('/emoji-atlas.webp', { 'Accept-Encoding': 'br' })).headers['content-encoding'], undefined,
    'a picture is sent as it is');
  const first = await get('/kavro.js');
  assert.equal((await get('/kavro.js', { 'If-None-Match': first.headers.etag })).statusCode, 304);
});

// Chinese, Japanese and Korean letters come from a face per language, fetched when a text first
// needs one: the language shown gets its own (a kanji of a Japanese text is drawn as Japanese
// writes it, not in the Chinese face that also holds it), and the others stay unfetched.
test('each CJK language draws its letters in its own face, fetched when first needed', async () => {
  const faces = { 'zh-CN': 'KavroCJK', ja: 'KavroCJKja', ko: 'KavroCJKko' };
  for (const language of Object.keys(faces)) {
    const context = await lab.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`${lab.server.url}?lang=${language}`);
    await waitRunning(page);
    const status = () => page.evaluate(() => {
      const out = {};
      document.fonts.forEach((f) => { if (f.family.startsWith('KavroCJK')) out[f.family] = f.status; });
      return out;
    });
    for (const end = Date.now() + 10000; (await status())[faces[language]] !== 'loaded' && Date.now() < end;) await sleep(100);
    const want = Object.fromEntries(Object.entries(faces).map(([l, f]) => [f, l === language ? 'loaded' : 'unloaded']));
    assert.deepEqual(await status(), want, language);
    // The page's own words are the language's too (the turn-your-phone cover).
    const table = JSON.parse(fs.readFileSync(path.join(assetsDir, 'text', `${language}.json`), 'utf8'));
    assert.equal(await page.locator('#turn-text').textContent(), table['web.turnPhone'], language);
    await sleep(300);
    await page.screenshot({ path: path.join(shots, `phone-${language}.png`) });
    await context.close();
  }
});
