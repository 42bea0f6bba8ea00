// The page: the game's text, its command field and "Continua" button, the
// buttons for the saved game and the transcript, the offer to continue a game
// left in progress, and the offer of a new game when the program stops.
import createCunicolaria from './cunicolaria.js';
import {
  Host,
  IN_PROGRESS_KEY,
  TEXT_KEY,
  bytesToStorage,
  forgetGameInProgress,
  readStorage,
  storageKey,
  storageToBytes,
  UploadCheck,
} from './host.js';
import { MapPanel } from './map.js';
import {
  chosenLanguage,
  fill,
  language,
  languageLoaded,
  loadLanguage,
  setLanguage,
  tr,
  useCatalogues,
} from './language.js';
// Made from po/web/*.po when the site is built (web/page_texts.cmake): the
// languages' names; their texts come with each language's own file.
import catalogues from './texts.js';
import { offerHints } from './hints.js';
import { playInOneTab } from './tabs.js';
import { watchVersions } from './versions.js';

// The game's WebAssembly, fetched and compiled once: every instance the page makes
// (each new game, the upload check) runs these same bytes, so a new version of
// the site taking over meanwhile never mixes two versions in one page.
let compiled = null;
function gameModule() {
  compiled ??= fetch(new URL('cunicolaria.wasm', import.meta.url), { credentials: 'same-origin' })
    .then((response) => {
      if (!response.ok) throw new Error(`cunicolaria.wasm: ${response.status}`);
      return WebAssembly.compileStreaming(response.clone())
        .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    })
    .catch((error) => {
      compiled = null;  // asked again next time
      throw error;
    });
  return compiled;
}
gameModule().catch(() => {});

// An instance of the game on `host`, from the one compiled module (`options`:
// Emscripten's). Rejects when the module cannot be had.
function createGame(host, options = {}) {
  let failed;
  const unavailable = new Promise((resolve, reject) => {
    failed = reject;
  });
  const made = createCunicolaria({
    ...options,
    host,
    instantiateWasm(imports, receive) {
      gameModule()
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(failed);
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  return Promise.race([made, unavailable]);
}

const SAVE_NAME = 'SITUAZ.SIT';
// Far more than any saved game; a bigger file is surely something else.
const MAX_SAVE_BYTES = 1 << 20;

const $ = (id) => document.getElementById(id);
const log = $('screen');
const form = $('command-form');
const field = $('command');
const proceed = $('proceed');
const undo = $('undo');
const undoEnding = $('undo-ending');
const answers = $('answers');
const status = $('status');
const ended = $('ended');
const offer = $('offer');
const uploadInput = $('upload-file');
const announce = $('announce');

// The page's language (web/language.js): the game starts in it, and the switch
// «English / Italiano» changes both. A language other than Italian comes in a
// file of its own, fetched first (the page shows Italian meanwhile); when it
// cannot be had (no network on a first visit in it) the page stays in Italian
// and says so.
useCatalogues(catalogues);
const CANNOT_LOAD = 'Non riesco a scaricare questa lingua senza la rete: riprova più tardi.';
const firstLanguage = chosenLanguage();
function showLanguage(code, options) {
  setLanguage(code, options);
  if ($('map-sheets').querySelector('.map-empty')) mapPanel.showEmpty();
}
setLanguage(languageLoaded(firstLanguage) ? firstLanguage : 'it', { keep: false });
const languageReady = loadLanguage(firstLanguage).then((loaded) => {
  if (loaded) showLanguage(firstLanguage, { keep: false });
  else say(tr(CANNOT_LOAD));
});
async function switchLanguage(code) {
  if (!(await loadLanguage(code))) {
    say(tr(CANNOT_LOAD));
    return;
  }
  showLanguage(code);
  host?.followLanguage(language());
}

let host = null;
// Beside the text on a wide window, folded above the buttons on a narrow one.
const mapPanel = new MapPanel({
  sheets: $('map-sheets'),
  list: $('map-list'),
  forget: $('map-forget'),
  say,
  focusGame,
});
$('map-panel').open = !window.matchMedia('(max-width: 70rem)').matches;
for (const button of document.querySelectorAll('#language button[data-language]')) {
  button.addEventListener('click', async () => {
    await switchLanguage(button.dataset.language);
    focusGame();
  });
}

function say(text) {
  status.textContent = text;
}

// A status line naming a file as the player's system gave it, between the page's
// quotes: the name isolated from the sentence around it, so that a name written
// right to left, or with a direction mark in it, cannot turn the line around.
function sayNaming(before, name, after) {
  const isolated = document.createElement('bdi');
  isolated.textContent = name;
  status.replaceChildren(`${before}«`, isolated, `»${after}`);
}

function focusGame() {
  if (!field.hidden) field.focus();
  else if (!proceed.hidden) proceed.focus();
}

// "Un suggerimento": the game's next hint, in the status area (web/hints.js).
offerHints($('hint'), { currentHost: () => host, say, focusGame });

function showEnd(text) {
  ended.querySelector('p').textContent = text;
  ended.hidden = false;
  $('restart').focus();
}

// A new game, or (`resume`) the game in progress from its turn start, after the
// page's text kept with it.
async function start(resume = '', text = '') {
  await languageReady;
  window.cunicolariaStatus = undefined;
  ended.hidden = true;
  offer.hidden = true;
  log.replaceChildren();
  const run = new Host(
    { log, field, proceed, announce, undo, undoEnding, answers },
    {
      say,
      resume,
      text,
      map: mapPanel,
      language: language(),
      // The player typed LINGUA or LANGUAGE: the page follows the game.
      onLanguage: (code) => {
        if (code !== language()) switchLanguage(code);
      },
      onStopped: (exitStatus) => {
        window.cunicolariaStatus = exitStatus;
        showEnd(tr('La partita è finita.'));
      },
    },
  );
  host = run;
  const stop = (text) => {
    run.running = false;
    field.hidden = true;
    proceed.hidden = true;
    window.cunicolariaStatus = -1;
    showEnd(text);
  };
  createGame(run, {
    onAbort: () => stop(tr('Il gioco si è interrotto per un errore interno.')),
  }).catch(() => {
    if (window.cunicolariaStatus === undefined) stop(tr('Non sono riuscito a caricare il gioco.'));
  });
}

// --- The command field and the "Continua" button ------------------------------------

function sendField() {
  host?.sendLine(field.value);
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  sendField();
});

field.addEventListener('keydown', (event) => {
  if (event.isComposing || event.altKey || event.metaKey) return;
  if (event.key === 'Enter') {
    event.preventDefault();
    sendField();
  } else if (event.key === 'Escape') {
    event.preventDefault();
    field.value = '';
  } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
    event.preventDefault();
    host?.recallCommand(event.key === 'ArrowUp' ? -1 : 1);
  } else if (event.ctrlKey && event.key.toLowerCase() === 'd') {
    // Ctrl-D on an empty line is the end of input, as on a terminal.
    event.preventDefault();
    if (field.value === '' && host?.isReadingLine()) host.sendLine(null);
  } else if (host?.isBusy() && event.key.length === 1 && !event.ctrlKey) {
    // Typed during a pause: kept for the game's next read, as a terminal keeps it,
    // after what a paste or an input method put in the field meanwhile.
    event.preventDefault();
    for (const c of field.value) host.typeAhead(c);
    field.value = '';
    host.typeAhead(event.key);
  }
});

proceed.addEventListener('click', () => host?.sendKey(32));
// The answers to a yes/no question: the same lines as typing them.
$('answer-yes').addEventListener('click', () => host?.answer(true));
$('answer-no').addEventListener('click', () => host?.answer(false));
// ANNULLA's buttons: the same line as typing it.
for (const button of [undo, undoEnding]) button.addEventListener('click', () => host?.takeBack());
proceed.addEventListener('keydown', (event) => {
  // Space and Enter go on (here, so that the key does not reach the field that
  // comes back); nothing else is a key the game asks for.
  if (event.key === ' ' || event.key === 'Enter') {
    event.preventDefault();
    host?.sendKey(32);
  } else if (event.ctrlKey && event.key.toLowerCase() === 'd') {
    event.preventDefault();
    host?.sendKey(-1);
  }
});

// Keys pressed outside the page's controls: the space bar goes on at a key wait,
// a letter goes into the field, and during a pause they wait for the game.
document.addEventListener('keydown', (event) => {
  if (!host || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
  const target = event.target;
  if (target !== document.body && !log.contains(target)) return;
  if (host.isBusy()) {
    if (event.key.length === 1 || event.key === 'Enter') {
      event.preventDefault();
      host.typeAhead(event.key === 'Enter' ? '\n' : event.key);
    }
  } else if (!proceed.hidden && event.key === ' ') {
    event.preventDefault();
    host.sendKey(32);
  } else if (!field.hidden && event.key.length === 1) {
    field.focus();  // the key goes on into the field
  }
});

// --- The saved game --------------------------------------------------------------------

$('download').addEventListener('click', () => {
  let text = null;
  try {
    text = window.localStorage.getItem(storageKey(SAVE_NAME));
  } catch {
    say(tr('La memoria del browser non è disponibile.'));
    focusGame();
    return;
  }
  const bytes = text === null ? null : storageToBytes(text);
  if (!bytes) {
    say(tr("Non c'è ancora nessun salvataggio: scrivi SALVA nel gioco."));
  } else {
    downloadFile(new Blob([bytes], { type: 'application/octet-stream' }), SAVE_NAME);
    say(fill(tr('Salvataggio scaricato come %s.'), SAVE_NAME));
  }
  focusGame();
});

$('upload').addEventListener('click', () => uploadInput.click());
// The file dialog closed without a file: back to the game all the same.
uploadInput.addEventListener('cancel', focusGame);

// The game's own check, as RIPRENDI makes it, in a module of its own that runs no
// game: it answers also while none runs (the offer to continue a game, a game
// stopped by an error). Resolves to the reason it would refuse the file, empty
// when it would take it, null when the check cannot be loaded. The reason calls
// the file "il file" ("the file"): the page names it by the name the player chose.
let checker = null;
async function uploadProblem(bytes) {
  // The reason in the page's language of the moment.
  checker ??= createGame(new UploadCheck({ language }), { noInitialRun: true }).catch(() => {
    checker = null;
    return null;
  });
  const module = await checker;
  if (!module) return null;
  try {
    return module.host.check(module, bytes);
  } catch {
    checker = null;  // a module that failed is not asked again
    return null;
  }
}

uploadInput.addEventListener('change', async () => {
  const file = uploadInput.files[0];
  uploadInput.value = '';
  if (!file) {
    focusGame();
    return;
  }
  if (file.size > MAX_SAVE_BYTES) {
    sayNaming('', file.name, tr(' è troppo grande per essere un salvataggio.'));
  } else {
    const bytes = await file.arrayBuffer().then((buffer) => new Uint8Array(buffer), () => null);
    const problem = bytes ? await uploadProblem(bytes) : tr('non sono riuscito a leggerlo');
    if (problem === null) {
      say(tr('Non sono riuscito a controllare il file: riprova tra un attimo.'));
    } else if (problem !== '') {
      // Only a game saved before can have stayed as it was.
      const kept = readStorage(storageKey(SAVE_NAME)) === null ? '' : tr(" Il salvataggio di prima è rimasto com'era.");
      sayNaming('', file.name, fill(tr(' non è stato caricato: %s.%s'), problem, kept));
    } else {
      try {
        window.localStorage.setItem(storageKey(SAVE_NAME), bytesToStorage(bytes));
        sayNaming(
          tr('Salvataggio '),
          file.name,
          tr(' caricato: scrivi RIPRENDI per continuare quella partita.'),
        );
      } catch {
        say(tr('Non riesco a conservare il salvataggio nella memoria del browser.'));
      }
    }
  }
  focusGame();
});

// --- The transcript ------------------------------------------------------------------

$('transcript').addEventListener('click', () => {
  const text = host?.screen.transcript ?? '';
  downloadFile(new Blob([text], { type: 'text/plain;charset=utf-8' }), 'cunicolaria-trascrizione.txt');
  say(tr('Trascrizione scaricata.'));
  focusGame();
});

function downloadFile(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// --- Starting, and the game left in progress ---------------------------------------

$('restart').addEventListener('click', () => start());
$('resume').addEventListener('click', () => start(readStorage(IN_PROGRESS_KEY) ?? '', readStorage(TEXT_KEY) ?? ''));
$('fresh').addEventListener('click', () => {
  forgetGameInProgress();
  start();
});

// The on-screen keyboard takes part of the window: the game keeps to what is left.
// A zoom with two fingers shrinks the visual viewport too, by its scale: that one
// changes nothing here, so the page is only larger, as the player asked.
const viewport = window.visualViewport;
if (viewport) {
  let height = 0;
  const fit = () => {
    const now = Math.round(viewport.height * viewport.scale);
    if (now === height) return;
    height = now;
    document.documentElement.style.setProperty('--app-height', `${now}px`);
    host?.screen.scrollToEnd();
  };
  viewport.addEventListener('resize', fit);
  fit();
}

// For the browser tests: the current screen's text, one line a row; the whole
// transcript; whether the game waits for the player.
window.cunicolariaScreenText = () => host?.screen.pageText() ?? '';
window.cunicolariaTranscript = () => host?.screen.transcript ?? '';
window.cunicolariaIdle = () => host?.idle() ?? false;

// One tab plays the game in progress (web/tabs.js): this one begins when no other
// plays, or when the player takes the game over from the one that does.
playInOneTab({
  panel: $('elsewhere'),
  play: (takeOver) => {
    if (takeOver) {
      start(readStorage(IN_PROGRESS_KEY) ?? '', readStorage(TEXT_KEY) ?? '');
    } else if (readStorage(IN_PROGRESS_KEY)) {
      offer.hidden = false;
      $('resume').focus();
    } else {
      start();
    }
  },
  stop: () => {
    host?.release();
    offer.hidden = true;
    ended.hidden = true;
  },
});

// Offline, and quick on the next visit: the service worker keeps the site's files,
// and a new version of them waits for this page (web/versions.js).
watchVersions(say);
