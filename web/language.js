// The page's language, Italian or English: chosen by ?lingua=en (or it) in the
// address, else by the player's earlier choice, kept in this browser, else by
// the browser's own languages; Italian when none of them says. The page's own
// texts are written in Italian, in index.html and in the scripts. Every other
// language is a file of the site of its own, its language pack, fetched the
// first time the page or the game turns to it: the page's texts in it (from
// po/web/<code>.po), keyed by the Italian as the game's catalogues are, and the
// game's world, hints, map and messages, which the game asks for
// (Host.languagePack in web/host.js). So a visit in Italian fetches nothing of
// English. The service worker keeps a pack once it has been fetched, for the
// visits with no network. The site's texts.js (web/page_texts.cmake) names the
// languages, which the page hands to useCatalogues.

export const LANGUAGE_KEY = 'cunicolaria:lingua';
// Each language's texts (null: Italian, as written, or a pack not yet here) and
// its name in itself.
const CATALOGUES = { it: null };
const NAMES = { it: 'Italiano' };
// The packs' files, from index.html: "en=lingua-en-<fingerprint>.dat ...".
const PACK_FILES = Object.fromEntries(
  (globalThis.document?.querySelector('meta[name="cunicolaria-lingue"]')?.content ?? '')
    .split(/\s+/)
    .filter((entry) => /^[a-z]+=[\w.-]+$/.test(entry))
    .map((entry) => entry.split('=')),
);
const packs = {};  // code: the pack's bytes, once fetched
const fetching = {};  // code: the fetch under way

// The languages of texts.js: { code: { name } }, each with a pack of its own.
export function useCatalogues(catalogues) {
  for (const [code, { name }] of Object.entries(catalogues)) {
    if (!PACK_FILES[code]) continue;
    CATALOGUES[code] ??= null;
    NAMES[code] = name;
  }
}

let current = 'it';

function known(code) {
  const primary = String(code ?? '').toLowerCase().split(/[-_]/)[0];
  return Object.hasOwn(CATALOGUES, primary) ? primary : null;
}

// The language the page starts in.
export function chosenLanguage() {
  const asked = known(new URLSearchParams(window.location.search).get('lingua'));
  if (asked) return asked;
  try {
    const kept = known(window.localStorage.getItem(LANGUAGE_KEY));
    if (kept) return kept;
  } catch {
    // no storage: the browser's languages decide
  }
  for (const code of navigator.languages ?? [navigator.language]) {
    const found = known(code);
    if (found) return found;
  }
  return 'it';
}

export function language() {
  return current;
}

// The page's texts in a pack: its section "page", a JSON object.
function pageTexts(bytes) {
  const decoder = new TextDecoder();
  let at = bytes.indexOf(10) + 1;
  while (at > 0 && at < bytes.length) {
    const end = bytes.indexOf(10, at);
    if (end < 0) break;
    const [name, length] = decoder.decode(bytes.subarray(at, end)).split(' ');
    const start = end + 1;
    at = start + Number(length) + 1;
    if (name === 'page') return JSON.parse(decoder.decode(bytes.subarray(start, start + Number(length))));
  }
  return {};
}

// A pack fetched before the service worker served the page: the worker keeps it
// once it does, as it would have kept it on the way.
function keepForOffline(file, bytes) {
  const workers = navigator.serviceWorker;
  if (!workers || workers.controller) return;
  workers.addEventListener(
    'controllerchange',
    () => workers.controller?.postMessage({ type: 'keep-language', file, bytes }),
    { once: true },
  );
}

// Makes sure the texts of `code` are here, fetching its pack the first time:
// resolves to whether they are (always for Italian; false when the pack cannot be
// had, offline on a first visit in that language, and is asked again next time).
export function loadLanguage(code) {
  if (code === 'it' || packs[code]) return Promise.resolve(true);
  const file = PACK_FILES[code];
  if (!file) return Promise.resolve(false);
  const uncontrolled = !navigator.serviceWorker?.controller;
  fetching[code] ??= fetch(new URL(file, import.meta.url), { credentials: 'same-origin' })
    .then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      return response.arrayBuffer();
    })
    .then((buffer) => {
      const bytes = new Uint8Array(buffer);
      CATALOGUES[code] = pageTexts(bytes);
      packs[code] = bytes;
      if (uncontrolled) keepForOffline(file, bytes);
      return true;
    })
    .catch(() => false)
    .finally(() => {
      delete fetching[code];
    });
  return fetching[code];
}

export function languageLoaded(code) {
  return code === 'it' || Boolean(packs[code]);
}

// The pack of `code` for the game, empty when the page has none.
export function languagePack(code) {
  return packs[code] ?? new Uint8Array();
}

// The page's text `italian` in the page's language (or in `code`).
export function tr(italian, code = current) {
  return CATALOGUES[code]?.[italian] ?? italian;
}

// `pattern` with each "%s" replaced by the next of `values`.
export function fill(pattern, ...values) {
  let next = 0;
  return pattern.replace(/%s/g, () => String(values[next++] ?? ''));
}

// The line that switches the game to `code`, in that language (LANGUAGE EN,
// LINGUA IT), and the language a line the player typed switches the game to
// (null for any other line).
export function switchWord(code) {
  return `${tr('LINGUA', code)} ${code.toUpperCase()}`;
}
export function languageOfSwitch(line) {
  const words = (line ?? '').trim().toUpperCase().split(/\s+/);
  if (words.length !== 2) return null;
  const code = known(words[1]);
  if (!code || words[1].toLowerCase() !== code) return null;
  // As in the game, LINGUA and LANGUAGE are known before any pack has come.
  const switchWords = ['LINGUA', 'LANGUAGE', ...Object.keys(CATALOGUES).map((each) => tr('LINGUA', each))];
  return switchWords.includes(words[0]) ? code : null;
}

// --- The document's own texts ------------------------------------------------------
// Each text node and label keeps the Italian it was written in, so that the page
// can go from one language to the other and back. The game's text is not the
// page's: it is left alone.
const ATTRIBUTES = ['aria-label', 'title', 'placeholder'];
const originalText = new WeakMap();
const originalAttributes = new WeakMap();
const GAME_TEXT = '#screen, #announce, #map-list, #map-sheets, #status';

function translated(original) {
  const key = original.trim();
  if (key === '') return original;
  return original.replace(key, tr(key));
}

export function translateDocument(root = document.body) {
  document.documentElement.lang = current;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT, {
    acceptNode: (node) =>
      node.nodeType === Node.ELEMENT_NODE && node.matches(GAME_TEXT)
        ? NodeFilter.FILTER_REJECT
        : NodeFilter.FILTER_ACCEPT,
  });
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    if (node.nodeType === Node.TEXT_NODE) {
      if (!originalText.has(node)) originalText.set(node, node.nodeValue);
      node.nodeValue = translated(originalText.get(node));
      continue;
    }
    if (!originalAttributes.has(node)) {
      const kept = {};
      for (const name of ATTRIBUTES) {
        if (node.hasAttribute(name)) kept[name] = node.getAttribute(name);
      }
      originalAttributes.set(node, kept);
    }
    for (const [name, value] of Object.entries(originalAttributes.get(node))) {
      node.setAttribute(name, translated(value));
    }
  }
}

// The switch: a button for each language, in its own name, and the page's own
// language pressed; the others first, so that the page reads «English / Italiano».
function buildSwitch() {
  const nav = document.getElementById('language');
  if (!nav || nav.childElementCount > 0) return;
  const codes = [...Object.keys(CATALOGUES).filter((code) => code !== 'it'), 'it'];
  codes.forEach((code, index) => {
    if (index > 0) {
      const slash = document.createElement('span');
      slash.setAttribute('aria-hidden', 'true');
      slash.textContent = '/';
      nav.append(slash);
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.language = code;
    button.lang = code;
    button.textContent = NAMES[code];
    nav.append(button);
  });
}

// Makes `code` the page's language: its texts, the switch's state, the choice
// kept for the next visit, and an address without ?lingua (which would
// otherwise outvote the choice on a reload).
export function setLanguage(code, { keep = true } = {}) {
  current = known(code) ?? 'it';
  buildSwitch();
  translateDocument();
  for (const button of document.querySelectorAll('#language button[data-language]')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === current));
  }
  if (!keep) return;
  try {
    window.localStorage.setItem(LANGUAGE_KEY, current);
  } catch {
    // the choice lasts as long as the page
  }
  const address = new URL(window.location.href);
  if (address.searchParams.has('lingua')) {
    address.searchParams.delete('lingua');
    window.history.replaceState(window.history.state, '', address);
  }
}
