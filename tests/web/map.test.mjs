// The map panel: the rooms drawn are exactly those visited, the room of now
// marked, the list MAPPA prints as its text for a screen reader, kept after a
// reload and a new game, emptied by "Cancella la mappa", and no wider than a phone.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PROMPT, finish, openBrowser } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

// From the square: S, E, E, N; the avenue, the fountain, the bend, the car park.
const WALK = ['S', 'E', 'E', 'N'];
const WALKED = [
  'Spiazzo con le panchine',
  'Viale del parco, presso un albero',
  'Viale della fontana ornamentale',
  'Curva del viale, presso l\'aiola',
  'Parcheggio fangoso',
];
const HERE = 'Parcheggio fangoso (sei qui)';

// The names of the rooms drawn, and the one marked as the room of now.
async function drawn(page) {
  const names = await page.locator('#map-panel .map-room title').allTextContents();
  const here = await page.locator('#map-panel .map-here title').allTextContents();
  return { names: names.map((name) => name.replace(' (sei qui)', '')).sort(), here };
}

// The lines MAPPA prints, between its echo and the turn start after it.
async function mappa(game) {
  await game.command('MAPPA');
  const rows = await game.rowsFrom(`${PROMPT}MAPPA`);
  const end = rows.findIndex((row, i) => i > 0 && row.startsWith('Sei '));
  return rows.slice(2, end - 1);
}

test('the panel draws the rooms walked, the room of now marked, with the list MAPPA prints', async () => {
  const game = await session.newGame({ viewport: { width: 1400, height: 900 } });
  const { page } = game;
  await game.pastIntroduction();
  const panel = page.locator('#map-panel');
  assert.equal(await panel.getAttribute('open'), '');
  assert.deepEqual(await drawn(page), { names: [WALKED[0]], here: [`${WALKED[0]} (sei qui)`] });

  for (const step of WALK) await game.command(step);
  assert.deepEqual(await drawn(page), { names: [...WALKED].sort(), here: [HERE] });
  assert.equal(await page.locator('#map-panel .map-exit').count(), WALK.length);
  // Beside the text, within the window.
  const screenBox = await page.locator('#screen').boundingBox();
  const panelBox = await panel.boundingBox();
  assert.ok(panelBox.x >= screenBox.x + screenBox.width, 'beside the text');
  assert.ok(panelBox.x + panelBox.width <= 1400);

  // The text alternative is MAPPA's list, line for line, in the accessibility tree.
  const list = await mappa(game);
  assert.equal(list[0], 'I luoghi dove sei stato e le uscite che hai preso:');
  assert.ok(list.includes(HERE), list.join('\n'));
  assert.deepEqual((await page.locator('#map-list').textContent()).split('\n').slice(0, -1), list);
  const tree = await panel.ariaSnapshot();
  assert.ok(tree.includes('Parcheggio fangoso (sei qui)'), tree);
  assert.ok(tree.includes('N: Parcheggio fangoso'), tree);
  await finish(game);
});

test('the map outlives a reload, a new game and ANNULLA, and "Cancella la mappa" empties it', async () => {
  const game = await session.newGame();
  const { page } = game;
  await game.pastIntroduction();
  for (const step of WALK) await game.command(step);
  await game.reload('Continua la partita');
  assert.deepEqual(await drawn(page), { names: [...WALKED].sort(), here: [HERE] });

  await game.reload('Nuova partita');
  await game.pastIntroduction();
  assert.deepEqual(await drawn(page), { names: [...WALKED].sort(), here: [`${WALKED[0]} (sei qui)`] });

  await game.command('S');
  await game.command('ANNULLA');
  assert.deepEqual(await drawn(page), { names: [...WALKED].sort(), here: [`${WALKED[0]} (sei qui)`] });

  await page.getByRole('button', { name: 'Cancella la mappa' }).click();
  assert.equal(await page.evaluate(() => window.localStorage.getItem('cunicolaria:mappa')), null);
  assert.equal(await page.locator('#map-panel .map-room').count(), 0);
  assert.match(await page.locator('#map-panel').textContent(), /La mappa è vuota/);
  // As every button beside the game, it says so and gives the focus back.
  assert.equal(await game.status(), 'Mappa cancellata.');
  assert.equal(await game.focusedId(), 'command');
  // The game starts it again from the room of now, MAPPA's list as the panel.
  assert.deepEqual((await mappa(game)).slice(2), ['- Piano terra:', `${WALKED[0]} (sei qui)`]);
  assert.deepEqual(await drawn(page), { names: [WALKED[0]], here: [`${WALKED[0]} (sei qui)`] });
  await game.command('E');
  assert.deepEqual(await drawn(page), {
    names: ['Atrio della palazzina degli uffici', WALKED[0]],
    here: ['Atrio della palazzina degli uffici (sei qui)'],
  });
  await game.reload('Continua la partita');
  assert.equal(await page.locator('#map-panel .map-room').count(), 2);
  await finish(game);
});

test('on a phone the map is a folded section before the buttons, no wider than the page', async () => {
  const game = await session.newGame({
    viewport: { width: 390, height: 844 },
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: 3,
  });
  const { page } = game;
  await game.pastIntroduction();
  // Across the ground floor to the bar: a sheet four rooms wide.
  for (const step of ['S', 'E', 'E', 'N', 'N', 'E']) await game.command(step);
  const panel = page.locator('#map-panel');
  assert.equal(await panel.getAttribute('open'), null);
  // Folded, it leads the row of buttons, and takes no line of the game's text.
  const download = await page.getByRole('button', { name: 'Scarica il salvataggio' }).boundingBox();
  const folded = await panel.boundingBox();
  assert.ok(folded.y < download.y + download.height && folded.y + folded.height > download.y,
    'in the row of buttons');
  assert.ok(folded.x < download.x, 'before the buttons');
  await panel.locator('summary').tap();
  assert.equal(await panel.getAttribute('open'), '');
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    window: document.documentElement.clientWidth,
    panel: document.getElementById('map-panel').getBoundingClientRect().right,
  }));
  assert.ok(widths.page <= widths.window, JSON.stringify(widths));
  assert.ok(widths.panel <= widths.window, JSON.stringify(widths));
  assert.equal(await page.locator('#map-panel .map-room').count(), 7);
  await finish(game);
});
