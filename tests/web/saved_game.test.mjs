// The saved game in the browser: SALVA and RIPRENDI through localStorage across a
// reload, the same file as the terminal edition's in both directions, the two
// buttons, and files that are refused without touching the game.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  NATIVE_INTRODUCTION,
  PROMPT,
  START_ROOM,
  finish,
  haveNativeGame,
  openBrowser,
  playNative,
} from './harness.mjs';

const FOUNTAIN = 'Sei sul viale, davanti a una fontana ornamentale.';
const TREE = 'Sei appoggiato ad un albero, lungo un viale del parco.';
const COIN = 'Vedo una moneta da 200 lire del 1979.';
// South to the tree, east to the fountain, the coin left there.
const MOVES = ['S', 'E', 'LASCIA MONETA'];
const nativeGame = { skip: haveNativeGame() ? false : 'the terminal edition is not built' };

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});


function scratchFile(name, bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cunicolaria-upload-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}

async function uploadSave(game, file) {
  const status = game.page.locator('#status');
  await game.page.locator('#upload-file').setInputFiles(file);
  await game.page.waitForFunction(() => document.getElementById('status').textContent !== '');
  return status.textContent();
}

test('SALVA keeps the game across a reload, and RIPRENDI brings it back', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  let screen = await game.command('RIPRENDI');
  assert.ok(
    screen.includes("Non posso riprendere la partita: non c'è nessun salvataggio in questo browser."),
    screen,
  );
  for (const move of MOVES) await game.command(move);
  screen = await game.command('SALVA');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}SALVA`)).slice(1, 5), ['', '', FOUNTAIN, COIN]);
  const saved = await game.storedSave();
  assert.ok(saved, 'nothing in localStorage after SALVA');
  assert.match(saved.toString('latin1'), /^( 0 |-?\d+ |\s\d+ )\r\n/);

  await game.reload();
  await game.pastIntroduction();
  assert.ok((await game.screen()).includes(START_ROOM));
  await game.command('RIPRENDI');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}RIPRENDI`)).slice(1, 5), ['', '', FOUNTAIN, COIN]);
  screen = await game.command('?');
  assert.ok(!screen.includes('- una moneta da 200 lire del 1979.'), screen);
  assert.ok(screen.includes("- un orologio da polso a lancette."), screen);
  // Restoring does not touch the file.
  assert.deepEqual(await game.storedSave(), saved);
  await finish(game);
});

test('the file is the terminal edition\'s, byte for byte, both ways', nativeGame, async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  for (const move of MOVES) await game.command(move);
  await game.command('SALVA');
  const fromPage = await game.storedSave();
  const native = playNative([...NATIVE_INTRODUCTION, ...MOVES, 'SALVA']);
  assert.ok(native.save, 'the terminal edition wrote no file');
  assert.deepEqual(fromPage, native.save);

  // The page's file continues on the terminal.
  const onTerminal = playNative([...NATIVE_INTRODUCTION, 'RIPRENDI'], fromPage);
  assert.ok(onTerminal.screen.includes(`${PROMPT}RIPRENDI\n\n\n${FOUNTAIN}\n${COIN}\n`), onTerminal.screen);

  // A game saved on the terminal, somewhere else, continues on the page.
  const elsewhere = playNative([...NATIVE_INTRODUCTION, 'S', 'LASCIA OROLOGIO', 'SALVA']).save;
  assert.equal(await uploadSave(game, scratchFile('SITUAZ.SIT', elsewhere)),
    'Salvataggio «SITUAZ.SIT» caricato: scrivi RIPRENDI per continuare quella partita.');
  assert.ok(await game.page.evaluate(() => document.getElementById('terminal').contains(document.activeElement)));
  assert.deepEqual(await game.storedSave(), elsewhere);
  await game.command('RIPRENDI');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}RIPRENDI`)).slice(3, 5),
    [TREE, 'Vedo un orologio da polso a lancette.']);
  await finish(game);
});

test('the download button gives the stored file as SITUAZ.SIT', async () => {
  const game = await session.newGame();
  const { page } = game;
  await page.getByRole('button', { name: 'Scarica il salvataggio' }).click();
  assert.match(await page.locator('#status').textContent(), /nessun salvataggio/);

  await game.pastIntroduction();
  await game.command('S');
  await game.command('SALVA');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Scarica il salvataggio' }).click(),
  ]);
  assert.equal(download.suggestedFilename(), 'SITUAZ.SIT');
  const file = await download.path();
  assert.deepEqual(fs.readFileSync(file), await game.storedSave());
  // The focus goes back to the game.
  assert.ok(await page.evaluate(() => document.getElementById('terminal').contains(document.activeElement)));

  // Whatever the bytes of a file, they come back as they went in.
  const everyByte = Buffer.from(Array.from({ length: 512 }, (_, i) => (i * 7) % 256));
  await uploadSave(game, scratchFile('tutti.bin', everyByte));
  assert.deepEqual(await game.storedSave(), everyByte);
  const [again] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Scarica il salvataggio' }).click(),
  ]);
  assert.deepEqual(fs.readFileSync(await again.path()), everyByte);
  await finish(game);
});

test('a hand-made file restores; a refused one leaves the game as it was', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.command('S');
  await game.command('SALVA');
  const good = await game.storedSave();

  // All 59 numbers on one line, separated by commas: the same game.
  const numbers = good.toString('latin1').trim().split(/[\s,]+/);
  assert.equal(numbers.length, 59);
  await uploadSave(game, scratchFile('a mano.txt', `${numbers.join(',')}\n`));
  await game.command('N');
  await game.command('RIPRENDI');
  assert.equal((await game.rowsFrom(`${PROMPT}RIPRENDI`))[3], TREE);

  // Too few numbers, a room outside the map, bytes that are not text at all:
  // each is named within the screen's width, and the game goes on where it was.
  const refused = [
    ['corto.sit', numbers.slice(0, 58).join(',')],
    ['stanza.sit', [...numbers.slice(0, 43), '77', ...numbers.slice(44)].join(',')],
    ['binario.sit', Buffer.from([0xff, 0xfe, 0x00, 0x81, 0x0d])],
  ];
  for (const [name, bytes] of refused) {
    await uploadSave(game, scratchFile(name, bytes));
    await game.command('RIPRENDI');
    const rows = await game.rowsFrom(`${PROMPT}RIPRENDI`);
    // One line, or two when the reason cannot share the opening's line.
    const end = rows.indexOf('', 2);
    const message = rows.slice(2, end);
    const context = `${name}: ${rows.join('\n')}`;
    assert.match(message.join(' '), /^Non posso riprendere la partita: .+\.$/, context);
    for (const row of message) assert.ok([...row].length <= 79, `${name}: ${row}`);
    assert.equal(rows[end + 1], TREE, context);
  }

  // A file far too big to be a saved game is not even loaded.
  const big = await uploadSave(game, scratchFile('grande.bin', Buffer.alloc(2 << 20, 0x20)));
  assert.match(big, /troppo grande/);
  assert.deepEqual(await game.storedSave(), Buffer.from(refused[2][1]));
  await finish(game);
});
