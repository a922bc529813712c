#!/usr/bin/env node
// Serves a static folder on 127.0.0.1 (never on other interfaces), printing
// the address on a line of its own, until Ctrl+C.
//   node web/serve.js [FOLDER]      FOLDER defaults to build-web/site (what ./build.sh web writes);
//                                   PORT from the environment: 1 to 65535, 0 for a free one, default 8000
// Also used by the browser tests and the benchmark, on a port of their own.
//
// Any page the viewer's browser opens can send requests here, so the server
// assumes hostile clients: it answers only for its own Host (a rebound DNS
// name gets 421), only regular files whose real path lies inside the folder
// and whose name starts with no dot, times out idle and stalled connections,
// and turns any failure into an answer to that one request.
//
// Nothing the clients send, together, may make the server hold more than a
// fixed amount (about 100 MB at worst, 45 of them Node's own), nor lock a
// fresh request out:
// - at most maxConnections are open; one more closes the oldest that owes
//   no answer (kept alive, or silent since it connected), else the oldest
//   of all, so a newcomer always gets in. A connection costs Node 30-60 KB
//   before it carries anything (Node 18 the most), its request's head at
//   most 16 KB (Node's own limit) and its answer two reads (below);
// - a connection has one answer in flight, sent a read (readChunk) at a
//   time, the next read only once the last has gone to the kernel: the
//   bytes owed to slow readers over all connections stay under
//   maxConnections x 2 x readChunk (see sendPaced);
// - requests pipelined behind it stop the reading of the connection until
//   they are answered (one read from the socket can hold a thousand small
//   requests, each about 3 KB to Node): past maxPending of them on one
//   connection, or past maxWaiting (or maxWaitingBytes of header lines)
//   over all connections, the connection that sent one more is closed;
// - an answer whose connection moves no byte for stallMs is ended;
// - compressed forms are made once per file version, in zlib's thread, and
//   shared by every client; those kept and those still being sent count
//   together against one bound, past which files go as they are (see
//   PackedForms).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { promisify } = require('util');
const zlib = require('zlib');

const gzip = promisify(zlib.gzip);

// Media type by extension; `gzip` marks the text-like types worth compressing
// (pictures and music are compressed already).
const types = {
  '.html': { type: 'text/html; charset=utf-8', gzip: true },
  '.js': { type: 'text/javascript; charset=utf-8', gzip: true },
  '.css': { type: 'text/css; charset=utf-8', gzip: true },
  '.wasm': { type: 'application/wasm', gzip: true },
  '.json': { type: 'application/json', gzip: true },
  '.webmanifest': { type: 'application/manifest+json', gzip: true },
  '.svg': { type: 'image/svg+xml', gzip: true },
  '.txt': { type: 'text/plain; charset=utf-8', gzip: true },
  '.png': { type: 'image/png', gzip: false },
  '.jpg': { type: 'image/jpeg', gzip: false },
  '.ico': { type: 'image/x-icon', gzip: false },
  '.ogg': { type: 'audio/ogg', gzip: false },
};
const unknownType = { type: 'application/octet-stream', gzip: false };

// Names that carry a hash of their content (NAME.HASH.EXT, 8 to 20 lowercase
// hex digits) never change: browsers may keep them for a year unasked.
// Everything else is revalidated on each use (a 304 when unchanged).
const hashedName = /^[^/]+\.[0-9a-f]{8,20}\.[A-Za-z0-9]+$/;
const cacheForever = 'public, max-age=31536000, immutable';
const revalidate = 'no-cache';

// Bytes read from a file at a time: a stalled client holds two such reads
// here at most. Smaller reads cost throughput (one local client still gets
// 40-60 MB/s with 16 KB on a loaded machine, far beyond any network's pace).
const readChunk = 16 << 10;

// Sent with every answer.
const commonHeaders = {
  'X-Content-Type-Options': 'nosniff',
  // Cross-origin isolation: the page's clock then resolves 5 us instead of
  // 100 us, which the benchmark page needs.
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// How long a connection may wait, in milliseconds, and how many may be open.
const defaultLimits = {
  headersMs: 10000, // to receive a request's header lines
  idleMs: 5000, // a kept-alive connection with no request (Node adds 1 s of grace)
  stallMs: 20000, // an open request whose connection moves no byte either way: a client that stopped reading
  maxConnections: 500, // one more closes an older one (see above); bounds memory (~100 KB each at worst) and file descriptors
  maxPending: 100, // requests one connection may have waiting for their answers; browsers send one at a time
  maxWaiting: 2000, // requests waiting behind another's answer, over all connections
  maxWaitingBytes: 2 << 20, // bytes of their request lines and headers, over all connections
};

// Compressed forms kept in memory, in bytes, and the largest file compressed
// (larger ones go as they are: the site's largest text file, the wasm, is
// about 140 KB).
const packedLimits = { keptBytes: 32 << 20, fileBytes: 8 << 20 };

// Starts serving `folder`; resolves to the listening http.Server. `limits`
// overrides some of defaultLimits (the tests shorten the timeouts).
function serve(folder, port, host = '127.0.0.1', limits = {}) {
  const all = { ...defaultLimits, ...limits };
  const { headersMs, idleMs, stallMs, maxConnections } = all;
  let root;
  try {
    root = fs.realpathSync(path.resolve(folder));
    if (!fs.statSync(root).isDirectory()) throw new Error('not a folder');
  } catch (error) {
    return Promise.reject(new Error(`cannot serve '${folder}': ${error.message}`));
  }
  const server = http.createServer({
    headersTimeout: headersMs,
    requestTimeout: headersMs, // no request here has a body worth waiting for
    keepAliveTimeout: idleMs,
    connectionsCheckingInterval: Math.min(1000, headersMs),
    requireHostHeader: false, // answered below, with this server's headers
  });
  // Node's own stall timer lets the first timeout pass while a write is
  // queued (the answer to a client that stopped reading closed after twice
  // the limit): it stays as a backstop, and watchConnections keeps the limit.
  server.timeout = stallMs;
  server.on('clientError', answerUnreadable);
  const site = { root, host, port: 0, packed: new PackedForms(packedLimits) };
  const connections = watchConnections(server, maxConnections, stallMs);
  const waiting = { requests: 0, bytes: 0 }; // over all connections: see owe()
  server.on('request', (request, response) => {
    if (!owe(request, response, all, waiting)) return;
    answer(site, request, response).catch((error) => {
      if (response.headersSent || response.destroyed) {
        response.destroy();
        return;
      }
      const busy = error.code === 'EMFILE' || error.code === 'ENFILE';
      if (!busy) console.error(`serve.js: ${request.method} ${request.url}: ${error.stack || error}`);
      reply(response, busy ? 503 : 500, { Connection: 'close' });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.once('close', () => clearInterval(connections.timer));
    server.listen(port, host, () => {
      server.off('error', reject);
      site.port = server.address().port;
      // Errors of the listening socket itself (running out of file
      // descriptors while accepting): Node keeps listening, so say so and go on.
      server.on('error', (error) => console.error(`serve.js: ${error.message}`));
      resolve(server);
    });
  });
}

// Node's answer to a request it could not read, with a page a person can
// read for the one a viewer may meet: an address longer than the 16 KB Node
// takes for a request's head (a browser shows a bare 431 as a blank page).
// As in Node's own, nothing is written on a connection that has already
// carried an answer: it would be taken for part of that answer.
const tooLongPage = '<!doctype html><html lang="en"><meta charset="utf-8"><title>Address too long</title>' +
  '<h1>This address is too long</h1><p>The server reads at most 16 KB of an address and its headers. ' +
  'Open the page\'s address without what was added to it.</p>\n';
const closingKey = Symbol('answered as unreadable, closing');
function answerUnreadable(error, socket) {
  if (socket[closingKey]) return; // the parser fails again on each later read: already answered
  if (socket.writable && socket.bytesWritten === 0) {
    socket[closingKey] = true;
    const tooLong = error.code === 'HPE_HEADER_OVERFLOW';
    const status = tooLong ? 431 : error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? 408 : 400;
    const body = tooLong ? tooLongPage : '';
    socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\nConnection: close\r\n` +
      (body ? `Content-Type: text/html; charset=utf-8\r\nContent-Length: ${Buffer.byteLength(body)}\r\n` +
        Object.entries(commonHeaders).map(([name, value]) => `${name}: ${value}\r\n`).join('') : '') +
      `\r\n${body}`);
    // Closing at once, with the rest of the request unread, would send a
    // reset that can overtake the answer: the client closes after reading
    // it, or the connection goes a second later.
    setTimeout(() => socket.destroy(), 1000).unref();
    return;
  }
  socket.destroy();
}

// Counts an answer the request's connection owes until `response` closes,
// and stops reading the connection while any is owed beyond the one in
// progress: false when the connection was closed instead (past maxPending on
// it, past maxWaiting or maxWaitingBytes over all connections, or already
// gone). `waiting` holds the requests waiting over all connections and the
// bytes of their heads; a closed connection gives back what it held at once
// (Node says nothing of the answers it had not begun).
//
// Node's HTTP parser reads the socket in its own code, where pause() alone
// does not reach: its `_paused` flag is the one its own flood guard sets, and
// makes it pause the parser too once the read at hand is parsed (Node 20,
// as the flood test shows). Should a later Node ignore it, the caps still
// hold: requests then pile up faster than they are answered.
const owedKey = Symbol('answers owed');
const waitingKey = Symbol('requests waiting on this connection');
function owe(request, response, { maxPending, maxWaiting, maxWaitingBytes }, waiting) {
  const { socket } = request;
  if (!socket || socket.destroyed) return false; // the rest of a read parsed after the connection was closed
  const owed = (socket[owedKey] || 0) + 1;
  let bytes = 0;
  if (owed > 1) {
    bytes = request.url.length + request.rawHeaders.reduce((sum, text) => sum + text.length + 2, 0);
    if (owed > maxPending || waiting.requests + 1 > maxWaiting || waiting.bytes + bytes > maxWaitingBytes) {
      shed(socket);
      return false;
    }
    let held = socket[waitingKey];
    if (!held) {
      held = { requests: 0, bytes: 0, closed: false };
      socket[waitingKey] = held;
      socket.once('close', () => {
        held.closed = true;
        waiting.requests -= held.requests;
        waiting.bytes -= held.bytes;
      });
    }
    held.requests += 1;
    held.bytes += bytes;
    waiting.requests += 1;
    waiting.bytes += bytes;
    response.once('close', () => {
      if (held.closed) return;
      held.requests -= 1;
      held.bytes -= bytes;
      waiting.requests -= 1;
      waiting.bytes -= bytes;
    });
  }
  socket[owedKey] = owed;
  if (owed === 1) socket[progressKey] = Date.now();
  if (owed > 1 && !socket._paused) {
    socket._paused = true;
    socket.pause();
  }
  response.once('close', () => {
    socket[owedKey] -= 1;
    socket[progressKey] = Date.now(); // the next answer's time starts now
    if (socket[owedKey] === 0 && socket._paused && !socket.destroyed) {
      socket._paused = false;
      if (socket.parser) socket.parser.resume();
      socket.resume();
    }
  });
  return true;
}

// Closes a connection that sent too many requests. Node parses the rest of
// the read at hand all the same, a hundred requests or more, and keeps the
// answer objects it makes for them with the connection's state for as long
// as anything holds the connection (the answer in progress, still waiting on
// the disk): 990 such connections took Node 18 to 250 MB. Its parser's
// hand-over of each request is cut off, so the rest are dropped as they are
// parsed (the parser's `onIncoming`, Node 18 and 20 alike).
function shed(socket) {
  if (socket.parser && typeof socket.parser.onIncoming === 'function') socket.parser.onIncoming = () => 0;
  socket.destroy();
}

// Keeps the server's connections, oldest first: past `maxConnections` a
// new one closes the oldest that owes no answer, else the oldest of all;
// every second, closes those whose answer moved no byte for `stallMs`
// (sendPaced marks each write that reached the kernel). Returns { timer }.
//
// New connections are read first admittedBatch at a time, a batch a turn of
// the event loop. Node parses the whole of a read before anyone can stop
// it, and one read of a few KB can hold a hundred requests, each 2-3 KB of
// objects until its connection has closed: a thousand connections read in
// one turn took 200 MB (Node 18) before a single one of them could go.
const progressKey = Symbol('when the answer in progress last moved');
const admittedBatch = 16;
function watchConnections(server, maxConnections, stallMs) {
  const open = new Set();
  const admitting = [];
  server.pauseOnConnect = true; // net.Server's own: a new socket reads nothing until resumed
  const admitNext = () => {
    for (const socket of admitting.splice(0, admittedBatch)) if (!socket.destroyed) socket.resume();
    if (admitting.length) setImmediate(admitNext);
  };
  server.on('connection', (socket) => {
    socket[progressKey] = Date.now();
    if (admitting.push(socket) === 1) setImmediate(admitNext);
    if (open.size >= maxConnections) {
      let oldest = null;
      for (const other of open) {
        if (!other[owedKey]) {
          oldest = other;
          break;
        }
        oldest = oldest || other;
      }
      open.delete(oldest);
      oldest.destroy();
    }
    open.add(socket);
    socket.once('close', () => open.delete(socket));
  });
  const timer = setInterval(() => {
    const now = Date.now();
    for (const socket of open) if (socket[owedKey] > 0 && now - socket[progressKey] >= stallMs) socket.destroy();
  }, Math.min(1000, stallMs / 4));
  timer.unref();
  return { timer };
}

// Answers one request. Whatever it throws becomes a 500 for this request only.
async function answer(site, request, response) {
  // Requests pipelined on one connection are answered in order; a later one
  // starts work (opens its file) only when the ones before it are done, so a
  // burst of pipelined requests holds one open file, not hundreds.
  if (!(await turnComes(request, response))) return;

  // Node keeps the first of several Host lines; a proxy in front may have
  // kept another, so two are refused rather than guessed between.
  const hosts = request.rawHeaders.filter((name, i) => i % 2 === 0 && name.toLowerCase() === 'host').length;
  if (hosts > 1) return reply(response, 400, { Connection: 'close' }, 'more than one Host');
  const host = request.headers.host;
  if (!host) return reply(response, 400, { Connection: 'close' }, 'no Host');
  if (!hostNames(site).includes(host.toLowerCase())) return reply(response, 421, { Connection: 'close' });
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    // Closing spares reading whatever body came with it.
    return reply(response, 405, { Allow: 'GET, HEAD', Connection: 'close' });
  }

  // Only origin-form targets: "/path?query". A target such as
  // "//evil.example/x" stays a path on this site (it names nothing here).
  const target = request.url;
  if (!target.startsWith('/')) return reply(response, 400, { Connection: 'close' });
  const question = target.indexOf('?');
  const rawPath = question < 0 ? target : target.slice(0, question);
  const query = question < 0 ? '' : target.slice(question);
  const names = [];
  for (const raw of rawPath.split('/').slice(1)) {
    let name;
    try {
      name = decodeURIComponent(raw);
    } catch (error) {
      return reply(response, 400);
    }
    // Checked after decoding: "%2e%2e", "%2f" and "%00" end here too. No
    // name starting with a dot: ".", "..", and the files a folder's tools
    // leave there (.env, .git); the site has no /.well-known/.
    if (name.startsWith('.') || name.includes('/') || name.includes('\0')) return reply(response, 404);
    names.push(name);
  }
  const wantsFolder = rawPath.endsWith('/');

  let file = await resolveInside(site.root, path.join(site.root, ...names));
  if (!file) return reply(response, 404);
  if (file.info.isDirectory()) {
    if (!wantsFolder) {
      // Relative to the folder's own name, so it holds below any sub-path
      // and can never point at another host.
      const folderName = encodeURIComponent(names[names.length - 1]);
      const keptQuery = /^\?[\x21-\x7e]*$/.test(query) ? query : '';
      return reply(response, 301, { Location: `./${folderName}/${keptQuery}` });
    }
    file = await resolveInside(site.root, path.join(file.path, 'index.html'));
    if (!file) return reply(response, 404);
  } else if (wantsFolder) {
    return reply(response, 404);
  }
  if (!file.info.isFile()) return reply(response, 404); // FIFOs, devices, sockets, a folder named index.html

  // Type and cache life follow the name asked for, not a symlink's target:
  // latest.js -> app.3f9a1c2e.js must not become immutable.
  const name = wantsFolder ? 'index.html' : names[names.length - 1];
  const kind = types[path.extname(name).toLowerCase()] || unknownType;
  const { info } = file;
  // A Range asks for bytes of the file itself, so it is served uncompressed;
  // an empty file has nothing to compress.
  const gzipWanted = kind.gzip && info.size > 0 && info.size <= packedLimits.fileBytes &&
    !request.headers.range && acceptsGzip(request.headers['accept-encoding']);
  const identityTag = `"${info.ino.toString(36)}-${info.size.toString(36)}-${Math.round(info.mtimeMs * 1000).toString(36)}"`;
  const tagOf = (gzip) => (gzip ? `W/"${identityTag.slice(1, -1)}-gzip"` : identityTag);
  const headersOf = (gzip) => {
    const headers = {
      ...commonHeaders,
      'Cache-Control': hashedName.test(name) ? cacheForever : revalidate,
      ETag: tagOf(gzip),
      'Last-Modified': info.mtime.toUTCString(),
    };
    if (kind.gzip) headers.Vary = 'Accept-Encoding';
    return headers;
  };

  // The form that would be sent decides the tag compared: a file that
  // compression does not shrink (or one past the forms' bound) goes as it
  // is, under the file's own tag. Null when the file changed while it was
  // read, or compression saves nothing, or there is no room for its form.
  const packed = gzipWanted ? await site.packed.acquire(file) : null;
  try {
    if (notModified(request.headers, tagOf(Boolean(packed)), info.mtime)) {
      response.writeHead(304, headersOf(Boolean(packed)));
      response.end();
      return;
    }
    await send(request, response, file, kind, packed ? packed.bytes : null, headersOf(Boolean(packed)), identityTag);
  } finally {
    if (packed) packed.release();
  }
}

// Sends the file (`packed`: its gzipped bytes, else as it is, a Range
// honoured) with `headers`.
async function send(request, response, file, kind, packed, headers, identityTag) {
  const { info } = file;
  headers['Content-Type'] = kind.type;
  if (packed) {
    headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = packed.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    // Views of the one shared buffer: a client that stops reading holds no copy.
    let at = 0;
    await sendPaced(response, async () => {
      const slice = at < packed.length ? packed.subarray(at, at + readChunk) : null;
      at += readChunk;
      return slice;
    });
    return;
  }

  let start = 0;
  let end = info.size - 1;
  let status = 200;
  headers['Accept-Ranges'] = 'bytes';
  const range = request.method === 'GET' && rangeWanted(request.headers, identityTag, info.mtime)
    ? parseRange(request.headers.range, info.size) : null;
  if (range === 'unsatisfiable') {
    return reply(response, 416, { 'Content-Range': `bytes */${info.size}` });
  }
  if (range) {
    ({ start, end } = range);
    status = 206;
    headers['Content-Range'] = `bytes ${start}-${end}/${info.size}`;
  }
  headers['Content-Length'] = end - start + 1;
  if (request.method === 'HEAD' || end < start) {
    response.writeHead(status, headers);
    response.end();
    return;
  }

  const handle = await openChecked(file);
  if (!handle || response.destroyed) {
    if (handle) await handle.close();
    return response.destroyed ? undefined : reply(response, 404);
  }
  response.writeHead(status, headers);
  // A file cut short while it is sent throws here, and the connection is
  // closed (the request handler's catch): the answer promised more bytes,
  // and the connection can carry no other answer after it.
  try {
    let at = start;
    await sendPaced(response, async () => {
      if (at > end) return null;
      // The length given in full: Node 18 (Debian 12's) reads nothing for an undefined one.
      const length = Math.min(readChunk, end - at + 1);
      const { buffer, bytesRead } = await handle.read(Buffer.allocUnsafe(length), 0, length, at);
      if (bytesRead === 0) throw new Error(`${file.path} ended at ${at} of ${end + 1} bytes`);
      at += bytesRead;
      return buffer.subarray(0, bytesRead);
    });
  } finally {
    await handle.close();
  }
}

// Writes the chunks `next()` resolves to (null: the end) to `response`,
// asking for the next only once the last has gone to the kernel: a client
// that stops reading holds one chunk here (and Node a copy of the first,
// sent with the header lines), however large the answer. Throws if the
// connection closes first.
async function sendPaced(response, next) {
  for (let chunk; (chunk = await next()) !== null;) {
    await new Promise((resolve, reject) => {
      const closed = () => reject(new Error('connection closed'));
      if (response.destroyed) return closed();
      response.once('close', closed);
      response.write(chunk, (error) => {
        response.off('close', closed);
        if (response.socket) response.socket[progressKey] = Date.now();
        if (error) reject(error);
        else resolve();
      });
    });
  }
  response.end();
}

// Opens the file `resolveInside` found, or resolves to null when it is no
// longer that very file or no longer lies inside the folder. The name is
// looked up anew by openInside, whose descriptor is checked after it is
// opened, so no rename between the check and the open can lead outside.
// O_NONBLOCK: should the name have been swapped for a FIFO since it was
// checked, opening it still returns at once.
async function openChecked({ root, path: name, info }) {
  const found = await openInside(root, name, async (pathFd, now) => {
    if (!now.isFile() || now.ino !== info.ino || now.dev !== info.dev) return null;
    const { O_RDONLY, O_NONBLOCK } = fs.constants;
    // The very file the descriptor stands for, whatever its names now.
    return fs.promises.open(`/proc/self/fd/${pathFd}`, O_RDONLY | O_NONBLOCK).catch(() => null);
  });
  return found ? found.result : null;
}

// Looks `candidate` up once, with O_PATH (which opens no device and waits
// for no FIFO: nothing is read through it), then asks the kernel where the
// descriptor really leads: { path, info, result } when that lies inside
// `root`, else null. `then(fd, info)`, given the descriptor while it is
// open, makes `result`. Checking a name and then opening it would let a
// folder on the way be swapped for a symlink in between.
const O_PATH = fs.constants.O_PATH || 0o10000000; // Linux's value; Node does not export it
async function openInside(root, candidate, then = async () => null) {
  let handle;
  try {
    handle = await fs.promises.open(candidate, O_PATH | fs.constants.O_CLOEXEC);
  } catch (error) {
    return null; // missing, a loop, too long, a file used as a folder, no permission
  }
  try {
    const real = await fs.promises.readlink(`/proc/self/fd/${handle.fd}`);
    const prefix = root.endsWith(path.sep) ? root : root + path.sep;
    if (real !== root && !real.startsWith(prefix)) return null;
    const info = await handle.stat();
    return { root, path: real, info, result: await then(handle.fd, info) };
  } catch (error) {
    return null;
  } finally {
    await handle.close();
  }
}

// The gzipped forms of files, made once per version of a file (its device,
// inode, size and time). Compressing on each request cost 4 ms of the
// server's thread per copy of the wasm: 500 clients asking at once held a
// fresh request back 7 s. Here zlib runs in its own thread, one file at a
// time (the file system's threads stay free for other requests), and only a
// request for that very file waits for it.
//
// A form is held while it is kept for later and while any answer is still
// sending it (a client that stopped reading holds it until its connection
// is closed): both count against `keptBytes`. Forms no answer uses go,
// oldest first, to make room; a file whose form finds no room even then
// goes as it is, in reads of its own (bounded per connection).
class PackedForms {
  constructor({ keptBytes }) {
    this.keptBytes = keptBytes; // most bytes of compressed forms held
    // version key -> { bytes: Buffer or null, users: answers sending it,
    // made: Promise of the bytes or null }, least recently asked for first.
    this.forms = new Map();
    this.heldBytes = 0; // bytes of every form in `forms`
    this.queue = Promise.resolve(); // the compression under way, which the next waits for
  }

  // The gzipped bytes of `file` ({ root, path, info } as resolveInside
  // gives) as { bytes, release() } (call release once the answer is done
  // with them), or null when it changed meanwhile, compression saves
  // nothing, or there is no room for its form.
  async acquire(file) {
    const { info } = file;
    const key = `${info.dev}:${info.ino}:${info.size}:${info.mtimeMs}`;
    let form = this.forms.get(key);
    if (form) {
      if (form.worthless) return null;
      this.forms.delete(key); // asked for again: the newest
    } else {
      form = { bytes: null, users: 0, made: null };
      const made = this.queue.then(() => this.make(file, form));
      this.queue = made.catch(() => {});
      form.made = made;
    }
    this.forms.set(key, form);
    form.users += 1;
    let bytes = null;
    try {
      bytes = await form.made;
    } finally {
      if (!bytes) {
        form.users -= 1;
        // Not worth keeping, or not made: the next request tries again.
        if (this.forms.get(key) === form && !form.bytes && !form.worthless) this.forms.delete(key);
      }
    }
    if (!bytes) return null;
    let released = false;
    return {
      bytes,
      release: () => {
        if (released) return;
        released = true;
        form.users -= 1;
        this.trim(0);
      },
    };
  }

  // Drops forms no answer uses, oldest first, until `more` bytes fit;
  // whether they do.
  trim(more) {
    for (const [key, form] of this.forms) {
      if (this.heldBytes + more <= this.keptBytes) break;
      if (form.users > 0 || !form.bytes) continue;
      this.forms.delete(key);
      this.heldBytes -= form.bytes.length;
    }
    return this.heldBytes + more <= this.keptBytes;
  }

  async make(file, form) {
    // The form is smaller than the file, or not kept.
    if (!this.trim(file.info.size)) return null;
    const handle = await openChecked(file);
    if (!handle) return null;
    let plain;
    try {
      const now = await handle.stat();
      if (now.size !== file.info.size || now.mtimeMs !== file.info.mtimeMs) return null;
      plain = Buffer.alloc(now.size);
      const { bytesRead } = await handle.read(plain, 0, plain.length, 0);
      if (bytesRead !== plain.length) return null;
    } finally {
      await handle.close();
    }
    const packed = await gzip(plain, { level: 6 });
    if (packed.length >= plain.length) {
      form.worthless = true; // kept, empty, so the next request does not compress it again
      return null;
    }
    if (!this.trim(packed.length)) return null;
    form.bytes = packed;
    this.heldBytes += packed.length;
    return packed;
  }
}

// Resolves once `response` may write to its connection: true, or false if
// the connection closed first.
function turnComes(request, response) {
  if (response.socket) return Promise.resolve(true);
  return new Promise((resolve) => {
    const done = () => {
      response.off('socket', done);
      request.off('close', done);
      resolve(Boolean(response.socket) && !response.socket.destroyed);
    };
    response.once('socket', done);
    request.once('close', done); // the connection went away before our turn
  });
}

// The Host header values this server answers to, lower case.
function hostNames(site) {
  const names = site.host === '127.0.0.1' ? ['127.0.0.1', 'localhost'] : [site.host.includes(':') ? `[${site.host}]` : site.host];
  const withPort = names.map((name) => `${name}:${site.port}`);
  return site.port === 80 ? withPort.concat(names) : withPort;
}

// The real path of `candidate` and its stat ({ root, path, info }), or null
// when it does not exist or lies outside `root` once every symlink is
// resolved (see openInside).
function resolveInside(root, candidate) {
  return openInside(root, candidate);
}

// Whether the Accept-Encoding header lets us send gzip (q=0 refuses it).
function acceptsGzip(header) {
  if (!header) return false;
  let star = false;
  for (const part of header.split(',')) {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';').map((s) => s.trim());
    const q = parameters.find((p) => p.startsWith('q='));
    const accepted = !q || Number(q.slice(2)) > 0;
    if (coding === 'gzip' || coding === 'x-gzip') return accepted;
    if (coding === '*') star = accepted;
  }
  return star;
}

// Whether a conditional GET or HEAD may be answered with 304. The entity
// tag decides when sent; the date only when it is not.
function notModified(headers, tag, mtime) {
  const match = headers['if-none-match'];
  if (match !== undefined) {
    const opaque = (t) => t.trim().replace(/^W\//, '');
    return match.trim() === '*' || match.split(',').some((t) => opaque(t) === opaque(tag));
  }
  const since = Date.parse(headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(mtime.getTime() / 1000) * 1000 <= since;
}

// Whether the Range header applies: If-Range, when sent, must name the file
// as it is now (a strong tag, or its exact date), else the whole file goes.
function rangeWanted(headers, tag, mtime) {
  if (!headers.range) return false;
  const condition = headers['if-range'];
  if (condition === undefined) return true;
  if (condition.startsWith('"') || condition.startsWith('W/')) return condition === tag;
  return Date.parse(condition) === Math.floor(mtime.getTime() / 1000) * 1000;
}

// One byte range of a file of `size` bytes: { start, end } (inclusive),
// 'unsatisfiable', or null to ignore the header and send the whole file
// (malformed, another unit, or several ranges: allowed, and simpler).
function parseRange(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === '' && match[2] === '')) return null;
  if (match[1] === '') {
    const suffix = Number(match[2]);
    if (suffix === 0 || size === 0) return 'unsatisfiable';
    return { start: Math.max(0, size - suffix), end: size - 1 };
  }
  const start = Number(match[1]);
  const last = match[2] === '' ? Infinity : Number(match[2]);
  if (last < start) return null;
  if (start >= size) return 'unsatisfiable';
  return { start, end: Math.min(last, size - 1) };
}

// A short plain-text answer (or none, for HEAD and 301).
function reply(response, status, headers = {}, text = http.STATUS_CODES[status]) {
  const body = `${text}\n`;
  const all = {
    ...commonHeaders,
    'Content-Type': 'text/plain; charset=utf-8',
    'Cache-Control': 'no-cache',
    ...headers,
    'Content-Length': Buffer.byteLength(body),
  };
  response.writeHead(status, all);
  response.end(body);
}

module.exports = { serve };

// The port PORT names: a decimal number, 0 for a free one; unset, 8000.
// Anything else is refused rather than read as Number() would (' ' as 0,
// '0x1F90' as 8080).
function portFrom(text) {
  if (text === undefined) return 8000;
  if (!/^[0-9]{1,5}$/.test(text) || Number(text) > 65535) return null;
  return Number(text);
}

if (require.main === module) {
  const usage = 'usage: node web/serve.js [FOLDER]   (FOLDER defaults to build-web/site; PORT=1..65535 in the environment, default 8000, 0 for a free one)';
  if (process.argv.length > 3) {
    console.error(usage);
    process.exit(2);
  }
  const folder = process.argv[2] || path.join(__dirname, '..', 'build-web', 'site');
  const port = portFrom(process.env.PORT);
  if (port === null) {
    console.error(`serve.js: PORT must be a decimal number from 1 to 65535 (or 0 for a free one), not '${process.env.PORT}'`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve.js: no web player in '${folder}' (build it with ./build.sh web)`);
    process.exit(1);
  }
  // Ctrl+C and SIGTERM keep their default action, ending the process at once
  // whatever is queued, the sockets with it. A handler (process.exit) would
  // run only between two tasks of the event loop, and one read of pipelined
  // requests is a task of up to a thousand of them: half a second on a loaded
  // machine. A graceful close would wait for every connection, and a
  // browser's idle keep-alive ones hold it for seconds.
  serve(folder, port).then(
    (server) => console.log(`http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`serve.js: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
