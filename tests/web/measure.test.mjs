// SPDX-License-Identifier: MIT
// What a player downloads, which is all the page's folder holds, and how
// long it takes from opening the page to the first text of the game: the
// figures of docs/performance.md.  Each
// opening is a new browser context, so nothing comes from a cache.  Reported
// as the test's diagnostics; nothing here asserts a time.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { join } from 'node:path';

import {
  openBrowser, openGame, readBytes, waitForPauses, webPage,
} from './page.mjs';

const kOpenings = 5;

let env;
before(async () => {
  env = await openBrowser();
});
after(async () => {
  await env?.close();
});

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

test('the download and the time to the first text', async (t) => {
  const times = [];
  let files = null;
  for (let i = 0; i < kOpenings; ++i) {
    const { context, page } = await openGame(env);
    await waitForPauses(page, 1);
    const seen = await page.evaluate(() => ({
      firstText:
        performance.getEntriesByName('cueva-first-text')[0]?.startTime,
      files: [performance.getEntriesByType('navigation')[0],
        ...performance.getEntriesByType('resource')].map((entry) => ({
        path: new URL(entry.name).pathname,
        size: entry.encodedBodySize,
      })),
    }));
    assert.equal(typeof seen.firstText, 'number');
    times.push(seen.firstText);
    files = seen.files;
    await context.close();
  }

  // What a server that compresses sends, gzip or brotli (at its best level,
  // as for files compressed once, ahead of time).
  const brotli = (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY },
  }).length;
  let total = 0;
  let compressed = 0;
  let brotlied = 0;
  for (const { path, size } of files) {
    const name = path === '/' ? 'index.html' : path.slice(1);
    const bytes = readBytes(join(webPage, name));
    assert.equal(size, bytes.length, `${name} arrived whole`);
    const gzipped = gzipSync(bytes).length;
    const squeezed = brotli(bytes);
    t.diagnostic(`${name}: ${size} bytes, ${gzipped} gzipped, ` +
      `${squeezed} with brotli`);
    total += size;
    compressed += gzipped;
    brotlied += squeezed;
  }
  for (const name of ['index.html', 'cueva.js', 'cueva.wasm', 'grudat31.dat']) {
    assert.ok(files.some(({ path }) => path === `/${name}` ||
      (name === 'index.html' && path === '/')), `${name} was downloaded`);
  }
  // The page's folder holds what a player downloads, and nothing else.
  const downloaded = files.map(({ path }) =>
    (path === '/' ? 'index.html' : path.slice(1)));
  assert.deepEqual(readdirSync(webPage).sort(), [...new Set(downloaded)].sort());
  t.diagnostic(`in all: ${total} bytes, ${compressed} gzipped, ` +
    `${brotlied} with brotli`);
  const shown = times.map((ms) => ms.toFixed(0)).join(', ');
  t.diagnostic(`first text after ${shown} ms; ` +
    `median ${median(times).toFixed(0)} ms`);
});
