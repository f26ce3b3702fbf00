// Adds the indexes the play log's own queries need beyond what Parse Server makes by itself: every
// request of a signed-in installation looks its session up by token, which is otherwise a scan of
// every session. ("UserId" on StageClear comes with the class; anonymous ids are indexed by the
// server.) Argument 1: the server's configuration file (it holds the master key, which stays here).
import { readFileSync } from 'node:fs';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const headers = {
  'X-Parse-Application-Id': config.appId,
  'X-Parse-Master-Key': config.masterKey,
  'Content-Type': 'application/json',
};
const wanted = { _Session: { sessionToken_1: { sessionToken: 1 } } };

async function call(method, className, body) {
  const res = await fetch(`${config.serverURL}/schemas/${className}`, {
    method,
    headers,
    body: body && JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  return { status: res.status, body: await res.json() };
}

for (const [className, indexes] of Object.entries(wanted)) {
  const existing = await call('GET', className);
  // A class the server has not used yet (no session before the first login) is made with them.
  const classMissing = existing.status === 400 && existing.body.code === 103;
  if (existing.status !== 200 && !classMissing) {
    console.error(`indexes ${className}: HTTP ${existing.status} ${JSON.stringify(existing.body)}`);
    process.exit(1);
  }
  const missing = Object.fromEntries(
    Object.entries(indexes).filter(([name]) => !(existing.body.indexes ?? {})[name]),
  );
  if (Object.keys(missing).length === 0) continue;
  const result = await call(classMissing ? 'POST' : 'PUT', className, { className, indexes: missing });
  if (result.status !== 200) {
    console.error(`indexes ${className}: HTTP ${result.status} ${JSON.stringify(result.body)}`);
    process.exit(1);
  }
}
