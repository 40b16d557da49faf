// SPDX-License-Identifier: MIT
// The walkthrough played through the page in a real browser: every line of
// tests/walkthrough/input.txt typed at the keyboard, and what the page shows
// of standard output and standard error compared with the golden record.
// The record holds the game's bytes, in code page 850; the page shows them
// in Unicode, converted by the program, so both sides are compared as text.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';

import {
  firstDifference, lines, openBrowser, openGame, readCp850, screenText,
  typeLine, waitForEnding, waitForPauses, walkthrough,
} from './page.mjs';

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => {
  await env?.close();
});

test('the walkthrough plays through the page as at a terminal', async () => {
  const { page, errors } = await openGame(env);
  await waitForPauses(page, 1);

  for (const line of lines(readCp850(join(walkthrough, 'input.txt')))) {
    await typeLine(page, line);
  }
  assert.equal(await waitForEnding(page), 'El programa ha terminado.');

  const text = await screenText(page);
  const stdout = readCp850(join(walkthrough, 'expected-stdout.txt'));
  const stderr = readCp850(join(walkthrough, 'expected-stderr.txt'));
  assert.equal(firstDifference(text.out, stdout), null, 'standard output');
  assert.equal(firstDifference(text.err, stderr), null, 'standard error');
  assert.deepEqual(errors, []);
});
