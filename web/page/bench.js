// What a frame costs in this browser, scene by scene: the show played as
// the capture tool and the native scene benchmark play it (from demo time 0,
// 60 frames a second of demo time, seed 20061031), each frame timed on its
// own: the drawing with the conversion to RGBA, and the whole frame with
// the canvas update. Results land in window.murkwenBench and in the table;
// body's data-state becomes done (or error).
'use strict';

(async () => {
  const fps = 60;
  const seed = 20061031;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  const navigationStart = performance.now();

  function median(values) {
    const v = values.slice().sort((a, b) => a - b);
    const n = v.length;
    return n === 0 ? 0 : n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  try {
    const { program } = await window.murkwenLoad({}, { withMusic: false, everything: true });
    // The last scene never ends; it is measured up to the end of one play
    // (the script's showEnd, as the program tells it), as the native one.
    const lastTime = JSON.parse(program.UTF8ToString(program._murkwen_facts())).showEnd;
    program._murkwen_begin(seed, 0, 1);

    const scenes = [];  // per scene: draw and whole-frame costs, ms
    let image = null;
    for (let k = 0; ; ) {
      // A slice of frames, then a breath for the page.
      const sliceStart = performance.now();
      let finished = false;
      while (performance.now() - sliceStart < 50) {
        const time = Math.floor((k * 1000) / fps);
        if (time >= lastTime) {
          finished = true;
          break;
        }
        const scene = program._murkwen_scene_at(time);
        const start = performance.now();
        const pointer = program._murkwen_frame(0, time);
        const drawn = performance.now();
        if (!image || image.data.buffer !== program.HEAPU8.buffer)
          image = new ImageData(new Uint8ClampedArray(program.HEAPU8.buffer, pointer, 640 * 480 * 4), 640, 480);
        context.putImageData(image, 0, 0);
        const shown = performance.now();
        (scenes[scene] = scenes[scene] || { draw: [], frame: [] }).draw.push(drawn - start);
        scenes[scene].frame.push(shown - start);
        ++k;
      }
      if (finished) break;
      status.textContent = `Playing the show… ${Math.floor((k * 1000) / fps / 1000)} s of demo time`;
      await new Promise((resolve) => setTimeout(resolve, 0));
    }

    const results = [];
    for (let s = 1; s < scenes.length; ++s) {
      if (!scenes[s]) continue;
      results.push({
        scene: s,
        frames: scenes[s].frame.length,
        drawMedianMs: median(scenes[s].draw),
        frameMedianMs: median(scenes[s].frame),
        frameWorstMs: Math.max(...scenes[s].frame),
        framesOver8Ms: scenes[s].frame.filter((ms) => ms > 8).length,
      });
    }
    window.murkwenBench = {
      results,
      timerResolutionMs: crossOriginIsolated ? 0.005 : 0.1,
      totalMs: performance.now() - navigationStart,
    };
    const table = document.getElementById('results');
    table.innerHTML = '<tr><th>scene</th><th>frames</th><th>draw median ms</th><th>frame median ms</th><th>worst ms</th></tr>' +
      results.map((r) => `<tr><td>${r.scene}</td><td>${r.frames}</td><td>${r.drawMedianMs.toFixed(3)}</td>` +
        `<td>${r.frameMedianMs.toFixed(3)}</td><td>${r.frameWorstMs.toFixed(3)}</td></tr>`).join('');
    status.textContent = 'Done.';
    document.body.dataset.state = 'done';
  } catch (error) {
    status.textContent = 'Failed: ' + (error && error.message ? error.message : error);
    document.body.dataset.state = 'error';
  }
})();
