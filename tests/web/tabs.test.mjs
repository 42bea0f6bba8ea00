// Two tabs of one game: the second says that the game is open in the other and
// offers to continue it; taking it over stops the first, which says so, and the
// game goes on in the second from the very turn the first had reached. Nothing
// of either tab's turns is lost or overwritten.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { FOUNTAIN, TITLE, openBrowser } from './harness.mjs';

const OPEN_ELSEWHERE =
  'La partita è aperta in un\'altra scheda: se la continui qui, nell\'altra si ferma.';
const TAKEN_OVER = 'La partita è passata a un\'altra scheda, e qui si è fermata.';
const KEPT = 'cunicolaria:partita-in-corso';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

const kept = (game) => game.page.evaluate((key) => window.localStorage.getItem(key), KEPT);
const panel = (game) => game.page.locator('#elsewhere');

async function clock(game) {
  const rows = (await game.command('GUARDA OROLOGIO')).split('\n');
  return rows.findLast((row) => row.startsWith('Sono le'));
}

test('a second tab offers the game open in the first, and takes it over whole', async () => {
  const context = await session.browser.newContext();
  try {
    const a = await session.openPage(context);
    await a.load();
    await a.pastIntroduction();
    for (const move of ['S', 'E']) await a.command(move);

    // Tab B says so and runs no game: nothing of A's is touched.
    const b = await session.openPage(context);
    await b.page.goto(`${b.origin}/`);
    await panel(b).waitFor({ state: 'visible' });
    assert.equal(await panel(b).locator('p').textContent(), OPEN_ELSEWHERE);
    assert.equal(await b.focusedId(), 'take-over');
    assert.ok(await b.page.locator('#offer').isHidden());
    assert.equal(await b.screen(), '');

    // A plays on, and keeps its turns.
    const before = await kept(a);
    assert.match(await clock(a), /^Sono le \d+ e \d+ \.$/);
    const turn = await a.rowsFrom(FOUNTAIN);
    assert.notEqual(await kept(a), before);
    const last = await kept(a);

    // B takes the game over: it goes on from A's last turn, and A stops.
    await b.page.getByRole('button', { name: 'Continua qui' }).click();
    await b.idle();
    assert.deepEqual(await b.rowsFrom(FOUNTAIN), turn);
    assert.equal(await kept(b), last);
    await panel(a).waitFor({ state: 'visible' });
    assert.equal(await panel(a).locator('p').textContent(), TAKEN_OVER);
    assert.ok(await a.field.isHidden());
    assert.ok(await a.proceed.isHidden());
    assert.ok(await a.page.locator('#undo').isHidden());

    // B's turns are kept, and nothing A still holds writes over them.
    await b.command('O');
    const bLast = await b.rowsFrom('Sei ');
    const fromB = await kept(b);
    assert.notEqual(fromB, last);
    await a.page.keyboard.type('N');
    await a.page.keyboard.press('Enter');
    await a.page.waitForTimeout(300);
    assert.equal(await kept(b), fromB);

    // Once B closes, A offers the game as any visit does, at B's last turn.
    await b.page.close();
    await a.page.locator('#offer').waitFor({ state: 'visible' });
    assert.ok(await panel(a).isHidden());
    await a.page.getByRole('button', { name: 'Continua la partita' }).click();
    await a.idle();
    assert.deepEqual(await a.rowsFrom('Sei '), bLast);
    assert.deepEqual(a.errors, []);
    assert.deepEqual(b.errors, []);
  } finally {
    await context.close();
  }
});

test('a tab taken over can take the game back', async () => {
  const context = await session.browser.newContext();
  try {
    const a = await session.openPage(context);
    await a.load();
    const b = await session.openPage(context);
    await b.page.goto(`${b.origin}/`);
    await panel(b).waitFor({ state: 'visible' });
    await b.page.getByRole('button', { name: 'Continua qui' }).click();
    await b.waitForScreen(TITLE);
    await panel(a).waitFor({ state: 'visible' });
    await b.pastIntroduction();
    await b.command('S');
    const turn = await b.rowsFrom('Sei ');

    await a.page.getByRole('button', { name: 'Continua qui' }).click();
    await a.idle();
    await panel(b).waitFor({ state: 'visible' });
    assert.equal(await panel(b).locator('p').textContent(), TAKEN_OVER);
    assert.deepEqual(await a.rowsFrom('Sei '), turn);
    assert.deepEqual(a.errors, []);
  } finally {
    await context.close();
  }
});
