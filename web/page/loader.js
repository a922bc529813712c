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
// `music` resolves to true once the whole music file has arrived, false if
// it is missing or its download broke off.
window.murkwenLoad = async (page, { withMusic = true, onProgress = () => {}, onMusic = () => {} } = {}) => {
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
  async function stream(name, onBlock) {
    try {
      const response = await fetch(urlOf(name));
      if (!response.ok) return false;
      const expected = entry(name) ? entry(name).bytes : Number(response.headers.get('Content-Length')) || 0;
      if (!files && expected) onProgress(received, (total += expected));
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return true;
        received += value.length;
        onProgress(received, total);
        onBlock(value, expected);
      }
    } catch (e) {
      return false;
    }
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
  const music = mediaFromTable && withMusic
    ? Promise.all(mediaFromTable.filter(isMusic).map((name) => stream('Media/' + name, onMusic))).then((all) => all.every(Boolean))
    : null;
  const pictures = mediaFromTable ? fetchPictures(mediaFromTable) : null;

  const wasm = files ? await fetchWhole('murkwen.wasm') : null;
  const program = await createMurkwen({
    murkwenPage: page,
    ...(wasm ? { wasmBinary: wasm } : {}),
    locateFile: (name) => urlOf(name),
  });
  // The program's manifest is what it loads; the table lists what the site holds.
  const names = [];
  for (let i = 0, name; (name = program._murkwen_media_file(i)); ++i) names.push(program.UTF8ToString(name));
  program.FS.mkdir('/Media');
  for (const [name, bytes] of await (pictures || fetchPictures(names)))
    if (bytes && names.includes(name)) program.FS.writeFile('/Media/' + name, bytes);
  return {
    program,
    music: music || (withMusic
      ? Promise.all(names.filter(isMusic).map((name) => stream('Media/' + name, onMusic))).then((all) => all.every(Boolean))
      : Promise.resolve(false)),
  };

  function fetchPictures(list) {
    return Promise.all(list.filter((name) => !isMusic(name)).map(async (name) => [name, await fetchWhole('Media/' + name)]));
  }
};
