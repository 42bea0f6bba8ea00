// What the browser tests share: the built site served on 127.0.0.1, Debian's
// chromium driven by playwright-core, and a page object that plays the game the
// way a player does, through the keyboard, and reads the game's text on the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'web/package.json'));
const { chromium } = require('playwright-core');
const { serveFolder, findChromium, launchOptions } = await import(
  path.join(repo, 'web/static_server.mjs')
);

export const SITE = process.env.CUNICOLARIA_SITE ?? path.join(repo, 'build-web/site');
// The terminal edition, for the files that go from one edition to the other.
export const NATIVE_GAME = process.env.CUNICOLARIA_GAME ?? path.join(repo, 'build/cunicolaria');

export const PROMPT = 'Cosa devo fare ? ';
export const TITLE = 'CUNICOLARIA vers. 2.0';
export const START_ROOM = 'Sei su un bello spiazzo con delle panchine.';
export const FOUNTAIN = 'Sei sul viale, davanti a una fontana ornamentale.';

// One server and one browser for a whole test file; a fresh context (and so a
// fresh localStorage) for each test.
export async function openBrowser() {
  const executablePath = await findChromium();
  if (!executablePath) throw new Error('no chromium on PATH');
  const server = await serveFolder(SITE);
  const browser = await chromium.launch(launchOptions(executablePath));
  // The page speaks the browser's language: every context is Italian unless a
  // test asks for another (`locale`, Playwright's option).
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({ locale: 'it-IT', ...options });
  return {
    server,
    browser,
    // A fresh context (`options`: Playwright's, e.g. a phone's viewport), on the title.
    async newGame(options = {}) {
      const context = await browser.newContext({ acceptDownloads: true, ...options });
      const game = await this.openPage(context);
      await game.load();
      return game;
    },
    // Another page in `context`, not yet loaded, of the site at `origin`.
    async openPage(context, origin = server.origin) {
      return new GamePage(await context.newPage(), origin);
    },
    // A server of its own for a copy of the site, which the test may change
    // (`options`: the server's, as serveFolder takes them).
    async serveCopy(options = {}) {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-site-'));
      fs.cpSync(SITE, folder, { recursive: true });
      const copy = await serveFolder(folder, options);
      return {
        folder,
        server: copy,
        async close() {
          await copy.close();
          fs.rmSync(folder, { recursive: true, force: true });
        },
      };
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

export class GamePage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
    this.errors = [];
    this.foreignRequests = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
    page.on('request', (request) => {
      const url = request.url();
      if (!url.startsWith(`${origin}/`) && !/^(data|blob):/.test(url)) {
        this.foreignRequests.push(url);
      }
    });
    this.field = page.locator('#command');
    this.proceed = page.getByRole('button', { name: 'Continua', exact: true });
  }

  async load() {
    await this.page.goto(`${this.origin}/`);
    await this.waitForScreen(TITLE);
  }

  // Reloads the page; a game left in progress is offered, and `choice` picks
  // 'Continua la partita' or 'Nuova partita' (null: the offer stays up).
  async reload(choice = 'Nuova partita') {
    await this.page.reload();
    await this.choose(choice);
  }

  async choose(choice) {
    if (choice === null) return;
    const offer = this.page.locator('#offer');
    await offer.waitFor({ state: 'visible' });
    await offer.getByRole('button', { name: choice }).click();
    if (choice === 'Nuova partita') await this.waitForScreen(TITLE);
    await this.idle();
  }

  // The current screen (since the last clear) as text, one line a row.
  screen() {
    return this.page.evaluate(() => window.cunicolariaScreenText());
  }

  rows() {
    return this.screen().then((text) => text.split('\n'));
  }

  transcript() {
    return this.page.evaluate(() => window.cunicolariaTranscript());
  }

  // Waits until the program waits for the player with all its output on the page.
  async idle() {
    await this.page.waitForFunction(() => window.cunicolariaIdle(), null, { timeout: 10000 });
  }

  async waitForScreen(text, timeout = 10000) {
    await this.page.waitForFunction(
      (wanted) => window.cunicolariaScreenText && window.cunicolariaScreenText().includes(wanted),
      text,
      { timeout },
    );
  }

  // Presses keys, named as Playwright names them ('Space', 'Enter', 'ArrowUp').
  async press(...keys) {
    for (const key of keys) await this.page.keyboard.press(key);
    await this.idle();
  }

  async type(text) {
    await this.page.keyboard.type(text);
    await this.idle();
  }

  // The space bar, until the first prompt of the game: past the title screen and
  // the two pages of introduction.
  async pastIntroduction() {
    for (let presses = 0; presses < 6; ++presses) {
      await this.idle();
      if ((await this.screen()).includes(PROMPT.trimEnd())) return;
      await this.press('Space');
    }
    throw new Error(`no prompt after the introduction:\n${await this.screen()}`);
  }

  // Types a command and Enter; resolves to the screen once the game waits again.
  async command(text) {
    await this.page.keyboard.type(text);
    await this.page.keyboard.press('Enter');
    await this.idle();
    return this.screen();
  }

  // The rows from the last one showing `text` to the last one written.
  async rowsFrom(text) {
    const rows = await this.rows();
    while (rows.length > 0 && rows.at(-1) === '') rows.pop();
    const at = rows.findLastIndex((row) => row.includes(text));
    return at < 0 ? [] : rows.slice(at);
  }

  // The saved game in the page's localStorage, as bytes (null when none).
  async storedSave() {
    const text = await this.page.evaluate(() => window.localStorage.getItem('cunicolaria:SITUAZ.SIT'));
    return text === null ? null : Buffer.from(text, 'latin1');
  }

  status() {
    return this.page.locator('#status').textContent();
  }

  focusedId() {
    return this.page.evaluate(() => document.activeElement?.id ?? null);
  }
}

// Plays `lines` (or the keys of a string, as they stand) on the terminal edition
// in plain mode in a scratch folder, with `save` (bytes) there as SITUAZ.SIT
// first; returns the screen and the file after.
export function playNative(lines, save = null) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-web-'));
  try {
    if (save) fs.writeFileSync(path.join(folder, 'SITUAZ.SIT'), save);
    const screen = execFileSync(NATIVE_GAME, ['--plain'], {
      cwd: folder,
      input: typeof lines === 'string' ? lines : lines.map((line) => `${line}\n`).join(''),
      encoding: 'utf8',
    });
    const file = path.join(folder, 'SITUAZ.SIT');
    return { screen, save: fs.existsSync(file) ? fs.readFileSync(file) : null };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

export const haveNativeGame = () => fs.existsSync(NATIVE_GAME);
// The key presses that pass the title screen and the introduction in plain mode.
export const NATIVE_INTRODUCTION = [' ', ' ', ' '];

// The page's own checks that hold in every test: nothing went wrong in it and
// nothing was asked of another origin. Then the page is closed.
export async function finish(game) {
  assert.deepEqual(game.errors, []);
  assert.deepEqual(game.foreignRequests, []);
  await game.page.context().close();
}
