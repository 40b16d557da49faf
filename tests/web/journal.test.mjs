// SPDX-License-Identifier: MIT
// The game kept in the browser: resumed after a reload, started afresh,
// and moved between the page and the console program in both directions.
//
// The tests that move a game play the walkthrough in parts, with a resume
// between them.  A resumed program first shows again its last lines as the
// screen showed them, then goes on: the parts, each without what it showed
// again, must make up the golden record exactly.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  kEndOfInput, lines, openBrowser, openGame, playConsole, readCp850,
  screenText, typeLine, waitForEnding, waitForInput, waitForPauses,
  walkthrough,
} from './page.mjs';

const input = lines(readCp850(join(walkthrough, 'input.txt')));
const golden = {
  out: readCp850(join(walkthrough, 'expected-stdout.txt')),
  err: readCp850(join(walkthrough, 'expected-stderr.txt')),
};
const kJournal = 'grudat31.journal';

let env;
let scratch;
before(async () => {
  env = await openBrowser();
  scratch = mkdtempSync(join(tmpdir(), 'cueva-web-'));
});
after(async () => {
  await env?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A line as the game read it: the page's UTF-8 layer raises the letters
// outside ASCII that code page 850 holds in both cases.
function asRead(line) {
  return [...line].map((c) => (c.charCodeAt(0) > 127 &&
    c.toUpperCase().length === 1 ? c.toUpperCase() : c)).join('');
}

// `shown` without the lines typed that it echoes: the last of `typed`, in
// their order, each on a line of its own.
function withoutEchoes(shown, typed) {
  const shownLines = shown.match(/[^\n]*\n|[^\n]+$/g) ?? [];
  let t = typed.length - 1;
  for (let i = shownLines.length - 1; i >= 0 && t >= 0; --i) {
    if (shownLines[i] === `${asRead(typed[t])}\n`) {
      shownLines.splice(i, 1);
      --t;
    }
  }
  return shownLines.join('');
}

// What a program that resumed the game of `before` showed, `resumed`, joined
// to `before`: it begins by showing again the last lines of `before`, as the
// screen showed them, with the lines typed then (the last of `typed`)
// echoed where they were typed; what follows must go on as the record
// `whole` does.  Returns the two joined, and what was shown again.
function resume(whole, before, resumed, typed, what) {
  for (let k = Math.min(resumed.length, 1 << 16); k >= 0; --k) {
    if (k > 0 && resumed[k - 1] !== '\n') continue;
    const again = resumed.slice(0, k);
    if (!before.endsWith(withoutEchoes(again, typed))) continue;
    const joined = before + resumed.slice(k);
    if (whole.startsWith(joined)) return { joined, again };
  }
  assert.fail(`${what}: the resumed game does not go on as the record ` +
    `does\n  before: ${JSON.stringify(before.slice(-200))}` +
    `\n  resumed: ${JSON.stringify(resumed.slice(0, 400))}`);
}

// Both streams of a resumed game that had read the lines `typed`; standard
// output must show something again, so that the player sees where the game
// stands.  The lines typed are echoed on standard output.
function resumeBoth(before, resumed, typed, what) {
  const out = resume(golden.out, before.out, resumed.out, typed,
    `${what}, standard output`);
  assert.notEqual(out.again, '', `${what}: nothing shown again`);
  const err = resume(golden.err, before.err, resumed.err, [],
    `${what}, standard error`);
  return { out: out.joined, err: err.joined };
}

async function typeLines(page, from, to) {
  for (const text of input.slice(from, to)) await typeLine(page, text);
}

// The walkthrough with a reload at a command and another at a pause.
test('a reload resumes the game, at a command and at a pause', async () => {
  const { context, page } = await openGame(env);
  await waitForPauses(page, 1);
  const gamesOver = input.indexOf('go', 1);  // the answer to the knife's pause
  let shown = null;
  let from = 0;
  for (const cut of [100, gamesOver, input.length]) {
    await typeLines(page, from, cut);
    if (cut === input.length) {
      assert.equal(await waitForEnding(page), 'El programa ha terminado.');
    } else {
      await waitForInput(page);
    }
    const text = await screenText(page);
    shown = shown === null ? text :
      resumeBoth(shown, text, input.slice(0, from), `line ${from}`);
    if (cut !== input.length) {
      await page.reload();
      await waitForInput(page);
      assert.equal(await page.locator('#notice').textContent(),
        'La partida sigue donde se dejó.');
    }
    from = cut;
  }
  assert.equal(shown.out, golden.out);
  assert.equal(shown.err, golden.err);
  await context.close();
});

test('a journal of the console program goes on in the page', async () => {
  const cut = 120;
  const dir = join(scratch, 'upload');
  const first = playConsole(dir, input.slice(0, cut), kJournal);
  // The console program met the end of its input there.
  assert.ok(first.err.endsWith(kEndOfInput));
  first.err = first.err.slice(0, -kEndOfInput.length);
  const kept = readFileSync(join(dir, kJournal));

  const { context, page } = await openGame(env);
  await waitForPauses(page, 1);
  await page.locator('#upload-file').setInputFiles({
    name: kJournal, mimeType: 'text/plain', buffer: kept,
  });
  await waitForInput(page);
  await typeLines(page, cut, input.length);
  assert.equal(await waitForEnding(page), 'El programa ha terminado.');
  const both = resumeBoth(first, await screenText(page), input.slice(0, cut),
    'the page');
  assert.equal(both.out, golden.out);
  assert.equal(both.err, golden.err);
  await context.close();
});

test('a journal of the page goes on in the console program', async () => {
  const cut = 200;
  const { context, page } = await openGame(env, { acceptDownloads: true });
  await waitForPauses(page, 1);
  await typeLines(page, 0, cut);
  await waitForInput(page);
  const text = await screenText(page);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#download').click(),
  ]);
  assert.equal(download.suggestedFilename(), kJournal);
  const dir = join(scratch, 'download');
  const journal = join(scratch, 'downloaded.journal');
  await download.saveAs(journal);
  await context.close();

  const second = playConsole(dir, input.slice(cut), journal);
  assert.equal(second.status, 0);
  const both = resumeBoth(text, second, input.slice(0, cut),
    'the console program');
  assert.equal(both.out, golden.out);
  assert.equal(both.err, golden.err);
});

test('starting afresh forgets the game kept', async () => {
  const { context, page } = await openGame(env);
  await waitForPauses(page, 1);
  await typeLines(page, 0, 5);
  await waitForInput(page);
  const kept = async () => page.evaluate(
    (name) => localStorage.getItem(`cueva:${name}`), kJournal);
  assert.match(await kept(), /\nline AYUDA\n$/);

  // Declined, nothing changes.
  page.once('dialog', (dialog) => dialog.dismiss());
  await page.locator('#afresh').click();
  assert.match((await screenText(page)).typed, /AYUDA\n$/);

  page.once('dialog', (dialog) => dialog.accept());
  await page.locator('#afresh').click();
  await waitForPauses(page, 1);
  assert.equal(await kept(), null);
  assert.equal(await page.locator('#download').isDisabled(), true);
  await page.reload();
  await waitForInput(page);
  const text = await screenText(page);
  assert.equal(text.out, '');
  assert.match(text.err, /^PAUSE {3}INICIO {3}EJECUCION PAUSADA/);
  await context.close();
});

test('Deshacer takes the last line back, kept beside the journal', async () => {
  const { context, page } = await openGame(env);
  assert.equal(await page.locator('#undo').isDisabled(), true);
  await waitForPauses(page, 1);
  await typeLines(page, 0, 5);
  await waitForInput(page);
  const item = async (name) => page.evaluate(
    (key) => localStorage.getItem(`cueva:${key}`), name);
  const before = await item(kJournal);
  assert.match(before, /\nline INVENTARIO\nline AYUDA\n$/);

  await page.locator('#undo').click();
  await waitForInput(page);
  assert.equal(await item(kJournal), before.slice(0, -'line AYUDA\n'.length));
  assert.equal(await item(`${kJournal}.undone`), 'line AYUDA\n');
  assert.equal(await page.locator('#notice').textContent(),
    'La partida vuelve una línea atrás.');
  const text = await screenText(page);
  // The program's own words are Spanish in the page.
  assert.match(text.err, new RegExp(`^cueva: ${kJournal}: 1 línea deshecha, ` +
    `guardada al final de ${kJournal}.undone\n`));
  // It shows where the game stands, the line taken back no longer there.
  assert.match(text.out, /\nINVENTARIO\n/);
  assert.doesNotMatch(text.out, /\nAYUDA\n/);

  // Played again, the line goes on as before; taken back again, it is
  // kept after the first.
  await typeLine(page, 'AYUDA');
  await waitForInput(page);
  assert.equal(await item(kJournal), before);
  await page.locator('#undo').click();
  await waitForInput(page);
  assert.equal(await item(`${kJournal}.undone`), 'line AYUDA\nline AYUDA\n');
  await context.close();
});

test('after an interrupt, the game kept goes on from the ending', async () => {
  const { context, page } = await openGame(env);
  await waitForPauses(page, 1);
  await typeLines(page, 0, 4);
  await waitForInput(page);
  const before = await screenText(page);
  await page.keyboard.press('Control+c');
  assert.equal(await waitForEnding(page),
    'El programa ha terminado con el estado 1.');
  // Both ways on: a new game has the focus, the game kept is a Tab away.
  assert.equal(await page.locator('#new-game').isVisible(), true);
  assert.equal(await page.locator('#back').isVisible(), true);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await waitForInput(page);
  await typeLines(page, 4, 10);
  await waitForInput(page);
  const both = resumeBoth(before, await screenText(page), input.slice(0, 4),
    'after line 4');
  assert.ok(both.out.length > before.out.length);
  await context.close();
});

test('a second tab does not keep the same game', async () => {
  const context = await env.browser.newContext();
  const first = await context.newPage();
  await first.goto(env.url);
  await waitForPauses(first, 1);
  const second = await context.newPage();
  await second.goto(env.url);
  assert.equal(await waitForEnding(second),
    'El programa ha terminado con el estado 2.');
  assert.equal((await screenText(second)).err,
    `cueva: ${kJournal}: no se puede guardar el diario: otra partida lo ` +
    'está guardando\n');
  assert.match(await second.locator('#notice').textContent(),
    /^La partida está abierta en otra pestaña/);
  // Nothing in the second tab can change the game of the first.
  assert.equal(await second.locator('#new-game').isHidden(), true);
  for (const id of ['#afresh', '#download', '#upload']) {
    assert.equal(await second.locator(id).isDisabled(), true, id);
  }
  await typeLine(first, 'go');
  await waitForInput(first);
  assert.match((await screenText(first)).out, /^BIENVENIDO/);
  await context.close();
});

test('an uploaded journal that is refused leaves the game kept', async () => {
  const { context, page } = await openGame(env);
  await waitForPauses(page, 1);
  await typeLines(page, 0, 3);
  await waitForInput(page);
  const before = await screenText(page);
  const other = 'cueva journal 1 sha256:' + '0'.repeat(64) + '\npause go\n';
  await page.locator('#upload-file').setInputFiles({
    name: 'other.journal', mimeType: 'text/plain', buffer: Buffer.from(other),
  });
  await waitForEnding(page);
  assert.match((await screenText(page)).err,
    /^cueva: grudat31\.journal:1: un diario de otra cueva: el fichero de datos /);
  // The button that has the focus takes the player back to the game kept
  // before.
  assert.equal(await page.locator('#back').isVisible(), true);
  assert.equal(await page.locator('#back').evaluate(
    (button) => button === document.activeElement), true);
  await page.keyboard.press('Enter');
  await waitForInput(page);
  const resumed = await screenText(page);
  assert.ok(resumed.out !== '' &&
    before.out.endsWith(withoutEchoes(resumed.out, input.slice(0, 3))));
  await context.close();
});

test('where the browser keeps nothing, the game is played all the same',
  async () => {
    const context = await env.browser.newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('storage is off', 'SecurityError');
        },
      });
    });
    const page = await context.newPage();
    await page.goto(env.url);
    await waitForPauses(page, 1);
    assert.match(await page.locator('#notice').textContent(),
      /^Este navegador no guarda nada para esta página/);
    for (const id of ['#download', '#upload']) {
      assert.equal(await page.locator(id).isDisabled(), true, id);
    }
    await typeLines(page, 0, 3);
    await waitForInput(page);
    const text = await screenText(page);
    assert.ok(golden.out.startsWith(text.out) && text.out !== '');
    assert.ok(golden.err.startsWith(text.err));
    await context.close();
  });
