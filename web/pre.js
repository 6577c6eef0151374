// Runs inside the game's module before main. The store keeps its files under XDG_DATA_HOME,
// here a folder that lives in IndexedDB: read it back before main, so the first read finds the
// values an earlier visit saved.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/store';
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('store');
  FS.syncfs(true, function (err) {
    if (err) console.error('store: reading IndexedDB failed: ' + err);
    removeRunDependency('store');
  });
});
