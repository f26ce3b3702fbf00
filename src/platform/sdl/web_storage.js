// The data folder lives in IndexedDB: read in before main() starts, written back after each flush
// of the settings (web_storage.cpp) and whenever the page is hidden, since a phone may close a
// hidden page without warning.
(function () {
  var busy = false;
  var again = false;
  var failed = false;

  function store() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (e) {
      busy = false;
      if (e && !failed) {
        failed = true;
        err('progress cannot be stored in this browser: ' + e);
      }
      if (again) {
        again = false;
        store();
      }
    });
  }

  Module['pairpathStore'] = store;
  // Whether every change so far has reached IndexedDB (the browser test waits for it).
  Module['pairpathStored'] = function () {
    return !busy && !again;
  };

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    addRunDependency('pairpath-storage');
    FS.syncfs(true, function (e) {
      if (e) err('stored progress cannot be read in this browser: ' + e);
      removeRunDependency('pairpath-storage');
    });
  });

  if (typeof document != 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState == 'hidden') store();
    });
    addEventListener('pagehide', store);
  }
})();
