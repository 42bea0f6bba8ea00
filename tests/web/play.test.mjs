// Playing in the browser: the title, the command field and the "Continua" button,
// the emergency screen, the insult that starts over, keys typed during a pause,
// and the end of the program.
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

test('the page opens on the title screen, with "Continua" focused', async () => {
  const game = await session.newGame();
  const { page } = game;
  assert.equal(await page.locator('h1').textContent(), 'Cunicolaria');
  // The short guide is there, folded away.
  const how = page.locator('#how');
  assert.equal(await how.getAttribute('open'), null);
  assert.match(await how.textContent(), /INVENTARIO.*AIUTO.*SALVA.*RIPRENDI.*BASTA.*minuto/s);
  for (const name of ['Scarica il salvataggio', 'Carica un salvataggio', 'Scarica la trascrizione']) {
    assert.ok(await page.getByRole('button', { name }).isVisible(), name);
  }
  assert.equal(await game.focusedId(), 'proceed');
  assert.ok(await game.field.isHidden());

  // The title as the game lays it out: the banner at column 18 of row 3, the last
  // line at column 24; the banner in a block that keeps its columns, the lines
  // the game centred each a paragraph of its own.
  const rows = await game.rows();
  assert.equal(rows.length, 24);
  assert.equal(rows[2], `${' '.repeat(17)}${'%'.repeat(43)}`);
  assert.ok(rows[4].includes(TITLE));
  assert.equal(rows[23], `${' '.repeat(23)}(premi <spazio> per continuare)`);
  assert.ok(rows.some((row) => /[àèéìòù]/.test(row)), rows.join('\n'));
  assert.equal(await page.locator('.page:last-child .drawing').count(), 1);
  assert.equal(await page.locator('.page:last-child .drawing .line').count(), 5);
  assert.equal(await page.locator('.page:last-child .centred').count(), 7);

  // Keys other than the space bar and Enter leave the title on the page.
  await game.press('x', 'Escape', 'a');
  assert.deepEqual(await game.rows(), rows);
  await game.press('Space');
  assert.ok(!(await game.screen()).includes(TITLE));
  // The title is still above, marked as an earlier screen.
  const earlier = page.locator('.page.earlier').last();
  assert.equal(await earlier.getAttribute('aria-label'), 'Schermata precedente');
  assert.match(await earlier.textContent(), /CUNICOLARIA vers\. 2\.0/);
  // Enter on the button goes on as well.
  await game.press('Enter');
  assert.match(await game.screen(), /Il preside ti accoglie/);
  await finish(game);
});

test('the first turn and the command field', async () => {
  const game = await session.newGame();
  const { page } = game;
  await game.pastIntroduction();
  assert.deepEqual(await game.rowsFrom(START_ROOM), [START_ROOM, 'Vedo una gorgogliante fontanella.', '', '', PROMPT]);
  assert.equal(await game.focusedId(), 'command');
  // A text field made for commands, named in Italian.
  const field = page.getByLabel('Il tuo comando');
  assert.equal(await field.getAttribute('id'), 'command');
  for (const [name, value] of [
    ['maxlength', '255'], ['autocomplete', 'off'], ['autocorrect', 'off'],
    ['spellcheck', 'false'], ['autocapitalize', 'none'], ['enterkeyhint', 'send'],
  ]) {
    assert.equal(await field.getAttribute(name), value, name);
  }

  // Esc empties the field; the field edits as any text field does.
  await game.type('xyz');
  await game.press('Escape');
  assert.equal(await field.inputValue(), '');
  await game.type('guardax');
  await game.press('Backspace', 'ArrowLeft', 'ArrowLeft', 'Delete', 'End');
  assert.equal(await field.inputValue(), 'guara');
  await page.keyboard.press('Control+a');
  let screen = await game.command('guarda');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}guarda`)).slice(0, 3),
    [`${PROMPT}guarda`, '', 'Non noto nulla di particolare.']);

  // Accented letters go in and come out right.
  screen = await game.command('prendi caffè');
  assert.ok(screen.includes(`${PROMPT}prendi caffè`), screen);
  assert.ok(screen.includes("Non conosco la parola 'CAFFè'."), screen);

  // Up and Down walk through the earlier commands; Down past the newest brings
  // back what was being typed.
  await game.type('draft');
  await game.press('ArrowUp');
  assert.equal(await field.inputValue(), 'prendi caffè');
  await game.press('ArrowUp', 'ArrowUp');
  assert.equal(await field.inputValue(), 'guarda');
  await game.press('ArrowDown', 'ArrowDown');
  assert.equal(await field.inputValue(), 'draft');
  await game.press('ArrowUp', 'Enter');
  assert.equal((await game.rowsFrom(`${PROMPT}prendi`))[2], "Non conosco la parola 'CAFFè'.");

  // An empty line brings only the prompt again.
  const before = await game.rows();
  await game.press('Enter');
  assert.deepEqual(await game.rows(), [...before.slice(0, -1), PROMPT, PROMPT]);

  // A click on the text leaves the field; typing goes on in it all the same.
  await page.locator('#screen').click();
  assert.notEqual(await game.focusedId(), 'command');
  await game.type('guarda');
  assert.equal(await field.inputValue(), 'guarda');
  assert.equal(await game.focusedId(), 'command');
  await game.press('Escape');

  // A line holds at most 255 characters.
  await game.type('a'.repeat(300));
  assert.equal(await field.inputValue(), 'a'.repeat(255));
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
  // The table keeps its columns in one block of its own, heading and rows together.
  const drawings = game.page.locator('.page:last-child .drawing');
  assert.equal(await drawings.count(), 1);
  assert.equal(await drawings.locator('.line').count(), rows.at(-1) === '' ? rows.length - 1 : rows.length);
  assert.equal(await game.focusedId(), 'proceed');

  await game.press('x', 'Escape');
  assert.equal(await game.screen(), screen);
  // The space bar goes on wherever the focus is, the text included.
  await game.page.locator('#screen').click();
  await game.press('Space');
  const back = await game.screen();
  assert.ok(!back.includes('Anno'), back);
  assert.ok(back.includes(START_ROOM), back);
  assert.equal(await game.focusedId(), 'command');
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
  // Keys typed now are emptied by the title screen, as the game wants.
  await game.page.keyboard.type('   ');
  await game.waitForScreen(TITLE);
  const waited = Date.now() - started;
  assert.ok(waited > 3300 && waited < 8000, `the pause of 4 units took ${waited} ms`);
  await game.idle();
  assert.ok((await game.screen()).includes(TITLE));
  await game.pastIntroduction();
  assert.deepEqual((await game.rowsFrom('Sei ')).slice(0, 2), [START_ROOM, 'Vedo una gorgogliante fontanella.']);
  await finish(game);
});

test('a command typed during a pause waits for the next prompt', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.page.keyboard.type('ASPETTA');
  await game.page.keyboard.press('Enter');
  await game.waitForScreen('Aspettiamo...');
  assert.equal(await game.page.evaluate(() => window.cunicolariaIdle()), false);
  // Keys and text put in by an input method or a paste keep their order, a line
  // and the start of the next one alike.
  const { keyboard } = game.page;
  await keyboard.type('gu');
  await keyboard.insertText('ar');
  await keyboard.type('da');
  await keyboard.press('Enter');
  await keyboard.type('gu');
  await keyboard.insertText('arda');
  await game.idle();
  const rows = await game.rowsFrom(`${PROMPT}guarda`);
  assert.deepEqual(rows.slice(0, 3), [`${PROMPT}guarda`, '', 'Non noto nulla di particolare.']);
  assert.equal(await game.field.inputValue(), 'guarda');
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
  // The question is answered in the same field.
  assert.equal(await game.focusedId(), 'command');
  await page.keyboard.type('s');
  await page.keyboard.press('Enter');
  await ended.waitFor({ state: 'visible' });
  assert.match(await game.screen(), /Ciao!/);
  assert.match(await ended.textContent(), /La partita è finita\./);
  assert.equal(await page.evaluate(() => window.cunicolariaStatus), 0);
  assert.ok(await game.field.isHidden());
  // The offer has the focus: Enter takes it.
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Nuova partita');
  await page.keyboard.press('Enter');
  await game.waitForScreen(TITLE);
  assert.ok(await ended.isHidden());
  assert.equal(await game.focusedId(), 'proceed');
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
  await page.locator('#screen').click();
  await page.keyboard.type('n\r');
  await page.waitForTimeout(100);
  assert.equal(await game.screen(), last);
  await page.getByRole('button', { name: 'Nuova partita' }).click();
  await game.waitForScreen(TITLE);
  await finish(game);
});
