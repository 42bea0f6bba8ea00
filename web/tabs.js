// One tab plays the game in progress. Every tab of the site that runs the game
// keeps it at each turn start, so two tabs playing at once would overwrite each
// other's turns. The tab that plays holds a lock (the browser's Web Locks, which
// a closed or crashed tab gives back by itself); a tab that finds it held says
// that the game is open in another tab and offers to continue it here. Taking it
// over stops the other tab first: it stops reading and keeping, says so, and
// answers; only then does this tab go on from the turn that tab kept last.

import { tr } from './language.js';

const LOCK = 'cunicolaria:partita-in-corso';
const CHANNEL = 'cunicolaria:schede';
// How long a tab that takes the game over waits for the other one's answer: a tab
// the browser has frozen in the background answers only once it runs again.
const ANSWER_WAIT_MS = 1500;

export const OPEN_ELSEWHERE =
  'La partita è aperta in un\'altra scheda: se la continui qui, nell\'altra si ferma.';
export const TAKEN_OVER = 'La partita è passata a un\'altra scheda, e qui si è fermata.';

// `panel`: the page's element with a <p> and a button for the offer to play here.
// `play(takeOver)`: the game may begin in this tab; with `takeOver`, the player
// chose to continue here the game that another tab was playing.
// `stop()`: another tab took the game over; this one must neither read nor keep.
export function playInOneTab({ panel, play, stop }) {
  const locks = navigator.locks;
  if (!locks) {
    // No locks (an old browser, a page not served securely): every tab plays, as before.
    play(false);
    return;
  }
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(CHANNEL) : null;
  const text = panel.querySelector('p');
  const button = panel.querySelector('button');
  // A request that waits for the tab that plays to close; cancelled by a take-over.
  let queued = null;

  // Holds the lock from `granted` on, until this page goes or another tab takes
  // it; resolves to whether it was granted (with ifAvailable it may not be).
  const hold = (options, granted) =>
    new Promise((resolve) => {
      locks
        .request(LOCK, options, (lock) => {
          resolve(lock !== null);
          if (!lock) return undefined;
          granted();
          return new Promise(() => {});  // held for as long as this page plays
        })
        .catch((error) => {
          resolve(false);
          if (error?.name === 'AbortError' && options.signal?.aborted !== true) takenOver();
        });
    });

  // The offer takes the focus on a tab just opened; on a tab taken over it does
  // not, so that keys the player was still typing there take nothing back.
  const showPanel = (message, focus) => {
    text.textContent = tr(message);
    panel.hidden = false;
    if (focus) button.focus();
  };

  // Until the player chooses, this tab waits; if the other tab closes meanwhile,
  // the game is free, and this tab offers it as on any visit.
  const waitForTheOther = (message, focus) => {
    showPanel(message, focus);
    queued = new AbortController();
    hold({ signal: queued.signal }, () => {
      queued = null;
      panel.hidden = true;
      play(false);
    });
  };

  // Another tab took the lock: stop at once, then tell that tab its turn is safe.
  function takenOver() {
    stop();
    channel?.postMessage({ type: 'stopped' });
    waitForTheOther(TAKEN_OVER, false);
  }

  button.addEventListener('click', () => {
    if (panel.hidden) return;
    panel.hidden = true;
    queued?.abort();
    queued = null;
    const answered = new Promise((resolve) => {
      const timer = setTimeout(resolve, ANSWER_WAIT_MS);
      channel?.addEventListener('message', function stopped(event) {
        if (event.data?.type !== 'stopped') return;
        clearTimeout(timer);
        channel.removeEventListener('message', stopped);
        resolve();
      });
    });
    hold({ steal: true }, () => {
      answered.then(() => play(true));
    });
  });

  hold({ ifAvailable: true }, () => play(false)).then((granted) => {
    if (!granted) waitForTheOther(OPEN_ELSEWHERE, true);
  });
}
