// Prints every play-log record of the local Parse Server, oldest first, one JSON line each.
// Argument 1: the server's configuration file (the master key, which stays on this machine).
import { readFileSync } from 'node:fs';

const config = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const url = new URL(`${config.serverURL}/classes/StageClear`);
url.searchParams.set('order', 'createdAt');
url.searchParams.set('limit', '1000');
const res = await fetch(url, {
  headers: { 'X-Parse-Application-Id': config.appId, 'X-Parse-Master-Key': config.masterKey },
  signal: AbortSignal.timeout(10000),
});
const body = await res.json();
if (!res.ok) {
  console.error(`records: HTTP ${res.status} ${body.error ?? ''}`);
  process.exit(1);
}
for (const { UserId, Stage, Shop, updatedAt } of body.results)
  console.log(JSON.stringify({ UserId, Stage, Shop, updatedAt }));
