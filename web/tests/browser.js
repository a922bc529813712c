// Shared by the browser tests and the benchmark: serve a site folder on
// 127.0.0.1 and drive Debian's Chromium with puppeteer-core.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// What the tests read from the builds: the site (./build.sh web), and from
// the native build the media, the icons and the capture tool. Each may be
// pointed elsewhere by its environment variable.
const root = path.join(__dirname, '..', '..');
const paths = {
  root,
  site: process.env.MURKWEN_SITE || path.join(root, 'build-web', 'site'),
  media: process.env.MURKWEN_MEDIA_DIR || path.join(root, 'build', 'Media'),
  icons: process.env.MURKWEN_ICON_DIR || path.join(root, 'build', 'icons'),
  render: process.env.MURKWEN_RENDER || path.join(root, 'build', 'murkwen-render'),
};

// A fresh browser with a profile of its own, nothing fetched in the
// background. `autoplay` lets a page start sound without a gesture: tests
// that need it say so. `args`: more command-line switches. `network: false`
// leaves out puppeteer's own watch of the pages' requests (page.on('request')
// and the like), which copies every response body as throttle() describes:
// for the benchmarks, which time the page's thread.
async function launchBrowser({ autoplay = false, args: extra = [], network = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-chromium-'));
  const args = [
    '--no-sandbox',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    `--user-data-dir=${profile}`,
  ];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  args.push(...extra);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile,
    networkEnabled: network });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Resolves once the browser's processes have used less than a tenth of a
// core for half a second (at most `limitMs`): a freshly launched Chromium
// spends its first second or two on its own start-up, on every core, and a
// timing taken then measures that rather than the page. A viewer opens the
// site in a browser that is already running. Linux only (reads /proc).
async function untilBrowserIdle(browser, limitMs = 15000) {
  const root = browser.process().pid;
  const ticksPerSecond = 100;  // the kernel's clock ticks in /proc/PID/stat
  // Processor time of the browser and everything it started, in ticks.
  const used = () => {
    const parents = new Map();
    const ticks = new Map();
    for (const name of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        parents.set(Number(name), Number(fields[1]));
        ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
      } catch (e) {
        // the process ended meanwhile
      }
    }
    const tree = new Set([root]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, parent] of parents) {
        if (tree.has(pid) || !tree.has(parent)) continue;
        tree.add(pid);
        grew = true;
      }
    }
    return [...tree].reduce((sum, pid) => sum + (ticks.get(pid) || 0), 0);
  };
  const stepMs = 250;
  const quietSteps = 2;
  const end = Date.now() + limitMs;
  let quiet = 0;
  let before = used();
  while (quiet < quietSteps && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, stepMs));
    const now = used();
    quiet = (now - before) / ticksPerSecond < 0.1 * (stepMs / 1000) ? quiet + 1 : 0;
    before = now;
  }
}

// Serves `folder` on a free port; resolves to { url, close }.
async function serveFolder(folder) {
  const server = await serve(folder, 0);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A bare host of the test's own making, for what neither server does: each
// file whole with a 200, no ranges, no caching headers but what
// `headersFor(name)` adds (it is called for each file served, by its name in
// the folder). Resolves to { url, asked, close }; `asked`: name -> requests,
// the missing ones included.
async function serveBare(folder, headersFor = () => ({})) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.gz': 'application/octet-stream', '.png': 'image/png',
    '.ogg': 'audio/ogg', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
  const asked = new Map();
  const host = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1) || 'index.html';
    asked.set(name, (asked.get(name) || 0) + 1);
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream', ...headersFor(name) })
      .end(fs.readFileSync(file));
  });
  await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${host.address().port}/`, asked, close: () => new Promise((resolve) => host.close(resolve)) };
}

// Serves `folder` with Python's plain static server, as a static host
// would (no ranges, no compression, Last-Modified and 304s); resolves to
// { url, close }.
function serveWithPython(folder) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let text = '';
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`python3 -m http.server exited with ${code}`)));
    child.stdout.on('data', (data) => {
      text += data;
      const port = /port (\d+)/.exec(text);
      if (port) resolve({
        url: `http://127.0.0.1:${port[1]}/`,
        close: () => new Promise((done) => {
          child.removeAllListeners('exit');
          child.once('exit', () => done());
          child.kill();
        }),
      });
    });
  });
}

// Slows the page's network (Mbit/s both ways, round trip in ms) and,
// optionally, its processor by `cpu` times, through the DevTools protocol.
// The protocol's network watch keeps no response bodies: by default it
// copies every fetched body for DevTools and encodes it once it is in, on
// the page's thread (the whole 3.4 MB music, where a server sends it at
// once: a 60 ms stall at 4x that no viewer's browser has).
async function throttle(page, { mbit, rttMs, cpu = 1 }) {
  const session = await page.createCDPSession();
  await session.send('Network.enable', { maxResourceBufferSize: 0, maxTotalBufferSize: 0 });
  const bytesPerSecond = (mbit * 1e6) / 8;
  await session.send('Network.emulateNetworkConditions',
    { offline: false, latency: rttMs, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond });
  if (cpu !== 1) await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  return session;
}

// A page that records every console error and uncaught exception.
async function openPage(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.goto(url);
  return { page, problems };
}

// Waits until body's data-state is one of `states`; returns it.
async function waitForState(page, states, timeout = 60000) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), { timeout, polling: 50 }, states);
  return page.evaluate(() => document.body.dataset.state);
}

// Replaces the page's requestAnimationFrame by a display refreshing `hz`
// times a second: the callbacks run at the ticks of an `hz` clock, each
// from a task of its own (a message), so the browser's clamping of nested
// timers does not slow it down. window.murkwenDisplayFrames counts ticks.
// Runs in the page (page.evaluateOnNewDocument(injectDisplay, hz)), so it
// refers to nothing outside itself.
function injectDisplay(hz) {
  const period = 1000 / hz;
  let waiting = [];
  let scheduled = false;
  let lastTick = 0;  // a timer may fire a little early: never the same tick twice
  const channel = new MessageChannel();
  window.murkwenDisplayFrames = 0;
  channel.port1.onmessage = () => {
    scheduled = false;
    ++window.murkwenDisplayFrames;
    const now = performance.now();
    const run = waiting;
    waiting = [];
    for (const callback of run) callback(now);
  };
  window.requestAnimationFrame = (callback) => {
    waiting.push(callback);
    if (!scheduled) {
      scheduled = true;
      const now = performance.now();
      lastTick = Math.max(Math.floor(now / period) + 1, lastTick + 1);
      setTimeout(() => channel.port2.postMessage(0), lastTick * period - now);
    }
    return waiting.length;
  };
}

// Records, for the page's next loads, the samples the music sends to the
// speakers: an analyser beside each connection to a destination.
function listenToTheMusic() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.murkwenAnalyser) {
        context.murkwenAnalyser = context.createAnalyser();
        context.murkwenAnalyser.fftSize = 2048;
        window.murkwenLoudness = () => {
          const samples = new Float32Array(2048);
          context.murkwenAnalyser.getFloatTimeDomainData(samples);
          return Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length);
        };
      }
      connect.call(this, context.murkwenAnalyser);
    }
    return connect.call(this, target, ...rest);
  };
}

module.exports = {
  paths, listenToTheMusic, launchBrowser, untilBrowserIdle, serveFolder, serveBare, serveWithPython, throttle,
  openPage, waitForState, injectDisplay,
};
