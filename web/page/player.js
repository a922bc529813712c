// The page around the web player: has the program started with its media
// (loader.js), decodes the music into a Web Audio buffer, waits for a
// gesture (browsers allow sound only after one), then plays the show with
// the demo clock following the music's actual position.
//
// The state, for people and for tests, is document.body.dataset.state:
// ready, playing, ended, done (fixed-step mode finished) or error; while the
// music plays, document.body.dataset.musicMs is its position in ms;
// document.body.dataset.frames counts the new frames drawn; once a fixed-step
// run is done, document.body.dataset.doneAtMs is the demo time of the frame
// on the canvas. See the README's web player section for the fixed-step mode
// (?step=&seed=&until=) and the frame ceiling (?fps=).
// The prompt warns of the show's fast flashing and offers the gentle mode
// (?gentle=1, or the system's reduced motion); document.body.dataset.gentle
// is 1 when the next play is gentle.
'use strict';

(() => {
  const width = 640;
  const height = 480;

  const body = document.body;
  const canvas = document.getElementById('screen');
  const prompt = document.getElementById('prompt');
  const context = canvas.getContext('2d', { alpha: false });

  // Figures for the benchmark page and for anyone curious.
  // Milliseconds after navigation: media fetched, first frame shown, music decoded.
  const timings = (window.murkwenTimings = { picturesMs: null, firstFrameMs: null, readyMs: null });

  let program = null;      // the emscripten module
  let state = '';
  let musicBuffer = null;  // the decoded track
  let audio = null;        // AudioContext of the current play
  let source = null;       // the playing track
  let musicStart = 0;      // AudioContext time at which the track starts, seconds
  let demoTime = 0;        // last demo time handed to the program, ms
  let frames = 0;          // frames shown since the page opened
  let frameImage = null;   // ImageData over the program's frame bytes
  let fixedStep = null;    // { step, seed, until } in fixed-step mode
  let gentle = false;      // the next play is gentle
  let gentleWhy = '';      // why it is on at first: '', 'asked' (?gentle=1) or 'system' (reduced motion)
  let frameCeiling = null; // ?fps=: new frames a second at most in real time (0: none); null: the program's 60

  function setState(next) {
    state = next;
    body.dataset.state = next;
  }

  function showPrompt(text, isError) {
    prompt.textContent = text;
    prompt.classList.toggle('error', Boolean(isError));
    prompt.hidden = false;
  }

  function setGentle(on) {
    gentle = on;
    body.dataset.gentle = on ? '1' : '0';
  }

  // The prompt before a play: the warning, what starts the show, and the
  // gentle mode beside it, switched by its button or the g key.
  function showStartPrompt(lead) {
    prompt.replaceChildren();
    const line = (text, className) => {
      const p = document.createElement('p');
      p.textContent = text;
      if (className) p.className = className;
      prompt.append(p);
      return p;
    };
    line('Warning: this show contains fast flashing images, which can trigger seizures in people ' +
         'with photosensitive epilepsy. The gentle mode holds each picture for a quarter of a second instead.',
         'warning');
    line(lead);
    const button = document.createElement('button');
    button.id = 'gentle';
    const label = () => {
      button.textContent = gentle ? 'Gentle mode: on (no fast flashing)' : 'Gentle mode: off';
      button.setAttribute('aria-pressed', String(gentle));
    };
    label();
    button.addEventListener('click', (event) => {
      event.stopPropagation();  // switching is not starting
      setGentle(!gentle);
      label();
    });
    prompt.append(button);
    if (gentleWhy === 'system' && gentle) line('On because your system asks for reduced motion.', 'note');
    prompt.classList.remove('error');
    prompt.hidden = false;
    prompt.relabelGentle = label;
  }

  function fail(message) {
    if (state === 'error') return;
    if (program) program._murkwen_stop();
    stopMusic();
    showPrompt(message, true);
    setState('error');
  }

  window.addEventListener('error', (event) => {
    fail('The demo stopped: ' + (event.message || 'an error occurred') + '.');
  });
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason && event.reason.message ? event.reason.message : String(event.reason);
    event.preventDefault();
    fail('The demo stopped: ' + reason + '.');
  });

  // What the program calls back (Module.murkwenPage).
  const page = {
    demoTime() {
      const position = musicPosition();
      if (source && position >= 0 && position <= musicBuffer.duration * 1000)
        body.dataset.musicMs = String(Math.floor(position));
      // The clock follows the music and never runs backwards.
      demoTime = Math.max(demoTime, Math.floor(position));
      return demoTime;
    },
    present(pointer) {
      if (!frameImage || frameImage.data.buffer !== program.HEAPU8.buffer || frameImage.pointer !== pointer) {
        frameImage = new ImageData(new Uint8ClampedArray(program.HEAPU8.buffer, pointer, width * height * 4), width, height);
        frameImage.pointer = pointer;
      }
      context.putImageData(frameImage, 0, 0);
      ++frames;
      body.dataset.frames = String(frames);
      if (timings.firstFrameMs === null) timings.firstFrameMs = performance.now();
    },
    fixedDone(demoTime) {
      body.dataset.doneAtMs = String(demoTime);
      setState('done');
    },
  };

  // The music's position as heard, in ms: the output timestamp says which
  // context time is leaving the speakers at which page time.
  function musicPosition() {
    if (!audio) return 0;
    let now = audio.currentTime;
    const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
    if (stamp && stamp.contextTime > 0 && stamp.performanceTime > 0)
      now = stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
    return (now - musicStart) * 1000;
  }

  function stopMusic() {
    if (source) {
      source.onended = null;
      try { source.stop(); } catch (e) { /* never started */ }
      source = null;
    }
    if (audio) {
      audio.close().catch(() => {});
      audio = null;
    }
  }

  // Decodes the track piece by piece into an AudioBuffer, letting the page
  // breathe between pieces. Null when it is missing or cannot be decoded.
  async function decodeMusic() {
    if (!program._murkwen_music_open()) return null;
    const channels = program._murkwen_music_channels();
    const length = program._murkwen_music_length();
    const buffer = new AudioBuffer({ length, numberOfChannels: channels, sampleRate: program._murkwen_music_rate() });
    let filled = 0;
    let lastBreath = performance.now();
    for (;;) {
      const got = program._murkwen_music_read();
      if (got < 0) break;
      if (got === 0) break;
      for (let c = 0; c < channels; ++c) {
        const at = program._murkwen_music_samples(c) >> 2;
        buffer.copyToChannel(program.HEAPF32.subarray(at, at + got), c, filled);
      }
      filled += got;
      if (performance.now() - lastBreath > 30) {
        await new Promise((resolve) => setTimeout(resolve, 0));
        lastBreath = performance.now();
      }
    }
    program._murkwen_music_close();
    return filled === length ? buffer : null;
  }

  function start() {
    if (state !== 'ready' && state !== 'ended') return;
    stopMusic();
    audio = new AudioContext();
    source = audio.createBufferSource();
    source.buffer = musicBuffer;
    source.connect(audio.destination);
    // A short lead, so the first frames and the first note start together.
    musicStart = audio.currentTime + 0.05;
    source.start(musicStart);
    demoTime = 0;
    delete body.dataset.musicMs;
    // Seeded from the time of day, as the native demo: the eyes lie
    // elsewhere in every run.
    program._murkwen_set_gentle(gentle ? 1 : 0);
    program._murkwen_begin(Math.floor(Date.now() / 1000) >>> 0);
    prompt.hidden = true;
    setState('playing');
    program._murkwen_run_real_time();
  }

  function end() {
    if (state !== 'playing') return;
    program._murkwen_stop();
    stopMusic();
    setState('ended');
    showStartPrompt('The end. Click or press a key to play again.');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }

  function listen() {
    document.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
      // Enter or space on the gentle button switches it, and only that.
      if (event.target.id === 'gentle' && (event.key === 'Enter' || event.key === ' ')) return;
      if (event.key === 'Escape') end();
      else if (event.key === 'f' || event.key === 'F') toggleFullScreen();
      else if ((event.key === 'g' || event.key === 'G') && state !== 'playing') {
        setGentle(!gentle);
        if (prompt.relabelGentle) prompt.relabelGentle();
      } else start();
    });
    document.addEventListener('click', start);
    document.addEventListener('dblclick', toggleFullScreen);
  }

  // ?step=MS&seed=N&until=MS, or null for the real-time show; throws on a
  // value that is not a whole number in range.
  function readFixedStep() {
    const query = new URLSearchParams(location.search);
    if (!query.has('step')) return null;
    const number = (name, fallback, low, high) => {
      if (!query.has(name)) return fallback;
      const text = query.get(name);
      if (!/^\d+$/.test(text) || Number(text) < low || Number(text) > high)
        throw new Error(`?${name}= must be a whole number from ${low} to ${high}, not "${text}"`);
      return Number(text);
    };
    const latest = 2147483647;  // the show's demo time is 32 bits
    const run = {
      step: number('step', 0, 1, 60000),
      seed: number('seed', 1, 0, 4294967295),
      until: number('until', null, 0, latest),  // null: where the script's last scene begins
    };
    // The run ends on the first frame at or after `until`, which must lie within that time.
    if (run.until !== null && Math.ceil(run.until / run.step) * run.step > latest) {
      const last = Math.floor(latest / run.step) * run.step;
      throw new Error(`?until=${run.until} lies past the last frame ?step=${run.step} reaches (${last} ms), ` +
        `and the frame after it past the latest demo time (${latest} ms)`);
    }
    return run;
  }

  // ?fps=N, or null when absent; throws on a value out of range.
  function readFrameCeiling() {
    const query = new URLSearchParams(location.search);
    if (!query.has('fps')) return null;
    const text = query.get('fps');
    if (!/^\d{1,4}$/.test(text) || Number(text) > 1000)
      throw new Error(`?fps= must be a whole number from 0 (no limit) to 1000, not "${text}"`);
    return Number(text);
  }

  // ?gentle=1 or ?gentle=0; without it, the system's reduced-motion setting.
  function readGentle() {
    const query = new URLSearchParams(location.search);
    if (query.has('gentle')) {
      const text = query.get('gentle');
      if (text !== '0' && text !== '1') throw new Error(`?gentle= must be 0 or 1, not "${text}"`);
      gentleWhy = text === '1' ? 'asked' : '';
      return text === '1';
    }
    const reduced = Boolean(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    gentleWhy = reduced ? 'system' : '';
    return reduced;
  }

  async function main() {
    try {
      fixedStep = readFixedStep();
      frameCeiling = readFrameCeiling();
      setGentle(readGentle());
    } catch (error) {
      fail('Cannot start: ' + error.message + '.');
      return;
    }
    const loaded = await window.murkwenLoad(page, { withMusic: !fixedStep });
    program = loaded.program;
    timings.picturesMs = performance.now();
    // For tests and tools: which scene a demo time falls in.
    window.murkwenSceneAt = (time) => program._murkwen_scene_at(time);

    if (fixedStep) {
      if (fixedStep.until === null) fixedStep.until = program._murkwen_last_scene_start();
      program._murkwen_set_gentle(gentle ? 1 : 0);
      program._murkwen_begin(fixedStep.seed);
      setState('playing');
      if (!program._murkwen_run_fixed_step(fixedStep.step, fixedStep.until))
        fail(`Cannot start: ?until=${fixedStep.until} cannot be reached in steps of ${fixedStep.step} ms.`);
      return;
    }

    if (frameCeiling !== null) program._murkwen_set_frame_ceiling(frameCeiling);
    // The opening frame under the prompt while the music is decoded.
    program._murkwen_begin(0);
    page.present(program._murkwen_draw(0));
    await loaded.music;
    musicBuffer = await decodeMusic();
    if (!musicBuffer) {
      const file = 'Media/' + program.UTF8ToString(program._murkwen_music_file());
      fail(`The music (${file}) is missing or cannot be decoded, so the demo cannot play.`);
      return;
    }
    timings.readyMs = performance.now();
    listen();
    showStartPrompt('Click or press a key to start. Escape ends, f toggles full screen, g the gentle mode.');
    setState('ready');
  }

  main().catch((error) => fail('The demo could not start: ' + (error && error.message ? error.message : error) + '.'));
})();
