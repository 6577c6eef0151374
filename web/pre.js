// Runs inside the game's module before main. The store keeps its files under XDG_DATA_HOME,
// here a folder that lives in IndexedDB: read it back before main, so the first read finds the
// values an earlier visit saved.
//
// One record the file system cannot take (a timestamp that is not a date, a mode that is neither
// file nor folder, a folder's mode on a file's contents, a file with no folder to hold it) makes
// every later sync fail, and with it every later save. Such records are moved first into a
// database of their own, '<mount>.set-aside', and the console says so.
var tbStoreMount = '/store';
var tbFileStore = 'FILE_DATA';

// Why IDBFS could not read this record back, or null when it can.
function tbUnreadableBecause(path, entry, folders) {
  if (typeof path !== 'string' || path.indexOf(tbStoreMount + '/') !== 0) return 'a key outside the store';
  if (!entry || typeof entry !== 'object') return 'no record';
  var time = entry['timestamp'];
  if (!(time instanceof Date) || isNaN(time.getTime())) return 'a timestamp that is not a date';
  var mode = entry['mode'];
  if (typeof mode !== 'number') return 'no mode';
  var contents = entry['contents'];
  var parent = path.slice(0, path.lastIndexOf('/'));
  if (parent !== tbStoreMount && !folders[parent]) return 'no folder to hold it';
  if (FS.isDir(mode)) return contents === undefined ? null : 'a folder\'s mode on a file\'s contents';
  if (FS.isFile(mode)) return ArrayBuffer.isView(contents) || Array.isArray(contents) ? null : 'a file without contents';
  return 'a mode that is neither file nor folder';
}

// The records that cannot be read, each with its reason. A folder that cannot be read takes
// everything inside it along.
function tbUnreadable(records) {
  var folders = {};
  var bad = [];
  records.sort(function (a, b) { return a.key < b.key ? -1 : a.key > b.key ? 1 : 0; });
  records.forEach(function (r) {
    var reason = tbUnreadableBecause(r.key, r.value, folders);
    if (reason) {
      bad.push({ path: r.key, reason: reason, record: r.value });
    } else if (FS.isDir(r.value['mode'])) {
      folders[r.key] = true;
    }
  });
  return bad;
}

// Copies the records into the set-aside database; `done` runs whether that worked or not.
function tbKeepAside(bad, done) {
  var req;
  try {
    req = indexedDB.open(tbStoreMount + '.set-aside', 1);
  } catch (e) {
    return done('cannot open the set-aside database: ' + e);
  }
  req.onupgradeneeded = function () { req.result.createObjectStore('records', { autoIncrement: true }); };
  req.onerror = function (e) { e.preventDefault(); done('cannot open the set-aside database'); };
  req.onsuccess = function () {
    var db = req.result;
    var tx = db.transaction(['records'], 'readwrite');
    var when = new Date();
    bad.forEach(function (b) { tx.objectStore('records').add({ path: b.path, reason: b.reason, record: b.record, setAside: when }); });
    tx.oncomplete = function () { db.close(); done(null); };
    tx.onerror = function (e) { e.preventDefault(); };
    tx.onabort = function () { db.close(); done('cannot copy into the set-aside database'); };
  };
}

// Sets aside what IDBFS could not read, then calls `done`. Never opens the store's database at a
// version of its own: IDBFS creates and upgrades it.
function tbSetAsideUnreadable(done) {
  if (typeof indexedDB === 'undefined') return done();
  var req;
  try {
    req = indexedDB.open(tbStoreMount);
  } catch (e) {
    return done();
  }
  req.onerror = function (e) { e.preventDefault(); done(); };
  req.onsuccess = function () {
    var db = req.result;
    if (!db.objectStoreNames.contains(tbFileStore)) {
      db.close();
      return done();
    }
    var records = [];
    var read = db.transaction([tbFileStore], 'readonly');
    read.objectStore(tbFileStore).openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      records.push({ key: cursor.primaryKey, value: cursor.value });
      cursor.continue();
    };
    read.onerror = function (e) { e.preventDefault(); };
    read.onabort = function () { db.close(); done(); };
    read.oncomplete = function () {
      var bad = tbUnreadable(records);
      if (!bad.length) {
        db.close();
        return done();
      }
      tbKeepAside(bad, function (err) {
        var remove = db.transaction([tbFileStore], 'readwrite');
        bad.forEach(function (b) { remove.objectStore(tbFileStore).delete(b.path); });
        remove.onerror = function (e) { e.preventDefault(); };
        remove.oncomplete = remove.onabort = function () {
          db.close();
          console.warn('store: set aside ' + bad.length + ' IndexedDB record(s) that cannot be read (' +
                       bad.map(function (b) { return b.path + ': ' + b.reason; }).join('; ') + ')' +
                       (err ? '; ' + err + ', so they are gone' : '; kept in ' + tbStoreMount + '.set-aside'));
          done();
        };
      });
    };
  };
}

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = tbStoreMount;
  FS.mkdir(tbStoreMount);
  FS.mount(IDBFS, {}, tbStoreMount);
  addRunDependency('store');
  tbSetAsideUnreadable(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('store: reading IndexedDB failed: ' + err);
      removeRunDependency('store');
    });
  });
});
