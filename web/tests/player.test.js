// The web player in a real browser: the frames of the fixed-step mode equal
// the capture tool's byte for byte, the real-time show plays at the
// display's pace with its music, and a missing track is reported.
//   node --test web/tests/            (after ./build.sh web has built build-web/site/)
// Paths come from MURKWEN_SITE (default build-web/site), MURKWEN_RENDER (default
// build/murkwen-render) and MURKWEN_MEDIA_DIR (default build/Media).
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { paths, launchBrowser, serveFolder, openPage, waitForState } = require('./browser.js');

const { site, render, media } = paths;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-web-test-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// The canvas as R, G, B bytes.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// A PNG written by the capture tool, as R, G, B bytes.
function pngRgb(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
}

// Where two RGB frames first differ, for the failure message.
function firstDifference(a, b) {
  for (let i = 0; i < Math.min(a.length, b.length); ++i)
    if (a[i] !== b[i]) {
      const pixel = Math.floor(i / 3);
      return `pixel (${pixel % 640}, ${Math.floor(pixel / 640)}) channel ${'RGB'[i % 3]}: ${a[i]} in the browser, ${b[i]} natively`;
    }
  return `lengths ${a.length} and ${b.length}`;
}

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web player in ${site}: run ./build.sh web first`);
  server = await serveFolder(site);
});
after(() => server && server.close());

describe('fixed-step mode', () => {
  // One seed for the eyes; each case names the step and the demo times to
  // check. Step 100 visits every scene (no scene is shorter than 2.5 s); step
  // 20 follows the eyes and the fade, which count frame time, closely.
  const seed = 4171;
  const cases = [
    { step: 100, from: 500, every: 25, to: 183100, onePerScene: true },
    { step: 20, from: 12980, every: 1, to: 13000 },
  ];
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser && browser.close());

  for (const c of cases) {
    test(`step ${c.step} ms equals murkwen-render --fps ${1000 / c.step}`, { timeout: 600000 }, async () => {
      const folder = path.join(scratch, `frames-${c.step}`);
      execFileSync(render, ['--fps', String(1000 / c.step), '--seed', String(seed), '--media', media, '--from', String(c.from),
        '--to', String(c.to), '--every', String(c.every), '--frames', folder, '--quiet'], { stdio: ['ignore', 'ignore', 'inherit'] });
      let times = fs.readdirSync(folder).filter((f) => /^frame-\d+\.png$/.test(f))
        .map((f) => Number(f.slice(6, -4)) * c.step).sort((a, b) => a - b);
      // The program itself says which scene each time falls in.
      const { page: lookup } = await openPage(browser, `${server.url}?step=${c.step}&until=0`);
      await waitForState(lookup, ['done']);
      const scenes = await lookup.evaluate((list) => list.map((t) => window.murkwenSceneAt(t)), times);
      await lookup.close();
      const sceneByTime = new Map(times.map((t, i) => [t, scenes[i]]));
      const sceneOf = (t) => sceneByTime.get(t);
      if (c.onePerScene) {
        times = Array.from({ length: 15 }, (_, i) => times.find((t) => sceneOf(t) === i + 1));
        assert.ok(times.every((t) => t !== undefined), 'a scene without a native frame');
      }
      for (const until of times) {
        const { page, problems } = await openPage(browser, `${server.url}?step=${c.step}&seed=${seed}&until=${until}`);
        assert.strictEqual(await waitForState(page, ['done', 'error'], 300000), 'done');
        const browserFrame = await canvasRgb(page);
        const nativeFrame = pngRgb(path.join(folder, `frame-${String(until / c.step).padStart(6, '0')}.png`));
        assert.ok(browserFrame.equals(nativeFrame),
          `demo time ${until} (scene ${sceneOf(until)}): ${firstDifference(browserFrame, nativeFrame)}`);
        assert.deepStrictEqual(problems, []);
        await page.close();
      }
    });
  }
});

describe('fixed-step mode at the largest demo times', () => {
  // In steps of a minute, the last frame within the show's 32-bit demo time
  // is at 2147460000 ms. A run ends on the first frame at or after `until`;
  // an `until` past that frame cannot be reached, and the page says so.
  const cases = [
    { until: 2147400001, doneAtMs: 2147460000 },
    { until: 2147460001, error: /\?until=2147460001 lies past the last frame \?step=60000 reaches \(2147460000 ms\)/ },
    { until: 2147483647, error: /\?until=2147483647 lies past the last frame \?step=60000 reaches \(2147460000 ms\)/ },
  ];
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser && browser.close());

  for (const c of cases) {
    test(`step 60000 ms until ${c.until}`, { timeout: 600000 }, async () => {
      const { page, problems } = await openPage(browser, `${server.url}?step=60000&until=${c.until}`);
      const state = await waitForState(page, ['done', 'error'], 540000);
      const prompt = await page.evaluate(() => document.getElementById('prompt').textContent);
      if (c.error) {
        assert.strictEqual(state, 'error');
        assert.match(prompt, c.error);
      } else {
        assert.strictEqual(state, 'done', prompt);
        assert.strictEqual(await page.evaluate(() => document.body.dataset.doneAtMs), String(c.doneAtMs));
        assert.deepStrictEqual(problems, []);
      }
      await page.close();
    });
  }
});

describe('gentle mode, fixed step', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser && browser.close());

  // Late in scene 12 a held backdrop, overlay and corpse, and in scene 15 the
  // still bands: the page's gentle frames are murkwen-render --gentle's.
  test('?gentle=1 equals murkwen-render --gentle', { timeout: 600000 }, async () => {
    const step = 100, seed = 4171;
    const folder = path.join(scratch, 'frames-gentle');
    const times = [166700, 183500];
    for (const until of times) {
      execFileSync(render, ['--gentle', '--fps', '10', '--seed', String(seed), '--media', media, '--from', String(until),
        '--to', String(until + step), '--frames', folder, '--quiet'], { stdio: ['ignore', 'ignore', 'inherit'] });
      const { page, problems } = await openPage(browser, `${server.url}?step=${step}&seed=${seed}&until=${until}&gentle=1`);
      assert.strictEqual(await waitForState(page, ['done', 'error'], 300000), 'done');
      const browserFrame = await canvasRgb(page);
      const nativeFrame = pngRgb(path.join(folder, `frame-${String(until / step).padStart(6, '0')}.png`));
      assert.ok(browserFrame.equals(nativeFrame), `demo time ${until}: ${firstDifference(browserFrame, nativeFrame)}`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    }
  });
});

describe('real time', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  test('waits for a gesture, plays at the display pace with its music, ends on Escape', { timeout: 120000 }, async () => {
    // Served from a sub-path, as a static host may place it.
    const parent = await serveFolder(path.dirname(site));
    after(() => parent.close());
    const { page, problems } = await openPage(browser, `${parent.url}${path.basename(site)}/`);
    assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
    // Nothing moves before the gesture.
    const framesBefore = await page.evaluate(() => document.body.dataset.frames);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.strictEqual(await page.evaluate(() => document.body.dataset.state), 'ready');
    assert.strictEqual(await page.evaluate(() => document.body.dataset.frames), framesBefore);

    await page.mouse.click(320, 240);
    assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing');
    // Let the music get going, then count frames over two seconds.
    await page.waitForFunction(() => Number(document.body.dataset.musicMs) > 200, { timeout: 10000, polling: 50 });
    const read = () => page.evaluate(() => ({
      frames: Number(document.body.dataset.frames), musicMs: Number(document.body.dataset.musicMs), at: performance.now(),
    }));
    const first = await read();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const second = await read();
    // Frames that keep coming, not a stall or a timer of a second: the rate
    // itself is a figure of web/bench/measure-pacing.js. The floor is the
    // pacing tests' own; two CI runs at once (load 20) gave 17.7 here.
    const fps = ((second.frames - first.frames) * 1000) / (second.at - first.at);
    assert.ok(fps > 5, `${fps.toFixed(1)} frames a second`);
    const musicAdvance = second.musicMs - first.musicMs;
    assert.ok(Math.abs(musicAdvance - (second.at - first.at)) < 250,
      `the music advanced ${musicAdvance} ms in ${(second.at - first.at).toFixed(0)} ms`);

    await page.keyboard.press('Escape');
    assert.strictEqual(await waitForState(page, ['ended', 'error']), 'ended');
    const framesAtEnd = await page.evaluate(() => document.body.dataset.frames);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(await page.evaluate(() => document.body.dataset.frames), framesAtEnd, 'frames after Escape');
    assert.match(await page.evaluate(() => document.getElementById('message').textContent), /Stopped at 0:0\d\. .*resume/);

    // And on from there.
    await page.keyboard.press('Space');
    assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing');
    await page.waitForFunction((n) => Number(document.body.dataset.frames) > n + 10, { timeout: 10000 }, Number(framesAtEnd));
    await page.keyboard.press('Escape');
    assert.strictEqual(await waitForState(page, ['ended', 'error']), 'ended');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('warns of the flashing and offers a gentle start, chosen by itself for reduced motion', { timeout: 120000 }, async () => {
    // What the prompt shows (hidden parts left out).
    const promptText = (page) => page.evaluate(() => document.getElementById('prompt').innerText);
    const gentleOn = (page) => page.evaluate(() => document.body.dataset.gentle);
    const cases = [
      { query: '', reduced: false, on: '0' },
      { query: '', reduced: true, on: '1' },
      { query: '?gentle=1', reduced: false, on: '1' },
      { query: '?gentle=0', reduced: true, on: '0' },  // the page's own setting wins
    ];
    for (const c of cases) {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: c.reduced ? 'reduce' : 'no-preference' }]);
      await page.goto(server.url + c.query);
      const what = `${c.query || 'no query'}, reduced motion ${c.reduced}`;
      assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready', what);
      assert.match(await promptText(page), /fast flashing images/, what);
      assert.strictEqual(await gentleOn(page), c.on, what);
      assert.strictEqual(/reduced motion/.test(await promptText(page)), c.reduced && c.on === '1', what);
      // Two start choices; the one chosen is listed first and has the focus,
      // and g switches which, without starting the show.
      const first = () => page.evaluate(() => [document.querySelector('#choices button:not([hidden])').id, document.activeElement.id]);
      const chosen = c.on === '1' ? 'start-gentle' : 'start';
      assert.deepStrictEqual(await first(), [chosen, chosen], what);
      await page.keyboard.press('g');
      assert.strictEqual(await gentleOn(page), c.on === '1' ? '0' : '1', what);
      assert.strictEqual(await page.evaluate(() => document.body.dataset.state), 'ready', what);
      await page.keyboard.press('g');
      assert.strictEqual(await gentleOn(page), c.on, what);
      // The other choice starts the show in its mode.
      await page.click(c.on === '1' ? '#start' : '#start-gentle');
      assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing', what);
      assert.strictEqual(await gentleOn(page), c.on === '1' ? '0' : '1', what);
      assert.deepStrictEqual(problems, [], what);
      await page.close();
    }
  });

  // A site with one file spoilt, and what the page must then say: the music
  // missing or not a Vorbis stream at all; the decoding worker's script or
  // program missing, without which no picture would ever come (the page
  // must not load for ever).
  const music = /^Media\/murkwen_music\.[0-9a-f]+\.ogg$/;
  const musicFailed = /music .*murkwen_music\.ogg.* missing or cannot be decoded/;
  const workerFailed = /decoding worker could not be loaded/;
  const remove = (file) => fs.rmSync(file);
  const hostileMusic = (kind) => (file) =>
    execFileSync('python3', [path.join(__dirname, '..', '..', 'tests', 'support', 'hostile_music.py'), file, file, kind]);
  const faults = [
    { name: 'music missing', file: music, spoil: remove, says: musicFailed },
    { name: 'music not Ogg Vorbis', file: music, spoil: (file) => fs.writeFileSync(file, Buffer.alloc(4096, 'murkwen')),
      says: musicFailed },
    // A crafted header: a rate no audio context takes (before, a raw
    // "NotSupportedError" was all the page said) and more channels than two.
    { name: 'music whose header claims a rate of 2^31 - 1', file: music, spoil: hostileMusic('rate=2147483647'), says: musicFailed },
    { name: 'music whose header claims three channels', file: music, spoil: hostileMusic('channels=3'), says: musicFailed },
    { name: "the decoding worker's script missing", file: /^decoder\.[0-9a-f]+\.js$/, spoil: remove, says: workerFailed },
    { name: "the decoding worker's program missing", file: /^murkwen-decoder\.wasm\.[0-9a-f]+\.gz$/, spoil: remove,
      says: workerFailed },
  ];
  for (const fault of faults) {
    test(`${fault.name}: the page says so and the state is error`, { timeout: 60000 }, async () => {
      const copy = path.join(scratch, `spoilt-${faults.indexOf(fault)}`);
      fs.cpSync(site, copy, { recursive: true });
      const spoiltFile = fs.readdirSync(copy, { recursive: true }).find((name) => fault.file.test(name));
      fault.spoil(path.join(copy, spoiltFile));
      const spoilt = await serveFolder(copy);
      try {
        const { page } = await openPage(browser, spoilt.url);
        assert.strictEqual(await waitForState(page, ['ready', 'error']), 'error');
        const text = await page.evaluate(() => document.getElementById('prompt').textContent);
        assert.match(text, fault.says);
        await page.close();
      } finally {
        await spoilt.close();
      }
    });
  }
});
