// SPDX-License-Identifier: MIT
// The page as a player uses it: the line editor, the program's endings and
// the new game, the keys that do not end it, a phone's screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { join } from 'node:path';

import {
  kEndOfInput, openBrowser, openGame, screenText, typeLine, waitForEnding,
  waitForInput, waitForPauses, webPage,
} from './page.mjs';

const kStartPause =
  'PAUSE   INICIO   EJECUCION PAUSADA  PARA REANUDAR TECLEA go OTRA ENTRADA ' +
  'TER-   MINARA CON EL PROGRAMA\n';
const kGo = ' '.repeat(29) + '.\n';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => {
  await env?.close();
});

// Past the start pause and the instructions question.
async function startPlaying(page) {
  await waitForPauses(page, 1);
  await typeLine(page, 'go');
  await typeLine(page, 'NO');
}

test('the line editor keeps a history for the arrows', async () => {
  const { context, page } = await openGame(env);
  await startPlaying(page);
  await typeLine(page, 'MIRAR');
  await typeLine(page, 'ESCUCHAR');
  await typeLine(page, 'ESCUCHAR');  // a repeat is kept once
  const field = page.locator('#command');
  await page.keyboard.type('COG');
  const walk = [
    ['ArrowUp', 'ESCUCHAR'],
    ['ArrowUp', 'MIRAR'],
    ['ArrowUp', 'NO'],
    ['ArrowUp', 'go'],
    ['ArrowUp', 'go'],  // the oldest line stays
    ['ArrowDown', 'NO'],
    ['ArrowDown', 'MIRAR'],
    ['ArrowDown', 'ESCUCHAR'],
    ['ArrowDown', 'COG'],  // back to the line being typed
    ['ArrowDown', 'COG'],
  ];
  for (const [key, shown] of walk) {
    await page.keyboard.press(key);
    assert.equal(await field.inputValue(), shown, `after ${key}`);
  }
  // A recalled line is edited and sent like a typed one.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('AR');
  assert.equal(await field.inputValue(), 'MIRAR');
  await page.keyboard.press('Enter');
  assert.equal(await field.inputValue(), '');
  const text = await screenText(page);
  assert.equal(text.typed, 'go\nNO\nMIRAR\nESCUCHAR\nESCUCHAR\nMIRAR\n');
  assert.equal(await field.evaluate((e) => e === document.activeElement), true);
  await context.close();
});

// How each way of ending shows, and that a new game starts from the button.
const kEndings = [
  {
    name: 'a pause answered with GO',
    play: async (page) => {
      await waitForPauses(page, 1);
      await typeLine(page, 'GO');
    },
    stderr: kStartPause + 'STOP\n',
    ending: 'El programa ha terminado.',
  },
  {
    name: 'the end of input (Ctrl-D) at a pause',
    play: async (page) => {
      await waitForPauses(page, 1);
      await page.keyboard.press('Control+d');
    },
    stderr: kStartPause + 'STOP\n',
    ending: 'El programa ha terminado.',
  },
  {
    name: 'the end of input at a command',
    play: async (page) => {
      await startPlaying(page);
      await page.keyboard.press('Control+d');
    },
    stderr: kStartPause + kGo + kEndOfInput,
    ending: 'El programa terminó de forma anormal.',
  },
  {
    name: 'an interrupt (Ctrl-C) at a command',
    play: async (page) => {
      await startPlaying(page);
      await page.keyboard.type('NORT');
      await page.keyboard.press('Control+c');
    },
    stderr: kStartPause + kGo + 'Interrupt\n',
    typed: 'go\nNO\n^C\n',
    ending: 'El programa ha terminado con el estado 1.',
  },
];

for (const c of kEndings) {
  test(`the ending after ${c.name}, then a new game`, async () => {
    const { context, page, errors } = await openGame(env);
    await c.play(page);
    assert.equal(await waitForEnding(page), c.ending);
    const text = await screenText(page);
    assert.equal(text.err, c.stderr);
    if (c.typed !== undefined) assert.equal(text.typed, c.typed);
    assert.equal(await page.locator('#line').isHidden(), true);

    // The button has the focus: Enter starts a new game on a clear screen.
    await page.keyboard.press('Enter');
    await waitForPauses(page, 1);
    assert.equal((await screenText(page)).all, kStartPause);
    assert.equal(await page.locator('#ending').isHidden(), true);
    await typeLine(page, 'go');
    await page.waitForFunction(() =>
      document.querySelector('#transcript').textContent.includes('CERRO'));
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// What does not end the game: Ctrl-C with text selected, which copies it,
// and Ctrl-D in a line being typed.  The game then answers the next command.
const kNotEndings = [
  {
    name: 'Ctrl-C with some of the game\'s text selected',
    act: async (page) => {
      // Selected while the cursor stays in the line.
      await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.querySelector('#transcript > .out'));
        window.getSelection().removeAllRanges();
        window.getSelection().addRange(range);
      });
      assert.deepEqual(await page.evaluate(() => ({
        selected: String(window.getSelection()) !== '',
        focus: document.activeElement.id,
      })), { selected: true, focus: 'command' });
      await page.keyboard.press('Control+c');
      // Back to the line, as after copying.
      await page.locator('#command').click();
    },
    rest: 'MIRAR',
  },
  {
    name: 'Ctrl-C with the line\'s own text selected',
    act: async (page) => {
      await page.keyboard.type('NORTE');
      await page.keyboard.press('Shift+Home');
      await page.keyboard.press('Control+c');
    },
    rest: 'MIRAR',  // typed over the selection
  },
  {
    name: 'Ctrl-D in a line being typed',
    act: async (page) => {
      await page.keyboard.type('MIR');
      await page.keyboard.press('Control+d');
    },
    rest: 'AR',
  },
];

for (const c of kNotEndings) {
  test(`${c.name} does not end the game`, async () => {
    const { context, page, errors } = await openGame(env);
    await startPlaying(page);
    await waitForInput(page);
    const before = await screenText(page);
    await c.act(page);
    await typeLine(page, c.rest);
    // Waiting for the next command, or ended.
    await page.waitForFunction(() =>
      document.querySelector('#screen').dataset.waiting === 'true' ||
      !document.querySelector('#ending').hidden);
    assert.equal(await page.locator('#ending').isHidden(), true);
    const text = await screenText(page);
    assert.equal(text.typed, 'go\nNO\nMIRAR\n');
    assert.equal(text.err, before.err);
    assert.ok(text.out.startsWith(before.out));
    assert.match(text.out.slice(before.out.length),
      /^MIRAS CON ATENCIÓN A TU ALREDEDOR\.\n/);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the page is readable on a phone', async () => {
  const { context, page } = await openGame(env, {
    viewport: { width: 360, height: 640 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  await startPlaying(page);
  await page.waitForFunction(() =>
    document.querySelector('#transcript').textContent.includes('CERRO MUDO.'));
  const layout = await page.evaluate(() => ({
    width: document.documentElement.scrollWidth,
    viewport: window.innerWidth,
    font: parseFloat(getComputedStyle(document.querySelector('#transcript'))
      .fontSize),
    cursorShown: document.querySelector('#command').getBoundingClientRect()
      .bottom <= window.innerHeight,
  }));
  assert.ok(layout.width <= layout.viewport,
    `no sideways scrolling: ${layout.width} > ${layout.viewport}`);
  assert.ok(layout.font >= 14, `font of ${layout.font}px`);
  assert.ok(layout.cursorShown, 'the line being typed is on the screen');
  await context.close();
});

// At 390 pixels the game's 72 columns do not fit: each paragraph wraps at
// the screen's edge, its lines filled, while the text a copy takes (and a
// screen reader reads) stays the game's, every line end in its place.  The
// picture of it is left beside the page's folder, phone-390.png.
test('the game\'s paragraphs wrap at the edge of a phone', async () => {
  const { context, page } = await openGame(env, {
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  await startPlaying(page);
  await typeLine(page, 'N');
  await typeLine(page, 'ESCUCHAR');
  await waitForInput(page);
  const mill = 'ESTÁS JUNTO AL MOLINO VIEJO. SUS PALAS';
  const shown = await page.evaluate((start) => {
    const transcript = document.querySelector('#transcript');
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(10);
    transcript.appendChild(probe);
    const column = probe.getBoundingClientRect().width / 10;
    probe.remove();
    const text = transcript.textContent;
    const begin = text.indexOf(start);
    const end = text.indexOf('\n\n', begin);
    // The paragraph's line boxes, in columns.
    const range = document.createRange();
    let at = 0;
    for (const node of (function* walk(n) {
      if (n.nodeType === Node.TEXT_NODE) yield n;
      for (const child of n.childNodes) yield* walk(child);
    })(transcript)) {
      const length = node.textContent.length;
      if (at <= begin && begin < at + length) range.setStart(node, begin - at);
      if (at < end && end <= at + length) range.setEnd(node, end - at);
      at += length;
    }
    const rows = new Map();  // the pieces' extent on each screen line
    for (const rect of range.getClientRects()) {
      if (rect.width === 0) continue;
      const row = rows.get(Math.round(rect.top)) ?? [rect.left, rect.right];
      rows.set(Math.round(rect.top), [Math.min(row[0], rect.left),
        Math.max(row[1], rect.right)]);
    }
    const lines = [...rows.entries()].sort((a, b) => a[0] - b[0])
      .map(([, [left, right]]) => Math.round((right - left) / column));
    const copy = new DataTransfer();
    const whole = document.createRange();
    whole.selectNodeContents(transcript);
    window.getSelection().removeAllRanges();
    window.getSelection().addRange(whole);
    document.dispatchEvent(new ClipboardEvent('copy', {
      clipboardData: copy, bubbles: true, cancelable: true,
    }));
    window.getSelection().removeAllRanges();
    return {
      paragraph: text.slice(begin, end),
      columns: Math.floor(transcript.clientWidth / column),
      lines,
      copied: copy.getData('text/plain'),
      text,
    };
  }, mill);
  await page.screenshot({ path: join(webPage, '../phone-390.png') });
  assert.ok(shown.columns < 72, `${shown.columns} columns`);
  // The game's lines, 72 columns at most, are not each wrapped again: the
  // paragraph's screen lines are full but for the last, short only of the
  // next word.
  const longest = Math.max(...shown.paragraph.split(/\s/).map((w) => w.length));
  assert.ok(shown.lines.length >= 2, `${shown.lines}`);
  for (const columns of shown.lines.slice(0, -1)) {
    assert.ok(columns > shown.columns - longest - 1,
      `a screen line of ${columns} columns of ${shown.columns}: ${shown.lines}`);
  }
  assert.equal(shown.paragraph.split('\n').length, 5);
  assert.equal(shown.copied, shown.text);
  await context.close();
});

test('a cave that cannot be fetched is reported', async () => {
  const context = await env.browser.newContext();
  await context.route('**/grudat31.dat', (route) => route.fulfill({
    status: 404,
    body: 'not found',
  }));
  const page = await context.newPage();
  await page.goto(env.url);
  const message = await waitForEnding(page);
  assert.match(message, /^No se pudo cargar el juego: grudat31\.dat: 404/);
  assert.equal(await page.locator('#new-game').isHidden(), true);
  await context.close();
});
