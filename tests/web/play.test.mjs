// Playing in the browser: the page, the title, the line editor and single keys,
// the emergency screen, the insult that starts over, and the end of the program.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PROMPT, START_ROOM, TITLE, finish, openBrowser } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});


test('the page opens on the title screen with the terminal focused', async () => {
  const game = await session.newGame();
  const { page } = game;
  assert.equal(await page.locator('h1').textContent(), 'Cunicolaria');
  assert.match(await page.locator('.how').textContent(), /barra spaziatrice/);
  assert.ok(await page.getByRole('button', { name: 'Scarica il salvataggio' }).isVisible());
  assert.ok(await page.getByRole('button', { name: 'Carica un salvataggio' }).isVisible());
  assert.ok(await page.evaluate(() => document.getElementById('terminal').contains(document.activeElement)));

  // 80 columns by 25 rows, the scroll bar beside the last column, not over it.
  const rows = await game.rows();
  assert.equal(rows.length, 25);
  const box = (selector) => page.locator(selector).boundingBox();
  const screenBox = await box('#terminal .xterm-screen');
  const barBox = await box('#terminal .scrollbar.vertical');
  assert.ok(barBox.x >= screenBox.x + screenBox.width, JSON.stringify({ screenBox, barBox }));
  // The banner's box starts at column 18 on row 3; the last title line at column 24.
  assert.equal(rows[2], `${' '.repeat(17)}${'%'.repeat(43)}`);
  assert.ok(rows[4].includes(TITLE));
  assert.equal(rows[23], `${' '.repeat(23)}(premi <spazio> per continuare)`);
  // Accented letters of the credits come out as letters.
  assert.ok(rows.some((row) => /[àèéìòù]/.test(row)), rows.join('\n'));

  // Any key but the space bar leaves the title on the screen, unechoed.
  await game.press('x', 'Enter', 'Escape');
  assert.deepEqual(await game.rows(), rows);
  await game.press('Space');
  assert.ok(!(await game.screen()).includes(TITLE));
  await finish(game);
});

test('the first turn and the line editor keys', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  let rows = await game.rowsFrom(START_ROOM);
  assert.deepEqual(rows, [START_ROOM, 'Vedo una gorgogliante fontanella.', '', '', PROMPT]);

  // Esc wipes the line; Backspace and the left arrow each take the last character.
  await game.type('xyz');
  await game.press('Escape');
  await game.type('guardax');
  await game.press('Backspace');
  await game.type('q');
  await game.press('ArrowLeft');
  let screen = await game.command('');
  rows = await game.rowsFrom(`${PROMPT}guarda`);
  assert.equal(rows[0], `${PROMPT}guarda`);
  assert.equal(rows[2], 'Non noto nulla di particolare.');

  // Accented letters go in and come out right.
  screen = await game.command('prendi caffè');
  assert.ok(screen.includes(`${PROMPT}prendi caffè`), screen);
  assert.ok(screen.includes("Non conosco la parola 'CAFFè'."), screen);

  // Up and Down walk through the earlier lines; Down past the newest brings back
  // what was being typed.
  await game.type('draft');
  await game.press('ArrowUp');
  assert.equal((await game.rows()).at(-1), `${PROMPT}prendi caffè`);
  await game.press('ArrowUp');
  assert.equal((await game.rows()).at(-1), `${PROMPT}guarda`);
  await game.press('ArrowUp');
  assert.equal((await game.rows()).at(-1), `${PROMPT}guarda`);
  await game.press('ArrowDown', 'ArrowDown');
  assert.equal((await game.rows()).at(-1), `${PROMPT}draft`);
  await game.press('ArrowUp');
  screen = await game.command('');
  assert.equal((await game.rowsFrom(PROMPT + 'prendi'))[2], "Non conosco la parola 'CAFFè'.");

  // Ctrl-W takes the last word.
  await game.type('prendi libro');
  await game.press('Control+w');
  assert.equal((await game.rows()).at(-1), `${PROMPT}prendi `);
  await game.press('Escape');

  // A line holds at most 255 characters; the editor follows it across the rows
  // it wraps onto, also backwards over a row's start.
  await game.type('a'.repeat(300));
  rows = await game.rows();
  let typed = rows.slice(rows.findLastIndex((row) => row.startsWith(PROMPT))).join('');
  assert.equal(typed, PROMPT + 'a'.repeat(255));
  await game.press('Escape');
  await game.type('b'.repeat(63));  // fills the prompt's row to column 80
  await game.type('cd');
  await game.press('Backspace', 'Backspace', 'Backspace');
  assert.deepEqual(await game.rowsFrom(PROMPT), [`${PROMPT}${'b'.repeat(62)}`]);
  await game.type('XY');
  assert.deepEqual(await game.rowsFrom(PROMPT), [`${PROMPT}${'b'.repeat(62)}X`, 'Y']);
  await game.press('Escape');
  assert.deepEqual(await game.rowsFrom(PROMPT), [PROMPT]);
  assert.ok(await game.page.evaluate(() => window.cunicolariaIdle()));
  await finish(game);
});

test('the emergency screen hides the game until the space bar', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  const screen = await game.command('z');
  const rows = screen.split('\n');
  assert.equal(rows[0], `${'Anno'.padEnd(14)}${'Popolazione (migl.)'.padEnd(28)}PNL in mil. di dollari`);
  const row1971 = `${' 1971 '.padEnd(14)}${'34 277 '.padEnd(28)} 2055.617 `;
  assert.equal(rows[2], row1971);
  assert.ok(rows.some((row) => row.startsWith(' 1977 ') && row.endsWith(' 2152.09 ')), screen);
  assert.ok(!screen.includes('Sei '), screen);

  await game.press('x', 'Enter');
  assert.equal(await game.screen(), screen);
  await game.press('Space');
  const back = await game.screen();
  assert.ok(!back.includes('Anno'), back);
  assert.ok(back.includes(START_ROOM), back);
  await finish(game);
});

test('an insult pauses for real, then the title screen of a new game', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.command('s');
  await game.page.keyboard.type('CRETINO!');
  const started = Date.now();
  await game.page.keyboard.press('Enter');
  await game.waitForScreen('Ora ti faccio vedere io...');
  // The page answers at once during the pause.
  const answered = await game.page.evaluate(async () => {
    const t0 = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 0));
    return performance.now() - t0;
  });
  assert.ok(answered < 500, `the page took ${answered} ms to answer`);
  assert.ok(!(await game.screen()).includes(TITLE));
  await game.waitForScreen(TITLE);
  const waited = Date.now() - started;
  assert.ok(waited > 3300 && waited < 8000, `the pause of 4 units took ${waited} ms`);
  await game.pastIntroduction();
  assert.deepEqual((await game.rowsFrom('Sei ')).slice(0, 2), [START_ROOM, 'Vedo una gorgogliante fontanella.']);
  await finish(game);
});

test('quitting ends the program, and the page offers a new game', async () => {
  const game = await session.newGame();
  const { page } = game;
  await game.pastIntroduction();
  const ended = page.locator('#ended');
  assert.ok(await ended.isHidden());
  let screen = await game.command('BASTA');
  assert.ok(screen.endsWith('Vuoi smettere di giocare ? '), screen);
  await page.keyboard.type('s');
  await page.keyboard.press('Enter');
  await ended.waitFor({ state: 'visible' });
  assert.match(await game.screen(), /Ciao!/);
  assert.match(await ended.textContent(), /La partita è finita\./);
  assert.equal(await page.evaluate(() => window.cunicolariaStatus), 0);
  // The offer has the focus: Enter takes it.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Nuova partita');
  await page.keyboard.press('Enter');
  await game.waitForScreen(TITLE);
  assert.ok(await ended.isHidden());
  assert.ok(await page.evaluate(() => document.getElementById('terminal').contains(document.activeElement)));
  await game.pastIntroduction();

  // Ctrl-D on an empty line is the end of input, as on a terminal.
  await game.type('ab');
  await game.press('Control+d');
  assert.ok(await ended.isHidden());
  await game.press('Escape');
  await page.keyboard.press('Control+d');
  await ended.waitFor({ state: 'visible' });
  assert.equal(await page.evaluate(() => window.cunicolariaStatus), 0);
  // Keys typed into the ended game go nowhere.
  const last = await game.screen();
  await page.locator('#terminal').click();
  await page.keyboard.type('n\r');
  await page.waitForTimeout(100);
  assert.equal(await game.screen(), last);
  await page.getByRole('button', { name: 'Nuova partita' }).click();
  await game.waitForScreen(TITLE);
  await finish(game);
});
