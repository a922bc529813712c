// The published site (build-web/site, or MURKWEN_SITE): what the folder
// holds, and the page as a viewer meets it, served by a plain static server
// at a sub-path and by serve.js: progress while it loads, start by click,
// tap, Enter or Space only, sound, the control bar, Escape in full screen,
// a reload that transfers almost nothing, ready soon on an ordinary
// connection, the hint when opened from a file, no serious access fault.
//   node --test web/tests/            (after ./build.sh web)
'use strict';

const assert = require('assert');
const { createHash } = require('crypto');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { paths, listenToTheMusic, launchBrowser, serveBare, serveFolder, serveWithPython, throttle, openPage, waitForState } = require('./browser.js');

const { root, site } = paths;

before(() => assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run ./build.sh web first`));

// Every file under `folder`, relative, with what it is.
function listFiles(folder, prefix = '') {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const name = prefix + entry.name;
    if (entry.isDirectory()) return listFiles(path.join(folder, entry.name), name + '/');
    return [{ name, regular: entry.isFile(), symlink: entry.isSymbolicLink() }];
  });
}

// The page's file table, its build's name, and the service worker's list of the build's files.
function siteTables() {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const element = /<script type="application\/json" id="murkwen-files" data-build="(\w+)">(.*?)<\/script>/s.exec(html);
  const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  return {
    html,
    build: element[1],
    table: JSON.parse(element[2]),
    workerBuild: /^const build = "(\w+)";/m.exec(worker)[1],
    workerFiles: JSON.parse(/^const files = (\[.*?\]);/ms.exec(worker)[1]),
  };
}

describe('the site folder', () => {
  test('holds only what the page loads, as real files under hashed names, and the service worker keeps all of it', () => {
    const { html, build, table, workerBuild, workerFiles } = siteTables();
    const fromTable = Object.values(table).map((file) => file.url);
    const fromPage = [...html.matchAll(/\b(?:src|href|content)="([^"]+)"/g)].map((m) => m[1])
      .filter((url) => !/^(data:|https?:|#)/.test(url) && /\.\w+$/.test(url));
    const manifestName = /<link rel="manifest" href="([^"]+)">/.exec(html)[1];
    const manifest = JSON.parse(fs.readFileSync(path.join(site, manifestName), 'utf8'));
    const fromManifest = manifest.icons.map((icon) => icon.src);
    const loaded = new Set(['index.html', 'service-worker.js', ...fromTable, ...fromPage, ...fromManifest]);
    const inFolder = listFiles(site);
    for (const file of inFolder) {
      assert.ok(file.regular && !file.symlink, `${file.name} is not a regular file`);
      assert.ok(loaded.has(file.name), `${file.name} is in the site but the page never loads it`);
      if (file.name !== 'index.html' && file.name !== 'service-worker.js')
        assert.match(file.name, /^[^/]+(\/[^/]+)?\.[0-9a-f]{8,20}\.\w+$/, 'a name without its hash');
    }
    for (const url of loaded) assert.ok(fs.existsSync(path.join(site, url)), `the page loads ${url}, which is missing`);
    // The table's sizes are the files' sizes: the progress bar's total.
    for (const [name, file] of Object.entries(table))
      assert.strictEqual(fs.statSync(path.join(site, file.url)).size, file.bytes, name);
    // Offline play needs every file but the worker itself, of this build.
    assert.strictEqual(workerBuild, build);
    assert.deepStrictEqual(workerFiles.slice().sort(), inFolder.map((f) => f.name).filter((n) => n !== 'service-worker.js').sort());
  });

  test('tells link previews what the demo is, with a 1200 x 630 card; installs as a full-screen landscape app', () => {
    const { html, table } = siteTables();
    const meta = (attribute, name) => new RegExp(`<meta ${attribute}="${name}" content="([^"]+)"`).exec(html)?.[1];
    assert.ok(meta('name', 'description')?.length > 50);
    assert.ok(meta('property', 'og:title'));
    assert.ok(meta('property', 'og:description'));
    // Built without an address here: relative (make-site.test.js covers the absolute form).
    const card = fs.readFileSync(path.join(site, meta('property', 'og:image').replace(/^https?:\/\/[^/]+\/(.*\/)?/, '')));
    assert.strictEqual(card.subarray(1, 4).toString(), 'PNG');
    assert.deepStrictEqual([card.readUInt32BE(16), card.readUInt32BE(20)], [1200, 630]);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, /<link rel="manifest" href="([^"]+)">/.exec(html)[1]), 'utf8'));
    assert.strictEqual(manifest.display, 'fullscreen');
    assert.strictEqual(manifest.orientation, 'landscape');
    assert.ok(manifest.name && manifest.theme_color && manifest.start_url === './');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
    // The start waits only for what the first scenes draw: the later pictures are not asked for by the head.
    const preloaded = [...html.matchAll(/<link rel="preload" href="([^"]+)"/g)].map((m) => m[1]);
    for (const [name, file] of Object.entries(table))
      if (name.startsWith('Media/') && !name.endsWith('.ogg'))
        assert.strictEqual(preloaded.includes(file.url), file.at === 0, `${name}, first drawn at ${file.at} ms`);
    assert.ok(table['Media/eyes.png'].at === 0 && table['Media/castle.png'].at === 11500 && table['Media/scr1.png'].at > 140000);
  });
});

// Servers a static host may be: the site at the root of serve.js, and at a
// sub-path of a plain server without ranges or compression.
const servers = [
  { name: 'serve.js', start: async () => serveFolder(site), path: '' },
  { name: 'python3 -m http.server, at a sub-path', start: async () => serveWithPython(path.dirname(site)), path: `${path.basename(site)}/` },
];


const state = (page) => page.evaluate(() => document.body.dataset.state);

// Waits for one of `states`; asserts it is `wanted`, saying what the page says if not.
async function expectState(page, states, wanted) {
  const reached = await waitForState(page, states);
  if (reached !== wanted)
    assert.fail(`state ${reached}, not ${wanted}: ${await page.$eval('#message', (m) => m.textContent)}`);
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

for (const server of servers) {
  describe(`served by ${server.name}`, () => {
    let browser;
    let served;
    let url;
    before(async () => {
      browser = await launchBrowser({ autoplay: true });
      served = await server.start();
      url = served.url + server.path;
    });
    after(async () => {
      if (browser) await browser.close();
      if (served) await served.close();
    });

    test('loads with progress, starts only on a click, tap, Enter or Space, plays with sound; a reload transfers little', { timeout: 120000 }, async () => {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
      await page.evaluateOnNewDocument(listenToTheMusic);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      // The markup itself says loading, with the total to load.
      const loading = await page.evaluate(() => ({
        state: document.body.dataset.state, text: document.getElementById('progress-text').textContent,
      }));
      if (loading.state === 'loading') assert.match(loading.text, /of \d+\.\d MB/);
      await expectState(page, ['ready', 'error'], 'ready');

      // Keys that are not a start leave it waiting, the focus on the start button.
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'start');
      for (const key of ['Tab', 'Shift', 'a', 'ArrowDown']) {
        await page.keyboard.press(key);
        await pause(100);
        assert.strictEqual(await state(page), 'ready', `${key} started the show`);
      }
      await page.keyboard.press('Enter');
      await expectState(page, ['playing', 'error'], 'playing');
      // Sound: the music, not silence, reaches the speakers (it opens
      // softly: listened to a few seconds in).
      await page.waitForFunction(() => Number(document.body.dataset.musicMs) > 3000, { timeout: 20000, polling: 100 });
      let loudest = 0;
      for (let i = 0; i < 10; ++i, await pause(100)) loudest = Math.max(loudest, await page.evaluate(() => window.murkwenLoudness()));
      assert.ok(loudest > 0.01, `the music's level is ${loudest}`);
      await page.keyboard.press('Escape');
      await expectState(page, ['ended', 'error'], 'ended');
      await page.keyboard.press(' ');
      await expectState(page, ['playing', 'error'], 'playing');
      await page.keyboard.press('Escape');
      await expectState(page, ['ended', 'error'], 'ended');

      // Everything is cached or revalidated: a reload moves only the page and a few answers.
      const session = await page.createCDPSession();
      await session.send('Network.enable');
      let transferred = 0;
      session.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
      await page.reload();
      await expectState(page, ['ready', 'error'], 'ready');
      await pause(1000);  // the music's download goes on after ready
      assert.ok(transferred < 50000, `a reload transferred ${transferred} bytes`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });

    test('a tap while playing shows the control bar; its Stop ends the show; leaving full screen keeps it playing', { timeout: 120000 }, async () => {
      const { page, problems } = await openPage(browser, url);
      await expectState(page, ['ready', 'error'], 'ready');
      await page.touchscreen.tap(200, 150);
      await expectState(page, ['playing', 'error'], 'playing');
      // The tap that started it shows nothing; the next one does.
      await pause(600);
      assert.ok(await page.$eval('#controls', (bar) => bar.hidden));
      await page.touchscreen.tap(200, 150);
      await page.waitForFunction(() => {
        const bar = document.getElementById('controls');
        return !bar.hidden && getComputedStyle(bar).opacity === '1';
      }, { timeout: 5000 });
      // It fades out by itself.
      await page.waitForFunction(() => document.getElementById('controls').hidden, { timeout: 10000 });
      await page.touchscreen.tap(200, 150);
      await page.waitForSelector('#stop', { visible: true });
      await page.click('#stop');
      await expectState(page, ['ended', 'error'], 'ended');

      // Full screen, asked for quickly three times (the browser's events may
      // come late, the enter's after the leave's): in full screen, playing.
      // Leaving it in any way keeps the show playing; Escape outside full
      // screen ends it.
      await page.keyboard.press('Enter');
      await expectState(page, ['playing', 'error'], 'playing');
      for (let run = 0; run < 3; ++run) {
        for (let i = 0; i < 3; ++i) await page.keyboard.press('f');
        // Until the page's requests have settled: under load the enter, the
        // exit and the enter again take a second or more.
        await page.waitForFunction(() => !document.body.dataset.fullScreen, { timeout: 10000 });
        await pause(200);
        assert.strictEqual(await state(page), 'playing', `after f f f (run ${run + 1})`);
        assert.ok(await page.evaluate(() => document.fullscreenElement !== null), `f f f left full screen (run ${run + 1})`);
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
        await pause(200);
        assert.strictEqual(await state(page), 'playing', `leaving full screen by the browser (run ${run + 1})`);
      }
      await page.keyboard.press('f');
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
      await pause(200);
      assert.strictEqual(await state(page), 'playing', 'Escape in full screen');
      await page.keyboard.press('Escape');
      await expectState(page, ['ended', 'error'], 'ended');
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
      assert.deepStrictEqual(problems, []);
      await page.close();
    });

    // A link's moment: where the host takes ranges, the music from a page
    // just before it comes first (the headers aside), the rest after; what
    // is heard first is the track at that moment.
    for (const link of ['', '#t=150']) {
      test(`the music arrives whole and in order, in pieces where the server takes ranges, else at once${link ? `; ${link} from its moment` : ''}`, { timeout: 120000 }, async () => {
        // The bytes the page keeps for offline play are the bytes it decoded.
        // A fresh browser: in the shared one the service worker, which keeps
        // the site after the first test, answers ranges itself.
        const fresh = await launchBrowser({ autoplay: true });
        try {
          const page = await fresh.newPage();
          await page.evaluateOnNewDocument(() => {
            let keep = null;
            Object.defineProperty(window, 'murkwenKeepOffline', {
              get: () => keep,
              set: (f) => {
                keep = (held) => {
                  const music = Object.entries(held).find(([name]) => name.endsWith('.ogg'));
                  window.murkwenHeldMusic = music ? music[1].arrayBuffer().then((bytes) => crypto.subtle.digest('SHA-256', bytes))
                    .then((d) => [music[1].size, [...new Uint8Array(d)].map((b) => b.toString(16).padStart(2, '0')).join('')]) : null;
                  return f(held);
                };
              },
            });
            // The first samples played: the first piece started, from where it starts.
            const start = AudioBufferSourceNode.prototype.start;
            AudioBufferSourceNode.prototype.start = function (when, offset = 0, ...rest) {
              if (!window.murkwenFirstHeard && this.buffer) {
                const from = Math.round(offset * this.buffer.sampleRate);
                window.murkwenFirstHeard = [0, 1].map((c) => [...this.buffer.getChannelData(c).slice(from, from + 4096)]);
              }
              return start.call(this, when, offset, ...rest);
            };
          });
          const { table } = siteTables();
          const music = table['Media/murkwen_music.ogg'];
          const asked = [];
          page.on('request', (request) => request.url().endsWith(music.url) && asked.push(request.headers().range || 'whole'));
          await page.goto(url + (link ? '?autoplay=1' + link : ''), { waitUntil: 'domcontentloaded' });
          await expectState(page, link ? ['playing', 'error'] : ['ready', 'error'], link ? 'playing' : 'ready');
          await page.waitForFunction(() => window.murkwenHeldMusic, { timeout: 60000, polling: 100 });
          const [length, digest] = await page.evaluate(() => window.murkwenHeldMusic);
          const file = fs.readFileSync(path.join(site, music.url));
          assert.strictEqual(length, file.length);
          assert.strictEqual(digest, createHash('sha256').update(file).digest('hex'));
          // serve.js answers ranges: the start's bytes, then pieces. The plain
          // server answers the first range with the whole file.
          assert.strictEqual(asked[0], `bytes=0-${music.start - 1}`);
          if (server.path) assert.strictEqual(asked.length, 1, `music requests: ${asked.join(', ')}`);
          else assert.ok(asked.length > 2, `music requests: ${asked.join(', ')}`);
          if (link && !server.path) {
            // From the page before the moment to the end, then the rest.
            const firsts = asked.slice(1).map((range) => Number(/^bytes=(\d+)-/.exec(range)[1]));
            const before = music.index.filter(([ms]) => ms <= 150000 - 2000);
            const jumpAt = before[before.length - 1][1];
            assert.strictEqual(firsts[0], jumpAt, `music requests: ${asked.join(', ')}`);
            const back = firsts.findIndex((from) => from < jumpAt);
            assert.ok(back > 0 && firsts.slice(back).every((from) => from < jumpAt) &&
              firsts.slice(0, back).every((from, i) => i === 0 || from > firsts[i - 1]), `music requests: ${asked.join(', ')}`);
          }
          if (link) {
            // The capture tool's music at 2:30, the page's first heard samples.
            const wav = path.join(fs.mkdtempSync(path.join(require('os').tmpdir(), 'murkwen-')), 'at150.wav');
            require('child_process').execFileSync(paths.render,
              ['--from', '150000', '--to', '151000', '--wav', wav]);
            const bytes = fs.readFileSync(wav);
            const data = bytes.indexOf('data') + 8;
            const heard = await page.evaluate(() => window.murkwenFirstHeard);
            assert.ok(heard, 'no music was played');
            // Within a sample of the moment (the play's offset is in seconds).
            const mismatch = (lag) => {
              let error = 0, power = 0;
              for (let i = 2; i < 4090; ++i) for (let c = 0; c < 2; ++c) {
                const expected = bytes.readInt16LE(data + ((i + lag) * 2 + c) * 2) / 32768;
                error += (heard[c][i] - expected) ** 2;
                power += expected ** 2;
              }
              return error / power;
            };
            const best = Math.min(...[-1, 0, 1].map(mismatch));
            assert.ok(best < 1e-3, `the first heard music differs from the track at 2:30 (relative error ${best})`);
          }
        } finally {
          await fresh.close();
        }
      });
    }

    test('ready at 10 Mbit/s with a 40 ms round trip, without waiting for everything', { timeout: 180000 }, async () => {
      // A fresh browser, nothing cached. How soon is a figure of
      // web/bench/measure-start.js (goal and medians there); here only a
      // margin that a loaded machine meets and that a page waiting for far
      // more than the start needs does not.
      const fresh = await launchBrowser();
      try {
        const page = await fresh.newPage();
        await throttle(page, { mbit: 10, rttMs: 40 });
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await expectState(page, ['ready', 'error'], 'ready');
        const readyMs = await page.evaluate(() => window.murkwenTimings.readyMs);
        assert.ok(readyMs <= 15000, `ready after ${readyMs.toFixed(0)} ms`);
      } finally {
        await fresh.close();
      }
    });
  });
}

describe('the page as people and machines read it', () => {
  let browser;
  let served;
  before(async () => {
    browser = await launchBrowser();
    served = await serveFolder(site);
  });
  after(async () => {
    if (browser) await browser.close();
    if (served) await served.close();
  });

  test('opened from a file, it says how to serve it', { timeout: 60000 }, async () => {
    const { page } = await openPage(browser, 'file://' + path.join(site, 'index.html'));
    await expectState(page, ['ready', 'error'], 'error');
    assert.match(await page.$eval('#message', (m) => m.textContent), /served over HTTP.*http\.server/);
    await page.close();
  });

  // Some hosts send a .gz file with Content-Encoding: gzip, and the browser
  // then hands the page the programs unpacked.
  test('a host that unpacks the packed programs on the way still serves a page that gets ready', { timeout: 60000 }, async () => {
    let unpackedOnTheWay = 0;
    const host = await serveBare(site, (name) => {
      if (!name.endsWith('.gz')) return {};
      ++unpackedOnTheWay;
      return { 'Content-Type': 'application/wasm', 'Content-Encoding': 'gzip' };
    });
    try {
      const { page, problems } = await openPage(browser, host.url);
      await expectState(page, ['ready', 'error'], 'ready');
      assert.strictEqual(unpackedOnTheWay, 2);
      assert.deepStrictEqual(problems, []);
      await page.close();
    } finally {
      await host.close();
    }
  });

  test('axe-core finds no serious or critical fault, loading or ready', { timeout: 60000 }, async () => {
    const { page } = await openPage(browser, served.url);
    await page.addScriptTag({ path: require.resolve('axe-core') });
    const faults = async () => (await page.evaluate(async () => (await window.axe.run()).violations))
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
    assert.deepStrictEqual(await faults(), []);
    await expectState(page, ['ready', 'error'], 'ready');
    assert.deepStrictEqual(await faults(), []);
    // One main landmark; the prompt is announced; the canvas has a name.
    assert.strictEqual(await page.$$eval('main, [role=main]', (all) => all.length), 1);
    assert.strictEqual(await page.$eval('#message', (m) => m.getAttribute('role')), 'status');
    assert.ok(await page.$eval('canvas', (c) => c.getAttribute('aria-label')));
    await page.close();
  });
});
