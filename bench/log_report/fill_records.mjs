// Fills the local Parse Server with N play-log records shaped like the game's: each a random
// installation's history of first clears and give-ups (cut to its last 500 characters as the
// game cuts it) and, for some, a shop snapshot. Seeded, so a count gives the same records.
// Bounded: batches of 500 records, four batches at a time with eight requests each, and it
// stops after ten minutes whatever is left.
// Arguments: the server's configuration file (the master key stays on this machine), N.
import { readFileSync } from 'node:fs';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const total = Number(process.argv[3] ?? 100000);
if (!Number.isInteger(total) || total < 1 || total > 1000000) {
  console.error('fill: N must be between 1 and 1000000');
  process.exit(2);
}
const BATCH = 500;
const PARALLEL = 4;
const PARALLEL_IN_BATCH = 8;
const deadline = Date.now() + 10 * 60 * 1000;

// mulberry32: small, seedable, and even in its low bits.
let seed = 12345;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (n) => Math.floor(random() * n);

const MODES = [['M', 825], ['B', 53], ['S', 379]];
function record(i) {
  const events = [];
  for (const [tag, stages] of MODES) {
    if (tag !== 'M' && random() < 0.5) continue;
    // How far this installation got: most stop early, a few play on far.
    const reach = Math.min(stages, 1 + Math.floor(Math.pow(random(), 3) * stages));
    for (let s = 0; s < reach; s++) {
      const giveUps = random() < 0.1 + 0.3 * (s / stages) ? 1 + pick(2) : 0;
      for (let g = 0; g < giveUps; g++) events.push(`${tag}${random() < 0.3 ? 'HG' : 'G'}${s}`);
      if (s < reach - 1 || random() < 0.5) events.push(`${tag}${random() < 0.2 ? 'H' : 'C'}${s}`);
    }
  }
  let stage = events.join(',');
  if (stage.length > 500) stage = stage.slice(stage.length - 500);
  let shop = '';
  if (random() < 0.4) {
    const owned = [0];
    for (let b = 1; b < 13; b++) if (random() < 0.15) owned.push(b);
    shop = `T${pick(60) * 10}S${owned[pick(owned.length)]}H${owned.map((b) => `${b},`).join('')}`;
  }
  return { UserId: (0x10000000 + i).toString(16).slice(-8), Stage: stage, Shop: shop };
}

async function send(from, to) {
  const records = [];
  for (let i = from; i < to; i++) records.push(record(i));
  // One request per record (this server's batch route fails), a few of them at a time.
  for (let at = 0; at < records.length; at += PARALLEL_IN_BATCH) {
    await Promise.all(records.slice(at, at + PARALLEL_IN_BATCH).map(async (body) => {
      const res = await fetch(`${config.serverURL}/classes/StageClear`, {
        method: 'POST',
        headers: {
          'X-Parse-Application-Id': config.appId,
          'X-Parse-Master-Key': config.masterKey,
          'Content-Type': 'application/json',
        },
        body: JSON.stringify(body),
        signal: AbortSignal.timeout(30000),
      });
      if (!res.ok) throw new Error(`record at ${from}: HTTP ${res.status} ${(await res.text()).slice(0, 200)}`);
      await res.arrayBuffer();
    }));
  }
}

// Each batch's records are drawn as soon as a worker takes it, before any wait, so the draws
// follow the batch order whatever the timing.
const batches = [];
for (let from = 0; from < total; from += BATCH) batches.push([from, Math.min(total, from + BATCH)]);
let next = 0;
let done = 0;
const started = Date.now();
async function worker() {
  while (next < batches.length) {
    if (Date.now() > deadline) throw new Error(`stopped after ten minutes with ${done} records`);
    const [from, to] = batches[next++];
    await send(from, to);
    done += to - from;
    if (done % 10000 < BATCH) console.error(`fill: ${done} of ${total} records`);
  }
}
await Promise.all(Array.from({ length: PARALLEL }, worker));
console.error(`fill: ${total} records in ${((Date.now() - started) / 1000).toFixed(1)} s`);
