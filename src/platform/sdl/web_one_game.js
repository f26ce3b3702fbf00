// One game per browser profile: two tabs would share the stored progress and each write over the
// other's. The first page takes a Web Lock for its whole life; a page that finds it taken shows a
// notice instead of starting a second game, and starts as soon as the other page has gone.
(function () {
  if (typeof navigator == 'undefined' || !navigator.locks || typeof document == 'undefined') return;

  var TEXTS = {
    en: 'pairpath is already open in another tab or window. Close it there to play here: ' +
      'this page starts the game as soon as the other one is closed.',
    ja: 'pairpath はほかのタブかウィンドウで開いています。そちらを閉じると、' +
      'このページでゲームが始まります。',
  };
  var LOCK = 'pairpath-game';

  function notice(show) {
    var message = document.getElementById('message');
    var loading = document.getElementById('loading');
    var canvas = document.getElementById('canvas');
    window.pairpathElsewhere = show;
    if (loading) loading.hidden = show;
    if (canvas) canvas.style.visibility = show ? 'hidden' : '';
    if (!message) return;
    var locale = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    message.textContent = show ? TEXTS[/^ja\b/i.test(locale) ? 'ja' : 'en'] : '';
    message.hidden = !show;
  }

  // Held until the page goes: the promise never settles.
  function hold() {
    removeRunDependency('pairpath-one-game');
    return new Promise(function () {});
  }

  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    addRunDependency('pairpath-one-game');
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      notice(true);
      navigator.locks.request(LOCK, function () {
        notice(false);
        return hold();
      });
      return null;
    });
  });
})();
