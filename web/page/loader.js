// Starts the program and fetches the media into its in-memory file system,
// for the player and the benchmark page alike.
'use strict';

// Resolves to the started program with Media/ filled. `page` receives the
// program's calls (see player.js); the music is fetched only `withMusic`.
// A file that cannot be fetched is left out, as a file missing on disk: the
// program then reacts as the native demo does.
window.murkwenLoad = async (page, { withMusic }) => {
  const program = await createMurkwen({ murkwenPage: page });
  const listing = await fetch('media.txt');
  if (!listing.ok) throw new Error('the list of media (media.txt) is missing');
  const names = (await listing.text()).split('\n').filter((name) => name && (withMusic || !name.endsWith('.ogg')));
  program.FS.mkdir('/Media');
  await Promise.all(names.map(async (name) => {
    try {
      const response = await fetch('Media/' + encodeURIComponent(name));
      if (response.ok) program.FS.writeFile('/Media/' + name, new Uint8Array(await response.arrayBuffer()));
    } catch (e) { /* left out */ }
  }));
  return program;
};
