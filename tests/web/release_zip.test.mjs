// The release zip for itch.io and the IF Archive (cunicolaria-web.zip, beside the
// site the build makes): index.html at its root, few files, relative addresses
// only, the game's IFID in the page; unpacked into a folder of a bigger site it
// plays, also inside another page's frame and offline after one visit, and its
// service worker leaves alone the caches of another folder's copy.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { GamePage, PROMPT, SITE, TITLE, finish } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const ZIP = path.join(path.dirname(SITE), 'cunicolaria-web.zip');
const { serveFolder, findChromium, launchOptions } = await import(
  path.join(repo, 'web/static_server.mjs')
);
const { createRequire } = await import('node:module');
const { chromium } = createRequire(path.join(repo, 'web/package.json'))('playwright-core');

const IFID = fs
  .readFileSync(path.join(repo, 'packaging/cunicolaria.iFiction'), 'utf8')
  .match(/<ifid>([^<]+)<\/ifid>/)[1];

let root;
let server;
let browser;
before(async () => {
  // A bigger site: the zip unpacked twice, in two folders, and a page of the site
  // that shows the game in a frame, as itch.io does.
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-zip-'));
  for (const folder of ['giochi/cunicolaria', 'giochi/altra-versione']) {
    fs.mkdirSync(path.join(root, folder), { recursive: true });
    execFileSync('unzip', ['-q', ZIP, '-d', path.join(root, folder)]);
  }
  // The other folder's copy is another version, with a cache of its own.
  const otherWorker = path.join(root, 'giochi/altra-versione/sw.js');
  fs.writeFileSync(
    otherWorker,
    fs.readFileSync(otherWorker, 'utf8').replace(/cunicolaria-[^'"]+/, 'cunicolaria-9.9.9-altra'),
  );
  fs.writeFileSync(
    path.join(root, 'index.html'),
    '<!doctype html><title>Giochi</title>' +
      '<iframe src="giochi/cunicolaria/index.html" width="900" height="700" ' +
      'sandbox="allow-scripts allow-same-origin allow-downloads allow-forms"></iframe>',
  );
  server = await serveFolder(root);
  browser = await chromium.launch(launchOptions(await findChromium()));
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (root) fs.rmSync(root, { recursive: true, force: true });
});

test('the zip: index.html at its root, at most 1000 files, relative addresses, the IFID', () => {
  const names = execFileSync('unzip', ['-Z1', ZIP], { encoding: 'utf8' }).trim().split('\n');
  assert.equal(names[0], 'index.html');
  assert.ok(names.length <= 1000, `${names.length} files`);
  assert.ok(names.every((name) => !name.startsWith('/') && !name.includes('..')), names.join(' '));
  const site = path.join(root, 'giochi/cunicolaria');
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  assert.ok(page.includes(`<meta property="ifiction:ifid" content="${IFID}">`));
  // Every address the page, its scripts and its manifest name is relative.
  const addresses = [...page.matchAll(/(?:src|href)="([^"]*)"/g)].map((m) => m[1]);
  assert.ok(addresses.length > 0);
  for (const address of addresses) assert.doesNotMatch(address, /^(\/|[a-z]+:)/, address);
  for (const name of names.filter((n) => n.endsWith('.js'))) {
    const script = fs.readFileSync(path.join(site, name), 'utf8');
    assert.doesNotMatch(script, /(?:fetch|register|import)\(\s*['"`]\//, name);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.start_url, './');
  assert.equal(manifest.scope, './');
});

test('unpacked in a folder of another site, it plays, and offline after one visit', async () => {
  const context = await browser.newContext({ locale: 'it-IT' });  // the page speaks the browser's language
  try {
    const origin = `${server.origin}/giochi/cunicolaria`;
    const game = new GamePage(await context.newPage(), origin);
    // This server has no page for a folder's own address: the worker keeps index.html.
    await game.page.goto(`${origin}/index.html`);
    await game.waitForScreen(TITLE);
    await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await game.page.reload();
    await game.waitForScreen(TITLE);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
      timeout: 30000,
    });
    const scope = await game.page.evaluate(() =>
      navigator.serviceWorker.getRegistration().then((r) => r.scope),
    );
    assert.equal(scope, `${origin}/`);

    await context.setOffline(true);
    server.setOffline(true);
    await game.page.reload();
    await game.waitForScreen(TITLE);
    await game.pastIntroduction();
    assert.match(await game.command('guarda'), /Non noto nulla di particolare\./);
    await context.setOffline(false);
    server.setOffline(false);
    const ours = await game.page.evaluate(() => caches.keys());
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.foreignRequests, []);
    // The copies share the site's storage, and so its one game in progress: this
    // one's is forgotten first, and its page closed.
    await game.page.evaluate(() => window.localStorage.clear());
    await game.page.close();

    // Another version in another folder of the same site keeps its own cache and
    // leaves this one's alone.
    const other = new GamePage(await context.newPage(), `${server.origin}/giochi/altra-versione`);
    await other.page.goto(`${other.origin}/index.html`);
    await other.waitForScreen(TITLE);
    await other.page.waitForFunction(
      () => caches.keys().then((names) => names.includes('cunicolaria-9.9.9-altra')),
      null,
      { timeout: 30000 },
    );
    // Its worker takes the page once it has cleared what it clears.
    await other.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
      timeout: 30000,
    });
    const both = await other.page.evaluate(() => caches.keys());
    for (const name of ours) assert.ok(both.includes(name), `${name} gone: ${both}`);
    await finish(other);
  } finally {
    await context.close();
    server.setOffline(false);
  }
});

test('inside another page\'s frame it plays and keeps its games under its own keys', async () => {
  const context = await browser.newContext({ locale: 'it-IT' });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${server.origin}/`);
    const frame = page.frame({ url: /giochi\/cunicolaria\/index\.html$/ });
    assert.ok(frame, 'no frame of the game');
    const screen = () => frame.evaluate(() => window.cunicolariaScreenText?.() ?? '');
    const until = async (text) => {
      for (let tries = 0; tries < 200 && !(await screen()).includes(text); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.ok((await screen()).includes(text), await screen());
    };
    await until(TITLE);
    for (let presses = 0; presses < 6 && !(await screen()).includes(PROMPT.trimEnd()); ++presses) {
      await frame.locator('body').press('Space');
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    await until(PROMPT.trimEnd());
    await frame.locator('#command').fill('SALVA');
    await frame.locator('#command').press('Enter');
    await until('SALVA');
    const keys = await frame.evaluate(() => Object.keys(window.localStorage));
    assert.ok(keys.length > 0);
    assert.ok(keys.every((key) => key.startsWith('cunicolaria')), keys.join(' '));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
