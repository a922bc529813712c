#!/usr/bin/env node
// How soon the site can start, as a viewer meets it: for each network
// profile, RUNS fresh browsers (nothing cached) open the site and the
// script notes when the first progress is painted, when the show is ready
// (the viewer can start it, with sound) and how many bytes a reload then
// transfers. Prints the medians, the single runs and the load average.
//   node web/bench/measure-start.js [RUNS]     (default 5; the site: MURKWEN_SITE, default build-web/site)
// MURKWEN_SERVER=python serves it with python3 -m http.server below a
// sub-path instead of serve.js.
'use strict';

const os = require('os');
const path = require('path');
const { launchBrowser, serveFolder, serveWithPython, throttle, waitForState } = require('../tests/browser.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.MURKWEN_SITE || path.join(root, 'build-web', 'site');
const runs = Number(process.argv[2] || 5);

const profiles = [
  { name: 'localhost', conditions: null },
  { name: '10 Mbit/s, 40 ms', conditions: { mbit: 10, rttMs: 40 } },
  { name: 'slow phone: 1.6 Mbit/s, 150 ms, CPU 4x', conditions: { mbit: 1.6, rttMs: 150, cpu: 4 } },
];

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

async function once(url, conditions) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const session = conditions ? await throttle(page, conditions) : await page.createCDPSession();
    await session.send('Network.enable');
    let transferred = 0;
    session.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    if ((await waitForState(page, ['ready', 'error'], 120000)) !== 'ready') throw new Error('the page did not get ready');
    const figures = await page.evaluate(() => ({
      firstPaintMs: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      readyMs: window.murkwenTimings.readyMs,
    }));
    // The music's download goes on after ready; the reload is measured once it is done.
    await new Promise((resolve) => setTimeout(resolve, conditions ? 30000 * (conditions.mbit < 5 ? 1 : 0.2) : 2000));
    transferred = 0;
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForState(page, ['ready', 'error'], 120000);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return { ...figures, reloadBytes: transferred };
  } finally {
    await browser.close();
  }
}

(async () => {
  const python = process.env.MURKWEN_SERVER === 'python';
  const server = python ? await serveWithPython(path.dirname(site)) : await serveFolder(site);
  const url = server.url + (python ? `${path.basename(site)}/` : '');
  console.log(`${site}, served by ${python ? 'python3 -m http.server' : 'serve.js'}; ${runs} fresh browsers per profile`);
  try {
    for (const profile of profiles) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await once(url, profile.conditions));
      const column = (key) => results.map((r) => r[key]);
      console.log(`${profile.name}: median first progress ${median(column('firstPaintMs')).toFixed(0)} ms, ` +
        `ready ${median(column('readyMs')).toFixed(0)} ms, reload ${median(column('reloadBytes')).toFixed(0)} bytes`);
      console.log(`  runs: ready ${column('readyMs').map((v) => v.toFixed(0)).join(' ')} ms; ` +
        `first progress ${column('firstPaintMs').map((v) => v.toFixed(0)).join(' ')} ms; ` +
        `reload ${column('reloadBytes').join(' ')} bytes`);
    }
    console.log(`load average: ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
  } finally {
    await server.close();
  }
})().catch((error) => {
  console.error(`measure-start.js: ${error.message}`);
  process.exit(1);
});
