#!/usr/bin/env node
// Writes the publishable site: only what a browser loads, as real files,
// every asset under a content-hashed name (NAME.HASH.EXT, so a server may
// let browsers keep it for good) and the page itself, index.html, and the
// service worker, service-worker.js, under their own names, pointing at them.
//   node make-site.js --program DIR --page DIR --media DIR --media-files A,B,... --schedule JSON --icons DIR
//                     [--url URL] --out DIR
// --program: the emscripten build (murkwen.js, murkwen.wasm and the decoding
// worker's murkwen-decoder.js, murkwen-decoder.wasm); --page: the page's
// sources (web/page); --media: the generated media; --media-files: the files
// of it to publish, as the media table names them (the build passes them;
// anything else in the folder stays out); --schedule: when the
// show first draws each media file (the build's media-schedule.json, from
// the script's table); --icons: the media generator's icons (murkwen.svg,
// murkwen-N.png) and link-preview card (murkwen-card.png); --url: the
// address the site will be published at, for the absolute links link
// previews want (without it they stay relative, and the tool says so).
// The site is written beside --out and moved into place whole; an existing
// --out is replaced only when it is an earlier site.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { parseArgs } = require('util');
const zlib = require('zlib');

// The page's own files, besides the program: what index.html loads, and the
// decoding worker's script.
const pageFiles = ['screen.js', 'loader.js', 'player.js', 'player.css', 'decoder.js', 'offline.js'];
// The decoding worker's program, beside the page's.
const programFiles = ['murkwen.js', 'murkwen.wasm', 'murkwen-decoder.js', 'murkwen-decoder.wasm'];
// Those sent packed, for hosts that compress nothing (see build()).
const packedPrograms = ['murkwen.wasm', 'murkwen-decoder.wasm'];
// The music's first bytes, asked for with the start's files: 2.8 s of the
// track, a little more than the two seconds the start waits for (the
// player's musicLeadSeconds). More would share the line with the files the
// start needs; the rest follows in pieces once the show can start.
const musicStartBytes = 32768;
// A link's moment is looked up in an index of the music's Ogg pages, one
// entry about every this many ms of the track.
const musicIndexStepMs = 2000;
// Icon sizes the web app manifest offers (those painted, from this size up).
const manifestIconLeast = 128;
// Icon sizes the page links beside the SVG (the smallest painted at least
// this large): the tab's icon for browsers without SVG icons, and the
// home-screen icon.
const iconSizes = { icon: 32, 'apple-touch-icon': 180 };

// Where a link's moment starts in the music's bytes: `headers`, the bytes of
// the pages before the first with sound (the Vorbis headers, which a decoder
// needs before any other page), and `index`, [ms, byte]: the first page
// whose sound runs past each step of the track, in order. The decoder picks
// up a page or two after the byte it is given (see web/MusicDecoder.h).
// Nothing for a file that is not Ogg Vorbis: the page then fetches it from
// its start, and its decoder says it cannot play it.
function musicIndex(bytes) {
  let rate = 0;
  let headers = -1;
  const index = [];
  for (let at = 0; at < bytes.length;) {
    if (at + 27 > bytes.length || bytes.toString('latin1', at, at + 4) !== 'OggS') return {};
    const segments = bytes[at + 26];
    if (at + 27 + segments > bytes.length) return {};
    let length = 27 + segments;
    for (let s = 0; s < segments; ++s) length += bytes[at + 27 + s];
    // The identification header: its sample rate, after the packet's type, "vorbis" and the version.
    if (at === 0 && at + 27 + segments + 16 <= bytes.length) rate = bytes.readUInt32LE(at + 27 + segments + 12);
    const granule = Number(bytes.readBigUInt64LE(at + 6));
    if (granule > 0 && headers < 0) headers = at;
    if (headers >= 0 && rate > 0 && granule < 2 ** 62) {
      const ms = Math.floor((granule * 1000) / rate);
      if (!index.length || ms >= index[index.length - 1][0] + musicIndexStepMs) index.push([ms, at]);
    }
    at += length;
  }
  if (!rate || headers < 0) return {};
  return { headers, index };
}

function fatal(message) {
  console.error(`make-site.js: ${message}`);
  process.exit(1);
}

function parseArguments(argv) {
  const names = ['program', 'page', 'media', 'media-files', 'schedule', 'icons', 'url', 'out'];
  let values;
  try {
    ({ values } = parseArgs({
      args: argv,
      options: Object.fromEntries(names.map((name) => [name, { type: 'string' }])),
      strict: true,
      allowPositionals: false,
    }));
  } catch (e) {
    fatal(e.message);
  }
  for (const name of names.filter((n) => n !== 'url'))
    if (!values[name]) fatal(`--${name} is missing`);
  if (values.url && !/^https?:\/\/[^/]+/.test(values.url)) fatal(`--url must be an http(s) address, not '${values.url}'`);
  return values;
}

function hashedName(name, bytes) {
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hash}${ext}`;
}

function readRegular(file) {
  let info;
  try {
    info = fs.statSync(file);
  } catch (e) {
    fatal(`cannot read '${file}': ${e.code || e.message}`);
  }
  if (!info.isFile()) fatal(`'${file}' is not a regular file`);
  return fs.readFileSync(file);
}

function megabytes(bytes) {
  return (bytes / 1e6).toFixed(1) + ' MB';
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

function build(options) {
  // name in the page -> { bytes, url }: url is the hashed name in the site.
  const assets = new Map();
  const add = (name, bytes) => assets.set(name, { bytes, url: hashedName(name, bytes) });

  for (const name of programFiles) add(name, readRegular(path.join(options.program, name)));
  // The two programs, the largest files the start waits for, go packed
  // (gzip, NAME.HASH.gz) and the page unpacks them: a server that compresses
  // nothing (python3 -m http.server) then sends 100 KB where it sent 230 KB.
  for (const name of packedPrograms) {
    const bytes = zlib.gzipSync(assets.get(name).bytes, { level: 9 });
    assets.set(name, { bytes, url: hashedName(name + '.gz', bytes), packed: true });
  }
  for (const name of pageFiles) add(name, readRegular(path.join(options.page, name)));
  // The decoding worker runs from one script: its program's glue and its own.
  add('decoder.js', Buffer.concat([assets.get('murkwen-decoder.js').bytes, Buffer.from('\n'), assets.get('decoder.js').bytes]));
  assets.delete('murkwen-decoder.js');
  const media = options['media-files'].split(',').filter(Boolean);
  if (!media.some((n) => n.endsWith('.ogg')) || !media.some((n) => n.endsWith('.png')))
    fatal(`--media-files names no pictures and music: '${options['media-files']}'`);
  for (const name of media) add('Media/' + name, readRegular(path.join(options.media, name)));

  // When the show first draws each picture, ms of demo time.
  let schedule;
  try {
    schedule = JSON.parse(readRegular(options.schedule).toString('utf8'));
  } catch (e) {
    fatal(`'${options.schedule}' is not the media schedule: ${e.message}`);
  }
  for (const name of media)
    if (name.endsWith('.png') && !Number.isInteger(schedule[name])) fatal(`the media schedule has no time for ${name}`);

  const iconFolder = options.icons;
  if (!fs.existsSync(path.join(iconFolder, 'murkwen.svg')))
    fatal(`no icons in '${iconFolder}': build the native tree's icons target first`);
  const sizes = fs.readdirSync(iconFolder).map((n) => /^murkwen-(\d+)\.png$/.exec(n)).filter(Boolean)
    .map((m) => Number(m[1])).sort((a, b) => a - b);
  if (!sizes.length) fatal(`no murkwen-N.png icons in '${iconFolder}'`);
  if (!fs.existsSync(path.join(iconFolder, 'murkwen-card.png')))
    fatal(`no murkwen-card.png in '${iconFolder}': build the native tree's card target first`);
  add('murkwen-card.png', readRegular(path.join(iconFolder, 'murkwen-card.png')));
  const iconLinks = [];
  add('murkwen.svg', readRegular(path.join(iconFolder, 'murkwen.svg')));
  iconLinks.push('<link rel="icon" href="murkwen.svg" type="image/svg+xml">');
  const iconFile = (size) => {
    const name = `murkwen-${size}.png`;
    if (!assets.has(name)) add(name, readRegular(path.join(iconFolder, name)));
    return assets.get(name).url;
  };
  for (const [rel, wanted] of Object.entries(iconSizes)) {
    const size = sizes.find((s) => s >= wanted) || sizes[sizes.length - 1];
    iconLinks.push(`<link rel="${rel}" href="murkwen-${size}.png" sizes="${size}x${size}" type="image/png">`);
    iconFile(size);
  }

  // The web app manifest: installed, the site opens full screen, in landscape.
  const manifestIcons = sizes.filter((s) => s >= manifestIconLeast)
    .map((s) => ({ src: iconFile(s), sizes: `${s}x${s}`, type: 'image/png', purpose: 'any' }));
  manifestIcons.push({ src: assets.get('murkwen.svg').url, sizes: 'any', type: 'image/svg+xml', purpose: 'any' });
  const manifest = {
    name: 'Murkwen Demo',
    short_name: 'Murkwen',
    description: 'A self-running audio-visual demo: eyes in the dark, a castle, bats, witches and a story over a fire, to its own music.',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'landscape',
    background_color: '#000000',
    theme_color: '#000000',
    icons: manifestIcons,
  };
  add('murkwen.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'));
  iconLinks.push('<link rel="manifest" href="murkwen.webmanifest">');
  const icons = iconLinks.join('\n');

  // What the page's script fetches itself, with sizes for the progress and,
  // for each picture, when the show first draws it.
  const table = {};
  let total = 0;
  let atStart = 0;  // bytes the start needs
  for (const [name, asset] of assets) {
    if (!(name.endsWith('.wasm') || name === 'decoder.js' || name.startsWith('Media/'))) continue;
    const file = { url: asset.url, bytes: asset.bytes.length };
    if (asset.packed) file.packed = true;
    const picture = /^Media\/(.*\.png)$/.exec(name);
    if (picture) file.at = schedule[picture[1]];
    if (name.endsWith('.ogg')) {
      file.start = Math.min(file.bytes, musicStartBytes);
      if (!Number.isInteger(schedule[name.slice(6)])) fatal(`the media schedule has no length for ${name}`);
      file.ms = schedule[name.slice(6)];
      Object.assign(file, musicIndex(asset.bytes));
    }
    table[name] = file;
    total += file.bytes;
    atStart += name.endsWith('.ogg') ? file.start : file.at ? 0 : file.bytes;
  }
  // The build: one name for everything it made, which the service worker
  // keeps its files under.
  const build = crypto.createHash('sha256')
    .update([...assets.values()].map((a) => a.url).sort().join('\n')).digest('hex').slice(0, 12);
  // What the start needs (the programs and the first scenes' pictures) is
  // asked for as the page's head is read, before any script runs; the
  // loader's fetch() then takes it over. The rest is the loader's, in the
  // order the show needs it.
  const preloads = Object.entries(table).filter(([name, file]) => !name.endsWith('.ogg') && !file.at)
    .map(([, file]) => `<link rel="preload" href="${escapeHtml(file.url)}" as="fetch" crossorigin="anonymous">`);
  // The music's first bytes, asked for as early as the pictures (a preload
  // cannot ask for a range); the loader takes the answer over.
  const musicEntry = Object.entries(table).find(([name]) => name.endsWith('.ogg'));
  const musicStart = musicEntry ? `<script>window.murkwenMusicStart = fetch(${JSON.stringify(musicEntry[1].url)}, ` +
    `{ headers: { Range: 'bytes=0-${musicEntry[1].start - 1}' } }).catch(() => null);</script>\n` : '';
  // The packed programs' bytes, unpacked (for the decoding worker's start
  // below and for the loader). A server may have unpacked them on the way
  // (one that sends .gz files with Content-Encoding: gzip).
  const unpack = '<script>window.murkwenUnpack = (bytes) => {\n' +
    '  if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return Promise.resolve(bytes);\n' +
    "  if (!window.DecompressionStream) return Promise.reject(new Error('this browser cannot unpack the programs: " +
    "it needs Chrome 80, Firefox 113 or Safari 16.4 or later'));\n" +
    "  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()\n" +
    '    .then((b) => new Uint8Array(b));\n' +
    '};</script>\n';
  // The decoding worker starts as soon as its script is in, while the page
  // is still being read and laid out: its thread's start and its program's
  // compiling are then done by the time the loader runs. The loader takes
  // it over (or, should this fail, starts one itself).
  const decoderStart = '<script>window.murkwenDecoderStart = (() => {\n' +
    '  const bytes = (url) => fetch(url).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(url))))' +
    '.then((b) => new Uint8Array(b));\n' +
    `  const script = bytes(${JSON.stringify(table['decoder.js'].url)});\n` +
    `  const program = bytes(${JSON.stringify(table['murkwen-decoder.wasm'].url)});\n` +
    '  program.catch(() => {});  // met below, once the script is in\n' +
    '  return script.then((js) => {\n' +
    "    const worker = new Worker(URL.createObjectURL(new Blob([js], { type: 'text/javascript' })));\n" +
    "    return program.then((packed) => window.murkwenUnpack(packed).then((wasm) => {\n" +
    "      worker.postMessage({ type: 'start', wasm });\n" +
    '      return { worker, js, wasm: packed };\n' +
    '    })).catch((error) => { worker.terminate(); throw error; });\n' +
    '  }).catch(() => null);\n' +
    '})();</script>\n';
  const tableScript = `<script type="application/json" id="murkwen-files" data-build="${build}">` +
    JSON.stringify(table).replace(/</g, '\\u003c') + '</script>\n' + musicStart + preloads.join('\n') + '\n' + unpack + decoderStart;

  let html = readRegular(path.join(options.page, 'index.html')).toString('utf8');
  const placeholders = {
    '<!-- murkwen:icons -->': icons,
    '<!-- murkwen:files -->': tableScript,
    '<!-- murkwen:total -->': `0.0 of ${megabytes(atStart)}`,
  };
  for (const [marker, text] of Object.entries(placeholders)) {
    if (!html.includes(marker)) fatal(`the page has no ${marker}`);
    html = html.replace(marker, () => text);
  }
  // The style sheet goes into the page: nothing then holds up the first
  // paint, the loading progress, but the page itself.
  html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (whole, name) => {
    const asset = assets.get(name);
    if (!asset) fatal(`the page's style sheet ${name} is not among the page's files`);
    assets.delete(name);
    return `<style>\n${asset.bytes.toString('utf8').replace(/<\//g, '<\\/')}</style>`;
  });
  // Link previews want absolute addresses: the card and the page's own.
  const base = options.url ? options.url.replace(/\/?$/, '/') : '';
  if (!base)
    console.error('make-site.js: warning: no --url (MURKWEN_SITE_URL): the link preview\'s picture and address ' +
      'stay relative, and most sites then show no picture; give the address the site is published at');
  html = html.replace(/<meta property="og:url" content="[^"]*">\n?/, base ? `<meta property="og:url" content="${escapeHtml(base)}">\n` : '');
  html = html.replace(/\b(src|href|content)="([^"]+)"/g, (whole, attribute, name) => {
    const asset = assets.get(name);
    if (!asset) return whole;
    const absolute = attribute === 'content' && base;  // the card, for link previews
    return `${attribute}="${escapeHtml((absolute ? base : '') + asset.url)}"`;
  });
  for (const name of ['murkwen.js', 'screen.js', 'loader.js', 'player.js', 'offline.js'])
    if (!html.includes(assets.get(name).url)) fatal(`the page does not load ${name}`);

  // The service worker: under a name of its own, so each visit finds the
  // newest; it knows this build's files (every one but itself).
  const files = ['index.html', ...[...assets.values()].map((a) => a.url).sort()];
  let worker = readRegular(path.join(options.page, 'service-worker.js')).toString('utf8');
  const workerMarker = '/* murkwen:build */';
  if (!worker.includes(workerMarker)) fatal(`the service worker has no ${workerMarker}`);
  worker = worker.replace(workerMarker, () => `const build = ${JSON.stringify(build)};\nconst files = ${JSON.stringify(files, null, 1)};`);

  // Written beside the final folder, then moved into place.
  const out = path.resolve(options.out);
  if (fs.existsSync(out) && !isEarlierSite(out)) fatal(`'${out}' exists and is not a site this tool wrote: not replaced`);
  const staging = fs.mkdtempSync(out + '.new-');
  try {
    fs.chmodSync(staging, 0o755);  // mkdtemp's folder is the owner's alone; a site is read by a server
    fs.mkdirSync(path.join(staging, 'Media'));
    for (const asset of assets.values()) fs.writeFileSync(path.join(staging, asset.url), asset.bytes);
    fs.writeFileSync(path.join(staging, 'service-worker.js'), worker);
    fs.writeFileSync(path.join(staging, 'index.html'), html);
    if (fs.existsSync(out)) {
      const old = fs.mkdtempSync(out + '.old-');
      fs.renameSync(out, path.join(old, 'site'));
      fs.renameSync(staging, out);
      fs.rmSync(old, { recursive: true, force: true });
    } else {
      fs.renameSync(staging, out);
    }
  } catch (e) {
    fs.rmSync(staging, { recursive: true, force: true });
    fatal(`cannot write the site to '${out}': ${e.message}`);
  }
  console.log(`make-site.js: ${out}: ${assets.size + 2} files, ${megabytes(total)} loaded by the page, ` +
    `${megabytes(atStart)} of it before the start`);
}

// A folder this tool wrote: its page carries the file table.
function isEarlierSite(folder) {
  try {
    return fs.readFileSync(path.join(folder, 'index.html'), 'utf8').includes('id="murkwen-files"');
  } catch (e) {
    return false;
  }
}

build(parseArguments(process.argv.slice(2)));
