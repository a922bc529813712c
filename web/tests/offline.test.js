// Offline play: after one full visit the service worker keeps the site, and
// a reload with the server gone plays the show with its music and every
// picture; a new build on the server is taken on the next visit, its files
// only, and then kept in turn. Under serve.js at the root and under
// python3 -m http.server below a sub-path.
//   node --test web/tests/            (after ./build.sh web)
// The second build is written with make-site.js from the build tree's
// inputs: MURKWEN_SITE's folder (build-web: the programs and the media
// schedule), build/Media and build/icons (MURKWEN_MEDIA_DIR, MURKWEN_ICON_DIR).
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, test } = require('node:test');
const { paths, listenToTheMusic, launchBrowser, serveBare, serveFolder, serveWithPython, waitForState } = require('./browser.js');

const { root, site, media, icons } = paths;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-offline-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const buildOf = (html) => /id="murkwen-files" data-build="(\w+)"/.exec(html)[1];

// A second build of the site into `out`: the same inputs but for a page
// script with one more line, so some files get new hashed names.
function writeNewBuild(out) {
  const page = path.join(scratch, 'page');
  fs.cpSync(path.join(root, 'web', 'page'), page, { recursive: true });
  fs.appendFileSync(path.join(page, 'screen.js'), '// a later build\n');
  const program = path.dirname(site);
  const schedule = path.join(program, 'media-schedule.json');
  const mediaFiles = Object.keys(JSON.parse(fs.readFileSync(schedule, 'utf8'))).join(',');
  execFileSync('node', [path.join(root, 'web', 'make-site.js'), '--program', program, '--page', page, '--media', media,
    '--media-files', mediaFiles, '--schedule', schedule, '--icons', icons, '--out', out], { stdio: 'pipe' });
}

// Loads until the worker has kept the whole build; returns the build's name.
async function visitFully(page, url) {
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => ['kept', 'not-kept'].includes(document.body.dataset.offline), { timeout: 90000, polling: 100 });
  assert.strictEqual(await page.evaluate(() => document.body.dataset.offline), 'kept');
  return page.evaluate(() => document.getElementById('murkwen-files').dataset.build);
}

// Played from where it is, the show runs with sound and every file comes in.
async function playsWithSound(page) {
  const state = await waitForState(page, ['ready', 'error'], 60000);
  assert.strictEqual(state, 'ready', await page.$eval('#message', (m) => m.textContent));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => Number(document.body.dataset.musicMs) > 2500, { timeout: 30000, polling: 100 });
  await page.waitForFunction(() => document.body.dataset.loaded === 'all', { timeout: 30000, polling: 100 });
  let loudest = 0;
  for (let i = 0; i < 10; ++i, await new Promise((r) => setTimeout(r, 100)))
    loudest = Math.max(loudest, await page.evaluate(() => window.murkwenLoudness()));
  assert.ok(loudest > 0.01, `the music's level is ${loudest}`);
  assert.strictEqual(await page.evaluate(() => document.body.dataset.state), 'playing');
}


test('the files the page fetched go to the offline copy as they are, never fetched again', { timeout: 120000 }, async () => {
  // Nothing may be cached and no range is taken: whatever the page fetched a
  // second time could only have come from the network again.
  const host = await serveBare(site, () => ({ 'Cache-Control': 'no-store' }));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await visitFully(page, host.url);
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const table = JSON.parse(/<script type="application\/json" id="murkwen-files"[^>]*>(.*?)<\/script>/s.exec(html)[1]);
    const again = Object.values(table).map((file) => file.url).filter((url) => host.asked.get(url) !== 1)
      .map((url) => `${url}: ${host.asked.get(url) || 0} requests`);
    assert.deepStrictEqual(again, []);
  } finally {
    await browser.close();
    await host.close();
  }
});

// Two builds below one origin, at two sub-paths: visiting one keeps the
// other's copy (each worker removed every copy but its own build's).
test('two sites at two sub-paths of one origin each keep their own offline copy', { timeout: 300000 }, async () => {
  const served = path.join(scratch, 'two-sites');
  fs.cpSync(site, path.join(served, 'one'), { recursive: true });
  writeNewBuild(path.join(served, 'two'));
  const host = await serveFolder(served);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const builds = { one: await visitFully(page, `${host.url}one/`), two: await visitFully(page, `${host.url}two/`) };
    assert.notStrictEqual(builds.one, builds.two);
    // Each site's page, as its worker kept it whole.
    const kept = await page.evaluate(async (urls) => {
      const found = {};
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        for (const [name, url] of Object.entries(urls)) {
          const mark = await cache.match(`${url}.murkwen-whole`);
          if (mark) found[name] = await mark.text();
        }
      }
      return found;
    }, { one: `${host.url}one/`, two: `${host.url}two/` });
    assert.deepStrictEqual(kept, builds);
  } finally {
    await browser.close();
    await host.close();
  }
});

const servers = [
  { name: 'serve.js', start: (folder) => serveFolder(folder) },
  { name: 'python3 -m http.server', start: (folder) => serveWithPython(folder) },
];

for (const server of servers) {
  test(`under ${server.name}, at a sub-path: kept after one visit, plays offline, takes a new build whole`, { timeout: 300000 }, async () => {
    // The site below a sub-path of the served folder, where a new build can replace it.
    const served = path.join(scratch, server.name.replace(/\W+/g, '-'));
    fs.cpSync(site, path.join(served, 'demo'), { recursive: true });
    let host = await server.start(served);
    const url = `${host.url}demo/`;
    const browser = await launchBrowser({ autoplay: true });
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(listenToTheMusic);
      const first = await visitFully(page, url);
      assert.strictEqual(first, buildOf(fs.readFileSync(path.join(site, 'index.html'), 'utf8')));

      // A new build on the server: the next visit takes it, and asks for no
      // file of the old one.
      const newer = path.join(scratch, 'newer');
      writeNewBuild(newer);
      fs.rmSync(path.join(served, 'demo'), { recursive: true });
      fs.renameSync(newer, path.join(served, 'demo'));
      const newFiles = new Set(fs.readdirSync(path.join(served, 'demo')).concat(
        fs.readdirSync(path.join(served, 'demo', 'Media')).map((n) => 'Media/' + n)));
      const asked = [];
      page.on('request', (request) => asked.push(request.url()));
      const second = await visitFully(page, url);
      assert.notStrictEqual(second, first);
      assert.strictEqual(second, buildOf(fs.readFileSync(path.join(served, 'demo', 'index.html'), 'utf8')));
      const foreign = asked.filter((u) => u.startsWith(url)).map((u) => decodeURIComponent(new URL(u).pathname.slice(new URL(url).pathname.length)))
        .filter((name) => name && !newFiles.has(name));
      assert.deepStrictEqual(foreign, [], 'files asked for that the new build does not have');

      // The network gone: the kept build plays, music and all.
      await host.close();
      host = null;
      await page.reload({ waitUntil: 'domcontentloaded' });
      assert.strictEqual(await page.evaluate(() => document.getElementById('murkwen-files').dataset.build), second);
      await playsWithSound(page);
      await page.close();
    } finally {
      await browser.close();
      if (host) await host.close();
    }
  });
}
