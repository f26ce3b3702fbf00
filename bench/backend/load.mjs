// Plays K installations against a play-log backend, as the game's client talks to it, a number
// at a time, and reports sends a second, latency percentiles and the servers' memory; then checks
// with the master key that each installation has exactly one record holding its parts in order.
// Bounded in count (at most 10,000 installations) and in time (--time-limit).
//
//   node bench/backend/load.mjs --dir DIR [--installations K] [--parts P] [--concurrency C]
//        [--time-limit S] [--kill-instance N --restart CMD] [--json FILE]
//
// DIR is a folder made by scripts/backend.sh start. With --kill-instance the instance's process is
// killed (SIGKILL) once a third of the sends are done, and CMD (a shell command) is run to start it
// again; the run then waits until the balancer reports it back in service.
import { randomUUID, randomBytes } from 'node:crypto';
import { execFile, spawn } from 'node:child_process';
import { readFileSync, readdirSync, existsSync, writeFileSync } from 'node:fs';
import { createConnection } from 'node:net';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const { values: args } = parseArgs({
  options: {
    dir: { type: 'string' },
    installations: { type: 'string', default: '1000' },
    parts: { type: 'string', default: '5' },
    concurrency: { type: 'string', default: '32' },
    'time-limit': { type: 'string', default: '300' },
    'kill-instance': { type: 'string' },
    restart: { type: 'string' },
    json: { type: 'string' },
    quiet: { type: 'boolean', default: false },
  },
});

function fail(message) {
  console.error(`load: ${message}`);
  process.exit(1);
}

function count(name, low, high) {
  const n = Number(args[name]);
  if (!Number.isInteger(n) || n < low || n > high) fail(`--${name} takes a number from ${low} to ${high}`);
  return n;
}

if (!args.dir) fail('--dir DIR (a folder made by scripts/backend.sh start) is required');
const installations = count('installations', 1, 10000);
const parts = count('parts', 1, 50);
const concurrency = count('concurrency', 1, 256);
const timeLimit = count('time-limit', 1, 3600) * 1000;
const config = JSON.parse(readFileSync(join(args.dir, 'parse-config.json'), 'utf8'));
const endpoint = config.serverURL;
const startedAt = Date.now();
const deadline = startedAt + timeLimit;

const clientHeaders = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Client-Key': config.clientKey,
  'Content-Type': 'application/json',
};

class SendError extends Error {}

async function call(method, path, { body, session, requestId } = {}) {
  const headers = { ...clientHeaders };
  if (session) headers['X-Parse-Session-Token'] = session;
  if (requestId) headers['X-Parse-Request-Id'] = requestId;
  const res = await fetch(`${endpoint}${path}`, {
    method,
    headers,
    body: body && JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  const text = await res.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch {
    // a balancer's or proxy's page: reported below by status
  }
  return { status: res.status, json };
}

function ok(answer, what) {
  if (answer.status < 200 || answer.status > 299 || !answer.json)
    throw new SendError(`${what}: HTTP ${answer.status} ${answer.json?.error ?? ''}`.trim());
  return answer.json;
}

const duplicateRequest = 159;

async function findRecord(userId, session) {
  const where = encodeURIComponent(JSON.stringify({ UserId: userId }));
  const found = ok(await call('GET', `/classes/StageClear?where=${where}&order=createdAt&limit=1`,
                              { session }), 'query');
  return found.results?.[0] ?? null;
}

// One installation: its anonymous identity, then its parts one after another, each timed.
async function playInstallation(index, latencies, progress) {
  const userId = ((runSalt + index) >>> 0).toString(16).padStart(8, '0');
  const anonymousId = randomUUID();
  const logIn = () => call('POST', '/users', {
    body: { authData: { anonymous: { id: anonymousId } } },
    requestId: randomUUID(),
  });
  // A retried login whose first try passed the duplicate check: logging in again with the same
  // anonymous id finds the same user.
  let answer = await logIn();
  if (answer.json?.code === duplicateRequest) answer = await logIn();
  const login = ok(answer, 'login');
  const session = login.sessionToken;
  for (let part = 0; part < parts; part++) {
    if (Date.now() > deadline) throw new SendError('time limit');
    const event = `MC${part}`;
    const started = performance.now();
    if (part === 0) {
      const create = () => call('POST', '/classes/StageClear', {
        body: {
          UserId: userId, Stage: event, Shop: '',
          ACL: { [login.objectId]: { read: true, write: true } },
        },
        session,
        requestId: randomUUID(),
      });
      let created = await create();
      // A create retried by the balancer after its first try had passed the server's duplicate
      // check: whether that try landed is read back, and if not it is made anew.
      if (created.json?.code === duplicateRequest && !(await findRecord(userId, session)))
        created = await create();
      if (created.json?.code !== duplicateRequest) ok(created, 'create');
    } else {
      const record = await findRecord(userId, session);
      if (!record) throw new SendError('query: no record');
      const stage = record.Stage ? `${record.Stage},${event}` : event;
      ok(await call('PUT', `/classes/StageClear/${record.objectId}`, {
        body: { Stage: stage.slice(-500) }, session,
      }), 'update');
    }
    latencies.push(performance.now() - started);
    progress.sends++;
  }
  return userId;
}

const runSalt = randomBytes(4).readUInt32BE(0);

function pidsOf() {
  const root = join(args.dir, 'instances');
  if (!existsSync(root)) return [];
  return readdirSync(root)
    .map((k) => join(root, k, 'pid'))
    .filter((f) => existsSync(f))
    .map((f) => Number(readFileSync(f, 'utf8')));
}

function residentKiB(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

// The balancer's view of its servers: name → status ("UP", "DOWN", ...).
function balancerStatus() {
  return new Promise((resolve, reject) => {
    const socket = createConnection(join(args.dir, 'balancer', 'admin.sock'));
    let text = '';
    socket.on('connect', () => socket.write('show stat\n'));
    socket.on('data', (d) => (text += d));
    socket.on('error', reject);
    socket.on('end', () => {
      const status = {};
      for (const line of text.split('\n')) {
        const f = line.split(',');
        if (f[0] === 'parse_servers' && f[1].startsWith('instance')) status[f[1]] = f[17];
      }
      resolve(status);
    });
  });
}

function percentile(sorted, p) {
  if (sorted.length === 0) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// Every record of this run, read with the master key, twenty ids a query (the server's cap).
async function checkRecords(userIds) {
  const masterHeaders = { 'X-Parse-Application-Id': config.appId, 'X-Parse-Master-Key': config.masterKey };
  const byId = new Map();
  for (let i = 0; i < userIds.length; i += 20) {
    // Records made before the run (a seeded database) may share an id by chance: only this
    // run's count.
    const where = encodeURIComponent(JSON.stringify({
      UserId: { $in: userIds.slice(i, i + 20) },
      createdAt: { $gte: { __type: 'Date', iso: new Date(startedAt - 1000).toISOString() } },
    }));
    const res = await fetch(`${endpoint}/classes/StageClear?where=${where}&limit=20`, {
      headers: masterHeaders, signal: AbortSignal.timeout(30000),
    });
    const body = await res.json();
    if (!res.ok) fail(`check: HTTP ${res.status} ${body.error ?? ''}`);
    for (const r of body.results) byId.set(r.UserId, [...(byId.get(r.UserId) ?? []), r.Stage]);
  }
  const expected = Array.from({ length: parts }, (_, p) => `MC${p}`).join(',').slice(-500);
  const problems = [];
  for (const id of userIds) {
    const stages = byId.get(id) ?? [];
    if (stages.length !== 1) problems.push(`${id}: ${stages.length} records`);
    else if (stages[0] !== expected) problems.push(`${id}: Stage ${stages[0]}`);
  }
  return problems;
}

const latencies = [];
const progress = { sends: 0 };
const errors = [];
const userIds = [];
let peakKiB = 0;
const sampler = setInterval(() => {
  peakKiB = Math.max(peakKiB, pidsOf().reduce((sum, pid) => sum + residentKiB(pid), 0));
}, 200);

let killed = null;
const killAt = Math.floor((installations * parts) / 3);
const killer = args['kill-instance'] && setInterval(() => {
  if (killed || progress.sends < killAt) return;
  const pidFile = join(args.dir, 'instances', args['kill-instance'], 'pid');
  const pid = Number(readFileSync(pidFile, 'utf8'));
  killed = { atSend: progress.sends, restarted: false };
  try {
    process.kill(pid, 'SIGKILL');
  } catch (e) {
    errors.push(`instance ${args['kill-instance']} (pid ${pid}) could not be killed: ${e.code}`);
    return;
  }
  if (!args.quiet) console.error(`load: killed instance ${args['kill-instance']} (pid ${pid}) at send ${progress.sends}`);
  if (args.restart) restartOnceGone(pid);
}, 5);

// The restart looks for a running process under the pid, so it waits until the killed one is gone.
async function restartOnceGone(pid) {
  for (let i = 0; i < 200; i++) {
    try {
      process.kill(pid, 0);
    } catch {
      break;
    }
    await new Promise((r) => setTimeout(r, 10));
  }
  const child = spawn('sh', ['-c', args.restart], { stdio: ['ignore', 'ignore', 'inherit'] });
  child.on('exit', (code) => {
    killed.restarted = code === 0;
    if (code !== 0) errors.push(`restart exited with ${code}`);
  });
}

let next = 0;
async function worker() {
  while (next < installations) {
    const index = next++;
    try {
      userIds.push(await playInstallation(index, latencies, progress));
    } catch (e) {
      const why = e instanceof SendError ? e.message : `${e}${e.cause ? ` (${e.cause.code ?? e.cause})` : ''}`;
      errors.push(`installation ${index}: ${why}`);
    }
  }
}
const wallStart = performance.now();
await Promise.all(Array.from({ length: concurrency }, worker));
const seconds = (performance.now() - wallStart) / 1000;
clearInterval(sampler);
if (killer) clearInterval(killer);

let rejoined = null;
if (args['kill-instance']) {
  if (!killed) errors.push('the run ended before the instance was killed');
  // A restarted instance is back once the balancer's health check passes (rise 2 × 250 ms).
  const name = `instance${args['kill-instance']}`;
  for (let i = 0; i < 120 && rejoined !== 'UP'; i++) {
    await new Promise((r) => setTimeout(r, 250));
    rejoined = (await balancerStatus().catch(() => ({})))[name] ?? null;
  }
  if (rejoined !== 'UP') errors.push(`${name} did not rejoin (balancer says ${rejoined})`);
}

const problems = await checkRecords(userIds.sort());
const sorted = [...latencies].sort((a, b) => a - b);
const result = {
  installations,
  parts,
  concurrency,
  instances: pidsOf().length,
  seconds: Number(seconds.toFixed(2)),
  sendsPerSecond: Math.round(latencies.length / seconds),
  p50ms: Number(percentile(sorted, 50).toFixed(1)),
  p95ms: Number(percentile(sorted, 95).toFixed(1)),
  p99ms: Number(percentile(sorted, 99).toFixed(1)),
  serverPeakMiB: Math.round(peakKiB / 1024),
  failedInstallations: errors.length,
  recordProblems: problems.length,
  killedAtSend: killed?.atSend ?? null,
};
if (args.json) writeFileSync(args.json, JSON.stringify(result) + '\n');
if (!args.quiet) {
  console.log(
    `load: ${installations} installations x ${parts} parts, ${concurrency} at a time, ` +
      `${result.instances} instance(s): ${result.seconds} s, ${result.sendsPerSecond} sends/s, ` +
      `p50 ${result.p50ms} ms, p95 ${result.p95ms} ms, p99 ${result.p99ms} ms, ` +
      `server memory ${result.serverPeakMiB} MiB`,
  );
}
for (const e of [...errors, ...problems].slice(0, 10)) console.error(`load: ${e}`);
if (errors.length || problems.length) {
  console.error(`load: ${errors.length} installations failed, ${problems.length} records wrong`);
  process.exit(1);
}
console.log(`load: every installation has one record with its ${parts} parts in order`);
