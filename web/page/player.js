// The page around the web player: has the program started with what the
// first scenes need (loader.js), shows how much of that has arrived, plays
// the music's pieces as the decoding worker delivers them, lets the viewer
// start once the first seconds are there (browsers allow sound only after a
// gesture), then plays the show with the demo clock following the music's
// actual position, while the rest arrives in the order the show needs it.
// Should the network fall behind (a picture or the music not in by the time
// the show, or a jump, needs it), picture and music hold together
// ('waiting': the page says it waits for the network) and go on once enough
// is in.
//
// The page owns the animation frame: each one makes one call into the
// program, murkwen_frame(now, showTime), which returns a new frame or
// nothing (the frame pacer's choice). The fixed-step mode is a loop over the
// same call. What the page needs to know of the show (its size, the music's
// end, the loop moment, the scenes and their titles, the limits) comes once
// from the program (murkwen_facts).
//
// The state, for people and for tests, is document.body.dataset.state:
//   loading  from the first paint (the page's markup says so)
//   ready    waiting for the viewer's start
//   playing  picture and music running
//   paused   held by the viewer (Space, the bar, the media keys)
//   waiting  held until more of the music or the pictures have arrived (the network)
//   ended    after Stop or Escape (the picture still), or once the music has
//            ended (the closing beams run on behind the end prompt)
//   done     a fixed-step run finished
//   error    the page says why
// Paused and waiting are one mechanism, holds: picture and music stop and go
// on together; the state names the hold (the viewer's wins).
// document.body.dataset.showMs is the demo time of the frame on the canvas
// (whole ms); while the music plays, dataset.musicMs is its position;
// dataset.frames counts the new frames drawn; dataset.loaded is `all` once
// every file has arrived; dataset.loops the plays a loop has begun again;
// dataset.fullScreen is `changing` while the page's own full-screen
// requests run (a quick f f f takes several); once a fixed-step run is
// done, dataset.doneAtMs is the demo time of the frame on the canvas. See
// the README's web player section for the links to a moment (#t=,
// #scene=), ?loop=, the fixed-step mode (?step=&seed=&until=) and the
// frame ceiling (?fps=).
// The prompt warns of the show's fast flashing and offers the gentle mode
// beside it (?gentle=1, or the system's reduced motion);
// document.body.dataset.gentle is 1 when the show is (or the next play will
// be) gentle.
'use strict';

(() => {
  const body = document.body;
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const prompt = byId('prompt');
  const message = byId('message');
  const lengthText = byId('length');
  const keysText = byId('keys');
  const startButton = byId('start');
  const startGentleButton = byId('start-gentle');
  const endLoopButton = byId('end-loop');
  const endCloseButton = byId('end-close');
  const progress = byId('progress');
  const progressText = byId('progress-text');
  const controls = byId('controls');
  const gentleChoice = byId('gentle-choice');
  const gentleWhy = byId('gentle-why');
  const pauseButton = byId('pause');
  const sceneList = byId('scene');
  const elapsedText = byId('elapsed');
  const muteButton = byId('mute');
  const loopButton = byId('loop');
  const gentleButton = byId('gentle');
  const fullScreenButton = byId('full-screen');
  const copiedText = byId('copied');
  const seekSlider = byId('seek');
  const seekMarks = byId('seek-marks');
  const seekPreview = byId('seek-preview');
  const seekPlayed = byId('seek-played');
  const lengthLabel = byId('length-text');
  const volumeSlider = byId('volume');
  const resumeButton = byId('resume');
  const startOverButton = byId('start-over');
  const notice = byId('notice');
  const askFlashing = byId('ask-flashing');
  const helpBox = byId('help');
  const transcript = byId('transcript');
  const storyNow = byId('story-now');
  const sceneNow = byId('scene-now');
  const context = canvas.getContext('2d', { alpha: false });

  // Figures for the benchmark page, the tests and anyone curious, in ms
  // after navigation: media fetched, first frame shown, music decoded; and
  // how long the last jump took from its request to its first frame, ms.
  const timings = (window.murkwenTimings = { picturesMs: null, firstFrameMs: null, readyMs: null, lastJumpMs: null });

  // The music starts once this much is decoded.
  const musicLeadSeconds = 2;
  // While playing, the show holds for the network when the music decoded or
  // the pictures in reach less than this far past the show's time, ms, and
  // goes on once they reach `resumeAheadMs` past it.
  const holdAheadMs = 400;
  const resumeAheadMs = 3000;
  // A tap's control bar stays this long after the last touch of it, ms.
  const controlsShownMs = 3000;
  // The music starts this long after the call that schedules it, s: the
  // first frames and the first note start together.
  const scheduleLead = 0.05;
  // Page Up goes back to the start of the scene playing when more than this
  // is played of it, else to the scene before, ms.
  const backToSceneStartMs = 3000;
  // What a key's effect says stays up this long, ms.
  const noticeMs = 1500;
  // After the music, without a loop, the closing beams run on behind the end
  // prompt this long (or until the page is hidden), ms: then the picture
  // stands still and the page draws nothing.
  const beamsAfterEndMs = 60000;

  let program = null;      // the emscripten module
  let loader = null;       // what loader.js resolved to
  let facts = null;        // the show's figures, from the program (murkwen_facts)
  let state = body.dataset.state;  // 'loading' from the page's markup
  let audio = null;        // AudioContext of the current play
  let output = null;       // its gain node, which mutes
  let sources = [];        // the current play's scheduled pieces of music
  let musicStart = 0;      // AudioContext time at which the track's start plays (or would have), seconds
  let startedAt = 0;       // page time of the last start, ms
  let controlsTimer = 0;
  let demoTime = 0;        // demo time of the frame last asked for, ms
  let frames = 0;          // frames shown since the page opened
  let frameImage = null;   // ImageData over the program's frame bytes
  let animation = 0;       // the pending animation frame's id, 0 when none
  let running = false;     // frames are being drawn (playing, or the beams behind the end prompt)
  let finished = false;    // the music has ended this play (the end prompt is or was up)
  let loops = 0;           // plays a loop has begun again
  let holds = new Set();   // what holds the show still: 'viewer', 'network'
  let jumpAsked = null;    // page time a jump was asked for, until its first frame
  let fixedStep = null;    // { step, seed, until, next, loopStartMs } in fixed-step mode
  let frameCeiling = null; // ?fps=: new frames a second at most in real time (0: none); null: the program's 60
  let gentle = false;      // the show is, or the next play will be, gentle
  let gentleReason = '';   // why the gentle mode is on without the viewer's choice: 'system', 'loop', 'autoplay' or ''
  let flashingChosen = false;  // the viewer chose the flashing show (?gentle=0, the Start button, the switch asked about)
  let flashingConfirmed = false;  // the switch to the flashing show mid-show was asked about and confirmed
  let resumeAt = null;     // where Stop or Escape left the show, ms; null: nowhere to resume
  let volume = 100;        // per cent, remembered in the browser
  let finishedAt = 0;      // page time at which the music ended, ms
  let autoplay = false;    // ?autoplay=1: start as soon as the browser allows sound
  let seekDragging = false;  // the viewer holds the seek bar's thumb
  let loop = false;        // start again from the eyes after the closing tail
  let muted = false;
  let linkMoment = null;   // where #t= or #scene= asks the next start to begin, ms; null: the eyes
  let fullScreenWanted = false;  // the page's own intent, not the browser's momentary state
  let fullScreenChanging = Promise.resolve();  // the page's requests, one after another
  let fullScreenRequests = 0;  // the page's requests asked for and not yet finished
  let wakeLock = null;
  const touch = Boolean(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);

  function setState(next) {
    state = next;
    body.dataset.state = next;
    body.classList.toggle('running', running);
    updateWakeLock();
    updateMediaSession();
  }

  // Why the gentle mode is on when the viewer did not choose it.
  const gentleReasons = {
    system: 'The gentle version is chosen because your system asks for reduced motion.',
    loop: 'The gentle version is chosen because the show loops: people who come in later never chose the flashing.',
    autoplay: 'The gentle version is chosen because the show starts by itself.',
  };

  // `reason`: why the page turns it on without the viewer (gentleReasons); '' for the viewer's own switch.
  function setGentle(on, reason = '') {
    gentle = on;
    gentleReason = on ? reason : '';
    body.dataset.gentle = on ? '1' : '0';
    gentleButton.setAttribute('aria-pressed', String(on));
    gentleWhy.textContent = gentleReasons[gentleReason] || '';
    gentleWhy.hidden = !gentleWhy.textContent;
    if (program) program._murkwen_set_gentle(on ? 1 : 0);
    // The default start, listed and focused first, is the mode chosen.
    const first = on ? startGentleButton : startButton;
    if (startButton.parentNode.firstElementChild !== first) startButton.parentNode.insertBefore(first, startButton.parentNode.firstElementChild);
    if ((state === 'ready' || (state === 'ended' && !running)) && !prompt.hidden) first.focus({ preventScroll: true });
  }

  // The prompt's message (a live region) with the buttons named.
  function showPrompt(text, { isError = false, buttons = [], about = false } = {}) {
    message.textContent = text;
    prompt.classList.toggle('error', isError);
    byId('name').hidden = byId('about').hidden = !about;
    gentleChoice.hidden = isError || !buttons.includes('start');
    progress.hidden = progressText.hidden = true;
    keysText.hidden = isError || !buttons.length;
    const all = { resume: resumeButton, over: startOverButton, start: startButton, 'start-gentle': startGentleButton,
      loop: endLoopButton, close: endCloseButton };
    for (const [name, button] of Object.entries(all)) button.hidden = !buttons.includes(name);
    if (buttons.includes('start')) startGentleButton.hidden = false;
    prompt.hidden = false;
    const first = buttons.includes('resume') ? resumeButton
      : buttons.includes('start') ? (gentle ? startGentleButton : startButton) : all[buttons[0]];
    if (first) first.focus({ preventScroll: true });
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  // 83.2 s as "1:23".
  function clock(ms) {
    const s = Math.max(0, Math.floor(ms / 1000));
    return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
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
    stopFrames();
    stopMusic();
    hideControls();
    running = false;
    setState('error');
    showPrompt(text, { isError: true });
  }

  window.addEventListener('error', (event) => {
    fail('The demo stopped: ' + (event.message || 'an error occurred') + '.');
  });
  window.addEventListener('unhandledrejection', (event) => {
    const reason = event.reason && event.reason.message ? event.reason.message : String(event.reason);
    event.preventDefault();
    fail('The demo stopped: ' + reason + '.');
  });

  // Puts the program's frame bytes on the canvas.
  function present(pointer, showMs) {
    if (!frameImage || frameImage.data.buffer !== program.HEAPU8.buffer || frameImage.pointer !== pointer) {
      frameImage = new ImageData(new Uint8ClampedArray(program.HEAPU8.buffer, pointer, facts.width * facts.height * 4),
        facts.width, facts.height);
      frameImage.pointer = pointer;
    }
    context.putImageData(frameImage, 0, 0);
    ++frames;
    body.dataset.frames = String(frames);
    body.dataset.showMs = String(Math.floor(showMs));
    if (timings.firstFrameMs === null) timings.firstFrameMs = performance.now();
    if (jumpAsked !== null) {
      timings.lastJumpMs = performance.now() - jumpAsked;
      jumpAsked = null;
    }
  }

  // ---- The music ----------------------------------------------------------

  // The music's position as heard, in ms: the output timestamp says which
  // context time is leaving the speakers at which page time. Never ahead of
  // the context's own time: a stamp taken before a pause would run on.
  function musicPosition() {
    if (!audio) return 0;
    let now = audio.currentTime;
    const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
    if (stamp && stamp.contextTime > 0 && stamp.performanceTime > 0)
      now = Math.min(now, stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000);
    return (now - musicStart) * 1000;
  }

  function stopSources() {
    for (const source of sources) {
      try { source.stop(); } catch (e) { /* never started */ }
      source.disconnect();
    }
    sources = [];
  }

  function stopMusic() {
    stopSources();
    if (audio) {
      audio.close().catch(() => {});
      audio = null;
      output = null;
    }
    delete body.dataset.musicMs;
  }

  // The music, decoded piece by piece by the decoding worker as its bytes
  // arrive: each piece an AudioBuffer, played back to back at their sample
  // positions. A link's moment is decoded first, the track before it after.
  const music = {
    ended: false,       // every sample decoded
    pieces: [],         // { buffer, frame }: decoded pieces and where each starts, in sample frames
    spans: [],          // [from, to): the sample frames decoded, in order, apart
    endFrame: -1,       // the track's length in sample frames, once its last piece is in
    rate: 0,            // samples per second
  };

  // The end of the decoded span that holds sample frame `frame`; -1 when none does.
  function decodedTo(frame) {
    const span = music.spans.find(([from, to]) => from <= frame && frame < to);
    return span ? span[1] : -1;
  }

  function takeMusic({ rate, pieces, ended, trackEnded }) {
    if (state === 'error') return;
    music.rate = rate;
    for (const { frame, frames: length, channels } of pieces) {
      const buffer = new AudioBuffer({ length, numberOfChannels: channels.length, sampleRate: rate });
      channels.forEach((samples, c) => buffer.copyToChannel(samples, c));
      const piece = { buffer, frame };
      music.pieces.push(piece);
      const spans = [...music.spans, [frame, frame + length]].sort((a, b) => a[0] - b[0]);
      music.spans = spans.reduce((merged, span) => {
        const last = merged[merged.length - 1];
        if (last && span[0] <= last[1]) last[1] = Math.max(last[1], span[1]);
        else merged.push([...span]);
        return merged;
      }, []);
      if (audio) schedule(piece);
    }
    if (trackEnded && music.endFrame < 0) music.endFrame = Math.max(0, ...music.spans.map(([, to]) => to));
    music.ended = ended;
    maybeReady();
    mayGoOn();
  }

  // `file`: the music's name on the site, as the loader has it (from the
  // page's table of files, or from the program's own list).
  function musicFailed(file) {
    fail(`The music (${file}) is missing or cannot be decoded, so the demo cannot play.`);
  }

  // Decoded music past demo time `ms`, in ms (endless once all is decoded).
  function musicAhead(ms) {
    if (music.ended) return Infinity;
    if (!music.rate) return 0;
    const to = decodedTo(Math.floor((ms / 1000) * music.rate));
    if (to < 0) return 0;
    return to === music.endFrame ? Infinity : (to / music.rate) * 1000 - ms;
  }

  // Whether the show may run from demo time `ms` for `aheadMs` more: the
  // music decoded and the pictures in that far.
  function inReach(ms, aheadMs) {
    return musicAhead(ms) >= aheadMs && loader.arrivedBy(ms + aheadMs);
  }

  // The network's hold: taken before the show runs out of music or reaches
  // a picture not yet in (the loader then fetches what that moment needs
  // first), let go once enough is in again.
  let waitingFrom = 0;  // the demo time the network's hold began at, ms
  function holdForNetwork(showMs) {
    if (holds.has('network') || inReach(showMs, holdAheadMs)) return false;
    waitingFrom = showMs;
    loader.need(showMs);
    hold('network', true);
    if (state === 'waiting') {
      showPrompt('Waiting for the network…');
      progress.hidden = progressText.hidden = false;
      showProgress(loader.received, loader.total);
    }
    return true;
  }

  // Called as music and pictures arrive.
  function mayGoOn() {
    if (!holds.has('network') || !inReach(waitingFrom, resumeAheadMs)) return;
    if (state === 'waiting') prompt.hidden = true;
    hold('network', false);
  }

  // Whether the viewer may start: the first seconds of music are decoded
  // (from the link's moment, with its pictures, when a link asks for one).
  function enoughMusic() {
    const from = linkMoment || 0;
    return inReach(from, Math.min(musicLeadSeconds * 1000, facts.musicEnd - from));
  }

  let picturesIn = false;
  function maybeReady() {
    if (state !== 'loading' || !picturesIn || !enoughMusic()) return;
    // The opening frame under the prompt (the link's moment, now its pictures are in).
    program._murkwen_begin(0, linkMoment || 0, 1);
    present(program._murkwen_frame(0, linkMoment || 0), linkMoment || 0);
    showElapsed(linkMoment || 0);
    setState('ready');
    const from = linkMoment ? ` It starts at ${clock(linkMoment)}, as the link asks.` : linkNote ? ' ' + linkNote : '';
    showPrompt((touch ? 'Tap Start to begin.' : 'Click, tap, Enter or Space to start.') + from,
      { buttons: ['start'], about: true });
    // Ready for the viewer: the opening frame and the prompt are up.
    timings.readyMs = performance.now();
    if (autoplay) startIfAllowed();
  }

  // ?autoplay=1: starts at once where the browser lets a page play sound
  // without a gesture (a kiosk's policy, chromium --autoplay-policy=
  // no-user-gesture-required); elsewhere the prompt stays. Nobody chose the
  // flashing show there: gentle, unless ?gentle=0 asked for it.
  function startIfAllowed() {
    let probe;
    try {
      probe = new AudioContext();
    } catch (e) {
      return;
    }
    // A context made without a gesture runs at once only where sound is allowed.
    const allowed = probe.state === 'running';
    probe.close().catch(() => {});
    if (!allowed || state !== 'ready') return;
    if (!flashingChosen) setGentle(true, gentleReason || 'autoplay');
    start();
  }

  // Plays `piece` at its place in the track, or the part of it from where
  // the play began. A piece that arrives too late (the download fell behind)
  // moves the whole track later: the picture, which follows the music, holds
  // still until the music goes on.
  let playFrom = 0;  // seconds into the track where the current play or jump began
  function schedule(piece) {
    const begins = piece.frame / music.rate;
    const offset = Math.max(0, playFrom - begins);
    if (offset >= piece.buffer.length / music.rate) return;  // before the play's moment
    let when = musicStart + begins + offset;
    const earliest = audio.currentTime + 0.02;
    if (when < earliest) {
      musicStart += earliest + 0.1 - when;
      when = musicStart + begins + offset;
    }
    const source = audio.createBufferSource();
    source.buffer = piece.buffer;
    source.connect(output);
    source.start(when, offset);
    source.onended = () => {
      const i = sources.indexOf(source);
      if (i >= 0) sources.splice(i, 1);
      source.disconnect();
    };
    sources.push(source);
  }

  // Schedules the music from demo time `fromMs` on, to be heard a moment
  // from now.
  function playMusicFrom(fromMs) {
    stopSources();
    playFrom = fromMs / 1000;
    musicStart = audio.currentTime + scheduleLead - playFrom;
    for (const piece of music.pieces) schedule(piece);
  }

  function openAudio() {
    // At the track's own rate, so pieces join sample for sample, unresampled.
    try {
      audio = new AudioContext({ sampleRate: music.rate });
    } catch (e) {
      audio = new AudioContext();
    }
    output = audio.createGain();
    output.gain.value = muted ? 0 : 1;
    output.connect(audio.destination);
  }

  // ---- Plays, holds and the end --------------------------------------------

  // A fresh start seeded from the time of day (as the native demo: the eyes
  // lie elsewhere in every run) at demo time `fromMs`, with the music from
  // there.
  function beginAt(fromMs) {
    if (!audio) openAudio();
    demoTime = fromMs;
    finished = false;  // a moment past the music's end brings up the end prompt at its first frame
    program._murkwen_set_gentle(gentle ? 1 : 0);
    program._murkwen_begin(Math.floor(Date.now() / 1000) >>> 0, fromMs, 0);
    playMusicFrom(fromMs);
    delete body.dataset.musicMs;
  }

  function start(fromMs = linkMoment || 0) {
    if (state !== 'ready' && state !== 'ended') return;
    resumeAt = null;
    closeOverlays();
    stopMusic();
    holds = new Set();
    startedAt = performance.now();
    linkMoment = null;  // the link's moment is the first play's; a play again starts from the eyes
    beginAt(fromMs);
    prompt.hidden = true;
    hideControls();
    running = true;
    setState('playing');
    startFrames();
  }

  // The viewer's Stop or Escape: the picture stays still, the music stops,
  // and the prompt offers to go on from there or to start over.
  function stop() {
    if (!['playing', 'paused', 'waiting'].includes(state) && !(state === 'ended' && running)) return;
    const place = finished ? null : demoTime;
    stopFrames();
    stopMusic();
    hideControls();
    closeOverlays();
    running = false;
    holds = new Set();
    setState('ended');
    resumeAt = place;
    if (place === null) {
      showPrompt('The end. Click, tap, Enter or Space to play again.', { buttons: ['start'] });
    } else {
      resumeButton.textContent = `Resume from ${clock(place)}`;
      showPrompt(`Stopped at ${clock(place)}. ` + (touch ? 'Tap Resume to go on, or start over.'
        : 'Click, Enter or Space to resume, or start over.'), { buttons: ['resume', 'over'] });
    }
  }

  // The music has ended by itself: the end prompt over the running beams.
  function finish() {
    finished = true;
    finishedAt = performance.now();
    hideControls();
    setState('ended');
    showPrompt('The end. The light beams run on; play again, loop, or close.',
      { buttons: ['start', 'loop', 'close'] });
  }

  // The beams behind the end prompt stop: the picture stands still, the
  // prompt stays.
  function stillAfterEnd() {
    if (!(state === 'ended' && running && finished)) return;
    stopFrames();
    stopMusic();
    running = false;
    setState('ended');
    message.textContent = 'The end. Play again, loop, or close.';
  }

  // Holds the show still for `why` ('viewer': a pause; 'network': the music
  // has to wait for its download), or lets it go on when `on` is false.
  // Picture and music stop and go on together: the music's context is
  // suspended, and the picture follows the music.
  function hold(why, on) {
    if (!['playing', 'paused', 'waiting'].includes(state)) return;
    if (on) holds.add(why);
    else holds.delete(why);
    if (holds.size) {
      if (audio && audio.state === 'running') audio.suspend().catch(() => {});
      stopFrames();
      setState(holds.has('viewer') ? 'paused' : 'waiting');
      if (holds.has('viewer')) showControls();
    } else {
      if (audio) audio.resume().catch(() => {});
      setState('playing');
      showControls();
      startFrames();
    }
    pauseButton.textContent = holds.has('viewer') ? 'Play' : 'Pause';
  }

  function togglePause() {
    if (state === 'playing' || state === 'waiting') {
      hold('viewer', true);
      notify('Paused');
    } else if (state === 'paused') {
      hold('viewer', false);
      notify('Playing');
    }
  }

  // Jumps to demo time `toMs`, the music with it: the show starts there with
  // its effects as a viewer who had watched from the start would find them.
  function jumpTo(toMs) {
    if (!['playing', 'paused', 'waiting', 'ended'].includes(state) || (state === 'ended' && !running)) return;
    toMs = Math.max(0, Math.min(toMs, facts.showEnd - 1));
    jumpAsked = performance.now();
    beginAt(toMs);
    if (state === 'ended') {
      prompt.hidden = true;
      setState('playing');
    }
    if (state === 'playing') startFrames();
    else drawOnce();  // held: the new moment shows, still
    showControls();
    updateMediaSession();
  }

  // Moves `byMs` from the moment shown (+10 s, -5 s), and says where to.
  function seekBy(byMs) {
    if (!canJump()) return;
    jumpTo(demoTime + byMs);
    notify(`${byMs > 0 ? '+' : '−'}${Math.abs(byMs / 1000)} s: ${clock(demoTime)}`);
  }

  // Jumps to `part` of the music (0 to 1), and says where to.
  function seekToPart(part) {
    if (!canJump()) return;
    jumpTo(Math.round(facts.musicEnd * part));
    notify(`${Math.round(part * 100)} %: ${clock(demoTime)}`);
  }

  const canJump = () => ['playing', 'paused', 'waiting'].includes(state) || (state === 'ended' && running);

  // The scene (1-15) that `ms` falls in, from the script's table.
  function sceneAt(ms) {
    let scene = 1;
    for (let i = 0; i < facts.scenes.length; ++i) if (ms >= facts.scenes[i].start) scene = i + 1;
    return scene;
  }

  function previousScene() {
    if (!canJump()) return;
    const scene = sceneAt(demoTime);
    const start = facts.scenes[scene - 1].start;
    jumpTo(demoTime - start > backToSceneStartMs || scene === 1 ? start : facts.scenes[scene - 2].start);
    notify(sceneName(sceneAt(demoTime)));
  }

  function nextScene() {
    if (!canJump()) return;
    const scene = sceneAt(demoTime);
    if (scene < facts.scenes.length) jumpTo(facts.scenes[scene].start);
    notify(sceneName(sceneAt(demoTime)));
  }

  // "Scene 9: bats or witches (flashing)".
  function sceneName(scene) {
    const { title, flashing } = facts.scenes[scene - 1];
    return `Scene ${scene}: ${title}${flashing && !gentle ? ' (flashing)' : ''}`;
  }

  // ---- Frames -------------------------------------------------------------

  function startFrames() {
    if (!animation) animation = requestAnimationFrame(animationFrame);
  }

  function stopFrames() {
    if (animation) cancelAnimationFrame(animation);
    animation = 0;
  }

  // The demo time now: the music's position, never backwards within a play.
  function showTime() {
    const position = musicPosition();
    if (sources.length && position >= 0 && decodedTo(Math.max(0, Math.floor((position / 1000) * music.rate) - 1)) >= 0)
      body.dataset.musicMs = String(Math.floor(position));
    demoTime = Math.max(demoTime, Math.floor(position));
    return demoTime;
  }

  function animationFrame(now) {
    animation = requestAnimationFrame(animationFrame);
    let showMs = showTime();
    if (holdForNetwork(showMs)) return;
    if (finished && !loop && state === 'ended' && performance.now() - finishedAt > beamsAfterEndMs) {
      stillAfterEnd();
      return;
    }
    if (loop && showMs >= facts.showEnd) {
      // Again from the eyes, with the music from its start, as a fresh
      // start; gentle, unless the viewer chose the flashing show for the
      // loop: the people in the room later never chose it.
      ++loops;
      body.dataset.loops = String(loops);
      if (!flashingChosen && !gentle) setGentle(true, 'loop');
      beginAt(0);
      showMs = 0;
      if (state === 'ended') {
        prompt.hidden = true;
        setState('playing');
      }
    }
    const pointer = program._murkwen_frame(now, showMs);
    if (pointer) present(pointer, showMs);
    if (!finished && !loop && showMs >= facts.musicEnd) finish();
    showElapsed(showMs);
  }

  // One frame of the moment now, for a held show that jumped.
  function drawOnce() {
    const pointer = program._murkwen_frame(performance.now(), demoTime);
    if (pointer) present(pointer, demoTime);
    showElapsed(demoTime);
  }

  // The time, the seek bar, the scene list and the canvas's description
  // follow the moment shown.
  let elapsedShown = '';
  let sceneShown = 0;
  function showElapsed(showMs) {
    const at = Math.min(showMs, facts.musicEnd);
    const text = clock(at);
    if (text !== elapsedShown) {
      elapsedText.textContent = elapsedShown = text;
      if (!seekDragging) {
        seekSlider.value = String(at);
        seekPlayed.style.width = `${(100 * at) / facts.musicEnd}%`;
        seekSlider.setAttribute('aria-valuetext', seekText(at));
      }
    }
    const scene = sceneAt(showMs);
    if (sceneList.value !== String(scene) && document.activeElement !== sceneList) sceneList.value = String(scene);
    if (scene !== sceneShown) {
      sceneShown = scene;
      sceneNow.textContent = `Now: ${sceneName(scene)}.`;
    }
    tellTheStory(showMs);
  }

  // "1:40 of 3:14, scene 8: bat swarm", the seek bar's value as words.
  const seekText = (ms) => `${clock(ms)} of ${clock(Math.ceil(facts.musicEnd / 1000) * 1000)}, ${sceneName(sceneAt(ms)).replace('Scene', 'scene')}`;

  // The story, for screen readers, a paragraph at a time as the scene plays:
  // each paragraph when the scene is as far on as its first line is in the
  // story.
  let storyTold = -1;  // the last paragraph said, -1: none
  function tellTheStory(showMs) {
    const scene = facts.scenes.findIndex((s) => /story/.test(s.title));
    if (scene < 0 || !running || state !== 'playing') return;
    const from = facts.scenes[scene].start;
    const to = facts.scenes[scene + 1] ? facts.scenes[scene + 1].start : facts.musicEnd;
    if (showMs < from || showMs >= to) {
      storyTold = -1;
      return;
    }
    const due = storyParagraphs.filter((p) => from + ((to - from) * p.line) / facts.story.length <= showMs).length - 1;
    if (due > storyTold) {
      storyTold = due;
      storyNow.textContent = storyParagraphs[due].text;
    }
  }
  let storyParagraphs = [];  // { line: index of its first line, text }

  // The fixed-step run: demo times 0, step, 2 step, ... each drawn, as many
  // per animation frame as 12 ms allow, until the frame at or after `until`.
  // With ?loop=1 the show begins again (same seed) at every loop moment.
  function fixedFrame() {
    const run = fixedStep;
    const began = performance.now();
    let pointer = 0;
    let showMs = 0;
    for (;;) {
      const time = run.next * run.step;
      showMs = time - run.loopStartMs;
      if (loop && showMs >= facts.showEnd) {
        ++loops;
        body.dataset.loops = String(loops);
        run.loopStartMs = time;
        showMs = 0;
        program._murkwen_begin(run.seed, 0, 1);
      }
      pointer = program._murkwen_frame(0, showMs);
      ++run.next;
      if (time >= run.until) {
        present(pointer, showMs);
        body.dataset.doneAtMs = String(time);
        setState('done');
        return;
      }
      if (performance.now() - began >= 12) break;
    }
    present(pointer, showMs);
    requestAnimationFrame(fixedFrame);
  }

  // ---- Controls -----------------------------------------------------------

  function fullScreenAvailable() {
    return Boolean(document.documentElement.requestFullscreen && document.fullscreenEnabled !== false);
  }

  // The page's requests go one after another, each after the last has
  // settled, from the page's own intent: a quick f f f ends in full screen
  // whatever order the browser's events come in. Leaving full screen any
  // other way (Escape, F11, a phone's back) changes the intent, and never
  // ends the show.
  function setFullScreen(on) {
    fullScreenWanted = on;
    fullScreenButton.textContent = on ? 'Leave full screen' : 'Full screen';
    ++fullScreenRequests;
    body.dataset.fullScreen = 'changing';
    fullScreenChanging = fullScreenChanging.then(async () => {
      try {
        if (fullScreenWanted === Boolean(document.fullscreenElement)) return;
        if (fullScreenWanted) await document.documentElement.requestFullscreen();
        else await document.exitFullscreen();
      } catch (e) {
        // Refused (no gesture, not allowed): the intent follows the browser.
        fullScreenWanted = Boolean(document.fullscreenElement);
        fullScreenButton.textContent = fullScreenWanted ? 'Leave full screen' : 'Full screen';
      } finally {
        if (--fullScreenRequests === 0) delete body.dataset.fullScreen;
      }
    });
  }

  function toggleFullScreen() {
    if (fullScreenAvailable()) setFullScreen(!fullScreenWanted);
  }

  function setMuted(on) {
    muted = on;
    muteButton.setAttribute('aria-pressed', String(on));
    muteButton.textContent = on ? 'Unmute' : 'Mute';
    applyVolume();
  }

  // The sound's level, 0-100 %, remembered for the next visit.
  function setVolume(percent) {
    volume = Math.max(0, Math.min(100, Math.round(percent)));
    volumeSlider.value = String(volume);
    volumeSlider.setAttribute('aria-valuetext', `${volume} %`);
    try { localStorage.setItem('murkwen-volume', String(volume)); } catch (e) { /* no storage: this visit only */ }
    applyVolume();
  }

  // The gain: the level's square, which sounds more even across the slider.
  function applyVolume() {
    if (output) output.gain.value = muted ? 0 : (volume / 100) ** 2;
  }

  function setLoop(on) {
    loop = on;
    loopButton.setAttribute('aria-pressed', String(on));
  }

  // The viewer's loop switch: a loop the viewer turns on is gentle from its
  // next play, unless the flashing show is chosen for it afterwards.
  function switchLoop(on) {
    setLoop(on);
    if (on) flashingChosen = false;
    notify(on ? 'Loop on: the plays after this one are gentle' : 'Loop off');
  }

  // The viewer's gentle switch. Mid-show, from the gentle mode to the
  // flashing one asks first, once a visit.
  function switchGentle() {
    if (gentle && !flashingConfirmed && (['playing', 'paused', 'waiting'].includes(state) || (state === 'ended' && running))) {
      askAboutFlashing();
      return;
    }
    setGentle(!gentle);
    if (!gentle) flashingChosen = true;
    notify(gentle ? 'Gentle mode on' : 'Gentle mode off: fast flashing');
  }

  function askAboutFlashing() {
    askFlashing.hidden = false;
    showControls();
    byId('flashing-no').focus();
  }

  function answerAboutFlashing(yes) {
    askFlashing.hidden = true;
    if (yes) {
      flashingConfirmed = true;
      switchGentle();
    } else {
      notify('Still gentle');
    }
  }

  // The link to the moment shown: through the system's sharing where the
  // browser has it, else copied.
  async function share() {
    const url = `${location.href.split('#')[0]}#t=${Math.floor(demoTime / 1000)}`;
    if (navigator.share) {
      try {
        await navigator.share({ title: 'Murkwen', text: `Murkwen at ${clock(demoTime)}`, url });
        return;
      } catch (e) {
        if (e && e.name === 'AbortError') return;  // the viewer closed the system's sheet
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      copiedText.textContent = 'Link copied.';
    } catch (e) {
      copiedText.textContent = url;
    }
    showControls();
  }

  // A key's effect, in words, for a moment (a live region: screen readers say it).
  let noticeTimer = 0;
  function notify(text) {
    notice.textContent = text;
    notice.classList.add('shown');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.classList.remove('shown');
      notice.textContent = '';
    }, noticeMs);
  }

  // The key list and the story's text, over the picture; one at a time.
  function toggleOverlay(box, button) {
    const open = box.hidden;
    closeOverlays();
    box.hidden = !open;
    if (button) button.setAttribute('aria-expanded', String(open));
    if (open) {
      box.tabIndex = -1;
      box.focus({ preventScroll: true });
    }
  }

  function closeOverlays() {
    const wasOpen = !helpBox.hidden || !transcript.hidden || !askFlashing.hidden;
    helpBox.hidden = transcript.hidden = askFlashing.hidden = true;
    byId('keys-help').setAttribute('aria-expanded', 'false');
    byId('story').setAttribute('aria-expanded', 'false');
    if (wasOpen && document.activeElement && document.activeElement !== document.body &&
      !prompt.contains(document.activeElement)) document.activeElement.blur();
    return wasOpen;
  }

  // The control bar a tap, a click or a key brings up while the show plays;
  // it fades out by itself unless paused or in use.
  function showControls() {
    if (!['playing', 'paused', 'waiting'].includes(state)) return;
    const wasHidden = controls.hidden;
    controls.hidden = false;
    if (wasHidden) requestAnimationFrame(() => controls.classList.add('shown'));
    else controls.classList.add('shown');
    clearTimeout(controlsTimer);
    controlsTimer = setTimeout(fadeControls, controlsShownMs);
  }

  function fadeControls() {
    if (state === 'paused' || seekDragging || controls.contains(document.activeElement) || !askFlashing.hidden) {
      controlsTimer = setTimeout(fadeControls, controlsShownMs);
      return;
    }
    controls.classList.remove('shown');
    copiedText.textContent = '';
    // Faded out, the buttons are gone too: no tap lands on an unseen one.
    controlsTimer = setTimeout(() => { controls.hidden = true; }, 700);
  }

  function hideControls() {
    clearTimeout(controlsTimer);
    controls.classList.remove('shown');
    controls.hidden = true;
    if (controls.contains(document.activeElement)) document.activeElement.blur();
  }

  function updateWakeLock() {
    const wanted = state === 'playing' && document.visibilityState === 'visible';
    if (wanted && !wakeLock && navigator.wakeLock) {
      wakeLock = navigator.wakeLock.request('screen').then((lock) => {
        if (!(state === 'playing')) lock.release().catch(() => {});
        lock.addEventListener('release', () => { wakeLock = null; });
        return lock;
      }).catch(() => { wakeLock = null; });
    } else if (!wanted && wakeLock) {
      const held = wakeLock;
      wakeLock = null;
      held.then((lock) => lock && lock.release()).catch(() => {});
    }
  }

  function setUpMediaSession() {
    if (!('mediaSession' in navigator)) return;
    const icons = [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')]
      .filter((link) => link.href).map((link) => ({ src: link.href, sizes: link.sizes ? String(link.sizes) : '', type: link.type || '' }));
    try {
      navigator.mediaSession.metadata = new MediaMetadata({ title: document.title, artist: 'Murkwen', artwork: icons });
    } catch (e) { /* an old browser */ }
    const actions = {
      play: () => (state === 'paused' ? togglePause() : resumeAt !== null ? start(resumeAt) : start()),
      pause: () => state === 'playing' && togglePause(),
      stop,
      previoustrack: previousScene,
      nexttrack: nextScene,
      seekbackward: (details) => seekBy(-1000 * ((details && details.seekOffset) || 10)),
      seekforward: (details) => seekBy(1000 * ((details && details.seekOffset) || 10)),
      seekto: (details) => jumpTo(details.seekTime * 1000),
    };
    for (const [action, handler] of Object.entries(actions)) {
      try { navigator.mediaSession.setActionHandler(action, handler); } catch (e) { /* not this action */ }
    }
  }

  // The system's media controls: the state and the position, which they
  // carry on from while playing.
  function updateMediaSession() {
    if (!('mediaSession' in navigator)) return;
    navigator.mediaSession.playbackState = state === 'playing' ? 'playing' : state === 'paused' ? 'paused' : 'none';
    if (!facts || !navigator.mediaSession.setPositionState) return;
    try {
      navigator.mediaSession.setPositionState({ duration: facts.musicEnd / 1000, playbackRate: 1,
        position: Math.max(0, Math.min(demoTime, facts.musicEnd)) / 1000 });
    } catch (e) { /* an old browser */ }
  }

  // The keys, as media pages have them (the list in the key help, #help).
  // A key the focused control owns (Enter and Space on a button, the arrows
  // in the scene list or on the volume) is that control's.
  const keyActions = {
    ' ': () => togglePause(),
    k: () => togglePause(),
    j: () => seekBy(-10000),
    l: () => seekBy(10000),
    ArrowLeft: () => seekBy(-5000),
    ArrowRight: () => seekBy(5000),
    PageUp: () => previousScene(),
    PageDown: () => nextScene(),
    ',': () => previousScene(),
    '.': () => nextScene(),
    Home: () => canJump() && (jumpTo(0), notify('The start')),
    End: () => canJump() && (jumpTo(facts.musicEnd), notify('The end')),
    ArrowUp: () => { setVolume(volume + 10); notify(`Volume ${volume} %`); },
    ArrowDown: () => { setVolume(volume - 10); notify(`Volume ${volume} %`); },
    m: () => { setMuted(!muted); notify(muted ? 'Muted' : 'Sound on'); },
    f: () => toggleFullScreen(),
    g: () => switchGentle(),
    '?': () => toggleOverlay(helpBox, byId('keys-help')),
  };
  for (let digit = 0; digit <= 9; ++digit) keyActions[String(digit)] = () => seekToPart(digit / 10);
  // Keys that repeat while held (the others act once a press).
  const repeating = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'j', 'l']);

  function onKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const target = event.target instanceof Element ? event.target : null;
    const onButton = target && target.closest('button') && target !== startButton && target !== startGentleButton;
    const key = event.key.length === 1 && event.key !== ' ' && event.key !== '?' ? event.key.toLowerCase() : event.key;
    if (key === 'Tab') {
      if (controls.hidden && ['playing', 'paused', 'waiting'].includes(state)) {
        showControls();
        event.preventDefault();
        pauseButton.focus();
      } else {
        showControls();
      }
      return;
    }
    if (key === 'Escape') {
      // An open list or question closes first; in full screen, Escape only
      // leaves it (the browser may keep that Escape to itself); outside, it
      // stops the show, as natively.
      if (closeOverlays()) return;
      if (fullScreenWanted || document.fullscreenElement) setFullScreen(false);
      else stop();
      return;
    }
    if (event.repeat && !repeating.has(key)) return;
    if (!askFlashing.hidden && key === 'g') {
      event.preventDefault();
      answerAboutFlashing(true);
      return;
    }
    // Enter or Space on a button does what the button does, and only that;
    // the scene list and the volume keep their own keys.
    if (onButton && (key === 'Enter' || key === ' ')) return;
    if (target === sceneList && (key.startsWith('Arrow') || key.startsWith('Page') || key === 'Home' || key === 'End' ||
      key === 'Enter' || key === ' ')) return;
    if (target === volumeSlider && (key.startsWith('Arrow') || key.startsWith('Page') || key === 'Home' || key === 'End')) return;
    if (target === seekSlider && (key === 'ArrowUp' || key === 'ArrowDown')) {
      // On the seek bar the arrows all move in time, as a slider's do.
      event.preventDefault();
      seekBy(key === 'ArrowUp' ? 5000 : -5000);
      return;
    }
    if (target === seekSlider && (key.startsWith('Page') || key === 'Home' || key === 'End')) return;  // the slider's own
    const startable = state === 'ready' || state === 'ended';
    if (key === 'Enter' || (startable && (key === ' ' || key === 'k'))) {
      if (!startable) return;
      // Not the button's own activation too: one start.
      event.preventDefault();
      if (target === startButton || target === startGentleButton) startWith(target === startGentleButton, true);
      else if (resumeAt !== null) resumeFromStop();
      else startWith(gentle);
      return;
    }
    const action = keyActions[key];
    if (!action) return;
    event.preventDefault();
    action();
  }

  function resumeFromStop() {
    if (resumeAt === null) return;
    start(resumeAt);
    notify(`Resumed at ${clock(demoTime)}`);
  }

  function startOver() {
    resumeAt = null;
    start(0);
  }

  // After a click or a tap on a control of the bar, the keys are the
  // player's again (Space pauses, not that control once more) and the bar
  // may fade; Tab and the keyboard's own use of a control keep the focus.
  function giveFocusBack(event) {
    const control = event.target instanceof Element && event.target.closest('button, select, input');
    if (control && event.detail > 0 && document.activeElement === control) control.blur();
  }

  function listen() {
    document.addEventListener('keydown', onKey);
    // Leaving full screen, however it happens, only changes the intent. While
    // the page's own requests run, their events say nothing about the viewer:
    // Chromium may deliver an enter's event during the following exit, or an
    // exit's while the next enter waits its turn.
    document.addEventListener('fullscreenchange', () => {
      if (fullScreenRequests === 0 && !document.fullscreenElement && fullScreenWanted) {
        fullScreenWanted = false;
        fullScreenButton.textContent = 'Full screen';
      }
    });
    document.addEventListener('click', (event) => {
      if (controls.contains(event.target)) return;  // the bar's controls do their own
      const element = event.target instanceof Element ? event.target : null;
      if (element && element.closest('#choices button, #help, #transcript, #ask-flashing')) return;
      if (state === 'ready' || (state === 'ended' && !running)) {
        // On a touch screen only the buttons start: a tap meant to scroll
        // the warning must not start the flashing show.
        if (touch) return;
        if (resumeAt !== null) resumeFromStop();
        else start();
      }
      // The click that started the show is not also a tap on the show.
      else if (['playing', 'paused', 'waiting'].includes(state) && performance.now() - startedAt > 400) showControls();
    });
    document.addEventListener('dblclick', (event) => {
      if (!controls.contains(event.target) && !prompt.contains(event.target) && !helpBox.contains(event.target) &&
        !transcript.contains(event.target)) toggleFullScreen();
    });
    document.addEventListener('visibilitychange', () => {
      updateWakeLock();
      if (document.visibilityState === 'hidden') stillAfterEnd();
    });
    startButton.addEventListener('click', () => startWith(false, true));
    startGentleButton.addEventListener('click', () => startWith(true, true));
    resumeButton.addEventListener('click', resumeFromStop);
    startOverButton.addEventListener('click', startOver);
    endLoopButton.addEventListener('click', () => {
      switchLoop(true);
      startWith(true);
    });
    endCloseButton.addEventListener('click', () => {
      setFullScreen(false);
      stop();
    });
    controls.addEventListener('pointermove', showControls);
    controls.addEventListener('focusin', showControls);
    controls.addEventListener('click', giveFocusBack);
    pauseButton.addEventListener('click', togglePause);
    byId('previous').addEventListener('click', previousScene);
    byId('next').addEventListener('click', nextScene);
    sceneList.addEventListener('change', () => jumpTo(facts.scenes[Number(sceneList.value) - 1].start));
    muteButton.addEventListener('click', () => setMuted(!muted));
    volumeSlider.addEventListener('input', () => setVolume(Number(volumeSlider.value)));
    loopButton.addEventListener('click', () => switchLoop(!loop));
    gentleButton.addEventListener('click', switchGentle);
    byId('flashing-yes').addEventListener('click', () => answerAboutFlashing(true));
    byId('flashing-no').addEventListener('click', () => answerAboutFlashing(false));
    byId('keys-help').addEventListener('click', (event) => toggleOverlay(helpBox, event.currentTarget));
    byId('story').addEventListener('click', (event) => toggleOverlay(transcript, event.currentTarget));
    byId('help-close').addEventListener('click', closeOverlays);
    byId('transcript-close').addEventListener('click', closeOverlays);
    fullScreenButton.addEventListener('click', toggleFullScreen);
    byId('share').addEventListener('click', share);
    byId('stop').addEventListener('click', stop);
    byId('again').addEventListener('click', () => {
      if (state !== 'ended') stop();
      startOver();
    });
    listenToTheSeekBar();
    window.addEventListener('hashchange', () => {
      const moment = readMoment();
      if (moment === undefined) return;
      linkMoment = moment;
      if (state === 'ready') {
        // Not started yet: the opening frame and the prompt of the new moment,
        // once what it needs is in.
        setState('loading');
        message.textContent = linkMoment ? `Preparing ${clock(linkMoment)}, as the link asks…` : 'Loading the demo…';
        if (linkMoment) loader.need(linkMoment);
        maybeReady();
      } else if (moment !== null) {
        jumpTo(moment);
      }
    });
  }

  // The seek bar: dragged by mouse or finger (the moment's scene shown
  // above it, the show jumping when let go), or moved by keys as a slider.
  function listenToTheSeekBar() {
    const previewAt = (ms, x) => {
      seekPreview.hidden = false;
      seekPreview.textContent = `${clock(ms)} · ${sceneName(sceneAt(ms))}`;
      const track = seekSlider.getBoundingClientRect();
      const width = seekPreview.getBoundingClientRect().width;
      const left = Math.max(0, Math.min(track.width - width, x - track.left - width / 2));
      seekPreview.style.left = `${left}px`;
    };
    const msAt = (clientX) => {
      const track = seekSlider.getBoundingClientRect();
      return Math.round(Math.max(0, Math.min(1, (clientX - track.left) / track.width)) * facts.musicEnd);
    };
    seekSlider.addEventListener('pointerdown', () => { seekDragging = true; });
    seekSlider.addEventListener('pointermove', (event) => previewAt(msAt(event.clientX), event.clientX));
    seekSlider.addEventListener('pointerleave', () => { if (!seekDragging) seekPreview.hidden = true; });
    seekSlider.addEventListener('input', () => {
      const ms = Number(seekSlider.value);
      seekSlider.setAttribute('aria-valuetext', seekText(ms));
      elapsedText.textContent = elapsedShown = clock(ms);
      if (seekDragging) {
        const track = seekSlider.getBoundingClientRect();
        previewAt(ms, track.left + (ms / facts.musicEnd) * track.width);
      }
    });
    seekSlider.addEventListener('change', () => {
      seekDragging = false;
      seekPreview.hidden = true;
      jumpTo(Number(seekSlider.value));
    });
    const letGo = () => {
      if (!seekDragging) return;
      seekDragging = false;
      seekPreview.hidden = true;
    };
    document.addEventListener('pointerup', letGo);
    document.addEventListener('pointercancel', letGo);
    seekSlider.addEventListener('keydown', (event) => {
      // ← → move 5 s, as everywhere in the player (the global keys), not one step.
      if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        event.preventDefault();
        event.stopPropagation();
        seekBy(event.key === 'ArrowRight' ? 5000 : -5000);
      }
    });
  }

  // A start from one of the prompt's buttons; `chosen`: the viewer picked
  // the mode with it (Start or Start gentle), beside the warning.
  function startWith(gentleOn, chosen = false) {
    setGentle(gentleOn, gentleOn && !chosen ? gentleReason : '');
    if (chosen) flashingChosen = !gentleOn;
    // From the end prompt over the beams: a new play from the eyes.
    if (state === 'ended' && running) stop();
    start();
  }

  // ---- The address --------------------------------------------------------

  // #t=SECONDS or #scene=N as a demo time in ms; null without either;
  // undefined, with a note in the prompt, when it names no moment of the show.
  function readMoment() {
    const hash = new URLSearchParams(location.hash.slice(1));
    const musicSeconds = facts.musicEnd / 1000;
    const moments = [...hash.keys()].filter((name) => name === 't' || name === 'scene');
    if (moments.length > 1) {
      linkNote = `The link names more than one moment (#${location.hash.slice(1)}): the show starts from the beginning.`;
      return undefined;
    }
    if (hash.has('t')) {
      const text = hash.get('t');
      const seconds = readSeconds(text);
      if (seconds !== null && seconds < musicSeconds) return Math.round(seconds * 1000);
      linkNote = `The link's moment (#t=${text}) is not a time from 0 to ${Math.floor(musicSeconds)} seconds ` +
        '(such as 90, 90s, 1:30 or 1m30s): the show starts from the beginning.';
      return undefined;
    }
    if (hash.has('scene')) {
      const text = hash.get('scene');
      const scene = Number(text);
      if (/^\d+$/.test(text) && scene >= 1 && scene <= facts.scenes.length) return facts.scenes[scene - 1].start;
      linkNote = `The link's scene (#scene=${text}) is not one of 1 to ${facts.scenes.length}: the show starts from the beginning.`;
      return undefined;
    }
    return null;
  }
  let linkNote = '';

  // "90", "90s", "12.5", "1:30", "1m30s", "1m" as seconds; null for anything else.
  function readSeconds(text) {
    let parts = /^(\d+(?:\.\d+)?)s?$/.exec(text);
    if (parts) return Number(parts[1]);
    parts = /^(\d+):([0-5]\d(?:\.\d+)?)$/.exec(text);
    if (parts) return Number(parts[1]) * 60 + Number(parts[2]);
    parts = /^(\d+)m(?:(\d+(?:\.\d+)?)s)?$/.exec(text);
    if (parts) return Number(parts[1]) * 60 + Number(parts[2] || 0);
    return null;
  }

  // Throws on what the reading below would otherwise pass over in silence:
  // a parameter of the page given more than once (only the first would
  // count), ?seed= or ?until= without ?step= (they belong to a fixed-step
  // run), ?fps= with it (a fixed-step run draws one frame a step, whatever
  // the display).
  function checkAddress(query) {
    for (const name of ['step', 'seed', 'until', 'fps', 'gentle', 'loop', 'autoplay']) {
      const values = query.getAll(name);
      if (values.length > 1)
        throw new Error(`?${name}= is given ${values.length} times (${values.map((v) => `"${v}"`).join(', ')}): give it once`);
    }
    const orphans = ['seed', 'until'].filter((name) => query.has(name));
    if (orphans.length && !query.has('step'))
      throw new Error(`${orphans.map((name) => `?${name}=`).join(' and ')} only ${orphans.length > 1 ? 'apply' : 'applies'} ` +
        `to a fixed-step run: add ?step= or leave ${orphans.length > 1 ? 'them' : 'it'} out`);
    if (query.has('fps') && query.has('step'))
      throw new Error('?fps= only applies to the show in real time; a fixed-step run draws one frame each ?step=: leave one out');
  }

  // ?step=MS&seed=N&until=MS, or null for the real-time show; throws on a
  // value that is not a whole number in range.
  function readFixedStep(query) {
    if (!query.has('step')) return null;
    const number = (name, fallback, low, high) => {
      if (!query.has(name)) return fallback;
      const text = query.get(name);
      if (!/^\d+$/.test(text) || Number(text) < low || Number(text) > high)
        throw new Error(`?${name}= must be a whole number from ${low} to ${high}, not "${text}"`);
      return Number(text);
    };
    const latest = facts.latestDemoTime;
    const run = {
      step: number('step', 0, 1, 60000),
      seed: number('seed', 1, 0, 4294967295),
      // Where the script's last scene begins, unless given.
      until: number('until', facts.scenes[facts.scenes.length - 1].start, 0, latest),
      next: 0,
      loopStartMs: 0,
    };
    // The run ends on the first frame at or after `until`, which must lie within that time.
    if (Math.ceil(run.until / run.step) * run.step > latest) {
      const last = Math.floor(latest / run.step) * run.step;
      throw new Error(`?until=${run.until} lies past the last frame ?step=${run.step} reaches (${last} ms), ` +
        `and the frame after it past the latest demo time (${latest} ms)`);
    }
    return run;
  }

  // ?fps=N, or null when absent; throws on a value out of range.
  function readFrameCeiling(query) {
    if (!query.has('fps')) return null;
    const text = query.get('fps');
    const highest = facts.highestCeiling;
    if (!/^\d{1,4}$/.test(text) || Number(text) > highest)
      throw new Error(`?fps= must be a whole number from 0 (no limit) to ${highest}, not "${text}"`);
    return Number(text);
  }

  // ?name=1, yes, true (on) or 0, no, false (off), in any case; null when
  // absent; throws on anything else.
  function readSwitch(query, name) {
    if (!query.has(name)) return null;
    const text = query.get(name);
    const word = text.toLowerCase();
    if (['1', 'yes', 'true', 'on'].includes(word)) return true;
    if (['0', 'no', 'false', 'off'].includes(word)) return false;
    throw new Error(`?${name}= must be 1, yes or true (on) or 0, no or false (off), not "${text}"`);
  }

  // ?gentle= as asked; without it, on where nobody chose the flashing: the
  // system asks for reduced motion, the show loops, or starts by itself.
  function readGentle(query) {
    const asked = readSwitch(query, 'gentle');
    flashingChosen = asked === false;
    if (asked !== null) return [asked, ''];
    if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches) return [true, 'system'];
    if (readSwitch(query, 'loop')) return [true, 'loop'];
    if (readSwitch(query, 'autoplay')) return [true, 'autoplay'];
    return [false, ''];
  }

  // The controls that need the show's figures: the scene list, the length.
  function fillFromFacts() {
    lengthText.textContent = `, ${Math.floor(facts.musicEnd / 60000)} min ${Math.round((facts.musicEnd % 60000) / 1000)} s`;
    sceneList.textContent = '';
    facts.scenes.forEach((scene, i) => {
      const option = document.createElement('option');
      option.value = String(i + 1);
      option.textContent = `${i + 1}. ${scene.title} (${clock(scene.start)})${scene.flashing ? ', flashing' : ''}`;
      sceneList.append(option);
    });
    // When the flashing comes: each run of flashing scenes, from its start
    // (to its end when another scene follows).
    const runs = [];
    facts.scenes.forEach((scene, i) => {
      if (!scene.flashing) return;
      const last = runs[runs.length - 1];
      if (last && last.to === i) last.to = i + 1;
      else runs.push({ from: i, to: i + 1 });
    });
    byId('flashing-when').textContent = runs.length ? ` It flashes ${runs.map(({ from, to }) => (to < facts.scenes.length
      ? `from ${clock(facts.scenes[from].start)} to ${clock(facts.scenes[to].start)}`
      : `from ${clock(facts.scenes[from].start)} to the end`)).join(' and ')}.` : '';
    // The seek bar: a tick at every scene's start, the flashing scenes in
    // their own colour.
    seekSlider.max = String(facts.musicEnd);
    lengthLabel.textContent = clock(Math.ceil(facts.musicEnd / 1000) * 1000);
    seekMarks.textContent = '';
    facts.scenes.forEach((scene, i) => {
      const from = Math.min(scene.start, facts.musicEnd);
      const to = Math.min(facts.scenes[i + 1] ? facts.scenes[i + 1].start : facts.musicEnd, facts.musicEnd);
      const mark = document.createElement('span');
      mark.className = scene.flashing ? 'scene flashing' : 'scene';
      mark.style.left = `${(100 * from) / facts.musicEnd}%`;
      mark.style.width = `${(100 * (to - from)) / facts.musicEnd}%`;
      seekMarks.append(mark);
    });
    keysText.textContent = touch
      ? 'Tap the picture for the controls.'
      : 'Space pauses, ← → 5 s, j l 10 s, Page Up and Page Down change scene, m mutes, g gentle mode, f full screen, ? all keys, Escape stops.';
    fullScreenButton.hidden = !fullScreenAvailable();
    // The story and the credits as the show draws them, as text.
    const storyText = byId('story-text');
    storyText.textContent = '';
    storyParagraphs = [];
    let paragraph = null;
    facts.story.forEach((line, i) => {
      if (!line.trim()) {
        paragraph = null;
        return;
      }
      if (!paragraph) {
        paragraph = document.createElement('p');
        storyText.append(paragraph);
        storyParagraphs.push({ line: i, text: '' });
      } else {
        paragraph.append(document.createElement('br'));
      }
      paragraph.append(line.trim());
      const told = storyParagraphs[storyParagraphs.length - 1];
      told.text = told.text ? `${told.text} ${line.trim()}` : line.trim();
    });
    const creditsText = byId('credits-text');
    creditsText.textContent = '';
    for (const { role, names } of facts.credits) {
      const line = document.createElement('p');
      line.textContent = `${role}: ${names.map((name) => name.trim()).join(', ')}`;
      creditsText.append(line);
    }
  }

  async function main() {
    // Browsers keep a page opened from a file from fetching its program
    // and media: say how to serve it instead.
    if (location.protocol === 'file:') {
      fail('This page plays only when served over HTTP: in its folder, run python3 -m http.server 8000 ' +
        'and open http://127.0.0.1:8000/ (from the source tree, ./build.sh web does both).');
      return;
    }
    const query = new URLSearchParams(location.search);
    let bad = null;
    try {
      checkAddress(query);
      readSwitch(query, 'gentle');
      readSwitch(query, 'loop');
      readSwitch(query, 'autoplay');
    } catch (error) {
      bad = error;
    }
    const asksFixedStep = query.has('step');
    loader = await window.murkwenLoad({}, {
      withMusic: !asksFixedStep && !bad,
      everything: asksFixedStep && !bad,
      onProgress: showProgress,
      onMusic: takeMusic,
      onMusicFailed: musicFailed,
      onPicture: () => {
        mayGoOn();
        maybeReady();  // a link's moment may wait for its last picture
      },
    });
    program = loader.program;
    loader.all.then((whole) => { if (whole) body.dataset.loaded = 'all'; });
    facts = JSON.parse(program.UTF8ToString(program._murkwen_facts()));
    timings.picturesMs = performance.now();
    // For tests and tools: which scene a demo time falls in, and the wasm memory.
    window.murkwenSceneAt = (time) => program._murkwen_scene_at(time);
    window.murkwenMemoryBytes = () => program.HEAPU8.length;
    fillFromFacts();
    try {
      if (bad) throw bad;
      fixedStep = readFixedStep(query);
      frameCeiling = readFrameCeiling(query);
      setGentle(...readGentle(query));
      setLoop(Boolean(readSwitch(query, 'loop')));
      autoplay = Boolean(readSwitch(query, 'autoplay'));
    } catch (error) {
      fail('Cannot start: ' + error.message + '.');
      return;
    }

    if (fixedStep) {
      program._murkwen_set_gentle(gentle ? 1 : 0);
      program._murkwen_begin(fixedStep.seed, 0, 1);
      setState('playing');
      prompt.hidden = true;
      requestAnimationFrame(fixedFrame);
      return;
    }

    const moment = readMoment();
    linkMoment = moment === undefined ? null : moment;
    if (frameCeiling !== null) program._murkwen_set_frame_ceiling(frameCeiling);
    if (linkMoment) {
      loader.need(linkMoment);
      message.textContent = `Preparing ${clock(linkMoment)}, as the link asks…`;
    }
    try {
      const kept = localStorage.getItem('murkwen-volume');
      if (kept !== null && /^\d+$/.test(kept)) volume = Number(kept);
    } catch (e) { /* no storage */ }
    setVolume(volume);
    listen();
    setUpMediaSession();
    if (linkNote) message.textContent = linkNote;
    picturesIn = true;
    maybeReady();
  }

  main().catch((error) => fail('The demo could not start: ' + (error && error.message ? error.message : error) + '.'));
})();
