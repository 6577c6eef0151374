// Serves a folder over HTTP, gzip-compressed where the browser accepts it.
//   node web/serve.js DIR [--host 127.0.0.1] [--port 8080]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = path.resolve(args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--'))) || '.');
const host = option('--host', '127.0.0.1');
const port = Number(option('--port', '8080'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
const packed = new Map();  // path -> {mtime, gz}

const server = http.createServer((req, res) => {
  const url = decodeURIComponent(req.url.split('?')[0]);
  let file = path.join(root, path.normalize(url));
  if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
  fs.stat(file, (err, st) => {
    if (!err && st.isDirectory()) { file = path.join(file, 'index.html'); st = fs.existsSync(file) && fs.statSync(file); }
    if (err || !st) { res.writeHead(404).end('not found'); return; }
    // Revalidated on every use, so the service worker's install finds the files the page has
    // just downloaded in the HTTP cache instead of downloading them a second time.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
    if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
    const body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let hit = packed.get(file);
      if (!hit || hit.mtime !== st.mtimeMs) packed.set(file, hit = { mtime: st.mtimeMs, gz: zlib.gzipSync(body, { level: 9 }) });
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': hit.gz.length });
      res.end(req.method === 'HEAD' ? undefined : hit.gz);
    } else {
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
    }
  });
});
server.listen(port, host, () => console.log(`serving ${root} at http://${host}:${server.address().port}/`));
