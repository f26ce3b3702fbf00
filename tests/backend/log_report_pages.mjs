// A loopback server that pages the way some backends do, for log-report's reader: under
// /short/ it hands out at most two records a page whatever the limit asked for, under /stuck/ the
// same first page whatever comes after. It answers only with a master key header, prints its
// port, and ends by itself after 60 seconds.
import { createServer } from 'node:http';

const records = ['a1', 'b2', 'c3', 'd4', 'e5'].map((objectId, i) => ({
  objectId,
  UserId: `0000000${i}`,
  Stage: `MC0,MC${i}`,
  Shop: '',
  updatedAt: '2027-01-01T00:00:00.000Z',
}));

const server = createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const send = (status, body) => {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(JSON.stringify(body));
  };
  if (!req.headers['x-parse-master-key']) return send(403, { error: 'unauthorized' });
  const mode = url.pathname.split('/')[1];
  if (url.searchParams.get('count') === '1') return send(200, { results: [], count: records.length });
  const where = JSON.parse(url.searchParams.get('where') ?? '{}');
  const after = mode === 'stuck' ? '' : (where.objectId?.$gt ?? '');
  const limit = Math.min(2, Number(url.searchParams.get('limit')));
  send(200, { results: records.filter((r) => r.objectId > after).slice(0, limit) });
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
setTimeout(() => process.exit(0), 60000).unref();
