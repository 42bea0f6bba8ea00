// English is a file of the site of its own: an Italian visit never asks for it,
// an English one fetches it once and the service worker keeps it, so that the
// game plays in English and switches back and forth with no network; with no
// network and no copy kept, the game and the page say so and stay in Italian.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PROMPT, TITLE, openBrowser } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

const ENGLISH_TITLE = 'An Italian text adventure, in English';
const languageFiles = (requests) => requests.filter((request) => /\/lingua-/.test(request));

async function underServiceWorker(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

async function keptFiles(page) {
  return page.evaluate(async () => {
    const lists = await Promise.all((await caches.keys()).map((name) => caches.open(name).then((c) => c.keys())));
    return lists.flat().map((request) => new URL(request.url).pathname);
  });
}

test('an English visit fetches English once, and plays and switches in it offline, also in the next version', async () => {
  const copy = await session.serveCopy();
  const context = await session.browser.newContext({ locale: 'en-GB' });
  try {
    const game = await session.openPage(context, copy.server.origin);
    await game.page.goto(`${copy.server.origin}/`);
    await game.waitForScreen(ENGLISH_TITLE);
    await underServiceWorker(game.page);
    // Fetched before the worker served the page: the worker keeps it all the same.
    await game.page.waitForFunction(
      () => caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name).then((c) => c.keys()))))
        .then((lists) => lists.flat().some((request) => /\/lingua-en-/.test(request.url))),
      null,
      { timeout: 10000, polling: 100 },
    );
    assert.equal(languageFiles(copy.server.requests).length, 1);

    await context.setOffline(true);
    copy.server.setOffline(true);
    await game.page.reload();
    await game.waitForScreen(ENGLISH_TITLE);
    assert.equal(await game.page.locator('#how summary').textContent(), 'How to play');
    const atPrompt = async () => (await game.screen()).trimEnd().endsWith('What shall I do?');
    for (let presses = 0; presses < 6 && !(await atPrompt()); ++presses) await game.press('Space');
    assert.match(await game.command('LOOK'), /I notice nothing special\./);
    // The page's switch, to Italian and back, with no network.
    await game.page.getByRole('button', { name: 'Italiano' }).click();
    await game.waitForScreen("D'ora in poi il gioco parla italiano.");
    await game.page.getByRole('button', { name: 'English' }).click();
    await game.waitForScreen('From now on the game speaks English.');
    assert.equal(await game.page.locator('#how summary').textContent(), 'How to play');

    // A new version of the site keeps English too: its worker takes it with the
    // rest, while the page, back in Italian, asks nothing of it.
    await context.setOffline(false);
    copy.server.setOffline(false);
    await game.page.getByRole('button', { name: 'Italiano' }).click();
    await game.page.waitForFunction(() => document.documentElement.lang === 'it');
    const edit = (name, change) => {
      const file = path.join(copy.folder, name);
      fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
    };
    edit('sw.js', (text) => text.replace(/cunicolaria-[^'"]+/, 'cunicolaria-9.9.9-prova'));
    edit('index.html', (text) => text.replace('<title>Cunicolaria</title>', '<title>Cunicolaria 9.9.9</title>'));
    await game.page.reload();
    for (let tries = 0; tries < 100 && (await game.page.title()) !== 'Cunicolaria 9.9.9'; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await game.page.waitForFunction(
      () => caches.keys().then((names) => names.length === 1 && names[0] === 'cunicolaria-9.9.9-prova'),
      null,
      { timeout: 10000, polling: 100 },
    );
    assert.equal(await game.page.getAttribute('html', 'lang'), 'it');
    assert.equal(languageFiles(await keptFiles(game.page)).length, 1);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    await copy.close();
  }
});

test('an Italian visit asks nothing of English; offline it cannot switch, and says so', async () => {
  const copy = await session.serveCopy();
  const context = await session.browser.newContext();
  try {
    const game = await session.openPage(context, copy.server.origin);
    await game.load();
    await underServiceWorker(game.page);
    await game.page.reload();
    await game.waitForScreen(TITLE);
    assert.deepEqual(languageFiles(copy.server.requests), []);
    assert.deepEqual(languageFiles(await keptFiles(game.page)), []);

    await context.setOffline(true);
    copy.server.setOffline(true);
    await game.pastIntroduction();
    const screen = await game.command('LINGUA EN');
    assert.match(screen, /Non riesco a caricare questa lingua senza la rete: riprova più tardi\./);
    assert.ok(screen.trimEnd().endsWith(PROMPT.trimEnd()));
    await game.page.getByRole('button', { name: 'English' }).click();
    await game.page.waitForFunction(() => document.querySelector('#status').textContent !== '');
    assert.match(await game.status(), /senza la rete/);
    assert.equal(await game.page.getAttribute('html', 'lang'), 'it');

    // With the network back, the same word switches.
    await context.setOffline(false);
    copy.server.setOffline(false);
    assert.match(await game.command('LINGUA EN'), /From now on the game speaks English\./);
    assert.equal(await game.page.getAttribute('html', 'lang'), 'en');
    assert.equal(languageFiles(copy.server.requests).length, 1);
    // Only the fetches that the missing network failed.
    assert.deepEqual(game.errors.filter((error) => !/ERR_FAILED|ERR_INTERNET_DISCONNECTED/.test(error)), []);
  } finally {
    await context.close();
    await copy.close();
  }
});
