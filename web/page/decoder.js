// The page's decoding worker: runs the decoding program (from Decoder.cpp)
// off the page's thread, so the show keeps its pace while the music and the
// pictures arrive. The page runs it from memory, after the program's own
// script (murkwen-decoder.js), which defines createDecoder.
//
// From the page:
//   { type: 'start', wasm }             the program's bytes (murkwen-decoder.wasm)
//   { type: 'picture', name, bytes }    a PNG file's bytes
//   { type: 'music', bytes }            the music's next bytes, in order
//   { type: 'music-end' }               no more music bytes will come
//   { type: 'music-jump', headers, at } the file's header pages: a second decoder
//                                       starts from the page at byte `at`, whose bytes follow as
//   { type: 'music-jump-bytes', bytes } and then { type: 'music-jump-end' } at the file's end
// To the page:
//   { type: 'picture', name, width, height, channels, pixels }  (pixels null: undecodable)
//   { type: 'music', rate, pieces: [{ frame, frames, channels: [Float32Array...] }], ended }
//                                       (frame: where the piece lies in the track; each frame comes once;
//                                       trackEnded, with the pieces that reach the track's end)
//   { type: 'music-failed' }            not Vorbis, corrupt or cut short
'use strict';

let program = null;
const waiting = [];  // messages that came before the program ran

function decodePicture({ name, bytes }) {
  const at = program._malloc(bytes.length || 1);
  program.HEAPU8.set(bytes, at);
  const decoded = program._murkwen_picture_decode(at, bytes.length);
  program._free(at);
  if (!decoded) {
    postMessage({ type: 'picture', name, pixels: null });
    return;
  }
  const width = program._murkwen_picture_width();
  const height = program._murkwen_picture_height();
  const channels = program._murkwen_picture_channels();
  const from = program._murkwen_picture_pixels();
  const pixels = program.HEAPU8.slice(from, from + width * height * channels);
  postMessage({ type: 'picture', name, width, height, channels, pixels }, [pixels.buffer]);
}

// Two decoders of the track: 0 from the file's start, 1 from a link's
// moment (after 'music-jump'). The first then stops where the second
// began, so that every sample frame comes once; its bytes wait until that
// frame is known.
let musicFailed = false;
let jumping = false;       // a decoder from the moment runs
let jumpFrom = -1;         // the track's first frame it decoded; -1 while unknown
let jumpEnded = false;
let linearJoined = false;  // decoder 0 reached jumpFrom (or ended)
const linearWaiting = [];  // [bytes, finished] for decoder 0 while jumpFrom is unknown
// Decoder 0 is handed the file up to the byte decoder 1 began at; it goes
// on over a copy of decoder 1's first bytes until it gets to jumpFrom.
let jumpAt = 0;
let linearBytes = 0;
const jumpHead = [];
let jumpHeadBytes = 0;
const jumpHeadMost = 262144;  // bytes: some pages more than decoder 1 skips

function decodeMusic(which, bytes, finished) {
  if (musicFailed) return;
  if (which === 0 && jumping && jumpFrom < 0 && !jumpEnded) {
    linearWaiting.push([bytes, finished]);
    return;
  }
  if (which === 0 && linearJoined) return;
  if (bytes) {
    // The room first: making it may grow the memory, which replaces HEAPU8.
    const room = program._murkwen_music_room(which, bytes.length);
    program.HEAPU8.set(bytes, room);
    program._murkwen_music_append(which, bytes.length);
    if (which === 1 && jumpHeadBytes < jumpHeadMost) {
      jumpHead.push(bytes.slice());
      jumpHeadBytes += bytes.length;
    }
    if (which === 0) {
      linearBytes += bytes.length;
      if (jumping && linearBytes === jumpAt) {
        for (const more of jumpHead.splice(0)) {
          const at = program._murkwen_music_room(0, more.length);
          program.HEAPU8.set(more, at);
          program._murkwen_music_append(0, more.length);
        }
      }
    }
  }
  if (finished) program._murkwen_music_finish(which);
  let pieces = [];
  let transfer = [];
  let frames = 0;
  const ended = () => (jumping ? jumpEnded && linearJoined : Boolean(program._murkwen_music_ended(0)));
  const send = (last) => {
    if (pieces.length || last) postMessage({ type: 'music', rate: program._murkwen_music_rate(which), pieces, ended: ended(),
      trackEnded: Boolean(program._murkwen_music_ended(which)) }, transfer);
    pieces = [];
    transfer = [];
    frames = 0;
  };
  for (let got; (got = program._murkwen_music_read(which)) !== 0;) {
    if (got < 0) {
      musicFailed = true;
      postMessage({ type: 'music-failed' });
      return;
    }
    const frame = program._murkwen_music_piece_frame(which);
    if (which === 1 && jumpFrom < 0) jumpFrom = frame;
    if (which === 0 && jumping && jumpFrom >= 0 && frame + got >= jumpFrom) {
      got = Math.max(0, jumpFrom - frame);
      linearJoined = true;
    }
    if (got) {
      const channels = [];
      for (let c = 0; c < program._murkwen_music_channels(which); ++c) {
        const at = program._murkwen_music_samples(which, c) >> 2;
        const samples = program.HEAPF32.slice(at, at + got);
        channels.push(samples);
        transfer.push(samples.buffer);
      }
      pieces.push({ frame, frames: got, channels });
      // The page has each half second as soon as it is decoded: the start
      // waits for the music's first seconds, not for all the bytes at hand.
      frames += got;
    }
    if (linearJoined && which === 0) break;
    if (frames * 2 >= program._murkwen_music_rate(which)) send(false);
  }
  if (which === 1 && program._murkwen_music_ended(1)) jumpEnded = true;
  if (which === 0 && program._murkwen_music_ended(0)) linearJoined = true;
  send(ended() || pieces.length > 0);
  // The first decoder's bytes, once it knows where to stop.
  if (which === 1 && (jumpFrom >= 0 || jumpEnded)) {
    for (const [waiting, last] of linearWaiting.splice(0)) decodeMusic(0, waiting, last);
  }
}

// A link's moment: the file's headers for the second decoder, whose next
// bytes are the file from a page near the moment on.
function jumpMusic(headers, at) {
  jumping = true;
  jumpAt = at;
  const room = program._murkwen_music_room(1, headers.length);
  program.HEAPU8.set(headers, room);
  program._murkwen_music_append(1, headers.length);
  if (program._murkwen_music_read(1) !== 0 || !program._murkwen_music_resume(1)) {
    musicFailed = true;
    postMessage({ type: 'music-failed' });
  }
}

function handle(message) {
  if (message.type === 'picture') decodePicture(message);
  else if (message.type === 'music') decodeMusic(0, message.bytes, false);
  else if (message.type === 'music-end') decodeMusic(0, null, true);
  else if (message.type === 'music-jump') jumpMusic(message.headers, message.at);
  else if (message.type === 'music-jump-bytes') decodeMusic(1, message.bytes, false);
  else if (message.type === 'music-jump-end') decodeMusic(1, null, true);
}

onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'start') {
    program = await createDecoder({ wasmBinary: message.wasm });
    for (const early of waiting.splice(0)) handle(early);
    return;
  }
  if (program) handle(message);
  else waiting.push(message);
};
