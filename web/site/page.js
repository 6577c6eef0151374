// The page around the game: pixel ratio, loading bar, full screen and landscape on the first tap,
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
  const canvas = document.getElementById('canvas');
  // The game's context is a low-latency canvas: each frame goes to the screen without waiting
  // for the page's own paint (on llvmpipe the browser spends about a tenth less per frame).
  // Neither SDL nor emscripten offers the attribute, so it is added where they ask for WebGL 2.
  const getContext = canvas.getContext;
  canvas.getContext = function (kind, attributes) {
    if (kind === 'webgl2') attributes = Object.assign({}, attributes, { desynchronized: true });
    return getContext.call(this, kind, attributes);
  };
  window.Module = {
    canvas: canvas,
    sceneShare: () => Math.min(1, fill / canvasRatio()),
    // ?args=--scene%201 passes the game's command-line flags (figures start straight in a battle);
    // ?server=ws://HOST:PORT is the room the multiplayer button joins.
    arguments: (params.has('args') ? params.get('args').split(' ').filter(Boolean) : [])
      .concat(params.has('server') ? ['--server', params.get('server')] : []),
    // The release page keeps the console quiet; ?debug shows the game's log.
    print: debug ? (t) => console.log(t) : () => {},
    printErr: debug ? (t) => console.warn(t) : () => {},
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    },
    onFirstFrame: function () {
      window.tbFirstFrame = performance.now();
      progress.style.width = '100%';
      document.body.classList.add('running');
      requestAnimationFrame(watchFillRate);
    },
  };

  // A tab out of sight stops the game's frames (the browser stops animation callbacks) and SDL
  // reports it to the game as the window hidden; sound stops with it.
  document.addEventListener('visibilitychange', function () {
    const audio = window.AL && AL.currentCtx && AL.currentCtx.audioCtx;
    if (audio) document.hidden ? audio.suspend() : audio.resume();
  });

  // The first tap asks for full screen and landscape (browsers allow both only from a gesture),
  // and wakes the sound that browsers keep muted until then.
  function firstTap() {
    const root = document.documentElement;
    const fullscreen = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : Promise.resolve();
    Promise.resolve(fullscreen)
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
    const audio = window.AL && AL.currentCtx && AL.currentCtx.audioCtx;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  canvas.addEventListener('touchend', firstTap, { once: true });
  canvas.addEventListener('mouseup', firstTap, { once: true });
  // Orientation changes resize the viewport a moment later on some phones.
  window.addEventListener('orientationchange', () => setTimeout(applyRatio, 200));

  if ('serviceWorker' in navigator && !params.has('nosw')) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
  }
})();
