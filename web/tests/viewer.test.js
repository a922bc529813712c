// The web player as a viewer lives with it: the end of the music, pause and
// resume with the music in step, jumps to scenes, links to a moment, the
// loop, the controls by keyboard, full screen left any way, phones and zoom,
// and no serious access fault in any state.
//   node --test web/tests/            (after ./build.sh web has built build-web/site/)
// Times here are bounds a loaded machine meets; the jump's latency is
// measured (printed), not asserted.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { paths, launchBrowser, serveFolder, openPage, waitForState } = require('./browser.js');

const { site } = paths;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const dataset = (page) => page.evaluate(() => ({ ...document.body.dataset }));

async function expectState(page, states, wanted, timeout) {
  const reached = await waitForState(page, states, timeout);
  if (reached !== wanted)
    assert.fail(`state ${reached}, not ${wanted}: ${await page.$eval('#message', (m) => m.textContent)}`);
}

// Waits until the canvas shows a frame of demo time `low` ms or later.
function waitForShowMs(page, low, timeout = 20000) {
  return page.waitForFunction((at) => Number(document.body.dataset.showMs) >= at, { timeout, polling: 20 }, low);
}

// Runs in the page before its scripts: records where each piece of music
// lies in the track and when each is played, so a test can tell which
// moment of the track the speakers play, independently of the page's own
// bookkeeping. window.murkwenHeardMs() is that moment, in ms.
function recordTheMusic() {
  const Original = window.AudioBuffer;
  let samples = 0;
  const trackFrame = new WeakMap();
  window.AudioBuffer = class extends Original {
    constructor(options) {
      super(options);
      trackFrame.set(this, samples);
      samples += options.length;
      window.murkwenDecodedMs = (samples / options.sampleRate) * 1000;
    }
  };
  window.murkwenDecodedMs = 0;
  const played = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, offset = 0, ...rest) {
    played.push({ node: this, when, offset });
    // 'ended' comes when the piece's end is rendered, some tens of ms before
    // the speakers play it: the piece is kept a second longer, or the moment
    // heard just before a join would be found in no piece.
    this.addEventListener('ended', () => setTimeout(() => {
      const i = played.findIndex((p) => p.node === this);
      if (i >= 0) played.splice(i, 1);
    }, 1000));
    return start.call(this, when, offset, ...rest);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    const i = played.findIndex((p) => p.node === this);
    if (i >= 0) played.splice(i, 1);
    return stop.apply(this, args);
  };
  // Each new frame's demo time beside the music heard as the page's
  // animation frame began (when the page reads its clock), so the time the
  // frame takes to draw does not count.
  window.murkwenPairs = [];
  const animationFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => animationFrame((time) => {
    const heardMs = window.murkwenHeardMs();
    const frames = document.body.dataset.frames;
    callback(time);
    if (document.body.dataset.frames !== frames)
      window.murkwenPairs.push({ showMs: Number(document.body.dataset.showMs), heardMs });
  });
  window.murkwenHeardMs = () => {
    const context = played.length && played[0].node.context;
    if (!context) return null;
    const stamp = context.getOutputTimestamp();
    const now = Math.min(context.currentTime, stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000);
    for (const { node, when, offset } of played) {
      const buffer = node.buffer;
      if (now >= when && now < when + buffer.duration - offset)
        return ((trackFrame.get(buffer) / buffer.sampleRate) + offset + (now - when)) * 1000;
    }
    return null;
  };
}

// The next new frame's demo time and the track's moment the speakers
// played as its animation frame began, ms.
async function pictureAndSound(page) {
  const seen = await page.evaluate(() => window.murkwenPairs.length);
  await page.waitForFunction((n) => window.murkwenPairs.length > n, { timeout: 10000, polling: 10 }, seen);
  return page.evaluate((n) => window.murkwenPairs[n], seen);
}

// Waits until the whole track is decoded: a download or a decoder that
// falls behind moves the music later on purpose (the picture waits for it),
// which is not what these tests measure.
function waitForTheWholeMusic(page) {
  return page.waitForFunction(() => window.murkwenDecodedMs >= 193000, { timeout: 60000, polling: 100 });
}

// A new page with the music recorded, started with Enter, past `showMs`
// of show and with the whole track decoded; resolves to { page, problems }.
async function playingWithTheMusicRecorded(browser, showMs) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.evaluateOnNewDocument(recordTheMusic);
  await page.goto(server.url);
  await expectState(page, ['ready', 'error'], 'ready');
  await page.keyboard.press('Enter');
  await expectState(page, ['playing', 'error'], 'playing');
  await waitForShowMs(page, showMs);
  await waitForTheWholeMusic(page);
  return { page, problems };
}

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web player in ${site}: run ./build.sh web first`);
  server = await serveFolder(site);
});
after(() => server && server.close());

describe('playing, pausing, jumping, ending', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  test('a link to 190 s ends with the music: the end prompt over the running beams, the pointer back', { timeout: 120000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}#t=190`);
    await expectState(page, ['ready', 'error'], 'ready');
    assert.match(await page.$eval('#message', (m) => m.textContent), /starts at 3:10/);
    assert.strictEqual((await dataset(page)).showMs, '190000', 'the opening frame is the link\'s moment');
    await page.mouse.click(320, 240);
    await expectState(page, ['playing', 'error'], 'playing');
    await waitForShowMs(page, 190000);
    assert.ok(Number((await dataset(page)).showMs) < 193500);
    await expectState(page, ['ended', 'error'], 'ended', 20000);
    // The beams run on behind the prompt, which offers the three choices.
    const frames = Number((await dataset(page)).frames);
    await page.waitForFunction((n) => Number(document.body.dataset.frames) > n + 5, { timeout: 10000 }, frames);
    assert.ok(Number((await dataset(page)).showMs) >= 193500);
    const buttons = await page.$$eval('#choices button', (all) => all.filter((b) => !b.hidden).map((b) => b.textContent));
    assert.deepStrictEqual(buttons.filter((b) => /^(Start|Loop|Close)/.test(b)).length, 4, buttons.join(', '));
    assert.notStrictEqual(await page.$eval('#screen', (c) => getComputedStyle(c).cursor), 'none');
    // Close stops the beams.
    await page.click('#end-close');
    await expectState(page, ['ended', 'error'], 'ended');
    const still = (await dataset(page)).frames;
    await pause(300);
    assert.strictEqual((await dataset(page)).frames, still, 'frames after Close');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('twenty pauses and resumes: picture and music stop and go on together', { timeout: 120000 }, async () => {
    const { page, problems } = await playingWithTheMusicRecorded(browser, 1000);
    const drifts = [];
    for (let cycle = 0; cycle < 20; ++cycle) {
      await page.keyboard.press(' ');
      await expectState(page, ['paused', 'error'], 'paused');
      const held = (await dataset(page)).showMs;
      await pause(120);
      assert.strictEqual((await dataset(page)).showMs, held, 'the picture moved while paused');
      await page.keyboard.press(' ');
      await expectState(page, ['playing', 'error'], 'playing');
      await pause(80);
    }
    for (let i = 0; i < 5; ++i) {
      const { showMs, heardMs } = await pictureAndSound(page);
      drifts.push(heardMs - showMs);
    }
    const worst = Math.max(...drifts.map(Math.abs));
    console.log(`# after 20 pause/resume cycles, music minus picture: ${drifts.map((d) => d.toFixed(1)).join(', ')} ms`);
    assert.ok(worst <= 1000 / 60, `the music is ${worst.toFixed(1)} ms from the picture`);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('jumps: Page Up, Page Down and the scene list move picture and music to a scene\'s start', { timeout: 120000 }, async () => {
    const { page, problems } = await playingWithTheMusicRecorded(browser, 500);
    const starts = await page.evaluate(() => [...document.querySelectorAll('#scene option')].map((o) => o.textContent));
    assert.strictEqual(starts.length, 15);
    assert.match(starts[6], /^7\. story over the fire \(1:10\)$/);
    const latencies = [];
    // The scenes' first demo times, from the program's own scene table.
    const sceneStart = await page.evaluate(() => {
      const first = [];
      for (let t = 0; t < 200000; ++t) {
        const scene = window.murkwenSceneAt(t);
        if (first[scene] === undefined) first[scene] = t;
      }
      return first;
    });
    assert.deepStrictEqual([2, 3, 7, 15].map((n) => sceneStart[n]), [11500, 14500, 70500, 182500]);
    // Where a jump lands when the show stands at `from`: Page Down the next
    // scene's start, Page Up the current scene's start after 3 s of it and
    // the previous one's before, the list the chosen scene's start. The show moves on
    // while the key goes down, so near a bound (a busy machine may take a
    // while between two jumps) either side is right.
    const landings = (what, from) => {
      const at = (t) => sceneStart.findLastIndex((start) => start !== undefined && start <= t);
      const rule = (t) => {
        if (what.startsWith('list')) return sceneStart[Number(what.split(' ')[1])];
        if (what === 'PageDown') return sceneStart[Math.min(at(t) + 1, 15)];
        return t - sceneStart[at(t)] > 3000 || at(t) === 1 ? sceneStart[at(t)] : sceneStart[at(t) - 1];
      };
      return [...new Set([rule(from), rule(from + 1000)])].sort((a, b) => a - b);
    };
    // The jumps, with where each lands on an unhurried machine (both ways
    // of Page Up are taken there); a busy one is told where it lands instead.
    const jumps = [
      { what: 'PageDown', usually: 11500 },
      { what: 'PageDown', usually: 14500 },
      { what: 'PageUp', usually: 11500 },
      { what: 'list 7', usually: 70500 },
      { what: 'list 15', usually: 182500 },
      { what: 'PageUp', usually: 176500 },
    ];
    for (const jump of jumps) {
      const from = Number(await page.evaluate(() => document.body.dataset.showMs));
      const expected = landings(jump.what, from);
      if (!expected.includes(jump.usually)) console.log(`# ${jump.what} from ${from} ms: lands on ${expected.join(' or ')}`);
      if (jump.what.startsWith('list')) {
        await page.select('#scene', jump.what.split(' ')[1]);
      } else {
        await page.keyboard.press(jump.what);
      }
      // The picture where it landed: taken in the page at the first look
      // after the jump's first frame (a busy machine's later looks find the
      // show seconds on).
      const landed = await (await page.waitForFunction((to) => window.murkwenTimings.lastJumpMs !== null &&
        Number(document.body.dataset.showMs) >= to && Number(document.body.dataset.showMs),
      { timeout: 10000, polling: 20 }, Math.min(...expected))).jsonValue();
      latencies.push(await page.evaluate(() => window.murkwenTimings.lastJumpMs));
      const to = expected.filter((t) => landed >= t).pop();
      assert.ok(to !== undefined && landed < to + 1500,
        `${jump.what} from ${from} ms: the picture at ${landed} ms, not ${expected.join(' or ')}`);
      assert.strictEqual(await page.evaluate((t) => window.murkwenSceneAt(t), landed),
        await page.evaluate((t) => window.murkwenSceneAt(t), to));
      // The picture holds the moment until the music, scheduled a moment
      // ahead, is heard; from then on they go together.
      let { showMs, heardMs } = await pictureAndSound(page);
      for (let i = 0; i < 100 && heardMs === null; ++i) ({ showMs, heardMs } = await pictureAndSound(page));
      assert.ok(Math.abs(heardMs - showMs) <= 1000 / 60, `${jump.what}: the music at ${heardMs} ms, the picture at ${showMs}`);
      await page.evaluate(() => { window.murkwenTimings.lastJumpMs = null; });
    }
    console.log(`# jump to first frame: ${latencies.map((ms) => ms.toFixed(0)).join(', ')} ms`);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('links to a moment: #t= and #scene= after the start; a bad one is named; Share copies the moment where the browser cannot share', { timeout: 300000 }, async () => {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const cases = [
      { hash: '#t=100', from: 100000 },
      { hash: '#t=12.5', from: 12500 },
      { hash: '#scene=7', from: 70500 },
      { hash: '#t=soon', from: 0, note: /#t=soon\) is not a time/ },
      { hash: '#scene=16', from: 0, note: /#scene=16\) is not one of 1 to 15/ },
    ];
    for (const c of cases) {
      const page = await context.newPage();
      await page.goto(server.url + c.hash);
      await expectState(page, ['ready', 'error'], 'ready');
      if (c.note) assert.match(await page.$eval('#message', (m) => m.textContent), c.note);
      await page.mouse.click(320, 240);
      await expectState(page, ['playing', 'error'], 'playing');
      await page.waitForFunction(() => Number(document.body.dataset.frames) > 2, { timeout: 10000 });
      const showMs = Number((await dataset(page)).showMs);
      // (Far from where a play from the eyes or from the wrong moment would be.)
      assert.ok(showMs >= c.from && showMs < c.from + 10000, `${c.hash}: first frames at ${showMs} ms`);
      if (c.hash === '#t=100') {
        await waitForShowMs(page, 101000);
        await page.mouse.click(320, 240);
        await page.waitForSelector('#share', { visible: true });
        const seconds = async () => Math.floor(Number((await dataset(page)).showMs) / 1000);
        const before = await seconds();
        await page.click('#share');
        const later = await seconds();
        const link = await page.evaluate(() => navigator.clipboard.readText());
        const moment = /^http:\/\/127\.0\.0\.1:\d+\/#t=(\d+)$/.exec(link);
        assert.ok(moment && Number(moment[1]) >= before && Number(moment[1]) <= later, `${link}, copied between ${before} and ${later} s`);
      }
      await page.close();
    }
    await context.close();
  });

  test('loop: after the music and the closing tail, the show starts again from the eyes, twice', { timeout: 120000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}?loop=1#t=192`);
    await expectState(page, ['ready', 'error'], 'ready');
    assert.strictEqual(await page.$eval('#loop', (b) => b.getAttribute('aria-pressed')), 'true');
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    for (let loop = 1; loop <= 2; ++loop) {
      await page.waitForFunction((n) => Number(document.body.dataset.loops) === n, { timeout: 30000, polling: 50 }, loop);
      // Still playing: no end prompt while looping; from the start again.
      const now = await dataset(page);
      assert.strictEqual(now.state, 'playing');
      assert.ok(Number(now.showMs) < 3000 || Number(now.showMs) > 198000, `showMs ${now.showMs} after loop ${loop}`);
      await waitForShowMs(page, 300);
      assert.ok(Number((await dataset(page)).showMs) < 5000);
      if (loop === 1) {
        // To the end again: a new link's moment.
        await page.evaluate(() => { location.hash = '#t=191'; });
        await waitForShowMs(page, 191000);
      }
    }
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('the loop in fixed steps: 20 loops with flat memory, each loop a fresh start', { timeout: 300000 }, async () => {
    const showEnd = 198500;
    // In steps of a second a loop begins at the first step at or after its
    // loop moment: the show time of the run's last frame.
    const lastShowMs = (step, until) => {
      let begun = 0;
      for (let t = 0; ; t += step) {
        if (t - begun >= showEnd) begun = t;
        if (t >= until) return t - begun;
      }
    };
    // After 2 loops and after 20 the program holds the same memory.
    const memory = [];
    for (const loops of [2, 20]) {
      const until = loops * (showEnd + 500) + 1500;
      const { page, problems } = await openPage(browser, `${server.url}?step=1000&loop=1&until=${until}`);
      await expectState(page, ['done', 'error'], 'done', 280000);
      const now = await dataset(page);
      assert.strictEqual(now.loops, String(loops));
      assert.strictEqual(now.showMs, String(lastShowMs(1000, until)));
      memory.push(await page.evaluate(() => window.murkwenMemoryBytes()));
      assert.deepStrictEqual(problems, []);
      await page.close();
    }
    assert.strictEqual(memory[1], memory[0], `program memory ${memory.join(' then ')} bytes`);
    // A loop begins as a fresh start with the same seed: its frames are the first play's.
    const canvas = async (url) => {
      const { page } = await openPage(browser, url);
      await expectState(page, ['done', 'error'], 'done', 280000);
      const bytes = await page.evaluate(() => Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data));
      await page.close();
      return Buffer.from(bytes);
    };
    const again = await canvas(`${server.url}?step=100&seed=9&loop=1&until=${showEnd + 12000}`);
    const first = await canvas(`${server.url}?step=100&seed=9&until=12000`);
    assert.ok(again.equals(first), 'the frame 12 s into the second loop differs from the first play\'s');
  });
});

describe('controls for everyone', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  test('Tab reaches the bar; Enter on its buttons pauses and mutes; g, m and Escape by key; the wake lock', { timeout: 120000 }, async () => {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    // The screen wake lock, as the page asks for it and lets it go.
    await page.evaluateOnNewDocument(() => {
      window.murkwenWakeLocks = [];
      Object.defineProperty(navigator, 'wakeLock', {
        value: {
          request: async (type) => {
            const lock = new EventTarget();
            lock.type = type;
            lock.released = false;
            lock.release = async () => { lock.released = true; lock.dispatchEvent(new Event('release')); };
            window.murkwenWakeLocks.push(lock);
            return lock;
          },
        },
      });
    });
    await page.goto(server.url);
    await expectState(page, ['ready', 'error'], 'ready');
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    const locks = () => page.evaluate(() => window.murkwenWakeLocks.map((l) => `${l.type} ${l.released ? 'released' : 'held'}`));
    await page.waitForFunction(() => window.murkwenWakeLocks.length === 1, { timeout: 5000 });
    assert.deepStrictEqual(await locks(), ['screen held']);

    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'pause');
    assert.ok(await page.$eval('#controls', (bar) => !bar.hidden));
    await page.keyboard.press('Enter');
    await expectState(page, ['paused', 'error'], 'paused');
    assert.deepStrictEqual(await locks(), ['screen released']);
    // Paused, the bar stays; Tab walks on to the mute button.
    await pause(3500);
    assert.ok(await page.$eval('#controls', (bar) => !bar.hidden && bar.classList.contains('shown')));
    for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== 'mute'; ++i) await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.strictEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true');
    await page.keyboard.press('m');
    assert.strictEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'false');
    await page.$eval('#pause', (b) => b.focus());
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    await page.waitForFunction(() => window.murkwenWakeLocks.filter((l) => !l.released).length === 1, { timeout: 5000 });

    // The gentle mode switches mid-show, the show plays on.
    const frames = Number((await dataset(page)).frames);
    await page.keyboard.press('g');
    assert.strictEqual((await dataset(page)).gentle, '1');
    await page.waitForFunction((n) => Number(document.body.dataset.frames) > n + 5, { timeout: 10000 }, frames);
    // The elapsed time and the length.
    assert.match(await page.$eval('#seek-row', (e) => e.innerText.replace(/\s+/g, ' ')), /^0:0\d 3:14$/);

    // The media session names the show and follows its state.
    assert.deepStrictEqual(await page.evaluate(() => [navigator.mediaSession.metadata.title, navigator.mediaSession.playbackState]),
      ['Murkwen', 'playing']);

    await page.keyboard.press('Escape');
    await expectState(page, ['ended', 'error'], 'ended');
    assert.ok((await locks()).every((l) => l.endsWith('released')));
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('phones, narrow windows and zoom', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  // Each window: CSS pixels, device pixels per CSS pixel, touch. 200 % zoom
  // on 1366 x 768 is a 683 x 384 window at 2 device pixels per pixel.
  const windows = [
    { name: 'phone 390 x 844', width: 390, height: 844, ratio: 3, touch: true },
    { name: 'phone 320 x 568', width: 320, height: 568, ratio: 2, touch: true },
    { name: 'phone landscape 844 x 390', width: 844, height: 390, ratio: 3, touch: true },
    { name: '1366 x 768 at 200 %', width: 683, height: 384, ratio: 2, touch: false },
    { name: '320 x 480', width: 320, height: 480, ratio: 1, touch: false },
    { name: '4000 x 2000', width: 4000, height: 2000, ratio: 1, touch: false },
  ];
  for (const w of windows) {
    test(`${w.name}: the prompt and the bar inside the window${w.touch ? ', touch wording' : ''}`, { timeout: 120000 }, async () => {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.setViewport({ width: w.width, height: w.height, deviceScaleFactor: w.ratio, hasTouch: w.touch, isMobile: w.touch });
      await page.goto(server.url);
      await expectState(page, ['ready', 'error'], 'ready');
      // Inside the window: a box, and whether the page or the prompt can still show all of it.
      const fits = (selector) => page.evaluate((s) => {
        const element = document.querySelector(s);
        const box = element.getBoundingClientRect();
        return {
          box: `${Math.round(box.width)} x ${Math.round(box.height)} at ${Math.round(box.x)}, ${Math.round(box.y)}`,
          inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth + 0.5 && box.bottom <= innerHeight + 0.5,
          scrollsToAll: element.scrollHeight <= element.clientHeight + 1 || getComputedStyle(element).overflowY === 'auto',
          pageWidth: document.documentElement.scrollWidth,
        };
      }, selector);
      const promptFit = await fits('#prompt');
      console.log(`# ${w.name}: prompt ${promptFit.box}`);
      assert.ok(promptFit.inside && promptFit.scrollsToAll, `prompt ${promptFit.box}`);
      assert.ok(promptFit.pageWidth <= w.width, `the page is ${promptFit.pageWidth} px wide`);
      const text = await page.$eval('#prompt', (p) => p.innerText);
      assert.match(text, /3 min 14 s/);
      assert.match(text, /Best with sound/);
      if (w.touch) {
        assert.match(text, /Tap/);
        assert.doesNotMatch(text, /Escape|Enter/);
      }
      // The start choices and the bar can be reached with a finger.
      const startBox = await page.$eval('#start', (b) => b.getBoundingClientRect().height);
      assert.ok(startBox >= 24, `the start button is ${startBox} px high`);
      if (w.touch) await page.tap('#start');
      else await page.click('#start');
      await expectState(page, ['playing', 'error'], 'playing');
      await pause(500);
      if (w.touch) await page.touchscreen.tap(Math.floor(w.width / 2), Math.floor(w.height / 3));
      else await page.mouse.click(Math.floor(w.width / 2), Math.floor(w.height / 3));
      await page.waitForSelector('#controls:not([hidden])');
      const barFit = await fits('#controls');
      console.log(`# ${w.name}: bar ${barFit.box}`);
      assert.ok(barFit.inside, `bar ${barFit.box}`);
      assert.ok(barFit.pageWidth <= w.width, `the page is ${barFit.pageWidth} px wide`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }
});

describe('no serious access fault in any state', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  test('axe-core: ready, playing with the bar, paused, ended over the beams, stopped', { timeout: 180000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}#t=150`);
    const faults = async (when) => {
      await page.addScriptTag({ path: require.resolve('axe-core') });
      const found = (await page.evaluate(async () => (await window.axe.run()).violations))
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      assert.deepStrictEqual(found, [], when);
    };
    await expectState(page, ['ready', 'error'], 'ready');
    await faults('ready');
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    await page.keyboard.press('Tab');
    // Once faded in (0.15 s): half faded, its text would be judged half seen.
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1', { timeout: 5000 });
    await faults('playing, with the bar');
    await page.keyboard.press(' ');
    await expectState(page, ['paused', 'error'], 'paused');
    await faults('paused');
    // Near the end (a jump while paused stays paused), then on to it.
    await page.evaluate(() => { location.hash = '#t=192'; });
    await waitForShowMs(page, 192000);
    assert.strictEqual((await dataset(page)).state, 'paused');
    await page.keyboard.press(' ');
    await expectState(page, ['ended', 'error'], 'ended', 20000);
    await faults('ended, the beams running');
    await page.click('#end-close');
    await faults('stopped');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
