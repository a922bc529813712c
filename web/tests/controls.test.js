// The player's controls as a viewer uses them: every key from a known state
// to the state it must lead to, the bar's controls clicked and then Space,
// the seek bar by mouse, finger and keys, Stop and Resume, the story as
// text, the gentle show wherever nobody chose the flashing one, the page's
// switches and moments as people write them, and no serious access fault
// in any of the player's states.
//   node --test web/tests/controls.test.js     (after ./build.sh web; MURKWEN_SITE names another site)
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { launchBrowser, serveFolder, openPage, waitForState } = require('./browser.js');

const root = path.join(__dirname, '..', '..');
const site = process.env.MURKWEN_SITE || path.join(root, 'build-web', 'site');

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const musicEnd = 193500;

// What the tests look at: the state, the moment on the canvas, the switches.
const look = (page) => page.evaluate(() => ({
  state: document.body.dataset.state,
  showMs: Number(document.body.dataset.showMs),
  gentle: document.body.dataset.gentle,
  muted: document.getElementById('mute').getAttribute('aria-pressed'),
  volume: Number(document.getElementById('volume').value),
  loop: document.getElementById('loop').getAttribute('aria-pressed'),
  help: !document.getElementById('help').hidden,
  asking: !document.getElementById('ask-flashing').hidden,
  notice: document.getElementById('notice').textContent,
  message: document.getElementById('message').textContent,
}));

async function expectState(page, states, wanted, timeout) {
  const reached = await waitForState(page, states, timeout);
  if (reached !== wanted) assert.fail(`state ${reached}, not ${wanted}: ${(await look(page)).message}`);
}

// A page playing from `hash`, started with Enter (the focused start button).
async function playing(browser, hash = '', viewport = null) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  if (viewport) await page.setViewport(viewport);
  await page.goto(server.url + hash);
  await expectState(page, ['ready', 'error'], 'ready');
  await page.keyboard.press('Enter');
  await expectState(page, ['playing', 'error'], 'playing');
  return { page, problems };
}

// Holds the show still at `ms`: paused there, the canvas shows exactly that moment.
async function heldAt(page, ms) {
  if ((await look(page)).state !== 'paused') {
    await page.keyboard.press('k');
    await expectState(page, ['paused', 'error'], 'paused');
  }
  await page.evaluate((at) => {
    location.hash = '';
    location.hash = `#t=${at / 1000}`;
  }, ms);
  await page.waitForFunction((at) => Number(document.body.dataset.showMs) === at, { timeout: 10000 }, ms);
}

// Brings up the control bar with a click on the picture (not the one that
// started the show, which the page does not take for a tap), faded in.
async function showBar(page, { x = 300, y = 200, touch = false } = {}) {
  await pause(500);
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForSelector('#controls.shown', { visible: true });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1', { timeout: 5000 });
}

let server;
let browser;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web player in ${site}: run ./build.sh web first`);
  server = await serveFolder(site);
  browser = await launchBrowser({ autoplay: true });
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

describe('keys', () => {
  // Each: the key, the moment the show is held at before it (paused), and
  // what must follow. The scene starts are the script's: 7 at 70.5 s, 8 at
  // 117.5 s.
  const held = [
    { key: 'l', from: 100000, after: { showMs: 110000, notice: /\+10 s: 1:50/ } },
    { key: 'j', from: 100000, after: { showMs: 90000, notice: /−10 s: 1:30/ } },
    { key: 'ArrowRight', from: 100000, after: { showMs: 105000 } },
    { key: 'ArrowLeft', from: 100000, after: { showMs: 95000 } },
    { key: 'j', from: 4000, after: { showMs: 0 } },
    { key: 'PageDown', from: 100000, after: { showMs: 117500, notice: /Scene 8: bat swarm/ } },
    { key: '.', from: 100000, after: { showMs: 117500 } },
    { key: 'PageUp', from: 100000, after: { showMs: 70500 } },
    { key: ',', from: 71000, after: { showMs: 50500 } },
    { key: '5', from: 100000, after: { showMs: musicEnd / 2, notice: /50 %/ } },
    { key: '0', from: 100000, after: { showMs: 0 } },
    { key: 'Home', from: 100000, after: { showMs: 0 } },
    { key: 'ArrowDown', from: 100000, after: { showMs: 100000, volume: 90, notice: /Volume 90 %/ } },
    { key: 'ArrowUp', from: 100000, after: { showMs: 100000, volume: 100 } },
    { key: 'm', from: 100000, after: { muted: 'true', notice: /Muted/ } },
    { key: 'm', from: 100000, after: { muted: 'false', notice: /Sound on/ } },
    { key: '?', from: 100000, after: { help: true, state: 'paused' } },
    { key: 'Escape', from: 100000, after: { help: false, state: 'paused' } },
    { key: 'k', from: 100000, after: { state: 'playing', notice: /Playing/ } },
    { key: ' ', from: null, after: { state: 'paused', notice: /Paused/ } },
    { key: ' ', from: null, after: { state: 'playing' } },
  ];

  test('each key from a held moment to what it must do', { timeout: 240000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    for (const c of held) {
      const what = `${c.key} from ${c.from} ms`;
      if (c.from !== null) await heldAt(page, c.from);
      await page.keyboard.press(c.key);
      if (c.after.state) await expectState(page, [c.after.state, 'error'], c.after.state);
      const now = await look(page);
      for (const [name, wanted] of Object.entries(c.after)) {
        if (wanted instanceof RegExp) assert.match(now[name], wanted, what);
        else if (name === 'showMs') {
          await page.waitForFunction((at) => Number(document.body.dataset.showMs) === at, { timeout: 10000 }, wanted)
            .catch(() => {});
          assert.strictEqual((await look(page)).showMs, wanted, what);
        } else assert.strictEqual(now[name], wanted, what);
      }
    }
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('g: gentle at once; back to the flashing show it asks first, once; End ends; Escape stops', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    const steps = [
      { key: 'g', after: { gentle: '1', asking: false, notice: /Gentle mode on/ } },
      { key: 'g', after: { gentle: '1', asking: true } },
      { key: 'g', after: { gentle: '0', asking: false, notice: /fast flashing/ } },
      { key: 'g', after: { gentle: '1', asking: false } },
      // Asked once: the second way back does not ask.
      { key: 'g', after: { gentle: '0', asking: false } },
      { key: 'End', after: { state: 'ended' } },
    ];
    for (const step of steps) {
      // The end's pictures and music in first: End is then the end at once.
      if (step.key === 'End') await page.waitForFunction(() => document.body.dataset.loaded === 'all', { timeout: 120000 });
      await page.keyboard.press(step.key);
      if (step.after.state) await expectState(page, [step.after.state, 'error'], step.after.state);
      const now = await look(page);
      for (const [name, wanted] of Object.entries(step.after)) {
        if (wanted instanceof RegExp) assert.match(now[name], wanted, `${step.key}: ${name}`);
        else assert.strictEqual(now[name], wanted, `${step.key}: ${name}`);
      }
    }
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('the question before the flashing: Stay gentle keeps it, Escape too', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '?gentle=1#t=100');
    await page.keyboard.press('g');
    assert.ok((await look(page)).asking);
    await page.click('#flashing-no');
    assert.deepStrictEqual([(await look(page)).gentle, (await look(page)).asking], ['1', false]);
    await page.keyboard.press('g');
    await page.keyboard.press('Escape');
    const now = await look(page);
    assert.deepStrictEqual([now.gentle, now.asking, now.state], ['1', false, 'playing']);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  // A click on a bar control, then Space: the control once, then a pause;
  // and the bar fades, as nothing of it has the focus. `done`: what the
  // control did, once the show plays on (a jump may wait for its pictures).
  const clicks = [
    { control: '#mute', done: (now) => now.muted === 'true' },
    { control: '#gentle', done: (now) => now.gentle === '1' },
    { control: '#next', done: (now) => now.showMs >= 117500 && now.showMs < 140500 },
    { control: '#loop', done: (now) => now.loop === 'true' },
  ];
  for (const c of clicks) {
    test(`a click on ${c.control}, then Space: the control once, then paused; the bar fades`, { timeout: 120000 }, async () => {
      const { page, problems } = await playing(browser, '#t=100');
      await showBar(page);
      await page.click(c.control);
      await page.keyboard.press(' ');
      await expectState(page, ['paused', 'error'], 'paused');
      assert.strictEqual(await page.evaluate(() => document.activeElement === document.body), true);
      // Playing again, the control's work shows, done once, and the bar goes by itself.
      await page.keyboard.press(' ');
      await expectState(page, ['playing', 'error'], 'playing');
      let now = await look(page);
      for (let i = 0; i < 100 && !c.done(now); ++i) {
        await pause(100);
        now = await look(page);
      }
      assert.ok(c.done(now), `${c.control}: ${JSON.stringify(now)}`);
      await page.waitForSelector('#controls', { hidden: true, timeout: 15000 });
      assert.ok((await look(page)).showMs < 140500, `Space pressed the control again: ${(await look(page)).showMs} ms`);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }

  test('Tab then Enter on a bar button keeps the focus there (the keyboard\'s own use)', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    await page.keyboard.press('Tab');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'pause');
    await page.keyboard.press('Enter');
    await expectState(page, ['paused', 'error'], 'paused');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'pause');
    await page.keyboard.press(' ');
    await expectState(page, ['playing', 'error'], 'playing');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('volume, the system\'s media controls, Share', () => {
  test('the volume is remembered; the media session has the position and seeks; Share hands the moment over', { timeout: 120000 }, async () => {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.evaluateOnNewDocument(() => {
      window.murkwenShared = [];
      navigator.share = async (data) => { window.murkwenShared.push(data); };
      window.murkwenPositions = [];
      const set = navigator.mediaSession.setPositionState.bind(navigator.mediaSession);
      navigator.mediaSession.setPositionState = (position) => { window.murkwenPositions.push(position); set(position); };
      window.murkwenHandlers = {};
      const handle = navigator.mediaSession.setActionHandler.bind(navigator.mediaSession);
      navigator.mediaSession.setActionHandler = (action, handler) => { window.murkwenHandlers[action] = handler; handle(action, handler); };
    });
    await page.goto(`${server.url}#t=100`);
    await expectState(page, ['ready', 'error'], 'ready');
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    await heldAt(page, 100000);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.strictEqual((await look(page)).volume, 80);
    // The system's seek actions, and the position it is told.
    await page.evaluate(() => window.murkwenHandlers.seekforward({ action: 'seekforward' }));
    await page.waitForFunction(() => document.body.dataset.showMs === '110000', { timeout: 10000 });
    const last = await page.evaluate(() => window.murkwenPositions[window.murkwenPositions.length - 1]);
    assert.deepStrictEqual(last, { duration: 193.5, playbackRate: 1, position: 110 });
    await page.evaluate(() => window.murkwenHandlers.seekto({ action: 'seekto', seekTime: 30 }));
    await page.waitForFunction(() => document.body.dataset.showMs === '30000', { timeout: 10000 });
    await showBar(page);
    await page.click('#share');
    const shared = await page.evaluate(() => window.murkwenShared);
    assert.strictEqual(shared.length, 1);
    assert.match(shared[0].url, /^http:\/\/127\.0\.0\.1:\d+\/#t=30$/);
    // A new visit finds the volume it left.
    await page.goto(server.url);
    await expectState(page, ['ready', 'error'], 'ready');
    assert.strictEqual((await look(page)).volume, 80);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('the seek bar', () => {
  // Where on the bar (a part of its width) and the moment it must land on,
  // within the half-thumb's width either way.
  const box = (page) => page.$eval('#seek', (s) => {
    const b = s.getBoundingClientRect();
    return { x: b.x, y: b.y + b.height / 2, width: b.width };
  });
  // The thumb's centre travels the bar less its own width.
  const near = (showMs, part, width) => Math.abs(showMs - part * musicEnd) <= (24 / width) * musicEnd;

  test('mouse: a click, and a drag with the scene shown above it', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    await heldAt(page, 100000);
    await showBar(page);
    const bar = await box(page);
    await page.mouse.click(bar.x + bar.width * 0.25, bar.y);
    await page.waitForFunction((low) => Math.abs(Number(document.body.dataset.showMs) - low) < 12000, { timeout: 10000 },
      0.25 * musicEnd);
    assert.ok(near((await look(page)).showMs, 0.25, bar.width), `click at 25 %: ${(await look(page)).showMs} ms`);
    await page.mouse.move(bar.x + bar.width * 0.25, bar.y);
    await page.mouse.down();
    await page.mouse.move(bar.x + bar.width * 0.6, bar.y, { steps: 8 });
    const preview = await page.$eval('#seek-preview', (p) => (p.hidden ? '' : p.textContent));
    assert.match(preview, /^1:5\d · Scene 7: story over the fire$/);
    assert.strictEqual((await look(page)).showMs < 0.5 * musicEnd, true, 'the show moved before the thumb was let go');
    await page.mouse.up();
    await page.waitForFunction(() => Number(document.body.dataset.showMs) > 100000, { timeout: 10000 });
    assert.ok(near((await look(page)).showMs, 0.6, bar.width), `drag to 60 %: ${(await look(page)).showMs} ms`);
    assert.strictEqual((await look(page)).state, 'paused');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('touch: a finger drags the thumb', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100',
      { width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await showBar(page, { x: 195, y: 300, touch: true });
    await heldAt(page, 100000);
    const bar = await box(page);
    const from = bar.x + bar.width * (100000 / musicEnd);
    await page.touchscreen.touchStart(from, bar.y);
    for (let i = 1; i <= 8; ++i) await page.touchscreen.touchMove(from + ((bar.x + bar.width * 0.8 - from) * i) / 8, bar.y);
    await page.touchscreen.touchEnd();
    await page.waitForFunction(() => Number(document.body.dataset.showMs) > 120000, { timeout: 10000 });
    assert.ok(near((await look(page)).showMs, 0.8, bar.width), `dragged to 80 %: ${(await look(page)).showMs} ms`);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('keys: a slider with its value in words; ← → 5 s, Home to the start', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    await heldAt(page, 100000);
    await page.focus('#seek');
    assert.strictEqual(await page.$eval('#seek', (s) => s.getAttribute('aria-valuetext')), '1:40 of 3:14, scene 7: story over the fire');
    const steps = [['ArrowRight', 105000], ['ArrowUp', 110000], ['ArrowLeft', 105000], ['ArrowDown', 100000], ['Home', 0]];
    for (const [key, to] of steps) {
      await page.keyboard.press(key);
      await page.waitForFunction((at) => Number(document.body.dataset.showMs) === at, { timeout: 10000 }, to)
        .catch(() => {});
      assert.strictEqual((await look(page)).showMs, to, key);
    }
    assert.match(await page.$eval('#seek', (s) => s.getAttribute('aria-valuetext')), /^0:00 of 3:14, scene 1: eyes in the dark$/);
    // The marks: a span a scene, the flashing ones marked as the scene list says.
    const marks = await page.$$eval('#seek-marks .scene', (all) => all.map((m) => m.classList.contains('flashing')));
    const listed = await page.$$eval('#scene option', (all) => all.map((o) => /, flashing$/.test(o.textContent)));
    assert.deepStrictEqual(marks, listed);
    assert.deepStrictEqual(listed.map((on, i) => (on ? i + 1 : 0)).filter(Boolean), [4, 5, 9, 10, 11, 12, 13, 14, 15]);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('stop and resume', () => {
  test('Escape keeps the place: Resume goes on from it, Start over from the eyes; Stop the same', { timeout: 120000 }, async () => {
    const { page, problems } = await playing(browser, '#t=100');
    await heldAt(page, 100950);
    await page.keyboard.press('Escape');
    await expectState(page, ['ended', 'error'], 'ended');
    assert.match((await look(page)).message, /Stopped at 1:40/);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'resume');
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    let at = (await look(page)).showMs;
    assert.ok(at >= 100950 && at < 106000, `resumed at ${at} ms`);
    // The bar's Stop, then a click on the picture: resumed too.
    await showBar(page);
    await page.click('#stop');
    await expectState(page, ['ended', 'error'], 'ended');
    const stoppedAt = (await look(page)).showMs;
    await page.mouse.click(300, 200);
    await expectState(page, ['playing', 'error'], 'playing');
    at = (await look(page)).showMs;
    assert.ok(at >= stoppedAt && at < stoppedAt + 5000, `resumed at ${at} ms after a stop at ${stoppedAt}`);
    await page.keyboard.press('Escape');
    await expectState(page, ['ended', 'error'], 'ended');
    await page.click('#start-over');
    await expectState(page, ['playing', 'error'], 'playing');
    assert.ok((await look(page)).showMs < 5000, `started over at ${(await look(page)).showMs} ms`);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('the story as text', () => {
  // The lines as the C++ source writes them, read here on their own: the
  // page's text must be the program's, not another copy.
  const literals = (file, from, to) => {
    const source = fs.readFileSync(path.join(root, file), 'utf8');
    const part = source.slice(source.indexOf(from), source.indexOf(to, source.indexOf(from)));
    return [...part.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((m) => m[1]);
  };

  test('the transcript holds the 29 lines and the credits; the story is told as the scene plays', { timeout: 120000 }, async () => {
    const story = literals('effects/StoryScroller.cpp', 'storyLines[lineCount] = {', '};');
    assert.strictEqual(story.length, 29);
    const names = literals('effects/Credits.cpp', 'names[nameCount] = {', '};');
    const { page, problems } = await playing(browser, '#t=69');
    await showBar(page);
    await page.click('#story');
    assert.strictEqual(await page.$eval('#transcript', (t) => t.hidden), false);
    const lines = await page.$$eval('#story-text p', (all) => all.flatMap((p) => p.innerText.split('\n')));
    assert.deepStrictEqual(lines, story.map((line) => line.trim()).filter(Boolean));
    const credits = await page.$eval('#credits-text', (c) => c.innerText);
    for (const name of names) assert.ok(credits.includes(name.trim()), `${name} not in the credits: ${credits}`);
    assert.match(credits, /Programming: fonk grimHolde, Tromble vuv/);
    // Past the scene's start the first paragraph is said; the canvas says the scene.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('story-now').textContent.startsWith('Once upon a time'),
      { timeout: 15000 });
    assert.match(await page.$eval('#scene-now', (p) => p.textContent), /Scene 7: story over the fire/);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('gentle wherever nobody chose the flashing', () => {
  // Each: the address, how the show starts, and the gentle flag at the
  // start and after a loop (null: the case does not loop).
  const cases = [
    { address: '?loop=1#t=192', start: 'Enter', first: '1', looped: '1', why: /because the show loops/ },
    { address: '?loop=1#t=192', start: '#start', first: '0', looped: '0' },  // chosen for the loop, beside the warning
    { address: '?loop=1&gentle=0#t=192', start: 'Enter', first: '0', looped: '0' },
    { address: '#t=192', start: '#start', first: '0', looped: '1', loopButton: true },
    { address: '?autoplay=1#t=100', start: null, first: '1', looped: null },
    { address: '?autoplay=yes&gentle=no#t=100', start: null, first: '0', looped: null },
  ];
  for (const c of cases) {
    test(`${c.address}, ${c.start || 'by itself'}${c.loopButton ? ', then the bar\'s Loop' : ''}: gentle ${c.first}` +
      `${c.looped ? `, after the loop ${c.looped}` : ''}`, { timeout: 120000 }, async () => {
      const { page, problems } = await openPage(browser, server.url + c.address);
      if (c.start) {
        await expectState(page, ['ready', 'error'], 'ready');
        if (c.why) assert.match(await page.$eval('#gentle-why', (p) => p.textContent), c.why);
        if (c.start === 'Enter') await page.keyboard.press('Enter');
        else await page.click(c.start);
      }
      await expectState(page, ['playing', 'error'], 'playing');
      assert.strictEqual((await look(page)).gentle, c.first, 'at the start');
      if (c.loopButton) {
        await showBar(page);
        await page.click('#loop');
      }
      if (c.looped) {
        await page.waitForFunction(() => Number(document.body.dataset.loops) === 1, { timeout: 30000 });
        assert.strictEqual((await look(page)).gentle, c.looped, 'after the loop');
      }
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }

  test('?autoplay=1 where the browser wants a gesture first: the usual prompt', { timeout: 120000 }, async () => {
    // Puppeteer's evaluations count as a gesture: the states are watched
    // through the console instead, and nothing is evaluated before the end.
    const strict = await launchBrowser();
    try {
      const page = await strict.newPage();
      const states = [];
      page.on('console', (m) => m.text().startsWith('state ') && states.push(m.text().slice(6)));
      await page.evaluateOnNewDocument(() => {
        new MutationObserver(() => console.log(`state ${document.body.dataset.state}`))
          .observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
      });
      await page.goto(`${server.url}?autoplay=1`);
      for (let i = 0; i < 600 && !states.includes('ready'); ++i) await pause(100);
      await pause(1500);
      assert.deepStrictEqual(states, ['ready']);
    } finally {
      await strict.close();
    }
  });

  test('the end prompt\'s loop is gentle; after the end, the beams stop once the page is hidden', { timeout: 120000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}#t=190`);
    await expectState(page, ['ready', 'error'], 'ready');
    await page.click('#start');
    await expectState(page, ['playing', 'error'], 'playing');
    await expectState(page, ['ended', 'error'], 'ended', 20000);
    // Hidden: the beams stop.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const frames = await page.evaluate(() => document.body.dataset.frames);
    await pause(500);
    assert.strictEqual(await page.evaluate(() => document.body.dataset.frames), frames, 'frames drawn while hidden after the end');
    await page.evaluate(() => {
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.click('#end-loop');
    await expectState(page, ['playing', 'error'], 'playing');
    assert.deepStrictEqual([(await look(page)).gentle, (await look(page)).loop], ['1', 'true']);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('on a touch screen a tap on the warning does not start; the Start button does', { timeout: 120000 }, async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await page.goto(server.url);
    await expectState(page, ['ready', 'error'], 'ready');
    for (const selector of ['#warning', '#about', '#screen']) {
      const spot = await page.$eval(selector, (e) => {
        const b = e.getBoundingClientRect();
        return { x: b.x + b.width / 2, y: b.y + Math.min(b.height / 2, 10) };
      });
      await page.touchscreen.tap(spot.x, spot.y);
      await pause(300);
      assert.strictEqual((await look(page)).state, 'ready', `a tap on ${selector}`);
    }
    assert.match(await page.$eval('#warning', (w) => w.textContent), /from 0:29 to 0:50 and from 2:20 to the end/);
    await page.tap('#start-gentle');
    await expectState(page, ['playing', 'error'], 'playing');
    await page.close();
  });
});

describe('the address as people write it', () => {
  const cases = [
    { address: '?gentle=yes', gentle: '1' },
    { address: '?gentle=False', gentle: '0' },
    { address: '?loop=true', loop: 'true' },
    { address: '?loop=no', loop: 'false' },
    { address: '?gentle=maybe', error: /\?gentle= must be 1, yes or true \(on\) or 0, no or false \(off\), not "maybe"/ },
    { address: '#t=90', showMs: 90000 },
    { address: '#t=90s', showMs: 90000 },
    { address: '#t=1:30', showMs: 90000 },
    { address: '#t=1m30s', showMs: 90000 },
    { address: '#t=2m', showMs: 120000 },
    { address: '#t=1:75', showMs: 0, note: /such as 90, 90s, 1:30 or 1m30s/ },
  ];
  for (const c of cases) {
    test(`${c.address}`, { timeout: 60000 }, async () => {
      const { page, problems } = await openPage(browser, server.url + c.address);
      if (c.error) {
        await expectState(page, ['ready', 'error'], 'error');
        assert.match(await page.$eval('#prompt', (p) => p.textContent), c.error);
      } else {
        await expectState(page, ['ready', 'error'], 'ready');
        const now = await look(page);
        if (c.gentle) assert.strictEqual(now.gentle, c.gentle);
        if (c.loop) assert.strictEqual(now.loop, c.loop);
        if (c.showMs !== undefined) assert.strictEqual(now.showMs, c.showMs);
        if (c.note) assert.match(now.message, c.note);
      }
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }

  test('a new moment before the start: its opening frame and the prompt follow', { timeout: 60000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}#t=10`);
    await expectState(page, ['ready', 'error'], 'ready');
    await page.evaluate(() => { location.hash = '#t=1:40'; });
    await page.waitForFunction(() => document.body.dataset.state === 'ready' && document.body.dataset.showMs === '100000',
      { timeout: 20000 });
    assert.match((await look(page)).message, /starts at 1:40/);
    await page.keyboard.press('Enter');
    await expectState(page, ['playing', 'error'], 'playing');
    assert.ok((await look(page)).showMs >= 100000);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('no serious access fault in the player\'s states', () => {
  test('axe-core: the key list, the story, the question, the resume prompt, the seek bar', { timeout: 180000 }, async () => {
    const { page, problems } = await playing(browser, '?gentle=1#t=100');
    const faults = async (when) => {
      await page.addScriptTag({ path: require.resolve('axe-core') });
      const found = (await page.evaluate(async () => (await window.axe.run()).violations))
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      assert.deepStrictEqual(found, [], when);
    };
    await page.keyboard.press('k');
    await expectState(page, ['paused', 'error'], 'paused');
    await page.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1', { timeout: 5000 });
    await faults('paused, the bar and the seek bar');
    await page.keyboard.press('?');
    await faults('the key list');
    await page.keyboard.press('Escape');
    await page.click('#story');
    await faults('the story');
    await page.keyboard.press('Escape');
    await page.keyboard.press('g');
    assert.ok((await look(page)).asking);
    await faults('the question before the flashing');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await expectState(page, ['ended', 'error'], 'ended');
    await faults('stopped, Resume offered');
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});
