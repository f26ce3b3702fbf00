// Prints "ok" once the Parse Server at the URL (argument 1) reports itself ready.
const url = process.argv[2];
const res = await fetch(`${url}/health`, { signal: AbortSignal.timeout(2000) });
const body = await res.json();
console.log(res.ok && body.status === 'ok' ? 'ok' : String(body.status));
