// A loopback HTTP server with fixed misbehaving answers, for the client's transport cases.
// The first path segment picks the answer (http://127.0.0.1:PORT/<case>/classes/...):
//   ok        a valid query, create or sign-in answer  slow   answers after 4 s
//   redirect  302 to /ok on the same server         big       200 with a 100 KiB body
//   status500 a refused request                     garbage   200 with a body that is not JSON
//   notarray  "results" is an object                nonstring a record with number/null fields
//   badid     results and created ids that are not [A-Za-z0-9]+
//   deep      "results" nested 30000 arrays deep
//   dupfound  a create answered "duplicate request"; the lookup then finds the object
//   duplost   the first create and sign-in answered "duplicate request", the lookup finds nothing,
//             the next try is answered as ok would
// GET /_requests lists every request seen (method, url, headers); DELETE /_requests forgets them.
// With a key and certificate file (arguments 1 and 2) the same answers are also served over https,
// with that self-signed certificate. Prints "PORT" or "PORT TLS-PORT" once listening; stops on
// SIGTERM or after 10 minutes.
import { readFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';

const requests = [];

function send(res, status, body, headers = {}) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, { 'Content-Type': 'application/json', ...headers });
  res.end(text);
}

function answer(kind, req, res) {
  const creating = req.method === 'POST';
  switch (kind) {
    case 'ok':
      if (creating && req.url.endsWith('/users'))
        return send(res, 201, { objectId: 'U1', sessionToken: 'r:token1' });
      if (creating) return send(res, 201, { objectId: 'Ok123', createdAt: '2026-01-01T00:00:00Z' });
      if (req.method === 'PUT') return send(res, 200, { updatedAt: '2026-01-01T00:00:00Z' });
      return send(res, 200, { results: [{ objectId: 'Ok123', UserId: 'u', Stage: 'MC0' }] });
    case 'slow':
      return setTimeout(() => answer('ok', req, res), 4000);
    case 'redirect':
      return send(res, 302, {}, { Location: req.url.replace('/redirect/', '/ok/') });
    case 'big':
      return send(res, 200, { results: [], padding: 'x'.repeat(100 * 1024) });
    case 'status500':
      return send(res, 500, { code: 1, error: 'internal\r\nerror' });
    case 'garbage':
      return send(res, 200, '{"results": [');
    case 'notarray':
      return send(res, 200, creating ? { objectId: 7 } : { results: { objectId: 'a1' } });
    case 'nonstring':
      return send(res, 200, {
        results: [{ objectId: 'N1', UserId: 'u', Stage: 5, Shop: null, Extra: { a: 'b' } }],
      });
    case 'badid':
      return send(res, creating ? 201 : 200,
        creating ? { objectId: '../x' } : { results: [{ objectId: 'a/../b', Stage: 's' }] });
    case 'dupfound':
      if (creating) return send(res, 400, { code: 159, error: 'Duplicate request' });
      return send(res, 200, { results: [{ objectId: 'Landed1', UserId: 'u' }] });
    case 'duplost': {
      const tries = requests.filter((r) => r.method === req.method && r.url === req.url).length;
      if (creating && tries === 1) return send(res, 400, { code: 159, error: 'Duplicate request' });
      if (!creating) return send(res, 200, { results: [] });
      return answer('ok', req, res);
    }
    case 'deep':
      return send(res, 200, `{"results":${'['.repeat(30000)}${']'.repeat(30000)}}`);
    default:
      return send(res, 404, { code: 1, error: 'no such case' });
  }
}

function handle(req, res) {
  if (req.url === '/_requests') {
    if (req.method === 'DELETE') requests.length = 0;
    return send(res, 200, requests);
  }
  let body = '';
  req.on('data', (chunk) => { body += chunk; });
  req.on('end', () => {
    requests.push({ method: req.method, url: req.url, headers: req.headers, body });
    answer(req.url.split('/')[1], req, res);
  });
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

const ports = [await listen(http.createServer(handle))];
const [keyFile, certFile] = process.argv.slice(2);
if (keyFile && certFile) {
  const options = { key: readFileSync(keyFile), cert: readFileSync(certFile) };
  ports.push(await listen(https.createServer(options, handle)));
}
console.log(ports.join(' '));
process.on('SIGTERM', () => process.exit(0));
setTimeout(() => process.exit(0), 10 * 60 * 1000).unref();
