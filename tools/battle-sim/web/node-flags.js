// Runs inside battle-sim's module before its wasm is compiled. By default V8 compiles each
// function on its first call with its quick compiler and recompiles the hot ones with the
// optimising one later, both while the battle runs; a battle takes about a second of wall
// time here, so that compiling would take a large share of it. Everything is compiled with the
// optimising compiler before main instead (about half a second more at start on one core).
// A flag given on node's own command line, either way round, is left as given.
(function () {
  var given = process.execArgv.join(' ');
  ['liftoff', 'wasm-lazy-compilation'].forEach(function (name) {
    if (given.indexOf('-' + name) < 0) require('v8').setFlagsFromString('--no-' + name);
  });
})();
