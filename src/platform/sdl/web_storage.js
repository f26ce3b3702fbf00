// The data folder lives in IndexedDB: read in before main() starts, written back after each flush
// of the settings (web_storage.cpp) and whenever the page is hidden, left or frozen, since a phone
// may close such a page without warning. The game shows a clear only once its copy has landed
// (web_services.cpp asks pairpathStored), and the first clear asks the browser to keep the site's
// storage when space runs short.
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

  var keepAsked = false;
  function keepStored() {
    if (keepAsked || typeof navigator == 'undefined' || !navigator.storage ||
        !navigator.storage.persist) {
      return;
    }
    keepAsked = true;
    navigator.storage.persisted()
      .then(function (kept) {
        return kept || navigator.storage.persist();
      })
      .then(function (kept) {
        if (!kept) err('this browser may clear stored progress when it runs short of space');
      })
      .catch(function () {});
  }

  Module['pairpathStore'] = store;
  Module['pairpathKeepStored'] = keepStored;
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
    document.addEventListener('freeze', store);
  }
})();
