#!/usr/bin/env node
// Writes the publishable site: only what a browser loads, as real files,
// every asset under a content-hashed name (NAME.HASH.EXT, so a server may
// let browsers keep it for good) and the page itself, index.html, under its
// own name, pointing at them.
//   node make-site.js --program DIR --page DIR --media DIR --media-files A,B,... --preview PNG --icons DIR
//                     [--url URL] --out DIR
// --program: the emscripten build (murkwen.js, murkwen.wasm); --page: the
// page's sources (web/page); --media: the generated media; --media-files:
// the files of it to publish, as the media table names them (the build
// passes them; anything else in the folder stays out); --preview: the
// frame shared links show; --icons: the media generator's icons
// (murkwen.svg, murkwen-N.png); --url: the address
// the site will be published at, for the preview's absolute link (link
// previews want one), relative without it.
// The site is written beside --out and moved into place whole; an existing
// --out is replaced only when it is an earlier site.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// The page's own files, besides the program: what index.html loads.
const pageFiles = ['screen.js', 'loader.js', 'player.js', 'player.css'];
// Icon sizes the page links beside the SVG (the smallest painted at least
// this large): the tab's icon for browsers without SVG icons, and the
// home-screen icon.
const iconSizes = { icon: 32, 'apple-touch-icon': 180 };

function fatal(message) {
  console.error(`make-site.js: ${message}`);
  process.exit(1);
}

function parseArguments(argv) {
  const options = {};
  const known = ['program', 'page', 'media', 'media-files', 'preview', 'icons', 'url', 'out'];
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!known.includes(name) || i + 1 >= argv.length) fatal(`unknown or incomplete option '${argv[i]}'`);
    options[name] = argv[i + 1];
  }
  for (const name of ['program', 'page', 'media', 'media-files', 'preview', 'icons', 'out'])
    if (!options[name]) fatal(`--${name} is missing`);
  return options;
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

  add('murkwen.js', readRegular(path.join(options.program, 'murkwen.js')));
  add('murkwen.wasm', readRegular(path.join(options.program, 'murkwen.wasm')));
  for (const name of pageFiles) add(name, readRegular(path.join(options.page, name)));
  const media = options['media-files'].split(',').filter(Boolean);
  if (!media.some((n) => n.endsWith('.ogg')) || !media.some((n) => n.endsWith('.png')))
    fatal(`--media-files names no pictures and music: '${options['media-files']}'`);
  for (const name of media) add('Media/' + name, readRegular(path.join(options.media, name)));
  add('preview.png', readRegular(options.preview));

  const iconFolder = options.icons;
  if (!fs.existsSync(path.join(iconFolder, 'murkwen.svg')))
    fatal(`no icons in '${iconFolder}': build the native tree's icons target first`);
  const sizes = fs.readdirSync(iconFolder).map((n) => /^murkwen-(\d+)\.png$/.exec(n)).filter(Boolean)
    .map((m) => Number(m[1])).sort((a, b) => a - b);
  const iconLinks = [];
  add('murkwen.svg', readRegular(path.join(iconFolder, 'murkwen.svg')));
  iconLinks.push('<link rel="icon" href="murkwen.svg" type="image/svg+xml">');
  for (const [rel, wanted] of Object.entries(iconSizes)) {
    const size = sizes.find((s) => s >= wanted) || sizes[sizes.length - 1];
    if (!size) fatal(`no murkwen-N.png icons in '${iconFolder}'`);
    const name = `murkwen-${size}.png`;
    add(name, readRegular(path.join(iconFolder, name)));
    iconLinks.push(`<link rel="${rel}" href="${name}" sizes="${size}x${size}" type="image/png">`);
  }
  const icons = iconLinks.join('\n');

  // What the page's script fetches itself, with sizes for the progress.
  const table = {};
  let total = 0;
  for (const [name, asset] of assets)
    if (name === 'murkwen.wasm' || name.startsWith('Media/')) {
      table[name] = { url: asset.url, bytes: asset.bytes.length };
      total += asset.bytes.length;
    }
  // The program and the pictures are asked for as the page's head is read,
  // before any script runs; the loader's fetch() then takes them over. The
  // music is the loader's own: it asks for its first bytes with the
  // pictures and for the rest once they are in.
  const preloads = Object.entries(table).filter(([name]) => !name.endsWith('.ogg'))
    .map(([, file]) => `<link rel="preload" href="${escapeHtml(file.url)}" as="fetch" crossorigin="anonymous" fetchpriority="low">`);
  const tableScript = '<script type="application/json" id="murkwen-files">' +
    JSON.stringify(table).replace(/</g, '\\u003c') + '</script>\n' + preloads.join('\n');

  let html = readRegular(path.join(options.page, 'index.html')).toString('utf8');
  const placeholders = {
    '<!-- murkwen:icons -->': icons,
    '<!-- murkwen:files -->': tableScript,
    '<!-- murkwen:total -->': `0.0 of ${megabytes(total)}`,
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
  const base = options.url ? options.url.replace(/\/?$/, '/') : '';
  html = html.replace(/\b(src|href|content)="([^"]+)"/g, (whole, attribute, name) => {
    const asset = assets.get(name);
    if (!asset) return whole;
    const absolute = attribute === 'content' && base;  // the preview, for link previews
    return `${attribute}="${escapeHtml((absolute ? base : '') + asset.url)}"`;
  });
  for (const name of ['murkwen.js', 'screen.js', 'loader.js', 'player.js'])
    if (!html.includes(assets.get(name).url)) fatal(`the page does not load ${name}`);

  // Written beside the final folder, then moved into place.
  const out = path.resolve(options.out);
  if (fs.existsSync(out) && !isEarlierSite(out)) fatal(`'${out}' exists and is not a site this tool wrote: not replaced`);
  const staging = fs.mkdtempSync(out + '.new-');
  try {
    fs.chmodSync(staging, 0o755);  // mkdtemp's folder is the owner's alone; a site is read by a server
    fs.mkdirSync(path.join(staging, 'Media'));
    for (const asset of assets.values()) fs.writeFileSync(path.join(staging, asset.url), asset.bytes);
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
  console.log(`make-site.js: ${out}: ${assets.size + 1} files, ${megabytes(total)} loaded by the page`);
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
