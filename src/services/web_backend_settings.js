// The page's play-log backend settings: backend.json beside the page (scripts/web.sh writes it
// from the PAIRPATH_BACKEND_* variables) sets them as the program's environment before main(),
// as the variables of the same names do natively; a name it leaves out keeps the build's own
// setting. The wasm is the same whichever backend a page logs to.
(function () {
  // Only a page has a folder to read it from (the developer tool under node has none).
  if (typeof document == 'undefined' || typeof fetch != 'function') return;
  var NAMES = ['PAIRPATH_BACKEND_ENDPOINT', 'PAIRPATH_BACKEND_APP_ID', 'PAIRPATH_BACKEND_CLIENT_KEY'];
  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    // Offline nothing is sent anyway; the page keeps the build's settings for this visit.
    if (!navigator.onLine) return;
    addRunDependency('pairpath-backend-settings');
    fetch('backend.json', { cache: 'no-store', credentials: 'same-origin' })
      .then(function (response) {
        return response.ok ? response.json() : null;
      })
      .then(function (settings) {
        if (!settings || typeof settings != 'object') return;
        NAMES.forEach(function (name) {
          if (typeof settings[name] == 'string') ENV[name] = settings[name];
        });
      })
      .catch(function (e) {
        err('the play-log settings could not be read: ' + e);
      })
      .then(function () {
        removeRunDependency('pairpath-backend-settings');
      });
  });
})();
