// The browser build in a real headless Chromium: the page loads, the title shows, a player taps
// through the menus and clears stage 1, the Japanese page follows the browser's language, the
// clear survives a reload, Esc steps back and never asks to quit a page, and a browser without
// WebGL or WebAssembly is told so. Any error on a page's console fails its test. Run by
// scripts/test-web.sh, which sets PAIRPATH_WEB_PAGE (the built page folder), PAIRPATH_WEB_SHOTS
// (where the PNGs of each step go) and PAIRPATH_CHROMIUM.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { chromium } = require('playwright-core');
const game = require('./game_page');

const PAGE_DIR = process.env.PAIRPATH_WEB_PAGE;
const SHOTS = process.env.PAIRPATH_WEB_SHOTS;
const CHROMIUM = process.env.PAIRPATH_CHROMIUM;

const { CHROMIUM_ARGS } = game;
// A phone held upright: 9:16 at two device pixels per CSS pixel, with touch.
const PHONE = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true };

// A test that hangs (a page that stops answering) fails instead of holding the test command.
const LIMIT = 240000;

let server;
let address;
let browser;

before(async () => {
  assert.ok(PAGE_DIR && SHOTS && CHROMIUM, 'run through scripts/test-web.sh');
  fs.mkdirSync(SHOTS, { recursive: true });
  for (const f of fs.readdirSync(SHOTS)) if (f.endsWith('.png')) fs.rmSync(path.join(SHOTS, f));
  server = await game.servePage(PAGE_DIR);
  address = server.address;
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// Until every stored change has reached IndexedDB.
function waitStored(page) {
  return page.waitForFunction(() => Module.pairpathStored(), null, { timeout: 10000 });
}

function shot(page, name) {
  return page.screenshot({ path: path.join(SHOTS, name + '.png') });
}

test('a player opens the page, taps through the menus, clears stage 1 and keeps it over a reload', { timeout: LIMIT }, async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  const page = await context.newPage();
  const errors = game.watchErrors(page);
  try {
    await page.goto(address);
    const titleMs = await game.waitForTitle(page);
    console.log(`measure: page load to title ${titleMs.toFixed(0)} ms`);
    // The title's first seconds as they are drawn, then with every frame drawn (the worst case).
    const frames = await game.measureFrames(page, 1500);
    const full = await game.withEveryFrameDrawn(page, () => game.measureFrames(page, 1500));
    for (const [what, f] of [['as drawn', frames], ['every frame drawn', full]]) {
      console.log(
        `measure: title, ${what}: display frames every ${f.meanMs.toFixed(1)} ms ` +
          `(p95 ${f.p95Ms.toFixed(1)}); ${f.count} game frames in 1.5 s, ${f.skipped} unchanged; ` +
          `game work per frame ${f.workMs.toFixed(2)} ms (engine ${f.engineMs.toFixed(2)}, ` +
          `drawing ${f.drawMs.toFixed(2)}, present ${f.presentMs.toFixed(2)})`,
      );
    }
    assert.ok(full.count > 10, `the game's loop should run, ${full.count} frames in 1.5 s`);
    assert.equal(full.skipped, 0);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await game.text(page, 'Canvas/Start/Label'), 'Start');
    await shot(page, '01-title');

    await game.touch(page, 'Canvas/Start');
    await game.waitForScene(page, 'StageTypeSelect');
    await game.waitTappable(page, 'Canvas/Modes/Mode0');
    await shot(page, '02-mode-select');

    await game.click(page, 'Canvas/Modes/Mode0');
    await game.waitForScene(page, 'StageSelect');
    await game.waitTappable(page, 'Canvas/Grid/Button0');
    await shot(page, '03-stage-select');

    await game.playFirstStage(page, (name) => shot(page, name));

    // The clear is stored; after a reload (IndexedDB read in before the game starts) the mode
    // select counts it.
    await waitStored(page);
    await page.reload();
    await game.waitForTitle(page);
    await shot(page, '07-title-after-reload');
    await game.touch(page, 'Canvas/Start');
    await game.waitForScene(page, 'StageTypeSelect');
    await game.waitTappable(page, 'Canvas/Modes/Mode0');
    await shot(page, '08-mode-select-after-reload');
    assert.match(await game.text(page, 'Canvas/Modes/Mode0/Progress'), /^1\//);

    // Esc steps back to the title; there a page cannot close itself, so the key asks nothing.
    await page.keyboard.press('Escape');
    await game.waitForScene(page, 'Title');
    await game.waitTappable(page, 'Canvas/Start');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    assert.equal(await game.probe(page, 'pairpath_tappable', ['Canvas/QuitDialog/Box/Quit']), '');
    assert.equal(await game.probe(page, 'pairpath_scene'), 'Title');
    await game.waitTappable(page, 'Canvas/Start');
    await shot(page, '09-title-after-escape');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a browser set to Japanese gets the Japanese page, with a loading bar on a slow line', { timeout: LIMIT }, async () => {
  const context = await browser.newContext({ ...PHONE, locale: 'ja-JP' });
  const page = await context.newPage();
  const errors = game.watchErrors(page);
  try {
    // About 1 MB a second, so the files take a while; every value the bar shows is noted.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 40,
      downloadThroughput: 1024 * 1024,
      uploadThroughput: 256 * 1024,
    });
    await page.addInitScript(() => {
      window.pairpathBar = [];
      new MutationObserver(() => {
        const bar = document.getElementById('loading');
        if (bar) window.pairpathBar.push([bar.getAttribute('aria-valuenow'), bar.textContent.trim()]);
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
    });
    await page.goto(address);
    await game.waitForTitle(page);
    const bar = await page.evaluate(() => window.pairpathBar);
    const values = bar.map(([v]) => Number(v));
    assert.ok(values.some((v) => v > 0 && v < 100), 'the bar moved: ' + values.join(' '));
    assert.equal(values[values.length - 1], 100);
    assert.ok(bar.every(([, label]) => label === '読み込み中…'), 'the bar speaks Japanese');
    assert.ok(await page.locator('#loading').isHidden());
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: -1,
    });
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    assert.equal(await game.text(page, 'Canvas/Start/Label'), 'スタート');
    await shot(page, 'ja-01-title');
    await game.touch(page, 'Canvas/Start');
    await game.waitForScene(page, 'StageTypeSelect');
    await game.waitTappable(page, 'Canvas/Modes/Mode0');
    await shot(page, 'ja-02-mode-select');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a browser without WebGL or WebAssembly is told why the game cannot start', { timeout: LIMIT }, async () => {
  const cases = [
    // Chromium with WebGL switched off, as in a browser whose graphics acceleration is blocked.
    { name: 'no-webgl', args: ['--disable-webgl'], words: /WebGL/ },
    // An engine without WebAssembly (some locked-down browsers remove it).
    { name: 'no-wasm', args: [], init: () => delete window.WebAssembly, words: /WebAssembly/ },
  ];
  for (const c of cases) {
    const limited = await chromium.launch({
      executablePath: CHROMIUM,
      args: CHROMIUM_ARGS.concat(c.args),
    });
    try {
      const page = await limited.newPage({ ...PHONE, locale: 'en-US' });
      if (c.init) await page.addInitScript(c.init);
      await page.goto(address);
      const message = page.locator('#message');
      await message.waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await message.textContent(), c.words);
      assert.ok(await page.locator('#loading').isHidden());
      assert.equal(await page.evaluate(() => window.Module), undefined, 'the game is not started');
      await shot(page, c.name);
    } finally {
      await limited.close();
    }
  }
});
