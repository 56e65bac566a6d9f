// Runs before the game's code starts: the page's query as the game's arguments, and the saved values'
// folder (/save) kept in IndexedDB.
//
// The folder is read from IndexedDB before main() runs, so the game sees the progress of the last visit.
// Every save writes the file in memory and then asks snipPersist() to copy the folder to IndexedDB; the
// page does so again when it is hidden or left. Copies never overlap: one asked for during another runs
// after it.

// The page's clock at the moments of the start (app/browser/browser_main.cc notes the game's own).
if (typeof window !== 'undefined') {
  window.snipStartup = window.snipStartup || {};
  window.snipStartup.script = performance.now();
  Module['onRuntimeInitialized'] = function () { window.snipStartup.runtime = performance.now(); };
}

Module['arguments'] = (function () {
  var args = [];
  var query = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('hold-at')) args.push('--hold-at', query.get('hold-at'));
  if (query.has('fixed-step')) args.push('--fixed-step');
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.has('scene')) args.push('--scene', query.get('scene'));
  if (query.has('stats')) args.push('--stats');
  if (query.has('sharp')) args.push('--sharp');
  if (query.has('one-canvas')) args.push('--one-canvas');
  if (query.has('samples')) args.push('--samples', query.get('samples'));
  if (query.has('level')) args.push('--level', query.get('level'));
  if (query.has('world-ratio')) args.push('--world-ratio', query.get('world-ratio'));
  return args;
})();

var snipSaving = false;
var snipSaveAgain = false;

function snipPersist() {
  if (snipSaving) {
    snipSaveAgain = true;
    return;
  }
  snipSaving = true;
  FS.syncfs(false, function (error) {
    snipSaving = false;
    if (error) console.error('snipstitch: the saved values could not be stored: ' + error);
    if (snipSaveAgain) {
      snipSaveAgain = false;
      snipPersist();
    }
  });
}

// IndexedDB keeps each file of /save as an entry {timestamp: a Date, mode, contents: its bytes (a Uint8Array or
// an Int8Array)}, under its path.
// Anything else there (a timestamp that is not a Date, an entry replaced by a number, bytes that are not
// bytes) was not written by the game: copied in as it stands, it would start the game without its progress
// and make every later copy throw. Such an entry is replaced before the folder is read, as the desktop game
// does with a file it cannot read: its bytes are kept beside it as "<file>.broken" (".broken.2", ... when
// that name is taken), the game starts without it, and the player is told.
function snipSoundEntry(key, entry) {
  if (typeof key !== 'string' || key.indexOf('/save/') !== 0) return false;
  if (entry === null || typeof entry !== 'object') return false;
  if (!(entry.timestamp instanceof Date) || isNaN(entry.timestamp.getTime())) return false;
  if (typeof entry.mode !== 'number') return false;
  if (FS.isDir(entry.mode)) return true;
  // The bytes as the file system held them: a Uint8Array, or an Int8Array for a file the game wrote.
  return FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents) && entry.contents.BYTES_PER_ELEMENT === 1 &&
         !(entry.contents instanceof DataView);
}

// The bytes of an entry that is not sound, as near to what it held as can be had.
function snipBytesOf(entry) {
  if (entry && ArrayBuffer.isView(entry.contents)) {
    return new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.byteLength).slice();
  }
  if (entry && entry.contents instanceof ArrayBuffer) return new Uint8Array(entry.contents.slice(0));
  var text;
  try {
    text = typeof entry === 'string' ? entry : JSON.stringify(entry);
  } catch (error) {
    text = undefined;
  }
  return new TextEncoder().encode(text === undefined ? String(entry) : text);
}

function snipRepairSavedValues(done) {
  IDBFS.getDB('/save', function (error, db) {
    if (error) return done([]);  // no IndexedDB here: reading the folder reports it
    var kept = [];
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (failure) {
      return done([]);
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var taken = {};
    var unsound = [];
    store.openCursor().onsuccess = function (event) {
      var cursor = event.target.result;
      if (cursor) {
        taken[cursor.key] = true;
        if (!snipSoundEntry(cursor.key, cursor.value)) unsound.push({key: cursor.key, value: cursor.value});
        cursor.continue();
        return;
      }
      unsound.forEach(function (entry) {
        var file = typeof entry.key === 'string' && /^\/save\/[^\/]+$/.test(entry.key) ? entry.key : '/save/unreadable';
        var name = file + '.broken';
        for (var n = 2; taken[name]; ++n) name = file + '.broken.' + n;
        taken[name] = true;
        store.delete(entry.key);
        store.put({timestamp: new Date(), mode: 33206, contents: snipBytesOf(entry.value)}, name);
        kept.push({entry: String(entry.key), as: name});
      });
    };
    transaction.oncomplete = function () { done(kept); };
    transaction.onabort = function () { done([]); };
  });
}

Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-values');
  snipRepairSavedValues(function (kept) {
    kept.forEach(function (repair) {
      console.warn('snipstitch: the saved values held an entry the game cannot read (' + repair.entry +
                   '); starting without it, and keeping its bytes as ' + repair.as);
    });
    if (kept.length && Module.showNote) {
      Module.showNote('Your saved progress could not be read, so the game starts afresh. A copy of it is kept.');
    }
    FS.syncfs(true, function (error) {
      if (error) console.error('snipstitch: the saved values could not be read: ' + error);
      removeRunDependency('saved-values');
    });
  });
  addEventListener('pagehide', snipPersist);
}]);

// The sound stops while the page is hidden (another app, the phone's lock screen) and resumes when it comes
// back, if it was playing; a browser that refuses without a gesture resumes it at the next touch (below).
if (typeof document !== 'undefined') {
  var snipSoundWasOn = false;
  document.addEventListener('visibilitychange', function () {
    var ctx = Module.snipAudioContext && Module.snipAudioContext();
    if (!ctx) return;
    if (document.hidden) {
      snipSoundWasOn = ctx.state === 'running';
      if (snipSoundWasOn) ctx.suspend();
    } else if (snipSoundWasOn || ctx.state === 'interrupted') {
      ctx.resume();
    }
  });
}

// Browsers let a page make sound only after the player has touched, clicked or pressed a key. The game's
// audio device (engine/audio/openal) sets Module.snipResumeAudio; the first such gesture, and any later one
// while the sound is still held back, starts it from inside the gesture's own event.
if (typeof document !== 'undefined') {
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (kind) {
    document.addEventListener(kind, function () {
      if (Module.snipResumeAudio) Module.snipResumeAudio();
    }, {capture: true, passive: true});
  });
}

// The back gesture (Android's, or the browser's back button) while the game has put a history entry of its own
// on the page (engine/platform/browser/browser_page.h): the game takes the player back to its first scene. An
// entry of an earlier visit (a reload inside the shop) is not the game's any more.
if (typeof window !== 'undefined') {
  if (history.state && history.state.snipstitch) history.replaceState(null, '');
  addEventListener('popstate', function () {
    Module['snipBackMade'] = true;
  });
}
