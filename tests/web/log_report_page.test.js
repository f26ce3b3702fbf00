// The play log report's page in headless Chromium: made by the native developer tool from the
// fixture records, it opens from a file without asking for anything else, logs no error, and
// draws every chart. A PNG of the whole page goes to PAIRPATH_WEB_SHOTS/log-report/. Run by
// scripts/test-web.sh (PAIRPATH_DEV names another build's tool).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { test, before, after } = require('node:test');
const { chromium } = require('playwright-core');

const ROOT = path.join(__dirname, '..', '..');
const DEV = process.env.PAIRPATH_DEV || path.join(ROOT, 'build/release/tools/pairpath-dev/pairpath-dev');
const FIXTURE = path.join(ROOT, 'tests/log_report/fixture/records.jsonl');
const SHOTS = process.env.PAIRPATH_WEB_SHOTS;
const CHROMIUM = process.env.PAIRPATH_CHROMIUM;
const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

let dir;
let browser;

before(async () => {
  assert.ok(SHOTS && CHROMIUM, 'run through scripts/test-web.sh');
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pairpath-log-report-page-'));
  execFileSync(DEV, ['log-report', '--records', FIXTURE, '--out', dir, '--min-events', '1'],
    { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, PAIRPATH_BACKEND_ENDPOINT: '' } });
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

test('the report opens offline without errors and draws every chart', { timeout: 60000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  const reportUrl = pathToFileURL(path.join(dir, 'report.html')).href;
  const requested = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url === reportUrl) return route.continue();
    requested.push(url);
    return route.abort();
  });

  await page.goto(reportUrl);
  await page.waitForSelector('body[data-ready="yes"]', { timeout: 20000 });

  // Each canvas holds a chart with data, and the chart's marks are on it: a fair share of its
  // pixels differ from the white ground.
  const charts = await page.evaluate(() => Array.from(document.querySelectorAll('canvas')).map((canvas) => {
    const chart = Chart.getChart(canvas);
    const ctx = canvas.getContext('2d');
    const { data } = ctx.getImageData(0, 0, canvas.width, canvas.height);
    let inked = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] > 0 && (data[i] < 235 || data[i + 1] < 235 || data[i + 2] < 235)) inked++;
    }
    return {
      id: canvas.id,
      type: chart ? chart.config.type : null,
      points: chart ? chart.data.datasets.reduce((n, d) => n + d.data.length, 0) : 0,
      inked: inked / (canvas.width * canvas.height),
    };
  }));
  assert.deepEqual(charts.map((c) => c.id), ['chart-stages-M', 'chart-stages-B', 'chart-stages-S',
    'chart-rate-score', 'chart-funnel', 'chart-tickets', 'chart-backgrounds']);
  for (const c of charts) {
    assert.ok(c.type, `${c.id} has no chart`);
    assert.ok(c.points > 0, `${c.id} has no data`);
    assert.ok(c.inked > 0.01, `${c.id} looks blank (${(c.inked * 100).toFixed(2)} % inked)`);
  }

  // The summary and the tables, with outside text shown as text.
  const totals = await page.$$eval('#totals dd', (dd) => dd.map((d) => d.textContent));
  assert.deepEqual(totals, ['13', '11', '192', '2', '7', '4']);
  assert.equal(await page.$$eval('#top-ten tbody tr', (r) => r.length), 10);
  assert.match(await page.textContent('#top-ten tbody tr'), /^1S0 \(7×7 with blocks, stage 0\)11100\.0 %/);
  assert.equal(await page.$$eval('#malformed tbody tr', (r) => r.length), 7);
  assert.equal(await page.$$eval('#malformed b', (b) => b.length), 0);
  assert.match(await page.textContent('#malformed'), /<b>x<\/b>/);

  fs.mkdirSync(path.join(SHOTS, 'log-report'), { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, 'log-report', 'report.png'), fullPage: true });
  assert.deepEqual(problems, []);
  assert.deepEqual(requested, []);
  await context.close();
});
