// Playing the game's page as a person would: waiting for screens, and tapping what is shown
// through the browser's real touch and mouse input. Where things are comes from the game's probe
// (src/main/web_probe.cpp).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { spawn } = require('node:child_process');

const TIMEOUT = 30000;

// Console errors and uncaught exceptions of a page, collected for the end of a test.
function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console error: ' + m.text());
  });
  return errors;
}

// Waits until `predicate` (run in the page) gives a value; fails at once, with the page's own
// message, when the page has stopped the game.
async function waitInPage(page, predicate, arg, options = {}) {
  const handle = await page.waitForFunction(
    ([source, value]) => {
      if (window.pairpathStopped) return { stopped: window.pairpathStopped };
      // eslint-disable-next-line no-new-func
      const result = new Function('return (' + source + ')')()(value);
      return result ? { value: result } : null;
    },
    [predicate.toString(), arg],
    { timeout: TIMEOUT, ...options },
  );
  const out = await handle.jsonValue();
  if (out.stopped) throw new Error('the page stopped the game: ' + out.stopped);
  return out.value;
}

function probe(page, name, args = []) {
  return page.evaluate(
    ([fn, values]) => {
      if (!window.Module || !Module.calledRun) return null;
      const types = values.map((v) => (typeof v === 'number' ? 'number' : 'string'));
      return Module.ccall(fn, 'string', types, values);
    },
    [name, args],
  );
}

async function waitForScene(page, name) {
  await waitInPage(
    page,
    (want) => window.Module && Module.calledRun && Module.ccall('pairpath_scene', 'string') === want,
    name,
  );
}

// Milliseconds from the start of the page's navigation to the first frame of the title screen.
async function waitForTitle(page) {
  return waitInPage(
    page,
    () => {
      if (!(window.Module && Module.calledRun)) return false;
      if (Module.ccall('pairpath_scene', 'string') !== 'Title') return false;
      window.pairpathTitleAt = window.pairpathTitleAt || performance.now();
      return window.pairpathTitleAt;
    },
    null,
    { polling: 'raf' },
  );
}

// The page position (CSS pixels) of a node once a tap there reaches it.
async function waitTappable(page, nodePath) {
  return waitInPage(
    page,
    (p) => {
      if (!(window.Module && Module.calledRun)) return null;
      const at = Module.ccall('pairpath_tappable', 'string', ['string'], [p]);
      if (!at) return null;
      const [x, y] = at.split(' ').map(Number);
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {
        x: box.left + (x * box.width) / canvas.width,
        y: box.top + (y * box.height) / canvas.height,
      };
    },
    nodePath,
  );
}

async function touch(page, nodePath) {
  const at = await waitTappable(page, nodePath);
  await page.touchscreen.tap(at.x, at.y);
}

async function click(page, nodePath) {
  const at = await waitTappable(page, nodePath);
  await page.mouse.click(at.x, at.y);
}

function text(page, nodePath) {
  return probe(page, 'pairpath_text', [nodePath]);
}

// Over `ms`: the browser's animation frames (their intervals) and the game's frames (how many,
// what the game spent on each, how many looked like the one before and were not drawn again).
async function measureFrames(page, ms) {
  const stats = () => probe(page, 'pairpath_frame_stats').then((s) => s.split(' ').map(Number));
  const before = await stats();
  const times = await page.evaluate(
    (duration) =>
      new Promise((resolve) => {
        const seen = [];
        const start = performance.now();
        const step = (t) => {
          seen.push(t);
          if (t - start < duration) requestAnimationFrame(step);
          else resolve(seen);
        };
        requestAnimationFrame(step);
      }),
    ms,
  );
  const afterStats = await stats();
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const frames = Math.max(1, afterStats[0] - before[0]);
  const per = (i) => (afterStats[i] - before[i]) / frames;
  return {
    count: afterStats[0] - before[0],
    meanMs: gaps.reduce((a, b) => a + b, 0) / Math.max(1, gaps.length),
    p95Ms: gaps[Math.floor(gaps.length * 0.95)] || 0,
    engineMs: per(1),
    drawMs: per(2),
    presentMs: per(3),
    workMs: per(1) + per(2) + per(3),
    skipped: afterStats[4] - before[4],
  };
}

async function withEveryFrameDrawn(page, work) {
  await probe(page, 'pairpath_draw_every_frame', [1]);
  try {
    return await work();
  } finally {
    await probe(page, 'pairpath_draw_every_frame', [0]);
  }
}

// The stored answer of stage 1 of the 6x6 mode: its pairs in clear order, [[y, x], [y, x]].
function firstStageAnswer() {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', 'content', 'AnswerDataM.txt'), 'utf8');
  return text
    .split(/\r?\n/)[0]
    .split('@')
    .map((piece) => JSON.parse(piece))
    .map((pair) => [
      [pair.origin.y, pair.origin.x],
      [pair.target.y, pair.target.x],
    ]);
}

// Waits for `count` more game frames.
async function waitFrames(page, count) {
  const frames = () => probe(page, 'pairpath_frame_stats').then((t) => Number(t.split(' ')[0]));
  const until = (await frames()) + count;
  await waitInPage(
    page,
    (n) => Number(Module.ccall('pairpath_frame_stats', 'string').split(' ')[0]) >= n,
    until,
  );
}

function tilePath(page, [y, x]) {
  return waitInPage(
    page,
    ([row, col]) =>
      window.Module &&
      Module.calledRun &&
      Module.ccall('pairpath_tile', 'string', ['number', 'number'], [row, col]),
    [y, x],
  );
}

// Taps both tiles of a pair as a finger would (resting about 0.2 s of game time after each tap);
// their node paths.
async function tapPair(page, pair) {
  const paths = [await tilePath(page, pair[0]), await tilePath(page, pair[1])];
  for (const p of paths) {
    await click(page, p);
    await waitFrames(page, 6);
  }
  return paths;
}

// Taps a pair and waits until both tiles have gone from the board.
async function erasePair(page, pair) {
  const paths = await tapPair(page, pair);
  await waitInPage(
    page,
    (both) => both.every((p) => !Module.ccall('pairpath_tappable', 'string', ['string'], [p])),
    paths,
  ).catch((e) => {
    throw new Error(`the pair ${JSON.stringify(pair)} stayed on the board: ${e.message}`);
  });
}

// Erases a pair with the keyboard alone: the first key brings the cursor up on the top-left cell
// of the play area, the arrows walk it to each tile and Enter taps it.
async function erasePairByKeys(page, pair) {
  const paths = [await tilePath(page, pair[0]), await tilePath(page, pair[1])];
  await page.keyboard.press('ArrowRight');
  await waitFrames(page, 2);
  let at = [1, 1];
  for (const [y, x] of pair) {
    const moves = [
      [y > at[0] ? 'ArrowDown' : 'ArrowUp', Math.abs(y - at[0])],
      [x > at[1] ? 'ArrowRight' : 'ArrowLeft', Math.abs(x - at[1])],
    ];
    for (const [key, count] of moves)
      for (let i = 0; i < count; ++i) {
        await page.keyboard.press(key);
        await waitFrames(page, 1);
      }
    at = [y, x];
    await page.keyboard.press('Enter');
    await waitFrames(page, 6);
  }
  await waitInPage(
    page,
    (both) => both.every((p) => !Module.ccall('pairpath_tappable', 'string', ['string'], [p])),
    paths,
  ).catch((e) => {
    throw new Error(`the keys left the pair ${JSON.stringify(pair)} on the board: ${e.message}`);
  });
}

// Opens stage 1 of the 6x6 mode from the stage list and waits until its board takes taps.
async function openFirstStage(page, shot) {
  await click(page, 'Canvas/Grid/Button0');
  await waitForScene(page, 'Game');
  // The board's first tile once it takes taps, or the how-to-play box of a first game.
  const showing = () =>
    waitInPage(
      page,
      () => {
        const tappable = (p) => Module.ccall('pairpath_tappable', 'string', ['string'], [p]);
        if (tappable('Canvas/Help/Box/Close')) return 'help';
        const tile = Module.ccall('pairpath_tile', 'string', ['number', 'number'], [1, 1]);
        return tile && tappable(tile) && 'board';
      },
      null,
    );
  let board = await showing();
  await shot('04-game');
  if (board === 'help') {
    await click(page, 'Canvas/Help/Box/Close');
    board = await showing();
  }
  // The board takes taps once a screen change or a closing box has ended.
  await waitFrames(page, 15);
}

// Opens stage 1 of the 6x6 mode from the stage list and plays it to its clear by tapping the
// stored answer.
async function playFirstStage(page, shot) {
  await openFirstStage(page, shot);
  const answer = firstStageAnswer();
  // The first pair by the keyboard, the rest by touch (which hides the cursor).
  await erasePairByKeys(page, answer[0]);
  for (let n = 1; n < answer.length; ++n) {
    await erasePair(page, answer[n]);
    if (n === 2) await shot('05-game-playing');
  }
  // A clear stores the stage's state and opens the next stage.
  await waitInPage(
    page,
    () => Module.ccall('pairpath_setting', 'string', ['string'], ['StageClearSaveMin1']) === '1',
    null,
  );
  await page.waitForTimeout(1500);
  await shot('06-game-cleared');
}

// Headless Chromium as packaged by Debian: no GPU (SwiftShader draws WebGL), nothing from the
// network beyond the page. Playwright starts each browser on a fresh profile folder of its own.
const CHROMIUM_ARGS = [
  '--headless',
  '--disable-gpu',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The page server (web/serve.js) on a folder, on a free loopback port: resolves to its address
// and a stop function that resolves once the server has gone.
function servePage(dir) {
  return new Promise((resolve, reject) => {
    const serve = path.join(__dirname, '..', '..', 'web', 'serve.js');
    const child = spawn(process.execPath, [serve, dir, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) {
        resolve({
          address: m[1],
          stop: () =>
            new Promise((done) => {
              child.removeAllListeners('exit');
              if (child.exitCode !== null || child.signalCode !== null) return done();
              child.once('exit', () => done());
              child.kill();
            }),
        });
      }
    });
    child.on('exit', (code) => reject(new Error('the page server ended with status ' + code)));
  });
}

module.exports = {
  CHROMIUM_ARGS,
  servePage,
  watchErrors,
  probe,
  waitForScene,
  waitForTitle,
  waitTappable,
  touch,
  click,
  text,
  measureFrames,
  withEveryFrameDrawn,
  waitInPage,
  waitFrames,
  firstStageAnswer,
  tapPair,
  erasePair,
  openFirstStage,
  playFirstStage,
};
