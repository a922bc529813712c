// make-site.js on a small fixture: the site it writes, the link preview's
// address, and what it refuses to do: replace a folder that is not an
// earlier site, leave half a site behind when an input is missing, or take
// arguments it does not know.
'use strict';

const assert = require('assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, test } = require('node:test');
const zlib = require('zlib');

const tool = path.join(__dirname, '..', 'make-site.js');
const page = path.join(__dirname, '..', 'page');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'murkwen-make-site-'));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// Inputs with a few bytes each: the tool copies and names them, it does not read them.
function fixture(name, { icons = true } = {}) {
  const at = path.join(scratch, name);
  const files = {
    'program/murkwen.js': 'var createMurkwen;',
    'program/murkwen.wasm': 'wasm bytes',
    'program/murkwen-decoder.js': 'var createDecoder;',
    'program/murkwen-decoder.wasm': 'decoder wasm bytes',
    'media/eyes.png': 'a picture',
    'media/bat.png': 'a later picture',
    'media/murkwen_music.ogg': 'the music',
    'media/old_name.png': 'a picture the media table no longer names',
    'schedule.json': '{"eyes.png": 0, "bat.png": 14500, "murkwen_music.ogg": 193500}',
    ...(icons ? { 'icons/murkwen.svg': '<svg/>', 'icons/murkwen-32.png': '32', 'icons/murkwen-256.png': '256',
      'icons/murkwen-card.png': 'a card' } : {}),
  };
  for (const [file, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(at, file)), { recursive: true });
    fs.writeFileSync(path.join(at, file), text);
  }
  fs.mkdirSync(path.join(at, 'icons'), { recursive: true });
  return at;
}

function makeSite(at, out, more = []) {
  return spawnSync('node', [tool, '--program', path.join(at, 'program'), '--page', page, '--media', path.join(at, 'media'),
    '--media-files', 'eyes.png,bat.png,murkwen_music.ogg', '--schedule', path.join(at, 'schedule.json'),
    '--icons', path.join(at, 'icons'), '--out', out, ...more], { encoding: 'utf8' });
}

test('writes the page and hashed files, and replaces its own earlier site', () => {
  const at = fixture('whole');
  const out = path.join(at, 'site');
  for (let run = 0; run < 2; ++run) {
    const result = makeSite(at, out);
    assert.strictEqual(result.status, 0, result.stderr);
  }
  const names = fs.readdirSync(out).sort();
  assert.ok(names.includes('index.html') && names.includes('Media'));
  assert.ok(names.includes('service-worker.js'));
  assert.ok(names.filter((n) => !['index.html', 'Media', 'service-worker.js'].includes(n)).every((n) => /\.[0-9a-f]{12}\.\w+$/.test(n)), names.join(' '));
  const html = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
  const table = JSON.parse(/id="murkwen-files" data-build="\w+">(.*?)<\/script>/s.exec(html)[1]);
  assert.deepStrictEqual(Object.keys(table).sort(),
    ['Media/bat.png', 'Media/eyes.png', 'Media/murkwen_music.ogg', 'decoder.js', 'murkwen-decoder.wasm', 'murkwen.wasm']);
  assert.strictEqual(fs.readFileSync(path.join(out, table['Media/eyes.png'].url), 'utf8'), 'a picture');
  assert.deepStrictEqual([table['Media/eyes.png'].at, table['Media/bat.png'].at, table['Media/murkwen_music.ogg'].ms], [0, 14500, 193500]);
  // The programs go packed, and unpack to the program's bytes.
  for (const [name, bytes] of [['murkwen.wasm', 'wasm bytes'], ['murkwen-decoder.wasm', 'decoder wasm bytes']]) {
    assert.match(table[name].url, /\.wasm\.[0-9a-f]{12}\.gz$/, name);
    assert.strictEqual(table[name].packed, true, name);
    assert.strictEqual(zlib.gunzipSync(fs.readFileSync(path.join(out, table[name].url))).toString(), bytes, name);
  }
  // The worker runs from one script: its program's glue first.
  assert.match(fs.readFileSync(path.join(out, table['decoder.js'].url), 'utf8'), /^var createDecoder;\n/);
  assert.match(html, /<link rel="icon" href="murkwen\.[0-9a-f]{12}\.svg"/);
  assert.match(html, /<link rel="apple-touch-icon" href="murkwen-256\.[0-9a-f]{12}\.png"/);
  assert.ok(!/murkwen:(icons|files|total)/.test(html), 'a placeholder left in the page');
  assert.ok(!/murkwen:build/.test(fs.readFileSync(path.join(out, 'service-worker.js'), 'utf8')), 'a placeholder left in the service worker');
  assert.deepStrictEqual(fs.readdirSync(at).filter((n) => /^site\./.test(n)), [], 'a staging folder left behind');
});

test('leaves a folder that is not its own site alone, and writes nothing when an input is missing', () => {
  const cases = [
    { name: 'the output is a folder of the user\'s', prepare: (at) => {
      fs.mkdirSync(path.join(at, 'site'));
      fs.writeFileSync(path.join(at, 'site', 'notes.txt'), 'mine');
    }, message: /not a site this tool wrote/ },
    { name: 'no icons', icons: false, message: /no icons/ },
    { name: 'no music', prepare: (at) => fs.rmSync(path.join(at, 'media', 'murkwen_music.ogg')), message: /cannot read .*murkwen_music\.ogg/ },
  ];
  for (const c of cases) {
    const at = fixture(c.name.replace(/\W+/g, '-'), { icons: c.icons !== false });
    if (c.prepare) c.prepare(at);
    const before = fs.existsSync(path.join(at, 'site')) ? fs.readdirSync(path.join(at, 'site')) : null;
    const result = makeSite(at, path.join(at, 'site'));
    assert.strictEqual(result.status, 1, c.name);
    assert.match(result.stderr, c.message, c.name);
    const now = fs.existsSync(path.join(at, 'site')) ? fs.readdirSync(path.join(at, 'site')) : null;
    assert.deepStrictEqual(now, before, `${c.name}: the output changed`);
    assert.deepStrictEqual(fs.readdirSync(at).filter((n) => /^site\./.test(n)), [], `${c.name}: a staging folder left behind`);
  }
});

test('link previews get absolute addresses from --url, and the tool says when it has none', () => {
  const at = fixture('url');
  const meta = (html, property) => new RegExp(`<meta property="${property}" content="([^"]*)"`).exec(html)?.[1];
  const cases = [
    { url: 'https://example.org/murkwen', base: 'https://example.org/murkwen/' },
    { url: 'https://example.org/murkwen/', base: 'https://example.org/murkwen/' },
    { url: null },
  ];
  for (const c of cases) {
    const out = path.join(at, 'site');
    const result = makeSite(at, out, c.url ? ['--url', c.url] : []);
    assert.strictEqual(result.status, 0, result.stderr);
    const html = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
    if (c.url) {
      assert.strictEqual(meta(html, 'og:url'), c.base);
      assert.match(meta(html, 'og:image'), new RegExp(`^${c.base.replace(/\W/g, '\\$&')}murkwen-card\\.[0-9a-f]{12}\\.png$`));
      assert.doesNotMatch(result.stderr, /warning/);
    } else {
      assert.strictEqual(meta(html, 'og:url'), undefined, 'an empty og:url');
      assert.match(meta(html, 'og:image'), /^murkwen-card\.[0-9a-f]{12}\.png$/);
      assert.match(result.stderr, /warning: no --url/);
    }
  }
});

test('rejects options it does not know, options without a value, and an address that is not one', () => {
  const at = fixture('arguments');
  const cases = [
    { more: ['--preview', 'x.png'], message: /Unknown option '--preview'/ },
    { more: ['--url'], message: /--url/ },
    { more: ['stray'], message: /positional/ },
    { more: ['--url', 'example.org'], message: /must be an http\(s\) address/ },
  ];
  for (const c of cases) {
    const result = makeSite(at, path.join(at, 'site'), c.more);
    assert.strictEqual(result.status, 1, c.more.join(' '));
    assert.match(result.stderr, c.message, c.more.join(' '));
    assert.ok(!fs.existsSync(path.join(at, 'site')), `${c.more.join(' ')}: a site was written`);
  }
});
