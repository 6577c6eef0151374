// The browser build's figures, one `name: value` line each:
//   web.wasm_gzip_kb      the game's wasm, gzip -9
//   web.first_load_kb     every byte a first visit downloads from the server (gzip), the service
//                         worker's caching included
//   web.first_frame_s     navigation to the menu's first frame, served from 127.0.0.1 (median of 3)
//   web.battle_fps_ratio  the battle's frame rate in chromium against the desktop build's, both
//                         drawing with Mesa's llvmpipe at 1280 × 720 under their own Xvfb, each
//                         pinned to two cores of its own, measured side by side; both play the
//                         battle of one seed (same ground, same draws), in kBattleRounds rounds that
//                         swap the two pairs of cores, and the figure is the median of the rounds'
//                         ratios. Until this change it was one round of an unseeded battle (each
//                         build its own random battle): that is still printed as
//   web.battle_fps_ratio_single
//   web.battle_fps_ratio_unpaced  web.battle_fps_ratio_single with the first setup's browser
//                         flags (see kBrowserFlags)
//   web.sim_ratio         battle-sim's frames per second under node against native, the same battle
//                         (same players and seed), each on one core; battle-sim's launcher has V8
//                         compile all its code optimised before the battle. Each run plays the
//                         battle kSimPlays times (its speed over all plays); native and node run one
//                         after the other on the same core, kSimRounds rounds (the first of each
//                         round taking turns), and the figure is the median of the rounds' ratios.
//                         Until this change it was one play in one round, the two side by side on
//                         a core each: that is still printed as
//   web.sim_ratio_single
//   web.sim_ratio_v8_defaults  web.sim_ratio (fewer rounds, one play a run) with V8's own compiling
//                         (quick compiler first, hot code optimised while the battle runs)
//   web.sim_ratio_spare_core  web.sim_ratio (fewer rounds) with a second core for node
//   web.sim_ratio_seed4   web.sim_ratio (fewer rounds) on the battle it measured before (see simRatio)
//   web.sim_ratio_seed7   web.sim_ratio (fewer rounds) on the battle it measured before that
// Usage: node bench/web/figures.js NATIVE_BIN_DIR WEB_BIN_DIR SITE_DIR [PROBE_SITE_DIR]
// (sizes and the first load from the release site SITE_DIR; the battle on PROBE_SITE_DIR, the
// page with the test hook, by default SITE_DIR too)
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const root = path.join(__dirname, '../..');
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));
const { start } = require(path.join(root, 'web/serve.js'));

const [nativeBin, webBin, site, probeSite = site] = process.argv.slice(2).map((p) => path.resolve(p));
const cores = os.cpus().length;
// Two disjoint pairs of cores (TB_WEB_CORES=a,b,c,d picks them), away from core 0 when the
// machine has enough.
const chosen = (process.env.TB_WEB_CORES || '').split(',').filter(Boolean);
const pair = (k) => (chosen.length >= 4 ? `${chosen[2 * k]},${chosen[2 * k + 1]}`
  : cores >= 6 ? `${2 + 2 * k},${3 + 2 * k}` : cores >= 4 ? `${2 * k},${2 * k + 1}` : '0,1');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const figure = (name, value, digits = 2) => console.log(`${name}: ${value.toFixed(digits)}`);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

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
// The battle both builds play for web.battle_fps_ratio, and how often. The desktop's frame rate
// alone moved by a third between single rounds on a shared machine; an even count of rounds gives
// each build each pair of cores equally often.
const kBattleSeed = 4;
const kBattleRounds = 4;

// Frames the game ran per second over `seconds` after `warmUp` in the web page, and the triangles
// it drew each second of them.
async function webFps(display, cpus, seconds, warmUp, flags, gameArgs) {
  const wrapper = path.join(os.tmpdir(), `tb-chromium-${process.pid}.sh`);
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cpus} /usr/bin/chromium "$@"\n`, { mode: 0o755 });
  const server = await start({ root: probeSite, port: 0 });
  const browser = await chromium.launch({
    executablePath: wrapper, headless: false,
    env: { ...process.env, DISPLAY: display, LP_NUM_THREADS: '2' },
    args: ['--use-angle=gl', '--ignore-gpu-blocklist', '--no-sandbox', '--window-size=1280,720', ...flags],
  });
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 })).newPage();
  await page.goto(`${server.url}?ratio=1&nosw&probe&args=${encodeURIComponent(gameArgs.join(' '))}`);
  await page.waitForFunction(() => window.tbFirstFrame, null, { timeout: 60000 });
  const state = () => page.evaluate(() => JSON.parse(Module.ccall('tb_probe', 'string', ['string'], ['state'])));
  await sleep(warmUp * 1000);
  const first = await state();
  const begun = Date.now();
  const triangles = [];
  for (let s = 1; s <= seconds; s++) {
    await sleep(begun + s * 1000 - Date.now());
    triangles.push((await state()).triangles);
  }
  const fps = ((await state()).frames - first.frames) / seconds;
  await browser.close();
  server.close();
  fs.unlinkSync(wrapper);
  return { fps, triangles };
}

// The same from the desktop build's once-a-second stats lines.
async function nativeFps(display, cpus, seconds, warmUp, gameArgs) {
  const counts = [];
  const triangles = [];
  // Line-buffered, so each stats line arrives when it is printed.
  await runToLines('taskset', ['-c', cpus, 'stdbuf', '-oL', path.join(nativeBin, 'tank-battle'), '--size', '1280x720', ...gameArgs, '--stats'],
    { DISPLAY: display, LP_NUM_THREADS: '2', ALSOFT_DRIVERS: 'null', SDL_VIDEODRIVER: 'x11' },
    (line, p) => {
      const m = /^frame (\d+):.* triangles (\d+)/.exec(line);
      if (!m) return;
      counts.push(Number(m[1]));
      if (counts.length > warmUp + 1) triangles.push(Number(m[2]));
      if (counts.length > warmUp + seconds) p.kill();
    });
  return { fps: (counts[warmUp + seconds] - counts[warmUp]) / seconds, triangles };
}

// One round: both builds side by side, each under its own Xvfb on its own pair of cores.
async function battleRound(setup, gameArgs, webPair, nativePair) {
  const [a, b] = await Promise.all([xvfb(), xvfb()]);
  const [web, native] = await Promise.all([
    webFps(a.display, pair(webPair), 10, 4, kBrowserFlags[setup], gameArgs), nativeFps(b.display, pair(nativePair), 10, 4, gameArgs)]);
  a.stop();
  b.stop();
  // The same battle draws about the same triangles each second; a different ground, other trees
  // or a camera elsewhere do not.
  const drawn = [median(web.triangles), median(native.triangles)];
  const same = Math.abs(drawn[0] - drawn[1]) <= 0.005 * Math.max(...drawn);
  console.log(`battle at 1280x720 on llvmpipe (${setup}, ${gameArgs.join(' ')}): web ${web.fps.toFixed(1)} fps on cores ${pair(webPair)}, ` +
    `desktop ${native.fps.toFixed(1)} fps on cores ${pair(nativePair)}; triangles a frame (median) web ${drawn[0]}, desktop ${drawn[1]}` +
    `${same ? '' : ' (DIFFERENT scenes)'}`);
  return web.fps / native.fps;
}

async function battleFps() {
  const seeded = ['--scene', '1', '--join', '1', '--seed', String(kBattleSeed)];
  const ratios = [];
  for (let r = 0; r < kBattleRounds; r++) ratios.push(await battleRound('paced', seeded, 1 - (r % 2), r % 2));
  console.log(`web.battle_fps_ratio rounds: ${ratios.map((x) => x.toFixed(3)).join(', ')}`);
  figure('web.battle_fps_ratio', median(ratios), 3);
  const unseeded = ['--scene', '1', '--join', '1'];
  figure('web.battle_fps_ratio_single', await battleRound('paced', unseeded, 1, 0), 3);
  figure('web.battle_fps_ratio_unpaced', await battleRound('unpaced', unseeded, 1, 0), 3);
}

// battle-sim's launcher (tools/battle-sim/web/node-flags.js) turns V8's lazy and two-tier
// compiling off unless node's command line sets those flags; web.sim_ratio_v8_defaults sets them
// to V8's defaults, under which the compiling runs during the (one-second) battle on the same
// core. web.sim_ratio_spare_core gives node a second core. The native run gets one core each
// time; both play the same battle from one seed, which each run checks.
// The battle: 10 vehicles (one of the menu's counts), seed 11, 78.5 s of game time. The two builds'
// maths libraries differ in last bits, so most seeds' battles part after 30-70 s; the figure needs
// the same battle on both, so it plays one that stays alike. It was seed 7 until the physics changed
// and that battle's last kill came 0.9 s apart, then seed 4 until shells stopped bursting in blasts
// and seed 4 parted at 31 s (of seeds 1-12 then, 3, 7 and 11 played alike; 11 is the nearest to
// the old battle's length). Seeds 4 and 7 are still measured, as web.sim_ratio_seed4 and _seed7.
const kSimSeed = 11;
// One native play of the battle takes a third of a second of wall time, so one run was at the
// mercy of whatever else the machine did in that moment (17-31 k frames/s between runs seconds
// apart). Now each run plays it kSimPlays times (battle-sim --repeat: the same battle each time,
// its speed over all plays), and several rounds, each side on the same core just before or after
// the other, take the rest out. web.sim_ratio_v8_defaults plays it once a run: later plays would
// run on code V8 had already optimised, which is not what that figure shows.
const kSimRounds = 7;
const kSimSideRounds = 3;
const kSimPlays = 4;

async function simRatio() {
  const battle = (seed, plays = kSimPlays) => ['--players', '10', '--seed', String(seed), '--time-limit', '300', '--repeat', String(plays)];
  const run = async (cmd, cmdArgs, cpus) => {
    const lines = [];
    await runToLines('taskset', ['-c', cpus, cmd, ...cmdArgs], { ALSOFT_DRIVERS: 'null' }, (line) => lines.push(line));
    const m = /frames per wall-clock second: ([\d.]+)/.exec(lines.join('\n'));
    return { fps: m ? Number(m[1]) : 0, battle: lines.filter((l) => !l.startsWith('frames per')).join('\n') };
  };
  const nativeRun = (args, cpus) => run(path.join(nativeBin, 'battle-sim'), args, cpus);
  const nodeRun = (args, cpus, v8Flags) =>
    run(process.execPath, ['--no-experimental-fetch', ...v8Flags, path.join(webBin, 'battle-sim.js'), ...args], cpus);
  const report = (args, v8Flags, where, web, native) => {
    const same = native.battle === web.battle && native.battle !== '';
    console.log(`battle-sim ${args.join(' ')}${v8Flags.length ? ` (node ${v8Flags.join(' ')})` : ''}: ${where}, node ${web.fps} frames/s, native ${native.fps} frames/s, ` +
      `${same ? 'the same battle' : 'DIFFERENT battles'}`);
    return web.fps / native.fps;
  };
  const core = pair(0).split(',')[0];
  const rounds = async (name, count, { v8Flags = [], args = battle(kSimSeed), nodeCpus = core } = {}) => {
    const ratios = [];
    for (let r = 0; r < count; r++) {
      let native, web;
      if (r % 2 === 0) {
        native = await nativeRun(args, core);
        web = await nodeRun(args, nodeCpus, v8Flags);
      } else {
        web = await nodeRun(args, nodeCpus, v8Flags);
        native = await nativeRun(args, core);
      }
      ratios.push(report(args, v8Flags, `round ${r + 1}, native on core ${core}, node on core(s) ${nodeCpus}`, web, native));
    }
    console.log(`${name} rounds: ${ratios.map((x) => x.toFixed(3)).join(', ')}`);
    figure(name, median(ratios), 3);
  };
  await rounds('web.sim_ratio', kSimRounds);
  // The figure as it was formed before: one play in one run of each, side by side on two cores.
  const args = battle(kSimSeed, 1);
  const other = pair(1).split(',')[0];
  const [native, web] = await Promise.all([nativeRun(args, core), nodeRun(args, other, [])]);
  figure('web.sim_ratio_single', report(args, [], `side by side, native on core ${core}, node on core ${other}`, web, native), 3);
  await rounds('web.sim_ratio_v8_defaults', kSimSideRounds, { v8Flags: ['--liftoff', '--wasm-lazy-compilation'], args: battle(kSimSeed, 1) });
  await rounds('web.sim_ratio_spare_core', kSimSideRounds, { nodeCpus: `${core},${other}` });
  await rounds('web.sim_ratio_seed4', kSimSideRounds, { args: battle(4) });
  await rounds('web.sim_ratio_seed7', kSimSideRounds, { args: battle(7) });
}

// TB_WEB_FIGURES=sizes,first,sim,battle picks some of them.
const groups = { sizes, first: firstVisit, sim: simRatio, battle: battleFps };
const wanted = (process.env.TB_WEB_FIGURES || Object.keys(groups).join(',')).split(',');
(async () => {
  for (const name of wanted) await groups[name]();
})().catch((e) => { console.error(e); process.exit(1); });
