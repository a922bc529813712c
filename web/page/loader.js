// Starts the program and brings in the media, for the player and the
// benchmark page alike: what the start needs first, then everything else in
// the order the show needs it, decoded off the page's thread by the
// decoding worker (decoder.js), pictures handed to the program as they come
// (once the show may run, one a frame, just after it is drawn).
//
// On the published site the page carries a table of the files it fetches
// (a JSON script element, id murkwen-files, written by make-site.js): name
// -> { url: the content-hashed name, bytes, for the two programs `packed`
// (gzip, unpacked by the page), for a picture `at`: the demo time from
// which the show may draw it (the script's table); for the music `start`:
// the bytes the start waits for, and `ms`: its length }. The
// programs and the pictures needed at 0 are already asked for by the page's
// head. Without the table (the build folder, where the benchmark runs) files
// go by their own names, every picture is needed at 0, and the names come
// from the program once it runs.
'use strict';

window.murkwenFiles = (() => {
  const element = document.getElementById('murkwen-files');
  return element ? JSON.parse(element.textContent) : null;
})();

// Resolves, once the program runs and the pictures the start needs are in
// it (every picture, with `everything`), to the loader:
//   program                  the emscripten module
//   arrivedBy(ms)            whether every picture the show may draw up to demo time `ms` is in
//   need(ms)                 the show is at (or jumps to) demo time `ms`: what it needs next comes first
//   all                      a promise: true once every file arrived, false if one is missing or broke off
//   musicMs                  the music's length, ms (0 when unknown)
// Options:
//   withMusic       fetch the music at all (false for the benchmark and the fixed-step mode)
//   everything      wait for every picture before resolving (the benchmark and the fixed-step mode)
//   onProgress(received, total)  bytes so far of what the start needs (of everything once it is there)
//   onMusic({ rate, pieces, ended })  decoded pieces of the music, in order: pieces are
//                    { frames, channels: [Float32Array per channel] }; `ended` once it is all decoded
//   onMusicFailed(file)  the music (`file`: its name on the site, Media/NAME) is missing, broke off or cannot be decoded
//   onPicture()      a picture has come in (or is given up on)
// A picture that cannot be fetched or decoded is left out, as a file missing
// on disk: the program then reacts as the native demo does.
window.murkwenLoad = async (page, options = {}) => {
  const { withMusic = true, everything = false, onProgress = () => {}, onMusic = () => {}, onMusicFailed = () => {},
    onPicture = () => {} } = options;
  const files = window.murkwenFiles;
  const entry = (name) => (files && files[name]) || null;
  const urlOf = (name) => (entry(name) ? entry(name).url : name.split('/').map(encodeURIComponent).join('/'));
  const isMusic = (name) => name.endsWith('.ogg');
  // The bytes fetched, for the offline copy, by the file's name on the site
  // (the name the service worker keeps it under), as Blobs: the browser holds
  // a Blob's bytes outside the page's heap, and the page hands them to the
  // service worker without a copy on its thread.
  const held = {};
  const hold = (name, parts) => {
    if (files) held[urlOf(name)] = new Blob(parts);
  };

  // Progress counts toward the start; after it, toward everything.
  let received = 0;
  let total = 0;
  let started = false;
  if (files) {
    for (const [name, file] of Object.entries(files)) {
      if (isMusic(name) && !withMusic) continue;
      if (isMusic(name)) total += file.start;
      else if (everything || !file.at) total += file.bytes;
    }
  }
  onProgress(received, total);
  // Before the start only the bytes the start waits for count (`toward`:
  // how many of the file's next bytes do), after it every byte.
  const countBytes = (n, toward) => {
    received += started ? n : Math.min(n, toward);
    onProgress(received, total);
  };

  // Fetches `name` from byte `from` on, up to `to` (exclusive) if given,
  // handing each block to `onBlock`; resolves to 'whole' when the file or
  // the range came, 'all' when a range was asked for and the server sent
  // the whole file (then `onBlock` had every byte from `from` on), false
  // when it is missing or broke off.
  async function stream(name, onBlock, { from = 0, to = 0, forStart = () => Infinity, early = null, onResponse = () => {} } = {}) {
    try {
      const ranged = from || to;
      let response = early ? await early : null;
      if (!response) response = await fetch(urlOf(name), ranged ? { headers: { Range: `bytes=${from}-${to ? to - 1 : ''}` } } : {});
      if (!response.ok) return false;
      onResponse(response);
      const partial = response.status === 206;
      let skip = ranged && !partial ? from : 0;
      const reader = response.body.getReader();
      for (;;) {
        let { done, value } = await reader.read();
        if (done) return ranged && !partial ? 'all' : 'whole';
        countBytes(value.length, forStart(value.length));
        if (skip) {
          const dropped = Math.min(skip, value.length);
          value = value.subarray(dropped);
          skip -= dropped;
          if (!value.length) continue;
        }
        onBlock(value);
      }
    } catch (e) {
      return false;
    }
  }

  // A file's bytes as the program takes them: the site's programs come
  // packed (the page's head unpacks them), and are held packed, as the site
  // has them, for the offline copy.
  const unpacked = (name, bytes) => (entry(name) && entry(name).packed ? window.murkwenUnpack(bytes) : bytes);

  // The whole file as one array, or null.
  async function fetchWhole(name, forStart = () => Infinity) {
    const blocks = [];
    if (!(await stream(name, (block) => blocks.push(block), { forStart }))) return null;
    return join(blocks);
  }
  function join(blocks) {
    const bytes = new Uint8Array(blocks.reduce((sum, block) => sum + block.length, 0));
    let at = 0;
    for (const block of blocks) {
      bytes.set(block, at);
      at += block.length;
    }
    return bytes;
  }

  // The decoding worker: its script is fetched with the start's files and
  // run from memory, its program's bytes handed over. On the site the page's
  // head has started it already.
  const decoder = (async () => {
    const early = files && window.murkwenDecoderStart ? await window.murkwenDecoderStart : null;
    if (early) {
      countBytes(early.js.length, Infinity);
      countBytes(early.wasm.length, Infinity);
      hold('decoder.js', [early.js]);
      hold('murkwen-decoder.wasm', [early.wasm]);
      return early.worker;
    }
    const parts = await Promise.all(files ? [fetchWhole('decoder.js')] : [fetchWhole('murkwen-decoder.js'), fetchWhole('decoder.js')]);
    const wasm = await fetchWhole('murkwen-decoder.wasm');
    if (parts.some((p) => !p) || !wasm) throw new Error('the decoding worker could not be loaded');
    hold('decoder.js', [parts[0]]);
    hold('murkwen-decoder.wasm', [wasm]);
    const worker = new Worker(URL.createObjectURL(new Blob(parts, { type: 'text/javascript' })));
    worker.postMessage({ type: 'start', wasm: await unpacked('murkwen-decoder.wasm', wasm) });
    return worker;
  })();

  // The program, from the table's bytes (fetched with the start's files).
  const program = (async () => {
    const wasm = files ? await fetchWhole('murkwen.wasm') : null;
    if (files && !wasm) throw new Error('the program (murkwen.wasm) could not be loaded');
    if (wasm) hold('murkwen.wasm', [wasm]);
    return createMurkwen({ ...(wasm ? { wasmBinary: await unpacked('murkwen.wasm', wasm) } : {}),
      locateFile: (name) => urlOf(name) });
  })();
  // The media files, and when each is needed: from the table at once, so
  // they are asked for while the programs compile; else from the program.
  const names = files ? Object.keys(files).filter((n) => n.startsWith('Media/')).map((n) => n.slice(6)) : [];
  if (!files) {
    const early = await program;
    for (let i = 0, name; (name = early._murkwen_media_file(i)); ++i) names.push(early.UTF8ToString(name));
  }
  const pictureNames = names.filter((name) => !isMusic(name));
  const neededAt = (name) => (entry('Media/' + name) && entry('Media/' + name).at) || 0;
  const arrived = new Set();  // pictures handed to the program (or given up on)
  let arrivedSignal = () => {};
  const pictureCame = () => {
    arrivedSignal();
    onPicture();
  };

  let module = null;  // the program, once it runs
  // A decoded picture (or one the worker could not decode) to the program.
  function handPicture(message) {
    arrived.add(message.name);
    if (message.pixels) {
      const room = module._murkwen_picture_room(message.pixels.length);
      module.HEAPU8.set(message.pixels, room);
      module._murkwen_picture_arrived(names.indexOf(message.name), message.width, message.height, message.channels);
    }
    pictureCame();
  }

  // Once the show may run, a picture goes to the program just after a frame
  // is drawn, one a frame: preparing a 640 x 480 picture takes 2 ms (8 ms
  // on a slow phone), which, landing just before a frame was due, made it
  // late. Before the start, and while the page is hidden (no frames come),
  // at once.
  const toHand = [];
  function handSoon(message) {
    if (!started || document.visibilityState !== 'visible') {
      handPicture(message);
      return;
    }
    toHand.push(message);
    if (toHand.length === 1) afterNextFrame();
  }
  function afterNextFrame() {
    requestAnimationFrame(() => setTimeout(() => {
      if (!toHand.length) return;
      handPicture(toHand.shift());
      if (toHand.length) afterNextFrame();
    }, 0));
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') return;
    for (const message of toHand.splice(0)) handPicture(message);
  });

  // The music's decoded pieces and the pictures come back from the worker;
  // the pictures go to the program once it runs.
  let musicDone = false;
  const waitingForProgram = [];
  // Messages to the worker, in order, once it runs.
  const post = (message, transfer = []) => decoder.then((worker) => worker.postMessage(message, transfer));
  decoder.then((worker) => { worker.onmessage = onDecoded; }, () => {});
  function onDecoded(event) {
    const message = event.data;
    if (message.type === 'picture') {
      if (!module) {
        waitingForProgram.push(message);
        return;
      }
      handSoon(message);
    } else if (message.type === 'music') {
      onMusic(message);
    } else if (message.type === 'music-failed' && !musicDone) {
      musicDone = true;
      onMusicFailed(musicFile);
    }
  }

  // What is still to fetch, by the demo time it is needed: the pictures,
  // and the music in pieces (while the server takes ranges).
  const startAt = everything ? Infinity : 0;  // pictures needed up to this demo time come before the start
  const queue = [];
  for (const name of pictureNames) queue.push({ name: 'Media/' + name, at: neededAt(name), picture: name });
  const musicName = names.find(isMusic);
  const music = withMusic && musicName ? entry('Media/' + musicName) : null;
  const musicFile = 'Media/' + musicName;
  const musicPieceBytes = 131072;  // about seven seconds of music a request
  // The music's bytes so far for the offline copy, per stretch of the file
  // (from its start; from a link's moment): Blobs of about 256 KB, and the
  // blocks since the last one. The whole track is then one Blob of those,
  // where joining 3.4 MB at the end cost the show frames.
  const keeper = () => ({ parts: [], pending: [], pendingBytes: 0 });
  const keep = (kept, block) => {
    kept.pending.push(block);
    kept.pendingBytes += block.length;
    if (kept.pendingBytes >= 262144) {
      kept.parts.push(new Blob(kept.pending));
      kept.pending = [];
      kept.pendingBytes = 0;
    }
  };
  const keptBlobs = (kept) => [...kept.parts, ...kept.pending];
  const fromStart = keeper();
  let musicNext = 0;           // the music's next byte to ask for
  let musicCounted = 0;        // of which counted toward the start's progress
  let musicWhole = false;      // the server sent it all at once, or it is all in
  let musicRanged = false;     // the host sent a byte range when asked for one
  let musicHead = [];          // the file's first blocks, up to its headers' end (for a jump)
  let musicHeadBytes = 0;
  // A link's moment, when its music comes first: the file from the page at
  // `at` to the end, then the rest from musicNext up to `at`.
  let jump = null;             // { at, next, kept, ended }
  let jumpWanted = -1;         // the moment (ms) need() asked for before the music got there
  if (withMusic && musicName) queue.push({ name: musicFile, at: 0, music: true });
  // The queue's next item: the earliest needed, pictures before the music at
  // the same time; the music's next piece is needed where its bytes start
  // (the part before a link's moment once everything else is in).
  function next() {
    let best = -1;
    const musicAt = !music || !music.ms ? 0
      : jump && !jump.ended ? (jump.next / music.bytes) * music.ms
      : jump ? music.ms + (musicNext / music.bytes) * music.ms
      : (musicNext / music.bytes) * music.ms;
    queue.forEach((item, i) => {
      const at = item.music ? musicAt : item.at;
      const bestAt = best < 0 ? Infinity : queue[best].music ? musicAt : queue[best].at;
      if (item.music && musicBusy) return;
      // Past its first bytes the music waits for the start: a link's moment
      // (need(), as the loader resolves) may want it from further on.
      if (item.music && musicNext > 0 && !started && !musicWhole) return;
      if (at < bestAt || (at === bestAt && !item.music && queue[best].music)) best = i;
    });
    return best < 0 ? null : queue.splice(best, 1)[0];
  }

  // Starts the music from the page before demo time `ms` when the host
  // serves ranges, the headers are in and the music is not there yet. The
  // decoder picks up a page or two past the byte it is given (pages are
  // under 0.6 s): two seconds of margin.
  function mayJump() {
    if (jumpWanted < 0 || jump || musicWhole || !musicRanged || !music || !music.index) return;
    if (musicHeadBytes < music.headers) return;
    const before = music.index.filter(([ms]) => ms <= jumpWanted - 2000);
    const at = before.length ? before[before.length - 1][1] : 0;
    jumpWanted = -1;
    if (at <= musicNext + musicPieceBytes) return;  // as near from where the music is
    jump = { at, next: at, kept: keeper(), ended: false };
    post({ type: 'music-jump', headers: join(musicHead).slice(0, music.headers), at });
  }

  let musicBusy = false;
  const failures = [];
  async function fetchPicture(item) {
    const bytes = await fetchWhole(item.name, () => (item.at <= startAt ? Infinity : 0));
    if (!bytes) {
      failures.push(item.name);
      arrived.add(item.picture);
      pictureCame();
      return;
    }
    hold(item.name, [bytes]);
    post({ type: 'picture', name: item.picture, bytes }, [bytes.buffer]);
  }
  async function fetchMusic(item) {
    musicBusy = true;
    mayJump();
    const jumped = jump && !jump.ended;
    const first = !jumped && musicNext === 0;
    const from = jumped ? jump.next : musicNext;
    const end = !music ? 0 : jumped ? music.bytes : jump ? jump.at : music.bytes;
    const to = !music ? 0 : first && music.start ? music.start : Math.min(end, from + musicPieceBytes);
    const result = await stream(item.name, (block) => {
      if (jumped) {
        if (files) keep(jump.kept, block);
        jump.next += block.length;
        post({ type: 'music-jump-bytes', bytes: block });
        return;
      }
      if (files) keep(fromStart, block);
      if (music && musicHeadBytes < music.headers) {
        musicHead.push(block.slice());
        musicHeadBytes += block.length;
      }
      musicNext += block.length;
      musicCounted = musicNext;
      post({ type: 'music', bytes: block });
    }, { from, to, forStart: (n) => (jumped ? 0 : Math.max(0, Math.min(n, (music ? music.start : 0) - musicCounted))),
      // The page's head asked for the first bytes already (make-site.js).
      early: first && music && to === music.start ? window.murkwenMusicStart : null,
      onResponse: (response) => { if (response.status === 206) musicRanged = true; } });
    musicBusy = false;
    if (!result) {
      failures.push(item.name);
      if (!musicDone) {
        musicDone = true;
        onMusicFailed(musicFile);
      }
      return;
    }
    if (jumped) {
      if (result === 'all' || jump.next >= music.bytes) {
        jump.ended = true;
        post({ type: 'music-jump-end' });
      }
      queue.push(item);
      return;
    }
    if (result === 'all' && jump) musicNext = jump.at;  // the rest came along: the stretch from the moment is in
    if (result === 'all' || !music || !to || musicNext >= end) musicWhole = true;
    if (musicWhole) {
      hold(item.name, [...keptBlobs(fromStart), ...(jump && result !== 'all' ? keptBlobs(jump.kept) : [])]);
      if (!jump) post({ type: 'music-end' });
    } else {
      queue.push(item);
    }
  }

  // Two requests at a time: one alone leaves the line idle for a round trip
  // between requests; more would split it between files the show needs at
  // different times.
  const inFlight = 2;
  let running = 0;
  let allDone;
  const all = new Promise((resolve) => { allDone = resolve; });
  function pump() {
    while (running < inFlight) {
      const item = next();
      if (!item) break;
      ++running;
      (item.music ? fetchMusic(item) : fetchPicture(item)).then(() => {
        --running;
        pump();
      });
    }
    if (!running && !queue.length) allDone(!failures.length);
  }
  pump();
  module = await program;
  for (const message of waitingForProgram.splice(0)) handPicture(message);

  // Pictures the show may draw up to `ms` are in.
  const arrivedBy = (ms) => pictureNames.every((name) => arrived.has(name) || neededAt(name) > ms);
  await new Promise((resolve) => {
    arrivedSignal = () => arrivedBy(startAt) && resolve();
    arrivedSignal();
  });
  if (files) {
    // From the start on, the progress is the whole site's.
    total = Object.entries(files).filter(([name]) => withMusic || !isMusic(name))
      .reduce((sum, [, file]) => sum + file.bytes, 0);
    received = Object.entries(held).filter(([name]) => !isMusic(name)).reduce((sum, [, blob]) => sum + blob.size, 0) +
      musicNext + (jump ? jump.next - jump.at : 0);
  }
  started = true;
  arrivedSignal = () => {};
  // After the caller's first need(), which comes as this resolves.
  setTimeout(pump, 0);

  all.then((whole) => {
    if (whole && withMusic && files && window.murkwenKeepOffline) window.murkwenKeepOffline(held);
  });
  return {
    program: module,
    arrivedBy,
    need(ms) {
      if (ms > 0 && !jump) jumpWanted = ms;
      for (const item of queue) if (!item.music && item.at <= ms) item.at = Math.min(item.at, ms) - 1e9;  // first in line
    },
    all,
    get received() { return received; },
    get total() { return total; },
    musicMs: music && music.ms ? music.ms : 0,
  };
};
