// Starts the program and fetches the media into its in-memory file system,
// for the player and the benchmark page alike.
'use strict';

// Resolves to { program, music } once the program runs and the pictures lie
// in Media/. `music` resolves once the music file is there too: it is
// large, and the first frame need not wait for it; without `withMusic` it
// is not fetched at all. `page` receives the program's calls (see
// player.js). A file that cannot be fetched is left out, as a file missing
// on disk: the program then reacts as the native demo does.
window.murkwenLoad = async (page, { withMusic = true } = {}) => {
  const program = await createMurkwen({ murkwenPage: page });
  // The names come from the program, which has them from the media manifest.
  const names = [];
  for (let i = 0, name; (name = program._murkwen_media_file(i)); ++i) names.push(program.UTF8ToString(name));
  program.FS.mkdir('/Media');
  const fetchInto = async (name) => {
    try {
      const response = await fetch('Media/' + encodeURIComponent(name));
      if (response.ok) program.FS.writeFile('/Media/' + name, new Uint8Array(await response.arrayBuffer()));
    } catch (e) { /* left out */ }
  };
  const music = Promise.all(names.filter((name) => withMusic && name.endsWith('.ogg')).map(fetchInto));
  await Promise.all(names.filter((name) => !name.endsWith('.ogg')).map(fetchInto));
  return { program, music };
};
