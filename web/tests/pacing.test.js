// The web player on displays of other rates and sizes: at most 60 new frames
// a second whatever the animation frames' rate (an N Hz source injected into
// the page, or Chromium's own without its frame-rate limit), ?fps=, whole
// device pixels per picture pixel where 2 or more fit, and the pointer
// hidden while the show plays.
//   node --test web/tests/            (after ./build.sh web has built build-web/site/)
// The rate bounds are loose, for a loaded machine: they tell the paced page
// from one that follows the display.
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { paths, launchBrowser, serveFolder, openPage, waitForState, injectDisplay } = require('./browser.js');

const { site } = paths;

// Starts the show with a click, lets it run in, and counts the new frames
// over `seconds`: { perSecond, displayPerSecond } (the latter for an
// injected display).
async function countFrames(page, seconds) {
  await page.mouse.click(320, 240);
  assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing');
  await page.waitForFunction(() => Number(document.body.dataset.musicMs) > 500, { timeout: 20000, polling: 50 });
  const read = () => page.evaluate(() => ({
    frames: Number(document.body.dataset.frames), display: window.murkwenDisplayFrames || 0, at: performance.now(),
  }));
  const first = await read();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const second = await read();
  const ms = second.at - first.at;
  return {
    perSecond: ((second.frames - first.frames) * 1000) / ms,
    displayPerSecond: ((second.display - first.display) * 1000) / ms,
  };
}

let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web player in ${site}: run ./build.sh web first`);
  server = await serveFolder(site);
});
after(() => server && server.close());

describe('frame pacing', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  //   hz: the injected display; query: the page's; high: new frames a
  //   second at most; share: of the display frames that came, the part that
  //   at least drew a new frame. A loaded machine delivers fewer display
  //   frames than asked, so the floor follows the frames that came, not the
  //   rate asked for: only the ceilings are fixed rates.
  const cases = [
    { hz: 50, query: '', high: 51, share: 0.6 },
    { hz: 144, query: '', high: 61, share: 0.2 },
    { hz: 144, query: '?fps=30', high: 31, share: 0.1 },
    { hz: 144, query: '?fps=0', high: 145, share: 0.6 },
  ];
  for (const c of cases) {
    test(`${c.hz} Hz animation frames${c.query ? `, ${c.query}` : ''}: at most ${c.high} new frames a second, ` +
      `at least ${c.share} of the display's`, { timeout: 60000 }, async () => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(injectDisplay, c.hz);
        await page.goto(`${server.url}${c.query}`);
        assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
        const rate = await countFrames(page, 3);
        const figures = `${rate.perSecond.toFixed(1)} new frames a second, ${rate.displayPerSecond.toFixed(1)} display frames`;
        assert.ok(rate.perSecond <= c.high, figures);
        assert.ok(rate.perSecond >= c.share * rate.displayPerSecond && rate.perSecond > 5, figures);
        await page.close();
      });
  }

  test('Chromium without its frame-rate limit: still 60 at most', { timeout: 60000 }, async () => {
    const unlimited = await launchBrowser({ autoplay: true, args: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
    try {
      const { page, problems } = await openPage(unlimited, server.url);
      assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
      const rate = await countFrames(page, 3);
      // The floor only tells a playing page from a stalled one.
      assert.ok(rate.perSecond > 5 && rate.perSecond <= 61, `${rate.perSecond.toFixed(1)} new frames a second`);
      assert.deepStrictEqual(problems, []);
    } finally {
      await unlimited.close();
    }
  });

  test('a ?fps= that is not a ceiling stops the page with a message', { timeout: 60000 }, async () => {
    for (const bad of ['fast', '-1', '1001', '']) {
      const { page } = await openPage(browser, `${server.url}?fps=${bad}`);
      assert.strictEqual(await waitForState(page, ['ready', 'error']), 'error', `?fps=${bad}`);
      assert.match(await page.evaluate(() => document.getElementById('prompt').textContent),
        /\?fps= must be a whole number from 0 \(no limit\) to 1000/);
      await page.close();
    }
  });
});

describe('picture size and pointer', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ autoplay: true });
  });
  after(() => browser && browser.close());

  // The window (CSS pixels and device pixel ratio), and the canvas's size
  // in CSS pixels with its scale: whole device pixels from 2x up, else
  // sharp (on a dense screen also when whole pixels leave more than a tenth
  // unused: a phone held sideways), always 4:3. A sharp canvas has its copy
  // enlarged to the next whole factor of device pixels up (prescale) lying
  // exactly over it; a whole one has none.
  const sizes = [
    { width: 1920, height: 1080, ratio: 1, scale: '2', cssWidth: 1280, cssHeight: 960 },
    { width: 2560, height: 1440, ratio: 1, scale: '3', cssWidth: 1920, cssHeight: 1440 },
    { width: 1920, height: 1080, ratio: 1.25, scale: '2', cssWidth: 1024, cssHeight: 768 },
    { width: 1000, height: 700, ratio: 2, scale: 'sharp', prescale: '3', cssWidth: 933.33, cssHeight: 700 },
    { width: 1000, height: 750, ratio: 2, scale: '3', cssWidth: 960, cssHeight: 720 },
    { width: 844, height: 390, ratio: 3, scale: 'sharp', prescale: '3', cssWidth: 520, cssHeight: 390 },
    { width: 1280, height: 800, ratio: 1, scale: 'sharp', prescale: '2', cssWidth: 1066.67, cssHeight: 800 },
    { width: 1024, height: 768, ratio: 1, scale: 'sharp', prescale: '2', cssWidth: 1024, cssHeight: 768 },
    { width: 500, height: 600, ratio: 1, scale: 'sharp', prescale: '1', cssWidth: 500, cssHeight: 375 },
  ];
  for (const s of sizes) {
    test(`${s.width} x ${s.height} at ${s.ratio} device pixels per pixel: ${s.scale}`, { timeout: 60000 }, async () => {
      const page = await browser.newPage();
      await page.setViewport({ width: s.width, height: s.height, deviceScaleFactor: s.ratio });
      await page.goto(`${server.url}?step=100&until=0`);
      assert.strictEqual(await waitForState(page, ['done', 'error']), 'done');
      const got = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = canvas.getBoundingClientRect();
        const sharp = document.getElementById('sharp-screen');
        const over = sharp.getBoundingClientRect();
        return { scale: canvas.dataset.scale, prescale: canvas.dataset.prescale, width: box.width, height: box.height,
          rendering: getComputedStyle(canvas).imageRendering, sharpShown: !sharp.hidden,
          sharpBox: [over.left - box.left, over.top - box.top, over.width - box.width, over.height - box.height],
          sharpSize: [sharp.width, sharp.height] };
      });
      assert.strictEqual(got.scale, s.scale);
      assert.ok(Math.abs(got.width - s.cssWidth) < 0.5 && Math.abs(got.height - s.cssHeight) < 0.5,
        `${got.width} x ${got.height} CSS pixels`);
      assert.strictEqual(got.rendering, s.scale === 'sharp' ? 'auto' : 'pixelated');
      assert.strictEqual(got.sharpShown, s.scale === 'sharp');
      assert.strictEqual(got.prescale, s.prescale);
      if (s.scale === 'sharp') {
        assert.ok(got.sharpBox.every((d) => Math.abs(d) < 0.01), `the copy is off the canvas by ${got.sharpBox}`);
        assert.deepStrictEqual(got.sharpSize, [640 * Number(s.prescale), 480 * Number(s.prescale)]);
        // The copy is the frame on the canvas by whole pixels, unblurred.
        const unlike = await page.evaluate(() => {
          const frame = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
          const copy = document.getElementById('sharp-screen');
          const k = copy.width / 640;
          const big = copy.getContext('2d').getImageData(0, 0, copy.width, copy.height).data;
          let count = 0;
          for (let y = 0; y < copy.height; ++y)
            for (let x = 0; x < copy.width; ++x) {
              const i = (y * copy.width + x) * 4, j = (Math.floor(y / k) * 640 + Math.floor(x / k)) * 4;
              if (big[i] !== frame[j] || big[i + 1] !== frame[j + 1] || big[i + 2] !== frame[j + 2]) ++count;
            }
          return count;
        });
        assert.strictEqual(unlike, 0, `${unlike} pixels of the copy are not the frame's`);
      }
      await page.close();
    });
  }

  // What reaches the screen: on a 1920 x 1080 window every picture pixel is
  // 2 x 2 device pixels of its own colour, none 2 x 3. The frame is the
  // credits page's (text, whose strokes showed the uneven scaling).
  test('1920 x 1080: the screenshot is the frame with each pixel doubled', { timeout: 120000 }, async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
    await page.goto(`${server.url}?step=100&seed=7&until=45000`);
    assert.strictEqual(await waitForState(page, ['done', 'error'], 300000), 'done');
    const frame = Buffer.from(await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return Array.from(canvas.getContext('2d').getImageData(0, 0, 640, 480).data);
    }));
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const png = await page.screenshot({ clip: box, type: 'png' });
    const shot = execFileSync('convert', ['png:-', '-depth', '8', 'rgb:-'], { input: png, maxBuffer: 1 << 24 });
    assert.strictEqual(shot.length, 1280 * 960 * 3);
    for (let y = 0; y < 960; ++y)
      for (let x = 0; x < 1280; ++x) {
        const from = ((y >> 1) * 640 + (x >> 1)) * 4;
        const to = (y * 1280 + x) * 3;
        for (let c = 0; c < 3; ++c)
          if (shot[to + c] !== frame[from + c])
            assert.fail(`device pixel (${x}, ${y}) channel ${'RGB'[c]}: ${shot[to + c]}, picture pixel ${frame[from + c]}`);
      }
    await page.close();
  });

  test('the pointer hides over the playing show and comes back when the mouse moves', { timeout: 60000 }, async () => {
    const { page, problems } = await openPage(browser, server.url);
    assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
    const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
    assert.notStrictEqual(await cursor(), 'none');
    await page.mouse.click(320, 240);
    assert.strictEqual(await waitForState(page, ['playing', 'error']), 'playing');
    assert.strictEqual(await cursor(), 'none');
    await page.mouse.move(330, 250);
    assert.notStrictEqual(await cursor(), 'none');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('screen')).cursor === 'none',
      { timeout: 10000, polling: 100 });
    await page.keyboard.press('Escape');
    assert.strictEqual(await waitForState(page, ['ended', 'error']), 'ended');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
