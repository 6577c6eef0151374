// The advert banner on a phone whose page changes the pixels it draws at (the page lowers its
// canvas's pixel ratio while frames come too slowly): the banner keeps its place and size on the
// screen at every ratio.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const { sharedBrowser, PHONE, GamePage } = require('./support');

const shared = sharedBrowser();

test('the banner covers the same share of the screen at pixel ratios 3, 2, 1.5 and 1', async () => {
  const context = await shared.browser.newContext(PHONE);
  const game = await GamePage.open(context, `${shared.server.url}?probe`);
  const shown = await game.until(async () => { const s = await game.state(); return s.banner && s; },
    { what: 'the banner' });
  const share = (s) => ({ x: s.banner.x / s.width, w: s.banner.w / s.width, y: s.banner.y / s.height, h: s.banner.h / s.height });
  const first = share(shown);
  for (const ratio of [2, 1.5, 1, 3]) {
    await game.cdp.send('Emulation.setDeviceMetricsOverride',
      { width: PHONE.viewport.width, height: PHONE.viewport.height, deviceScaleFactor: ratio, mobile: true });
    await game.page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await game.until(async () => (await game.state()).width === Math.round(PHONE.viewport.width * ratio),
      { frames: 120, what: `the canvas at ratio ${ratio}` });
    // The game takes the new size at its next frame.
    await game.frames(4);
    const s = await game.state();
    const now = share(s);
    // Within a pixel of the screen at that ratio.
    for (const k of ['x', 'w']) assert.ok(Math.abs(now[k] - first[k]) * s.width <= 1, `ratio ${ratio}: banner ${k} ${now[k]} of the width, was ${first[k]}`);
    for (const k of ['y', 'h']) assert.ok(Math.abs(now[k] - first[k]) * s.height <= 1, `ratio ${ratio}: banner ${k} ${now[k]} of the height, was ${first[k]}`);
  }
  assert.deepStrictEqual(game.errors, []);
  await context.close();
});
