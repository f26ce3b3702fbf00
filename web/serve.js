// Serves the built page folder on 127.0.0.1 only: node web/serve.js PAGE_DIR [--port N]
// Only the folder's own files are served (no listing, nothing above or below it), each as its
// brotli or gzip copy when the browser takes one. Port 0 picks a free port; the address is
// printed.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// The packed copies beside each file, best first: brotli is a fifth smaller than gzip here.
const CODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// Whether an Accept-Encoding header takes a coding: named with a weight above 0, or through "*".
function accepted(header) {
  const weights = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.split(';').map((p) => p.trim().toLowerCase());
    if (!name) continue;
    const q = params.find((p) => p.startsWith('q='));
    weights.set(name, q ? Number(q.slice(2)) : 1);
  }
  return (coding) => (weights.has(coding) ? weights.get(coding) > 0 : weights.get('*') > 0);
}

function parseArgs(argv) {
  let root = null;
  let port = 8080;
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--port') {
      port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) {
        throw new Error('--port takes a number from 0 to 65535');
      }
    } else if (root === null) {
      root = argv[i];
    } else {
      throw new Error('unexpected argument ' + argv[i]);
    }
  }
  if (!root) throw new Error('usage: node serve.js PAGE_DIR [--port N]');
  return { root: path.resolve(root), port };
}

// The file a request names, or null: a plain name in the folder with a known type.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch (e) {
    return null;
  }
  if (name === '/') name = '/index.html';
  name = name.slice(1);
  if (!name || name.includes('/') || name.includes('\\') || name.startsWith('.')) return null;
  if (!TYPES[path.extname(name)]) return null;
  return path.join(root, name);
}

function serve(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' });
    res.end();
    return;
  }
  const file = fileFor(root, req.url);
  let stat = null;
  try {
    stat = file && fs.statSync(file);
  } catch (e) {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': TYPES[path.extname(file)],
    // A rebuilt page shows on the next reload.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
  };
  let body = file;
  const takes = accepted(req.headers['accept-encoding']);
  for (const coding of CODINGS) {
    if (!takes(coding.name)) continue;
    let packed = null;
    try {
      packed = fs.statSync(file + coding.suffix);
    } catch (e) {
      packed = null;
    }
    // A copy older than its file is left over from another build.
    if (packed && packed.isFile() && packed.mtimeMs >= stat.mtimeMs) {
      body = file + coding.suffix;
      stat = packed;
      headers['Content-Encoding'] = coding.name;
      break;
    }
  }
  const tag = '"' + stat.size.toString(36) + '-' + Math.floor(stat.mtimeMs).toString(36) + '"';
  headers.ETag = tag;
  if (req.headers['if-none-match'] === tag) {
    res.writeHead(304, headers);
    res.end();
    return;
  }
  headers['Content-Length'] = stat.size;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') {
    res.end();
    return;
  }
  fs.createReadStream(body).pipe(res);
}

function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error('serve: ' + e.message);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(args.root, 'index.html'))) {
    console.error('serve: ' + args.root + ' has no index.html; build the page first');
    process.exit(2);
  }
  const server = http.createServer((req, res) => serve(args.root, req, res));
  server.on('error', (e) => {
    console.error('serve: cannot listen on 127.0.0.1:' + args.port + ': ' + e.message);
    process.exit(1);
  });
  server.listen(args.port, '127.0.0.1', () => {
    console.log('pairpath: serving http://127.0.0.1:' + server.address().port + '/');
  });
  const stop = () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (require.main === module) main();
module.exports = { fileFor, accepted };
