// The page's first start on a slow phone network (400 kbit/s through the DevTools protocol): the
// loading screen names the game and counts the start's bytes from its first paint, and its count
// is full only when the game is about to show.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert');
const { sharedBrowser, PHONE } = require('./support');

const KBIT = 1000 / 8;  // bytes a second in one kbit/s
const shared = sharedBrowser();

test('at 400 kbit/s the title and "加载中 N%" show from the first paint, N grows steadily and reaches 100 within 1 s of the first frame', async (t) => {
  const context = await shared.browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 400 * KBIT, uploadThroughput: 400 * KBIT });
  // What the loading screen shows before each paint, until the game's first frame.
  await page.addInitScript(() => {
    window.tbSeen = [];
    const look = () => {
      const box = document.getElementById('loading');
      const shown = (el) => !!el && getComputedStyle(el).display !== 'none' && el.getBoundingClientRect().height > 0;
      const title = box && box.querySelector('h1');
      const line = document.getElementById('loaded');
      const bar = document.getElementById('progress');
      tbSeen.push({
        t: performance.now(),
        title: shown(title) ? title.textContent : null,
        line: shown(line) ? line.textContent : null,
        bar: bar ? bar.style.width : null,
      });
      if (!window.tbFirstFrame) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(shared.server.url);
  await page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 55000, polling: 250 });
  const { seen, firstFrame } = await page.evaluate(() => ({ seen: tbSeen, firstFrame: tbFirstFrame }));
  await context.close();

  assert.ok(seen.length > 0, 'frames were painted while loading');
  assert.strictEqual(seen[0].title, '坦克大战', 'the first paint names the game');
  assert.match(seen[0].line || '', /^加载中 \d+%$/, 'the first paint shows the loading line');
  const counted = seen.filter((s) => s.line).map((s) => ({ t: s.t, n: Number(/(\d+)%/.exec(s.line)[1]), bar: s.bar }));
  for (let i = 1; i < counted.length; i++)
    assert.ok(counted[i].n >= counted[i - 1].n, `the count went back from ${counted[i - 1].n} to ${counted[i].n}`);
  for (const c of counted.filter((s) => s.n > 0)) assert.strictEqual(c.bar, `${c.n}%`, 'the bar shows the same share');
  // Steadily: many small steps and no long stand-still before the end.
  const steps = counted.filter((c, i) => i > 0 && c.n > counted[i - 1].n);
  assert.ok(steps.length >= 30, `only ${steps.length} steps of the count`);
  let last = counted[0].t, longest = 0;
  for (const s of steps) { longest = Math.max(longest, s.t - last); last = s.t; }
  assert.ok(longest < 2000, `the count stood still for ${Math.round(longest)} ms`);
  const full = counted.find((c) => c.n === 100);
  assert.ok(full, `the count ended at ${counted[counted.length - 1].n}%`);
  t.diagnostic(`first frame ${Math.round(firstFrame)} ms, full at ${Math.round(full.t)} ms, ${steps.length} steps, longest stand-still ${Math.round(longest)} ms`);
  assert.ok(firstFrame - full.t <= 1000, `full ${Math.round(firstFrame - full.t)} ms before the game showed`);
  // The throttle was in force: the start's ~0.9 MB took seconds, not the tenths of an unthrottled start.
  assert.ok(firstFrame > 5000, `the game showed after ${Math.round(firstFrame)} ms`);
});
