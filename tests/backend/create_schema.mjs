// Creates (or brings up to date) the play-log class on the local Parse Server: three text
// fields, an index on "UserId", and class-level permissions that let a client with the client
// key create, find and update records but never delete them, read one by id, count them or add
// fields. Argument 1: the server's configuration file (it holds the master key, which stays here).
import { readFileSync } from 'node:fs';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const className = 'StageClear';
const headers = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Master-Key': config.masterKey,
  'Content-Type': 'application/json',
};
const classLevelPermissions = {
  find: { '*': true },
  create: { '*': true },
  update: { '*': true },
  get: {},
  count: {},
  delete: {},
  addField: {},
  protectedFields: {},
};
const url = `${config.serverURL}/schemas/${className}`;

async function call(method, body) {
  const res = await fetch(url, {
    method,
    headers,
    body: body && JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  return { status: res.status, body: await res.json() };
}

const existing = await call('GET');
let result;
if (existing.status === 200) {
  result = await call('PUT', { className, classLevelPermissions });
} else {
  result = await call('POST', {
    className,
    fields: { UserId: { type: 'String' }, Stage: { type: 'String' }, Shop: { type: 'String' } },
    indexes: { UserId_1: { UserId: 1 } },
    classLevelPermissions,
  });
}
if (result.status !== 200) {
  console.error(`schema ${className}: HTTP ${result.status} ${JSON.stringify(result.body)}`);
  process.exit(1);
}
