// The page open twice in one browser profile: the second tab shows a notice instead of a second
// game on the same stored progress, in the browser's language, and starts the game once the first
// tab is closed. Run by scripts/test-web.sh (PAIRPATH_WEB_PAGE, PAIRPATH_WEB_SHOTS,
// PAIRPATH_CHROMIUM), like page.test.js.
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
const PHONE = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2, hasTouch: true };
const LIMIT = 240000;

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

const cases = [
  { locale: 'en-US', lang: 'en', words: /already open in another tab or window/ },
  { locale: 'ja-JP', lang: 'ja', words: /ほかのタブかウィンドウで開いています/ },
];

for (const c of cases) {
  test(`a second tab (${c.lang}) shows a notice instead of a second game, then starts once the first is closed`, { timeout: LIMIT }, async () => {
    const context = await browser.newContext({ ...PHONE, locale: c.locale });
    try {
      const first = await context.newPage();
      const firstErrors = game.watchErrors(first);
      await first.goto(address);
      await game.waitForTitle(first);

      const second = await context.newPage();
      const secondErrors = game.watchErrors(second);
      await second.goto(address);
      await second.waitForFunction(() => window.pairpathElsewhere === true, null, { timeout: 30000 });
      // Long enough for a game that would start anyway to have started.
      await second.waitForTimeout(1500);
      assert.equal(await second.evaluate(() => !!(window.Module && Module.calledRun)), false,
        'the second tab ran a game');
      assert.equal(await second.isVisible('#message'), true);
      assert.match(await second.textContent('#message'), c.words);
      assert.equal(await second.isVisible('#loading'), false);
      await second.screenshot({ path: path.join(SHOTS, `second-tab-${c.lang}.png`) });
      assert.equal(await game.text(first, 'Canvas/Start/Label'), c.lang === 'ja' ? 'スタート' : 'Start',
        'the first tab plays on');

      await first.close();
      await game.waitForTitle(second);
      assert.equal(await second.isVisible('#message'), false);
      assert.equal(await second.evaluate(() => window.pairpathElsewhere), false);
      assert.deepEqual([...firstErrors, ...secondErrors], []);
    } finally {
      await context.close();
    }
  });
}
