// The web build's site served on 127.0.0.1 and opened in Debian's chromium as a phone would
// open it: touch screen, 844 × 390 CSS pixels at pixel ratio 3, landscape.
'use strict';
const path = require('path');
const { before, after } = require('node:test');
const { chromium } = require(path.join(__dirname, '../../../web/node_modules/playwright-core'));
const { decodePng } = require('./png');
const { start } = require(path.join(__dirname, '../../../web/serve.js'));

const root = path.join(__dirname, '../../..');
// The page with the test hook built in (scripts/web.sh --tests or --probe).
const site = process.env.TB_WEB_SITE || path.join(root, 'build-web/site-probe');

// The site on a free port of 127.0.0.1; resolves to { url, stop }.
async function serve() {
  const server = await start({ root: site, port: 0 });
  return { url: server.url, stop: () => server.close() };
}

// Headless chromium draws WebGL 2 with SwiftShader; under a display (xvfb-run) with
// TB_WEB_GL=gl it draws with the machine's GL, as the desktop build does.
async function launch() {
  const angle = process.env.TB_WEB_GL === 'gl' ? ['--use-angle=gl'] : ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  return chromium.launch({
    executablePath: process.env.TB_CHROMIUM || '/usr/bin/chromium',
    headless: process.env.TB_WEB_GL !== 'gl',
    args: [...angle, '--ignore-gpu-blocklist', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A server and a browser for the tests of one file: started before them, stopped after them.
function sharedBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    if (shared.browser) await shared.browser.close();
    if (shared.server) shared.server.stop();
  });
  return shared;
}

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// One page of the game with the game's probe and real touches.
class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map();  // id -> {x, y} in CSS pixels
    this.errors = [];
    this.console = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => this.console.push(m.text()));
  }

  static async open(context, url) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const game = new GamePage(page, cdp);
    await game.load(url);
    return game;
  }

  async load(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 60000 });
  }

  async reload() {
    this.fingers.clear();
    await this.page.reload();
    await this.page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 60000 });
  }

  probe(query) {
    return this.page.evaluate((q) => JSON.parse(Module.ccall('tb_probe', 'string', ['string'], [q])), query);
  }

  state() { return this.probe('state'); }

  // Waits for `n` of the page's animation frames (the game runs one per frame).
  frames(n) {
    return this.page.evaluate((count) => new Promise((done) => {
      let k = 0;
      const tick = () => (++k >= count ? done() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }), n);
  }

  async until(check, { frames = 600, what = 'condition' } = {}) {
    for (let i = 0; i < frames; i++) {
      const value = await check();
      if (value) return value;
      await this.frames(1);
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  // A game position (drawable pixels, origin bottom-left) as a page position (CSS pixels).
  async toPage(x, y) {
    const s = await this.state();
    const box = await this.page.evaluate(() => [canvas.clientWidth, canvas.clientHeight]);
    return { x: (x * box[0]) / s.width, y: ((s.height - y) * box[1]) / s.height };
  }

  async centre(name) {
    const r = await this.probe(`rect ${name}`);
    if (!r) throw new Error(`no ${name} on the screen`);
    return this.toPage(r.x + r.w / 2, r.y + r.h / 2);
  }

  async tap(name) {
    const at = await this.centre(name);
    // Still screens step at 30 frames a second: six animation frames are three of the game's.
    await this.page.touchscreen.tap(at.x, at.y);
    await this.frames(6);
  }

  // A battle may open with a full-screen advert (once one has loaded); a player closes it.
  async closeAdvert() {
    const s = await this.state();
    if (!s.advertClose) return false;
    const c = s.advertClose;
    const at = await this.toPage(c.x + c.w / 2, c.y + c.h / 2);
    await this.page.touchscreen.tap(at.x, at.y);
    await this.frames(3);
    return true;
  }

  // Fingers through the DevTools protocol: several can be down at once, as on a phone.
  async touch(type, id, at) {
    if (type === 'down' || type === 'move') this.fingers.set(id, at);
    else this.fingers.delete(id);
    const points = [...this.fingers.entries()].map(([fid, p]) => ({ x: p.x, y: p.y, id: fid, radiusX: 4, radiusY: 4, force: 1 }));
    const kind = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[type];
    await this.cdp.send('Input.dispatchTouchEvent', { type: kind, touchPoints: points });
  }

  // Lets the battle runner's autopilot play from inside the page: before each of the game's
  // frames it asks the probe for the autopilot's finger movements and dispatches them as the touch
  // events a touch screen raises on the canvas. (A round trip from the test per frame would make a
  // battle last many minutes; the fingers of the two-finger test come through the browser's input
  // pipeline instead.)
  startAutopilot(kind) {
    return this.page.evaluate((k) => {
      const active = new Map();
      const box = () => canvas.getBoundingClientRect();
      const fire = (type, changed) => {
        const touches = [...active.values()];
        canvas.dispatchEvent(new TouchEvent(type, {
          bubbles: true, cancelable: true, touches, targetTouches: touches, changedTouches: [changed],
        }));
      };
      window.tbPilot = true;
      const step = () => {
        if (!window.tbPilot) return;
        const s = JSON.parse(Module.ccall('tb_probe', 'string', ['string'], ['state']));
        const r = box();
        for (const e of JSON.parse(Module.ccall('tb_probe', 'string', ['string'], [`pilot ${k}`]))) {
          const touch = new Touch({
            identifier: 10 + e.id, target: canvas,
            clientX: r.left + (e.x * r.width) / s.width, clientY: r.top + ((s.height - e.y) * r.height) / s.height,
          });
          if (e.type === 'up') { active.delete(touch.identifier); fire('touchend', touch); }
          else { const isNew = !active.has(touch.identifier); active.set(touch.identifier, touch); fire(isNew ? 'touchstart' : 'touchmove', touch); }
        }
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
      window.tbStopPilot = () => {
        window.tbPilot = false;
        for (const t of [...active.values()]) { active.delete(t.identifier); fire('touchend', t); }
        Module.ccall('tb_probe', 'string', ['string'], ['pilot-end']);
      };
    }, kind);
  }

  stopAutopilot() { return this.page.evaluate(() => window.tbStopPilot()); }

  async screenshot() {
    return decodePng(await this.page.screenshot());
  }
}

module.exports = { serve, launch, sharedBrowser, PHONE, GamePage };
