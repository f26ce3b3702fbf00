// The shipped rate limit, on a backend started without PAIRPATH_BACKEND_RATE_LIMIT: from one
// address, sign-ups and StageClear writes are answered until the 60th in a minute, and the 61st
// is refused with HTTP 429, however many instances stand behind the balancer; and the answered
// ones were spread over every instance. Argument: the backend's configuration file.
import { readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import { createConnection } from 'node:net';
import { dirname, join } from 'node:path';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));

// Requests each instance has been sent, from the balancer's statistics.
function servedPerInstance() {
  return new Promise((resolve, reject) => {
    const socket = createConnection(join(dirname(process.argv[2]), 'balancer', 'admin.sock'));
    let text = '';
    socket.on('connect', () => socket.write('show stat\n'));
    socket.on('data', (d) => (text += d));
    socket.on('error', reject);
    socket.on('end', () => {
      const served = {};
      for (const line of text.split('\n')) {
        const f = line.split(',');
        if (f[0] === 'parse_servers' && f[1]?.startsWith('instance')) served[f[1]] = Number(f[7]);
      }
      resolve(served);
    });
  });
}
const before = await servedPerInstance();
const perMinute = 60;
const headers = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Client-Key': config.clientKey,
  'Content-Type': 'application/json',
};

async function post(path, body, extra = {}) {
  const res = await fetch(`${config.serverURL}${path}`, {
    method: 'POST',
    headers: { ...headers, ...extra },
    body: JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  await res.text();
  return res.status;
}

// Sends perMinute + 1 requests and returns the statuses.
async function burst(send) {
  const statuses = [];
  for (let i = 0; i <= perMinute; ++i) statuses.push(await send(i));
  return statuses;
}

let failed = false;
function check(name, statuses) {
  const early = statuses.slice(0, perMinute).filter((s) => s === 429).length;
  const last = statuses[perMinute];
  const ok = early === 0 && last === 429;
  failed ||= !ok;
  console.log(`rate limit, ${name}: ${perMinute} answered (${early} refused early), ` +
    `then HTTP ${last}${ok ? '' : '  <- expected 429'}`);
}

let session = '';
const signUps = await burst(async (i) => {
  const res = await fetch(`${config.serverURL}/users`, {
    method: 'POST',
    headers,
    body: JSON.stringify({ authData: { anonymous: { id: randomUUID() } } }),
    signal: AbortSignal.timeout(10000),
  });
  const body = await res.json();
  if (i === 0) session = body.sessionToken;
  return res.status;
});
check('sign-ups', signUps);
// Writes the rules refuse still count: the limit comes before them.
const writes = await burst(() =>
  post('/classes/StageClear', { UserId: 'zz' }, { 'X-Parse-Session-Token': session }));
check('StageClear writes', writes);
const after = await servedPerInstance();
const idle = Object.keys(after).filter((name) => after[name] === before[name]);
if (idle.length) {
  console.log(`rate limit: ${idle.join(', ')} served none of the answered requests`);
  failed = true;
}
console.log(`rate limit: checked with ${Object.keys(after).length} instance(s)`);
process.exit(failed ? 1 : 0);
