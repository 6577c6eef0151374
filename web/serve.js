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

// The file a request's path names under `root`, or 400 for a path that is not one (not starting
// with "/", bad percent-escapes, a NUL). A normalised absolute path has no ".." left to lead out.
function resolve(root, target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return { status: 400 };
  let name;
  try {
    name = decodeURIComponent(target.split(/[?#]/)[0]);
  } catch {
    return { status: 400 };
  }
  if (name.includes('\0')) return { status: 400 };
  return { file: path.join(root, path.normalize(name)) };
}

// A regular file's bytes and size, opened without waiting (a FIFO in the folder cannot hold the
// server); a folder stands for its index.html. Null when there is no such file.
function readRegular(file, index = true) {
  let fd;
  try {
    fd = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    const st = fs.fstatSync(fd);
    if (st.isDirectory() && index) return readRegular(path.join(file, 'index.html'), false);
    if (!st.isFile()) return null;
    return { file, st, body: fs.readFileSync(fd) };
  } catch {
    return null;
  } finally {
    if (fd !== undefined) fs.closeSync(fd);
  }
}

function start({ root, host = '127.0.0.1', port = 8080 }) {
  root = path.resolve(root);
  const packed = new Map();  // file -> { mtime, gz }
  const refuse = (res, status) => res.writeHead(status, { 'Content-Type': 'text/plain' }).end(http.STATUS_CODES[status]);
  const serve = (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      refuse(res, 405);
      return;
    }
    const asked = resolve(root, req.url);
    if (asked.status) { refuse(res, asked.status); return; }
    const found = readRegular(asked.file);
    if (!found) { refuse(res, 404); return; }
    const { file, st } = found;
    // Revalidated on every use, so the service worker's install finds the files the page has
    // just downloaded in the HTTP cache instead of downloading them a second time.
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
    if (req.headers['if-none-match'] === etag) { res.writeHead(304, headers).end(); return; }
    let body = found.body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let hit = packed.get(file);
      if (!hit || hit.mtime !== st.mtimeMs) packed.set(file, hit = { mtime: st.mtimeMs, gz: zlib.gzipSync(body, { level: 9 }) });
      headers['Content-Encoding'] = 'gzip';
      body = hit.gz;
    }
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    if (req.method !== 'HEAD') { server.bytesSent += body.length; res.end(body); } else res.end();
  };
  // Whatever a request holds, it gets an answer and the server goes on.
  const server = http.createServer((req, res) => {
    try {
      serve(req, res);
    } catch {
      if (!res.headersSent) refuse(res, 500);
      else res.destroy();
    }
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
