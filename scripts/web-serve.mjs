// Serves the browser build's folder (make serve; the browser tests serve it the same way):
//
//   node scripts/web-serve.mjs [FOLDER] [--port N] [--host ADDRESS]
//
// (default build-web/site, port 8000, every address of this machine, so that a phone on the same
// network reaches it). Each file goes out as the smallest form the browser accepts of those
// scripts/web-site.mjs wrote (brotli, gzip, as it is), with its type; every answer says "check
// again" (no-cache with an ETag) so that a new build is seen at once, and the offline worker keeps
// the game for when there is no network. Only files of the folder are served, nothing above it,
// no listing, no hidden or compressed copies asked for by name.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webp': 'image/webp', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2',
};

// The encodings a request accepts (Accept-Encoding), without those it refuses with q=0.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

export function createServer(folder) {
  const root = path.resolve(folder);
  return http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      name = null;
    }
    if (name === '/') name = '/index.html';
    const base = name && path.basename(name);
    const file = name && path.join(root, name);
    if (!file || !file.startsWith(root + path.sep) || base.startsWith('.') || /\.(br|gz)$/.test(base) ||
        !types[path.extname(base)] || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    const wants = accepted(req.headers['accept-encoding']);
    let sent = file, encoding = null;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (wants.has(enc) && fs.existsSync(file + ext)) {
        sent = file + ext;
        encoding = enc;
        break;
      }
    }
    const stat = fs.statSync(sent);
    const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(base)], 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(sent).pipe(res);
  });
}

function main(args) {
  let folder = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../build-web/site');
  let port = 8000, host = '0.0.0.0';
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--host') host = args[++i];
    else folder = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535 || !host) {
    console.error('usage: node scripts/web-serve.mjs [FOLDER] [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`web-serve: ${folder} holds no index.html: build it with make web`);
    process.exit(2);
  }
  const server = createServer(folder);
  server.on('error', (e) => {
    console.error(`web-serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(2);
  });
  server.listen(port, host, () => {
    console.log(`Serving ${folder} on http://${host === '0.0.0.0' ? 'localhost' : host}:${server.address().port}/`);
    if (host === '0.0.0.0') console.log('On a phone on the same network: http://<this machine\'s address>:' +
      `${server.address().port}/ (hostname -I gives the address). Ctrl-C stops.`);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
