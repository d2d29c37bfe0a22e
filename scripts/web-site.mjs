// Finishes the served folder of the browser build (scripts/build-web.sh, after emscripten):
//
//   node scripts/web-site.mjs build-web/site
//
// - the page (index.html) is written from its template with the list of the files it loads and
//   their sizes, so that it can show a true progress bar while they download;
// - the offline worker (sw.js) is written from its template with the list of every file and a
//   version made from their contents (and of those the page fetches only when needed, which it
//   keeps once fetched): a new build is a new worker, which the browser installs;
//   the install manifest goes beside it (the icons are made with the atlas);
// - each file that compresses is also written compressed (NAME.br, NAME.gz) for the server
//   (scripts/web-serve.mjs) to send as it stands;
// - anything else in the folder (a file of an older build) is removed: the folder holds only what
//   the game needs, and all of it may be served.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const backends = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../src/platform/backends');
const textTables = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../assets/text');

// The page's own words (the web.* keys) of every language's string table.
function pageTexts() {
  const { languages } = JSON.parse(fs.readFileSync(path.join(textTables, 'languages.json'), 'utf8'));
  const out = {};
  for (const language of languages) {
    const table = JSON.parse(fs.readFileSync(path.join(textTables, `${language}.json`), 'utf8'));
    out[language] = Object.fromEntries(Object.entries(table).filter(([k]) => k.startsWith('web.')));
  }
  return out;
}

// What the page fetches before the game starts, in the order it needs them.
const gameFiles = ['kavro.wasm', 'kavro.data', 'kavro.js', 'emoji-atlas.webp', 'text.woff2'];
// What the page fetches only when a text first needs it: the Chinese, Japanese and Korean faces.
const laterFiles = ['text-zh.woff2', 'text-ja.woff2', 'text-ko.woff2'];
// What else the folder holds: the page and its scripts, the worker, the install manifest, icons.
const pageFiles = ['index.html', 'kavro-page.js', 'kavro-painter.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
// Already compressed: sent as they are.
const compressed = new Set(['.webp', '.woff2', '.png']);

function fail(why) {
  console.error(`web-site: ${why}`);
  process.exit(2);
}

function fill(template, values) {
  let text = fs.readFileSync(path.join(backends, template), 'utf8');
  for (const [name, value] of Object.entries(values)) {
    if (!text.includes(name)) fail(`${template} has no ${name} to fill in`);
    text = text.split(name).join(value);
  }
  return text;
}

function main(site) {
  if (!site || !fs.existsSync(site)) fail('usage: node scripts/web-site.mjs SITE_FOLDER (it must exist)');
  const missing = gameFiles.concat(laterFiles, ['kavro-page.js', 'kavro-painter.js', 'icon-192.png', 'icon-512.png']).filter((f) => !fs.existsSync(path.join(site, f)));
  if (missing.length) fail(`${site} lacks ${missing.join(', ')}: build it with make web`);

  const sizes = {};
  const hash = crypto.createHash('sha256');
  fs.copyFileSync(path.join(backends, 'web_manifest.json'), path.join(site, 'manifest.webmanifest'));
  for (const f of gameFiles.concat(laterFiles, ['kavro-page.js', 'kavro-painter.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'])) {
    const bytes = fs.readFileSync(path.join(site, f));
    if (gameFiles.includes(f)) sizes[f] = bytes.length;
    hash.update(f).update(bytes);
  }
  // (A "<" in a text would end the script element it is written into.)
  const texts = JSON.stringify(pageTexts()).split('<').join('\\u003c');
  const page = fill('web_shell.html', { '{{FILES}}': JSON.stringify(sizes), '{{TEXTS}}': texts });
  hash.update(page);
  const version = hash.digest('hex').slice(0, 16);
  fs.writeFileSync(path.join(site, 'index.html'), page);
  const cached = ['./'].concat(pageFiles.filter((f) => f !== 'index.html' && f !== 'sw.js'), gameFiles);
  fs.writeFileSync(path.join(site, 'sw.js'), fill('web_worker.js', {
    '{{VERSION}}': JSON.stringify(version), '{{FILES}}': JSON.stringify(cached), '{{LATER}}': JSON.stringify(laterFiles),
  }));

  const kept = new Set();
  for (const f of pageFiles.concat(gameFiles, laterFiles)) {
    const file = path.join(site, f);
    if (!fs.existsSync(file)) fail(`${file} is missing`);
    kept.add(f);
    if (compressed.has(path.extname(f))) continue;
    const bytes = fs.readFileSync(file);
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
    kept.add(f + '.gz').add(f + '.br');
  }
  for (const f of fs.readdirSync(site)) {
    if (kept.has(f)) continue;
    fs.rmSync(path.join(site, f), { recursive: true });
    console.log(`web-site: removed ${f} (not part of this build)`);
  }
  console.log(`web-site: ${site} is build ${version}`);
}

main(process.argv[2]);
