// The walkthrough played through the page in a real browser: every line of
// tests/walkthrough/input.txt typed at the keyboard, and what the page shows
// of standard output and standard error compared with the golden record.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { join } from 'node:path';

import {
  firstDifference, openBrowser, openGame, readBytes, readLines, screenText,
  typeLine, waitForEnding, waitForPauses, walkthrough,
} from './page.mjs';

// The page's text as it decodes the program's bytes.
const decode = (bytes) => new TextDecoder().decode(bytes);

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => {
  await env?.close();
});

test('the walkthrough plays through the page byte for byte', async () => {
  const { page, errors } = await openGame(env);
  await waitForPauses(page, 1);

  for (const line of readLines(join(walkthrough, 'input.txt'))) {
    await typeLine(page, line);
  }
  assert.equal(await waitForEnding(page), 'El programa ha terminado.');

  const text = await screenText(page);
  const stdout = decode(readBytes(join(walkthrough, 'expected-stdout.txt')));
  const stderr = decode(readBytes(join(walkthrough, 'expected-stderr.txt')));
  assert.equal(firstDifference(text.out, stdout), null, 'standard output');
  assert.equal(firstDifference(text.err, stderr), null, 'standard error');
  assert.deepEqual(errors, []);
});
