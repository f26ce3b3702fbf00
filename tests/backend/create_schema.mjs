// Creates (or brings up to date) the play-log class on the local Parse Server and closes what a
// client must not reach. "StageClear": three text fields, an index on "UserId", and class-level
// permissions that let a signed-in client create, find and update (its own, by the records' ACL)
// but never delete, read one by id, count or add fields. Users can only be created (the anonymous
// sign-up; cloud.js refuses every other kind); roles and installations are closed to clients.
// Argument 1: the server's configuration file (it holds the master key, which stays here).
import { readFileSync } from 'node:fs';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const headers = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Master-Key': config.masterKey,
  'Content-Type': 'application/json',
};
const closed = {
  find: {},
  get: {},
  count: {},
  create: {},
  update: {},
  delete: {},
  addField: {},
  protectedFields: {},
};
const signedIn = { requiresAuthentication: true };
const classes = {
  StageClear: {
    fields: { UserId: { type: 'String' }, Stage: { type: 'String' }, Shop: { type: 'String' } },
    indexes: { UserId_1: { UserId: 1 } },
    classLevelPermissions: { ...closed, find: signedIn, create: signedIn, update: signedIn },
  },
  _User: { classLevelPermissions: { ...closed, create: { '*': true } } },
  _Role: { classLevelPermissions: closed },
  _Installation: { classLevelPermissions: closed },
};

async function call(className, method, body) {
  const res = await fetch(`${config.serverURL}/schemas/${className}`, {
    method,
    headers,
    body: body && JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  return { status: res.status, body: await res.json() };
}

for (const [className, { fields, indexes, classLevelPermissions }] of Object.entries(classes)) {
  const existing = await call(className, 'GET');
  const result =
    existing.status === 200
      ? await call(className, 'PUT', { className, classLevelPermissions })
      : await call(className, 'POST', { className, fields, indexes, classLevelPermissions });
  if (result.status !== 200) {
    console.error(`schema ${className}: HTTP ${result.status} ${JSON.stringify(result.body)}`);
    process.exit(1);
  }
}
