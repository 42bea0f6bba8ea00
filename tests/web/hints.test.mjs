// "Un suggerimento" in the browser: the collapsed section and its button, which
// does what typing SUGGERIMENTO does but shows the hint in the status area only;
// the hints seen kept with the game in progress; and a whole afternoon won by
// following nothing but the button's solutions.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { NATIVE_INTRODUCTION, PROMPT, finish, haveNativeGame, openBrowser, playNative } from './harness.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

// The openings of a solution's commands: one alone, or several.
const COMMANDS = ['Scrivi, un comando alla volta: ', 'Scrivi: '];
const hintButton = (game) => game.page.getByRole('button', { name: 'Dammi un suggerimento', exact: true });
const section = (game) => game.page.locator('#hints');

async function askForHint(game) {
  const summary = section(game).locator('summary');
  if (!(await section(game).evaluate((details) => details.open))) await summary.click();
  await hintButton(game).click();
  await game.idle();
  return game.status();
}

// The commands of a solution as the status area shows it, a run of one command
// ("ASPETTA (3 volte)") as many times as it is to be typed.
function commandsIn(hint) {
  const opening = COMMANDS.find((words) => hint.includes(words));
  if (opening === undefined) return [];
  const rest = hint.slice(hint.indexOf(opening) + opening.length);
  return rest
    .slice(0, rest.indexOf('.'))
    .split(', ')
    .flatMap((item) => {
      const run = /^(.*) \((\d+) volte\)$/.exec(item);
      return run ? Array(Number(run[2])).fill(run[1]) : [item];
    });
}

// The native game's reply to SUGGERIMENTO after `lines`, as the status area shows it.
function nativeHint(lines) {
  const { screen } = playNative([...NATIVE_INTRODUCTION, ...lines]);
  const reply = screen.slice(screen.lastIndexOf(`${PROMPT}SUGGERIMENTO\n`));
  const body = reply.split('\n').slice(2);
  const end = body.findIndex((line, i) => line.startsWith('Sei ') && body[i - 1] === '');
  const paragraphs = body.slice(0, end - 1).join('\n').split('\n\n');
  return paragraphs.map((paragraph) => paragraph.split('\n').join(' ')).join('\n');
}

test('the section is collapsed, and no hint shows until one is asked for', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  assert.equal(await section(game).evaluate((details) => details.open), false);
  assert.equal(await section(game).locator('summary').textContent(), 'Un suggerimento');
  const page = () => game.page.evaluate(() => document.body.innerText);
  assert.doesNotMatch(await page(), /Suggerimento \d di 3/);
  await game.command('S');
  assert.doesNotMatch(await page(), /Suggerimento \d di 3/);
  await finish(game);
});

test('the button gives the next level in the status area, and the game goes on as it was', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  await game.command('S');
  const screenBefore = await game.screen();
  const transcriptBefore = await game.transcript();
  const announce = () => game.page.locator('#announce').textContent();
  // The reply to S, heard a moment after the game waits.
  await game.page.waitForFunction(() => document.getElementById('announce').textContent !== '');
  const announcedBefore = await announce();
  await game.field.type('PREN');

  const first = await askForHint(game);
  assert.match(first, /^Suggerimento 1 di 3:/);
  if (haveNativeGame()) assert.equal(first, nativeHint(['S', 'SUGGERIMENTO']));
  assert.match(first, /\nSulla petizione non c'è ancora nessuna firma\. Sono le 2 e \d+: al tramonto/);
  // Nothing of it in the game's text, nor for the screen reader there; the field
  // as the player left it; no earlier command added.
  assert.equal(await game.screen(), screenBefore);
  assert.equal(await game.transcript(), transcriptBefore);
  await game.page.waitForTimeout(200);  // longer than the page waits to announce
  assert.equal(await announce(), announcedBefore);
  assert.equal(await game.field.inputValue(), 'PREN');
  assert.equal(await game.focusedId(), 'command', 'the field takes the focus back');
  await game.field.fill('');
  await game.page.keyboard.press('ArrowUp');
  assert.equal(await game.field.inputValue(), 'S');
  await game.field.fill('');

  // The button and the typed word go on with the same hints.
  assert.match(await game.command('SUGGERIMENTO'), /Suggerimento 2 di 3:/);
  const third = await askForHint(game);
  assert.match(third, /^Suggerimento 3 di 3, la soluzione:/);
  assert.deepEqual(commandsIn(third), ['FIRMA PETIZIONE']);
  // A command clears the status, as it does every other message there.
  await game.command('FIRMA PETIZIONE');
  assert.equal(await game.status(), '');

  // A question is no command: the button leaves its answer to the player.
  const question = await game.command('BASTA');
  assert.match(await askForHint(game), /^Il suggerimento arriva appena il gioco aspetta un comando\.$/);
  assert.equal(await game.screen(), question);
  await game.command('N');
  assert.match(await askForHint(game), /^Suggerimento 1 di 3:/);
  await finish(game);
});

test('the hints seen are kept with the game in progress, and a new game starts afresh', async () => {
  const context = await session.browser.newContext();
  let game = await session.openPage(context);
  await game.load();
  await game.pastIntroduction();
  await askForHint(game);
  await askForHint(game);
  await game.reload('Continua la partita');
  assert.match(await askForHint(game), /^Suggerimento 3 di 3, la soluzione:/);
  await game.page.close();

  game = await session.openPage(context);
  await game.page.goto(`${game.origin}/`);
  await game.choose('Nuova partita');
  await game.pastIntroduction();
  // The new game, kept without a hint asked, does not take the old one's back.
  await game.command('N');
  await game.reload('Continua la partita');
  assert.match(await askForHint(game), /^Suggerimento 1 di 3:/);
  await finish(game);
});

test('at the play-again question the button leaves the answer to the player too', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  for (const move of ['B', 'O', 'N', 'A', 'E', 'E', 'BACIA CASSIERA']) await game.command(move);
  const ending = game.page.locator('#undo-ending');
  for (let presses = 0; presses < 6 && !(await ending.isVisible()); ++presses) await game.press('Space');
  const question = await game.screen();
  assert.ok(question.includes('Vuoi giocare ancora ?'));
  assert.match(await askForHint(game), /^Il suggerimento arriva appena il gioco aspetta un comando\.$/);
  assert.equal(await game.screen(), question);
  // The word typed there is no answer either; ANNULLA takes the ending back, and
  // at the prompt the button gives hints again.
  assert.match(await game.command('SUGGERIMENTO'), /I suggerimenti arrivano quando aspetto un comando/);
  await game.command('ANNULLA');
  assert.match(await askForHint(game), /^Suggerimento 1 di 3:/);
  await finish(game);
});

// Until the game waits for the player again, or has stopped.
async function settle(game) {
  await game.page.waitForFunction(() => window.cunicolariaStatus !== undefined || window.cunicolariaIdle(), null, {
    timeout: 10000,
  });
}
const stopped = (game) => game.page.evaluate(() => window.cunicolariaStatus !== undefined);

test('a new afternoon played by following only the button wins', async () => {
  const game = await session.newGame();
  await game.pastIntroduction();
  for (let asked = 0; asked < 120 && !(await stopped(game)); ++asked) {
    const hint = await askForHint(game);
    for (const command of commandsIn(hint)) {
      await game.page.keyboard.type(command);
      await game.page.keyboard.press('Enter');
      await settle(game);
      while (!(await stopped(game)) && (await game.proceed.isVisible())) {
        await game.page.keyboard.press('Space');
        await settle(game);
      }
    }
  }
  assert.equal(await game.page.evaluate(() => window.cunicolariaStatus), 0);
  assert.match(await game.transcript(), /Complimenti: qui finisce gloriosamente la tua avventura\./);
  await finish(game);
});
