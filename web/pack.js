// node web/pack.js FILE...: writes FILE.br and FILE.gz beside each file, at the best levels, for
// the page server (web/serve.js) to send to browsers that take them.
'use strict';

const fs = require('fs');
const zlib = require('zlib');

for (const file of process.argv.slice(2)) {
  const raw = fs.readFileSync(file);
  const br = zlib.brotliCompressSync(raw, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      // The largest window browsers take: the wasm finds its repeats farther back.
      [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
    },
  });
  fs.writeFileSync(file + '.br', br);
  fs.writeFileSync(file + '.gz', zlib.gzipSync(raw, { level: 9 }));
}
