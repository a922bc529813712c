// Shared by the browser tests and the benchmark: serve a site folder on
// 127.0.0.1 and drive Debian's Chromium with puppeteer-core.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// A fresh browser with a profile of its own, nothing fetched in the
// background. `autoplay` lets a page start sound without a gesture: tests
// that need it say so. `args`: more command-line switches.
async function launchBrowser({ autoplay = false, args: extra = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-chromium-'));
  const args = [
    '--no-sandbox',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    `--user-data-dir=${profile}`,
  ];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  args.push(...extra);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Serves `folder` on a free port; resolves to { url, close }.
async function serveFolder(folder) {
  const server = await serve(folder, 0);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// A page that records every console error and uncaught exception.
async function openPage(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.goto(url);
  return { page, problems };
}

// Waits until body's data-state is one of `states`; returns it.
async function waitForState(page, states, timeout = 60000) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.state), { timeout, polling: 50 }, states);
  return page.evaluate(() => document.body.dataset.state);
}

module.exports = { launchBrowser, serveFolder, openPage, waitForState };
