// make-site.js on a small fixture: the site it writes, and what it refuses
// to do: replace a folder that is not an earlier site, or leave half a site
// behind when an input is missing.
'use strict';

const assert = require('assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { after, test } = require('node:test');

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
    'media/eyes.png': 'a picture',
    'media/murkwen_music.ogg': 'the music',
    'media/old_name.png': 'a picture the media table no longer names',
    'preview.png': 'a frame',
    ...(icons ? { 'icons/murkwen.svg': '<svg/>', 'icons/murkwen-32.png': '32', 'icons/murkwen-256.png': '256' } : {}),
  };
  for (const [file, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(at, file)), { recursive: true });
    fs.writeFileSync(path.join(at, file), text);
  }
  fs.mkdirSync(path.join(at, 'icons'), { recursive: true });
  return at;
}

function makeSite(at, out) {
  return spawnSync('node', [tool, '--program', path.join(at, 'program'), '--page', page, '--media', path.join(at, 'media'),
    '--media-files', 'eyes.png,murkwen_music.ogg', '--preview', path.join(at, 'preview.png'), '--icons', path.join(at, 'icons'), '--out', out], { encoding: 'utf8' });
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
  assert.ok(names.filter((n) => n !== 'index.html' && n !== 'Media').every((n) => /\.[0-9a-f]{12}\.\w+$/.test(n)), names.join(' '));
  const html = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
  const table = JSON.parse(/id="murkwen-files">(.*?)<\/script>/s.exec(html)[1]);
  assert.deepStrictEqual(Object.keys(table).sort(), ['Media/eyes.png', 'Media/murkwen_music.ogg', 'murkwen.wasm']);
  assert.strictEqual(fs.readFileSync(path.join(out, table['Media/eyes.png'].url), 'utf8'), 'a picture');
  assert.match(html, /<link rel="icon" href="murkwen\.[0-9a-f]{12}\.svg"/);
  assert.match(html, /<link rel="apple-touch-icon" href="murkwen-256\.[0-9a-f]{12}\.png"/);
  assert.ok(!/murkwen:(icons|files|total)/.test(html), 'a placeholder left in the page');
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
