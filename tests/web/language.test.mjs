// The page in English and in Italian: the browser's languages choose, ?lingua=
// outvotes them, the switch «English / Italiano» changes the page at once and is
// remembered across a reload; the English page leaves no Italian of its own and
// passes the accessibility checks as the Italian one does.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { PROMPT, TITLE, finish, openBrowser } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

const ENGLISH = { locale: 'en-GB' };
const PHONE = { locale: 'en-US', viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

// The page's own text as a player reads it or a screen reader hears it: every
// visible text and label outside the game's text and the status line.
function pageOwnText(page) {
  return page.evaluate(() => {
    const skip = '#screen, #announce, #map-list, #map-sheets, #status, #language';
    const parts = [];
    for (const element of document.body.querySelectorAll('*')) {
      if (element.closest(skip)) continue;
      for (const name of ['aria-label', 'title', 'placeholder']) {
        if (element.hasAttribute(name)) parts.push(element.getAttribute(name));
      }
      for (const node of element.childNodes) {
        if (node.nodeType === Node.TEXT_NODE && node.nodeValue.trim() !== '') parts.push(node.nodeValue.trim());
      }
    }
    return parts.join('\n');
  });
}

// Frequent Italian words that no English text of the page holds.
const ITALIAN = /\b(il|la|le|di|che|non|una?|per|partita|gioco|salvataggio|mappa|suggerimento|continua|scarica|carica|nuova|dammi|premi|cosa)\b/i;

async function pressed(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#language button')]
      .filter((button) => button.getAttribute('aria-pressed') === 'true')
      .map((button) => button.dataset.language));
}

test('an English browser gets the English page, with nothing of it left in Italian', async () => {
  const game = await session.newGame(ENGLISH);
  const { page } = game;
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.deepEqual(await pressed(page), ['en']);
  assert.equal(await page.locator('#how summary').textContent(), 'How to play');
  for (const name of ['Download the saved game', 'Upload a saved game', 'Download the transcript']) {
    assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
  }
  assert.equal(await page.getByRole('navigation', { name: 'Language' }).count(), 1);
  assert.equal(await game.proceed.count(), 0);
  assert.ok(await page.getByRole('button', { name: 'Continue', exact: true }).isVisible());
  const text = await pageOwnText(page);
  assert.doesNotMatch(text, ITALIAN, text);
  assert.match(text, /HINT.*third/s);
  // The map and the status line say their own things in English too.
  assert.equal(await page.locator('.map-empty').textContent(), 'The map is empty: it draws itself as you explore.');
  await page.getByRole('button', { name: 'Clear the map' }).click();
  assert.equal(await game.status(), 'Map cleared.');
  await finish(game);
});

test('the switch changes the page at once, and a reload keeps the choice', async () => {
  const game = await session.newGame(ENGLISH);
  const { page } = game;
  await page.getByRole('button', { name: 'Italiano' }).click();
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  assert.deepEqual(await pressed(page), ['it']);
  assert.equal(await page.locator('#how summary').textContent(), 'Come si gioca');
  assert.equal(await page.locator('.map-empty').textContent(), 'La mappa è vuota: si disegna mentre esplori.');
  assert.equal(await page.getByRole('navigation', { name: 'Lingua' }).count(), 1);
  assert.equal(await page.evaluate(() => window.localStorage.getItem('cunicolaria:lingua')), 'it');

  // An English browser, and the page stays Italian after a reload.
  await page.reload();
  await game.waitForScreen(TITLE);
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  assert.ok(await page.getByRole('button', { name: 'Scarica il salvataggio' }).isVisible());

  // And back: English again, to the last text, once this page has its file.
  await page.getByRole('button', { name: 'English' }).click();
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  assert.equal(await page.locator('#how summary').textContent(), 'How to play');
  assert.doesNotMatch(await pageOwnText(page), ITALIAN);
  await page.reload();
  await game.waitForScreen(TITLE);
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  await finish(game);
});

test('?lingua=en gives the English page on an Italian browser, and ?lingua=it the Italian one', async () => {
  const context = await session.browser.newContext();
  const game = await session.openPage(context);
  const { page } = game;
  await page.goto(`${game.origin}/?lingua=en`);
  await game.waitForScreen(TITLE);
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.equal(await page.locator('#how summary').textContent(), 'How to play');
  // The address chooses for this visit only; the player's own choice is kept.
  assert.equal(await page.evaluate(() => window.localStorage.getItem('cunicolaria:lingua')), null);
  await page.goto(`${game.origin}/?lingua=it`);
  await game.waitForScreen(TITLE);
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  // Without it, the browser's Italian.
  await page.goto(`${game.origin}/`);
  await game.waitForScreen(TITLE);
  assert.equal(await page.getAttribute('html', 'lang'), 'it');
  await finish(game);
});

// axe-core's serious and critical findings on the page as it stands.
const AXE = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)),
  '../../web/node_modules/axe-core/axe.min.js'), 'utf8');
async function axeFindings(page) {
  await page.evaluate(AXE);
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

test('axe-core finds nothing serious on the English page, wide and on a phone', async () => {
  for (const options of [{ ...ENGLISH, viewport: { width: 1280, height: 800 } }, PHONE]) {
    const what = `${options.viewport.width} px`;
    const game = await session.newGame(options);
    assert.deepEqual(await axeFindings(game.page), [], `${what}, the title`);
    await game.page.getByRole('button', { name: 'Continue', exact: true }).click();
    await game.idle();
    await game.page.locator('#how summary').click();
    assert.deepEqual(await axeFindings(game.page), [], `${what}, the guide open`);
    await finish(game);
  }
});

// The English world's own words and the English prompt.
const ENGLISH_PROMPT = 'What shall I do?';

// Past the title and the introduction, in either language, up to the first prompt.
async function pastTheIntroduction(game) {
  for (let presses = 0; presses < 6; ++presses) {
    await game.idle();
    const screen = await game.screen();
    if (screen.includes(ENGLISH_PROMPT) || screen.includes(PROMPT.trimEnd())) return;
    await game.press('Space');
  }
  throw new Error(`no prompt after the introduction:\n${await game.screen()}`);
}
const ENGLISH_TITLE = 'An Italian text adventure, in English';
const ENGLISH_ROOM = 'in a pleasant clearing with a few benches.';
const ITALIAN_ROOM = 'Sei su un bello spiazzo con delle panchine.';

test('the game starts in the page\'s language, and follows the switch at its prompt', async () => {
  const game = await session.newGame(ENGLISH);
  const { page } = game;
  await game.waitForScreen(ENGLISH_TITLE);
  await pastTheIntroduction(game);
  assert.ok((await game.screen()).includes(`You are ${ENGLISH_ROOM}`));

  // To Italian at the prompt: the game shows its turn start again, in Italian, and
  // what the player was typing stays in the field.
  await game.field.fill('esamina');
  await page.getByRole('button', { name: 'Italiano' }).click();
  await game.idle();
  await game.waitForScreen(ITALIAN_ROOM);
  assert.equal(await game.field.inputValue(), 'esamina');
  await game.field.fill('');

  // The player types the word himself: the page follows the game.
  await game.command('LANGUAGE EN');
  assert.ok((await game.screen()).includes(ENGLISH_ROOM));
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  assert.equal(await page.evaluate(() => window.localStorage.getItem('cunicolaria:lingua')), 'en');

  // The page's hint asks the game in its language, and cuts the English turn start off.
  await page.locator('#hints summary').click();
  await page.getByRole('button', { name: 'Give me a hint' }).click();
  await game.idle();
  const hint = await game.status();
  assert.match(hint, /^Hint 1 of 3: Twelve signatures/);
  assert.doesNotMatch(hint, /You are|What shall I do/);
  await finish(game);
});

test('a switch during a key wait reaches the game at its next prompt', async () => {
  const game = await session.newGame(ENGLISH);
  const { page } = game;
  await game.waitForScreen(ENGLISH_TITLE);
  await page.getByRole('button', { name: 'Italiano' }).click();
  await pastTheIntroduction(game);
  await game.waitForScreen(ITALIAN_ROOM);
  await finish(game);
});

test('a game left in progress continues in the other language', async () => {
  const game = await session.newGame();
  const { page } = game;
  await game.pastIntroduction();
  await game.command('S');
  assert.ok((await game.screen()).includes('appoggiato ad un albero'));
  await page.getByRole('button', { name: 'English' }).click();
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  await game.idle();
  await page.reload();
  await game.choose('Continue the game');
  await game.waitForScreen('leaning against a tree, along an avenue in the park.');
  await game.command('N');
  assert.ok((await game.screen()).includes(ENGLISH_ROOM));
  await finish(game);
});
