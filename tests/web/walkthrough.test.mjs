// The walkthrough played through the page in a real browser: every line of
// tests/walkthrough/input.txt typed at the keyboard, and what the page shows
// of standard output and standard error compared with the golden record.
// Also measures what a player downloads and how long the first text takes.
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

test('the walkthrough plays through the page byte for byte', async (t) => {
  const { page, errors } = await openGame(env);
  const sizes = new Map();
  page.on('response', async (response) => {
    const body = await response.body().catch(() => null);
    if (body !== null) sizes.set(new URL(response.url()).pathname, body.length);
  });
  await page.reload();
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

  // The measurements of docs/performance.md.
  const firstText = await page.evaluate(
    () => performance.getEntriesByName('cueva-first-text')[0]?.startTime);
  assert.equal(typeof firstText, 'number');
  let total = 0;
  for (const [path, size] of sizes) {
    t.diagnostic(`download ${path}: ${size} bytes`);
    total += size;
  }
  t.diagnostic(`download in all: ${total} bytes`);
  t.diagnostic(`first text after ${firstText.toFixed(0)} ms`);
  for (const name of ['/', '/cueva.js', '/cueva.wasm', '/grudat31.dat']) {
    assert.ok(sizes.has(name), `${name} was downloaded`);
  }
});
