// Draws the play log report from the data the developer tool put into the page.
'use strict';

(function () {
  const data = JSON.parse(document.getElementById('report-data').textContent);
  const KIND_COLOURS = ['#2e8b57', '#7cc49a', '#c0392b', '#f0a04b'];
  const KIND_NAMES = ['clears', 'hint clears', 'give-ups', 'hint give-ups'];
  const MODE_COLOURS = ['#2f6db5', '#8a4fb5', '#a0642a'];
  const charts = [];

  Chart.defaults.animation = false;
  Chart.defaults.maintainAspectRatio = false;
  Chart.defaults.font.family = 'system-ui, sans-serif';

  function el(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = String(text);
    if (className) e.className = className;
    return e;
  }
  const number = (n) => Number(n).toLocaleString('en-US');
  const counted = (n, one, many) => `${number(n)} ${n === 1 ? one : many}`;
  const percent = (r) => (r * 100).toFixed(1) + ' %';
  const score = (s) => (s < 0 ? 'none (search limit)' : s.toFixed(2));

  function addChart(canvasId, config) {
    charts.push(new Chart(document.getElementById(canvasId), config));
  }

  function summary() {
    const s = data.summary;
    document.getElementById('source').textContent =
      `Read from ${s.source}${s.since ? `, records updated since ${s.since}` : ''}; made ${s.generatedAt}.`;
    const totals = document.getElementById('totals');
    for (const [name, value] of [
      ['records', s.records],
      ['installations', s.installations],
      ['stage events', s.events],
      ['cut first events skipped', s.cutFirst],
      ['malformed records', s.malformed],
      ['shop snapshots', data.shop.snapshots],
    ]) {
      const box = el('div');
      box.append(el('dt', name), el('dd', number(value)));
      totals.append(box);
    }
  }

  function topTen() {
    document.getElementById('top-note').textContent =
      `The ten stages with the highest share of give-ups (with or without hints) among their events, ` +
      `of the stages with at least ${counted(data.summary.minEvents, 'event', 'events')}.`;
    const body = document.querySelector('#top-ten tbody');
    if (data.topTen.length === 0) {
      const row = el('tr');
      const cell = el('td', 'No stage has enough events yet.', 'empty');
      cell.colSpan = 6;
      row.append(cell);
      body.append(row);
      return;
    }
    data.topTen.forEach((t, i) => {
      const row = el('tr');
      row.append(el('td', i + 1, 'num'), el('td', `${t.tag}${t.stage} (${t.modeName}, stage ${t.stage})`),
        el('td', number(t.events), 'num'), el('td', number(t.giveUps), 'num'),
        el('td', percent(t.rate), 'num'), el('td', score(t.score), 'num'));
      body.append(row);
    });
  }

  function stageCharts() {
    const holder = document.getElementById('stage-charts');
    data.modes.forEach((mode, m) => {
      holder.append(el('h3', `${mode.name} (${mode.tag}): ${counted(mode.events, 'event', 'events')} on ${mode.stagesNamed} of ${counted(mode.stages, 'stage', 'stages')}`));
      if (mode.counts.length === 0) {
        holder.append(el('p', 'No events for this mode.', 'empty'));
        return;
      }
      const box = el('div', undefined, 'chart');
      const canvas = el('canvas');
      canvas.id = `chart-stages-${mode.tag}`;
      box.append(canvas);
      holder.append(box);
      addChart(canvas.id, {
        type: 'bar',
        data: {
          labels: mode.counts.map((_, i) => String(i)),
          datasets: KIND_NAMES.map((name, k) => ({
            label: name,
            data: mode.counts.map((c) => c[k]),
            backgroundColor: KIND_COLOURS[k],
            categoryPercentage: 1.0,
            barPercentage: 0.9,
          })),
        },
        options: {
          scales: {
            x: { stacked: true, title: { display: true, text: 'stage' } },
            y: { stacked: true, beginAtZero: true, ticks: { precision: 0 }, title: { display: true, text: 'events' } },
          },
          plugins: { tooltip: { callbacks: { title: (items) => `${mode.tag}${items[0].label}` } } },
        },
      });
    });
  }

  function rateAgainstScore() {
    document.getElementById('rate-note').textContent =
      `One point per stage with at least ${counted(data.summary.minEvents, 'event', 'events')}; the score is the stage generator's ` +
      `(filled cells × 0.01 + (dead-end orders + 1) ÷ clear orders × 100), worked out from the shipped tables. ` +
      `Stages whose scoring search reaches its node limit have no score and are left out.`;
    addChart('chart-rate-score', {
      type: 'scatter',
      data: {
        datasets: data.modes.map((mode, m) => ({
          label: mode.name,
          data: mode.rates.map((r) => ({ x: r.score, y: r.rate * 100, stage: r.stage, events: r.events })),
          backgroundColor: MODE_COLOURS[m],
          pointRadius: 4,
          clip: false,
        })),
      },
      options: {
        scales: {
          x: { type: 'logarithmic', title: { display: true, text: 'generator score (log scale)' } },
          y: { min: 0, max: 100, title: { display: true, text: 'give-up rate (%)' } },
        },
        plugins: {
          tooltip: {
            callbacks: {
              label: (item) => {
                const p = item.raw;
                return `${data.modes[item.datasetIndex].tag}${p.stage}: ${p.y.toFixed(1)} % of ${p.events} events, score ${p.x.toFixed(2)}`;
              },
            },
          },
        },
      },
    });
  }

  function funnel() {
    addChart('chart-funnel', {
      type: 'line',
      data: {
        datasets: data.modes.map((mode, m) => ({
          label: mode.name,
          data: mode.funnel.map((n, i) => ({ x: i, y: n })),
          borderColor: MODE_COLOURS[m],
          backgroundColor: MODE_COLOURS[m] + '33',
          stepped: true,
          fill: true,
          pointRadius: 0,
        })),
      },
      options: {
        scales: {
          x: { type: 'linear', min: 0, ticks: { precision: 0 }, title: { display: true, text: 'stage reached' } },
          y: { beginAtZero: true, ticks: { precision: 0 }, title: { display: true, text: 'installations' } },
        },
        interaction: { mode: 'nearest', intersect: false },
      },
    });
  }

  function shop() {
    const s = data.shop;
    document.getElementById('shop-note').textContent =
      `From the latest shop snapshot of each installation that left the shop after a change ` +
      `(${number(s.snapshots)} of ${number(data.summary.installations)} installations).`;
    addChart('chart-tickets', {
      type: 'bar',
      data: {
        labels: s.tickets.labels,
        datasets: [{ label: 'installations', data: s.tickets.counts, backgroundColor: '#d4a017' }],
      },
      options: {
        scales: {
          x: { title: { display: true, text: 'tickets held' } },
          y: { beginAtZero: true, ticks: { precision: 0 }, title: { display: true, text: 'installations' } },
        },
        plugins: { title: { display: true, text: 'Tickets held' } },
      },
    });
    addChart('chart-backgrounds', {
      type: 'bar',
      data: {
        labels: s.backgrounds.map((b) => `${b.id} ${b.name}`),
        datasets: [
          { label: 'owned', data: s.backgrounds.map((b) => b.owned), backgroundColor: '#2f6db5' },
          { label: 'selected', data: s.backgrounds.map((b) => b.selected), backgroundColor: '#9bbbe0' },
        ],
      },
      options: {
        scales: { y: { beginAtZero: true, ticks: { precision: 0 }, title: { display: true, text: 'installations' } } },
        plugins: { title: { display: true, text: 'Backgrounds owned and selected' } },
      },
    });
  }

  function malformed() {
    const s = data.summary;
    const listed = data.malformed.length;
    document.getElementById('malformed-note').textContent = s.malformed === 0
      ? 'Every record is as the game writes it.'
      : `${number(s.malformed)} records hold something the game does not write; their well-formed fields still count.` +
        (listed < s.malformed ? ` The first ${number(listed)} are listed.` : '');
    const body = document.querySelector('#malformed tbody');
    for (const r of data.malformed) {
      const row = el('tr');
      row.append(el('td', r.where), el('td', r.userId), el('td', r.reason));
      body.append(row);
    }
    if (listed === 0) document.getElementById('malformed').hidden = true;
  }

  summary();
  topTen();
  stageCharts();
  rateAgainstScore();
  funnel();
  shop();
  malformed();
  window.reportCharts = charts;
  document.body.dataset.ready = 'yes';
})();
