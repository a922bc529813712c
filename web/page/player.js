// The page around the web player: has the program started with what the
// first scenes need (loader.js), shows how much of that has arrived, plays
// the music's pieces as the decoding worker delivers them, lets the viewer
// start once the first seconds are there (browsers allow sound only after a
// gesture), then plays the show with the demo clock following the music's
// actual position, while the rest arrives in the order the show needs it.
// Should the network fall behind (a picture or the music not in by the time
// the show needs it), picture and music hold together, the page says it is
// waiting for the network, and both go on once enough is in.
//
// The state, for people and for tests, is document.body.dataset.state:
// loading (from the first paint: the page's markup says so), ready, playing,
// waiting (for the network), ended, done (fixed-step mode finished) or
// error; while the music plays,
// document.body.dataset.musicMs is its position in ms;
// document.body.dataset.frames counts the new frames drawn;
// document.body.dataset.loaded is `all` once every file has arrived; once a fixed-step
// run is done, document.body.dataset.doneAtMs is the demo time of the frame
// on the canvas. See the README's web player section for the fixed-step mode
// (?step=&seed=&until=) and the frame ceiling (?fps=).
// The prompt warns of the show's fast flashing and offers the gentle mode
// beside it (?gentle=1, or the system's reduced motion);
// document.body.dataset.gentle is 1 when the next play is gentle.
'use strict';

(() => {
  const width = 640;
  const height = 480;

  const body = document.body;
  const canvas = document.getElementById('screen');
  const prompt = document.getElementById('prompt');
  const message = document.getElementById('message');
  const startButton = document.getElementById('start');
  const progress = document.getElementById('progress');
  const progressText = document.getElementById('progress-text');
  const controls = document.getElementById('controls');
  const gentleChoice = document.getElementById('gentle-choice');
  const gentleButton = document.getElementById('gentle');
  const gentleWhy = document.getElementById('gentle-why');
  const context = canvas.getContext('2d', { alpha: false });

  // Figures for the benchmark page and for anyone curious.
  // Milliseconds after navigation: media fetched, first frame shown, music decoded.
  const timings = (window.murkwenTimings = { picturesMs: null, firstFrameMs: null, readyMs: null });

  // The music starts once this much is decoded.
  const musicLeadSeconds = 2;
  // While playing, the page holds (waits for the network) when the music
  // decoded or the pictures in reach less than this far past the music's
  // position, ms, and goes on once they reach `resumeAheadMs` past it.
  const holdAheadMs = 400;
  const resumeAheadMs = 3000;
  // A tap's control bar stays this long after the last touch of it, ms.
  const controlsShownMs = 3000;

  let program = null;      // the emscripten module
  let loader = null;       // what loader.js resolved to
  let state = body.dataset.state;  // 'loading' from the page's markup
  let audio = null;        // AudioContext of the current play
  let sources = [];        // the current play's scheduled pieces of music
  let musicStart = 0;      // AudioContext time at which the track starts, seconds
  let startedAt = 0;       // page time of the last start, ms
  let ownExits = 0;        // exits from full screen the page asked for, their events still to come
  let controlsTimer = 0;
  let demoTime = 0;        // last demo time handed to the program, ms
  let frames = 0;          // frames shown since the page opened
  let frameImage = null;   // ImageData over the program's frame bytes
  let fixedStep = null;    // { step, seed, until } in fixed-step mode
  let frameCeiling = null; // ?fps=: new frames a second at most in real time (0: none); null: the program's 60
  let gentle = false;      // the next play is gentle
  let gentleBySystem = false;  // on at first because the system asks for reduced motion

  function setGentle(on) {
    gentle = on;
    body.dataset.gentle = on ? '1' : '0';
    gentleButton.textContent = on ? 'Gentle mode: on (no fast flashing)' : 'Gentle mode: off';
    gentleButton.setAttribute('aria-pressed', String(on));
    gentleWhy.hidden = !(on && gentleBySystem);
  }

  function setState(next) {
    state = next;
    body.dataset.state = next;
  }

  // The prompt's message (a live region), with the start button when
  // `button` names its label.
  function showPrompt(text, isError, button) {
    message.textContent = text;
    prompt.classList.toggle('error', Boolean(isError));
    gentleChoice.hidden = Boolean(isError);
    progress.hidden = progressText.hidden = true;
    startButton.hidden = !button;
    if (button) startButton.textContent = button;
    prompt.hidden = false;
    if (button) startButton.focus({ preventScroll: true });
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  // Bytes so far of the total, drawn at most once a frame.
  let progressShown = false;
  const progressNow = { received: 0, total: 0 };
  function showProgress(received, total) {
    progressNow.received = received;
    progressNow.total = total;
    if (progressShown) return;
    progressShown = true;
    requestAnimationFrame(() => {
      progressShown = false;
      if (state !== 'loading' && state !== 'waiting') return;
      const { received: r, total: t } = progressNow;
      if (t > 0) {
        progress.max = t;
        progress.value = Math.min(r, t);
        progressText.textContent = `${megabytes(r)} of ${megabytes(t)}`;
      } else {
        progress.removeAttribute('value');
        progressText.textContent = megabytes(r);
      }
    });
  }

  function fail(text) {
    if (state === 'error') return;
    if (program) program._murkwen_stop();
    stopMusic();
    hideControls();
    setState('error');
    showPrompt(text, true);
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
    // Whether the frame loop should draw nothing now (waiting for the network).
    holding() {
      return holdForNetwork();
    },
    demoTime() {
      const position = musicPosition();
      if (sources.length && position >= 0 && position <= (music.frames / music.rate) * 1000)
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
  // Never past the context's own time: a stamp taken before a suspension
  // would carry the position on through it.
  function musicPosition() {
    if (!audio) return 0;
    let now = audio.currentTime;
    const stamp = audio.state === 'running' && audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
    if (stamp && stamp.contextTime > 0 && stamp.performanceTime > 0)
      now = Math.min(now, stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000);
    return (now - musicStart) * 1000;
  }

  function stopMusic() {
    for (const source of sources) {
      try { source.stop(); } catch (e) { /* never started */ }
    }
    sources = [];
    if (audio) {
      audio.close().catch(() => {});
      audio = null;
    }
  }

  // The music, decoded piece by piece by the decoding worker as its bytes
  // arrive: each piece an AudioBuffer, played back to back at their sample
  // positions.
  const music = {
    ended: false,       // every sample decoded
    pieces: [],         // { buffer, frame }: decoded pieces and where each starts, in sample frames
    frames: 0,          // sample frames decoded
    rate: 0,            // samples per second
  };

  function takeMusic({ rate, pieces, ended }) {
    if (state === 'error') return;
    music.rate = rate;
    for (const { frames, channels } of pieces) {
      const buffer = new AudioBuffer({ length: frames, numberOfChannels: channels.length, sampleRate: rate });
      channels.forEach((samples, c) => buffer.copyToChannel(samples, c));
      const piece = { buffer, frame: music.frames };
      music.pieces.push(piece);
      music.frames += frames;
      if (audio && (state === 'playing' || state === 'waiting')) schedule(piece);
    }
    music.ended = ended;
    maybeReady();
  }

  function musicFailed() {
    const file = 'Media/' + program.UTF8ToString(program._murkwen_music_file());
    fail(`The music (${file}) is missing or cannot be decoded, so the demo cannot play.`);
  }

  // Decoded music past the position `ms`, in ms (endless once all is decoded).
  function musicAhead(ms) {
    if (music.ended) return Infinity;
    return music.rate ? (music.frames / music.rate) * 1000 - ms : 0;
  }

  // Whether the show may go on from demo time `ms` for `aheadMs` more: the
  // music decoded and the pictures in that far.
  function inReach(ms, aheadMs) {
    return musicAhead(ms) >= aheadMs && loader.arrivedBy(ms + aheadMs);
  }

  // The waiting hold: entered when the show is about to run out of music or
  // reach a picture not yet in, left when enough is in again. The music's
  // context is suspended meanwhile, so its position, and the picture that
  // follows it, stand still.
  function holdForNetwork() {
    if (!audio || !loader) return false;
    const position = Math.max(demoTime, musicPosition());
    if (state === 'playing' && !inReach(position, holdAheadMs)) {
      loader.need(position);
      audio.suspend();
      setState('waiting');
      showPrompt('Waiting for the network…', false);
      progress.hidden = progressText.hidden = false;
      gentleChoice.hidden = true;
      waitingFrom = position;
    } else if (state === 'waiting' && inReach(waitingFrom, resumeAheadMs)) {
      audio.resume();
      prompt.hidden = true;
      setState('playing');
    }
    return state === 'waiting';
  }
  let waitingFrom = 0;  // the demo time the hold began at, ms

  // Whether the viewer may start: the first seconds of music are decoded.
  function enoughMusic() {
    return music.ended || (music.rate > 0 && music.frames / music.rate >= musicLeadSeconds);
  }

  let picturesIn = false;
  function maybeReady() {
    if (state !== 'loading' || !picturesIn || !enoughMusic()) return;
    timings.readyMs = performance.now();
    setState('ready');
    showPrompt('Click, tap, Enter or Space to start. Escape ends, f toggles full screen.', false, 'Start');
  }

  // Plays `piece` at its place in the track. A piece that arrives too late
  // (the download fell behind) moves the whole track later: the picture,
  // which follows the music, holds still until the music goes on.
  function schedule(piece) {
    let when = musicStart + piece.frame / music.rate;
    const earliest = audio.currentTime + 0.02;
    if (when < earliest) {
      musicStart += earliest + 0.1 - when;
      when = musicStart + piece.frame / music.rate;
    }
    const source = audio.createBufferSource();
    source.buffer = piece.buffer;
    source.connect(audio.destination);
    source.start(when);
    source.onended = () => {
      const i = sources.indexOf(source);
      if (i >= 0) sources.splice(i, 1);
    };
    sources.push(source);
  }

  function start() {
    if (state !== 'ready' && state !== 'ended') return;
    stopMusic();
    // At the track's own rate, so pieces join sample for sample, unresampled.
    try {
      audio = new AudioContext({ sampleRate: music.rate });
    } catch (e) {
      audio = new AudioContext();
    }
    // A short lead, so the first frames and the first note start together.
    musicStart = audio.currentTime + 0.05;
    for (const piece of music.pieces) schedule(piece);
    startedAt = performance.now();
    demoTime = 0;
    delete body.dataset.musicMs;
    // Seeded from the time of day, as the native demo: the eyes lie
    // elsewhere in every run.
    program._murkwen_set_gentle(gentle ? 1 : 0);
    program._murkwen_begin(Math.floor(Date.now() / 1000) >>> 0);
    prompt.hidden = true;
    hideControls();
    setState('playing');
    program._murkwen_run_real_time();
  }

  function end() {
    if (state !== 'playing' && state !== 'waiting') return;
    program._murkwen_stop();
    stopMusic();
    hideControls();
    setState('ended');
    showPrompt('The end. Click, tap, Enter or Space to play again.', false, 'Play again');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      ++ownExits;
      document.exitFullscreen().catch(() => { --ownExits; });
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // The control bar a tap or click brings up while the show plays; it fades
  // out by itself.
  function showControls() {
    controls.hidden = false;
    requestAnimationFrame(() => controls.classList.add('shown'));
    clearTimeout(controlsTimer);
    controlsTimer = setTimeout(() => {
      controls.classList.remove('shown');
      // Faded out, the buttons are gone too: no tap lands on an unseen one.
      controlsTimer = setTimeout(() => { controls.hidden = true; }, 700);
    }, controlsShownMs);
  }

  function hideControls() {
    clearTimeout(controlsTimer);
    controls.classList.remove('shown');
    controls.hidden = true;
  }

  function listen() {
    document.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
      // Enter or Space on the gentle button switches it, and only that.
      if (event.target === gentleButton && (event.key === 'Enter' || event.key === ' ')) return;
      if (event.key === 'Escape') {
        end();
        if (document.fullscreenElement) toggleFullScreen();
      } else if (event.key === 'f' || event.key === 'F') {
        toggleFullScreen();
      } else if ((event.key === 'g' || event.key === 'G') && state !== 'playing') {
        setGentle(!gentle);
      } else if ((event.key === 'Enter' || event.key === ' ') && (state === 'ready' || state === 'ended')) {
        // Not the button's own activation too: one start.
        event.preventDefault();
        start();
      }
    });
    // The browser takes the first Escape in full screen for itself, and the
    // page only sees full screen end: that ends the show too, unless the
    // page itself asked to leave. (Counted, not flagged: the event of a
    // leave can come after the next request to enter.)
    document.addEventListener('fullscreenchange', () => {
      if (document.fullscreenElement) return;
      if (ownExits > 0) --ownExits;
      else end();
    });
    document.addEventListener('click', (event) => {
      if (controls.contains(event.target)) return;  // the bar's buttons do their own
      if (state === 'ready' || state === 'ended') start();
      // The click that started the show is not also a tap on the show.
      else if (state === 'playing' && performance.now() - startedAt > 400) showControls();
    });
    document.addEventListener('dblclick', toggleFullScreen);
    gentleButton.addEventListener('click', (event) => {
      event.stopPropagation();  // switching is not starting
      setGentle(!gentle);
    });
    controls.addEventListener('pointermove', showControls);
    document.getElementById('stop').addEventListener('click', end);
    document.getElementById('full-screen').addEventListener('click', () => {
      toggleFullScreen();
      showControls();
    });
    document.getElementById('again').addEventListener('click', () => {
      end();
      start();
    });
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
    gentleBySystem = false;
    if (query.has('gentle')) {
      const text = query.get('gentle');
      if (text !== '0' && text !== '1') throw new Error(`?gentle= must be 0 or 1, not "${text}"`);
      return text === '1';
    }
    gentleBySystem = Boolean(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    return gentleBySystem;
  }

  async function main() {
    // Browsers keep a page opened from a file from fetching its program
    // and media: say how to serve it instead.
    if (location.protocol === 'file:') {
      fail('This page plays only when served over HTTP: in its folder, run python3 -m http.server 8000 ' +
        'and open http://127.0.0.1:8000/ (from the source tree, ./build.sh web does both).');
      return;
    }
    try {
      fixedStep = readFixedStep();
      frameCeiling = readFrameCeiling();
      setGentle(readGentle());
    } catch (error) {
      fail('Cannot start: ' + error.message + '.');
      return;
    }
    loader = await window.murkwenLoad(page, {
      withMusic: !fixedStep,
      everything: Boolean(fixedStep),
      onProgress: showProgress,
      onMusic: takeMusic,
      onMusicFailed: () => musicFailed(),
    });
    program = loader.program;
    timings.picturesMs = performance.now();
    loader.all.then((whole) => { if (whole) body.dataset.loaded = 'all'; });
    // For tests and tools: which scene a demo time falls in.
    window.murkwenSceneAt = (time) => program._murkwen_scene_at(time);

    if (fixedStep) {
      if (fixedStep.until === null) fixedStep.until = program._murkwen_last_scene_start();
      program._murkwen_set_gentle(gentle ? 1 : 0);
      program._murkwen_begin(fixedStep.seed);
      setState('playing');
      prompt.hidden = true;
      if (!program._murkwen_run_fixed_step(fixedStep.step, fixedStep.until))
        fail(`Cannot start: ?until=${fixedStep.until} cannot be reached in steps of ${fixedStep.step} ms.`);
      return;
    }

    if (frameCeiling !== null) program._murkwen_set_frame_ceiling(frameCeiling);
    // The opening frame under the prompt while the music comes in.
    program._murkwen_begin(0);
    page.present(program._murkwen_draw(0));
    listen();
    picturesIn = true;
    maybeReady();
  }

  main().catch((error) => fail('The demo could not start: ' + (error && error.message ? error.message : error) + '.'));
})();
