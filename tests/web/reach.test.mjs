// The web edition for every player: a phone with touch, a screen reader, the
// keyboard alone, the transcript, a second visit with the network off, a new
// version of the site, and a game that outlives its tab.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { boundedText } from '../../web/host.js';
import {
  FOUNTAIN,
  PROMPT,
  START_ROOM,
  TITLE,
  finish,
  haveNativeGame,
  openBrowser,
  playNative,
} from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => {
  await session?.close();
});

// What sticks out of the window sideways, and the smallest game text.
function measure(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const sticking = [...document.querySelectorAll('body *')]
      .filter((element) => !element.closest('.drawing') && element.getClientRects().length > 0)
      .filter((element) => element.getBoundingClientRect().right > width + 0.5)
      .map((element) => element.id || element.className || element.tagName);
    // The prose; the drawings are made smaller to fit, and measured apart.
    const sizes = [...document.querySelectorAll('#screen .line')]
      .filter((line) => !line.closest('.drawing'))
      .map((line) => Number.parseFloat(getComputedStyle(line).fontSize));
    return {
      overflow: document.documentElement.scrollWidth - width,
      below: document.documentElement.scrollHeight - document.documentElement.clientHeight,
      sticking,
      smallest: Math.min(...sizes),
    };
  });
}

test('a phone with touch: the page fits, the text is readable, typing and tapping work', async () => {
  const game = await session.newGame(PHONE);
  const { page } = game;
  let fit = await measure(page);
  assert.equal(fit.overflow, 0, JSON.stringify(fit));
  // The page is the window's height: only the game's text scrolls, never the page.
  assert.equal(fit.below, 0, JSON.stringify(fit));
  assert.deepEqual(fit.sticking, []);
  assert.ok(fit.smallest >= 12, `text of ${fit.smallest} px`);
  // The title keeps its columns in its own block, made smaller to fit the phone's
  // width: nothing to scroll, and still legible.
  const drawing = () => page.locator('.page:last-child .drawing').evaluate((block) => ({
    scroll: block.scrollWidth,
    width: block.clientWidth,
    size: Number.parseFloat(getComputedStyle(block).fontSize),
    lines: [...block.querySelectorAll('.line')].map((line) => line.getClientRects().length),
  }));
  const title = await drawing();
  assert.ok(title.width <= 390);
  assert.ok(title.size >= 9, JSON.stringify(title));
  assert.ok(title.lines.every((rects) => rects <= 1), JSON.stringify(title));
  // The box with the game's name is whole in sight, without scrolling.
  const boxInSight = await page.locator('.page:last-child .drawing').evaluate((block) => {
    const right = block.getBoundingClientRect().left + block.clientWidth;
    return [...block.querySelectorAll('.line')].filter((line) => line.textContent.includes('%'))
      .map((line) => {
        const range = document.createRange();
        range.selectNodeContents(line);
        return range.getBoundingClientRect().right <= right + 0.5;
      });
  });
  assert.deepEqual(boxInSight, [true, true, true, true, true]);
  // A drawing that still scrolls is a region the keyboard reaches.
  if (title.scroll > title.width) {
    assert.equal(await page.locator('.page:last-child .drawing').getAttribute('tabindex'), '0');
  }

  // A tap on "Continua" goes on, at each key wait.
  for (let taps = 0; taps < 3; ++taps) {
    await game.proceed.tap();
    await game.idle();
  }
  assert.ok((await game.screen()).includes(START_ROOM));
  // The introduction's long lines wrap at the window's edge, inside it.
  fit = await measure(page);
  assert.equal(fit.overflow, 0, JSON.stringify(fit));
  assert.equal(fit.below, 0, JSON.stringify(fit));
  assert.deepEqual(fit.sticking, []);

  // Text as on-screen keyboards and input methods deliver it reaches the game exactly.
  await game.field.tap();
  await page.keyboard.insertText('prendi caffè');
  const box = await game.field.boundingBox();
  assert.ok(box.y >= 0 && box.y + box.height <= 844, JSON.stringify(box));
  // The on-screen keyboard takes the lower half: the field and the prompt above
  // it stay in sight.
  await page.setViewportSize({ width: 390, height: 420 });
  await page.waitForFunction(() => document.body.getBoundingClientRect().height <= 420);
  const inSight = await page.evaluate(() => {
    const field = document.getElementById('command').getBoundingClientRect();
    const log = document.getElementById('screen').getBoundingClientRect();
    const lines = document.querySelectorAll('#screen .page:last-child .line');
    const prompt = lines[lines.length - 1].getBoundingClientRect();
    return { field: field.bottom <= innerHeight, prompt: prompt.top >= log.top && prompt.bottom <= log.bottom + 1 };
  });
  assert.deepEqual(inSight, { field: true, prompt: true });
  await page.setViewportSize(PHONE.viewport);
  // The page follows the window in its own time (a resize event): wait for it,
  // or what follows measures the page of the smaller window.
  await page.waitForFunction((height) => document.body.getBoundingClientRect().height === height,
    PHONE.viewport.height);
  await page.keyboard.press('Enter');
  await game.idle();
  const rows = await game.rowsFrom(`${PROMPT}prendi caffè`);
  assert.equal(rows[2], "Non conosco la parola 'CAFFè'.", rows.join('\n'));
  assert.equal(await game.field.inputValue(), '');

  // Zooming in with two fingers leaves the page as it was, only larger: the game
  // keeps its height, and the text scrolled back to stays where it is.
  const layout = () => page.evaluate(() => ({
    body: document.body.getBoundingClientRect().height,
    scrolled: document.getElementById('screen').scrollTop,
  }));
  await page.locator('#screen').evaluate((log) => {
    log.scrollTop = 0;
  });
  const unzoomed = await layout();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  await page.waitForFunction(() => visualViewport.scale === 2);
  await page.waitForTimeout(100);
  assert.deepEqual(await layout(), unzoomed);
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
  await cdp.detach();

  // The emergency table fits as well, in its own block.
  await game.field.tap();
  await page.keyboard.insertText('z');
  await page.keyboard.press('Enter');
  await game.idle();
  fit = await measure(page);
  assert.equal(fit.overflow, 0, JSON.stringify(fit));
  const table = await drawing();
  assert.ok(table.scroll <= table.width && table.size >= 9, JSON.stringify(table));
  await game.proceed.tap();
  await game.idle();
  await finish(game);

  // The narrowest phones too: the title's own lines are centred in the text's
  // width, and its frame, left of the game's indent, fits whole.
  const narrow = await session.newGame({ ...PHONE, viewport: { width: 320, height: 640 } });
  fit = await measure(narrow.page);
  assert.equal(fit.overflow, 0, JSON.stringify(fit));
  assert.deepEqual(fit.sticking, []);
  const block = narrow.page.locator('.page:last-child .drawing');
  assert.ok(await block.evaluate((b) => b.scrollWidth <= b.clientWidth + 1));
  assert.ok(await block.evaluate((b) => Number.parseFloat(getComputedStyle(b).fontSize) >= 9));
  assert.equal(await block.getAttribute('role'), null);
  await finish(narrow);

  // A phone on its side keeps its 13 lines of text with the on-screen keyboard closed.
  const landscape = await session.newGame({ ...PHONE, viewport: { width: 844, height: 390 } });
  await landscape.pastIntroduction();
  const shown = await landscape.page.evaluate(() => {
    const log = document.getElementById('screen');
    const style = getComputedStyle(log);
    const inner = log.clientHeight - Number.parseFloat(style.paddingTop) - Number.parseFloat(style.paddingBottom);
    return Math.floor(inner / document.querySelector('#screen .page:last-child .line').getBoundingClientRect().height);
  });
  assert.ok(shown >= 13, `${shown} lines`);
  await finish(landscape);
});

// What the page's live regions say from now on: the game's announcement and the
// status line, each time either takes a text.
async function listen(page) {
  await page.evaluate(() => {
    window.heard = [];
    for (const id of ['announce', 'status']) {
      const region = document.getElementById(id);
      new MutationObserver(() => {
        if (region.textContent !== '') window.heard.push(`${id}: ${region.textContent}`);
      }).observe(region, { childList: true, subtree: true, characterData: true });
    }
  });
}

// What was heard since the last call, once the game waits and its announcement is out.
async function heard(page) {
  await page.waitForFunction(() => window.cunicolariaIdle());
  await page.waitForTimeout(150);
  return page.evaluate(() => window.heard.splice(0));
}

test('a screen reader hears each reply once, without the echoed command', async () => {
  const game = await session.newGame();
  const { page } = game;
  // Browsing: the whole text is in the log, which itself announces nothing.
  const log = page.getByRole('log', { name: 'Il gioco' });
  assert.equal(await log.getAttribute('aria-live'), 'off');
  const announce = page.locator('#announce');
  assert.equal(await announce.getAttribute('aria-live'), 'polite');
  assert.equal(await page.locator('#status').getAttribute('role'), 'status');
  // The title was announced on its own, with its line for the key.
  await page.waitForFunction(() => document.getElementById('announce').textContent.includes('(premi <spazio>'));
  assert.ok((await announce.textContent()).includes(TITLE));
  // While "Continua" shows, the field's name is nowhere to be read.
  assert.ok(!(await page.locator('main').ariaSnapshot()).includes('Il tuo comando'));
  assert.ok(await page.getByRole('button', { name: 'Continua', exact: true }).isVisible());

  await listen(page);
  const cases = [
    // [what is done, what is heard (one announcement each), what must not be]
    ['Space', [/^announce: [^]*\n- Premi <spazio> per continuare -$/], null],
    ['Space', [/^announce: Sei su un bello spiazzo con delle panchine\.\n[^]*Cosa devo fare \?$/], null],
    ['guarda', [/^announce: Non noto nulla di particolare\.\n[^]*Sei su un bello spiazzo con delle panchine\.[^]*Cosa devo fare \?$/],
      /guarda/],
    ['SALVA', [/^status: Partita salvata in questo browser\.$/, /^announce: Sei su un bello spiazzo/], /SALVA/],
    ['z', [/^announce: Anno\s+Popolazione[^]*\n1986 /], /\bz\b/],
  ];
  await game.press('Space');
  await heard(page);  // the introduction's first page
  for (const [action, wanted, unwanted] of cases) {
    if (action === 'Space') await game.press('Space');
    else await game.command(action);
    const said = await heard(page);
    assert.equal(said.length, wanted.length, `${action}: ${JSON.stringify(said)}`);
    wanted.forEach((pattern, i) => assert.match(said[i], pattern, action));
    if (unwanted) assert.ok(!said.some((text) => unwanted.test(text)), `${action}: ${JSON.stringify(said)}`);
    if (said.at(-1).endsWith('-') || action === 'z') {
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Continua');
    } else {
      assert.ok(await page.getByRole('textbox', { name: 'Il tuo comando' }).isVisible());
    }
  }
  assert.ok((await log.ariaSnapshot()).includes('Non noto nulla di particolare.'));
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

test('axe-core finds nothing serious, wide and on a phone', async () => {
  for (const options of [{ viewport: { width: 1280, height: 800 } }, PHONE]) {
    const what = `${options.viewport.width} px`;
    const game = await session.newGame(options);
    assert.deepEqual(await axeFindings(game.page), [], `${what}, the title`);
    await game.pastIntroduction();
    await game.command('z');
    assert.deepEqual(await axeFindings(game.page), [], `${what}, the emergency table`);
    await game.press('Space');
    assert.deepEqual(await axeFindings(game.page), [], `${what}, the game`);
    await finish(game);
  }
});

test('the keyboard alone reaches every button, with a visible focus, and comes back', async () => {
  const game = await session.newGame();
  const { page } = game;
  // Listening from the start: the browser needs a moment to hand file dialogs to
  // the test, and a dialog opened before that is lost.
  const choosers = [];
  page.on('filechooser', (chooser) => choosers.push(chooser));
  await game.pastIntroduction();
  assert.equal(await game.focusedId(), 'command');
  const order = [];
  for (let step = 0; step < 6; ++step) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { id: document.activeElement.id, outline: style.outlineStyle, width: style.outlineWidth };
    });
    assert.equal(focused.outline, 'solid', JSON.stringify(focused));
    assert.ok(Number.parseFloat(focused.width) >= 2, JSON.stringify(focused));
    order.push(focused.id);
  }
  assert.deepEqual(order, ['map-summary', 'map-forget', 'download', 'upload', 'transcript', 'hints-summary']);
  for (let step = 0; step < 6; ++step) await page.keyboard.press('Shift+Tab');
  assert.equal(await game.focusedId(), 'command');

  // A button used from the keyboard gives the focus back to the field, also when
  // the upload's file dialog closes without a file.
  for (let step = 0; step < 3; ++step) await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  assert.match(await game.status(), /nessun salvataggio/);
  assert.equal(await game.focusedId(), 'command');
  for (let step = 0; step < 4; ++step) await page.keyboard.press('Tab');
  assert.equal(await game.focusedId(), 'upload');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => true);  // one round trip for the dialog's event
  for (let tries = 0; choosers.length === 0 && tries < 100; ++tries) await page.waitForTimeout(50);
  assert.equal(choosers.length, 1, 'the upload button opened no file dialog');
  await choosers[0].setFiles([]);
  await page.waitForFunction(() => document.activeElement?.id === 'command', null, { timeout: 2000 })
    .catch(() => {});
  assert.equal(await game.focusedId(), 'command');

  // After the end, "Nuova partita" comes after the buttons.
  await game.command('BASTA');
  await page.keyboard.type('s');
  await page.keyboard.press('Enter');
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(await game.focusedId(), 'restart');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await game.focusedId(), 'hints-summary');
  await finish(game);
});

// The focus rings of the controls that show, each cut by the window or by a box
// that clips its content (a scrolled column): what of each ring lies outside.
function cutRings(page) {
  return page.evaluate(() => {
    const cut = [];
    const controls = document.querySelectorAll('button, input, summary, [tabindex]');
    for (const control of controls) {
      // Hidden and disabled controls take no focus, nor those inside a folded
      // section, which the browser leaves out of the page.
      if (control.getClientRects().length === 0 || control.disabled || !control.checkVisibility()) {
        continue;
      }
      control.focus();
      const style = getComputedStyle(control);
      const name = control.id || control.textContent.trim() || control.tagName;
      if (!control.matches(':focus-visible') || style.outlineStyle === 'none') {
        cut.push(`${name}: no ring`);
        continue;
      }
      const reach = Number.parseFloat(style.outlineWidth) + Number.parseFloat(style.outlineOffset);
      const box = control.getBoundingClientRect();
      const ring = { left: box.left - reach, top: box.top - reach, right: box.right + reach, bottom: box.bottom + reach };
      const clips = [{ left: 0, top: 0, right: innerWidth, bottom: innerHeight, what: 'window' }];
      for (let up = control.parentElement; up; up = up.parentElement) {
        const s = getComputedStyle(up);
        if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
        const r = up.getBoundingClientRect();
        const left = r.left + up.clientLeft;
        const top = r.top + up.clientTop;
        clips.push({ left, top, right: left + up.clientWidth, bottom: top + up.clientHeight, what: up.id || up.tagName });
      }
      for (const clip of clips) {
        if (ring.left < clip.left - 0.5 || ring.top < clip.top - 0.5 ||
            ring.right > clip.right + 0.5 || ring.bottom > clip.bottom + 0.5) {
          cut.push(`${name}: cut by ${clip.what}`);
        }
      }
    }
    document.activeElement?.blur();  // the keys that follow go to the page again
    return cut;
  });
}

test('every control\'s focus ring shows whole, wide and narrow, light and dark', async () => {
  for (const [viewport, colorScheme] of [
    [{ width: 1280, height: 800 }, 'light'], [{ width: 1280, height: 800 }, 'dark'],
    [{ width: 390, height: 844 }, 'light'], [{ width: 844, height: 390 }, 'dark'],
  ]) {
    const what = `${viewport.width}×${viewport.height} ${colorScheme}`;
    const game = await session.newGame({ viewport, colorScheme });
    const { page } = game;
    // The keyboard in use: the browser shows the focus of what is focused.
    await page.keyboard.press('Tab');
    assert.deepEqual(await cutRings(page), [], `${what}, the title`);
    await game.pastIntroduction();
    assert.deepEqual(await cutRings(page), [], `${what}, the command field`);
    await game.field.focus();
    await game.command('BASTA');
    await page.keyboard.type('s');
    await page.keyboard.press('Enter');
    await page.locator('#ended').waitFor({ state: 'visible' });
    assert.deepEqual(await cutRings(page), [], `${what}, the end`);
    await finish(game);
  }
});

test('the transcript is the plain edition\'s screen for the same keys',
  { skip: haveNativeGame() ? false : 'the terminal edition is not built' }, async () => {
    const game = await session.newGame();
    const { page } = game;
    await game.pastIntroduction();
    const commands = ['guarda', 'prendi caffè', 'S', 'z'];
    for (const line of commands) await game.command(line);
    await game.press('Space');
    await game.command('?');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Scarica la trascrizione' }).click(),
    ]);
    const text = fs.readFileSync(await download.path(), 'utf8');
    const native = playNative(`   ${commands.map((line) => `${line}\n`).join('')} ?\n`);
    // The plain edition ends the open prompt line at the end of its input.
    assert.equal(`${text}\n`, native.screen);
    assert.ok(text.includes('\f'), 'no page break in the transcript');
    assert.equal(path.extname(download.suggestedFilename()), '.txt');
    await finish(game);
  });

// Waits until the site's caches are just `names`.
async function cachesBecome(page, names) {
  for (let tries = 0; tries < 100; ++tries) {
    const now = await page.evaluate(() => caches.keys());
    if (JSON.stringify(now) === JSON.stringify(names)) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`the caches are not ${names}`);
}

// The service worker keeps the site: resolves once the page is under its control.
async function underServiceWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker?.controller !== null, null, { timeout: 30000 });
  return page.evaluate(() => caches.keys());
}

test('after one visit the game plays offline; a new version replaces the cache', async () => {
  // The server lets the browser keep its files for an hour, as many do: the new
  // version must reach the player all the same.
  const copy = await session.serveCopy({ maxAge: 3600 });
  const context = await session.browser.newContext();
  try {
    const game = await session.openPage(context, copy.server.origin);
    await game.load();
    // The worker installs in the background: the reload that it will control
    // waits for it, however slowly a loaded machine gets there.
    await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await game.page.reload();
    await game.waitForScreen(TITLE);
    const first = await underServiceWorker(game.page);
    assert.equal(first.length, 1);
    assert.match(first[0], /^cunicolaria-\d+\.\d+\.\d+-/);

    // No network at all: the page, the game and its saved games still work.
    await context.setOffline(true);
    copy.server.setOffline(true);
    await game.page.reload();
    await game.waitForScreen(TITLE);
    await game.pastIntroduction();
    assert.match(await game.command('guarda'), /Non noto nulla di particolare\./);
    await game.command('SALVA');
    assert.equal(await game.status(), 'Partita salvata in questo browser.');
    // A reload offline goes on with the text of the game in progress.
    const transcript = await game.transcript();
    await game.reload('Continua la partita');
    assert.equal(await game.transcript(), transcript);
    assert.ok((await game.rows()).includes(`${PROMPT}SALVA`));
    await context.setOffline(false);
    copy.server.setOffline(false);

    // A new version of the site: its cache takes the old one's place.
    const worker = path.join(copy.folder, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/cunicolaria-[^'"]+/, 'cunicolaria-9.9.9-prova'));
    const index = path.join(copy.folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>Cunicolaria</title>', '<title>Cunicolaria 9.9.9</title>'));
    // The page, alone and untouched, takes the new version and loads itself again.
    await game.page.reload();
    for (let tries = 0; tries < 100 && (await game.page.title()) !== 'Cunicolaria 9.9.9'; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(await game.page.title(), 'Cunicolaria 9.9.9');
    await cachesBecome(game.page, ['cunicolaria-9.9.9-prova']);
    await game.choose('Nuova partita');
    assert.deepEqual(game.errors, []);
    assert.deepEqual(game.foreignRequests, []);
  } finally {
    await context.close();
    await copy.close();
  }
});

test('a game closed mid-afternoon goes on from the same turn; a finished one does not', async () => {
  const context = await session.browser.newContext();
  let game = await session.openPage(context);
  await game.load();
  await game.pastIntroduction();
  for (const move of ['S', 'E', 'LASCIA MONETA']) await game.command(move);
  const watch = async () => (await game.command('GUARDA OROLOGIO')).split('\n').findLast((row) => row.startsWith('Sono le'));
  const time = await watch();
  assert.match(time, /^Sono le \d+ e \d+ \.$/);
  const turn = await game.rowsFrom(FOUNTAIN);
  // Every word on the page so far: the screens above the current one too.
  const pageText = () => game.page.locator('#screen').textContent();
  let before = { rows: await game.rows(), text: await pageText(), transcript: await game.transcript() };
  assert.ok(before.transcript.includes(`${PROMPT}LASCIA MONETA`));
  await game.page.close();

  // The next visit offers the game in progress, and it goes on from that turn
  // start, with the page's text as it was: the text and the transcript hold the
  // commands typed before, the title and the introduction above them.
  game = await session.openPage(context);
  await game.page.goto(`${game.origin}/`);
  const offer = game.page.locator('#offer');
  await offer.waitFor({ state: 'visible' });
  assert.equal(await game.focusedId(), 'resume');
  await game.page.keyboard.press('Enter');
  await game.idle();
  assert.deepEqual(await game.rowsFrom(FOUNTAIN), turn);
  // A screen reader hears where the game goes on, once.
  await game.page.waitForFunction(() => document.getElementById('announce').textContent !== '');
  assert.match(await game.page.locator('#announce').textContent(), new RegExp(`^${FOUNTAIN}\n[^]*Cosa devo fare \\?$`));
  const resumed = async () => ({ rows: await game.rows(), text: await pageText(), transcript: await game.transcript() });
  assert.deepEqual(await resumed(), before);
  assert.equal(before.transcript.split('Un attimo di pazienza...').length, 2, 'the tables load once');
  assert.ok(before.text.includes(TITLE) && before.text.includes('Il preside ti accoglie'));
  assert.equal(await watch(), time);

  // A reload goes on the same way, also after a move taken back.
  before = await resumed();
  await game.reload('Continua la partita');
  assert.deepEqual(await resumed(), before);
  await game.command('N');
  assert.match(await game.command('ANNULLA'), /Torni indietro di una mossa\./);
  before = await resumed();
  await game.reload('Continua la partita');
  assert.deepEqual(await resumed(), before);

  // A finished game leaves nothing to continue.
  await game.command('BASTA');
  await game.page.keyboard.type('s');
  await game.page.keyboard.press('Enter');
  await game.page.locator('#ended').waitFor({ state: 'visible' });
  await game.page.close();
  game = await session.openPage(context);
  await game.load();
  assert.ok(await game.page.locator('#offer').isHidden());

  // Nor does one closed once its ending has begun: the barman's punch, at the
  // key wait before the closing story.
  await game.pastIntroduction();
  for (const move of ['B', 'O', 'N', 'A', 'E', 'E', 'BACIA CASSIERA']) await game.command(move);
  assert.match(await game.screen(), /pugno sul naso/);
  await game.page.close();
  game = await session.openPage(context);
  await game.load();
  assert.ok(await game.page.locator('#offer').isHidden());

  // A damaged item is dropped with a word in the status line, and a new game starts.
  await game.page.evaluate(() => localStorage.setItem('cunicolaria:partita-in-corso', '1 43 7 x'));
  await game.page.reload();
  // A screen reader hears the offer's question with its buttons.
  const question = game.page.getByRole('group', { name: /^Hai una partita interrotta/ });
  await question.getByRole('button', { name: 'Continua la partita' }).waitFor({ timeout: 5000 });
  await game.choose('Continua la partita');
  await game.waitForScreen(TITLE);
  assert.match(await game.status(), /^Non riesco a continuare la partita interrotta: .+\. Ne comincia una nuova\.$/);
  assert.equal(await game.page.evaluate(() => localStorage.getItem('cunicolaria:partita-in-corso')), null);
  // The new game is on a new text, which the tables' wait starts once.
  assert.equal((await game.transcript()).split('Un attimo di pazienza...').length, 2);
  assert.equal(await game.page.locator('.page.earlier').count(), 1);
  await finish(game);
});

test('the kept text loses its oldest screens first, then its oldest lines', () => {
  for (const [text, limit, kept] of [
    ['uno\fdue\ftre', 20, 'uno\fdue\ftre'],
    ['uno\fdue\ftre', 7, 'due\ftre'],
    ['uno\fdue\ftre', 3, 'tre'],
    ['uno\fa\nb\nc\nd', 5, 'b\nc\nd'],
    ['lunghissima', 4, ''],
  ]) {
    assert.equal(boundedText(text, limit), kept, JSON.stringify([text, limit]));
  }
});

test('with the browser\'s storage full the game goes on and says what cannot be kept', async () => {
  const game = await session.newGame();
  const { page } = game;
  await game.pastIntroduction();
  await game.command('S');
  // Another page of the site filled the storage, down to its last bytes.
  await page.evaluate(() => {
    let n = 0;
    for (const size of [1 << 18, 1 << 12, 1 << 6, 1]) {
      try {
        for (;;) localStorage.setItem(`riempitivo:${n++}`, 'x'.repeat(size));
      } catch {
        // full at this size: go on with a smaller one
      }
    }
  });
  for (const line of ['N', 'GUARDA', 'INVENTARIO']) {
    const screen = await game.command(line);
    assert.ok(screen.endsWith(PROMPT), screen);
    assert.match(await game.status(), /^La memoria del browser è piena: se chiudi la pagina, /);
  }
  // Room again: the text is kept again, whole, and the status line is quiet.
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('riempitivo:')) localStorage.removeItem(key);
  });
  await game.command('GUARDA');
  assert.equal(await game.status(), '');
  const kept = await page.evaluate(() => localStorage.getItem('cunicolaria:testo-in-corso'));
  assert.ok(kept.includes(`${PROMPT}INVENTARIO`));
  await finish(game);
});

test('with no room for the text a closed game still goes on from its last turn, and shows it', async () => {
  const context = await session.browser.newContext();
  let game = await session.openPage(context);
  await game.load();
  await game.pastIntroduction();
  await game.command('S');
  // Full to the last byte: the turn to the fountain finds no room as it stands.
  await game.page.evaluate(() => {
    let n = 0;
    for (const size of [1 << 18, 1 << 12, 1 << 6, 1]) {
      try {
        for (;;) localStorage.setItem(`riempitivo:${n++}`, 'x'.repeat(size));
      } catch {
        // full at this size: go on with a smaller one
      }
    }
  });
  await game.command('E');
  // The game took the text's room: the text is what a closed tab loses.
  assert.equal(await game.status(),
    'La memoria del browser è piena: se chiudi la pagina, il testo fin qui andrà perso.');
  await game.page.close();
  game = await session.openPage(context);
  await game.page.goto(`${game.origin}/`);
  await game.choose('Continua la partita');
  // The turn of the fountain, never the tree's before it, and on the page where
  // the player is, not a bare prompt.
  assert.deepEqual((await game.rows()).filter((row) => row !== ''), [FOUNTAIN, PROMPT]);
  assert.ok((await game.command('ANNULLA')).includes('Sei appoggiato ad un albero'));
  await finish(game);
});

test('light and dark colours follow the system, each with AA contrast', async () => {
  for (const colorScheme of ['light', 'dark']) {
    const game = await session.newGame({ colorScheme, reducedMotion: 'reduce' });
    await game.press('Space');
    const pairs = await game.page.evaluate(() => {
      const style = (selector) => getComputedStyle(document.querySelector(selector));
      const pair = (what, text, back) => ({ what, text: style(text).color, back: style(back).backgroundColor });
      return {
        page: style('body').backgroundColor,
        pairs: [
          pair('game text', '#screen', '#screen'),
          pair('earlier screen', '.page.earlier', '#screen'),
          pair('button', '#download', '#download'),
          pair('Continua', '#proceed', '#proceed'),
          pair('status', '#status', 'body'),
          pair('guide', 'summary', 'body'),
          pair('title', 'h1', 'body'),
        ],
      };
    });
    const luminance = (rgb) => {
      const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
        const s = c / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    for (const { what, text, back } of pairs.pairs) {
      const [a, b] = [luminance(text), luminance(back)].sort((x, y) => y - x);
      const ratio = (a + 0.05) / (b + 0.05);
      assert.ok(ratio >= 4.5, `${colorScheme}, ${what}: ${text} on ${back} is ${ratio.toFixed(2)}:1`);
    }
    const dark = luminance(pairs.page) < 0.2;
    assert.equal(dark, colorScheme === 'dark', `${colorScheme}: page ${pairs.page}`);
    // Nothing moves or blinks.
    assert.equal(await game.page.evaluate(() => document.getAnimations().length), 0);
    await finish(game);
  }
});
