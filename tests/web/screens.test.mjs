// The page on every screen: phones of 320 and 390 px, a phone on its side, each
// at the browser's own text size and at twice it (a Chromium profile whose
// default font size is 32 px). Every control takes its own taps, the field keeps
// half of the width, nothing scrolls sideways, the title fits, the prose reads by
// paragraphs, the map's labels stay readable, and the yes/no questions have
// buttons.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { GamePage, PROMPT, SITE, START_ROOM, finish } from './harness.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(path.join(repo, 'web/package.json'));
const { chromium } = require('playwright-core');
const { serveFolder, findChromium, launchOptions } = await import(path.join(repo, 'web/static_server.mjs'));

const SCREENS = [
  { width: 320, height: 640 },
  { width: 390, height: 844 },
  { width: 844, height: 390 },
];
// A walk through every room from the square (the transcript tests' map tour).
const TOUR = fs.readFileSync(path.join(repo, 'tests/transcripts/engine/map_tour.in'), 'utf8')
  .split('\n')
  .filter((line) => !line.startsWith('#'))
  .map((line) => line.trim())
  .filter((line) => line !== '');

let server;
let executablePath;
const profiles = [];
const contexts = [];
before(async () => {
  executablePath = await findChromium();
  server = await serveFolder(SITE);
});
after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  await server?.close();
  for (const folder of profiles) fs.rmSync(folder, { recursive: true, force: true });
});

// A phone of `viewport` whose browser sets its text at `fontSize` px.
async function phone(viewport, fontSize) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-profile-'));
  profiles.push(profile);
  fs.mkdirSync(path.join(profile, 'Default'));
  fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
    JSON.stringify({ webkit: { webprefs: { default_font_size: fontSize } } }));
  const context = await chromium.launchPersistentContext(profile, {
    ...launchOptions(executablePath),
    viewport,
    hasTouch: true,
    isMobile: true,
    locale: 'it-IT',
  });
  contexts.push(context);
  const game = new GamePage(await context.newPage(), server.origin);
  await game.load();
  return game;
}

// Every control in sight is the element at its own centre, once scrolled to.
async function expectOwnTaps(page, what) {
  const covered = await page.evaluate(() => {
    const found = [];
    for (const control of document.querySelectorAll('button, summary, input:not([type=file])')) {
      if (!control.checkVisibility()) continue;
      control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const box = control.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      if (!hit || !control.contains(hit)) found.push(`${control.id || control.textContent}: ${hit?.id || hit?.tagName}`);
    }
    return found;
  });
  assert.deepEqual(covered, [], what);
}

async function expectNoSidewaysScroll(page, what) {
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.equal(overflow, 0, what);
}

for (const fontSize of [16, 32]) {
  test(`text at ${fontSize} px: the title, the prose, the field, the map and the questions`, async () => {
    for (const viewport of SCREENS) {
      const what = `${viewport.width}×${viewport.height} at ${fontSize} px`;
      const game = await phone(viewport, fontSize);
      const { page } = game;

      // The title: its own lines centred and wrapped within the text, its frame whole.
      await expectNoSidewaysScroll(page, `the title, ${what}`);
      const title = await page.evaluate(() => {
        const log = document.getElementById('screen').getBoundingClientRect();
        const frame = document.querySelector('.page:last-child .drawing');
        const lines = [...document.querySelectorAll('.page:last-child .centred')];
        return {
          frameWhole: frame.scrollWidth <= frame.clientWidth + 1,
          outside: lines.filter((line) => {
            const box = line.getBoundingClientRect();
            return box.left < log.left || box.right > log.right;
          }).length,
          centred: lines.length,
        };
      });
      assert.deepEqual(title, { frameWhole: true, outside: 0, centred: 7 }, what);
      await expectOwnTaps(page, `the title, ${what}`);

      // The introduction: each page one paragraph, its lines flowing as one.
      await game.press('Space');
      const first = await page.evaluate(() => {
        const paragraph = [...document.querySelectorAll('.page:last-child .paragraph')]
          .find((p) => p.textContent.startsWith('Sei il rappresentante'));
        const lines = [...paragraph.querySelectorAll('.line')];
        return { lines: lines.length, flowing: lines.every((line) => getComputedStyle(line).display === 'inline') };
      });
      assert.deepEqual(first, { lines: 5, flowing: true }, what);
      await game.pastIntroduction();

      // At a command: the field at least half of the width, the take-back button
      // beside or under it, every control its own.
      await game.command('ESAMINA');
      const widths = await page.evaluate(() => ({
        field: document.getElementById('command').getBoundingClientRect().width,
        form: document.getElementById('command-form').getBoundingClientRect().width,
      }));
      assert.ok(widths.field >= widths.form / 2 - 1, `${what}: ${JSON.stringify(widths)}`);
      await expectOwnTaps(page, `a command, ${what}`);
      await expectNoSidewaysScroll(page, `a command, ${what}`);

      // Every room walked, then the map: no label under 10 px; a sheet wider than
      // the panel scrolls in a named region the keyboard reaches; the legend.
      for (const step of TOUR) await game.command(step);
      const textBefore = await page.locator('#screen').boundingBox();
      await page.locator('#map-summary').tap();
      const map = await page.evaluate(() => {
        const sizes = [...document.querySelectorAll('#map-sheets text')].map((text) =>
          Number.parseFloat(getComputedStyle(text).fontSize) * text.ownerSVGElement.getScreenCTM().a);
        const regions = [...document.querySelectorAll('.map-scroll')];
        const log = document.getElementById('screen').getBoundingClientRect();
        const line = document.querySelector('#screen .page:last-child .line').getBoundingClientRect().height;
        return {
          labels: sizes.length,
          smallest: Math.min(...sizes),
          unnamed: regions.filter((region) => region.scrollWidth > region.clientWidth + 1 &&
            !(region.tabIndex === 0 && region.getAttribute('role') === 'region' && region.getAttribute('aria-label'))).length,
          legend: document.querySelector('.map-legend')?.textContent.includes('▲') ?? false,
          textInSight: log.top >= 0 && log.bottom <= innerHeight + 1 ? Math.floor(log.height / line) : 0,
          text: { y: log.y, height: log.height },
        };
      });
      assert.ok(map.labels > 40 && map.smallest >= 10 - 0.01, `${what}: ${JSON.stringify(map)}`);
      assert.equal(map.unnamed, 0, what);
      assert.ok(map.legend, what);
      // On a phone on its side the map opens beside the game: its text stays as it was.
      if (viewport.width > viewport.height) {
        assert.ok(map.textInSight >= 2, `${what}: ${JSON.stringify(map)}`);
        assert.deepEqual(map.text, { y: textBefore.y, height: textBefore.height }, what);
      }
      await expectOwnTaps(page, `the map open, ${what}`);
      await expectNoSidewaysScroll(page, `the map open, ${what}`);
      await page.locator('#map-summary').tap();

      // BASTA asks: Sì and No answer as S and N would.
      await game.field.tap();
      await page.keyboard.type('BASTA');
      await page.keyboard.press('Enter');
      await game.idle();
      const no = page.getByRole('button', { name: 'No', exact: true });
      assert.ok(await no.isVisible(), what);
      await expectOwnTaps(page, `the question, ${what}`);
      await no.tap();
      await game.idle();
      assert.ok((await game.rowsFrom('Vuoi smettere di giocare ?'))[0].endsWith('? N'), what);
      assert.ok(await no.isHidden(), what);
      assert.ok((await game.screen()).trimEnd().endsWith(PROMPT.trimEnd()), what);

      // The offer to continue, in the flow of the page: its buttons under its question.
      await page.reload();
      const offer = page.locator('#offer');
      await offer.waitFor({ state: 'visible' });
      await expectOwnTaps(page, `the offer, ${what}`);
      await expectNoSidewaysScroll(page, `the offer, ${what}`);
      const stacked = await page.evaluate(() => {
        const question = document.getElementById('offer-question').getBoundingClientRect();
        return [...document.querySelectorAll('#offer button')].every((b) => b.getBoundingClientRect().top >= question.bottom);
      });
      assert.ok(stacked, what);
      await page.getByRole('button', { name: 'Continua la partita' }).tap();
      await game.idle();
      assert.ok((await game.screen()).includes(PROMPT.trimEnd()), what);
      await finish(game);
    }
  });
}

test('the log\'s paragraphs hold the same text as the game\'s rows', async () => {
  const game = await phone({ width: 390, height: 844 }, 16);
  await game.pastIntroduction();
  const text = await game.page.evaluate(() => ({
    paragraphs: [...document.querySelectorAll('.page:last-child > :is(.paragraph, .drawing)')]
      .map((p) => [...p.querySelectorAll('.line')].map((line) => line.textContent).join('\n')).join('\n'),
    rows: window.cunicolariaScreenText(),
  }));
  assert.equal(text.paragraphs, text.rows);
  // The room line and each thing seen are paragraphs of their own.
  const own = await game.page.evaluate((room) => [...document.querySelectorAll('.page:last-child .paragraph')]
    .map((p) => p.textContent).filter((t) => t === room || t.startsWith('Vedo ')), START_ROOM);
  assert.deepEqual(own, [START_ROOM, 'Vedo una gorgogliante fontanella.']);
  await finish(game);
});

test('at the play-again question a phone at twice the text size taps Sì, No or the take-back', async () => {
  const game = await phone({ width: 320, height: 640 }, 32);
  const { page } = game;
  await game.pastIntroduction();
  for (const move of ['B', 'O', 'N', 'A', 'E', 'E', 'BACIA CASSIERA']) await game.command(move);
  const yes = page.getByRole('button', { name: 'Sì', exact: true });
  for (let presses = 0; presses < 6 && !(await yes.isVisible()); ++presses) await game.press('Space');
  assert.ok((await game.screen()).includes('Vuoi giocare ancora ?'));
  assert.ok(await page.getByRole('button', { name: "Annulla l'ultima mossa", exact: true }).isVisible());
  await expectOwnTaps(page, 'the play-again question');
  await expectNoSidewaysScroll(page, 'the play-again question');
  await yes.tap();
  await game.waitForScreen('(premi <spazio> per continuare)');
  assert.ok(await yes.isHidden());
  await finish(game);
});
