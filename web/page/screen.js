// The canvas's size on the page and the pointer over it.
//
// Size: the 640 x 480 picture is scaled by a whole number of device pixels
// when at least 2 fit the window (on a dense screen, only when that fills
// nearly all the window allows), so that every picture pixel is the same
// square of screen pixels (at 2.25x pixelated scaling, pixels alternate
// between 2 and 3 screen pixels and text strokes look uneven). Where less
// than 2x fits, the picture fills the window smoothly instead (below 1x a
// pixelated scaling drops whole rows). Either way it keeps its 4:3 shape.
// The canvas gets the class whole-pixels and data-scale (the factor, or
// "smooth"), for the style sheet and for tests.
//
// Pointer: hidden over the canvas while the show plays (body class
// pointer-idle), shown again when the mouse moves, hidden again after a
// while without moving.
'use strict';

(() => {
  const width = 640;
  const height = 480;
  const idleMs = 2000;  // still pointer this long while playing: hidden
  const canvas = document.getElementById('screen');
  const body = document.body;

  // On a dense screen (2 or more device pixels per CSS pixel: phones,
  // tablets, zoomed pages), a picture pixel spanning 2 or 3 device pixels is
  // too small a step to see, while whole pixels could leave a fifth of a
  // phone's height unused: there the picture keeps whole pixels only when
  // they fill this much of what fits.
  const denseFill = 0.9;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // The window in device pixels, and how many whole ones per picture pixel fit.
    const fitting = Math.min((window.innerWidth * ratio) / width, (window.innerHeight * ratio) / height);
    const whole = Math.floor(fitting);
    if (whole >= 2 && (ratio < 2 || whole / fitting >= denseFill)) {
      canvas.style.width = `${(width * whole) / ratio}px`;
      canvas.style.height = `${(height * whole) / ratio}px`;
      canvas.classList.add('whole-pixels');
      canvas.dataset.scale = String(whole);
    } else {
      canvas.style.width = '';
      canvas.style.height = '';
      canvas.classList.remove('whole-pixels');
      canvas.dataset.scale = 'smooth';
    }
  }

  // A change of zoom or of screen changes the device pixel ratio, which a
  // resize event does not always tell.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  }

  let idleTimer = 0;
  function hidePointer() {
    clearTimeout(idleTimer);
    body.classList.add('pointer-idle');
  }
  function pointerMoved() {
    body.classList.remove('pointer-idle');
    clearTimeout(idleTimer);
    idleTimer = setTimeout(hidePointer, idleMs);
  }

  fit();
  watchRatio();
  window.addEventListener('resize', fit);
  document.addEventListener('mousemove', pointerMoved);
  // The play starts with a click or a key: the pointer goes at once.
  new MutationObserver(() => {
    if (body.dataset.state === 'playing') hidePointer();
  }).observe(body, { attributes: true, attributeFilter: ['data-state'] });
})();
