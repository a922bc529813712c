#!/usr/bin/env node
// The local server under floods: for each, its peak resident memory
// (VmHWM) and what it still holds once the flood has gone (VmRSS), the time
// a fresh client (with a browser's 550 bytes of headers) waits for the page
// while the flood is held and after it left (worst of a request every
// 200 ms for 3 s each), and how long SIGTERM takes to end it with the flood
// queued; for the stalled reader, how long it is kept.
//   node web/bench/measure-server.js [--site DIR] [--serve FILE] [--only NAME[,NAME...]]
// --site: where the page, the music and the largest file that serve.js
// compresses (the program's script, which the gzip clients ask for) are
// taken from (default build-web/site); they are served from a folder of the
// bench's own, with twelve 4 MB text files besides; --serve: another
// serve.js to measure (an older one, to compare); --only: floods by name. Goals: under 150 MB, a fresh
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
// The music under its hashed name.
const musicName = fs.readdirSync(path.join(options.site, 'Media')).find((name) => name.endsWith('.ogg'));
const music = `/Media/${musicName}`;
// The music, then 98 pages pipelined behind it: one write of about 5 KB.
const musicThenPages = (port) => request(port, music) + request(port, '/index.html').repeat(98);
const bigTexts = Array.from({ length: 12 }, (_, i) => `big-${i}.txt`);
// Each flood: its name and, for a port, the never-read.py runs that make it:
// [connections, request text, times sent on each]; `stalled` also times how
// long a stalled reader is kept.
const floods = [
  { name: '200k pipelined', runs: (port) => [[1, request(port, '/'), 200000]] },
  { name: '400k pipelined', runs: (port) => [[1, request(port, '/'), 400000]] },
  { name: '3 x 400k pipelined', runs: (port) => [[3, request(port, '/'), 400000]] },
  { name: '500 gzip clients', runs: (port) => [[500, request(port, `/${largest}`, 'Accept-Encoding: gzip\r\nConnection: close\r\n'), 1]] },
  { name: '990 gzip clients', runs: (port) => [[990, request(port, `/${largest}`, 'Accept-Encoding: gzip\r\nConnection: close\r\n'), 1]] },
  { name: '100 x music + 98 pages', runs: (port) => [[100, musicThenPages(port), 1]] },
  { name: '990 x music + 98 pages', runs: (port) => [[990, musicThenPages(port), 1]] },
  { name: '990 silent', runs: () => [[990, '', 1]] },
  { name: '1000 silent', runs: () => [[1000, '', 1]] },
  { name: '1000 kept alive', runs: (port) => [[1000, request(port, '/index.html'), 1]] },
  // 12 files of 4 MB whose gzipped forms (3 MB each) pass the 32 MB kept,
  // asked for in turn, one client after another: each asks for the form
  // least recently made.
  { name: '100 gzip x 12 files of 4 MB', sequential: true, runs: (port) => Array.from({ length: 100 }, (_, i) => [1, request(port, `/${bigTexts[i % 12]}`, 'Accept-Encoding: gzip\r\n'), 1]) },
  { name: 'one stalled reader', stalled: true, runs: (port) => [[1, request(port, music), 1]] },
];

// The site served: the page and the music of --site, its largest packable
// file, and the big text files, in a folder of the bench's own.
const served = fs.mkdtempSync(path.join(require('os').tmpdir(), 'murkwen-measure-server-'));
process.on('exit', () => fs.rmSync(served, { recursive: true, force: true }));
fs.mkdirSync(path.join(served, 'Media'));
for (const name of ['index.html', largest, music.slice(1)]) fs.copyFileSync(path.join(options.site, name), path.join(served, name));
for (const name of bigTexts) fs.writeFileSync(path.join(served, name), require('crypto').randomBytes(3 << 20).toString('base64'));

// What a browser sends with a request for the page: about 550 bytes.
const browserHeaders = {
  'User-Agent': 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36',
  Accept: 'text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,application/signed-exchange;v=b3;q=0.7',
  'Accept-Encoding': 'gzip, deflate, br',
  'Accept-Language': 'en-GB,en;q=0.9,de;q=0.8,fr;q=0.7',
  'Cache-Control': 'max-age=0',
  'Sec-Fetch-Dest': 'document',
  'Sec-Fetch-Mode': 'navigate',
  'Sec-Fetch-Site': 'none',
  'Sec-Fetch-User': '?1',
  'Upgrade-Insecure-Requests': '1',
};

function startServer() {
  const child = spawn(process.execPath, [options.serve, served], { env: { ...process.env, PORT: '0' }, stdio: ['ignore', 'pipe', 'inherit'] });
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

function memoryMb(pid, field = 'VmHWM') {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status)[1]) / 1024;
}

// ms for one fresh GET of the page, or Infinity past `limit` ms (or on failure).
function freshMs(port, limit = 60000) {
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    const done = (ok) => resolve(ok ? Number(process.hrtime.bigint() - start) / 1e6 : Infinity);
    const req = http.get({ host: '127.0.0.1', port, path: '/', headers: browserHeaders, agent: false, timeout: limit }, (response) => {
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

// Starts the never-read.py runs (`sequential`: each once the last has
// sent); resolves once all have sent, to a function that ends them.
async function flood(port, runs, sequential) {
  const children = [];
  const sent = [];
  for (const [count, text, repeat] of runs) {
    const child = spawn('python3', [neverReadPy, String(port), String(count), text, String(repeat)], { stdio: ['pipe', 'pipe', 'inherit'] });
    children.push(child);
    sent.push(new Promise((resolve, reject) => {
      child.stdout.once('data', resolve);
      child.once('exit', (code) => reject(new Error(`never-read.py ended early (${code})`)));
    }));
    if (sequential) await sent[sent.length - 1];
  }
  await Promise.all(sent);
  return () => Promise.all(children.map((child) => new Promise((resolve) => {
    child.removeAllListeners('exit');
    child.once('exit', resolve);
    child.stdin.end();
  })));
}

// Connections on the server's side of `port` still established (a closed
// one with unsent bytes goes on to FIN_WAIT1, its client none the wiser).
function establishedOn(port) {
  const local = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  return fs.readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1).filter((line) => {
    const [, address, , state] = line.trim().split(/\s+/);
    return address && address.endsWith(local) && state === '01';
  }).length;
}

// Seconds until the server has closed every connection (at most 60).
async function secondsToClose(port) {
  const start = Date.now();
  while (Date.now() - start < 60000 && establishedOn(port) > 0) await sleep(250);
  return (Date.now() - start) / 1000;
}

async function measure({ name, runs, stalled, sequential }) {
  const server = await startServer();
  try {
    const end = await flood(server.port, runs(server.port), sequential);
    const closedS = stalled ? await secondsToClose(server.port) : null;
    const held = await worstFresh(server.port, 3000);
    await end();
    const left = await worstFresh(server.port, 3000);
    const peak = memoryMb(server.child.pid);
    const rssAfter = memoryMb(server.child.pid, 'VmRSS');
    // The same flood again, then TERM while it is queued.
    const endAgain = await flood(server.port, runs(server.port), sequential);
    const start = process.hrtime.bigint();
    server.child.kill('SIGTERM');
    const stopMs = Number((await server.exited) - start) / 1e6;
    await endAgain();
    return { name, peak, rssAfter, held, left, stopMs, closedS };
  } finally {
    server.child.kill('SIGKILL');
  }
}

async function main() {
  const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`${options.serve} serving ${options.site}; load average ${load()}`);
  console.log(`Node ${process.version}`);
  console.log('flood                          peak MB   MB after   fresh ms (held)   fresh ms (after)   SIGTERM ms');
  for (const f of floods.filter((f) => !options.only || options.only.split(',').includes(f.name))) {
    const r = await measure(f);
    const ms = (v) => (Number.isFinite(v) ? v.toFixed(0) : 'none in 60 s');
    console.log(`${r.name.padEnd(30)} ${r.peak.toFixed(0).padStart(7)}   ${r.rssAfter.toFixed(0).padStart(8)}   ${ms(r.held).padStart(15)}   ${ms(r.left).padStart(16)}   ${r.stopMs.toFixed(0).padStart(10)}` +
      (r.closedS !== null ? `   closed after ${r.closedS.toFixed(1)} s` : ''));
  }
  console.log(`load average at the end ${load()}`);
}

main().catch((error) => {
  console.error(`measure-server.js: ${error.stack || error}`);
  process.exit(1);
});
