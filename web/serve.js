#!/usr/bin/env node
// Serves a static folder on 127.0.0.1 (never on other interfaces), printing
// the address on a line of its own, until Ctrl+C.
//   node web/serve.js [FOLDER]      FOLDER defaults to build-web; PORT from the environment, default 8000
// Also used by the browser tests and the benchmark, on a port of their own.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

// Starts serving `folder`; resolves to the server once it listens.
function serve(folder, port, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let relative;
    try {
      relative = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    let file = path.join(root, path.normalize(relative));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    fs.stat(file, (error, info) => {
      if (!error && info.isDirectory()) {
        if (!relative.endsWith('/')) {
          response.writeHead(301, { Location: request.url.replace(/^([^?]*)/, '$1/') }).end();
          return;
        }
        file = path.join(file, 'index.html');
      }
      fs.readFile(file, (readError, data) => {
        if (readError) {
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
          return;
        }
        response.writeHead(200, {
          'Content-Type': types[path.extname(file)] || 'application/octet-stream',
          'Content-Length': data.length,
          'Cache-Control': 'no-cache',
          // Cross-origin isolation: the page's clock then resolves 5 us instead
          // of 100 us, which the benchmark page needs.
          'Cross-Origin-Opener-Policy': 'same-origin',
          'Cross-Origin-Embedder-Policy': 'require-corp',
        });
        response.end(request.method === 'HEAD' ? undefined : data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2] || path.join(__dirname, '..', 'build-web');
  const port = Number(process.env.PORT || 8000);
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve.js: no web player in '${folder}' (build it with ./build.sh web)`);
    process.exit(1);
  }
  serve(folder, port).then(
    (server) => {
      console.log(`http://127.0.0.1:${server.address().port}/`);
      // At once: a browser's idle keep-alive connections would hold a
      // graceful close open for seconds.
      const stop = () => process.exit(0);
      process.on('SIGINT', stop);
      process.on('SIGTERM', stop);
    },
    (error) => {
      console.error(`serve.js: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    },
  );
}
