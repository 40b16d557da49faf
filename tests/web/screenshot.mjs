// SPDX-License-Identifier: MIT
// Takes the picture of the page in docs/web.png: a game begun, a command
// being typed.  `node tests/web/screenshot.mjs [FILE]` after `make web`.
import { join } from 'node:path';

import { openBrowser, openGame, top, typeLine, waitForInput } from './page.mjs';

const file = process.argv[2] ?? join(top, 'docs/web.png');
const env = await openBrowser();
try {
  const { page } = await openGame(env, {
    viewport: { width: 900, height: 640 },
  });
  await waitForInput(page);
  for (const text of ['go', 'NO', 'N', 'ESCUCHAR']) await typeLine(page, text);
  await waitForInput(page);
  await page.keyboard.type('entrar en la casa');
  await page.screenshot({ path: file, caret: 'initial', fullPage: true });
  console.log(file);
} finally {
  await env.close();
}
