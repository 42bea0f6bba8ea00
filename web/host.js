// What the compiled game asks of the page (console/web_console.cpp): the screen,
// the keys, and the saved games in localStorage.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Where a file of the game is kept in localStorage.
export function storageKey(name) {
  return `cunicolaria:${name}`;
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

export class Host {
  // `term` is the xterm.js terminal; `onStopped(status)` is called when the
  // program ends.
  constructor(term, onStopped) {
    this.term = term;
    this.onStopped = onStopped;
    this.reset();
    term.onData((data) => this.type(data));
  }

  // Ready for a new run of the program: nothing typed, nothing waiting.
  reset() {
    this.presses = [];  // key presses not yet read, each a Uint8Array
    this.current = null;  // the press being read
    this.position = 0;
    this.waiter = null;
    this.loaded = null;
    this.running = true;
    this.unwritten = 0;  // writes the terminal has not shown yet
  }

  // Keys as the terminal sends them: one call per key press or paste.
  type(data) {
    if (!this.running) return;
    const bytes = encoder.encode(data);
    if (bytes.length === 0) return;
    this.presses.push(bytes);
    if (this.waiter) {
      const wake = this.waiter;
      this.waiter = null;
      wake(this.takeByte());
    }
  }

  takeByte() {
    if (!this.current || this.position >= this.current.length) {
      this.current = this.presses.shift();
      this.position = 0;
    }
    return this.current[this.position++];
  }

  keyWaiting() {
    return (this.current && this.position < this.current.length) || this.presses.length > 0;
  }

  nextByte() {
    if (this.keyWaiting()) return Promise.resolve(this.takeByte());
    return new Promise((resolve) => {
      this.waiter = resolve;
    });
  }

  nextByteOfSamePress() {
    if (this.current && this.position < this.current.length) return this.current[this.position++];
    return -1;
  }

  unreadByte() {
    if (this.current && this.position > 0) --this.position;
  }

  write(bytes) {
    ++this.unwritten;
    this.term.write(bytes, () => --this.unwritten);
  }

  // The program waits for a key, nothing typed is left unread and the terminal
  // shows all that was written: what the browser tests wait for.
  idle() {
    return this.running && this.waiter !== null && !this.keyWaiting() && this.unwritten === 0;
  }

  // Returns the file's length and keeps its bytes for storageTake; -1 when there
  // is no such file, -2 when the storage cannot be used, -3 when the item holds
  // something that is not a byte string.
  storageLoad(nameBytes) {
    let text;
    try {
      text = window.localStorage.getItem(storageKey(decoder.decode(nameBytes)));
    } catch {
      return -2;
    }
    if (text === null) return -1;
    this.loaded = storageToBytes(text);
    return this.loaded ? this.loaded.length : -3;
  }

  storageTake() {
    const bytes = this.loaded;
    this.loaded = null;
    return bytes;
  }

  // 0 saved, 1 storage full, 2 storage unavailable. setItem replaces the item
  // whole or not at all.
  storageSave(nameBytes, bytes) {
    try {
      window.localStorage.setItem(storageKey(decoder.decode(nameBytes)), bytesToStorage(bytes));
      return 0;
    } catch (error) {
      return error && error.name === 'QuotaExceededError' ? 1 : 2;
    }
  }

  // The program has ended: the page says so once the terminal shows its last words.
  stopped(status) {
    this.running = false;
    this.waiter = null;
    this.term.write('', () => this.onStopped(status));
  }
}
