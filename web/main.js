// The page: the 80 x 25 terminal, the game compiled to WebAssembly, the two
// buttons for the saved game, and the offer of a new game when the program stops.
import { Terminal } from './xterm.js';
import createCunicolaria from './cunicolaria.js';
import { Host, bytesToStorage, storageKey, storageToBytes } from './host.js';

const SAVE_NAME = 'SITUAZ.SIT';
// Far more than any saved game; a bigger file is surely something else.
const MAX_SAVE_BYTES = 1 << 20;

const status = document.getElementById('status');
const ended = document.getElementById('ended');
const restart = document.getElementById('restart');
const download = document.getElementById('download');
const upload = document.getElementById('upload');
const uploadInput = document.getElementById('upload-file');

const term = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 500,
  fontFamily: '"DejaVu Sans Mono", "Cascadia Mono", Consolas, "Liberation Mono", Menlo, monospace',
  fontSize: 16,
  cursorBlink: true,
  theme: { background: '#10161a', foreground: '#d8dee4', cursor: '#f0c674' },
});
term.open(document.getElementById('terminal'));

function say(text) {
  status.textContent = text;
}

function showEnd(text) {
  ended.querySelector('p').textContent = text;
  ended.hidden = false;
  restart.focus();
}

const host = new Host(term, (exitStatus) => {
  window.cunicolariaStatus = exitStatus;
  showEnd('La partita è finita.');
});

function start() {
  window.cunicolariaStatus = undefined;
  ended.hidden = true;
  host.reset();
  term.reset();
  term.focus();
  createCunicolaria({
    host,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => {
      host.running = false;
      window.cunicolariaStatus = -1;
      showEnd('Il gioco si è interrotto per un errore interno.');
    },
  }).catch(() => {
    if (window.cunicolariaStatus !== undefined) return;
    host.running = false;
    window.cunicolariaStatus = -1;
    showEnd('Non sono riuscito a caricare il gioco.');
  });
}

restart.addEventListener('click', start);

download.addEventListener('click', () => {
  let text = null;
  try {
    text = window.localStorage.getItem(storageKey(SAVE_NAME));
  } catch {
    say('La memoria del browser non è disponibile.');
    return;
  }
  const bytes = text === null ? null : storageToBytes(text);
  if (!bytes) {
    say('Non c\'è ancora nessun salvataggio: scrivi SALVA nel gioco.');
  } else {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = SAVE_NAME;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    say(`Salvataggio scaricato come ${SAVE_NAME}.`);
  }
  term.focus();
});

upload.addEventListener('click', () => uploadInput.click());

uploadInput.addEventListener('change', async () => {
  const file = uploadInput.files[0];
  uploadInput.value = '';
  if (!file) return;
  if (file.size > MAX_SAVE_BYTES) {
    say(`«${file.name}» è troppo grande per essere un salvataggio.`);
  } else {
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      window.localStorage.setItem(storageKey(SAVE_NAME), bytesToStorage(bytes));
      say(`Salvataggio «${file.name}» caricato: scrivi RIPRENDI per continuare quella partita.`);
    } catch {
      say('Non riesco a tenere il salvataggio nella memoria del browser.');
    }
  }
  term.focus();
});

// For the browser tests: the terminal screen (not the scrollback) as text, one line a row.
window.cunicolariaScreenText = () => {
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = buffer.baseY; y < buffer.baseY + term.rows; ++y) {
    rows.push(buffer.getLine(y)?.translateToString(true) ?? '');
  }
  return rows.join('\n');
};

window.cunicolariaIdle = () => host.idle();

start();
