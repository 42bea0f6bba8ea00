// A new version of the site deployed while a tab plays: the old tab goes on with
// its own version's files (a new game, the upload check) and is told that a new
// version is there; the new one takes over once no old page is open, or at once
// for a page loaded alone, and only then does the old cache go.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { TITLE, openBrowser } from './harness.mjs';

const NEW_VERSION = 'C\'è una nuova versione: ricarica la pagina quando vuoi.';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function until(what, check) {
  for (let tries = 0; tries < 150; ++tries) {
    if (await check().catch(() => false)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`never: ${what}`);
}

// Version 2 of the site in `folder`: a new cache name, a new title, and a
// WebAssembly module that version 1's script cannot run, so that a page mixing
// the two versions fails where a player would see it.
function deployVersion2(folder) {
  const edit = (name, change) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
  };
  edit('sw.js', (text) => text.replace(/cunicolaria-[^'"]+/, 'cunicolaria-9.9.9-prova'));
  edit('index.html', (text) => text.replace('<title>Cunicolaria</title>', '<title>Cunicolaria 9.9.9</title>'));
  fs.writeFileSync(path.join(folder, 'cunicolaria.wasm'), Buffer.from('not the module of version 1'));
}

async function uploadStatus(page, bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-upload-'));
  const file = path.join(folder, 'SITUAZ.SIT');
  fs.writeFileSync(file, bytes);
  const chooser = page.waitForEvent('filechooser');
  await page.evaluate(() => {
    document.getElementById('status').textContent = '';
  });
  await page.getByRole('button', { name: 'Carica un salvataggio' }).click();
  await (await chooser).setFiles(file);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  const status = await page.locator('#status').textContent();
  fs.rmSync(folder, { recursive: true, force: true });
  return status;
}

test('a tab open across a new version keeps its own files until it is closed', async () => {
  const copy = await session.serveCopy();
  const context = await session.browser.newContext();
  try {
    // Version 1, kept by its service worker, and a game under way in tab A.
    const a = await session.openPage(context, copy.server.origin);
    await a.load();
    await a.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await a.page.reload();
    await a.waitForScreen(TITLE);
    await until('tab A under the service worker', () =>
      a.page.evaluate(() => navigator.serviceWorker.controller !== null));
    const [version1] = await cacheNames(a.page);
    await a.pastIntroduction();
    await a.command('S');
    await a.command('SALVA');
    const save = await a.storedSave();
    assert.ok(save);

    // Version 2 is deployed; tab B opens, finds it and closes.
    deployVersion2(copy.folder);
    const b = await session.openPage(context, copy.server.origin);
    await b.page.goto(`${b.origin}/`);
    await until('version 2 installed', () =>
      b.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.waiting != null)));
    await until('tab B told', async () => (await b.status()) === NEW_VERSION);
    await b.page.close();

    // Tab A is told, keeps version 1's cache, and its new game and upload check
    // still run version 1's module.
    await until('tab A told', async () => (await a.status()) === NEW_VERSION);
    assert.deepEqual((await cacheNames(a.page)).sort(), [version1, 'cunicolaria-9.9.9-prova'].sort());
    assert.match(await uploadStatus(a.page, save), /^Salvataggio «SITUAZ\.SIT» caricato/);
    await a.command('BASTA');
    await a.page.keyboard.type('s');
    await a.page.keyboard.press('Enter');
    await a.page.locator('#restart').click();
    await a.waitForScreen(TITLE);
    await a.pastIntroduction();
    assert.match(await a.command('GUARDA'), /Non noto nulla di particolare\./);
    assert.deepEqual(a.errors, []);
    assert.deepEqual(await cacheNames(a.page), [version1, 'cunicolaria-9.9.9-prova']);
    await a.page.close();

    // With no old page open, the next one is version 2's, and version 1's cache goes.
    const c = await session.openPage(context, copy.server.origin);
    await c.page.goto(`${c.origin}/`);
    await until('version 2 serving', async () => (await c.page.title()) === 'Cunicolaria 9.9.9');
    await until('only version 2 kept', async () =>
      JSON.stringify(await cacheNames(c.page)) === JSON.stringify(['cunicolaria-9.9.9-prova']));
  } finally {
    await context.close();
    await copy.close();
  }
});

test('a page loaded alone takes the new version at once', async () => {
  const copy = await session.serveCopy();
  const context = await session.browser.newContext();
  try {
    const page = await session.openPage(context, copy.server.origin);
    await page.load();
    await page.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.page.reload();
    await until('under the service worker', () =>
      page.page.evaluate(() => navigator.serviceWorker.controller !== null));
    deployVersion2(copy.folder);
    // The reload finds version 2, which takes the page over and loads it again.
    await page.page.reload();
    await until('version 2 serving', async () => (await page.page.title()) === 'Cunicolaria 9.9.9');
    await until('only version 2 kept', async () =>
      JSON.stringify(await cacheNames(page.page)) === JSON.stringify(['cunicolaria-9.9.9-prova']));
  } finally {
    await context.close();
    await copy.close();
  }
});
