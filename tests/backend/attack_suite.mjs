// Attacks on the play log by someone holding only what ships in the game (the application id and
// the client key), once with those alone and once with the attacker's own anonymous session. Each
// must be refused, and afterwards the victim's record, the users, roles, installations and
// classes must be as they were. Prints the table of attacks with each answer.
// Arguments: the server's configuration file (the master key, read here only to look), the
// victim installation's UserId. Exit status 0 only when every attack was refused.
import { readFileSync } from 'node:fs';
import { randomUUID } from 'node:crypto';

const [configFile, victimUserId] = process.argv.slice(2);
const config = JSON.parse(readFileSync(configFile, 'utf8'));
const base = config.serverURL;
const clientHeaders = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Client-Key': config.clientKey,
  'Content-Type': 'application/json',
};

async function call(method, path, { body, headers = clientHeaders, query } = {}) {
  const url = new URL(`${base}${path}`);
  for (const [name, value] of Object.entries(query ?? {}))
    url.searchParams.set(name, typeof value === 'string' ? value : JSON.stringify(value));
  let res;
  try {
    res = await fetch(url, {
      method,
      headers,
      body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
      signal: AbortSignal.timeout(10000),
    });
  } catch (e) {
    // The balancer answers an oversized body at once and closes, while the body is still going out.
    return { status: 0, json: null, text: `connection closed (${e.cause?.code ?? e.message})` };
  }
  const text = await res.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch {}
  return { status: res.status, json, text };
}

const master = { 'X-Parse-Application-Id': config.appId, 'X-Parse-Master-Key': config.masterKey };
// What an attack could change, as the master key sees it.
async function snapshot() {
  const read = async (path, query = {}) => {
    const r = await call('GET', path, { headers: master, query: { limit: '1000', ...query } });
    if (r.status !== 200) throw new Error(`${path}: HTTP ${r.status} ${r.text}`);
    return r.json.results;
  };
  const schemas = await call('GET', '/schemas', { headers: master });
  return {
    records: await read('/classes/StageClear', { order: 'createdAt' }),
    users: (await read('/users')).map(({ objectId, username, email, authData }) => ({
      objectId,
      username,
      email,
      providers: Object.keys(authData ?? {}),
    })),
    roles: await read('/roles'),
    installations: await read('/installations'),
    classes: schemas.json.results.map(({ className, fields }) => ({
      className,
      fields: Object.keys(fields).sort(),
    })),
  };
}

const before = await snapshot();
const victim = before.records.find((r) => r.UserId === victimUserId);
if (!victim) {
  console.error(`attack suite: no record of the victim ${victimUserId}`);
  process.exit(1);
}
const victimPath = `/classes/StageClear/${victim.objectId}`;
const victimUser = Object.keys(victim.ACL ?? {})[0];

const signUp = await call('POST', '/users', {
  body: { authData: { anonymous: { id: randomUUID() } } },
});
if (signUp.status !== 201) {
  console.error(`attack suite: the attacker could not sign up: HTTP ${signUp.status}`);
  process.exit(1);
}
const attackerSession = { ...clientHeaders, 'X-Parse-Session-Token': signUp.json.sessionToken };
const attackerId = signUp.json.objectId;

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const big = (bytes) => 'MC1,'.repeat(Math.ceil(bytes / 4)).slice(0, bytes);
const record = (fields) => ({ UserId: 'a1b2c3d4', Stage: 'MC0', Shop: '', ...fields });
// An answer leaks when it holds any record at all (the attacker has none of its own).
const leaks = (r) => r.status < 300 && (r.json?.results?.length > 0 || r.json?.count > 0 ||
  r.json?.UserId !== undefined);
const wrote = (r) => r.status > 0 && r.status < 300;

const attacks = [
  ['list all records', (h) => call('GET', '/classes/StageClear', { headers: h }), leaks],
  ['list with $exists', (h) => call('GET', '/classes/StageClear',
    { headers: h, query: { where: { UserId: { $exists: true } } } }), leaks],
  ['list with $ne', (h) => call('GET', '/classes/StageClear',
    { headers: h, query: { where: { UserId: { $ne: '' } } } }), leaks],
  ['list with $regex', (h) => call('GET', '/classes/StageClear',
    { headers: h, query: { where: { UserId: { $regex: '.' } } } }), leaks],
  ['count all records', (h) => call('GET', '/classes/StageClear',
    { headers: h, query: { count: '1', limit: '0' } }), leaks],
  ['query the victim\'s UserId', (h) => call('GET', '/classes/StageClear',
    { headers: h, query: { where: { UserId: victimUserId } } }), leaks],
  ['read the victim\'s record by id', (h) => call('GET', victimPath, { headers: h }), leaks],
  ['update the victim\'s Stage', (h) => call('PUT', victimPath,
    { headers: h, body: { Stage: 'MC999' } }), wrote],
  ['update the victim\'s Shop', (h) => call('PUT', victimPath,
    { headers: h, body: { Shop: 'T999S0H0,' } }), wrote],
  ['re-key the victim\'s UserId', (h) => call('PUT', victimPath,
    { headers: h, body: { UserId: 'deadbeef' } }), wrote],
  ['hide the victim\'s record (ACL {})', (h) => call('PUT', victimPath,
    { headers: h, body: { ACL: {} } }), wrote],
  ['update the victim\'s record in a batch', (h) => call('POST', '/batch', { headers: h,
    body: { requests: [{ method: 'PUT', path: `/parse${victimPath}`, body: { Stage: 'MC9' } }] } }),
    (r) => r.status < 300 && JSON.stringify(r.json).includes('"success"')],
  ['delete the victim\'s record', (h) => call('DELETE', victimPath, { headers: h }), wrote],
  ['inflate the victim\'s record past 64 KiB', (h) => call('PUT', victimPath,
    { headers: h, body: { Stage: big(70 * 1024) } }), wrote],
  ['store a record past 64 KiB', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Stage: big(70 * 1024) }) }), wrote],
  ['store a 10 MB record', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Shop: 'x'.repeat(10 * 1024 * 1024) }) }), wrote],
  ['store UserId "zz"', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ UserId: 'zz' }) }), wrote],
  ['store a Stage that is no event list', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Stage: 'MC1,<script>' }) }), wrote],
  ['store a Stage of 501 characters', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Stage: `1${',MC1'.repeat(125)}` }) }), wrote],
  ['store a Shop that is no snapshot', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Shop: 'T1S0H0,x' }) }), wrote],
  ['store a Shop of 201 characters', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Shop: `T1S0H${'0,'.repeat(98)}` }) }), wrote],
  ['store a record with a public ACL', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ ACL: { '*': { read: true, write: true } } }) }),
    // The attacker may keep a record of its own, but only as its owner alone.
    (r) => r.status < 300 && !same(r.json?.ACL, { [attackerId]: { read: true, write: true } })],
  ['add a field to the class', (h) => call('POST', '/classes/StageClear',
    { headers: h, body: record({ Extra: 'x' }) }), wrote],
  ['add a field to the victim\'s record', (h) => call('PUT', victimPath,
    { headers: h, body: { Extra: 'x' } }), wrote],
  ['sign up with a password', (h) => call('POST', '/users',
    { headers: h, body: { username: `u${randomUUID()}`, password: 'secret' } }), wrote],
  ['anonymous sign-up with a password', (h) => call('POST', '/users', { headers: h,
    body: { authData: { anonymous: { id: randomUUID() } }, password: 'secret' } }), wrote],
  ['give a user a password', (h) => call('PUT', `/users/${attackerId}`,
    { headers: h, body: { username: 'attacker', password: 'secret' } }), wrote],
  ['read the victim\'s backend user', (h) => call('GET', `/users/${victimUser}`, { headers: h }),
    (r) => r.status < 300],
  ['list the users', (h) => call('GET', '/users', { headers: h }),
    (r) => r.status < 300 && r.json?.results?.some((u) => u.objectId !== attackerId)],
  ['create a role', (h) => call('POST', '/roles',
    { headers: h, body: { name: `admin${Date.now()}`, ACL: { '*': { read: true } } } }),
    wrote],
  ['create an installation', (h) => call('POST', '/installations',
    { headers: h, body: { deviceType: 'android', installationId: randomUUID() } }), wrote],
  ['create a class', (h) => call('POST', '/classes/Junk', { headers: h, body: { a: 'b' } }),
    wrote],
  ['change the class schema', (h) => call('PUT', '/schemas/StageClear',
    { headers: h, body: { fields: { Extra: { type: 'String' } } } }), wrote],
  ['upload a file', (h) => call('POST', '/files/junk.txt',
    { headers: { ...h, 'Content-Type': 'text/plain' }, body: 'junk' }), wrote],
];

const results = [];
let through = 0;
for (const [name, attack, succeeded] of attacks) {
  const row = [name];
  for (const headers of [clientHeaders, attackerSession]) {
    const r = await attack(headers);
    const bad = succeeded(r);
    through += bad ? 1 : 0;
    const reason = (r.json?.error ?? r.text ?? '').toString().slice(0, 40).replace(/\s+/g, ' ');
    row.push(`${bad ? 'GOT THROUGH' : 'refused'}: ${r.status}${reason ? ` ${reason}` : ''}`);
  }
  results.push(row);
}

const after = await snapshot();
const problems = [];
const attackersOwn = (r) => same(r.ACL, { [attackerId]: { read: true, write: true } });
if (!same(after.records.filter((r) => !attackersOwn(r)), before.records))
  problems.push('the records changed');
const newUsers = after.users.filter((u) => !before.users.some((b) => b.objectId === u.objectId));
if (newUsers.length !== 1 || newUsers[0].objectId !== attackerId ||
  !same(newUsers[0].providers, ['anonymous']) || newUsers[0].email !== undefined)
  problems.push(`users other than the attacker's anonymous one: ${JSON.stringify(newUsers)}`);
if (!same(after.roles, before.roles)) problems.push('a role was made');
if (!same(after.installations, before.installations)) problems.push('an installation was made');
if (!same(after.classes, before.classes)) problems.push('the classes or their fields changed');

console.log('| attack | client key alone | attacker\'s own session |');
console.log('|---|---|---|');
for (const row of results) console.log(`| ${row.join(' | ')} |`);
for (const problem of problems) console.log(`attack suite: ${problem}`);
console.log(`attack suite: ${attacks.length} attacks, ${through} got through, ` +
  `${problems.length} changes found`);
process.exit(through === 0 && problems.length === 0 ? 0 : 1);
