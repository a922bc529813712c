// web/serve.js as a hostile client on 127.0.0.1 would try it: requests that
// aim outside the folder, at a FIFO, a device or a dotfile, off-site
// redirects, foreign and doubled Hosts, Range and HEAD, caching and
// compression, slow and stalled connections, a file cut short while it is
// sent, floods of pipelined requests and of clients that never read, signals
// under a flood, and bad command lines.
//   node --test web/tests/serve.test.js     (needs no build: it serves a folder of its own)
'use strict';

const assert = require('assert');
const { execFileSync, spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { after, before, describe, test } = require('node:test');
const { serve } = require('../serve.js');

const serveJs = path.join(__dirname, '..', 'serve.js');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The site, and beside it (outside) what must never be served.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-serve-test-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));
const root = path.join(scratch, 'site');
const secret = 'MURKWEN-SECRET-OUTSIDE-THE-SITE';
const big = crypto.randomBytes(2 << 20); // far larger than any buffer the server should hold per connection
const index = Buffer.from('<!doctype html><title>site</title><p>home</p>\n');
// Text that compresses, with something that differs line to line.
const script = Buffer.from(Array.from({ length: 2000 }, (_, i) => `console.log('line ${i}');\n`).join(''));
// As large as the site's program and about as compressible (half).
const program = Buffer.from(crypto.randomBytes(70 << 10).toString('hex'));
(() => {
  fs.mkdirSync(path.join(scratch, 'outside'));
  fs.writeFileSync(path.join(scratch, 'secret.txt'), secret);
  fs.writeFileSync(path.join(scratch, 'outside', 'secret.txt'), secret);
  fs.mkdirSync(path.join(root, 'Media'), { recursive: true });
  fs.mkdirSync(path.join(root, 'evil.example', 'Media'), { recursive: true });
  fs.writeFileSync(path.join(root, 'index.html'), index);
  fs.writeFileSync(path.join(root, 'script.js'), script);
  fs.writeFileSync(path.join(root, 'app.0123456789ab.js'), script);
  fs.writeFileSync(path.join(root, 'Media', 'big.ogg'), big);
  fs.writeFileSync(path.join(root, 'Media', 'picture.png'), Buffer.from('not really a picture, but bytes'));
  fs.writeFileSync(path.join(root, 'empty.txt'), '');
  fs.writeFileSync(path.join(root, 'program.wasm'), program);
  fs.writeFileSync(path.join(root, '.env'), secret);
  fs.mkdirSync(path.join(root, '.git'));
  fs.writeFileSync(path.join(root, '.git', 'config'), secret);
  fs.writeFileSync(path.join(root, 'Media', '.hidden.png'), secret);
  // More than the kernel's buffers take of one loopback connection (about
  // 4 MB), sparse: no disk used.
  fs.writeFileSync(path.join(root, 'Media', 'huge.ogg'), '');
  fs.truncateSync(path.join(root, 'Media', 'huge.ogg'), 64 << 20);
  fs.symlinkSync(path.join(scratch, 'secret.txt'), path.join(root, 'leak.txt'));
  fs.symlinkSync(path.join(scratch, 'outside'), path.join(root, 'out'));
  fs.symlinkSync('/dev/zero', path.join(root, 'zero.ogg'));
  fs.symlinkSync('index.html', path.join(root, 'alias.html')); // inside: allowed
  fs.symlinkSync('app.0123456789ab.js', path.join(root, 'latest.js')); // a name that may change what it stands for
  execFileSync('mkfifo', [path.join(root, 'pipe.ogg')]);
})();

// `node web/serve.js root` with PORT=0 in a child process, so that a crash
// shows as a failure and its memory can be read: { port, pid, stderr(), stop() }.
async function startCli() {
  const child = spawn(process.execPath, [serveJs, root], { env: { ...process.env, PORT: '0' }, stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  let stdout = '';
  const address = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      stdout += d;
      const line = /^(http:\/\/127\.0\.0\.1:\d+\/)\n/m.exec(stdout);
      if (line) resolve(line[1]);
    });
    child.once('exit', (code) => reject(new Error(`serve.js exited (${code}) before listening: ${stderr}`)));
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  process.once('exit', () => child.kill()); // should the test runner end early
  return {
    port: Number(new URL(address).port),
    pid: child.pid,
    running: () => child.exitCode === null && child.signalCode === null,
    stderr: () => stderr,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
    },
  };
}

// The text of one request; `host: null` leaves the Host header out.
function requestText(port, { method = 'GET', target = '/', headers = {}, body = '', host, close = true }) {
  const lines = [`${method} ${target} HTTP/1.1`];
  if (host !== null) lines.push(`Host: ${host || `127.0.0.1:${port}`}`);
  for (const [name, value] of Object.entries(headers)) lines.push(`${name}: ${value}`);
  if (body) lines.push(`Content-Length: ${Buffer.byteLength(body)}`);
  if (close) lines.push('Connection: close');
  return `${lines.join('\r\n')}\r\n\r\n${body}`;
}

// Splits what a connection received into answers: [{ status, headers, body }].
// `methods` says which request each answer is for (HEAD answers have no body).
function parseAnswers(bytes, methods) {
  const answers = [];
  let at = 0;
  while (at < bytes.length) {
    const headEnd = bytes.indexOf('\r\n\r\n', at);
    assert.ok(headEnd >= 0, `an answer's head is cut short: ${JSON.stringify(bytes.subarray(at, at + 200).toString())}`);
    const [statusLine, ...headerLines] = bytes.subarray(at, headEnd).toString('latin1').split('\r\n');
    const headers = {};
    for (const line of headerLines) {
      const colon = line.indexOf(':');
      headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
    }
    const status = Number(statusLine.split(' ')[1]);
    at = headEnd + 4;
    let body = Buffer.alloc(0);
    if (methods[answers.length] === 'HEAD' || status === 304) {
      // no body
    } else if (headers['transfer-encoding'] === 'chunked') {
      const parts = [];
      for (;;) {
        const lineEnd = bytes.indexOf('\r\n', at);
        const size = parseInt(bytes.subarray(at, lineEnd).toString(), 16);
        at = lineEnd + 2;
        if (size === 0) {
          at += 2;
          break;
        }
        parts.push(bytes.subarray(at, at + size));
        at += size + 2;
      }
      body = Buffer.concat(parts);
    } else if (headers['content-length'] !== undefined) {
      body = bytes.subarray(at, at + Number(headers['content-length']));
      at += body.length;
    } else {
      body = bytes.subarray(at);
      at = bytes.length;
    }
    answers.push({ status, headers, body });
  }
  return answers;
}

// Sends raw request text on a connection of its own and collects everything
// until the server closes it. Fails instead of hanging.
function exchange(port, text, methods = ['GET'], timeout = 15000) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    const timer = setTimeout(() => {
      socket.destroy();
      reject(new Error(`no complete answer within ${timeout} ms to ${JSON.stringify(text.split('\r\n')[0])}`));
    }, timeout);
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', () => {}); // a reset after the answer is fine; 'close' follows
    socket.on('close', () => {
      clearTimeout(timer);
      try {
        resolve(parseAnswers(Buffer.concat(chunks), methods));
      } catch (error) {
        reject(error);
      }
    });
    socket.write(text);
  });
}

async function ask(port, request) {
  const answers = await exchange(port, requestText(port, request), [request.method || 'GET']);
  assert.strictEqual(answers.length, 1, `one answer to ${request.method || 'GET'} ${request.target}`);
  return answers[0];
}

describe('bad and tricky requests', () => {
  let server;
  before(async () => {
    server = await startCli();
  });
  after(() => server && server.stop());

  // Each: the request, the status it must get, and optionally the Location
  // path it must lead to on this same origin, headers and the exact body.
  const cases = [
    { target: '/../secret.txt', status: 404 },
    { target: '/Media/../../secret.txt', status: 404 },
    { target: '/%2e%2e/secret.txt', status: 404 },
    { target: '/Media%2f..%2f..%2fsecret.txt', status: 404 },
    { target: '/%2E%2E%2F%2E%2E%2Fsecret.txt', status: 404 },
    { target: '/index.html%00.png', status: 404 },
    { target: '/%00', status: 404 },
    { target: '/%zz', status: 400 },
    { target: '/leak.txt', status: 404, why: 'a symlink to a file outside' },
    { target: '/out/secret.txt', status: 404, why: 'a symlink to a folder outside' },
    { target: '/zero.ogg', status: 404, why: 'a symlink to /dev/zero' },
    { target: '/pipe.ogg', status: 404, why: 'a FIFO' },
    { target: '/alias.html', status: 200, body: index, why: 'a symlink inside the site' },
    { target: '/Media', status: 301, location: '/Media/' },
    { target: '/Media?seed=3', status: 301, location: '/Media/?seed=3' },
    { target: '//evil.example/Media', status: 301, location: '//evil.example/Media/', why: 'a folder of that name, on this site' },
    { target: '//elsewhere.example/Media', status: 404 },
    { target: 'http://127.0.0.1/index.html', status: 400, why: 'absolute form' },
    { target: '/index.html/', status: 404 },
    { method: 'POST', target: '/index.html', payload: 'a=1', status: 405, headers: { allow: 'GET, HEAD' } },
    { method: 'DELETE', target: '/index.html', status: 405 },
    { target: '/', host: 'evil.example', status: 421 },
    { target: '/', host: 'evil.example:PORT', status: 421, why: 'a rebound name on our port' },
    { target: '/', host: '127.0.0.1:1', status: 421 },
    { target: '/', host: 'localhost:PORT', status: 200, body: index },
    { target: '/', host: null, status: 400 },
    { target: '/Media/big.ogg', send: { Range: 'bytes=10-19' }, status: 206, body: big.subarray(10, 20),
      headers: { 'content-range': `bytes 10-19/${big.length}` } },
    { target: '/Media/big.ogg', send: { Range: 'bytes=-5' }, status: 206, body: big.subarray(big.length - 5) },
    { target: '/Media/big.ogg', send: { Range: `bytes=${big.length - 3}-99999999999` }, status: 206, body: big.subarray(big.length - 3) },
    { target: '/Media/big.ogg', send: { Range: `bytes=${big.length}-` }, status: 416, headers: { 'content-range': `bytes */${big.length}` } },
    { target: '/index.html', send: { Range: 'bytes=0-1,4-5' }, status: 200, body: index, why: 'several ranges: the whole file' },
    { target: '/index.html', send: { Range: 'bytes=0-4', 'If-Range': '"stale"' }, status: 200, body: index },
    { target: '/script.js', send: { Range: 'bytes=0-5', 'Accept-Encoding': 'gzip' }, status: 206, body: script.subarray(0, 6),
      why: 'a range of the file itself, not of its compressed form' },
    { method: 'HEAD', target: '/Media/big.ogg', status: 200, body: Buffer.alloc(0), headers: { 'content-length': String(big.length) } },
    { target: '/empty.txt', status: 200, body: Buffer.alloc(0) },
    { target: '/empty.txt', send: { 'Accept-Encoding': 'gzip' }, status: 200, body: Buffer.alloc(0),
      headers: { 'content-encoding': undefined }, why: 'nothing to compress: sent as it is' },
    { target: '/.env', status: 404 },
    { target: '/%2eenv', status: 404 },
    { target: '/.git/config', status: 404 },
    { target: '/Media/.hidden.png', status: 404 },
    { target: '/', send: { Host: '127.0.0.1:PORT' }, status: 400, why: 'the same Host twice' },
    { target: '/', send: { Host: 'evil.example' }, status: 400, why: 'a second Host, foreign' },
  ];
  for (const c of cases) {
    const method = c.method || 'GET';
    test(`${method} ${c.target}${c.host !== undefined ? ` Host ${c.host}` : ''}${c.send ? ` ${JSON.stringify(c.send)}` : ''}` +
      `${c.why ? ` (${c.why})` : ''}: ${c.status}`, async () => {
      const host = c.host && c.host.replace('PORT', server.port);
      const send = Object.fromEntries(Object.entries(c.send || {}).map(([k, v]) => [k, v.replace('PORT', server.port)]));
      const answer = await ask(server.port, { method, target: c.target, headers: send, body: c.payload, host });
      assert.strictEqual(answer.status, c.status);
      assert.ok(!answer.body.includes(secret), 'read outside the site');
      assert.strictEqual(answer.headers['x-content-type-options'], 'nosniff');
      if (c.location) {
        const base = `http://127.0.0.1:${server.port}${c.target}`;
        const to = new URL(answer.headers.location, base);
        assert.strictEqual(to.origin, `http://127.0.0.1:${server.port}`, `redirected off the site: ${answer.headers.location}`);
        assert.strictEqual(to.pathname + to.search, c.location);
      }
      for (const [name, value] of Object.entries(c.headers || {})) assert.strictEqual(answer.headers[name], value, name);
      if (c.body) assert.ok(answer.body.equals(c.body), `body: ${answer.body.subarray(0, 60)}`);
      // Still alive and answering.
      assert.ok(server.running(), 'serve.js exited');
      assert.strictEqual((await ask(server.port, { target: '/' })).status, 200);
    });
  }

  test('answers every one of 40 pipelined requests, in order', async () => {
    const targets = Array.from({ length: 40 }, (_, i) => ['/index.html', '/Media/picture.png', '/nothing', '/Media/big.ogg'][i % 4]);
    const text = targets.map((target, i) => requestText(server.port, { target, close: i === targets.length - 1 })).join('');
    const answers = await exchange(server.port, text, targets.map(() => 'GET'));
    assert.deepStrictEqual(answers.map((a) => a.status), targets.map((t) => (t === '/nothing' ? 404 : 200)));
    answers.forEach((a, i) => {
      if (targets[i] === '/Media/big.ogg') assert.ok(a.body.equals(big), `answer ${i}`);
    });
  });

  test('wrote nothing to stderr (no request failed inside the server)', () => {
    assert.strictEqual(server.stderr(), '');
  });
});

describe('caching and compression', () => {
  let server;
  let port;
  before(async () => {
    server = await serve(root, 0);
    port = server.address().port;
  });
  after(() => server && new Promise((resolve) => server.close(resolve)));

  function get(target, headers = {}) {
    return new Promise((resolve, reject) => {
      http.get({ host: '127.0.0.1', port, path: target, headers, agent: false }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
  }

  test('a revalidation of an unchanged file is a 304 without a body; a changed file is sent again', async () => {
    const file = path.join(root, 'changing.txt');
    fs.writeFileSync(file, 'first');
    fs.utimesSync(file, new Date('2026-01-01T00:00:00Z'), new Date('2026-01-01T00:00:00Z'));
    const first = await get('/changing.txt');
    assert.strictEqual(first.headers['cache-control'], 'no-cache');
    assert.ok(first.headers.etag && first.headers['last-modified']);
    for (const condition of [{ 'If-None-Match': first.headers.etag }, { 'If-None-Match': `"other", ${first.headers.etag}` },
      { 'If-Modified-Since': first.headers['last-modified'] }]) {
      const again = await get('/changing.txt', condition);
      assert.strictEqual(again.status, 304, JSON.stringify(condition));
      assert.strictEqual(again.body.length, 0);
      assert.strictEqual(again.headers.etag, first.headers.etag);
    }
    // Same size, a later time: both validators must notice.
    fs.writeFileSync(file, 'other');
    fs.utimesSync(file, new Date('2026-02-01T00:00:00Z'), new Date('2026-02-01T00:00:00Z'));
    for (const condition of [{ 'If-None-Match': first.headers.etag }, { 'If-Modified-Since': first.headers['last-modified'] }]) {
      const changed = await get('/changing.txt', condition);
      assert.strictEqual(changed.status, 200, JSON.stringify(condition));
      assert.strictEqual(changed.body.toString(), 'other');
    }
  });

  test('a content-hashed name is cached for a year, immutable; the page is revalidated', async () => {
    assert.match((await get('/app.0123456789ab.js')).headers['cache-control'], /max-age=31536000.*immutable/);
    fs.writeFileSync(path.join(root, 'app.0123456789ab.js.map'), '{}');
    fs.writeFileSync(path.join(root, 'app.0123456.js'), script);
    fs.writeFileSync(path.join(root, 'app.0123456789ABCDEF.js'), script);
    for (const target of ['/', '/script.js', '/latest.js', '/app.0123456789ab.js.map', '/app.0123456.js', '/app.0123456789ABCDEF.js']) {
      const answer = await get(target);
      assert.strictEqual(answer.status, 200, target);
      assert.strictEqual(answer.headers['cache-control'], 'no-cache', target);
    }
  });

  // Accept-Encoding → whether the script comes gzipped.
  const encodings = [
    { accept: undefined, gzip: false },
    { accept: 'gzip, deflate, br', gzip: true },
    { accept: 'br;q=1.0, gzip;q=0', gzip: false },
    { accept: 'identity', gzip: false },
    { accept: '*', gzip: true },
  ];
  for (const e of encodings) {
    test(`Accept-Encoding ${e.accept}: ${e.gzip ? 'gzip' : 'as is'}`, async () => {
      const answer = await get('/script.js', e.accept ? { 'Accept-Encoding': e.accept } : {});
      assert.strictEqual(answer.status, 200);
      assert.strictEqual(answer.headers.vary, 'Accept-Encoding');
      assert.strictEqual(answer.headers['content-encoding'], e.gzip ? 'gzip' : undefined);
      const body = e.gzip ? zlib.gunzipSync(answer.body) : answer.body;
      assert.ok(body.equals(script));
      if (e.gzip) assert.ok(answer.body.length < script.length / 4, `${answer.body.length} bytes compressed`);
    });
  }

  test('the gzipped form has an entity tag of its own, and revalidates as itself', async () => {
    const plain = await get('/script.js');
    const zipped = await get('/script.js', { 'Accept-Encoding': 'gzip' });
    assert.notStrictEqual(plain.headers.etag, zipped.headers.etag);
    assert.strictEqual((await get('/script.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': zipped.headers.etag })).status, 304);
    assert.strictEqual((await get('/script.js', { 'If-None-Match': zipped.headers.etag })).status, 200);
  });

  test('a text file that compression does not shrink goes as it is and revalidates under its own tag', async () => {
    fs.writeFileSync(path.join(root, 'noise.txt'), crypto.randomBytes(4096));
    const first = await get('/noise.txt', { 'Accept-Encoding': 'gzip' });
    assert.strictEqual(first.headers['content-encoding'], undefined);
    for (const accept of ['gzip', 'identity']) {
      const again = await get('/noise.txt', { 'Accept-Encoding': accept, 'If-None-Match': first.headers.etag });
      assert.strictEqual(again.status, 304, accept);
      assert.strictEqual(again.headers.etag, first.headers.etag, accept);
    }
  });

  test('pictures and music are sent as they are', async () => {
    const answer = await get('/Media/picture.png', { 'Accept-Encoding': 'gzip' });
    assert.strictEqual(answer.headers['content-encoding'], undefined);
    assert.strictEqual(answer.headers['content-type'], 'image/png');
  });
});

describe('slow and stalled connections', () => {
  // Short limits, so that each closes within a second or two.
  const limits = { headersMs: 1000, idleMs: 500, stallMs: 1500 };
  let server;
  let port;
  before(async () => {
    server = await serve(root, 0, '127.0.0.1', limits);
    port = server.address().port;
  });
  after(() => server && new Promise((resolve) => server.close(resolve)));

  const connections = () => new Promise((resolve, reject) => server.getConnections((e, n) => (e ? reject(e) : resolve(n))));
  async function waitForConnections(wanted, within = 30000) {
    const end = Date.now() + within;
    while ((await connections()) !== wanted) {
      if (Date.now() > end) assert.fail(`still ${await connections()} connections, not ${wanted}, after ${within} ms`);
      await sleep(50);
    }
  }

  // Each: what the client does on its connection, which the server must then close.
  const clients = [
    { name: 'headers begun and never finished', start: (s) => s.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n`) },
    { name: 'an idle kept-alive connection after an answer', start: (s) => s.write(requestText(port, { close: false })) },
    { name: 'a huge file asked for and never read', start: (s) => { s.pause(); s.write(requestText(port, { target: '/Media/huge.ogg' })); } },
  ];
  for (const client of clients) {
    test(`closes ${client.name}`, async () => {
      const socket = net.connect(port, '127.0.0.1');
      socket.on('error', () => {});
      await new Promise((resolve) => socket.once('connect', resolve));
      await waitForConnections(1);
      client.start(socket);
      await waitForConnections(0);
      socket.destroy();
    });
  }

  test('a slow reader that keeps reading is not cut off, though it takes longer than the stall limit', async () => {
    const received = await new Promise((resolve, reject) => {
      const socket = net.connect(port, '127.0.0.1');
      const chunks = [];
      let sincePause = 0;
      socket.on('data', (chunk) => {
        chunks.push(chunk);
        sincePause += chunk.length;
        // A rest well under the stall limit every quarter megabyte.
        if (sincePause >= 256 << 10) {
          sincePause = 0;
          socket.pause();
          setTimeout(() => socket.resume(), 300);
        }
      });
      socket.on('error', reject);
      socket.on('close', () => resolve(Buffer.concat(chunks)));
      socket.write(requestText(port, { target: '/Media/big.ogg' }));
    });
    const [answer] = parseAnswers(received, ['GET']);
    assert.strictEqual(answer.status, 200);
    assert.ok(answer.body.equals(big), `${answer.body.length} of ${big.length} bytes`);
  });
});

describe('a client that stops reading', () => {
  // Node's own timer let the first limit pass while a write was queued,
  // and closed such a connection after twice the limit.
  test('is closed once its connection moved no byte for the stall limit, not twice that', { timeout: 60000 }, async () => {
    const stallMs = 5000;
    const server = await serve(root, 0, '127.0.0.1', { stallMs });
    try {
      const port = server.address().port;
      const socket = net.connect(port, '127.0.0.1');
      socket.on('error', () => {});
      socket.pause();
      await new Promise((resolve) => socket.once('connect', resolve));
      socket.write(requestText(port, { target: '/Media/huge.ogg' }));
      const start = Date.now();
      // The kernel's buffers fill at once; from then on nothing moves.
      const open = () => new Promise((resolve, reject) => server.getConnections((e, n) => (e ? reject(e) : resolve(n))));
      while ((await open()) > 0 && Date.now() - start < 30000) await sleep(100);
      const closedAfter = Date.now() - start;
      socket.destroy();
      assert.ok(closedAfter >= stallMs - 500, `closed after ${closedAfter} ms, before the limit`);
      assert.ok(closedAfter < 1.8 * stallMs, `closed after ${closedAfter} ms, for a limit of ${stallMs} ms`);
    } finally {
      await new Promise((resolve) => server.close(resolve));
    }
  });
});

describe('a folder swapped for a symlink while it is asked for', () => {
  // root/d holds a file; root/l is a link to a folder outside holding a
  // secret under the same name. A helper swaps the two names as fast as it
  // can (renameat2 with RENAME_EXCHANGE: both names exist at every moment),
  // while /d/x.txt is asked for again and again: each answer must be the
  // file inside or a 404, never the one outside.
  const swapper = `
import ctypes, os, sys, time
libc = ctypes.CDLL(None, use_errno=True)
AT_FDCWD, RENAME_EXCHANGE = -100, 2
a, b = (os.fsencode(p) for p in sys.argv[1:3])
end = time.time() + float(sys.argv[3])
swaps = 0
while time.time() < end:
    if libc.renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) != 0:
        sys.exit('renameat2: ' + os.strerror(ctypes.get_errno()))
    swaps += 1
if swaps % 2:
    libc.renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE)
print(swaps)
`;
  test('never serves the file outside', { timeout: 60000 }, async (t) => {
    const site = path.join(scratch, 'swapped-site');
    const outside = path.join(scratch, 'swapped-outside');
    fs.mkdirSync(path.join(site, 'd'), { recursive: true });
    fs.mkdirSync(outside, { recursive: true });
    fs.writeFileSync(path.join(site, 'd', 'x.txt'), 'inside');
    fs.writeFileSync(path.join(outside, 'x.txt'), secret);
    fs.symlinkSync(outside, path.join(site, 'l'));
    const server = await serve(site, 0);
    const port = server.address().port;
    const agent = new http.Agent({ keepAlive: true, maxSockets: 4 });
    try {
      const child = spawn('python3', ['-c', swapper, path.join(site, 'd'), path.join(site, 'l'), '3'], { stdio: ['ignore', 'pipe', 'pipe'] });
      let output = '';
      child.stdout.on('data', (d) => { output += d; });
      child.stderr.on('data', (d) => { output += d; });
      const swapped = new Promise((resolve) => child.once('exit', resolve));
      let running = true;
      swapped.then(() => { running = false; });
      const seen = { inside: 0, missing: 0, outside: 0 };
      const asker = async () => {
        while (running) {
          const answer = await new Promise((resolve, reject) => {
            http.get({ host: '127.0.0.1', port, path: '/d/x.txt', agent }, (response) => {
              const chunks = [];
              response.on('data', (c) => chunks.push(c));
              response.on('end', () => resolve({ status: response.statusCode, body: Buffer.concat(chunks).toString() }));
            }).on('error', reject);
          });
          if (answer.body.includes(secret)) seen.outside += 1;
          else if (answer.status === 200) seen.inside += 1;
          else seen.missing += 1;
        }
      };
      await Promise.all([asker(), asker(), asker(), asker()]);
      assert.strictEqual(await swapped, 0, output);
      t.diagnostic(`${output.trim()} swaps; answers ${JSON.stringify(seen)}`);
      assert.strictEqual(seen.outside, 0, `the file outside was served ${seen.outside} times`);
      assert.ok(seen.inside > 0, 'the file inside was never served');
    } finally {
      agent.destroy();
      await new Promise((resolve) => server.close(resolve));
    }
  });
});

// Resident and peak resident memory of process `pid`, in MB, and its
// processor time (user and system) so far, in seconds.
function usage(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status)[1]);
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const [utime, stime] = stat.slice(stat.lastIndexOf(')') + 2).split(' ').slice(11, 13).map(Number);
  return { rss: kb('VmRSS') / 1024, peak: kb('VmHWM') / 1024, cpuS: (utime + stime) / 100 };
}

// Connections the kernel holds open on the server's side of `port`
// (TIME_WAIT and the listening socket left out), from /proc/net/tcp.
function connectionCount(port) {
  const local = `:${port.toString(16).toUpperCase().padStart(4, '0')}`;
  return fs.readFileSync('/proc/net/tcp', 'utf8').split('\n').slice(1).filter((line) => {
    const [, address, , state] = line.trim().split(/\s+/);
    return address && address.endsWith(local) && state !== '0A' && state !== '06';
  }).length;
}

describe('floods', () => {
  const floods = [];
  after(async () => {
    for (const flood of floods) flood.stdin.end();
    await Promise.all(floods.map((flood) => (flood.exitCode === null ? new Promise((resolve) => flood.once('exit', resolve)) : null)));
  });

  // Time for a fresh client to get the page, in ms: the best of three, so
  // that one slice of time the loaded machine gives elsewhere does not count
  // as the server's.
  async function freshAnswerMs(server) {
    const times = [];
    for (let i = 0; i < 3; ++i) {
      const start = process.hrtime.bigint();
      const answer = await ask(server.port, { target: '/index.html' });
      assert.strictEqual(answer.status, 200);
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    return Math.min(...times);
  }

  // `count` clients that each send `text` `repeat` times and never read
  // (never-read.py); resolves once all are connected and have sent it, to
  // { closed(): how many the server has closed, end() }.
  async function neverRead(server, count, text, repeat = 1) {
    const flood = spawn('python3', [path.join(__dirname, 'never-read.py'), String(server.port), String(count), text, String(repeat)],
      { stdio: ['pipe', 'pipe', 'inherit'] });
    floods.push(flood);
    let lines = '';
    const waiters = []; // { resolve, reject } of each line awaited
    flood.stdout.on('data', (d) => {
      lines += d;
      for (let end; (end = lines.indexOf('\n')) >= 0; lines = lines.slice(end + 1)) waiters.shift().resolve(lines.slice(0, end));
    });
    flood.once('exit', (code) => waiters.splice(0).forEach((w) => w.reject(new Error(`never-read.py ended early (${code})`))));
    const nextLine = () => new Promise((resolve, reject) => waiters.push({ resolve, reject }));
    const opened = await nextLine();
    assert.match(opened, new RegExp(`^open ${count} `));
    return {
      closed: async () => {
        const line = nextLine();
        flood.stdin.write('?\n');
        return Number(/^closed (\d+)$/.exec(await line)[1]);
      },
      end: () => new Promise((resolve) => {
        flood.once('exit', resolve);
        flood.stdin.end();
      }),
    };
  }

  // Polls `condition` every 100 ms for up to `ms`; true once it holds.
  async function within(ms, condition) {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) if (await condition()) return true;
    return condition();
  }

  // The margins (5 s) are for a loaded machine, not speed goals: the server
  // must answer and stop at once, and did not before (it read every request
  // and queued it: memory without a bound, a fresh request held back).
  test('3 connections of 50,000 pipelined requests never read: closed, memory under 150 MB, fresh requests answered, SIGTERM obeyed', { timeout: 180000 }, async (t) => {
    const server = await startCli();
    t.after(() => server.stop());
    const flood = await neverRead(server, 3, requestText(server.port, { target: '/', close: false }), 50000);
    // At once when the server's first read of a connection holds more than
    // the cap (as it does unless that read comes very early); else the
    // connection is paused with its few requests until the stall limit.
    assert.ok(await within(30000, async () => (await flood.closed()) === 3), `${await flood.closed()} of 3 connections closed`);
    const during = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };
    await flood.end();
    const afterwards = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };
    t.diagnostic(`with the flood held: ${JSON.stringify(during)}; after it: ${JSON.stringify(afterwards)} (MB, ms, s)`);
    for (const m of [during, afterwards]) {
      assert.ok(m.peak < 150, `peak resident memory ${m.peak.toFixed(1)} MB`);
      assert.ok(m.freshMs < 5000, `a fresh request took ${m.freshMs.toFixed(0)} ms`);
    }

    // A fresh flood queued, then TERM.
    await neverRead(server, 3, requestText(server.port, { target: '/', close: false }), 50000);
    const start = Date.now();
    process.kill(server.pid, 'SIGTERM');
    assert.ok(await within(5000, () => !server.running()), 'serve.js still running 5 s after SIGTERM');
    t.diagnostic(`SIGTERM obeyed within ${Date.now() - start} ms`);
    assert.strictEqual(server.stderr(), '');
  });

  test('300 pipelined requests for a large file, then 500 clients that never read: memory under 150 MB, a fresh request answered within 5 s', { timeout: 180000 }, async (t) => {
    const server = await startCli();
    t.after(() => server.stop());
    await neverRead(server, 1, requestText(server.port, { target: '/Media/big.ogg', close: false }), 300);
    await sleep(1000);
    const afterPipelined = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };

    await neverRead(server, 500, requestText(server.port, { target: '/Media/big.ogg' }));
    await sleep(2000);
    const afterClients = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };

    t.diagnostic(`after 300 pipelined: ${JSON.stringify(afterPipelined)}; with 500 clients more: ${JSON.stringify(afterClients)} (MB, ms, s)`);
    assert.ok(server.running(), 'serve.js exited');
    for (const m of [afterPipelined, afterClients]) {
      assert.ok(m.peak < 150, `peak resident memory ${m.peak.toFixed(1)} MB`);
      assert.ok(m.freshMs < 5000, `a fresh request took ${m.freshMs.toFixed(0)} ms`);
    }
    assert.strictEqual(server.stderr(), '');
  });

  // Compressing the program for each client cost its processor time once
  // per client, on the thread that answers everyone (there, 4 ms each: 990
  // clients held fresh requests back for seconds). Measured against the
  // same clients asking for it as it is, so that the figure does not depend
  // on the machine's speed: accepting 990 connections and sending each what
  // its buffers take costs about as much. Memory likewise: the connections
  // alone take 60-70 MB under Node 20 and 160 MB under Debian 12's Node 18;
  // a copy compressed per client added 140 MB more.
  test('990 clients asking for the program gzipped and never reading: compressed once, memory bounded, a fresh request answered', { timeout: 180000 }, async (t) => {
    const cost = {};
    const peak = {};
    for (const encoding of ['identity', 'gzip']) {
      const server = await startCli();
      try {
        const before = usage(server.pid);
        const flood = await neverRead(server, 990, requestText(server.port, { target: '/program.wasm', headers: { 'Accept-Encoding': encoding } }));
        await sleep(2000);
        const during = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };
        cost[encoding] = during.cpuS - before.cpuS;
        peak[encoding] = during.peak;
        t.diagnostic(`with 990 clients asking for ${encoding}: ${JSON.stringify(during)} (MB, ms, s), ${cost[encoding].toFixed(2)} s of processor time for them`);
        assert.ok(during.peak < 300, `peak resident memory ${during.peak.toFixed(1)} MB`);
        assert.ok(during.freshMs < 5000, `a fresh request took ${during.freshMs.toFixed(0)} ms`);
        await flood.end();
        assert.strictEqual(server.stderr(), '');
      } finally {
        await server.stop();
      }
    }
    assert.ok(cost.gzip < 1.2 * cost.identity, `gzip cost ${cost.gzip.toFixed(2)} s against ${cost.identity.toFixed(2)} s as it is`);
    assert.ok(peak.gzip < peak.identity + 40, `gzip peak ${peak.gzip.toFixed(1)} MB against ${peak.identity.toFixed(1)} MB as it is`);
  });

  // Each connection's pipelined requests were bounded, not all of them
  // together: 990 such connections held 100,000 requests (3 KB each to
  // Node) and took the server past 450 MB.
  test('990 clients each asking for a large file then 98 pages in one write, never reading: memory under 150 MB, a fresh request answered', { timeout: 180000 }, async (t) => {
    const server = await startCli();
    t.after(() => server.stop());
    const text = requestText(server.port, { target: '/Media/big.ogg', close: false }) +
      requestText(server.port, { target: '/index.html', close: false }).repeat(98);
    const flood = await neverRead(server, 990, text);
    await sleep(2000);
    const during = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };
    await flood.end();
    t.diagnostic(`with the flood held: ${JSON.stringify(during)} (MB, ms, s)`);
    assert.ok(during.peak < 150, `peak resident memory ${during.peak.toFixed(1)} MB`);
    assert.ok(during.freshMs < 5000, `a fresh request took ${during.freshMs.toFixed(0)} ms`);
    assert.strictEqual(server.stderr(), '');
  });

  // Each: what 1,000 clients do (more than the server keeps open), after
  // which a fresh request must still be answered: before, the newcomer was
  // the one closed.
  const crowds = [
    { name: 'connect and say nothing', text: () => '' },
    { name: 'get the page and keep the connection', text: (port) => requestText(port, { target: '/index.html', close: false }) },
  ];
  for (const crowd of crowds) {
    test(`1,000 clients that ${crowd.name}: a fresh request is answered`, { timeout: 120000 }, async (t) => {
      const server = await startCli();
      t.after(() => server.stop());
      const flood = await neverRead(server, 1000, crowd.text(server.port));
      await sleep(500);
      const start = Date.now();
      const answer = await ask(server.port, { target: '/index.html' });
      const freshMs = Date.now() - start;
      t.diagnostic(`a fresh request answered in ${freshMs} ms; ${JSON.stringify(usage(server.pid))}`);
      assert.strictEqual(answer.status, 200);
      assert.ok(freshMs < 5000, `a fresh request took ${freshMs} ms`);
      await flood.end();
    });
  }

  // Forms dropped from the kept ones while clients still held them were
  // outside the bound: each later client of the file had a copy made.
  test('60 clients asking in turn for 12 large texts gzipped, never reading: the compressed forms stay within their bound', { timeout: 180000 }, async (t) => {
    const names = Array.from({ length: 12 }, (_, i) => `large-${i}.txt`);
    // 3 MB compressed each: twelve pass the 32 MB kept.
    for (const name of names) fs.writeFileSync(path.join(root, name), crypto.randomBytes(3 << 20).toString('base64'));
    const server = await startCli();
    try {
      for (let i = 0; i < 60; ++i) {
        await neverRead(server, 1, requestText(server.port, { target: `/${names[i % 12]}`, headers: { 'Accept-Encoding': 'gzip' } }));
      }
      await sleep(1000);
      const during = { ...usage(server.pid), freshMs: await freshAnswerMs(server) };
      t.diagnostic(`with 60 clients held: ${JSON.stringify(during)} (MB, ms, s)`);
      assert.ok(during.peak < 150, `peak resident memory ${during.peak.toFixed(1)} MB`);
      assert.ok(during.freshMs < 5000, `a fresh request took ${during.freshMs.toFixed(0)} ms`);
      assert.strictEqual(server.stderr(), '');
    } finally {
      await server.stop();
      for (const name of names) fs.rmSync(path.join(root, name), { force: true });
    }
  });
});

describe('a file cut short while it is sent', () => {
  test('ends its answer and its connection at once; the request pipelined behind it gets no answer', { timeout: 60000 }, async () => {
    const server = await startCli();
    const file = path.join(root, 'Media', 'shrinking.ogg');
    fs.writeFileSync(file, '');
    fs.truncateSync(file, 64 << 20); // more than the connection's buffers hold
    try {
      const socket = net.connect(server.port, '127.0.0.1');
      socket.on('error', () => {});
      await new Promise((resolve) => socket.once('connect', resolve));
      socket.pause(); // the server fills the buffers and waits
      socket.write(requestText(server.port, { target: '/Media/shrinking.ogg', close: false }) +
        requestText(server.port, { target: '/index.html' }));
      await sleep(500);
      fs.truncateSync(file, 0);
      const truncatedAt = Date.now();
      const chunks = [];
      socket.on('data', (chunk) => chunks.push(chunk));
      const closedAfter = await new Promise((resolve) => {
        socket.once('close', () => resolve(Date.now() - truncatedAt));
        socket.resume();
      });
      const received = Buffer.concat(chunks);
      const head = received.subarray(0, received.indexOf('\r\n\r\n')).toString('latin1');
      assert.match(head, /^HTTP\/1\.1 200/);
      assert.match(head, new RegExp(`content-length: ${64 << 20}`, 'i'));
      assert.ok(received.length < (64 << 20), 'the whole length arrived');
      assert.ok(received.indexOf('HTTP/1.1 ', head.length) < 0, 'a second answer follows the cut one');
      // Before, the connection stayed open until the idle limit (5 s).
      assert.ok(closedAfter < 4500, `closed ${closedAfter} ms after the cut`);
      assert.strictEqual(server.stderr(), '');
    } finally {
      fs.rmSync(file, { force: true });
      await server.stop();
    }
  });
});

describe('the command line', () => {
  // `node web/serve.js ARGS` with PORT=port: { status, stderr } once it exits
  // by itself; fails if it is still running after 10 s.
  function run(args, port) {
    const env = { ...process.env };
    if (port === undefined) delete env.PORT;
    else env.PORT = port;
    return new Promise((resolve, reject) => {
      const child = spawn(process.execPath, [serveJs, ...args], { env, stdio: ['ignore', 'pipe', 'pipe'] });
      let stderr = '';
      child.stderr.on('data', (d) => { stderr += d; });
      const timer = setTimeout(() => {
        child.kill();
        reject(new Error(`serve.js ${args.join(' ')} with PORT='${port}' still running after 10 s`));
      }, 10000);
      child.once('exit', (status) => {
        clearTimeout(timer);
        resolve({ status, stderr });
      });
    });
  }

  // Each PORT that must be refused: Number() read them as 0 (a random port)
  // or as another number.
  for (const port of ['', ' ', '0x1F90', '8e3', '80.0', '+80', '-1', '65536', '99999999', '８０']) {
    test(`PORT='${port}' is refused with status 2 and a message`, async () => {
      const { status, stderr } = await run([root], port);
      assert.strictEqual(status, 2);
      assert.match(stderr, /PORT must be a decimal number from 1 to 65535/);
    });
  }

  test('two folders: a usage message, status 2', async () => {
    const { status, stderr } = await run([root, root], '0');
    assert.strictEqual(status, 2);
    assert.match(stderr, /^usage: node web\/serve\.js \[FOLDER\]/);
  });

  // Without a folder: the site ./build.sh web writes, served when built;
  // otherwise a message naming where it looked. (The build folder itself,
  // the default before, holds the build, not the page.)
  test('no folder: build-web/site, served if built, else named', async () => {
    const builtSite = path.join(__dirname, '..', '..', 'build-web', 'site');
    const child = spawn(process.execPath, [serveJs], { env: { ...process.env, PORT: '0' }, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((resolve) => child.once('exit', resolve));
    try {
      const outcome = await Promise.race([exited.then((status) => ({ status })),
        new Promise((resolve) => child.stdout.on('data', () => /:(\d+)\/\n/.test(stdout) && resolve({ port: Number(/:(\d+)\/\n/.exec(stdout)[1]) })))]);
      if (fs.existsSync(path.join(builtSite, 'index.html'))) {
        assert.ok(outcome.port, `exited (${outcome.status}): ${stderr}`);
        const answer = await ask(outcome.port, { target: '/' });
        assert.strictEqual(answer.status, 200);
        assert.ok(answer.body.equals(fs.readFileSync(path.join(builtSite, 'index.html'))), 'not the built page');
      } else {
        assert.strictEqual(outcome.status, 1);
        assert.match(stderr, /no web player in '.*build-web\/site' \(build it with \.\/build\.sh web\)/);
      }
    } finally {
      child.kill();
      await exited;
    }
  });

  test('a folder without the page: a message naming it, status 1', async () => {
    const { status, stderr } = await run([path.join(root, 'Media')], '0');
    assert.strictEqual(status, 1);
    assert.match(stderr, /no web player in '.*Media'/);
  });
});
