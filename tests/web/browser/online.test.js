// The page as an online client: with ?server= it joins a room-server on loopback from the
// multiplayer button, in the same wait panel, and plays the room's battle.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { spawn } = require('child_process');
const { serve, launch, PHONE, GamePage } = require('./support');

const BATTLE = 1;
const roomServer = process.env.TB_ROOM_SERVER || path.join(__dirname, '../../../build-test/bin/room-server');
let server, browser, room, roomLog = '';

// A room of ten on 127.0.0.1, its port as it prints it.
function startRoom() {
  return new Promise((resolve, reject) => {
    room = spawn(roomServer, ['--address', '127.0.0.1', '--port', '0', '--players', '10', '--seed', '3',
      '--time-limit', '60']);
    let out = '';
    room.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    room.stderr.on('data', (d) => { roomLog += d; });
    room.on('exit', (code) => reject(new Error(`room-server ended (${code}): ${roomLog}`)));
  });
}

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (room) room.kill('SIGTERM');
});

test('the multiplayer button joins the room given by ?server= and the battle is the room\'s', async () => {
  const port = await startRoom();
  const context = await browser.newContext(PHONE);
  const game = await GamePage.open(context, `${server.url}?probe&server=ws://127.0.0.1:${port}`);
  await game.frames(5);
  await game.tap('Multiplayer');
  await game.until(async () => (await game.state()).scene === BATTLE, { frames: 600, what: 'the room\'s battle' });
  assert.match(roomLog, /took seat \d+ as 玩家/, 'the room seated the page');
  await game.until(() => game.probe('rect choose_tank'), { what: 'the vehicle choice' });
  for (let i = 0; i < 120 && !(await game.closeAdvert()); i++) await game.frames(1);
  await game.tap('choose_tank');
  await game.frames(30);
  await game.page.screenshot({ path: path.join(require('os').tmpdir(), 'online_page.png') });
  assert.deepStrictEqual(game.errors, []);
  await context.close();
});
