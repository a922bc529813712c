// Offline play: once every file of the site has arrived, the page registers
// the service worker (service-worker.js, beside the page) and hands it the
// bytes it holds, which the worker keeps with the rest of the build. From
// the next visit on the site plays without the network.
// document.body.dataset.offline says how far it got: `keeping`, then `kept`
// (the whole build is stored) or `not-kept` (something was missing: the
// next visit tries again); absent where the browser cannot (no service
// workers, or a page opened from a file).
'use strict';

// `held`: file name on the site (the hashed one, as the service worker lists
// it) -> a Blob of its bytes.
window.murkwenKeepOffline = async (held) => {
  if (!('serviceWorker' in navigator) || !window.caches || !/^https?:$/.test(location.protocol)) return;
  const body = document.body;
  body.dataset.offline = 'keeping';
  try {
    const registration = await navigator.serviceWorker.register('service-worker.js');
    // After a new build, the registration's active worker is still the old
    // build's until the browser has checked the script: check it now, so the
    // bytes go to this build's worker.
    await registration.update().catch(() => {});
    const worker = registration.installing || registration.waiting || registration.active;
    if (worker.state !== 'activated')
      await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'activated' && resolve()));
    const answer = new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('message', function heard(event) {
        if (event.data && event.data.type === 'kept') {
          navigator.serviceWorker.removeEventListener('message', heard);
          resolve(event.data.whole);
        }
      });
    });
    navigator.serviceWorker.startMessages();
    worker.postMessage({ type: 'keep', files: held, build: document.getElementById('murkwen-files').dataset.build });
    body.dataset.offline = (await answer) ? 'kept' : 'not-kept';
  } catch (e) {
    body.dataset.offline = 'not-kept';
  }
};
