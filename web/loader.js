// Starts the game: checks what the browser can do, loads the game's files with a progress bar,
// then hands them to the compiled runtime (pairpath.js), and lets the page's worker keep them for
// playing offline.
(function () {
  'use strict';

  var TEXTS = {
    en: {
      loading: 'Loading…',
      noWasm: 'This browser cannot run pairpath: it has no WebAssembly. ' +
        'Please open the page in a current Chrome, Firefox or Safari.',
      oldWasm: 'This browser is too old for pairpath. ' +
        'It needs Chrome 112, Firefox 121, Safari 18.2 or a later version.',
      noWebgl: 'pairpath cannot draw here: WebGL is turned off or not available in this browser. ' +
        'Turn on hardware acceleration, or try another browser.',
      download: 'The game files could not be loaded ({0}). Check the connection and reload the page.',
      stopped: 'pairpath stopped because of an error ({0}). Reload the page to play again.',
      turn: 'Turn your phone upright to play.',
    },
    ja: {
      loading: '読み込み中…',
      noWasm: 'このブラウザでは pairpath を動かせません（WebAssembly がありません）。' +
        '最新の Chrome・Firefox・Safari で開いてください。',
      oldWasm: 'このブラウザは古いため pairpath を動かせません。' +
        'Chrome 112・Firefox 121・Safari 18.2 以降が必要です。',
      noWebgl: 'このブラウザでは WebGL が使えないため、画面を描けません。' +
        'ハードウェアアクセラレーションを有効にするか、別のブラウザをお試しください。',
      download: 'ゲームのファイルを読み込めませんでした（{0}）。接続を確かめて、ページを再読み込みしてください。',
      stopped: 'エラーのため pairpath が止まりました（{0}）。ページを再読み込みしてください。',
      turn: 'スマートフォンを縦向きにして遊んでください。',
    },
  };

  var locale = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  var lang = /^ja\b/i.test(locale) ? 'ja' : 'en';
  var texts = TEXTS[lang];
  document.documentElement.lang = lang;

  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var message = document.getElementById('message');
  document.getElementById('loading-label').textContent = texts.loading;
  document.getElementById('turn-label').textContent = texts.turn;

  // iOS Safari zooms on a pinch and scrolls the page on a drag whatever the page's CSS says.
  document.addEventListener('gesturestart', function (e) {
    e.preventDefault();
  });
  // Nothing on the page scrolls.
  document.addEventListener(
    'touchmove',
    function (e) {
      e.preventDefault();
    },
    { passive: false },
  );

  function format(text, detail) {
    return text.replace('{0}', String(detail));
  }

  function fail(text) {
    window.pairpathStopped = text;
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
    document.getElementById('canvas').style.visibility = 'hidden';
  }

  // A module whose one function ends in a tail call: engines without them reject it.
  var TAIL_CALL_PROBE = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03,
    0x02, 0x01, 0x00, 0x0a, 0x06, 0x01, 0x04, 0x00, 0x12, 0x00, 0x0b,
  ]);

  function missingFeature() {
    if (typeof WebAssembly != 'object' || typeof WebAssembly.instantiate != 'function') {
      return texts.noWasm;
    }
    if (!WebAssembly.validate(TAIL_CALL_PROBE)) return texts.oldWasm;
    var probe = document.createElement('canvas');
    var gl = probe.getContext('webgl2') || probe.getContext('webgl');
    if (!gl) return texts.noWebgl;
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  // Reads a file while counting its bytes towards the bar. Sizes come from file_sizes.json and are
  // the uncompressed ones, which is what a reader sees even when the server sends gzip.
  function download(name, progress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          progress(buffer.byteLength);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function (c) {
              whole.set(c, at);
              at += c.length;
            });
            return whole.buffer;
          }
          chunks.push(part.value);
          length += part.value.length;
          progress(part.value.length);
          return next();
        });
      }
      return next();
    });
  }

  function setProgress(done, total) {
    var percent = total > 0 ? Math.min(100, Math.round((done * 100) / total)) : 0;
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function start() {
    var missing = missingFeature();
    if (missing) {
      fail(missing);
      return;
    }
    // The files and their sizes at once: waiting for the sizes first would cost a round trip.
    var names = ['pairpath.wasm', 'pairpath.data', 'pairpath.js'];
    var total = 0;
    var done = 0;
    var count = function (n) {
      done += n;
      setProgress(done, total);
    };
    var sizes = fetch('file_sizes.json')
      .then(function (r) {
        if (!r.ok) throw new Error('file_sizes.json: HTTP ' + r.status);
        return r.json();
      })
      .then(function (list) {
        total = names.reduce(function (sum, n) {
          return sum + (list[n] || 0);
        }, 0);
        setProgress(done, total);
      });
    var files = Promise.all(names.map(function (n) {
      return download(n, count);
    }));
    Promise.all([files, sizes])
      .then(function (both) {
        run(both[0][0], both[0][1], both[0][2]);
      })
      .catch(function (e) {
        fail(format(texts.download, e && e.message ? e.message : e));
      });
  }

  function run(wasm, data, code) {
    var stopped = false;
    function stop(what) {
      if (stopped) return;
      stopped = true;
      fail(format(texts.stopped, what));
    }
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: wasm,
      // The file packager's data (the font), already here.
      getPreloadedPackage: function () {
        return data;
      },
      print: function (text) {
        console.log(text);
      },
      printErr: function (text) {
        console.warn(text);
      },
      // The bar stays while the game starts, until its first screen is drawn.
      onFirstScreen: function () {
        loading.hidden = true;
        keepForOffline();
        performance.mark('pairpath-first-screen');
      },
      onAbort: function (what) {
        stop(what);
      },
    };
    window.addEventListener('error', function (e) {
      stop(e.message || 'error');
    });
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  // The worker is asked for once the game runs, so that its copying never slows a first visit.
  // It serves the next start; a newer build's worker waits until this page has closed.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker
      .register('service_worker.js', { updateViaCache: 'none' })
      .catch(function (e) {
        console.warn('pairpath cannot be kept for playing offline here: ' + (e && e.message));
      });
  }

  start();
})();
