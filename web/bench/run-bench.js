#!/usr/bin/env node
// The web player's figures, measured in Debian's Chromium beside the native
// per-scene benchmark of the same run:
//  - cost of a frame per scene (median, worst), from the benchmark page;
//  - the same scenes natively (build/bench/murkwen_scenes_bench), unless --no-native;
//  - size of the program and its scripts;
//  - time from navigation to the first frame on the canvas and to "ready".
//   node web/bench/run-bench.js [--no-native]      (after ./build.sh web)
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, serveFolder, openPage, waitForState } = require('../tests/browser.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.MURKWEN_SITE || path.join(root, 'build-web');
const nativeBench = path.join(root, 'build', 'bench', 'murkwen_scenes_bench');

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// Median ms per frame of each scene, natively: { scene: ms }.
function nativeScenes() {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-bench-')), 'native.json');
  execFileSync(nativeBench, ['--benchmark_filter=BM_Scene', `--benchmark_out=${out}`, '--benchmark_out_format=json'], {
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'inherit'],
  });
  const json = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  const scenes = {};
  // The scene benchmark plays the show several times and reports aggregates
  // over those passes; its median is the figure to set beside ours.
  const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  for (const b of json.benchmarks) {
    const match = /^BM_Scene\/(\d+)/.exec(b.run_name || b.name);
    if (match && b.aggregate_name === 'median') scenes[Number(match[1])] = b.real_time * toMs[b.time_unit];
  }
  return scenes;
}

(async () => {
  const withNative = !process.argv.includes('--no-native') && fs.existsSync(nativeBench);
  const server = await serveFolder(site);
  const browser = await launchBrowser();
  try {
    const sizes = ['murkwen.wasm', 'murkwen.js', 'loader.js', 'player.js'].map((f) => [f, fs.statSync(path.join(site, f)).size]);
    const total = sizes.reduce((sum, [, size]) => sum + size, 0);
    console.log('Program and scripts:', sizes.map(([f, s]) => `${f} ${(s / 1024).toFixed(1)} KB`).join(', '),
      `= ${(total / 1024).toFixed(1)} KB (goal < 300 KB)`);

    const firsts = [];
    const readies = [];
    for (let i = 0; i < 5; ++i) {
      const { page } = await openPage(browser, server.url + 'site/');  // the published page, build-web/site/
      await waitForState(page, ['ready', 'error']);
      const t = await page.evaluate(() => window.murkwenTimings);
      firsts.push(t.firstFrameMs);
      readies.push(t.readyMs);
      await page.close();
    }
    console.log(`First frame ${median(firsts).toFixed(0)} ms after navigation (median of 5; goal < 1000), ` +
      `ready (enough music decoded to start) ${median(readies).toFixed(0)} ms`);

    const { page } = await openPage(browser, server.url + 'bench.html');
    await waitForState(page, ['done', 'error'], 900000);
    const bench = await page.evaluate(() => window.murkwenBench);
    await page.close();
    const native = withNative ? nativeScenes() : {};

    console.log(`\nCost of a frame in Chromium, 60 fps of demo time, timer resolution ${bench.timerResolutionMs} ms`);
    console.log('scene  frames  draw med  frame med  worst   >8ms  native med  browser/native');
    for (const r of bench.results) {
      const n = native[r.scene];
      console.log(`${String(r.scene).padStart(5)}  ${String(r.frames).padStart(6)}  ${r.drawMedianMs.toFixed(3).padStart(8)}` +
        `  ${r.frameMedianMs.toFixed(3).padStart(9)}  ${r.frameWorstMs.toFixed(2).padStart(6)}  ${String(r.framesOver8Ms).padStart(4)}` +
        `  ${n ? n.toFixed(3).padStart(10) : '         -'}  ${n ? (r.drawMedianMs / n).toFixed(2).padStart(14) : ''}`);
    }
    const worst = Math.max(...bench.results.map((r) => r.frameWorstMs));
    console.log(`Worst frame of all: ${worst.toFixed(2)} ms (goal < 8); story scene (7) median within 2x native is the goal.`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
