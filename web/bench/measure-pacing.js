// Measures the web player's frame pacing in Chromium, over the fire (demo
// time 80-90 s) and scene 10 (149-156 s; the scene is 8 s long): animation
// frames injected at N Hz (each from a task of its own) and Chromium's own
// animation frames with its frame-rate limit off. New frames are counted
// through the page's counter (body data-frames), the display frames by the
// injected source. Each run opens the page at its scene's moment (#t=).
// Prints a Markdown table.
//   node web/bench/measure-pacing.js [RATES...]     (after ./build.sh web)
// MURKWEN_SITE: the built site (default build-web/site).
'use strict';

const path = require('path');
const { launchBrowser, serveFolder, waitForState, injectDisplay } = require('../tests/browser.js');

const site = process.env.MURKWEN_SITE || path.join(__dirname, '..', '..', 'build-web', 'site');
const rates = process.argv.slice(2).map(Number);
if (rates.length === 0) rates.push(50, 60, 75, 120, 144, 240);
const scenes = [
  { name: 'fire', skipMs: 79000, seconds: 10 },
  { name: '10', skipMs: 148500, seconds: 7 },
];

// Runs in the page before its scripts, after injectDisplay where a rate is
// injected. Records which display frames drew a new frame: while the show
// plays, the page asks for one animation frame per display frame, so each
// callback that returns is one display frame.
function instrument() {
  window.murkwenDisplay = { frames: 0, newFrames: [] };
  const record = () => {
    ++window.murkwenDisplay.frames;
    const drawn = Number(document.body && document.body.dataset.frames);
    if (drawn !== window.murkwenDisplay.lastDrawn) window.murkwenDisplay.newFrames.push(window.murkwenDisplay.frames);
    window.murkwenDisplay.lastDrawn = drawn;
  };
  const animationFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => animationFrame((time) => {
    callback(time);
    record();
  });
}

async function measure(browser, url, hz, scene) {
  const page = await browser.newPage();
  if (hz) await page.evaluateOnNewDocument(injectDisplay, hz);
  await page.evaluateOnNewDocument(instrument);
  // The page plays from the scene's moment, as a link to it does.
  await page.goto(`${url}#t=${scene.skipMs / 1000}`);
  await waitForState(page, ['ready']);
  await page.mouse.click(320, 240);
  await waitForState(page, ['playing']);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const read = () => page.evaluate(() => ({
    frames: Number(document.body.dataset.frames), display: window.murkwenDisplay.frames,
    newFrames: window.murkwenDisplay.newFrames.length, at: performance.now(),
    scene: window.murkwenSceneAt(Number(document.body.dataset.musicMs)),
  }));
  const first = await read();
  await new Promise((resolve) => setTimeout(resolve, scene.seconds * 1000));
  const second = await read();
  const marks = await page.evaluate((from, to) => window.murkwenDisplay.newFrames.slice(from, to), first.newFrames, second.newFrames);
  await page.close();
  const gaps = new Map();
  for (let i = 1; i < marks.length; ++i) gaps.set(marks[i] - marks[i - 1], (gaps.get(marks[i] - marks[i - 1]) || 0) + 1);
  const seconds = (second.at - first.at) / 1000;
  return {
    perSecond: (second.frames - first.frames) / seconds,
    displayPerSecond: (second.display - first.display) / seconds,
    gaps: [...gaps].sort((a, b) => a[0] - b[0]).map(([g, n]) => `${g}: ${n}`).join(', '),
    longest: Math.max(...gaps.keys()),
    scenes: `${first.scene}-${second.scene}`,
  };
}

(async () => {
  const server = await serveFolder(site);
  const loadavg = () => require('os').loadavg().map((x) => x.toFixed(2)).join(' ');
  console.log(`load average at the start: ${loadavg()}\n`);
  console.log('| scene | animation frames | display frames/s | new frames/s | display frames between new frames (gap: count) | longest gap |');
  console.log('|---|---|---|---|---|---|');
  const plain = await launchBrowser({ autoplay: true, network: false });
  const unlimited = await launchBrowser({ autoplay: true, network: false, args: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
  try {
    for (const scene of scenes) {
      for (const hz of [...rates, 0]) {
        const r = await measure(hz ? plain : unlimited, server.url, hz, scene);
        console.log(`| ${scene.name} (${r.scenes}) | ${hz ? `${hz} Hz injected` : 'Chromium, no limit'} | ` +
          `${r.displayPerSecond.toFixed(1)} | ${r.perSecond.toFixed(2)} | ${r.gaps} | ${r.longest} |`);
      }
    }
  } finally {
    await plain.close();
    await unlimited.close();
    await server.close();
  }
  console.log(`\nload average at the end: ${loadavg()}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
