// The canvas's size on the page and the pointer over it.
//
// Size: the 640 x 480 picture is scaled by a whole number of device pixels
// when at least 2 fit the window (on a dense screen, only when that fills
// nearly all the window allows), so that every picture pixel is the same
// square of screen pixels (at 2.25x pixelated scaling, pixels alternate
// between 2 and 3 screen pixels and text strokes look uneven). Where less
// than 2x fits, the picture fills the window sharply instead, as the native
// demo does (shell/ScreenFit.h): a copy of the canvas enlarged by whole
// pixels to the next factor up, smoothing off, lies over it and the browser
// scales that copy down smoothly, so each picture pixel stays a crisp block
// with at most one blended row or column at its edges (the picture itself
// scaled smoothly blurs every edge of the pixel art). Either way it keeps
// its 4:3 shape. The canvas gets the class whole-pixels and data-scale (the
// factor, or "sharp" with data-prescale the factor of the copy), for the
// style sheet and for tests; the copy is #sharp-screen, which lets the
// pointer through to the canvas.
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
  const sharp = document.createElement('canvas');
  sharp.id = 'sharp-screen';
  sharp.hidden = true;
  sharp.setAttribute('aria-hidden', 'true');
  canvas.after(sharp);
  const sharpContext = sharp.getContext('2d', { alpha: false });

  // The canvas's picture onto its sharp copy, enlarged by whole pixels.
  function copySharp() {
    if (sharp.hidden) return;
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(canvas, 0, 0, sharp.width, sharp.height);
  }

  // The copy over the canvas, as large as the canvas is drawn.
  function placeSharp(ratio) {
    const box = canvas.getBoundingClientRect();
    const prescale = Math.max(1, Math.ceil(Math.min((box.width * ratio) / width, (box.height * ratio) / height) - 1e-9));
    if (sharp.width !== width * prescale) {
      sharp.width = width * prescale;
      sharp.height = height * prescale;
    }
    Object.assign(sharp.style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
    canvas.dataset.prescale = String(prescale);
    copySharp();
  }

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
      delete canvas.dataset.prescale;
      sharp.hidden = true;
    } else {
      canvas.style.width = '';
      canvas.style.height = '';
      canvas.classList.remove('whole-pixels');
      canvas.dataset.scale = 'sharp';
      sharp.hidden = false;
      placeSharp(ratio);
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
  // Each frame the player puts on the canvas (it counts them in
  // data-frames) goes onto the sharp copy before the page is painted.
  new MutationObserver(copySharp).observe(body, { attributes: true, attributeFilter: ['data-frames'] });
  // The play starts with a click or a key: the pointer goes at once.
  new MutationObserver(() => {
    if (body.dataset.state === 'playing') hidePointer();
  }).observe(body, { attributes: true, attributeFilter: ['data-state'] });
})();
