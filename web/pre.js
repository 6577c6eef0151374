// Runs inside the game's module before main. The store writes into /libsdl (SDL's data folder in
// the browser), which lives in IndexedDB: read it back before main, so the first read finds the
// values an earlier visit saved.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('store');
  FS.syncfs(true, function (err) {
    if (err) console.error('store: reading IndexedDB failed: ' + err);
    removeRunDependency('store');
  });
});
