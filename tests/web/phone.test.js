// The page as a phone's app, in headless Chromium emulating a phone (390 × 844, three device
// pixels per CSS pixel, touch): installable, kept by its worker and playable offline, a new
// build taking over only at the next launch, sound on the first tap under a phone's audio rule, a
// clear kept when the page dies at its banner, and a page that neither zooms nor scrolls and asks
// to be turned upright on its side. Run by scripts/test-web.sh (PAIRPATH_WEB_PAGE,
// PAIRPATH_WEB_SHOTS, PAIRPATH_CHROMIUM).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { test, before, after } = require('node:test');
const { chromium } = require('playwright-core');
const game = require('./game_page');

const PAGE_DIR = process.env.PAIRPATH_WEB_PAGE;
const SHOTS = process.env.PAIRPATH_WEB_SHOTS;
const CHROMIUM = process.env.PAIRPATH_CHROMIUM;
const REPO = path.join(__dirname, '..', '..');

const { CHROMIUM_ARGS } = game;
const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  hasTouch: true,
  isMobile: true,
};
const LIMIT = 240000;

let browser;
const servers = [];
const folders = [];

// The page server on a folder, stopped at the end if a test has not stopped it.
async function startServer(dir) {
  const server = await game.servePage(dir);
  servers.push(server);
  return server;
}

function tempFolder(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pairpath-' + name + '-'));
  folders.push(dir);
  return dir;
}

before(async () => {
  assert.ok(PAGE_DIR && SHOTS && CHROMIUM, 'run through scripts/test-web.sh');
  fs.mkdirSync(SHOTS, { recursive: true });
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  for (const s of servers) await s.stop();
  for (const d of folders) fs.rmSync(d, { recursive: true, force: true });
});

function shot(page, name) {
  return page.screenshot({ path: path.join(SHOTS, name + '.png') });
}

// The files the worker must hold: the page folder's own, without the server's compressed copies,
// the worker itself and the play log's settings (rewritten after a build, always from the network).
function pageFiles(dir) {
  return fs
    .readdirSync(dir)
    .filter(
      (f) =>
        !/\.(gz|br)$/.test(f) && f !== 'service_worker.js' && f !== 'backend.json' && !f.startsWith('.'),
    )
    .sort();
}

async function waitForWorker(page) {
  await game.waitInPage(page, () => navigator.serviceWorker && navigator.serviceWorker.controller, null);
}

// Names of the worker's caches and, for each, the file names it holds.
function cachedFiles(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    }
    return out;
  });
}

// The stage list of the 6x6 mode from the title, by touch.
async function toStageSelect(page) {
  await game.touch(page, 'Canvas/Start');
  await game.waitForScene(page, 'StageTypeSelect');
  await game.touch(page, 'Canvas/Modes/Mode0');
  await game.waitForScene(page, 'StageSelect');
  await game.waitTappable(page, 'Canvas/Grid/Button0');
}

// Polls an asynchronous check until it holds.
async function until(check, ms = 15000) {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error('still not so after ' + ms + ' ms: ' + check);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The build's last step on a page folder: its worker with the folder's file list.
function listPage(dir) {
  execFileSync('cmake', [
    '-DPAGE=' + dir,
    '-DTEMPLATE=' + path.join(REPO, 'web', 'service_worker.js.in'),
    '-P',
    path.join(REPO, 'web', 'precache.cmake'),
  ]);
}

// The width and height of a PNG, from its header.
function pngSize(bytes) {
  const b = Buffer.from(bytes);
  assert.equal(b.toString('latin1', 1, 4), 'PNG');
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

test('installable, kept by its worker, and playable offline', { timeout: LIMIT }, async () => {
  const server = await startServer(PAGE_DIR);
  // Chromium offers no install in an off-the-record profile, which a plain context is.
  const context = await chromium.launchPersistentContext(tempFolder('profile'), {
    executablePath: CHROMIUM,
    args: CHROMIUM_ARGS,
    locale: 'en-US',
    ...PHONE,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = game.watchErrors(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(server.address);
    await game.waitForTitle(page);
    await waitForWorker(page);

    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium would install the page');
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const app = JSON.parse(manifest.data);
    assert.equal(app.display, 'standalone');
    assert.equal(app.orientation, 'portrait');
    const icons = await page.evaluate(async (list) => {
      const out = [];
      for (const icon of list) {
        const r = await fetch(icon.src);
        const bytes = [...new Uint8Array(await r.arrayBuffer())];
        out.push({ ...icon, type: r.headers.get('Content-Type'), bytes });
      }
      return out;
    }, app.icons);
    const sizes = icons.map((i) => [i.purpose, i.sizes, i.type, pngSize(i.bytes).join('x')]);
    for (const want of [['any', '192x192'], ['any', '512x512'], ['maskable', '512x512']]) {
      assert.ok(
        sizes.some(([purpose, declared, type, actual]) =>
          purpose === want[0] && declared === want[1] && actual === want[1] && type === 'image/png'),
        `a ${want[0]} icon of ${want[1]}: ${JSON.stringify(sizes)}`,
      );
    }

    // One cache, of this build, with every file of the page folder.
    const cached = await cachedFiles(page);
    const names = Object.keys(cached);
    assert.equal(names.length, 1, JSON.stringify(names));
    assert.match(names[0], /^pairpath-[0-9a-f]{16}$/);
    assert.deepEqual(cached[names[0]], pageFiles(PAGE_DIR));

    // No server at all: the worker starts the game, and a pair is erased.
    await server.stop();
    await page.reload();
    const titleMs = await game.waitForTitle(page);
    console.log(`measure: offline reload to title ${titleMs.toFixed(0)} ms`);
    await toStageSelect(page);
    await game.openFirstStage(page, (name) => shot(page, 'offline-' + name));
    await game.erasePair(page, game.firstStageAnswer()[0]);
    await shot(page, 'offline-game-pair-erased');
    assert.deepEqual(errors.filter((e) => !/service_worker|ERR_CONNECTION_REFUSED/.test(e)), []);
  } finally {
    await context.close();
  }
});

test('a new build installs in the background and takes over at the next launch, never mid-game', { timeout: LIMIT }, async () => {
  const dir = tempFolder('page');
  for (const f of fs.readdirSync(PAGE_DIR)) fs.copyFileSync(path.join(PAGE_DIR, f), path.join(dir, f));
  const server = await startServer(dir);
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  try {
    const page = await context.newPage();
    const errors = game.watchErrors(page);
    await page.goto(server.address);
    await game.waitForTitle(page);
    await waitForWorker(page);
    const [oldCache] = Object.keys(await cachedFiles(page));
    await toStageSelect(page);
    await game.openFirstStage(page, () => {});

    // A rebuild: the style changes, and the build's worker lists it anew.
    const css = path.join(dir, 'page.css');
    fs.appendFileSync(css, '\n/* rebuilt */\n');
    fs.rmSync(css + '.gz', { force: true });
    listPage(dir);

    const waiting = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      const worker = reg.installing || reg.waiting;
      if (!worker) return 'no new worker';
      if (worker.state !== 'installed') {
        await new Promise((resolve) => {
          worker.addEventListener('statechange', () => {
            if (worker.state === 'installed' || worker.state === 'redundant') resolve();
          });
        });
      }
      return worker.state;
    });
    assert.equal(waiting, 'installed', 'the new worker waits');
    // The game goes on with the old build: same worker, same files.
    assert.equal(await game.probe(page, 'pairpath_scene'), 'Game');
    const during = await page.evaluate(async () => ({
      css: await (await fetch('page.css')).text(),
      waiting: !!(await navigator.serviceWorker.getRegistration()).waiting,
    }));
    assert.ok(!during.css.includes('rebuilt'), 'the old build serves the open page');
    assert.ok(during.waiting);
    assert.equal(Object.keys(await cachedFiles(page)).length, 2);
    await game.erasePair(page, game.firstStageAnswer()[0]);
    assert.deepEqual(errors, []);

    // The next launch: the new build's worker, alone with its cache. The browser first sees the
    // game's page gone, which lets the waiting worker take over (a page opened before that would
    // still be the old build's, and rightly keep the new one waiting).
    await page.close();
    await until(async () => {
      for (const worker of context.serviceWorkers()) {
        const tookOver = await worker
          .evaluate(async (old) => {
            const keys = await caches.keys();
            const active = self.registration.active;
            return !self.registration.waiting && active && active.state === 'activated' &&
              keys.length === 1 && keys[0] !== old;
          }, oldCache)
          .catch(() => false);
        if (tookOver) return true;
      }
      return false;
    });
    const next = await context.newPage();
    const nextErrors = game.watchErrors(next);
    await next.goto(server.address);
    await game.waitForTitle(next);
    await until(() =>
      next.evaluate(async (old) => {
        const keys = await caches.keys();
        const worker = navigator.serviceWorker.controller;
        return worker && worker.state === 'activated' && keys.length === 1 && keys[0] !== old;
      }, oldCache),
    );
    const after = await next.evaluate(async () => (await fetch('page.css')).text());
    assert.ok(after.includes('rebuilt'), 'the new build serves the next launch');
    assert.deepEqual(Object.values(await cachedFiles(next))[0], pageFiles(dir));

    // A server whose files are not those of its worker's list (a deploy half done) gets no
    // worker of mixed builds: the install fails, its cache goes, and the one in control stays.
    fs.appendFileSync(css, '/* rebuilt again */\n');
    listPage(dir);
    fs.appendFileSync(css, '/* half deployed */\n');
    const mixed = await next.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update().catch(() => {});
      const worker = reg.installing || reg.waiting;
      if (!worker) return 'no new worker';
      if (worker.state === 'installing') {
        await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      }
      return worker.state;
    });
    assert.equal(mixed, 'redundant');
    assert.equal(Object.keys(await cachedFiles(next)).length, 1);
    assert.deepEqual(nextErrors, []);
  } finally {
    await context.close();
  }
});

// A phone's rule for sound, which headless Chromium does not apply: every audio context starts
// suspended, and resume() starts it only while the page has transient user activation. Touchstart
// gives none; touchend, pointerup (not of a mouse), click, mousedown and keydown give it for five
// seconds. A phone may also suspend a running context (a call): pairpathInterruptAudio does that.
function emulatePhoneAudio() {
  let activatedAt = -Infinity;
  const activate = (e) => {
    if (e.type === 'pointerup' && e.pointerType === 'mouse') return;
    if (e.type === 'keydown' && e.key === 'Escape') return;
    activatedAt = performance.now();
  };
  for (const type of ['touchend', 'pointerup', 'click', 'mousedown', 'keydown']) {
    window.addEventListener(type, activate, { capture: true });
  }
  Object.defineProperty(UserActivation.prototype, 'isActive', {
    get: () => performance.now() - activatedAt < 5000,
  });
  window.pairpathAudio = { contexts: [], refused: 0 };
  const Real = window.AudioContext;
  class PhoneAudioContext extends Real {
    constructor(...args) {
      super(...args);
      this.allowed = false;
      Real.prototype.suspend.call(this);
      window.pairpathAudio.contexts.push(this);
    }
    get state() {
      return this.allowed ? super.state : 'suspended';
    }
    resume() {
      if (!navigator.userActivation.isActive) {
        window.pairpathAudio.refused++;
        return new Promise(() => {});
      }
      this.allowed = true;
      return super.resume();
    }
  }
  window.AudioContext = PhoneAudioContext;
  window.webkitAudioContext = PhoneAudioContext;
  window.pairpathInterruptAudio = () => {
    for (const c of window.pairpathAudio.contexts) {
      c.allowed = false;
      Real.prototype.suspend.call(c);
    }
  };
}

test('sound starts on the first tap, click or key under a phone\'s audio rule', { timeout: LIMIT }, async () => {
  const server = await startServer(PAGE_DIR);
  const audioState = (page) =>
    page.evaluate(() => {
      const c = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      return c ? c.state : 'none';
    });
  const running = (page) =>
    game.waitInPage(page, () => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  // A blank spot of the title (between the name and the start button).
  const spot = { x: 195, y: 300 };
  const cases = [
    {
      name: 'a touch',
      input: async (page, cdp) => {
        // Touchstart alone, where the runtime asks: a phone refuses it.
        const point = [{ x: spot.x, y: spot.y, id: 1 }];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
        await page.waitForTimeout(300);
        assert.equal(await audioState(page), 'suspended', 'touchstart carries no activation');
        assert.ok(await page.evaluate(() => window.pairpathAudio.refused) > 0, 'the rule is applied');
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      },
    },
    { name: 'a mouse click', input: (page) => page.mouse.click(spot.x, spot.y) },
    { name: 'a key', input: (page) => page.keyboard.press('Enter') },
  ];
  try {
    for (const c of cases) {
      const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
      try {
        const page = await context.newPage();
        const errors = game.watchErrors(page);
        await page.addInitScript(emulatePhoneAudio);
        const cdp = await context.newCDPSession(page);
        await page.goto(server.address);
        await game.waitForTitle(page);
        await game.waitInPage(page, () => Module.SDL2 && Module.SDL2.audioContext, null);
        assert.equal(await audioState(page), 'suspended', c.name + ': silent before any input');
        await c.input(page, cdp);
        await running(page).catch(() => {
          throw new Error(c.name + ' did not start the sound');
        });
        // Suspended again by the phone: the next tap brings it back.
        await page.evaluate(() => window.pairpathInterruptAudio());
        assert.equal(await audioState(page), 'suspended');
        await page.touchscreen.tap(spot.x, spot.y);
        await running(page);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  } finally {
    await server.stop();
  }
});

// A phone's slow storage: each write to IndexedDB lands a third of a second after it is asked for
// (its transaction kept open meanwhile), so that a page dying soon after a flush loses it.
function emulateSlowStorage() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const store = this;
    const until = performance.now() + 330;
    const request = { onsuccess: null, onerror: null };
    const wait = () => {
      if (performance.now() < until) {
        store.count().onsuccess = wait;
        return;
      }
      const real = put.apply(store, args);
      real.onsuccess = (e) => request.onsuccess && request.onsuccess(e);
      real.onerror = (e) => request.onerror && request.onerror(e);
    };
    wait();
    return request;
  };
}

test('a clear is kept when the page dies as its banner shows', { timeout: LIMIT }, async () => {
  const server = await startServer(PAGE_DIR);
  const context = await browser.newContext({ ...PHONE, locale: 'en-US' });
  try {
    await context.addInitScript(emulateSlowStorage);
    await context.addInitScript(() => {
      window.pairpathPersistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.pairpathPersistAsked++;
        return persist();
      };
    });
    const page = await context.newPage();
    const errors = game.watchErrors(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(server.address);
    await game.waitForTitle(page);
    assert.equal(await game.probe(page, 'pairpath_setting', ['StageClearSaveMin0']), '1');
    await toStageSelect(page);
    await game.openFirstStage(page, () => {});
    const answer = game.firstStageAnswer();
    for (const pair of answer.slice(0, -1)) await game.erasePair(page, pair);
    await game.tapPair(page, answer[answer.length - 1]);
    const asked = await game.waitInPage(
      page,
      () => Module.ccall('pairpath_shown', 'string', ['string'], ['Canvas/ClearBanner']) === '1' &&
        { persistAsked: window.pairpathPersistAsked },
      null,
      { polling: 'raf' },
    );
    // The renderer goes at once: no pagehide, no last write.
    cdp.send('Page.crash').catch(() => {});
    await page.waitForEvent('crash', { timeout: 10000 }).catch(() => {});
    assert.deepEqual(errors, []);
    assert.equal(asked.persistAsked, 1, 'the first clear asks the browser to keep the storage');

    const reopened = await context.newPage();
    await reopened.goto(server.address);
    await game.waitForTitle(reopened);
    assert.equal(await game.probe(reopened, 'pairpath_setting', ['StageClearSaveMin0']), '3');
    assert.equal(await game.probe(reopened, 'pairpath_setting', ['StageClearSaveMin1']), '1');
  } finally {
    await context.close();
    await server.stop();
  }
});

test('a phone\'s page: inside the safe area, no zoom or scroll, and upright only', { timeout: LIMIT }, async () => {
  const server = await startServer(PAGE_DIR);
  try {
    for (const locale of ['en-US', 'ja-JP']) {
      const lang = locale.slice(0, 2);
      const context = await browser.newContext({ ...PHONE, locale });
      try {
        const page = await context.newPage();
        const errors = game.watchErrors(page);
        const cdp = await context.newCDPSession(page);
        // A phone with a notch and a home bar.
        await cdp.send('Emulation.setSafeAreaInsetsOverride', {
          insets: { top: 47, bottom: 34, left: 0, right: 0 },
        });
        await page.goto(server.address);
        await game.waitForTitle(page);
        const box = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
        assert.deepEqual([box.top, box.bottom, box.left, box.right], [47, 844 - 34, 0, 390]);
        await shot(page, `phone-${lang}-01-title`);

        // A pinch and a double tap leave the page at its size; nothing scrolls or bounces.
        await cdp.send('Input.synthesizePinchGesture', {
          x: 195, y: 420, scaleFactor: 2.5, relativeSpeed: 600, gestureSourceType: 'touch',
        });
        await page.touchscreen.tap(195, 300);
        await page.waitForTimeout(60);
        await page.touchscreen.tap(195, 300);
        await cdp.send('Input.synthesizeScrollGesture', {
          x: 195, y: 200, yDistance: 400, gestureSourceType: 'touch', speed: 2000,
        });
        await page.waitForTimeout(400);
        const view = await page.evaluate(() => ({
          scale: visualViewport.scale,
          scrollY: window.scrollY,
          offsetTop: visualViewport.offsetTop,
          overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
        }));
        assert.deepEqual(view, { scale: 1, scrollY: 0, offsetTop: 0, overscroll: 'none' });

        const turn = page.locator('#turn');
        assert.ok(await turn.isHidden(), 'no prompt upright');
        if (lang === 'en') {
          await toStageSelect(page);
          await game.openFirstStage(page, () => {});
          await shot(page, 'phone-en-02-game');
        }
        // On its side the tiles would be 26 px: the player is asked to turn the phone.
        await page.setViewportSize({ width: 844, height: 390 });
        await turn.waitFor({ state: 'visible', timeout: 5000 });
        const words = {
          en: 'Turn your phone upright to play.',
          ja: 'スマートフォンを縦向きにして遊んでください。',
        };
        assert.equal((await page.locator('#turn-label').textContent()).trim(), words[lang]);
        await page.waitForTimeout(1500);  // the drawn phone has turned upright
        await shot(page, `phone-${lang}-03-landscape`);
        await page.setViewportSize(PHONE.viewport);
        await turn.waitFor({ state: 'hidden', timeout: 5000 });
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
    // A desktop browser's wide window is no phone on its side: it plays in the 9:16 column.
    const desktop = await browser.newPage({ viewport: { width: 1000, height: 560 }, locale: 'en-US' });
    try {
      await desktop.goto(server.address);
      await game.waitForTitle(desktop);
      assert.ok(await desktop.locator('#turn').isHidden());
    } finally {
      await desktop.close();
    }
  } finally {
    await server.stop();
  }
});
