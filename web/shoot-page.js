// Paints docs/web-player.png: the page as a viewer first meets it, its first
// screen over the title page (the opening frame of a link to 34.5 s), in a
// 1000 x 620 window.
//   node web/shoot-page.js [SITE] [OUT.png]     (after ./build.sh web)
// The picture is written whole or not at all: to a temporary file beside
// OUT, then renamed.
'use strict';

const fs = require('fs');
const path = require('path');
const { launchBrowser, serveFolder, waitForState } = require('./tests/browser.js');

const root = path.join(__dirname, '..');
const site = process.argv[2] || path.join(root, 'build-web', 'site');
const out = process.argv[3] || path.join(root, 'docs', 'web-player.png');

(async () => {
  const server = await serveFolder(site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 620, deviceScaleFactor: 1 });
    await page.goto(`${server.url}#t=34.5`);
    if ((await waitForState(page, ['ready', 'error'])) !== 'ready') throw new Error(await page.$eval('#message', (m) => m.textContent));
    const partial = `${out}.${process.pid}.part`;
    try {
      await page.screenshot({ path: partial, type: 'png' });
      fs.renameSync(partial, out);
    } finally {
      fs.rmSync(partial, { force: true });
    }
    console.log(`shoot-page.js: ${out}`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((error) => {
  console.error(`shoot-page.js: ${error.message}`);
  process.exit(1);
});
