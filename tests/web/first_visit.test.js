// A first visit on a phone's line: the bytes the page downloads up to the title (per file, as
// sent), how long the title takes on two emulated networks, each mode's answers fetched when the
// mode is first used (and a clear message when that fails), and a Lighthouse audit on mobile
// emulation. Run by scripts/test-web.sh, like page.test.js.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { chromium } = require('playwright-core');
const game = require('./game_page');

const PAGE_DIR = process.env.PAIRPATH_WEB_PAGE;
const SHOTS = process.env.PAIRPATH_WEB_SHOTS;
const CHROMIUM = process.env.PAIRPATH_CHROMIUM;

const { CHROMIUM_ARGS } = game;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true };
const LIMIT = 240000;

// What a first visit may download before the title shows.
const FIRST_VISIT_BYTES = 1.2e6;
// Phone lines as CDP emulates them; the title targets are reported, the bytes are held.
const LINES = [
  { name: '9 Mbps / 60 ms', latency: 60, bitsPerSecond: 9e6, targetMs: 1500 },
  { name: '1.6 Mbps / 150 ms', latency: 150, bitsPerSecond: 1.6e6, targetMs: 6000 },
];

let server;
let address;
let browser;

before(async () => {
  assert.ok(PAGE_DIR && SHOTS && CHROMIUM, 'run through scripts/test-web.sh');
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await game.servePage(PAGE_DIR);
  address = server.address;
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// Every response of a page as the network brought it: file, status, coding, bytes on the wire.
async function watchNetwork(cdp) {
  const requests = new Map();
  await cdp.send('Network.enable');
  cdp.on('Network.responseReceived', (e) => {
    // The loader hands the runtime its script as a blob: no network.
    if (!e.response.url.startsWith('http')) return;
    const file = new URL(e.response.url).pathname.slice(1) || 'index.html';
    const coding = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'];
    requests.set(e.requestId, { file, status: e.response.status, coding: coding || '-', bytes: 0 });
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) {
      r.bytes = e.encodedDataLength;
      r.done = true;
    }
  });
  cdp.on('Network.loadingFailed', (e) => {
    const r = requests.get(e.requestId) || { file: '?', status: 0, coding: '-', bytes: 0 };
    r.failed = e.errorText;
    requests.set(e.requestId, r);
  });
  return () => [...requests.values()];
}

function emulate(cdp, line) {
  return cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: line ? line.latency : 0,
    downloadThroughput: line ? line.bitsPerSecond / 8 : -1,
    uploadThroughput: line ? line.bitsPerSecond / 8 : -1,
  });
}

// Opens the page in a fresh profile (nothing cached) and waits until the loading bar has gone
// because the title is drawn. The time is the page's, from the start of its navigation.
// `workers` false keeps the page's worker out, so every file comes over the line as the page asks
// for it (the worker fetches them all for offline play once the game runs, and serves them then).
async function firstVisit(line, { workers = true } = {}) {
  const context = await browser.newContext({
    ...PHONE,
    locale: 'en-US',
    serviceWorkers: workers ? 'allow' : 'block',
  });
  const page = await context.newPage();
  const errors = game.watchErrors(page);
  const cdp = await context.newCDPSession(page);
  const responses = await watchNetwork(cdp);
  await emulate(cdp, line);
  // The scene the game shows at the moment the loading bar goes.
  await page.addInitScript(() => {
    new MutationObserver((changes, observer) => {
      const bar = document.getElementById('loading');
      if (!bar || !bar.hidden) return;
      window.pairpathSceneAtBarGone = Module.ccall('pairpath_scene', 'string');
      observer.disconnect();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
  });
  await page.goto(address);
  const titleMs = await game.waitForTitle(page);
  const shownMs = await page.waitForFunction(
    () => {
      const mark = performance.getEntriesByName('pairpath-first-screen')[0];
      return mark && mark.startTime;
    },
    null,
    { timeout: 30000 },
  );
  const barGone = await shownMs.jsonValue();
  // Up to the title: what had arrived when the bar went.
  const files = responses();
  return { context, page, cdp, errors, titleMs, barGone, files, responses };
}

function byteTable(files) {
  return files
    .map((f) => `  ${f.file.padEnd(16)} ${String(f.status).padEnd(4)} ${f.coding.padEnd(5)} ${f.bytes}`)
    .join('\n');
}

test('a first visit downloads at most 1.2 MB up to the title, packed, with no answers yet', { timeout: LIMIT }, async () => {
  const visit = await firstVisit(null);
  try {
    const { files, page } = visit;
    const total = files.reduce((sum, f) => sum + f.bytes, 0);
    console.log(`measure: first visit up to the title, ${total} bytes on the wire:\n${byteTable(files)}`);
    assert.ok(total <= FIRST_VISIT_BYTES, `${total} bytes before the title`);
    assert.ok(files.every((f) => f.done && f.status === 200), byteTable(files));
    for (const big of ['pairpath.wasm', 'pairpath.js', 'pairpath.data']) {
      const f = files.find((x) => x.file === big);
      assert.ok(f, big + ' was loaded');
      assert.equal(f.coding, 'br', big + ' comes as brotli');
    }
    assert.ok(!files.some((f) => f.file.startsWith('AnswerData')), 'no answers before they are needed');
    // The bar goes with the title's first frame, not before.
    assert.equal(await page.evaluate(() => window.pairpathSceneAtBarGone), 'Title');
    assert.equal(await game.text(page, 'Canvas/Start/Label'), 'Start');
    assert.deepEqual(visit.errors, []);
  } finally {
    await visit.context.close();
  }
});

test('the title on emulated phone lines', { timeout: LIMIT }, async () => {
  for (const line of LINES) {
    const visit = await firstVisit(line);
    try {
      const total = visit.files.reduce((sum, f) => sum + f.bytes, 0);
      console.log(
        `measure: ${line.name}: title drawn ${visit.barGone.toFixed(0)} ms after the navigation ` +
          `started (target ${line.targetMs} ms), ${total} bytes`,
      );
      assert.deepEqual(visit.errors, []);
    } finally {
      await visit.context.close();
    }
  }
});

// A return visit on the slower line: the worker kept every file at the first visit, so the page
// comes from it and the network carries nothing of the game. The time is reported, the source held.
test('a return visit is served by the worker', { timeout: LIMIT }, async () => {
  const line = LINES[1];
  const visit = await firstVisit(line);
  try {
    const { page, cdp } = visit;
    await page.evaluate(() => navigator.serviceWorker.ready);
    const fromNetwork = [];
    cdp.on('Network.responseReceived', (e) => {
      if (e.response.url.startsWith('http') && !e.response.fromServiceWorker)
        fromNetwork.push(new URL(e.response.url).pathname.slice(1) || 'index.html');
    });
    await page.reload();
    await game.waitForTitle(page);
    const shown = await page.waitForFunction(
      () => {
        const mark = performance.getEntriesByName('pairpath-first-screen')[0];
        return mark && mark.startTime;
      },
      null,
      { timeout: 30000 },
    );
    const ms = await shown.jsonValue();
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    console.log(
      `measure: return visit on ${line.name}: title drawn ${ms.toFixed(0)} ms after the ` +
        `navigation started (target 500 ms); from the network: ${fromNetwork.join(', ') || 'nothing'}`,
    );
    assert.ok(controlled, 'the worker serves the return visit');
    for (const big of ['pairpath.wasm', 'pairpath.js', 'pairpath.data'])
      assert.ok(!fromNetwork.includes(big), `${big} came from the network again`);
    assert.deepEqual(visit.errors, []);
  } finally {
    await visit.context.close();
  }
});

// The stored answer's first pair, as the marks on the board show it.
function firstAnswerOrigin(mode) {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', 'content', `AnswerData${mode}.txt`), 'utf8');
  const pair = JSON.parse(text.split(/\r?\n/)[0].split('@')[0]);
  return [pair.origin.y, pair.origin.x];
}

// Until a node shows a text `want` accepts; that text.
async function waitText(page, nodePath, want) {
  const handle = await page.waitForFunction(
    ([p, source]) => {
      const t = Module.ccall('pairpath_text', 'string', ['string'], [p]);
      // eslint-disable-next-line no-new-func
      return new Function('return (' + source + ')')()(t) ? t : null;
    },
    [nodePath, want.toString()],
    { timeout: 30000 },
  );
  return handle.jsonValue();
}

async function tileNumber(page, [y, x]) {
  const tile = await page.waitForFunction(
    ([row, col]) => Module.ccall('pairpath_tile', 'string', ['number', 'number'], [row, col]),
    [y, x],
    { timeout: 30000 },
  );
  return (await tile.jsonValue()) + '/Body/Answer/Number';
}

// From the mode select into stage 1 of a mode, given up there, so it opens again in answer mode.
async function giveUpFirstStage(page, mode) {
  await game.click(page, `Canvas/Modes/Mode${mode}`);
  await game.waitForScene(page, 'StageSelect');
  await game.click(page, 'Canvas/Grid/Button0');
  await game.waitForScene(page, 'Game');
  const help = await Promise.race([
    game.waitTappable(page, 'Canvas/Help/Box/Close').then(() => true),
    game.waitTappable(page, 'Canvas/Controls/Normal/GiveUp').then(() => false),
  ]);
  if (help) await game.click(page, 'Canvas/Help/Box/Close');
  await game.click(page, 'Canvas/Controls/Normal/GiveUp');
  await game.click(page, 'Canvas/GiveUpDialog/Box/Yes');
}

test("each mode's answers come when the mode is first used; without a line the game says so", { timeout: LIMIT }, async () => {
  const visit = await firstVisit(null, { workers: false });
  const { page, context } = visit;
  try {
    await game.touch(page, 'Canvas/Start');
    await game.waitForScene(page, 'StageTypeSelect');
    // The 6x6 mode on a working line: its answers only, and the marks of the given-up stage.
    await giveUpFirstStage(page, 0);
    await waitText(page, await tileNumber(page, firstAnswerOrigin('M')), (t) => t === '1');
    const fetched = visit.responses().filter((f) => f.file.startsWith('AnswerData'));
    assert.deepEqual(fetched.map((f) => [f.file, f.status, f.coding]), [['AnswerDataM.txt', 200, 'br']]);
    await page.screenshot({ path: path.join(SHOTS, 'first-visit-answers.png') });
    // The page's first solvability search, on code the start-up has warmed.
    await game.click(page, 'Canvas/Controls/AnswerMode/Search');
    await game.waitTappable(page, 'Canvas/SearchResult/Box/Close');
    const searchMs = Number(await game.probe(page, 'pairpath_last_search_ms'));
    console.log(`measure: the page's first solvability search took ${searchMs.toFixed(1)} ms`);
    assert.ok(searchMs > 0);
    await game.click(page, 'Canvas/SearchResult/Box/Close');

    // The 8x8 mode with the line gone: the answer view says why it has no marks.
    await context.setOffline(true);
    await game.click(page, 'Canvas/Back');
    await game.waitForScene(page, 'StageSelect');
    await game.click(page, 'Canvas/Back');
    await game.waitForScene(page, 'StageTypeSelect');
    await giveUpFirstStage(page, 1);
    const said = await waitText(page, 'Canvas/SearchResult/Box/Plate/Text', (t) => t !== '');
    assert.match(said, /^The answers could not be loaded \(.+\)\.\nCheck the connection/);
    assert.ok(await game.waitTappable(page, 'Canvas/SearchResult/Box/Close'));
    await page.screenshot({ path: path.join(SHOTS, 'first-visit-answers-offline.png') });
    const origin = firstAnswerOrigin('B');
    assert.equal(await game.text(page, await tileNumber(page, origin)), '');

    // Back on line, the same stage opened again gets its marks.
    await context.setOffline(false);
    await game.click(page, 'Canvas/SearchResult/Box/Close');
    await game.click(page, 'Canvas/Back');
    await game.waitForScene(page, 'StageSelect');
    await game.click(page, 'Canvas/Grid/Button0');
    await game.waitForScene(page, 'Game');
    await waitText(page, await tileNumber(page, origin), (t) => t === '1');
    const failedOnce = visit.responses().filter((f) => f.file === 'AnswerDataB.txt');
    assert.ok(failedOnce.some((f) => f.status === 200), JSON.stringify(failedOnce));
    assert.ok(!visit.responses().some((f) => f.file === 'AnswerDataS.txt'), 'the block mode was never opened');
    assert.deepEqual(
      visit.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED|Failed to fetch/.test(e)),
      [],
    );
  } finally {
    await context.close();
  }
});

// Lighthouse's audit of the served page as a phone on its default mobile line and CPU (simulated
// 4x slower CPU, 150 ms / 1.6 Mbps), one run; the browser's own installability check beside it.
test('a Lighthouse audit on mobile emulation: the performance score, and whether it installs', { timeout: LIMIT }, async () => {
  const { default: lighthouse } = await import('lighthouse');
  const { launch } = await import('chrome-launcher');
  const flags = CHROMIUM_ARGS.concat(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []);
  const chrome = await launch({
    chromePath: CHROMIUM,
    chromeFlags: flags,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'pairpath-lighthouse-')),
  });
  let result;
  try {
    result = await lighthouse(address, {
      port: chrome.port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: ['performance'],
    });
  } finally {
    await chrome.kill();
  }
  const { lhr } = result;
  assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
  const audits = lhr.audits;
  const metric = (id) => (audits[id] && audits[id].displayValue) || '-';
  const score = Math.round(lhr.categories.performance.score * 100);
  console.log(
    `measure: Lighthouse ${lhr.lighthouseVersion} mobile performance ${score} ` +
      `(first contentful paint ${metric('first-contentful-paint')}, largest ${metric('largest-contentful-paint')}, ` +
      `total blocking ${metric('total-blocking-time')}, speed index ${metric('speed-index')}, ` +
      `layout shift ${metric('cumulative-layout-shift')})`,
  );
  const longest = ((audits['long-tasks'] && audits['long-tasks'].details.items) || [])
    .slice(0, 6)
    .map((t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} ms`);
  console.log(`measure: Lighthouse's longest main-thread tasks (simulated): ${longest.join('; ')}`);
  assert.ok(score >= 0 && score <= 100);

  // Lighthouse 12 has no installability audit; the browser tells it through CDP.
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  try {
    const page = await context.newPage();
    await page.goto(address);
    await game.waitForTitle(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const errors = installabilityErrors.map((e) => e.errorId);
    console.log(`measure: installability: ${errors.length ? errors.join(', ') : 'installable'}`);
  } finally {
    await context.close();
  }
});
