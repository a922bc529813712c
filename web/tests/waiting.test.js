// The page starts on what the first scenes need and fetches the rest while
// the show plays; when the network falls behind, picture and music hold
// together ("waiting for the network") before the show reaches what has not
// arrived, and go on once it is in. Here one file is held back by the test
// (a picture the third scene first draws, or the music past its first
// piece) until the page waits, then let through; and a jump, by a link to
// a moment or the chapter list, to a scene whose picture is held back.
//   node --test web/tests/            (after ./build.sh web)
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { after, before, test } = require('node:test');
const { paths, launchBrowser, serveFolder, waitForState } = require('./browser.js');

const { site } = paths;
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

// The site in a browser of its own (nothing cached, no service worker from
// an earlier visit), `inPage` run before the page's scripts, every request
// for which `held(request)` is true held back until letThrough(); started
// by Enter once ready. Resolves to { page, problems, heldBack, letThrough }.
async function startHolding(t, held, inPage = null) {
  const browser = await launchBrowser({ autoplay: true });
  t.after(() => browser.close());
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  if (inPage) await page.evaluateOnNewDocument(inPage);
  await page.setRequestInterception(true);
  const heldBack = [];
  page.on('request', (request) => (held(request) ? heldBack.push(request) : request.continue()));
  await page.goto(served.url, { waitUntil: 'domcontentloaded' });
  assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
  await page.keyboard.press('Enter');
  const letThrough = () => {
    heldBack.splice(0).forEach((request) => request.continue());
    page.removeAllListeners('request');
    page.on('request', (request) => request.continue());
  };
  return { page, problems, heldBack, letThrough };
}

const cases = [
  { name: 'the hovering bat (first drawn at 14.5 s)', file: 'Media/bat.png', holdsBy: table['Media/bat.png'].at,
    held: (request) => request.url().endsWith(table['Media/bat.png'].url) },
  { name: 'the music past its first piece', file: 'Media/murkwen_music.ogg', holdsBy: 6000,
    held: (request) => request.url().endsWith(table['Media/murkwen_music.ogg'].url) && !/^bytes=0-/.test(request.headers().range || '') },
];

for (const c of cases) {
  test(`waits for ${c.name} with the picture and the music held, then goes on`, { timeout: 120000 }, async (t) => {
    const { page, problems, heldBack, letThrough } = await startHolding(t, c.held);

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
    letThrough();
    assert.strictEqual(await waitForState(page, ['playing', 'error'], 30000), 'playing');
    await page.waitForFunction((from) => Number(document.body.dataset.musicMs) > from + 1000,
      { timeout: 30000, polling: 100 }, held.musicMs);
    assert.ok((await figures(page)).frames > held.frames + 10);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
}

// Runs in the page before its scripts: keeps the page's audio context
// (window.murkwenAudio), counts the music decoded so far
// (window.murkwenDecodedMs), and keeps the first frame put on the canvas at
// or after demo time window.murkwenKeepFrom (window.murkwenKept: its demo
// time and RGBA bytes).
function watchThePage() {
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(...args) {
      super(...args);
      window.murkwenAudio = this;
    }
  };
  const Buffer = window.AudioBuffer;
  window.murkwenDecodedMs = 0;
  window.AudioBuffer = class extends Buffer {
    constructor(options) {
      super(options);
      window.murkwenDecodedMs += (options.length / options.sampleRate) * 1000;
    }
  };
  window.murkwenKeepFrom = Infinity;
  window.murkwenKept = null;
  document.addEventListener('DOMContentLoaded', () => {
    // The page puts a frame on the canvas, then counts it in data-frames.
    new MutationObserver(() => {
      const showMs = Number(document.body.dataset.showMs);
      if (window.murkwenKept || !(showMs >= window.murkwenKeepFrom)) return;
      const canvas = document.getElementById('screen');
      window.murkwenKept = { showMs, rgba: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data };
    }).observe(document.body, { attributes: true, attributeFilter: ['data-frames'] });
  });
}

// The share of the kept frame's 32 x 32 blocks whose mean colour is the
// picture's at `url` (as the browser decodes it), within 12 levels a
// channel. Block means, because the frame is not the picture alone: the
// light beams' smear shifts parts of it by a few pixels, and the beams and
// the frame's rim lie over it.
const shareOfPicture = (page, url) => page.evaluate(async (address) => {
  const bitmap = await createImageBitmap(await (await fetch(address)).blob(),
    { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  canvas.getContext('2d').drawImage(bitmap, 0, 0);
  const picture = canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data;
  const frame = window.murkwenKept.rgba;
  const side = 32;
  let same = 0, blocks = 0;
  for (let by = 0; by < bitmap.height; by += side) {
    for (let bx = 0; bx < bitmap.width; bx += side) {
      const difference = [0, 0, 0];
      for (let y = by; y < by + side; ++y)
        for (let x = bx; x < bx + side; ++x)
          for (let c = 0; c < 3; ++c) difference[c] += frame[(y * bitmap.width + x) * 4 + c] - picture[(y * bitmap.width + x) * 4 + c];
      ++blocks;
      if (difference.every((d) => Math.abs(d) / (side * side) <= 12)) ++same;
    }
  }
  return same / blocks;
}, url);

// A jump to the bat swarm while its backdrop (a whole-screen picture, first
// drawn where the scene starts) is held back, every other file in: the page
// holds picture and music until the backdrop is in, and the swarm's first
// frame is drawn over it, never without it.
const backdrop = table['Media/1373936.png'];  // the media table's batBackdrop
const swarmStart = backdrop.at;
const jumps = [
  { name: 'a link to a moment (#t=)', to: swarmStart + 500,
    go: (page, to) => page.evaluate((seconds) => { location.hash = `#t=${seconds}`; }, to / 1000) },
  { name: 'the chapter list', to: swarmStart, go: (page) => page.select('#scene', '8') },
];

for (const jump of jumps) {
  test(`a jump by ${jump.name} to a scene whose picture is not in waits for it, then shows it`, { timeout: 180000 }, async (t) => {
    const { page, problems, heldBack, letThrough } =
      await startHolding(t, (request) => request.url().endsWith(backdrop.url), watchThePage);
    assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing');

    // Everything in but the backdrop, which the page has asked for: the
    // music then cannot be what the jump waits for.
    await page.waitForFunction((ms) => window.murkwenDecodedMs >= ms, { timeout: 60000, polling: 100 },
      table['Media/murkwen_music.ogg'].ms - 1000);
    for (let i = 0; i < 600 && heldBack.length === 0; ++i) await pause(100);
    assert.ok(heldBack.length > 0, 'the page never asked for the backdrop');
    assert.ok((await figures(page)).musicMs < swarmStart - 60000, 'the show got near the swarm before the jump');

    await page.evaluate((to) => { window.murkwenKeepFrom = to; }, jump.to);
    await jump.go(page, jump.to);
    assert.strictEqual(await waitForState(page, ['waiting', 'error'], 60000), 'waiting');
    await page.waitForFunction(() => window.murkwenAudio.state === 'suspended', { timeout: 30000, polling: 50 });
    const held = await figures(page);
    assert.match(held.message, /[Ww]aiting for the network/);
    const heardAt = await page.evaluate(() => window.murkwenAudio.currentTime);
    await pause(1500);
    const later = await figures(page);
    assert.strictEqual(later.state, 'waiting');
    assert.strictEqual(later.frames, held.frames, 'new frames while waiting');
    assert.strictEqual(await page.evaluate(() => window.murkwenAudio.currentTime), heardAt, 'the music went on while waiting');
    assert.strictEqual(await page.evaluate(() => window.murkwenKept), null, 'a frame of the swarm without its backdrop');

    // Let through: the show goes on in the swarm, its first frame on the backdrop.
    letThrough();
    assert.strictEqual(await waitForState(page, ['playing', 'error'], 30000), 'playing');
    await page.waitForFunction(() => window.murkwenKept !== null, { timeout: 30000, polling: 50 });
    const keptMs = await page.evaluate(() => window.murkwenKept.showMs);
    assert.strictEqual(await page.evaluate((ms) => window.murkwenSceneAt(ms), keptMs), 8, `the first frame after the jump at ${keptMs} ms`);
    const share = await shareOfPicture(page, backdrop.url);
    // About 0.7 (the rim and the beams take the rest); the castle held
    // before the jump makes 0.27, a black screen 0.07.
    assert.ok(share > 0.5, `only ${(share * 100).toFixed(1)} % of the swarm's first frame is its backdrop`);
    await page.waitForFunction(() => window.murkwenAudio.state === 'running', { timeout: 30000, polling: 50 });
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
}
