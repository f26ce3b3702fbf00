// The page server hands out the page folder's own files and nothing else.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { test, before, after } = require('node:test');

const SERVE = path.join(__dirname, '..', '..', 'web', 'serve.js');
let dir;
let server;
let port;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pairpath-serve-'));
  const page = path.join(dir, 'page');
  fs.mkdirSync(path.join(page, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(page, 'index.html'), '<!doctype html>page');
  fs.writeFileSync(path.join(page, 'game.wasm'), 'plain');
  fs.writeFileSync(path.join(page, 'game.wasm.gz'), 'packed');
  fs.writeFileSync(path.join(page, 'game.wasm.br'), 'packed smaller');
  fs.writeFileSync(path.join(page, 'answers.txt'), 'text');
  fs.writeFileSync(path.join(page, 'answers.txt.gz'), 'text packed');
  fs.writeFileSync(path.join(page, '.hidden.js'), 'hidden');
  fs.writeFileSync(path.join(page, 'notes.md'), 'no known type');
  fs.writeFileSync(path.join(page, 'sub', 'inner.js'), 'inner');
  fs.writeFileSync(path.join(dir, 'secret.js'), 'outside');
  server = spawn(process.execPath, [SERVE, page, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error('server ended with ' + code)));
  });
});

after(() => {
  server.removeAllListeners('exit');
  server.kill();
  fs.rmSync(dir, { recursive: true, force: true });
});

// A raw request, so the path reaches the server exactly as written.
function get(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, headers }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the page and its files are served, the best packed copy the browser takes', async () => {
  const index = await get('/');
  assert.equal(index.status, 200);
  assert.equal(index.body, '<!doctype html>page');
  assert.match(index.headers['content-type'], /^text\/html/);
  const plain = await get('/game.wasm');
  assert.equal(plain.body, 'plain');
  assert.equal(plain.headers['content-type'], 'application/wasm');
  assert.equal(plain.headers['content-encoding'], undefined);
  // [Accept-Encoding, file, body, coding]
  const cases = [
    ['gzip, deflate, br', '/game.wasm', 'packed smaller', 'br'],
    ['gzip', '/game.wasm', 'packed', 'gzip'],
    ['br;q=0, gzip', '/game.wasm', 'packed', 'gzip'],
    ['*', '/game.wasm', 'packed smaller', 'br'],
    ['*, br;q=0, gzip;q=0', '/game.wasm', 'plain', undefined],
    ['identity', '/game.wasm', 'plain', undefined],
    // A file with only a gzip copy.
    ['gzip, br', '/answers.txt', 'text packed', 'gzip'],
  ];
  for (const [accept, file, body, coding] of cases) {
    const res = await get(file, { 'Accept-Encoding': accept });
    assert.equal(res.body, body, accept);
    assert.equal(res.headers['content-encoding'], coding, accept);
    assert.equal(res.headers.vary, 'Accept-Encoding');
  }
  assert.match((await get('/answers.txt')).headers['content-type'], /^text\/plain/);
  const again = await get('/game.wasm', { 'If-None-Match': plain.headers.etag });
  assert.equal(again.status, 304);
  // Each copy has its own tag: a cached gzip copy is never taken for the brotli one.
  const br = await get('/game.wasm', { 'Accept-Encoding': 'br' });
  assert.notEqual(br.headers.etag, plain.headers.etag);
});

test('nothing outside the folder, below it, hidden or of an unknown type is served', async () => {
  for (const p of [
    '/../secret.js',
    '/%2e%2e/secret.js',
    '/..%2fsecret.js',
    '/%2e%2e%2fsecret.js',
    '/sub/inner.js',
    '/sub%2finner.js',
    '/.hidden.js',
    '/notes.md',
    '/index.html%00.js',
    '/%E0%A4%A',
  ]) {
    const res = await get(p);
    assert.equal(res.status, 404, p);
    assert.doesNotMatch(res.body, /outside|inner|hidden|no known type/, p);
  }
  const post = await new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, path: '/', method: 'POST' }, resolve);
    req.end();
  });
  assert.equal(post.statusCode, 405);
});
