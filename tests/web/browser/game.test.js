// The web build played by touch in headless chromium, as on a phone: the menu, the choice of a
// vehicle, two fingers at once, a crater, a whole battle by the autopilot's touches, and a high
// score kept across a reload; the probe's refused speeds, and a refused start said on the page.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { serve, launch, PHONE, GamePage } = require('./support');
const { colourCount, changedShare } = require('./png');

const MENU = 0, BATTLE = 1, RESULT = 2;
let server, browser, context, game;

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext(PHONE);
  game = await GamePage.open(context, `${server.url}?probe`);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

test('the menu is drawn at the phone\'s size, fills the screen and the page does not scroll', async () => {
  await game.frames(5);
  const s = await game.state();
  assert.strictEqual(s.scene, MENU);
  const page = await game.page.evaluate(() => ({
    css: [canvas.clientWidth, canvas.clientHeight],
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    ratio: devicePixelRatio,
    lowLatency: canvas.getContext('webgl2').getContextAttributes().desynchronized,
  }));
  assert.deepStrictEqual(page.css, [844, 390]);
  assert.strictEqual(page.lowLatency, true, 'the game draws on a low-latency canvas');
  assert.deepStrictEqual(page.scroll, [844, 390], 'nothing outside the screen to scroll to');
  // The interface is drawn at the screen's own ratio; the 3D scene at two pixels per CSS pixel at most.
  assert.strictEqual(page.ratio, PHONE.deviceScaleFactor, 'the canvas has every pixel of the screen');
  assert.strictEqual(s.width, Math.round(844 * page.ratio));
  assert.ok(s.sceneWidth <= 844 * 2 && s.sceneWidth >= s.width / 2, `scene ${s.sceneWidth} pixels wide`);
  const shot = await game.screenshot();
  assert.ok(colourCount(shot) > 20, 'the menu is more than a blank or single-colour screen');
  assert.deepStrictEqual(game.errors, []);
});

test('a tap on start opens the map choice and a tap on a map starts the battle with the vehicle choice', async () => {
  assert.strictEqual(await game.probe('rect Map2'), null, 'the map panel is closed at first');
  await game.tap('Count6');  // six vehicles: the battle played to its end below stays short
  await game.tap('Start');
  await game.until(() => game.probe('rect Map2'), { frames: 60, what: 'the choice panel that start opens' });
  await game.tap('Map2');
  await game.until(async () => (await game.state()).scene === BATTLE, { what: 'the battle' });
  await game.until(() => game.probe('rect choose_tank'), { what: 'the vehicle choice' });
  // The battle opens with a full-screen advert once one has loaded; it is closed as a player would.
  for (let i = 0; i < 120 && !(await game.closeAdvert()); i++) await game.frames(1);
  assert.strictEqual((await game.state()).advertClose, undefined, 'no advert left over the battle');
});

test('a tap picks the tank; one finger drives with the joystick while another turns it', async () => {
  // An advert that finishes loading now still covers the battle; the tap waits for it to close.
  const start = await game.until(async () => {
    const s = await game.state();
    if (s.player) return s.player;
    if (!(await game.closeAdvert())) await game.tap('choose_tank');
    return null;
  }, { frames: 120, what: 'the player\'s tank' });
  assert.strictEqual(start.kind, 1, 'the tank (kind 1) was picked');
  for (let i = 0; i < 30; i++) if (!(await game.closeAdvert())) await game.frames(1);
  const before = await game.screenshot();
  const stick = await game.centre('joystick');
  const aim = { x: 844 * 0.7, y: 390 * 0.4 };
  await game.touch('down', 1, stick);
  await game.touch('down', 2, aim);
  for (let i = 1; i <= 30; i++) {
    await game.touch('move', 1, { x: stick.x, y: stick.y - Math.min(i, 10) * 4 });
    await game.touch('move', 2, { x: aim.x + i * 3, y: aim.y });
    await game.frames(1);
  }
  const moved = (await game.state()).player;
  await game.touch('up', 2, aim);
  await game.touch('up', 1, stick);
  await game.frames(2);
  const travelled = Math.hypot(moved.x - start.x, moved.z - start.z);
  assert.ok(travelled > 0.5, `the tank drove ${travelled} m`);
  assert.ok(Math.abs(moved.yaw - start.yaw) > 1, `the tank turned from ${start.yaw}° to ${moved.yaw}°`);
  assert.ok(changedShare(before, await game.screenshot()) > 0.05, 'the view changed');
});

test('holding the fire button fires the player\'s shells and digs a crater', async () => {
  const fire = await game.centre('fire');
  await game.probe('speed 3');
  await game.touch('down', 3, fire);
  // The robots dig too: the crater counted is one that follows a shell of the player's.
  const fired = await game.until(async () => { const s = await game.state(); return s.player.shells > 0 && s; },
    { frames: 300, what: 'a shell of the player\'s' });
  await game.until(async () => (await game.state()).ground < fired.ground - 1e-3, { frames: 900, what: 'a crater' });
  await game.touch('up', 3, fire);
  await game.probe('speed 1');
});

test('held upright for 10 s mid-battle the battle stands still; a tap on the cover asks for full screen and landscape; turned back the pause panel is shown', async () => {
  const turnShown = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  // What a tap asks of the browser is recorded; headless chromium has no screen to turn.
  await game.page.evaluate(() => {
    window.tbAsked = [];
    document.documentElement.requestFullscreen = () => { tbAsked.push('fullscreen'); return Promise.resolve(); };
    screen.orientation.lock = (o) => { tbAsked.push('lock ' + o); return Promise.resolve(); };
  });
  const before = await game.state();
  assert.strictEqual(before.scene, BATTLE);
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.frames(5);
  assert.strictEqual(await turnShown(), true, 'portrait asks for the phone to be turned');
  const started = Date.now();
  const covered = await game.state();
  await game.page.touchscreen.tap(195, 422);
  await game.page.waitForTimeout(10000 - (Date.now() - started));
  const after = await game.state();
  assert.ok(after.frames > covered.frames + 20, `the page kept running frames (${after.frames - covered.frames})`);
  assert.ok(after.time - before.time < 0.2, `${(after.time - before.time).toFixed(2)} s of battle went by behind the cover`);
  assert.deepStrictEqual(await game.page.evaluate(() => tbAsked), ['fullscreen', 'lock landscape'], 'what the tap on the cover asked');
  await game.page.setViewportSize({ width: 844, height: 390 });
  await game.until(async () => { const st = await game.state(); return st.width > st.height && st; },
    { frames: 60, what: 'the landscape size' });
  await game.frames(6);
  assert.strictEqual(await turnShown(), false);
  assert.ok(await game.probe('rect PausePanel'), 'the battle waits on its pause panel');
  const paused = await game.state();
  await game.frames(20);
  assert.ok((await game.state()).time - paused.time < 0.05, 'the battle stays paused until the player resumes');
  await game.tap('Resume');
  await game.until(async () => (await game.state()).time > paused.time + 0.5, { frames: 120, what: 'the battle to run again' });
  assert.strictEqual(await game.probe('rect PausePanel'), null);
});

test('a battle played to its end by the autopilot\'s touches reaches the result screen', async () => {
  // Game time runs faster so the battle fits in a test's time; the fingers move every frame. The
  // battle is given a span of game time, not of wall time: a slow machine draws fewer frames a
  // second and needs longer for the same battle. Only game time that stands still fails early.
  await game.probe('speed 4');
  await game.startAutopilot(1);
  const began = (await game.state()).time;
  let s = await game.state(), lastTime = s.time, lastMoved = Date.now();
  while (s.scene === BATTLE && s.time - began < 1800) {
    await game.page.waitForTimeout(500);
    s = await game.state();
    if (s.time > lastTime) [lastTime, lastMoved] = [s.time, Date.now()];
    assert.ok(Date.now() - lastMoved < 60000, `game time stood still at ${s.time} s`);
  }
  await game.stopAutopilot();
  assert.notStrictEqual(s.scene, BATTLE, `the battle still on after ${Math.round(s.time - began)} game seconds`);
  await game.probe('speed 1');
  const end = await game.until(async () => { const st = await game.state(); return st.scene === RESULT && st.result && st; },
    { what: 'the result screen' });
  assert.match(end.result, /^(WIN|LOSE)$/);
  assert.match(end.score, /^score:/);
  assert.deepStrictEqual(game.errors, []);
});

test('a high score stored in one page load is there after a reload', async () => {
  const stored = (await game.state()).best + 10;
  assert.strictEqual((await game.probe(`best ${stored}`)).best, stored);
  // IndexedDB is written asynchronously after the save.
  await game.page.waitForTimeout(500);
  await game.reload();
  assert.strictEqual((await game.state()).best, stored);
});

// One record of the store's IndexedDB spoilt by hand: the page sets it aside (kept in a database
// of its own, said on the console) and high scores go on being saved across reloads.
test('an IndexedDB record that cannot be read is set aside and saving goes on', async () => {
  const file = '/store/TankBattle/tank-battle/store.txt';
  const spoilings = {  // the record's field and the value put there
    'a timestamp that is not a date': ['timestamp', 'yesterday'],
    'a folder\'s mode on a file\'s contents': ['mode', 0o40777],
  };
  const saveHigher = async () => {
    const stored = (await game.state()).best + 10;
    assert.strictEqual((await game.probe(`best ${stored}`)).best, stored);
    await game.page.waitForTimeout(500);  // IndexedDB is written asynchronously after the save
    return stored;
  };
  await saveHigher();
  for (const [reason, [field, value]] of Object.entries(spoilings)) {
    await game.page.evaluate(({ file, field, value }) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/store');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        const get = store.get(file);
        get.onsuccess = () => {
          if (!get.result) return reject(new Error(`no record ${file}`));
          store.put({ ...get.result, [field]: value }, file);
        };
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), { file, field, value });
    const warned = game.console.length;
    await game.reload();
    assert.ok(game.console.slice(warned).some((l) => l.includes('set aside') && l.includes(reason)),
      `the console names the record set aside: ${game.console.slice(warned).join(' | ')}`);
    const stored = await saveHigher();
    await game.reload();
    assert.strictEqual((await game.state()).best, stored, `saved after ${reason}`);
  }
  const kept = await game.page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/store.set-aside');
    open.onsuccess = () => {
      const all = open.result.transaction(['records']).objectStore('records').getAll();
      all.onsuccess = () => { resolve(all.result.map((r) => r.reason)); open.result.close(); };
    };
  }));
  assert.deepStrictEqual(kept.sort(), Object.keys(spoilings).sort());
  assert.deepStrictEqual(game.errors, []);
});

test('turned to portrait the page asks for landscape; turned back the game fills the screen again', async () => {
  const turnShown = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.strictEqual(await turnShown(), false);
  await game.page.setViewportSize({ width: 390, height: 844 });
  await game.frames(5);
  assert.strictEqual(await turnShown(), true, 'portrait asks for the phone to be turned');
  await game.page.setViewportSize({ width: 844, height: 390 });
  const s = await game.until(async () => { const st = await game.state(); return st.width > st.height && st; },
    { frames: 60, what: 'the landscape size' });
  assert.strictEqual(await turnShown(), false);
  const ratio = await game.page.evaluate(() => devicePixelRatio);
  assert.strictEqual(s.width, Math.round(844 * ratio), 'the drawable follows the new size');
});

test('the page opened without ?probe, as a player opens it, answers no probe question', async () => {
  const player = await GamePage.open(context, server.url);
  for (const query of ['state', 'rect Map2', 'speed 3', 'best 99', 'pilot 1'])
    assert.strictEqual(await player.probe(query), null, query);
  assert.deepStrictEqual(player.errors, []);
  await player.page.close();
});

test('the probe takes a speed only as a finite number from 0 to 8', async () => {
  const before = (await game.probe('speed 2')).speed;
  assert.strictEqual(before, 2);
  for (const bad of ['nan', 'NaN', 'inf', '-inf', '-1', '8.5', '1e9', '3x', 'abc', ''])
    assert.strictEqual(await game.probe(`speed ${bad}`), null, `speed ${bad}`);
  assert.strictEqual((await game.state()).speed, 2, 'the refused speeds changed nothing');
  assert.strictEqual((await game.probe('speed 1')).speed, 1);
});

test('a page whose ?args the game refuses says why instead of a standing loading bar', async () => {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}?args=${encodeURIComponent('--scene 7')}`);
  await page.waitForFunction(() => document.body.classList.contains('failed'), null, { timeout: 60000 });
  const shown = await page.evaluate(() => ({
    text: document.getElementById('fatal').textContent,
    fatal: getComputedStyle(document.getElementById('fatal')).display,
    bar: getComputedStyle(document.querySelector('#loading .bar')).display,
  }));
  assert.match(shown.text, /bad scene 7/);
  assert.strictEqual(shown.fatal, 'block');
  assert.strictEqual(shown.bar, 'none');
  assert.deepStrictEqual(errors, []);
  await page.close();
});
