// Starts the program and fetches the media into its in-memory file system,
// for the player and the benchmark page alike.
//
// On the published site the page carries a table of every file it loads
// (a JSON script element, id murkwen-files, written by make-site.js): name
// -> { url: the content-hashed name, bytes }. With it the pictures and the
// music are asked for at once, beside the program, and the progress has a
// total from the first moment. Without it (the build folder, where the
// benchmark runs) files go by their own names, the media's names coming
// from the program once it runs.
'use strict';

window.murkwenFiles = (() => {
  const element = document.getElementById('murkwen-files');
  return element ? JSON.parse(element.textContent) : null;
})();

// Resolves to { program, music } once the program runs and the pictures lie
// in Media/. A picture that cannot be fetched is left out, as a file missing
// on disk: the program then reacts as the native demo does.
//
// Options:
//   withMusic     fetch the music at all (false for the benchmark and the fixed-step mode)
//   onProgress(received, total)  bytes of the program and media so far; total 0 when unknown
//   onMusic(block, expected)     each block of the music's bytes as it arrives, in order;
//                                `expected` is the file's size in bytes, 0 when unknown
//   onMusicRequest()             a request for (more of) the music goes out: its rate so
//                                far says nothing of what comes now
// `music` resolves to true once the whole music file has arrived, false if
// it is missing or its download broke off.
window.murkwenLoad = async (page, { withMusic = true, onProgress = () => {}, onMusic = () => {}, onMusicRequest = () => {} } = {}) => {
  const files = window.murkwenFiles;
  const entry = (name) => (files && files[name]) || null;
  const urlOf = (name) => (entry(name) ? entry(name).url : name.split('/').map(encodeURIComponent).join('/'));
  const isMusic = (name) => name.endsWith('.ogg');

  let received = 0;
  let total = 0;
  if (files)
    for (const [name, file] of Object.entries(files))
      if (name === 'murkwen.wasm' || (name.startsWith('Media/') && (withMusic || !isMusic(name)))) total += file.bytes;
  onProgress(received, total);

  // Fetches `name`, handing each block to `onBlock` as it arrives; resolves
  // to true when the whole file came, false when it is missing or broke off.
  // From byte `from` on, up to `to` (exclusive) if given, when the server
  // takes ranges; one that does not sends the whole file, and the bytes
  // outside are dropped here (then `partial`, when given, is told).
  async function stream(name, onBlock, { from = 0, to = 0, partial = null } = {}) {
    try {
      const headers = from || to ? { Range: `bytes=${from}-${to ? to - 1 : ''}` } : {};
      const response = await fetch(urlOf(name), { headers });
      if (!response.ok) return false;
      const ranged = response.status === 206;
      if ((from || to) && !ranged && partial) partial();
      const expected = entry(name) ? entry(name).bytes : Number(response.headers.get('Content-Length')) || 0;
      if (!files && expected && !from) onProgress(received, (total += expected));
      let skip = ranged ? 0 : from;
      const reader = response.body.getReader();
      for (;;) {
        let { done, value } = await reader.read();
        if (done) return true;
        if (skip) {
          const dropped = Math.min(skip, value.length);
          value = value.subarray(dropped);
          skip -= dropped;
          if (!value.length) continue;
        }
        received += value.length;
        onProgress(received, total);
        onBlock(value, expected);
      }
    } catch (e) {
      return false;
    }
  }

  // The music's first bytes beside the pictures, the rest once they are in,
  // so the pictures, which the show cannot start without, have the line to
  // themselves. A server without ranges sends it all at once instead.
  const musicFirstBytes = 65536;  // about three seconds of the music
  async function streamMusic(name, picturesIn) {
    onMusicRequest();
    let whole = false;
    const first = await stream(name, onMusic, { to: musicFirstBytes, partial: () => { whole = true; } });
    if (!first || whole) return first;
    const size = entry(name) ? entry(name).bytes : 0;
    if (size && size <= musicFirstBytes) return true;
    await picturesIn;
    onMusicRequest();
    return stream(name, onMusic, { from: musicFirstBytes });
  }

  // The whole file as one array, or null.
  async function fetchWhole(name) {
    const blocks = [];
    if (!(await stream(name, (block) => blocks.push(block)))) return null;
    const bytes = new Uint8Array(blocks.reduce((sum, block) => sum + block.length, 0));
    let at = 0;
    for (const block of blocks) {
      bytes.set(block, at);
      at += block.length;
    }
    return bytes;
  }

  const mediaFromTable = files ? Object.keys(files).filter((n) => n.startsWith('Media/')).map((n) => n.slice(6)) : null;
  const pictures = mediaFromTable ? fetchPictures(mediaFromTable) : null;
  const music = mediaFromTable && withMusic
    ? Promise.all(mediaFromTable.filter(isMusic).map((name) => streamMusic('Media/' + name, Promise.all(pictures)))).then((all) => all.every(Boolean))
    : null;

  const wasm = files ? await fetchWhole('murkwen.wasm') : null;
  const program = await createMurkwen({
    ...(wasm ? { wasmBinary: wasm } : {}),
    locateFile: (name) => urlOf(name),
  });
  // The program's manifest is what it loads; the table lists what the site holds.
  const names = [];
  for (let i = 0, name; (name = program._murkwen_media_file(i)); ++i) names.push(program.UTF8ToString(name));
  program.FS.mkdir('/Media');
  // Each picture decoded as it arrives, while the rest still downloads.
  const decodeAhead = (name) => {
    const size = program.lengthBytesUTF8(name) + 1;
    const text = program._malloc(size);
    program.stringToUTF8(name, text, size);
    program._murkwen_decode_picture(text);
    program._free(text);
  };
  await Promise.all((pictures || fetchPictures(names)).map(async (picture) => {
    const [name, bytes] = await picture;
    if (!bytes || !names.includes(name)) return;
    program.FS.writeFile('/Media/' + name, bytes);
    decodeAhead(name);
  }));
  return {
    program,
    music: music || (withMusic
      ? Promise.all(names.filter(isMusic).map((name) => stream('Media/' + name, onMusic))).then((all) => all.every(Boolean))
      : Promise.resolve(false)),
  };

  // One promise of [name, bytes or null] per picture.
  function fetchPictures(list) {
    return list.filter((name) => !isMusic(name)).map(async (name) => [name, await fetchWhole('Media/' + name)]);
  }
};
