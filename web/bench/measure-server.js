#!/usr/bin/env node
// The local server under floods: for each, its peak resident memory
// (VmHWM), the time a fresh client waits for the page while the flood is
// held and after it left (worst of a request every 200 ms for 3 s each), and
// how long SIGTERM takes to end it with the flood queued.
//   node web/bench/measure-server.js [--site DIR] [--serve FILE] [--only NAME]
// --site: the folder served (default build-web/site; its largest file that
// serve.js compresses, the program's script, is the file the gzip clients
// ask for); --serve: another serve.js to measure (an older one,
// to compare); --only: one flood by name. Goals: under 150 MB, a fresh
// request within 1 s, SIGTERM within 1 s. Each flood runs on a server of its
// own, so that each peak is its own.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { parseArgs } = require('util');

const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: path.join(__dirname, '..', '..', 'build-web', 'site') },
    serve: { type: 'string', default: path.join(__dirname, '..', 'serve.js') },
    only: { type: 'string' },
  },
});
const neverReadPy = path.join(__dirname, '..', 'tests', 'never-read.py');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The site's programs come packed already, which serve.js sends as they are.
const packable = fs.readdirSync(options.site).filter((name) => /\.(js|wasm|html|css|json|svg)$/.test(name))
  .map((name) => [name, fs.statSync(path.join(options.site, name)).size]).sort((a, b) => b[1] - a[1]);
if (!packable.length || packable[0][1] < 32768) {
  console.error(`measure-server.js: no script or program in ${options.site}: build the site with ./build.sh web, or name one with --site`);
  process.exit(2);
}
const largest = packable[0][0];

const request = (port, target, headers = '') => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n${headers}\r\n`;
// Each flood: its name and, for a port, the never-read.py runs that make it:
// [connections, request text, times sent on each].
const floods = [
  { name: '200k pipelined', runs: (port) => [[1, request(port, '/'), 200000]] },
  { name: '400k pipelined', runs: (port) => [[1, request(port, '/'), 400000]] },
  { name: '3 x 400k pipelined', runs: (port) => [[3, request(port, '/'), 400000]] },
  { name: '500 gzip clients', runs: (port) => [[500, request(port, `/${largest}`, 'Accept-Encoding: gzip\r\nConnection: close\r\n'), 1]] },
  { name: '990 gzip clients', runs: (port) => [[990, request(port, `/${largest}`, 'Accept-Encoding: gzip\r\nConnection: close\r\n'), 1]] },
];

function startServer() {
  const child = spawn(process.execPath, [options.serve, options.site], { env: { ...process.env, PORT: '0' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.once('exit', () => resolve(process.hrtime.bigint())));
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const match = /127\.0\.0\.1:(\d+)\//.exec(text);
      if (match) resolve({ child, port: Number(match[1]), exited });
    });
    child.once('exit', (code) => reject(new Error(`serve.js exited (${code})`)));
  });
}

function peakMb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmHWM:\s+(\d+) kB/m.exec(status)[1]) / 1024;
}

// ms for one fresh GET of the page, or Infinity past `limit` ms (or on failure).
function freshMs(port, limit = 60000) {
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    const done = (ok) => resolve(ok ? Number(process.hrtime.bigint() - start) / 1e6 : Infinity);
    const req = http.get({ host: '127.0.0.1', port, path: '/', agent: false, timeout: limit }, (response) => {
      response.resume();
      response.on('end', () => done(response.statusCode === 200));
    });
    req.on('timeout', () => req.destroy());
    req.on('error', () => done(false));
  });
}

// The worst fresh request over `ms`, one at a time, a pause of 200 ms between.
async function worstFresh(port, ms) {
  let worst = 0;
  for (const end = Date.now() + ms; Date.now() < end;) {
    worst = Math.max(worst, await freshMs(port));
    await sleep(200);
  }
  return worst;
}

// Starts the never-read.py runs; resolves once all have sent, to a function that ends them.
async function flood(port, runs) {
  const children = runs.map(([count, text, repeat]) => spawn('python3', [neverReadPy, String(port), String(count), text, String(repeat)],
    { stdio: ['pipe', 'pipe', 'inherit'] }));
  await Promise.all(children.map((child) => new Promise((resolve, reject) => {
    child.stdout.once('data', resolve);
    child.once('exit', (code) => reject(new Error(`never-read.py ended early (${code})`)));
  })));
  return () => Promise.all(children.map((child) => new Promise((resolve) => {
    child.removeAllListeners('exit');
    child.once('exit', resolve);
    child.stdin.end();
  })));
}

async function measure({ name, runs }) {
  const server = await startServer();
  try {
    const end = await flood(server.port, runs(server.port));
    const held = await worstFresh(server.port, 3000);
    await end();
    const left = await worstFresh(server.port, 3000);
    const peak = peakMb(server.child.pid);
    // The same flood again, then TERM while it is queued.
    const endAgain = await flood(server.port, runs(server.port));
    const start = process.hrtime.bigint();
    server.child.kill('SIGTERM');
    const stopMs = Number((await server.exited) - start) / 1e6;
    await endAgain();
    return { name, peak, held, left, stopMs };
  } finally {
    server.child.kill('SIGKILL');
  }
}

async function main() {
  const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`${options.serve} serving ${options.site}; load average ${load()}`);
  console.log('flood                      peak MB   fresh ms (held)   fresh ms (after)   SIGTERM ms');
  for (const f of floods.filter((f) => !options.only || f.name === options.only)) {
    const r = await measure(f);
    const ms = (v) => (Number.isFinite(v) ? v.toFixed(0) : 'none in 60 s');
    console.log(`${r.name.padEnd(26)} ${r.peak.toFixed(0).padStart(7)}   ${ms(r.held).padStart(15)}   ${ms(r.left).padStart(16)}   ${r.stopMs.toFixed(0).padStart(10)}`);
  }
  console.log(`load average at the end ${load()}`);
}

main().catch((error) => {
  console.error(`measure-server.js: ${error.stack || error}`);
  process.exit(1);
});
