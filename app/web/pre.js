// Runs before the game's main(): the save folder kept in IndexedDB, the command line taken
// from the page address (?arg=--level&arg=3), and the save copied out when the page is hidden.
// A link is outside input: it may not move the save or point a file option into the save
// folder, where a trace or a missing file would replace the player's progress.
function stuntwayUrlArguments() {
  var args = new URLSearchParams(location.search).getAll('arg');
  var intoSave = function (arg) {
    var parts = [];
    var segments = ('/' + arg).split('/');
    for (var i = 0; i < segments.length; i++) {
      if (segments[i] === '' || segments[i] === '.') continue;
      if (segments[i] === '..') parts.pop();
      else parts.push(segments[i]);
    }
    return parts[0] === 'save';
  };
  var refused = args.filter(function (a) { return a === '--data-dir' || intoSave(a); });
  if (refused.length) {
    console.error('stuntway: the address names the save folder (' + refused.join(', ') +
                  '); its options are ignored');
    return [];
  }
  return args;
}
if (!Module['arguments']) Module['arguments'] = stuntwayUrlArguments();

// Copies the save folder to IndexedDB. Syncs never overlap: a change during one is copied by
// the next, which starts as soon as it ends.
var stuntwaySave = { running: false, again: false, done: 0, failed: 0, loaded: false };
function stuntwaySyncSave() {
  if (!stuntwaySave.loaded) return;  // never write over the stored save before reading it
  if (stuntwaySave.running) {
    stuntwaySave.again = true;
    return;
  }
  stuntwaySave.running = true;
  FS.syncfs(false, function (err) {
    stuntwaySave.running = false;
    if (err) {
      stuntwaySave.failed++;
      console.error('stuntway: the save could not be written to IndexedDB: ' + err);
    } else {
      stuntwaySave.done++;
    }
    if (stuntwaySave.again) {
      stuntwaySave.again = false;
      stuntwaySyncSave();
    }
  });
}
Module['syncSave'] = stuntwaySyncSave;
// True once every change so far is in IndexedDB.
Module['saveSynced'] = function () {
  return stuntwaySave.loaded && !stuntwaySave.running && !stuntwaySave.again;
};
Module['saveState'] = stuntwaySave;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game keeps its data in $XDG_DATA_HOME/stuntway, as on desktop.
  ENV['XDG_DATA_HOME'] = '/save';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('stuntway-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('stuntway: the save could not be read from IndexedDB: ' + err);
    // Unread, the stored save must not be overwritten: this run's changes stay in memory.
    stuntwaySave.loaded = !err;
    removeRunDependency('stuntway-save');
  });
});

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') stuntwaySyncSave();
});
window.addEventListener('pagehide', stuntwaySyncSave);
