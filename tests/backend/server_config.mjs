// Writes the configuration Parse Server runs with: the installation's own keys, ports and
// database (argument 1, made once by scripts/backend.sh) and the play log's server rules below,
// which every start takes afresh. Argument 2: the file to write (mode 600, it holds the keys).
// The limit on writes per address is the balancer's (scripts/backend.sh), since each instance
// would count only what it sees itself. PAIRPATH_BACKEND_ALLOW_ORIGIN: the page origins whose
// scripts may call the server (CORS), comma-separated; the local page (scripts/web.sh on its
// default port) unless set.
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const [configFile, outFile] = process.argv.slice(2);
const config = JSON.parse(readFileSync(configFile, 'utf8'));

// Parse Server allows every origin unless told otherwise. Naming the game's own pages keeps other
// sites' scripts from writing to the play log through their visitors' browsers; it locks out no
// one else (the keys are in the page).
const allowOrigin = (process.env.PAIRPATH_BACKEND_ALLOW_ORIGIN || 'http://127.0.0.1:8080,http://localhost:8080')
  .split(',')
  .map((origin) => origin.trim())
  .filter(Boolean);
for (const origin of allowOrigin) {
  if (origin !== '*' && !/^https?:\/\/[^/?#*\s]+$/.test(origin)) {
    console.error(`PAIRPATH_BACKEND_ALLOW_ORIGIN: "${origin}" is not an origin such as https://play.example.org`);
    process.exit(1);
  }
}

const rules = {
  allowOrigin,
  // The game sends its key as X-Parse-Client-Key, which the server's CORS answer leaves out.
  allowHeaders: ['X-Parse-Client-Key'],
  cloud: fileURLToPath(new URL('./cloud.js', import.meta.url)),
  // A record part is a few hundred bytes; nothing a client sends needs more.
  maxUploadSize: '4kb',
  maxLimit: 20,
  allowClientClassCreation: false,
  allowExpiredAuthDataToken: false,
  enforcePrivateUsers: true,
  enableAnonymousUsers: true,
  fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
  requestComplexity: { allowRegex: false, batchRequestLimit: 5, queryDepth: 3, subqueryDepth: 1 },
  // A create or sign-up retried by the balancer after an instance died is let through once.
  idempotencyOptions: { paths: ['classes/StageClear$', 'users$'], ttl: 300 },
};

writeFileSync(outFile, `${JSON.stringify({ ...config, ...rules }, null, 2)}\n`, { mode: 0o600 });
