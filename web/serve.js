// Serves a folder over HTTP, gzip-compressed where the browser accepts it.
//   node web/serve.js DIR [--host 127.0.0.1] [--port 8080]
// As a module: start({ root, host, port }) resolves to the server; its bytesSent counts the bodies
// sent (the figures' download size).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const url = require('url');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

function start({ root, host = '127.0.0.1', port = 8080 }) {
  root = path.resolve(root);
  const packed = new Map();  // file -> { mtime, gz }
  const server = http.createServer((req, res) => {
    let file = path.join(root, path.normalize(decodeURIComponent(req.url.split('?')[0])));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    let st = fs.existsSync(file) && fs.statSync(file);
    if (st && st.isDirectory()) { file = path.join(file, 'index.html'); st = fs.existsSync(file) && fs.statSync(file); }
    if (!st) { res.writeHead(404).end('not found'); return; }
    // Revalidated on every use, so the service worker's install finds the files the page has
    // just downloaded in the HTTP cache instead of downloading them a second time.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
    if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let hit = packed.get(file);
      if (!hit || hit.mtime !== st.mtimeMs) packed.set(file, hit = { mtime: st.mtimeMs, gz: zlib.gzipSync(body, { level: 9 }) });
      headers['Content-Encoding'] = 'gzip';
      body = hit.gz;
    }
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    if (req.method !== 'HEAD') { server.bytesSent += body.length; res.end(body); } else res.end();
  });
  server.bytesSent = 0;
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, host, () => {
      const bound = server.address();
      server.url = url.format({ protocol: 'http', hostname: bound.address, port: bound.port, pathname: '/' });
      resolve(server);
    });
  });
}

module.exports = { start };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--'))) || '.';
  start({ root, host: option('--host', '127.0.0.1'), port: Number(option('--port', '8080')) })
    .then((server) => console.log(`serving ${path.resolve(root)} at ${server.url}`));
}
