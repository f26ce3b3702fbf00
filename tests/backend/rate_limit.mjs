// Checks the balancer's per-address limit on play-log writes: with a backend started with
// --rate-limit L, the first L logins of a minute from this address pass, the next ones are refused
// with 429, whichever instance would have served them, and reads still pass.
// Arguments: the backend's folder and L. Prints one line; exits 1 on a wrong answer.
import { randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createConnection } from 'node:net';
import { join } from 'node:path';

const [dir, limitText] = process.argv.slice(2);
const limit = Number(limitText);
const config = JSON.parse(readFileSync(join(dir, 'parse-config.json'), 'utf8'));
const headers = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Client-Key': config.clientKey,
  'Content-Type': 'application/json',
};

// Requests each instance has been sent, from the balancer's statistics.
function servedPerInstance() {
  return new Promise((resolve, reject) => {
    const socket = createConnection(join(dir, 'balancer', 'admin.sock'));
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

async function logIn() {
  const res = await fetch(`${config.serverURL}/users`, {
    method: 'POST',
    headers,
    body: JSON.stringify({ authData: { anonymous: { id: randomUUID() } } }),
    signal: AbortSignal.timeout(10000),
  });
  await res.arrayBuffer();
  return res.status;
}

const before = await servedPerInstance();
const statuses = [];
for (let i = 0; i < limit + 5; i++) statuses.push(await logIn());
const after = await servedPerInstance();
const passed = statuses.filter((s) => s >= 200 && s < 300).length;
const refused = statuses.filter((s) => s === 429).length;
const idle = Object.keys(after).filter((name) => after[name] === before[name]);
const health = await fetch(`${config.serverURL}/health`, { signal: AbortSignal.timeout(5000) });

const problems = [];
if (passed !== limit || refused !== 5) problems.push(`${passed} passed and ${refused} refused`);
if (statuses.slice(0, limit).some((s) => s === 429)) problems.push('a write within the limit was refused');
if (idle.length) problems.push(`${idle.join(', ')} served none of the writes`);
if (!health.ok) problems.push(`a read was refused with ${health.status}`);
const instances = Object.keys(after).length;
if (problems.length) {
  console.error(`rate limit with ${instances} instance(s): ${problems.join('; ')}`);
  process.exit(1);
}
console.log(`rate limit with ${instances} instance(s): ${limit} writes passed, the next 5 refused`);
