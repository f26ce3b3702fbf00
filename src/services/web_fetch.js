// The page's fetch for the play log's requests (web_fetch_transport.cpp). The answer's bytes wait
// here until the program takes them. No cookie, no referrer and no redirect: the keys travel in
// headers, and a redirect would carry them to another host.
mergeInto(LibraryManager.library, {
  $pairpathFetches: {},

  pairpath_backend_fetch_start__deps: ['$pairpathFetches'],
  pairpath_backend_fetch_start: function (id, method, url, headers, body, bodyLength, timeoutMs, maxBytes) {
    var entry = { done: false, bytes: new Uint8Array(0), timer: 0, controller: null };
    pairpathFetches[id] = entry;
    function finish(ending, status, bytes) {
      if (pairpathFetches[id] !== entry || entry.done) return;
      entry.done = true;
      clearTimeout(entry.timer);
      if (bytes) entry.bytes = bytes;
      Module['_pairpath_backend_fetch_done'](id, ending, status, entry.bytes.length);
    }
    // Offline the part is dropped without a request; never inside this call.
    if (!navigator.onLine) {
      Promise.resolve().then(function () {
        finish(1, 0);
      });
      return;
    }
    var init = {
      method: UTF8ToString(method),
      headers: new Headers(),
      mode: 'cors',
      credentials: 'omit',
      cache: 'no-store',
      redirect: 'error',
      referrerPolicy: 'no-referrer',
    };
    UTF8ToString(headers).split('\n').forEach(function (line) {
      var colon = line.indexOf(':');
      var value = colon > 0 ? line.slice(colon + 1).trim() : '';
      // "Name:" with no value is libcurl's way of leaving a header out.
      if (value) init.headers.set(line.slice(0, colon), value);
    });
    if (init.method != 'GET' && init.method != 'HEAD') init.body = HEAPU8.slice(body, body + bodyLength);
    entry.controller = new AbortController();
    init.signal = entry.controller.signal;
    entry.timer = setTimeout(function () {
      finish(2, 0);
      entry.controller.abort();
    }, timeoutMs);
    fetch(UTF8ToString(url), init)
      .then(function (response) {
        var declared = Number(response.headers.get('Content-Length'));
        if (declared > maxBytes) {
          finish(3, 0);
          entry.controller.abort();
          return;
        }
        var reader = response.body.getReader();
        var chunks = [];
        var length = 0;
        function next() {
          return reader.read().then(function (part) {
            if (entry.done) return;
            if (part.done) {
              var whole = new Uint8Array(length);
              var at = 0;
              chunks.forEach(function (c) {
                whole.set(c, at);
                at += c.length;
              });
              finish(0, response.status, whole);
              return;
            }
            length += part.value.length;
            if (length > maxBytes) {
              finish(3, 0);
              entry.controller.abort();
              return;
            }
            chunks.push(part.value);
            return next();
          });
        }
        return next();
      })
      .catch(function () {
        finish(4, 0);
      });
  },

  pairpath_backend_fetch_take__deps: ['$pairpathFetches'],
  pairpath_backend_fetch_take: function (id, into, length) {
    var entry = pairpathFetches[id];
    if (!entry) return;
    HEAPU8.set(entry.bytes.subarray(0, length), into);
    delete pairpathFetches[id];
  },

  pairpath_backend_fetch_abort__deps: ['$pairpathFetches'],
  pairpath_backend_fetch_abort: function (id) {
    var entry = pairpathFetches[id];
    if (!entry) return;
    delete pairpathFetches[id];
    clearTimeout(entry.timer);
    if (entry.controller) entry.controller.abort();
  },
});
