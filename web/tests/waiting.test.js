// The page starts on what the first scenes need and fetches the rest while
// the show plays; when the network falls behind, picture and music hold
// together ("waiting for the network") before the show reaches what has not
// arrived, and go on once it is in. Here one file is held back by the test
// (a picture the third scene first draws, or the music past its first
// piece) until the page waits, then let through.
//   node --test web/tests/            (after ./build.sh web)
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { after, before, test } = require('node:test');
const { launchBrowser, serveFolder, waitForState } = require('./browser.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.MURKWEN_SITE || path.join(root, 'build-web', 'site');
const table = JSON.parse(/id="murkwen-files" data-build="\w+">(.*?)<\/script>/s
  .exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1]);

let served;
before(async () => { served = await serveFolder(site); });
after(async () => { if (served) await served.close(); });

const figures = (page) => page.evaluate(() => ({
  state: document.body.dataset.state,
  musicMs: Number(document.body.dataset.musicMs || 0),
  frames: Number(document.body.dataset.frames || 0),
  message: document.getElementById('message').textContent,
}));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const cases = [
  { name: 'the hovering bat (first drawn at 14.5 s)', file: 'Media/bat.png', holdsBy: table['Media/bat.png'].at,
    held: (request) => request.url().endsWith(table['Media/bat.png'].url) },
  { name: 'the music past its first piece', file: 'Media/murkwen_music.ogg', holdsBy: 6000,
    held: (request) => request.url().endsWith(table['Media/murkwen_music.ogg'].url) && !/^bytes=0-/.test(request.headers().range || '') },
];

for (const c of cases) {
  test(`waits for ${c.name} with the picture and the music held, then goes on`, { timeout: 120000 }, async (t) => {
    // A browser of its own: nothing cached, no service worker from an earlier visit.
    const browser = await launchBrowser({ autoplay: true });
    t.after(() => browser.close());
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.setRequestInterception(true);
    const heldBack = [];
    page.on('request', (request) => (c.held(request) ? heldBack.push(request) : request.continue()));
    await page.goto(served.url, { waitUntil: 'domcontentloaded' });
    assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
    await page.keyboard.press('Enter');

    // Before the show gets to what is held back, it waits, and says so.
    assert.strictEqual(await waitForState(page, ['waiting', 'error', 'ended'], 60000), 'waiting');
    const held = await figures(page);
    assert.ok(held.musicMs < c.holdsBy, `waiting began at ${held.musicMs} ms, past ${c.holdsBy} ms`);
    assert.match(held.message, /[Ww]aiting for the network/);
    await pause(1500);
    const later = await figures(page);
    assert.strictEqual(later.state, 'waiting');
    assert.strictEqual(later.frames, held.frames, 'new frames while waiting');
    assert.ok(later.musicMs - held.musicMs < 50, `the music went on from ${held.musicMs} to ${later.musicMs} ms`);

    // Let through, the show goes on past the point it waited at.
    assert.ok(heldBack.length > 0);
    for (const request of heldBack.splice(0)) request.continue();
    page.removeAllListeners('request');
    page.on('request', (request) => request.continue());
    assert.strictEqual(await waitForState(page, ['playing', 'error'], 30000), 'playing');
    await page.waitForFunction((from) => Number(document.body.dataset.musicMs) > from + 1000,
      { timeout: 30000, polling: 100 }, held.musicMs);
    assert.ok((await figures(page)).frames > held.frames + 10);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
}
