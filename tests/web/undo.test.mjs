// ANNULLA in the browser: the button that types it, the history kept with the
// game in progress across a reload and a closed tab, and the button beside the
// play-again answer that takes an ending back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { FOUNTAIN, START_ROOM, finish, haveNativeGame, openBrowser, playNative } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

const WENT_BACK = 'Torni indietro di una mossa.';
const IN_PROGRESS = 'cunicolaria:partita-in-corso';
const TO_THE_BAR = ['B', 'O', 'N', 'A', 'E', 'E'];

const undoButton = (game) => game.page.getByRole('button', { name: 'Annulla la mossa', exact: true });
const undoEnding = (game) => game.page.getByRole('button', { name: "Annulla l'ultima mossa", exact: true });

async function click(game, button) {
  await button.click();
  await game.idle();
}

test('the button after the field does what typing ANNULLA does', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  const undo = undoButton(game);
  assert.ok(await undo.isVisible());
  assert.ok(await undo.isDisabled(), 'nothing to take back at the first turn start');
  await game.command('S');
  await game.command('E');
  assert.ok(await undo.isEnabled());

  // After the field in the tab order, and Enter on it goes back.
  await game.field.focus();
  await game.page.keyboard.press('Tab');
  assert.equal(await game.focusedId(), 'undo');
  await game.press('Enter');
  assert.ok((await game.screen()).includes(WENT_BACK));
  // What the player was typing stays in the field.
  await game.field.type('PREN');
  await click(game, undo);
  assert.equal(await game.field.inputValue(), 'PREN');
  assert.equal((await game.rowsFrom('Sei '))[0], START_ROOM);
  assert.ok(await undo.isDisabled());
  assert.equal(await game.focusedId(), 'command', 'the field takes the focus of the disabled button');

  if (haveNativeGame()) {
    const native = playNative('   S\nE\nANNULLA\nANNULLA\n');
    assert.equal(`${await game.transcript()}\n`, native.screen);
  }
  await finish(game);
});

test('a reload and a closed tab keep every step undoable', async () => {
  const context = await session.browser.newContext();
  let game = await session.openPage(context);
  await game.load();
  await game.pastIntroduction();
  for (const move of ['S', 'E', 'LASCIA MONETA']) await game.command(move);
  assert.match(await game.page.evaluate((key) => localStorage.getItem(key), IN_PROGRESS), /^2 43 4 0\n/);

  await game.reload('Continua la partita');
  assert.equal((await game.rowsFrom('Sei '))[0], FOUNTAIN);
  await game.command('ANNULLA');
  assert.ok(!(await game.rowsFrom(WENT_BACK)).some((row) => row.includes('moneta')));
  await game.page.close();

  game = await session.openPage(context);
  await game.page.goto(`${game.origin}/`);
  await game.choose('Continua la partita');
  const undo = undoButton(game);
  await click(game, undo);
  await click(game, undo);
  assert.equal((await game.rowsFrom('Sei '))[0], START_ROOM);
  assert.ok(await undo.isDisabled());
  await finish(game);
});

test('beside the play-again answer, a button takes the ending back', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  for (const move of TO_THE_BAR) await game.command(move);
  await game.command('BACIA CASSIERA');
  const ending = undoEnding(game);
  for (let presses = 0; presses < 6 && !(await ending.isVisible()); ++presses) await game.press('Space');
  assert.ok((await game.screen()).includes('Vuoi giocare ancora ?'));
  assert.ok(await undoButton(game).isHidden());
  // The ending has begun: a tab closed now would not continue it.
  assert.equal(await game.page.evaluate((key) => localStorage.getItem(key), IN_PROGRESS), null);

  await click(game, ending);
  assert.deepEqual((await game.rowsFrom(WENT_BACK)).slice(0, 3), [WENT_BACK, '', "Sei nel bar dell'università."]);
  assert.ok(await ending.isHidden());
  assert.ok(await undoButton(game).isEnabled());
  assert.equal(await game.focusedId(), 'command');
  assert.match(await game.page.evaluate((key) => localStorage.getItem(key), IN_PROGRESS), /^2 43 7 0\n/);

  // Typed, the answer is the game's as ever.
  await game.command('BACIA CASSIERA');
  for (let presses = 0; presses < 6 && !(await ending.isVisible()); ++presses) await game.press('Space');
  await game.page.keyboard.type('n');
  await game.page.keyboard.press('Enter');
  await game.page.locator('#ended').waitFor({ state: 'visible' });
  assert.ok(await ending.isHidden());
  await finish(game);
});
