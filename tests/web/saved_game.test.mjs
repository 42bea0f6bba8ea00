// The saved game in the browser: SALVA and RIPRENDI through localStorage across a
// reload, the same file as the terminal edition's in both directions, the two
// buttons, and uploads that the game's own check refuses before they replace
// anything.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  FOUNTAIN,
  NATIVE_INTRODUCTION,
  PROMPT,
  START_ROOM,
  finish,
  haveNativeGame,
  openBrowser,
  playNative,
} from './harness.mjs';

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

// Uploads `file` through the page's button; resolves to the status line it leaves.
async function uploadSave(game, file) {
  // Listening before the round trip below: the browser needs a moment to hand file
  // dialogs to the test, and a dialog opened before that is lost.
  const chooser = game.page.waitForEvent('filechooser');
  await game.page.evaluate(() => {
    document.getElementById('status').textContent = '';
  });
  await game.page.getByRole('button', { name: 'Carica un salvataggio' }).click();
  await (await chooser).setFiles(file);
  await game.page.waitForFunction(() => document.getElementById('status').textContent !== '');
  return game.status();
}

test('SALVA keeps the game across a reload, and RIPRENDI brings it back', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  let screen = await game.command('RIPRENDI');
  assert.equal(
    (await game.rowsFrom(`${PROMPT}RIPRENDI`))[2],
    "Non posso riprendere la partita: non c'è nessun salvataggio in questo browser.",
  );
  assert.equal(await game.status(), '');
  for (const move of MOVES) await game.command(move);
  screen = await game.command('SALVA');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}SALVA`)).slice(1, 5), ['', '', FOUNTAIN, COIN]);
  assert.equal(await game.status(), 'Partita salvata in questo browser.');
  const saved = await game.storedSave();
  assert.ok(saved, 'nothing in localStorage after SALVA');
  assert.match(saved.toString('latin1'), /^( 0 |-?\d+ |\s\d+ )\r\n/);

  await game.reload('Nuova partita');
  await game.pastIntroduction();
  assert.ok((await game.screen()).includes(START_ROOM));
  await game.command('RIPRENDI');
  assert.deepEqual((await game.rowsFrom(`${PROMPT}RIPRENDI`)).slice(1, 5), ['', '', FOUNTAIN, COIN]);
  assert.equal(await game.status(), 'Partita ripresa.');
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
  assert.equal(await game.focusedId(), 'command');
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
  assert.match(await game.status(), /nessun salvataggio/);

  await game.pastIntroduction();
  await game.command('S');
  await game.command('SALVA');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Scarica il salvataggio' }).click(),
  ]);
  assert.equal(download.suggestedFilename(), 'SITUAZ.SIT');
  assert.deepEqual(fs.readFileSync(await download.path()), await game.storedSave());
  // The focus goes back to the game.
  assert.equal(await game.focusedId(), 'command');

  // A file the game takes comes back byte for byte, whatever follows its numbers.
  const numbers = (await game.storedSave()).toString('latin1').trim().split(/[\s,]+/);
  const odd = Buffer.concat([
    Buffer.from(`${numbers.slice(0, 43).join('\n')}\n\n${numbers.slice(43).join(' , ')}\r\n`, 'latin1'),
    Buffer.from(Array.from({ length: 256 }, (_, i) => i)),
  ]);
  assert.match(await uploadSave(game, scratchFile('strano.sit', odd)), /caricato/);
  assert.deepEqual(await game.storedSave(), odd);
  const [again] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Scarica il salvataggio' }).click(),
  ]);
  assert.deepEqual(fs.readFileSync(await again.path()), odd);
  await finish(game);
});

test('a hand-made file restores; a refused upload leaves the stored game as it was', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.command('S');
  await game.command('SALVA');
  const good = await game.storedSave();

  // All 59 numbers on one line, separated by commas, each zero but the last left
  // empty (an empty field reads as 0): the same game.
  const numbers = good.toString('latin1').trim().split(/[\s,]+/);
  assert.equal(numbers.length, 59);
  const handMade = Buffer.from(`${numbers.map((n, i) => (n === '0' && i < 58 ? '' : n)).join(',')}\n`);
  await uploadSave(game, scratchFile('a mano.txt', handMade));
  await game.command('N');
  await game.command('RIPRENDI');
  assert.equal((await game.rowsFrom(`${PROMPT}RIPRENDI`))[3], TREE);
  assert.equal(await game.status(), 'Partita ripresa.');

  // Too few numbers, a room outside the map, a place no object can be, bytes that
  // are not text at all: each is refused with the reason RIPRENDI would give,
  // and the stored game stays byte for byte what it was.
  const random = Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 2654435761) >>> 24));
  const refused = [
    // The file by the name the player chose, never a SITUAZ.SIT that is not there.
    ['vuoto.txt', '', /: il file è vuoto\./],
    ['due.sit', numbers.slice(0, 2).join(','), /: il file ha solo 2 numeri, ne servono 59\./],
    ['corto.sit', numbers.slice(0, 58).join(','), /58/],
    ['stanza.sit', [...numbers.slice(0, 43), '77', ...numbers.slice(44)].join(','), /77/],
    ['posto.sit', ['99', ...numbers.slice(1)].join(','), /99/],
    // A field past 255 characters is too long, though its one digit is few;
    // ten digits are too many, though the field is short.
    ['lungo.sit', [...numbers.slice(0, 44), `1${'a'.repeat(255)}`, ...numbers.slice(45)].join(','),
      /: il 45º numero è troppo lungo\./],
    ['cifre.sit', [...numbers.slice(0, 44), '1000000000', ...numbers.slice(45)].join(','),
      /: il 45º numero ha troppe cifre\./],
    ['binario.sit', Buffer.from([0xff, 0xfe, 0x00, 0x81, 0x0d]), /.+/],
    ['caso.bin', random, /.+/],
  ];
  for (const [name, bytes, why] of refused) {
    const status = await uploadSave(game, scratchFile(name, bytes));
    assert.match(status, new RegExp(`^«${name}» non è stato caricato: .+\\. Il salvataggio di prima è rimasto com'era\\.$`), status);
    assert.match(status, why, status);
    assert.ok(!status.includes('SITUAZ.SIT'), status);
    assert.deepEqual(await game.storedSave(), handMade, name);
  }
  // The status gives the very reason that RIPRENDI prints on the terminal edition.
  if (haveNativeGame()) {
    const native = playNative([...NATIVE_INTRODUCTION, 'RIPRENDI'], Buffer.from(refused[3][1]));
    // The message may take two lines; its reason is one phrase.
    const reason = /Non posso riprendere la partita: ([^]+?)\.\n\n/.exec(native.screen)?.[1].replace(/\n/g, ' ');
    assert.ok(reason, native.screen);
    const status = await uploadSave(game, scratchFile('stanza.sit', refused[3][1]));
    assert.ok(status.includes(`: ${reason}.`), `${status} / ${reason}`);
  }
  await game.command('RIPRENDI');
  assert.equal((await game.rowsFrom(`${PROMPT}RIPRENDI`))[3], TREE);

  // A file far too big to be a saved game is not even read.
  const big = await uploadSave(game, scratchFile('grande.bin', Buffer.alloc(2 << 20, 0x20)));
  assert.match(big, /troppo grande/);
  assert.deepEqual(await game.storedSave(), handMade);
  await finish(game);
});

test('a file name written right to left cannot turn the status line around', async () => {
  const game = await session.newGame();
  // A right-to-left override in the name, as a file sent to fool its reader has:
  // the page's words after it keep their order.
  const name = '\u202Etxt.exe';
  const status = await uploadSave(game, scratchFile(name, '1,2,3'));
  // Nothing was saved in this browser yet: no word of a saved game that stayed.
  assert.equal(status, `«${name}» non è stato caricato: il file ha solo 3 numeri, ne servono 59.`);
  // Where the words are drawn: each one right of the one before, on the first line.
  const lefts = await game.page.evaluate((words) => {
    const text = document.getElementById('status').lastChild;
    return words.map((word) => {
      const range = document.createRange();
      const at = text.textContent.indexOf(word);
      range.setStart(text, at);
      range.setEnd(text, at + word.length);
      return range.getBoundingClientRect().left;
    });
  }, ['non', 'stato', 'caricato']);
  assert.ok(lefts[0] < lefts[1] && lefts[1] < lefts[2], String(lefts));
  await finish(game);
});

test('the random bytes of an upload after SALVA never replace the game', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.command('S');
  await game.command('SALVA');
  const saved = await game.storedSave();
  const bytes = Buffer.alloc(1000);
  for (let i = 0, x = 12345; i < bytes.length; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  const status = await uploadSave(game, scratchFile('rumore.bin', bytes));
  assert.match(status, /non è stato caricato: .+rimasto com'era/);
  assert.deepEqual(await game.storedSave(), saved);

  // The same check while the page offers the game left in progress, before any
  // game runs: the noise is refused, a good file taken.
  await game.reload(null);
  await game.page.locator('#offer').waitFor({ state: 'visible' });
  assert.match(await uploadSave(game, scratchFile('rumore.bin', bytes)), /non è stato caricato: .+rimasto com'era/);
  assert.deepEqual(await game.storedSave(), saved);
  const handMade = Buffer.from(`${saved.toString('latin1').trim().split(/[\s,]+/).join(',')}\n`);
  assert.match(await uploadSave(game, scratchFile('a mano.txt', handMade)), /caricato: scrivi RIPRENDI/);
  assert.deepEqual(await game.storedSave(), handMade);
  await game.choose('Continua la partita');
  await game.command('N');
  await game.command('RIPRENDI');
  assert.equal((await game.rowsFrom(`${PROMPT}RIPRENDI`))[3], TREE);
  await finish(game);
});

test('the page fetches its WebAssembly once: a new game and the upload check need it no more', async () => {
  // No service worker: nothing but the page's own copy stands in for the file.
  const context = await session.browser.newContext({ serviceWorkers: 'block' });
  const game = await session.openPage(context);
  const fetched = [];
  game.page.on('request', (request) => {
    if (request.url().endsWith('/cunicolaria.wasm')) fetched.push(request.url());
  });
  await game.load();
  await game.pastIntroduction();
  assert.equal(fetched.length, 1);
  // The file is gone from the server (a new version took its place).
  await game.page.route('**/cunicolaria.wasm', (route) => route.abort());
  await game.command('S');
  await game.command('SALVA');
  const saved = await game.storedSave();
  assert.match(await uploadSave(game, scratchFile('mio.sit', saved)), /^Salvataggio «mio\.sit» caricato/);
  assert.match(await uploadSave(game, scratchFile('vuoto.txt', '')), /^«vuoto\.txt» non è stato caricato: il file è vuoto\./);
  await game.command('BASTA');
  await game.page.keyboard.type('s');
  await game.page.keyboard.press('Enter');
  await game.page.getByRole('button', { name: 'Nuova partita' }).click();
  await game.page.waitForFunction(() => window.cunicolariaScreenText().includes('CUNICOLARIA vers. 2.0'));
  await game.pastIntroduction();
  assert.ok((await game.rowsFrom('Sei ')).includes(START_ROOM));
  assert.equal(fetched.length, 1);
  game.errors = game.errors.filter((error) => !/cunicolaria\.wasm/.test(error));
  await finish(game);
});
