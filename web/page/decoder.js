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
// To the page:
//   { type: 'picture', name, width, height, channels, pixels }  (pixels null: undecodable)
//   { type: 'music', rate, pieces: [{ frames, channels: [Float32Array...] }], ended }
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

let musicFailed = false;
function decodeMusic(bytes, finished) {
  if (musicFailed) return;
  if (bytes) {
    // The room first: making it may grow the memory, which replaces HEAPU8.
    const room = program._murkwen_music_room(bytes.length);
    program.HEAPU8.set(bytes, room);
    program._murkwen_music_append(bytes.length);
  }
  if (finished) program._murkwen_music_finish();
  let pieces = [];
  let transfer = [];
  let frames = 0;
  const send = (ended) => {
    if (pieces.length || ended) postMessage({ type: 'music', rate: program._murkwen_music_rate(), pieces, ended }, transfer);
    pieces = [];
    transfer = [];
    frames = 0;
  };
  for (let got; (got = program._murkwen_music_read()) !== 0;) {
    if (got < 0) {
      musicFailed = true;
      postMessage({ type: 'music-failed' });
      return;
    }
    const channels = [];
    for (let c = 0; c < program._murkwen_music_channels(); ++c) {
      const at = program._murkwen_music_samples(c) >> 2;
      const samples = program.HEAPF32.slice(at, at + got);
      channels.push(samples);
      transfer.push(samples.buffer);
    }
    pieces.push({ frames: got, channels });
    // The page has each half second as soon as it is decoded: the start
    // waits for the music's first seconds, not for all the bytes at hand.
    frames += got;
    if (frames * 2 >= program._murkwen_music_rate()) send(false);
  }
  send(Boolean(program._murkwen_music_ended()));
}

function handle(message) {
  if (message.type === 'picture') decodePicture(message);
  else if (message.type === 'music') decodeMusic(message.bytes, false);
  else if (message.type === 'music-end') decodeMusic(null, true);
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
