// What the page does with an address it cannot follow as written: a
// parameter given twice, ?seed= or ?until= without ?step=, ?fps= with it,
// two moments in the link, and an address too long for the server. Each
// must say so on the page; none may leave it blank or play something else
// in silence.
//   node --test web/tests/address.test.js     (after ./build.sh web; MURKWEN_SITE names another site)
'use strict';

const assert = require('assert');
const path = require('path');
const fs = require('fs');
const { after, before, describe, test } = require('node:test');
const { paths, launchBrowser, serveFolder, serveWithPython, openPage, waitForState } = require('./browser.js');

const { site } = paths;

let browser;
let server;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run ./build.sh web first`);
  browser = await launchBrowser();
  server = await serveFolder(site);
});
after(async () => {
  if (server) await server.close();
  if (browser) await browser.close();
});

const text = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);

describe('parameters it would pass over', () => {
  // Each: the address's query and hash, and what the page must then say
  // (an error: the page does not start).
  const cases = [
    { address: '?step=100&step=200', says: /\?step= is given 2 times \("100", "200"\): give it once/ },
    { address: '?gentle=1&gentle=0', says: /\?gentle= is given 2 times/ },
    { address: '?step=100&until=0&until=5000', says: /\?until= is given 2 times/ },
    { address: '?seed=7', says: /\?seed= only applies to a fixed-step run: add \?step= or leave it out/ },
    { address: '?until=5000&seed=7', says: /\?seed= and \?until= only apply to a fixed-step run: add \?step= or leave them out/ },
    { address: '?step=100&fps=30', says: /\?fps= only applies to the show in real time; a fixed-step run draws one frame each \?step=/ },
  ];
  for (const c of cases) {
    test(`${c.address}: the page says so and does not start`, { timeout: 120000 }, async () => {
      const { page, problems } = await openPage(browser, server.url + c.address);
      assert.strictEqual(await waitForState(page, ['ready', 'playing', 'error']), 'error');
      assert.match(await text(page, 'prompt'), c.says);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }

  test('#t=10&scene=3: two moments named, the show offered from the beginning with a note', { timeout: 120000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}#t=10&scene=3`);
    assert.strictEqual(await waitForState(page, ['ready', 'error']), 'ready');
    assert.match(await text(page, 'message'), /The link names more than one moment \(#t=10&scene=3\): the show starts from the beginning/);
    assert.deepStrictEqual(problems, []);
    await page.close();
  });

  test('a fixed-step run with each parameter once still runs to its end', { timeout: 120000 }, async () => {
    const { page, problems } = await openPage(browser, `${server.url}?step=1000&seed=3&until=3000`);
    assert.strictEqual(await waitForState(page, ['done', 'error'], 100000), 'done', await text(page, 'prompt'));
    assert.deepStrictEqual(problems, []);
    await page.close();
  });
});

describe('an address too long for the server', () => {
  // A 100,000-character query: more than the server reads of a request's
  // head. The browser must show words, not a blank page.
  const longQuery = `?x=${'a'.repeat(100000)}`;

  test('serve.js answers 431 with a page that says what to do', { timeout: 60000 }, async () => {
    const page = await browser.newPage();
    const response = await page.goto(server.url + longQuery);
    assert.strictEqual(response.status(), 431);
    const body = await page.evaluate(() => document.body.innerText);
    assert.match(body, /This address is too long/);
    assert.match(body, /without what was added to it/);
    await page.close();
  });

  test('python3 -m http.server, a plain static host, says so too (its own page)', { timeout: 60000 }, async () => {
    const python = await serveWithPython(path.dirname(site));
    try {
      const page = await browser.newPage();
      const response = await page.goto(`${python.url}${path.basename(site)}/${longQuery}`);
      assert.ok(response.status() >= 400, `status ${response.status()}`);
      assert.match(await page.evaluate(() => document.body.innerText), /too long/i);
      await page.close();
    } finally {
      await python.close();
    }
  });
});
