// The browser build's figures, one `name: value` line each:
//   web.wasm_gzip_kb      the game's wasm, gzip -9
//   web.first_load_kb     every byte a first visit downloads from the server (gzip), the service
//                         worker's caching included
//   web.first_frame_s     navigation to the menu's first frame, served from 127.0.0.1 (median of 3)
//   web.battle_fps_ratio  the battle's frame rate in chromium against the desktop build's, both
//                         drawing with Mesa's llvmpipe at 1280 × 720 under their own Xvfb, each
//                         pinned to two cores of its own, measured side by side in one run
//   web.battle_fps_ratio_unpaced  the same with the first setup's browser flags (see kBrowserFlags)
//   web.sim_ratio         battle-sim's frames per second under node against native, side by side
//                         on a core each, the same battle (same players and seed); battle-sim's
//                         launcher has V8 compile all its code optimised before the battle
//   web.sim_ratio_v8_defaults  the same with V8's own compiling (quick compiler first, hot code
//                         optimised while the battle runs): what web.sim_ratio measured before
//   web.sim_ratio_spare_core  the same as web.sim_ratio with a second core for node
//   web.sim_ratio_seed7   web.sim_ratio on the battle it measured before (see simRatio)
// Usage: node bench/web/figures.js NATIVE_BIN_DIR WEB_BIN_DIR SITE_DIR
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const root = path.join(__dirname, '../..');
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));
const { start } = require(path.join(root, 'web/serve.js'));

const [nativeBin, webBin, site] = process.argv.slice(2).map((p) => path.resolve(p));
const cores = os.cpus().length;
// Two disjoint pairs of cores (TB_WEB_CORES=a,b,c,d picks them), away from core 0 when the
// machine has enough.
const chosen = (process.env.TB_WEB_CORES || '').split(',').filter(Boolean);
const pair = (k) => (chosen.length >= 4 ? `${chosen[2 * k]},${chosen[2 * k + 1]}`
  : cores >= 6 ? `${2 + 2 * k},${3 + 2 * k}` : cores >= 4 ? `${2 * k},${2 * k + 1}` : '0,1');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figure = (name, value, digits = 2) => console.log(`${name}: ${value.toFixed(digits)}`);

function xvfb() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
    x.on('error', reject);
    x.stdout.once('data', (d) => resolve({ display: `:${String(d).trim()}`, stop: () => x.kill() }));
  });
}

function runToLines(cmd, args, env, onLine) {
  return new Promise((resolve) => {
    const p = spawn(cmd, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'ignore'] });
    let rest = '';
    p.stdout.on('data', (d) => {
      rest += d;
      const lines = rest.split('\n');
      rest = lines.pop();
      for (const l of lines) onLine(l, p);
    });
    p.on('close', () => resolve());
  });
}

async function launch(options) {
  return chromium.launch({ executablePath: '/usr/bin/chromium', ...options });
}

async function sizes() {
  const wasm = fs.readFileSync(path.join(site, 'tank-battle.wasm'));
  figure('web.wasm_gzip_kb', zlib.gzipSync(wasm, { level: 9 }).length / 1024, 1);
}

async function firstVisit() {
  const server = await start({ root: site, port: 0 });
  const browser = await launch({ args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'] });
  const times = [];
  let firstLoad = 0;
  for (let run = 0; run < 3; run++) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const before = server.bytesSent;
    await page.goto(server.url);
    await page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 60000 });
    times.push(await page.evaluate(() => window.tbFirstFrame / 1000));
    if (run === 0) {
      // The service worker caches every file once it is installed.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(1000);
      firstLoad = server.bytesSent - before;
    }
    await context.close();
  }
  await browser.close();
  server.close();
  figure('web.first_load_kb', firstLoad / 1024, 1);
  times.sort((a, b) => a - b);
  figure('web.first_frame_s', times[1], 3);
}

// Frames the game ran per second over `seconds` after `warmUp`, in the web page.
// Chromium's flags for the battle's frame rate. The display compositor is paced as a browser
// paces it: with --disable-frame-rate-limit it polls without pause and takes most of one of the
// two cores the game has. llvmpipe bins each frame's triangles into 64 kB blocks that it frees
// after drawing; the browser's allocator by default hands such freed blocks back to the kernel,
// so every frame faults them in and zeroes them again (a fifth of the GPU process's main
// thread). The larger ring of emptied spans keeps them, as mallopt does in the desktop build.
const kBrowserFlags = {
  paced: ['--disable-gpu-vsync', '--enable-features=PartitionAllocLargeEmptySlotSpanRing'],
  // The first setup, still printed as web.battle_fps_ratio_unpaced.
  unpaced: ['--disable-gpu-vsync', '--disable-frame-rate-limit'],
};

async function webFps(display, cpus, seconds, warmUp, flags) {
  const wrapper = path.join(os.tmpdir(), `tb-chromium-${process.pid}.sh`);
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cpus} /usr/bin/chromium "$@"\n`, { mode: 0o755 });
  const server = await start({ root: site, port: 0 });
  const browser = await chromium.launch({
    executablePath: wrapper, headless: false,
    env: { ...process.env, DISPLAY: display, LP_NUM_THREADS: '2' },
    args: ['--use-angle=gl', '--ignore-gpu-blocklist', '--no-sandbox', '--window-size=1280,720', ...flags],
  });
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 })).newPage();
  await page.goto(`${server.url}?ratio=1&nosw&probe&args=${encodeURIComponent('--scene 1 --join 1')}`);
  await page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 60000 });
  const frames = () => page.evaluate(() => JSON.parse(Module.ccall('tb_probe', 'string', ['string'], ['state'])).frames);
  await sleep(warmUp * 1000);
  const a = await frames();
  await sleep(seconds * 1000);
  const fps = ((await frames()) - a) / seconds;
  await browser.close();
  server.close();
  fs.unlinkSync(wrapper);
  return fps;
}

// The same from the desktop build's once-a-second stats lines.
async function nativeFps(display, cpus, seconds, warmUp) {
  const counts = [];
  // Line-buffered, so each stats line arrives when it is printed.
  await runToLines('taskset', ['-c', cpus, 'stdbuf', '-oL', path.join(nativeBin, 'tank-battle'), '--size', '1280x720', '--scene', '1', '--join', '1', '--stats'],
    { DISPLAY: display, LP_NUM_THREADS: '2', ALSOFT_DRIVERS: 'null', SDL_VIDEODRIVER: 'x11' },
    (line, p) => {
      const m = /^frame (\d+):/.exec(line);
      if (m) counts.push(Number(m[1]));
      if (counts.length > warmUp + seconds) p.kill();
    });
  return (counts[warmUp + seconds] - counts[warmUp]) / seconds;
}

async function battleFps() {
  for (const [setup, name] of [['paced', 'web.battle_fps_ratio'], ['unpaced', 'web.battle_fps_ratio_unpaced']]) {
    const [a, b] = await Promise.all([xvfb(), xvfb()]);
    const [web, native] = await Promise.all([
      webFps(a.display, pair(1), 10, 4, kBrowserFlags[setup]), nativeFps(b.display, pair(0), 10, 4)]);
    a.stop();
    b.stop();
    console.log(`battle at 1280x720 on llvmpipe (${setup}): web ${web.toFixed(1)} fps, desktop ${native.toFixed(1)} fps`);
    figure(name, web / native, 3);
  }
}

// battle-sim's launcher (tools/battle-sim/web/node-flags.js) turns V8's lazy and two-tier
// compiling off unless node's command line sets those flags; web.sim_ratio_v8_defaults sets them
// to V8's defaults, under which the compiling runs during the (one-second) battle on the same
// core. web.sim_ratio_spare_core gives node a second core. The native run gets one core each
// time; both play the same battle from one seed, which each round checks.
// The battle: 10 vehicles (one of the menu's counts), seed 4, 97 s of game time. It was seed 7
// until the physics changed and that battle's last kill came 0.9 s apart on the two builds (their
// maths libraries differ in last bits); seed 7 is still measured, as web.sim_ratio_seed7.
async function simRatio() {
  const battle = (seed) => ['--players', '10', '--seed', String(seed), '--time-limit', '300'];
  const run = async (cmd, cmdArgs, cpus) => {
    const lines = [];
    await runToLines('taskset', ['-c', cpus, cmd, ...cmdArgs], { ALSOFT_DRIVERS: 'null' }, (line) => lines.push(line));
    const m = /frames per wall-clock second: ([\d.]+)/.exec(lines.join('\n'));
    return { fps: m ? Number(m[1]) : 0, battle: lines.filter((l) => !l.startsWith('frames per')).join('\n') };
  };
  const round = async (name, webCpus, v8Flags = [], args = battle(4)) => {
    const [native, web] = await Promise.all([
      run(path.join(nativeBin, 'battle-sim'), args, pair(0).split(',')[0]),
      run(process.execPath, ['--no-experimental-fetch', ...v8Flags, path.join(webBin, 'battle-sim.js'), ...args], webCpus),
    ]);
    const same = native.battle === web.battle && native.battle !== '';
    console.log(`battle-sim ${args.join(' ')}${v8Flags.length ? ` (node ${v8Flags.join(' ')})` : ''}: node on core(s) ${webCpus} ${web.fps} frames/s, native ${native.fps} frames/s, ` +
      `${same ? 'the same battle' : 'DIFFERENT battles'}`);
    figure(name, web.fps / native.fps, 3);
  };
  await round('web.sim_ratio', pair(1).split(',')[0]);
  await round('web.sim_ratio_v8_defaults', pair(1).split(',')[0], ['--liftoff', '--wasm-lazy-compilation']);
  await round('web.sim_ratio_spare_core', pair(1));
  await round('web.sim_ratio_seed7', pair(1).split(',')[0], [], battle(7));
}

// TB_WEB_FIGURES=sizes,first,sim,battle picks some of them.
const groups = { sizes, first: firstVisit, sim: simRatio, battle: battleFps };
const wanted = (process.env.TB_WEB_FIGURES || Object.keys(groups).join(',')).split(',');
(async () => {
  for (const name of wanted) await groups[name]();
})().catch((e) => { console.error(e); process.exit(1); });
