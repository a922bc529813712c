#!/usr/bin/env node
// How soon the site can start and how smoothly it plays while the rest
// arrives, as a viewer meets it: for each server and network profile, RUNS
// fresh browsers (nothing cached, no service worker, no DevTools copy of
// the response bodies), each left to finish its own start-up first, open
// the site, and the script notes
//  - when the first progress is painted and when the show is ready (the
//    viewer can start it, with sound);
//  - on the slow phone, from the start to 30 s of show: the fewest new
//    frames in any second, the largest gap between the music's position
//    and the picture's demo time, and the time spent waiting for the
//    network;
//  - once everything is in and kept: the bytes a reload transfers, and how
//    soon a reload with the server gone is ready (offline).
// Prints the medians, the single runs and the load average.
//   node web/bench/measure-start.js [RUNS]     (default 5; the site: MURKWEN_SITE, default build-web/site)
// MURKWEN_SERVER=serve or =python measures with one server only (default:
// both: serve.js at the root, python3 -m http.server below a sub-path).
// MURKWEN_LINKS='#t=150,#scene=12' measures instead how soon links to those
// moments are ready on the slow phone (serve.js), RUNS fresh browsers each.
// Goals: ready within 0.8 s at 10 Mbit/s with 40 ms, within 3 s on the slow
// phone (a link to a late moment too, #t=150); there, 58 new frames or more
// in every second and the music within a frame of the picture.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, untilBrowserIdle, serveFolder, serveWithPython, throttle, waitForState } = require('../tests/browser.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.MURKWEN_SITE || path.join(root, 'build-web', 'site');
const runs = Number(process.argv[2] || 5);
const playedMs = 30000;  // show time watched on the slow phone

const profiles = [
  { name: '10 Mbit/s, 40 ms', conditions: { mbit: 10, rttMs: 40 }, play: false },
  { name: 'slow phone: 1.6 Mbit/s, 150 ms, CPU 4x', conditions: { mbit: 1.6, rttMs: 150, cpu: 4 }, play: true },
];
const servers = [
  { name: 'serve.js', key: 'serve', start: () => serveFolder(site), path: '' },
  { name: 'python3 -m http.server at a sub-path', key: 'python', start: () => serveWithPython(path.dirname(site)),
    path: `${path.basename(site)}/` },
].filter((s) => !process.env.MURKWEN_SERVER || process.env.MURKWEN_SERVER === s.key);

function median(values) {
  const v = values.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// In the page: every animation frame, the time, frames drawn, the music's
// position and the state.
function recordFrames() {
  window.murkwenRecord = [];
  const tick = () => {
    const d = document.body.dataset;
    window.murkwenRecord.push([performance.now(), Number(d.frames || 0), Number(d.musicMs || -1), d.state,
      Number(d.showMs === undefined ? -1 : d.showMs)]);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// From the record: the fewest new frames in any whole second of playing
// from the start to `until` ms of music, ms spent waiting, and the largest
// gap between music and picture where the page says both.
function playFigures(record, until) {
  const playing = record.filter((r) => r[3] === 'playing' && r[2] >= 0 && r[2] <= until);
  let fewest = Infinity;
  if (playing.length) {
    const t0 = playing[0][0];
    for (let second = 0; t0 + (second + 1) * 1000 <= playing[playing.length - 1][0]; ++second) {
      const inSecond = playing.filter((r) => r[0] >= t0 + second * 1000 && r[0] < t0 + (second + 1) * 1000);
      if (inSecond.length < 2) continue;
      fewest = Math.min(fewest, inSecond[inSecond.length - 1][1] - inSecond[0][1]);
    }
  }
  let waitingMs = 0;
  for (let i = 1; i < record.length; ++i) if (record[i - 1][3] === 'waiting') waitingMs += record[i][0] - record[i - 1][0];
  const gaps = playing.filter((r) => r[4] >= 0).map((r) => Math.abs(r[2] - r[4]));
  return { fewestFrames: fewest, waitingMs, worstGapMs: gaps.length ? Math.max(...gaps) : NaN };
}

async function once(server, profile) {
  const host = await server.start();
  let hostOpen = true;
  const url = host.url + server.path;
  const browser = await launchBrowser({ autoplay: true, network: false });
  try {
    const page = await browser.newPage();
    const session = await throttle(page, profile.conditions);
    let transferred = 0;
    session.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
    await page.evaluateOnNewDocument(recordFrames);
    await untilBrowserIdle(browser);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    if ((await waitForState(page, ['ready', 'error'], 120000)) !== 'ready') throw new Error('the page did not get ready');
    const result = await page.evaluate(() => ({
      firstPaintMs: performance.getEntriesByName('first-contentful-paint')[0].startTime,
      readyMs: window.murkwenTimings.readyMs,
    }));
    if (profile.play) {
      await page.keyboard.press('Enter');
      await page.waitForFunction((until) => Number(document.body.dataset.musicMs) >= until,
        { timeout: playedMs * 4, polling: 200 }, playedMs);
      Object.assign(result, playFigures(await page.evaluate(() => window.murkwenRecord), playedMs));
    }
    // Everything in and kept for offline play; then a reload, and one without the server.
    await page.waitForFunction(() => ['kept', 'not-kept'].includes(document.body.dataset.offline),
      { timeout: 300000, polling: 200 });
    result.kept = await page.evaluate(() => document.body.dataset.offline === 'kept');
    // The service worker fetches the page itself from now on: its bytes count too.
    for (const target of browser.targets().filter((t) => t.type() === 'service_worker')) {
      const worker = await target.createCDPSession();
      await worker.send('Network.enable');
      worker.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
    }
    transferred = 0;
    await page.reload({ waitUntil: 'domcontentloaded' });
    await waitForState(page, ['ready', 'error'], 120000);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    result.reloadBytes = transferred;
    await host.close();
    hostOpen = false;
    await page.reload({ waitUntil: 'domcontentloaded' });
    result.offlineReady = (await waitForState(page, ['ready', 'error'], 60000)) === 'ready';
    result.offlineReadyMs = await page.evaluate(() => window.murkwenTimings.readyMs);
    return result;
  } finally {
    await browser.close();
    if (hostOpen) await host.close();
  }
}

// How soon a link to a moment (`hash`) is ready on `profile`, ms after
// navigation; and what the prompt said while it prepared.
async function linkReady(hash, profile) {
  const host = await serveFolder(site);
  const browser = await launchBrowser({ autoplay: true, network: false });
  try {
    const page = await browser.newPage();
    await throttle(page, profile.conditions);
    await untilBrowserIdle(browser);
    await page.goto(host.url + hash, { waitUntil: 'domcontentloaded' });
    if ((await waitForState(page, ['ready', 'error'], 600000)) !== 'ready') throw new Error(`${hash}: the page did not get ready`);
    return await page.evaluate(() => window.murkwenTimings.readyMs);
  } finally {
    await browser.close();
    await host.close();
  }
}

async function measureLinks(links) {
  const profile = profiles.find((p) => p.play);
  console.log(`${site}; links on the ${profile.name}, serve.js; ${runs} fresh browsers each; load average at the start ` +
    `${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
  for (const hash of links) {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await linkReady(hash, profile));
    console.log(`  ${hash}: median ready ${median(results).toFixed(0)} ms (runs: ${results.map((v) => v.toFixed(0)).join(' ')})`);
  }
  console.log(`  load average ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
}

(async () => {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site}: run ./build.sh web first`);
  if (process.env.MURKWEN_LINKS) {
    await measureLinks(process.env.MURKWEN_LINKS.split(','));
    return;
  }
  console.log(`${site}; ${runs} fresh browsers per server and profile; load average at the start ` +
    `${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
  for (const server of servers) {
    for (const profile of profiles) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await once(server, profile));
      const column = (key) => results.map((r) => r[key]);
      const ms = (key) => column(key).map((v) => (Number.isFinite(v) ? v.toFixed(0) : '-')).join(' ');
      console.log(`${server.name}, ${profile.name}:`);
      console.log(`  median first progress ${median(column('firstPaintMs')).toFixed(0)} ms, ready ${median(column('readyMs')).toFixed(0)} ms ` +
        `(runs: ${ms('readyMs')})`);
      if (profile.play)
        console.log(`  first ${playedMs / 1000} s of show: fewest new frames in a second, median ${median(column('fewestFrames'))} ` +
          `(runs: ${column('fewestFrames').join(' ')}); waiting ${ms('waitingMs')} ms; ` +
          `music to picture at most ${ms('worstGapMs')} ms`);
      console.log(`  kept for offline: ${column('kept').filter(Boolean).length} of ${runs}; reload ${median(column('reloadBytes')).toFixed(0)} bytes ` +
        `(runs: ${column('reloadBytes').join(' ')}); offline reload ready ${column('offlineReady').filter(Boolean).length} of ${runs}, ` +
        `median ${median(column('offlineReadyMs')).toFixed(0)} ms`);
      console.log(`  load average ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
    }
  }
})().catch((error) => {
  console.error(`measure-start.js: ${error.message}`);
  process.exit(1);
});
