// The page's side of the program: every call the compiled game makes to the page
// (web/page.h, one a line) is a method of the Host here, or of the UploadCheck
// for the upload check: the screen as text in the document, lines from the
// command field, keys from the "Continua" button, pauses, the saved game in
// localStorage, the game in progress with its map and hints, the buttons for
// ANNULLA and the replies of the page's own controls for the edition's words.

import {
  fill,
  languageLoaded,
  languageOfSwitch,
  languagePack,
  loadLanguage,
  switchWord,
  tr,
} from './language.js';

const decoder = new TextDecoder();
const encoder = new TextEncoder();

// Where a file of the game is kept in localStorage.
export function storageKey(name) {
  return `cunicolaria:${name}`;
}
// The game in progress, kept at every turn start; never the player's SALVA.
export const IN_PROGRESS_KEY = 'cunicolaria:partita-in-corso';
// The page's text of that game (every screen of the session, as marked text), kept
// with it and forgotten with it.
export const TEXT_KEY = 'cunicolaria:testo-in-corso';
// The kept text's bound, in characters: a whole afternoon, to the sunset, is
// about 46 000, so this holds a long session; past it the oldest screens go first.
export const KEPT_TEXT_CHARS = 1 << 19;
// The hints told in that game, kept with it and forgotten with it.
export const HINTS_KEY = 'cunicolaria:suggerimenti-in-corso';

// Forgets the game in progress, its text and its hints (a new game, or a finished one).
export function forgetGameInProgress() {
  try {
    window.localStorage.removeItem(IN_PROGRESS_KEY);
    window.localStorage.removeItem(TEXT_KEY);
    window.localStorage.removeItem(HINTS_KEY);
  } catch {
    // nothing kept, nothing to forget
  }
}

// The marked text cut to `limit` characters: whole screens go from the start,
// then, if one screen alone is longer, its oldest lines.
export function boundedText(text, limit = KEPT_TEXT_CHARS) {
  if (text.length <= limit) return text;
  // The first mark from which at most `limit` characters follow.
  const from = text.length - limit - 1;
  let start = text.indexOf(CLEAR, from);
  if (start < 0) start = text.indexOf('\n', from);
  return start < 0 ? '' : text.slice(start + 1);
}

// A file as a string of characters U+0000..U+00FF, one a byte, and back.
export function bytesToStorage(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  return text;
}

export function storageToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code > 0xff) return null;
    bytes[i] = code;
  }
  return bytes;
}

export function readStorage(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

// The console's marks in the game's text (web/web_console.h): at the end of a
// line, laid out by columns, centred by the game, or going on in the paragraph
// of the line before; and a cleared screen.
const LAID_OUT = '\v';
const CENTRED = '\x1e';
const JOINED = '\x1f';
const CLEAR = '\f';
// The text without the marks of its lines.
export function unmarked(text) {
  return text.replaceAll(LAID_OUT, '').replaceAll(CENTRED, '').replaceAll(JOINED, '');
}
// The game's screen is 80 columns wide: a narrower text reads its paragraphs
// joined and wrapped at its own width, and its centred lines centred in it.
const GAME_COLUMNS = 80;
// Screens kept above the current one; older ones leave the page (not the transcript).
const KEPT_PAGES = 40;
// A drawing is made smaller to fit the text's width, down to this size in pixels;
// below it, it scrolls sideways instead.
const SMALLEST_DRAWING_PX = 9;
// A line of a drawing with neither a letter nor a digit is its frame: not read out.
const WORDS = /[\p{L}\p{N}]/u;

// A drawing as large as the text's width lets it, never larger than the text
// and never under the smallest size; one that still does not fit scrolls
// sideways, and can then be reached and scrolled with the keyboard. On a text
// narrower than the game's, the blanks that every line of a drawing begins with
// (the title's frame, centred on 80 columns) are left out.
function fitDrawing(drawing) {
  drawing.style.fontSize = '';
  const lines = [...drawing.children];
  const texts = lines.map((line) => line.textContent);
  const longest = Math.max(...texts.map((text) => text.length), 1);
  const indents = texts.filter((text) => text.trim() !== '').map((text) => text.length - text.trimStart().length);
  const indent = drawing.closest('.narrow') && indents.length > 0 ? Math.min(...indents) : 0;
  drawing.style.setProperty('--indent', String(indent));
  drawing.classList.toggle('indented', indent > 0);
  const natural = (Math.max(...lines.map((line) => line.offsetWidth)) * (longest - indent)) / longest;
  const room = drawing.clientWidth;
  if (natural > room && room > 0) {
    const size = Number.parseFloat(getComputedStyle(drawing).fontSize);
    const fitting = Math.floor((size * room * 100) / natural) / 100;
    drawing.style.fontSize = `${Math.max(fitting, SMALLEST_DRAWING_PX)}px`;
  }
  if (drawing.scrollWidth > drawing.clientWidth + 1) {
    drawing.tabIndex = 0;
    drawing.setAttribute('role', 'region');
    drawing.setAttribute('aria-label', tr('Testo in colonne, scorre di lato'));
  } else {
    drawing.removeAttribute('tabindex');
    drawing.removeAttribute('role');
    drawing.removeAttribute('aria-label');
  }
}

// Whether the text holds fewer than the game's 80 columns.
function narrowText(log) {
  const probe = document.createElement('span');
  probe.className = 'line';
  probe.setAttribute('aria-hidden', 'true');
  probe.style.position = 'absolute';
  probe.style.visibility = 'hidden';
  probe.style.whiteSpace = 'pre';
  probe.textContent = '0'.repeat(GAME_COLUMNS);
  log.append(probe);
  const columns = probe.getBoundingClientRect().width;
  probe.remove();
  const style = getComputedStyle(log);
  const room = log.clientWidth - Number.parseFloat(style.paddingLeft) - Number.parseFloat(style.paddingRight);
  return room + 0.5 < columns;
}

// Whenever the text's width changes: whether it is narrower than the game's,
// and the drawings fit again.
const watchedLogs = new WeakSet();
function fitOnResize(log) {
  if (watchedLogs.has(log)) return;
  watchedLogs.add(log);
  log.classList.toggle('narrow', narrowText(log));
  if (typeof ResizeObserver !== 'function') return;
  let width = 0;
  let fontSize = '';
  new ResizeObserver(() => {
    const size = getComputedStyle(log).fontSize;
    if (log.clientWidth === width && size === fontSize) return;
    width = log.clientWidth;
    fontSize = size;
    log.classList.toggle('narrow', narrowText(log));
    for (const drawing of log.querySelectorAll('.drawing')) fitDrawing(drawing);
  }).observe(log);
}

// The game's text as pages of paragraphs of lines: a cleared screen starts a new
// page, and the earlier ones stay above it, marked as earlier. Lines laid out by
// columns (the title's frame, the tables) are kept together in a block that never
// wraps. A line that goes on in the paragraph of the line before joins it, which
// a narrow text shows as one flow.
export class Screen {
  constructor(log) {
    this.log = log;
    // The session's text with the console's marks: what is kept with the game.
    this.marked = '';
    // The text since the last announcement, and whether the echo of the line the
    // player sent is still to come (it is not announced: the player typed it).
    this.unannounced = '';
    this.echoDue = false;
    this.toFit = new Set();
    this.newPage();
    fitOnResize(log);
  }

  // The session's text as the plain edition shows it.
  get transcript() {
    return unmarked(this.marked);
  }

  newPage() {
    // The screen was still blank: it stays the page.
    if (this.page && this.page.childElementCount === 1 && this.text === '') return;
    if (this.page) {
      this.page.classList.add('earlier');
      this.page.setAttribute('aria-label', tr('Schermata precedente'));
      this.page.setAttribute('role', 'group');
      const pages = this.log.querySelectorAll('.page');
      if (pages.length > KEPT_PAGES) pages[0].remove();
    }
    this.page = document.createElement('section');
    this.page.className = 'page';
    this.log.append(this.page);
    this.line = null;
    this.text = '';
    this.openLine();
  }

  openLine() {
    this.paragraph = document.createElement('p');
    this.paragraph.className = 'paragraph';
    this.line = document.createElement('span');
    this.line.className = 'line';
    this.paragraph.append(this.line);
    this.page.append(this.paragraph);
    this.text = '';
    this.laidOut = false;
  }

  markLaidOut() {
    if (this.laidOut) return;
    this.laidOut = true;
    // Empty lines between two laid-out ones belong to the same drawing (a table's
    // heading and its rows scroll together).
    const gap = [];
    let before = this.paragraph.previousElementSibling;
    while (before && before.classList.contains('paragraph') && before.textContent.trim() === '') {
      gap.unshift(before);
      before = before.previousElementSibling;
    }
    if (before && before.classList.contains('drawing')) {
      for (const empty of gap) {
        before.append(...empty.children);
        empty.remove();
      }
      before.append(this.line);
      this.paragraph.remove();
    } else {
      const drawing = document.createElement('div');
      drawing.className = 'drawing';
      this.paragraph.replaceWith(drawing);
      drawing.append(this.line);
    }
    this.paragraph = this.line.parentElement;
    this.toFit.add(this.paragraph);
  }

  markCentred() {
    if (!this.laidOut) this.paragraph.classList.add('centred');
  }

  // The line goes on in the paragraph of the line before.
  markJoined() {
    const before = this.paragraph.previousElementSibling;
    if (this.laidOut || this.paragraph.childElementCount !== 1 || !before?.classList.contains('paragraph')) return;
    before.append(this.line);
    this.paragraph.remove();
    this.paragraph = before;
  }

  write(chunk) {
    this.marked += chunk;
    this.heard(chunk);
    let run = '';
    const show = () => {
      if (run) {
        this.text += run;
        run = '';
      }
      this.line.textContent = this.text;
    };
    for (const c of chunk) {
      if (c === '\n') {
        show();
        this.openLine();
      } else if (c === CLEAR) {
        show();
        this.newPage();
      } else if (c === LAID_OUT) {
        this.markLaidOut();
      } else if (c === CENTRED) {
        this.markCentred();
      } else if (c === JOINED) {
        this.markJoined();
      } else {
        run += c;
      }
    }
    show();
    for (const drawing of this.toFit) fitDrawing(drawing);
    this.toFit.clear();
  }

  // What a screen reader is to hear of `chunk`: all but the echo of a typed line.
  heard(chunk) {
    let text = chunk;
    if (this.echoDue) {
      const end = text.indexOf('\n');
      if (end < 0) return;
      this.echoDue = false;
      text = text.slice(end + 1);
    }
    this.unannounced += text;
  }

  // The text not yet announced, without marks, frames and empty lines; and from
  // now on nothing is.
  takeAnnouncement() {
    const lines = unmarked(this.unannounced).split(/[\n\f]/);
    this.unannounced = '';
    return lines.map((line) => line.trim()).filter((line) => WORDS.test(line)).join('\n');
  }

  // The current page as text, one line a row.
  pageText() {
    return [...this.page.querySelectorAll('.line')].map((line) => line.textContent).join('\n');
  }

  scrollToEnd() {
    this.log.scrollTop = this.log.scrollHeight;
  }
}

// A text or bytes for the program: kept for take(), and its length in bytes.
function handOver(host, value) {
  host.taken = typeof value === 'string' ? encoder.encode(value) : value;
  return host.taken.length;
}

// The console of one run of the program.
export class Host {
  // `elements`: { log, field, proceed, announce, undo, undoEnding, answers } of the
  // page (undo: the button for ANNULLA at a command, undoEnding: beside the
  // play-again answer, answers: the group of the Sì and No buttons of a yes/no
  // question; any of these may be missing); `onStopped(status)` when the program ends;
  // `say(text)` writes the page's status line; `resume`, the game in progress to
  // go on from ('' for a new game), and `text`, the page's text kept with it;
  // `language`, the game's language at the start ('it', 'en'), and
  // `onLanguage(code)` when the player switches the game to another one;
  // `map`, the map panel (web/map.js), when the page has one.
  constructor(elements, { onStopped, say, resume = '', text = '', language = 'it', onLanguage, map = null }) {
    this.elements = elements;
    this.onStopped = onStopped;
    this.say = say;
    this.gameLanguage = language;
    this.onLanguage = onLanguage ?? (() => {});
    // The language the page switched to, for the game's next prompt for a command.
    this.languageDue = null;
    this.resume = resume;
    this.map = map;
    this.screen = new Screen(elements.log);
    // What a continued game writes before it first waits (see endQuiet), or null.
    this.quiet = null;
    if (resume !== '') {
      this.screen.write(text);
      this.screen.takeAnnouncement();  // read before: only what comes now is news
      this.quiet = '';
    }
    // Whether the page shows a text kept with the game: without one (the storage
    // was full for it) the continued game shows its turn start, or the page would
    // hold a bare prompt.
    this.textShown = text !== '';
    this.gameKept = false;
    this.streamDecoder = new TextDecoder();
    this.typeahead = [];  // keys typed while the game was busy: characters and '\n'
    this.waiting = null;  // { kind: 'line' | 'key', resolve }
    // Whether the line being read is a command (not the answer to a question).
    this.readingCommand = false;
    // The line last handed over came from a control of the page's (a hint asked
    // for), and what to do with the game's reply to it.
    this.askedBeside = false;
    this.onReplyBeside = null;
    this.history = [];
    this.recall = -1;  // the earlier command shown in the field, -1: none
    this.draft = '';
    this.running = true;
    // False once another tab plays the game in progress: nothing more is kept here.
    this.keeping = true;
    this.taken = null;
    // SALVA or RIPRENDI succeeded since the last turn start: its status line is due.
    this.saved = false;
    this.restored = false;
    // A button for ANNULLA had the focus and is gone or disabled: the field takes it.
    this.refocus = false;
    // Until the game first waits, neither the field nor the button.
    elements.field.hidden = true;
    elements.proceed.hidden = true;
    this.hideTakeBack();
  }

  // --- The screen ------------------------------------------------------------
  write(bytes) {
    const text = this.streamDecoder.decode(bytes, { stream: true });
    if (this.quiet === null) this.screen.write(text);
    else this.quiet += text;
  }

  // The game waits or pauses: a screen reader hears what it wrote since the last
  // time, once (the live region is emptied first, so that a reply the same as
  // the one before is heard again).
  announce() {
    const text = this.screen.takeAnnouncement();
    const { announce } = this.elements;
    if (!announce || text === '') return;
    announce.textContent = '';
    clearTimeout(this.announcing);
    this.announcing = setTimeout(() => {
      announce.textContent = text;
    }, 50);
  }

  // --- Reading -----------------------------------------------------------------
  // `answer`: the line answers a yes/no question.
  readLine(max, answer = false) {
    this.askedBeside = false;
    this.endQuiet();
    this.keepText();
    const { field } = this.elements;
    field.maxLength = max;
    this.showField();
    this.showAnswers(answer);
    // The keys typed ahead came before what the field holds now.
    const later = field.value;
    field.value = '';
    while (this.typeahead.length > 0) {
      const key = this.typeahead.shift();
      if (key === '\n') {
        const length = this.deliverLine(field.value);
        field.value = later;
        return length;
      }
      if (field.value.length < max) field.value += key;
    }
    field.value = (field.value + later).slice(0, max);
    const line = this.waitFor('line');
    this.sendDueLanguage();
    return line;
  }

  readKey() {
    this.endQuiet();
    if (this.typeahead.length > 0) return this.typeahead.shift().codePointAt(0);
    this.showProceed();
    return this.waitFor('key');
  }

  pollKey() {
    return this.typeahead.length > 0 ? this.typeahead.shift().codePointAt(0) : 0;
  }

  sleep(milliseconds) {
    this.endQuiet();
    // A pause is no key wait: the field is there to type ahead into.
    if (!this.elements.proceed.hidden) this.showField();
    this.announce();
    this.screen.scrollToEnd();
    return new Promise((resolve) => setTimeout(resolve, milliseconds));
  }

  waitFor(kind) {
    this.announce();
    this.screen.scrollToEnd();
    return new Promise((resolve) => {
      this.waiting = { kind, resolve };
    });
  }

  // The line the player sent: its bytes go to the game, -1 for the end of input.
  // A line that switches the game to a language whose pack the page has not
  // fetched yet goes once it has come (or could not: the game then says so).
  deliverLine(text, fetched = false) {
    this.hideTakeBack();
    this.showAnswers(false);
    this.readingCommand = false;
    if (text === null) return -1;
    const switched = languageOfSwitch(text);
    if (switched && !fetched && !languageLoaded(switched)) {
      return loadLanguage(switched).then(() => this.deliverLine(text, true));
    }
    if (switched && languageLoaded(switched)) {
      this.gameLanguage = switched;
      this.onLanguage(switched);
    }
    if (text.trim() !== '' && this.history.at(-1) !== text) this.history.push(text);
    if (this.history.length > 100) this.history.shift();
    this.recall = -1;
    this.elements.field.value = '';
    this.screen.echoDue = true;
    this.taken = encoder.encode(text);
    return this.taken.length;
  }

  take() {
    const bytes = this.taken;
    this.taken = null;
    return bytes;
  }

  hand(value) {
    return handOver(this, value);
  }

  // Whether the line just handed over came from askBeside().
  lineAskedBeside() {
    return this.askedBeside;
  }

  // A control of the page's asks for the reply to an edition word (`word`) while
  // the game waits for a command: the word goes to the game as a line, neither
  // typed nor echoed nor remembered, and `onReply(text)` gets the game's reply,
  // which never reaches its text; what the field holds stays. False when the game
  // is not waiting for a command.
  askBeside(word, onReply) {
    if (!this.running || this.waiting?.kind !== 'line' || !this.readingCommand) return false;
    const { resolve } = this.waiting;
    this.waiting = null;
    this.readingCommand = false;
    this.askedBeside = true;
    this.onReplyBeside = onReply;
    resolve(handOver(this, word));
    return true;
  }

  // The game's reply to the line of askBeside(), its lines joined by line ends.
  replyBeside(text) {
    const onReply = this.onReplyBeside;
    this.onReplyBeside = null;
    onReply?.(text);
  }

  // From the page's field: Enter, or null for the end of input.
  sendLine(text) {
    if (!this.running) return;
    if (this.waiting?.kind === 'line') {
      const { resolve } = this.waiting;
      this.waiting = null;
      this.say('');  // what the status said was about the turn before
      resolve(this.deliverLine(text));
    } else if (text !== null) {
      // Typed ahead while the game is busy: it waits for the next read.
      this.typeahead.push(...text, '\n');
      this.elements.field.value = '';
    }
  }

  // From the "Continua" button, or -1 for the end of input.
  sendKey(code) {
    if (!this.running || this.waiting?.kind !== 'key') return;
    const { resolve } = this.waiting;
    this.waiting = null;
    resolve(code);
  }

  // A key pressed while the game neither reads a line nor waits for a key.
  typeAhead(key) {
    if (this.running && !this.waiting) this.typeahead.push(key);
  }

  isReadingLine() {
    return this.waiting?.kind === 'line';
  }

  isBusy() {
    return this.running && !this.waiting;
  }

  // Up and Down in the field: the earlier commands, and back to what was being typed.
  recallCommand(step) {
    const { field } = this.elements;
    if (this.history.length === 0) return;
    if (this.recall === -1) {
      if (step > 0) return;
      this.draft = field.value;
      this.recall = this.history.length;
    }
    this.recall = Math.min(Math.max(this.recall + step, 0), this.history.length);
    if (this.recall === this.history.length) {
      this.recall = -1;
      field.value = this.draft;
    } else {
      field.value = this.history[this.recall];
    }
    field.setSelectionRange(field.value.length, field.value.length);
  }

  showField() {
    const { field, proceed } = this.elements;
    const hadFocus = document.activeElement === proceed || this.refocus;
    this.refocus = false;
    proceed.hidden = true;
    field.hidden = false;
    if (hadFocus || this.mayTakeFocus()) field.focus({ preventScroll: true });
  }

  showProceed() {
    const { field, proceed } = this.elements;
    const hadFocus = document.activeElement === field || this.takeBackFocused();
    this.hideTakeBack();
    this.showAnswers(false);
    field.hidden = true;
    proceed.hidden = false;
    if (hadFocus || this.mayTakeFocus()) proceed.focus({ preventScroll: true });
  }

  // The Sì and No buttons of a yes/no question; the focus they had goes to the field.
  showAnswers(shown) {
    const { answers, field } = this.elements;
    if (!answers || answers.hidden === !shown) return;
    const hadFocus = answers.contains(document.activeElement);
    answers.hidden = !shown;
    if (hadFocus) this.refocus = true;
    if (hadFocus && !shown && !field.hidden) field.focus({ preventScroll: true });
  }

  // A click on Sì or No: the answer (S or N, in the game's language), as if
  // typed; what the field held stays there.
  answer(yes) {
    if (!this.isReadingLine()) return;
    const { field } = this.elements;
    const draft = field.value;
    this.sendLine(tr(yes ? 'S' : 'N', this.gameLanguage));
    field.value = draft;
  }

  // --- ANNULLA's buttons ---------------------------------------------------------
  // Before a line is read: 1 ANNULLA goes back a move, 0 there is nothing earlier
  // (the button stays, disabled), 2 it takes back the ending (the play-again
  // question). Sent lines and key waits hide the buttons again.
  offerTakeBack(what) {
    this.readingCommand = what !== 2;
    const { undo, undoEnding } = this.elements;
    const hadFocus = this.takeBackFocused();
    if (undo) {
      undo.hidden = what === 2;
      undo.disabled = what === 0;
    }
    if (undoEnding) undoEnding.hidden = what !== 2;
    if (hadFocus && !this.takeBackFocused()) this.refocus = true;
  }

  hideTakeBack() {
    const { undo, undoEnding } = this.elements;
    const hadFocus = this.takeBackFocused();
    if (undo) undo.hidden = true;
    if (undoEnding) undoEnding.hidden = true;
    if (hadFocus) this.refocus = true;
  }

  takeBackFocused() {
    const { undo, undoEnding } = this.elements;
    const active = document.activeElement;
    const usable = (button) => button && active === button && !button.hidden && !button.disabled;
    return usable(undo) || usable(undoEnding);
  }

  // A click on either button: exactly what typing ANNULLA does.
  // What the player was typing stays in the field.
  takeBack() {
    if (!this.isReadingLine()) return;
    const { field } = this.elements;
    const draft = field.value;
    this.sendLine(tr('ANNULLA', this.gameLanguage));
    field.value = draft;
  }

  // --- The language ----------------------------------------------------------------
  // What web/web_main.cpp starts the game in.
  language() {
    return this.gameLanguage;
  }

  // The texts of a language the game is built without (web/language.js).
  languagePack(code) {
    return languagePack(code);
  }

  // Whether the game waits for a command (not for a yes or a no).
  atCommandPrompt() {
    return this.isReadingLine() && this.readingCommand;
  }

  // The page switched to `code`: the game follows at once if it waits for a
  // command, else at its next prompt for one, as if the player typed the word.
  followLanguage(code) {
    this.languageDue = code === this.gameLanguage ? null : code;
    this.sendDueLanguage();
  }

  sendDueLanguage() {
    if (!this.languageDue || !this.atCommandPrompt()) return;
    const { field } = this.elements;
    const draft = field.value;
    const earlier = this.history.length;
    const word = switchWord(this.languageDue);
    this.languageDue = null;
    this.sendLine(word);
    this.history.length = Math.min(this.history.length, earlier);
    field.value = draft;
  }

  // The game's control takes the focus unless the player is on another one.
  // A control just hidden (the offer of a new game) still holds the focus until
  // the browser next draws the page: it counts as none.
  mayTakeFocus() {
    const active = document.activeElement;
    return !active || active === document.body || this.elements.log.contains(active) ||
      active.getClientRects().length === 0;
  }

  // What the browser tests wait for: the program waits for the player, and
  // nothing typed is left unread.
  idle() {
    return this.running && this.waiting !== null && this.typeahead.length === 0;
  }

  // --- Files -------------------------------------------------------------------
  // Returns the file's length and keeps its bytes for take(); -1 when there is no
  // such file, -2 when the storage cannot be used, -3 when the item holds
  // something that is not a byte string.
  storageLoad(nameBytes) {
    let text;
    try {
      text = window.localStorage.getItem(storageKey(decoder.decode(nameBytes)));
    } catch {
      return -2;
    }
    if (text === null) return -1;
    this.taken = storageToBytes(text);
    if (!this.taken) return -3;
    return this.taken.length;
  }

  // 0 saved, 1 storage full, 2 storage unavailable. setItem replaces the item
  // whole or not at all.
  storageSave(nameBytes, bytes) {
    try {
      window.localStorage.setItem(storageKey(decoder.decode(nameBytes)), bytesToStorage(bytes));
    } catch (error) {
      return error && error.name === 'QuotaExceededError' ? 1 : 2;
    }
    this.saved = true;
    return 0;
  }

  // RIPRENDI took the saved game: the next turn start says so.
  gameRestored() {
    this.restored = true;
  }

  // --- The game in progress ------------------------------------------------------
  // The history of the afternoon, whenever it changes; '' once no game is in progress.
  keepGame(history) {
    if (!this.keeping) return;
    // SALVA and RIPRENDI print nothing when they succeed: the page's status says so.
    if (this.saved) this.say(tr('Partita salvata in questo browser.'));
    if (this.restored) this.say(tr('Partita ripresa.'));
    this.saved = false;
    this.restored = false;
    this.gameKept = false;
    if (history === '') {
      forgetGameInProgress();
      return;
    }
    try {
      window.localStorage.setItem(IN_PROGRESS_KEY, history);
      this.gameKept = true;
    } catch (error) {
      if (error?.name !== 'QuotaExceededError') return;  // no storage: the game lives in the tab
      // The storage is full: the game matters more than its text, which gives it
      // room; failing that, no older turn is left to be continued as if it were
      // this one. Either way the game goes on.
      try {
        window.localStorage.removeItem(TEXT_KEY);
        window.localStorage.setItem(IN_PROGRESS_KEY, history);
        this.say(tr('La memoria del browser è piena: se chiudi la pagina, il testo fin qui andrà perso.'));
        return;
      } catch {
        forgetGameInProgress();
      }
      this.say(tr('La memoria del browser è piena: se chiudi la pagina, la partita non si potrà continuare.'));
    }
  }

  // The page's text, kept with the game in progress whenever the game waits for
  // a line: every line up to the prompt (which a continued game prints again).
  keepText() {
    if (!this.gameKept) return;
    const { marked } = this.screen;
    const complete = marked.slice(0, Math.max(marked.lastIndexOf('\n'), marked.lastIndexOf(CLEAR)) + 1);
    try {
      window.localStorage.setItem(TEXT_KEY, boundedText(complete));
    } catch {
      try {
        window.localStorage.removeItem(TEXT_KEY);  // an older text would not match the game
      } catch {
        // nothing more to do
      }
      this.say(tr('La memoria del browser è piena: se chiudi la pagina, il testo fin qui andrà perso.'));
    }
  }

  // A continued game begins as a new one does (the tables' loading line on a
  // cleared screen) and shows its turn start again: the page, which shows the
  // text kept with it, takes from all that only the line the game then waits on
  // (the prompt). A screen reader hears the turn start all the same: where the
  // player is now.
  endQuiet() {
    if (this.quiet === null) return;
    const lines = this.quiet.slice(this.quiet.lastIndexOf(CLEAR) + 1).split('\n');
    this.quiet = null;
    const loading = lines.findIndex((line) => line.trim() !== '');
    const turnStart = lines.slice(loading + 1).join('\n');
    this.screen.write(this.textShown ? lines.at(-1) : turnStart);
    this.screen.unannounced = turnStart;
  }

  // --- The map and the hints, kept with the game -----------------------------------
  keptMap() {
    return this.map?.keptKnowledge() ?? '';
  }

  keepMap(knowledge) {
    if (this.keeping) this.map?.keepKnowledge(knowledge);
  }

  drawMap(drawing) {
    if (this.keeping) this.map?.show(drawing);
  }

  mapEmptied() {
    return this.map?.takeForgetting() ?? false;
  }

  // The hints told in the game in progress; without storage they live only as
  // long as the page.
  keptHints() {
    return readStorage(HINTS_KEY) ?? '';
  }

  keepHints(hints) {
    if (!this.keeping) return;
    try {
      if (hints === '') window.localStorage.removeItem(HINTS_KEY);
      else window.localStorage.setItem(HINTS_KEY, hints);
    } catch {
      // the hints live in the tab
    }
  }

  keptGameRefused(reason) {
    // A new game starts, on a new text.
    this.quiet = null;
    this.elements.log.replaceChildren();
    this.screen = new Screen(this.elements.log);
    this.keepGame('');
    this.say(fill(tr('Non riesco a continuare la partita interrotta: %s. Ne comincia una nuova.'), reason));
  }

  resumedGame() {
    return this.resume;
  }

  // Another tab plays the game in progress now: this run neither reads nor keeps
  // anything more, and its text stays as it was.
  release() {
    this.running = false;
    this.keeping = false;
    this.gameKept = false;
    this.waiting = null;
    this.typeahead = [];
    this.elements.field.hidden = true;
    this.elements.proceed.hidden = true;
    this.hideTakeBack();
    this.showAnswers(false);
  }

  // --- The end -------------------------------------------------------------------
  stopped(status) {
    this.announce();
    this.running = false;
    this.waiting = null;
    this.elements.field.hidden = true;
    this.elements.proceed.hidden = true;
    this.hideTakeBack();
    this.showAnswers(false);
    this.screen.scrollToEnd();
    this.onStopped(status);
  }
}

// The page's side of the program for the upload check, a run of its own that
// plays no game: `check(module, bytes)` hands it a file and returns what
// RIPRENDI would say of it ('' when it would take the file).
export class UploadCheck {
  // `language()`: the page's language, which the reason is given in.
  constructor({ language = () => 'it' } = {}) {
    this.languageOf = language;
    this.file = new Uint8Array();
    this.verdict = null;
    this.taken = null;
  }

  check(module, bytes) {
    this.file = bytes;
    this.verdict = null;
    try {
      module._check_upload();
    } finally {
      this.file = new Uint8Array();
    }
    return this.verdict;
  }

  take() {
    const bytes = this.taken;
    this.taken = null;
    return bytes;
  }

  hand(value) {
    return handOver(this, value);
  }

  upload() {
    return this.file;
  }

  uploadVerdict(reason) {
    this.verdict = reason;
  }

  language() {
    return this.languageOf();
  }

  languagePack(code) {
    return languagePack(code);
  }
}
