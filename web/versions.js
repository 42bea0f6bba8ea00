// New versions of the site, as the page sees them. The service worker keeps the
// site for offline play; a new version of it waits while a page of the old one is
// open, so that a page never mixes the files of two versions. This page says when
// one is waiting; and a page that has just loaded, before the player has touched
// it, takes the new version at once if it is the only one open, loading itself
// again, so that reloading is always enough to get the new version.

import { tr } from './language.js';

export const NEW_VERSION = 'C\'è una nuova versione: ricarica la pagina quando vuoi.';

// `say(text)` writes the page's status line.
export function watchVersions(say) {
  if (!('serviceWorker' in navigator)) return;
  const workers = navigator.serviceWorker;
  // Whether the player has done anything on this page yet.
  let touched = false;
  const touch = () => {
    touched = true;
  };
  for (const kind of ['keydown', 'pointerdown']) {
    document.addEventListener(kind, touch, { capture: true, once: true });
  }
  // The page was served by a worker: a change of worker is a new version, and a
  // page that asked for it loads itself again under it.
  let asked = false;
  workers.addEventListener('controllerchange', () => {
    if (asked) window.location.reload();
  });

  const waiting = (worker) => {
    if (!workers.controller) return;  // the first visit: nothing older is open
    if (!touched) {
      asked = true;
      worker.postMessage({ type: 'take-over-if-alone' });
    }
    say(tr(NEW_VERSION));
  };
  const follow = (worker) => {
    if (!worker) return;
    if (worker.state === 'installed') {
      waiting(worker);
      return;
    }
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') waiting(worker);
    });
  };

  window.addEventListener('load', () => {
    workers
      .register('sw.js')
      .then((registration) => {
        if (registration.waiting) follow(registration.waiting);
        else follow(registration.installing);
        registration.addEventListener('updatefound', () => follow(registration.installing));
      })
      .catch(() => {});
  });
}
