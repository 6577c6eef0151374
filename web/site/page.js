// The page around the game: pixel ratio, loading of the game's files, full screen and landscape on the first tap,
// log routing and the hooks the browser tests and the figures read.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const debug = params.has('debug');

  // Pixel ratios. The canvas is the CSS size times the screen's own ratio, so the interface is
  // drawn on every pixel the screen has. The 3D scene is what costs fill rate: it is drawn at
  // `fill` pixels per CSS pixel (2 at most, stepped down by 0.5 to 1 while frames come too
  // slowly; ?ratio=N fixes it) and stretched over the canvas. The renderer draws the scene at no
  // less than half the canvas's width, so the canvas itself comes down only below that. SDL reads
  // window.devicePixelRatio on every resize and the game asks Module.sceneShare() every frame.
  const ratioOf = (function () {
    const own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    const inherited = Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    const d = own && own.get ? own : inherited;
    return d && d.get ? () => d.get.call(window) : () => 1;
  })();
  const fixed = params.has('ratio') ? Math.max(0.5, parseFloat(params.get('ratio')) || 1) : 0;
  let fill = fixed || 2;
  const canvasRatio = () => Math.min(ratioOf(), 2 * fill);
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: canvasRatio });
  function applyRatio() { window.dispatchEvent(new Event('resize')); }

  const TARGET_FPS = 30;
  let frames = 0, windowStart = 0;
  function watchFillRate(now) {
    if (!windowStart) windowStart = now;
    frames++;
    if (now - windowStart >= 2000) {
      const fps = frames * 1000 / (now - windowStart);
      if (!fixed && fps < TARGET_FPS * 0.9 && fill > 1 && !document.hidden) {
        fill = Math.max(1, fill - 0.5);
        applyRatio();
      }
      frames = 0; windowStart = now;
    }
    requestAnimationFrame(watchFillRate);
  }

  const progress = document.getElementById('progress');
  const loadedLine = document.getElementById('loaded');
  const portrait = matchMedia('(orientation: portrait)');
  const canvas = document.getElementById('canvas');
  // The game's context is a low-latency canvas: each frame goes to the screen without waiting
  // for the page's own paint (on llvmpipe the browser spends about a tenth less per frame).
  // Neither SDL nor emscripten offers the attribute, so it is added where they ask for WebGL 2.
  const getContext = canvas.getContext;
  canvas.getContext = function (kind, attributes) {
    if (kind === 'webgl2') attributes = Object.assign({}, attributes, { desynchronized: true });
    return getContext.call(this, kind, attributes);
  };
  function fatal(text) {
    document.getElementById('fatal').textContent = text;
    document.body.classList.remove('running');
    document.body.classList.add('failed');
  }
  window.Module = {
    canvas: canvas,
    sceneShare: () => Math.min(1, fill / canvasRatio()),
    // The game pauses while the turn-the-phone screen hides it.
    coverShown: () => portrait.matches,
    // ?args=--scene%201 passes the game's command-line flags (figures start straight in a battle);
    // ?server=ws://HOST:PORT is the room the multiplayer button joins.
    arguments: (params.has('args') ? params.get('args').split(' ').filter(Boolean) : [])
      .concat(params.has('server') ? ['--server', params.get('server')] : []),
    // The release page keeps the console quiet; ?debug shows the game's log.
    print: debug ? (t) => console.log(t) : () => {},
    printErr: debug ? (t) => console.warn(t) : () => {},
    // The game could not start (bad ?args, a font it cannot read) or stopped: say why on the
    // page instead of leaving the bar standing.
    onFatal: fatal,
    onAbort: (what) => fatal(`the game stopped: ${what}`),
    onFirstFrame: function () {
      window.tbFirstFrame = performance.now();
      showLoaded(100);
      document.body.classList.add('running');
      requestAnimationFrame(watchFillRate);
      keepOffline();
    },
  };

  // Loading. The page fetches every file the first start needs (the game's script, its
  // WebAssembly and its data package) itself and counts their bytes on one bar, against the sizes
  // written into the page when the site was assembled (a compressing server's lengths would not
  // match the bytes read). The WebAssembly compiles as it arrives; the game's script runs once it
  // and the data have arrived, and takes the data and the compiled WebAssembly from here instead
  // of downloading them again.
  const expected = window.tbLoadBytes || {};
  const arrived = {};
  function showLoaded(percent) {
    progress.style.width = percent + '%';
    loadedLine.textContent = '加载中 ' + percent + '%';
  }
  function countArrived() {
    let got = 0, total = 0;
    for (const name of Object.keys(expected)) {
      got += Math.min(arrived[name] || 0, expected[name]);
      total += expected[name];
    }
    if (total > 0) showLoaded(Math.floor((100 * got) / total));
  }
  // Fetches `name`, counting its bytes as they arrive, and hands the response's body to `take`
  // at the same time (a copy of the stream): the WebAssembly compiles while it downloads.
  async function fetchCounted(name, take) {
    const response = await fetch(name, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const length = Number(response.headers.get('content-length'));
    if (!expected[name] && length && !response.headers.get('content-encoding')) expected[name] = length;
    const [counted, kept] = response.body.tee();
    const taken = take(new Response(kept, { headers: { 'Content-Type': response.headers.get('content-type') || '' } }));
    const reader = counted.getReader();
    for (let size = 0; ;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      arrived[name] = size;
      countArrived();
    }
    return taken;
  }
  const bytes = (r) => r.arrayBuffer();
  // Streaming compiles only what is served as application/wasm.
  const compiled = fetchCounted('tank-battle.wasm', (r) =>
    WebAssembly.compileStreaming && r.headers.get('content-type') === 'application/wasm'
      ? WebAssembly.compileStreaming(r)
      : r.arrayBuffer().then((b) => WebAssembly.compile(b)));
  const data = fetchCounted('tank-battle.data', bytes);
  const script = fetchCounted('tank-battle.js', bytes);
  Module.instantiateWasm = function (imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(loadFailed);
    return {};
  };
  Promise.all([script, data]).then(([code, package_]) => {
    let held = package_;
    Module.getPreloadedPackage = () => { const b = held; held = null; return b; };
    const tag = document.createElement('script');
    tag.textContent = new TextDecoder().decode(code);
    document.body.appendChild(tag);
  }).catch(loadFailed);
  // The service worker caches the site for offline starts. It is registered once the game runs:
  // registered earlier, its install would download the same files beside the page's own loading
  // and halve a slow network's speed for both; now it finds them in the HTTP cache.
  function keepOffline() {
    if ('serviceWorker' in navigator && !params.has('nosw')) navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  function loadFailed(error) {
    fatal('加载失败，请刷新页面\n' + error);
  }

  // A tab out of sight stops the game's frames (the browser stops animation callbacks) and SDL
  // reports it to the game as the window hidden; the turn-the-phone screen pauses the game too.
  // Sound stops with either.
  function followAttention() {
    const audio = window.AL && AL.currentCtx && AL.currentCtx.audioCtx;
    if (audio) document.hidden || portrait.matches ? audio.suspend() : audio.resume();
  }
  document.addEventListener('visibilitychange', followAttention);
  portrait.addEventListener('change', followAttention);

  // The first tap asks for full screen and landscape (browsers allow both only from a gesture),
  // and wakes the sound that browsers keep muted until then.
  function firstTap() {
    const root = document.documentElement;
    const fullscreen = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : Promise.resolve();
    Promise.resolve(fullscreen)
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
    const audio = window.AL && AL.currentCtx && AL.currentCtx.audioCtx;
    if (audio && audio.state === 'suspended' && !portrait.matches) audio.resume();
  }
  canvas.addEventListener('touchend', firstTap, { once: true });
  canvas.addEventListener('mouseup', firstTap, { once: true });
  // The turn-the-phone screen lies over the canvas: a tap on it asks again, every time (a tap
  // raises touchend and then mouseup, but one click).
  document.getElementById('turn').addEventListener('click', firstTap);
  // Orientation changes resize the viewport a moment later on some phones.
  window.addEventListener('orientationchange', () => setTimeout(applyRatio, 200));
})();
