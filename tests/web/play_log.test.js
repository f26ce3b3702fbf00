// The play log from the page, against a real local backend (scripts/backend.sh in a temporary
// folder, started once for this file): a player clears 6x6 stage 1 by touch, gives up on stage 2
// and buys a background, and the record holds "MC0", then "MC0,MG1", then the shop snapshot, each
// the same as the desktop tool's record after the same play (one table). A second page gives up
// while the browser is offline (no request, no error, the part dropped), then logs for itself,
// and its own session cannot read the first page's record. Run by scripts/test-web.sh.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFile } = require('node:child_process');
const { promisify } = require('node:util');
const { test, before, after } = require('node:test');
const { chromium } = require('playwright-core');
const game = require('./game_page');

const ROOT = path.join(__dirname, '..', '..');
const PAGE_DIR = process.env.PAIRPATH_WEB_PAGE;
const SHOTS = process.env.PAIRPATH_WEB_SHOTS;
const CHROMIUM = process.env.PAIRPATH_CHROMIUM;
const DEV = path.join(ROOT, 'build', 'release', 'tools', 'pairpath-dev', 'pairpath-dev');
const { CHROMIUM_ARGS } = game;
const PHONE = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true };
const LIMIT = 300000;
const run = promisify(execFile);

let work;
let pageServer;
let address;
let backend;
let browser;

// The page folder as built, with this test's own backend.json beside it.
function pageFolder(settings) {
  const dir = path.join(work, 'page');
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(PAGE_DIR)) {
    if (f !== 'backend.json') fs.symlinkSync(path.join(PAGE_DIR, f), path.join(dir, f));
  }
  fs.writeFileSync(path.join(dir, 'backend.json'), JSON.stringify(settings));
  return dir;
}

// The page's port is known only once its server runs, and the backend allows that origin alone.
async function startBackend(origin) {
  const dir = path.join(work, 'backend');
  const { stdout } = await run('bash', [path.join(ROOT, 'scripts', 'backend.sh'), 'start', dir], {
    env: { ...process.env, PAIRPATH_BACKEND_ALLOW_ORIGIN: origin },
    timeout: 180000,
  });
  const env = {};
  for (const m of stdout.matchAll(/^export (PAIRPATH_BACKEND_\w+)=(.*)$/gm)) env[m[1]] = m[2];
  assert.ok(env.PAIRPATH_BACKEND_ENDPOINT, 'backend.sh start printed the settings');
  return { dir, env };
}

before(async () => {
  assert.ok(PAGE_DIR && SHOTS && CHROMIUM, 'run through scripts/test-web.sh');
  fs.mkdirSync(SHOTS, { recursive: true });
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'pairpath-play-log-'));
  // Loopback folders the servers' own user can enter (backend.sh runs them as nobody under root).
  fs.chmodSync(work, 0o755);
  const dir = pageFolder({});
  pageServer = await game.servePage(dir);
  address = pageServer.address;
  backend = await startBackend(new URL(address).origin);
  fs.writeFileSync(path.join(dir, 'backend.json'), JSON.stringify(backend.env));
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  if (pageServer) await pageServer.stop();
  if (backend) await run('bash', [path.join(ROOT, 'scripts', 'backend.sh'), 'stop', backend.dir]);
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// Every record on the backend (read with the master key, which stays with backend.sh).
async function records() {
  const { stdout } = await run('bash', [path.join(ROOT, 'scripts', 'backend.sh'), 'records', backend.dir]);
  return stdout
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line));
}

async function recordsOf(userId) {
  return (await records()).filter((r) => r.UserId === userId);
}

// Waits until the user's one record satisfies `ready`; fails with what the backend holds.
async function waitRecord(userId, ready) {
  const until = Date.now() + 20000;
  let found = [];
  while (Date.now() < until) {
    found = await recordsOf(userId);
    if (found.length === 1 && ready(found[0])) return found[0];
    await new Promise((r) => setTimeout(r, 300));
  }
  assert.fail(`the record of ${userId} did not arrive: ${JSON.stringify(found)}`);
}

// The requests a page makes to the backend, as the browser sends them.
function watchBackend(page) {
  const seen = [];
  page.on('request', (r) => {
    if (!r.url().startsWith(backend.env.PAIRPATH_BACKEND_ENDPOINT)) return;
    if (r.method() === 'OPTIONS') return;
    const url = new URL(r.url());
    seen.push({
      what: r.method() + ' ' + url.pathname.replace(/^\/parse/, ''),
      headers: r.headers(),
      body: r.postData(),
    });
  });
  return seen;
}

async function tapWhenShown(page, nodePath) {
  await game.touch(page, nodePath);
}

async function shotOnFailure(page, name, work) {
  try {
    return await work();
  } catch (e) {
    await page.screenshot({ path: path.join(SHOTS, 'play-log-failed-' + name + '.png') }).catch(() => {});
    throw e;
  }
}

// Our own full-screen advert, which may follow a clear.
const ADVERT_CLOSE = 'MainManager/Adverts/Interstitial/Card/Close';

// Taps through whatever a clear shows (the review question, the reward, an advert) until `want`
// can be tapped, then taps it.
async function tapPast(page, panels, want) {
  const until = Date.now() + 30000;
  while (Date.now() < until) {
    for (const p of [want, ADVERT_CLOSE, ...panels]) {
      if (await game.probe(page, 'pairpath_tappable', [p])) {
        await game.touch(page, p);
        if (p === want) return;
        await page.waitForTimeout(400);
      }
    }
    await page.waitForTimeout(200);
  }
  assert.fail(`${want} never became tappable`);
}

async function openModeList(page) {
  await page.goto(address);
  await game.waitForTitle(page);
  await tapWhenShown(page, 'Canvas/Start');
  await game.waitForScene(page, 'StageTypeSelect');
  await tapWhenShown(page, 'Canvas/Modes/Mode0');
  await game.waitForScene(page, 'StageSelect');
}

// The stored answer of 6x6 stage `n` (1-based): its pairs in clear order, [[y, x], [y, x]].
function storedAnswer(n) {
  const text = fs.readFileSync(path.join(ROOT, 'content', 'AnswerDataM.txt'), 'utf8');
  return text
    .split(/\r?\n/)[n - 1]
    .split('@')
    .map((piece) => JSON.parse(piece))
    .map((p) => [
      [p.origin.y, p.origin.x],
      [p.target.y, p.target.x],
    ]);
}

// Taps both tiles of a pair with a finger (resting about 0.2 s of game time after each tap) and
// waits until they have gone from the board.
async function touchPair(page, pair) {
  const paths = [];
  for (const at of pair) {
    paths.push(
      await game.waitInPage(
        page,
        ([y, x]) =>
          window.Module && Module.calledRun && Module.ccall('pairpath_tile', 'string', ['number', 'number'], [y, x]),
        at,
      ),
    );
  }
  for (const p of paths) {
    await game.touch(page, p);
    await game.waitFrames(page, 6);
  }
  await game.waitInPage(
    page,
    (both) => both.every((p) => !Module.ccall('pairpath_tappable', 'string', ['string'], [p])),
    paths,
  );
}

// Until the board takes taps, closing the how-to-play box of a first game.
async function waitBoard(page) {
  const until = Date.now() + 30000;
  while (Date.now() < until) {
    if (await game.probe(page, 'pairpath_tappable', ['Canvas/Controls/Normal/GiveUp'])) break;
    if (await game.probe(page, 'pairpath_tappable', ['Canvas/Help/Box/Close'])) {
      await game.touch(page, 'Canvas/Help/Box/Close');
    }
    await page.waitForTimeout(200);
  }
  await game.waitTappable(page, 'Canvas/Controls/Normal/GiveUp');
  await game.waitFrames(page, 15);
}

// From the screen before (`next`: the control that opens the stage), plays stage `n` to its clear
// by touch.
async function clearStage(page, next, n) {
  await tapPast(page, ['Canvas/Reward/Close'], next);
  await waitBoard(page);
  for (const pair of storedAnswer(n)) await touchPair(page, pair);
}

async function giveUp(page) {
  await waitBoard(page);
  await tapPast(page, [], 'Canvas/Controls/Normal/GiveUp');
  await tapWhenShown(page, 'Canvas/GiveUpDialog/Box/Yes');
  await game.waitTappable(page, 'Canvas/Controls/AnswerMode/Search');
}

// The shop snapshot the game's rules give for the page's stored settings.
async function expectedSnapshot(page) {
  const int = async (key) => Number((await game.probe(page, 'pairpath_setting', [key])) || 0);
  let snapshot = `T${await int('HaveTicketSave')}S${await int('SelectHaveBackGroundSave')}H`;
  for (let id = 0; id < 64; ++id) if ((await int('HaveBackGroundSave' + id)) === 1) snapshot += id + ',';
  return snapshot;
}

// The desktop tool sends the same part as the installation in `dataDir`; its record as printed.
async function desktopSend(dataDir, args) {
  const { stdout } = await run(DEV, ['send-log', ...args, '--data-dir', dataDir], {
    env: { ...process.env, ...backend.env },
    timeout: 60000,
  });
  return JSON.parse(stdout.trim().split('\n').pop());
}

test('the page keeps the same play-log record as the desktop game', { timeout: LIMIT }, async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const errors = game.watchErrors(page);
  const sent = watchBackend(page);
  const desktop = fs.mkdtempSync(path.join(work, 'desktop-'));
  const shot = (name) => page.screenshot({ path: path.join(SHOTS, 'play-log-' + name + '.png') });
  let userId = null;
  try {
    await openModeList(page);
    // Each row: what the player does on the page, then the same part sent by the desktop tool.
    const table = [
      {
        play: 'clears 6x6 stage 1 by touch',
        onPage: () => clearStage(page, 'Canvas/Grid/Button0', 1),
        desktop: () => ['MC0'],
        stage: 'MC0',
      },
      {
        play: 'gives up on stage 2',
        onPage: async () => {
          await tapPast(page, ['Canvas/ReviewDialog/Box/Close', 'Canvas/Reward/Close'], 'Canvas/ClearBanner/Next');
          await giveUp(page);
        },
        desktop: () => ['MG1'],
        stage: 'MC0,MG1',
      },
      {
        play: 'clears stage 3',
        onPage: () => clearStage(page, 'Canvas/Controls/AnswerMode/Next', 3),
        desktop: () => ['MC2'],
        stage: 'MC0,MG1,MC2',
      },
      {
        play: 'clears stage 4',
        onPage: () => clearStage(page, 'Canvas/ClearBanner/Next', 4),
        desktop: () => ['MC3'],
        stage: 'MC0,MG1,MC2,MC3',
      },
      {
        play: 'buys a background and leaves the shop',
        onPage: async () => {
          await tapPast(page, ['Canvas/Reward/Close'], 'Canvas/ClearBanner/List');
          await game.waitForScene(page, 'StageSelect');
          await tapPast(page, [], 'Canvas/Back');
          await game.waitForScene(page, 'StageTypeSelect');
          await tapPast(page, [], 'Canvas/Shop');
          await game.waitForScene(page, 'Shop');
          const tickets = Number(await game.probe(page, 'pairpath_setting', ['HaveTicketSave']));
          assert.ok(tickets >= 30, `three clears earn background 1 (30 tickets), have ${tickets}`);
          await tapWhenShown(page, 'Canvas/List/Entry1/Buy');
          await tapWhenShown(page, 'Canvas/BuyEnd/Panel/Close');
          await shot('shop-bought');
          await tapWhenShown(page, 'Canvas/Back');
          await game.waitForScene(page, 'StageTypeSelect');
        },
        desktop: (snapshot) => [snapshot, '--shop', '--replace'],
        stage: 'MC0,MG1,MC2,MC3',
        shop: true,
      },
    ];
    for (const row of table) {
      const before = sent.length;
      await shotOnFailure(page, 'row' + table.indexOf(row), row.onPage);
      const snapshot = await expectedSnapshot(page);
      if (userId === null) await waitRecordCreated();
      const want = { Stage: row.stage, Shop: row.shop ? snapshot : '' };
      const mine = await waitRecord(userId, (r) => r.Stage === want.Stage && r.Shop === want.Shop);
      const theirs = await desktopSend(desktop, row.desktop(snapshot));
      assert.deepEqual(
        { Stage: mine.Stage, Shop: mine.Shop },
        { Stage: theirs.Stage, Shop: theirs.Shop },
        `after the player ${row.play}, the page's record and the desktop's are the same`,
      );
      console.log(`play-log: ${row.play}: ${sent.slice(before).map((s) => s.what).join(', ')}`);
    }
    assert.equal((await recordsOf(userId)).length, 1, 'one record per installation');
    // The first part made the record without a query; every later part found it first. Every
    // request carries the keys in headers, and every one after the sign-in the session.
    const update = 'PUT /classes/StageClear/' + (sent[3] ? sent[3].what.split('/').pop() : '?');
    const later = table.slice(1).flatMap(() => ['GET /classes/StageClear', update]);
    assert.deepEqual(
      sent.map((s) => s.what),
      ['POST /users', 'POST /classes/StageClear', ...later],
    );
    for (const [i, s] of sent.entries()) {
      assert.equal(s.headers['x-parse-application-id'], backend.env.PAIRPATH_BACKEND_APP_ID);
      assert.equal(s.headers['x-parse-client-key'], backend.env.PAIRPATH_BACKEND_CLIENT_KEY);
      assert.equal(Boolean(s.headers['x-parse-session-token']), i > 0, s.what);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }

  async function waitRecordCreated() {
    const create = await waitFor(() => sent.find((s) => s.what === 'POST /classes/StageClear'));
    userId = JSON.parse(create.body).UserId;
    assert.match(userId, /^[0-9a-f]{8}$/);
  }
});

test('offline the page drops a part quietly; another page cannot read the first record', { timeout: LIMIT }, async () => {
  const owner = (await records()).find((r) => r.Stage.startsWith('MC0'));
  assert.ok(owner, 'the first test left its record');
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const errors = game.watchErrors(page);
  const sent = watchBackend(page);
  try {
    await openModeList(page);
    await tapWhenShown(page, 'Canvas/Grid/Button0');
    await game.waitForScene(page, 'Game');
    // The browser's own offline state: navigator.onLine is false and no request can leave.
    await context.setOffline(true);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    const countBefore = (await records()).length;
    await giveUp(page);
    await page.waitForTimeout(2000);
    await page.screenshot({ path: path.join(SHOTS, 'play-log-offline-give-up.png') });
    assert.deepEqual(sent.map((s) => s.what), [], 'no request while offline');
    assert.equal((await records()).length, countBefore);
    await context.setOffline(false);

    // Online again: the next part is the installation's first (the dropped one is not resent).
    await tapWhenShown(page, 'Canvas/Controls/AnswerMode/Next');
    await giveUp(page);
    const create = await waitFor(() => sent.find((s) => s.what === 'POST /classes/StageClear'));
    const secondId = JSON.parse(create.body).UserId;
    const second = await waitRecord(secondId, (r) => r.Stage === 'MG1');
    assert.equal(second.Shop, '');
    assert.notEqual(secondId, owner.UserId);

    // With its own session the second page finds only its own record: not the first's by its
    // UserId, not in a listing, and not by the first record's object id.
    const session = create.headers['x-parse-session-token'];
    const reads = await page.evaluate(
      async ([endpoint, appId, clientKey, token, otherId]) => {
        const headers = {
          'X-Parse-Application-Id': appId,
          'X-Parse-Client-Key': clientKey,
          'X-Parse-Session-Token': token,
        };
        const get = async (query) => {
          const r = await fetch(endpoint + '/classes/StageClear' + query, { headers });
          return { status: r.status, body: await r.json() };
        };
        return {
          byUserId: await get('?where=' + encodeURIComponent(JSON.stringify({ UserId: otherId }))),
          listing: await get(''),
        };
      },
      [
        backend.env.PAIRPATH_BACKEND_ENDPOINT,
        backend.env.PAIRPATH_BACKEND_APP_ID,
        backend.env.PAIRPATH_BACKEND_CLIENT_KEY,
        session,
        owner.UserId,
      ],
    );
    assert.deepEqual(reads.byUserId, { status: 200, body: { results: [] } });
    assert.equal(reads.listing.status, 200);
    assert.deepEqual(reads.listing.body.results.map((r) => r.UserId), [secondId]);
    assert.equal((await recordsOf(owner.UserId))[0].Stage, owner.Stage, 'the first record is untouched');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

async function waitFor(find) {
  const until = Date.now() + 20000;
  while (Date.now() < until) {
    const found = find();
    if (found) return found;
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.fail('timed out');
}
