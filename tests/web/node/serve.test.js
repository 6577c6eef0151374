// The page server (web/serve.js) answered with raw requests: every path a client can send gets
// an answer, a bad one a 400, and the server keeps serving. Runs with `node --test tests/web/node/`.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { start } = require('../../../web/serve.js');

let server, root, port;

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
  fs.writeFileSync(path.join(root, 'index.html'), '<p>index</p>');
  fs.mkdirSync(path.join(root, 'sub'));
  fs.writeFileSync(path.join(root, 'sub', 'index.html'), '<p>sub</p>');
  fs.writeFileSync(path.join(root, 'game.js'), 'game();');
  execFileSync('mkfifo', [path.join(root, 'fifo')]);
  server = await start({ root, port: 0 });
  port = server.address().port;
});

after(() => {
  server.close();
  fs.rmSync(root, { recursive: true, force: true });
});

// Sends `raw` as it is and resolves to the status line's code and the body, within 5 s.
function send(raw) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.end(raw));
    let reply = '';
    socket.setTimeout(5000, () => { socket.destroy(); reject(new Error(`no answer to ${JSON.stringify(raw)}`)); });
    socket.on('data', (d) => { reply += d.toString('latin1'); });
    socket.on('error', reject);
    socket.on('close', () => {
      const status = Number((reply.match(/^HTTP\/1\.1 (\d{3})/) || [])[1]);
      resolve({ status, body: reply.slice(reply.indexOf('\r\n\r\n') + 4) });
    });
  });
}

const get = (target, method = 'GET') => send(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);

test('every request target gets its answer and the server keeps serving', async () => {
  const cases = [
    ['/', 200, '<p>index</p>'],
    ['/sub', 200, '<p>sub</p>'],
    ['/game.js?seed=%', 200, 'game();'],
    ['/%67ame.js', 200, 'game();'],
    ['/%', 400],
    ['/%zz', 400],
    ['/%E0%A4%A', 400],
    ['/%00', 400],
    ['/game.js%00.png', 400],
    ['*', 400],
    ['http://127.0.0.1/game.js', 400],
    ['/missing', 404],
    ['/fifo', 404],
    ['/../../../../etc/passwd', 404],
    ['/..%2f..%2f..%2f..%2fetc%2fpasswd', 404],
    ['/sub/../game.js', 200, 'game();'],
  ];
  for (const [target, status, body] of cases) {
    const reply = await get(target);
    assert.strictEqual(reply.status, status, target);
    if (body) assert.strictEqual(reply.body, body, target);
  }
  assert.strictEqual((await get('/', 'POST')).status, 405);
  assert.strictEqual((await get('/', 'HEAD')).status, 200);
  assert.strictEqual((await send('\x00\x01 not http\r\n\r\n')).status, 400);
  assert.strictEqual((await get('/')).status, 200, 'still serving after them all');
});
