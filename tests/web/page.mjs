// SPDX-License-Identifier: MIT
// What the browser tests share: the built page served on localhost, Debian's
// Chromium driven by Playwright, and a player at the keyboard.
import { execFileSync, spawnSync } from 'node:child_process';
import {
  accessSync, constants, copyFileSync, mkdirSync, readFileSync,
} from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const top = resolve(here, '../..');
// The page's folder, as make web writes it.
export const webPage = process.env.CUEVA_WEB_PAGE ?? join(top, 'build-web/page');
export const walkthrough = join(top, 'tests/walkthrough');
// The console program, for journals that move between it and the page.
export const consoleBinary = process.env.CUEVA_BINARY ??
  join(top, 'build/cueva');

// The browser: CUEVA_CHROMIUM, else chromium on PATH.
export function findChromium() {
  if (process.env.CUEVA_CHROMIUM) return process.env.CUEVA_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (or set CUEVA_CHROMIUM)');
}

// Without these, Chromium tries to reach the network at every start.
const kQuiet = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// The served page and a browser for a whole test file.
export async function openBrowser() {
  const server = await serve(webPage);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: kQuiet,
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A fresh page in a context of its own (its own storage), opened on the
// game.  `options` go to newContext (a phone's viewport, say).
export async function openGame(env, options = {}) {
  const context = await env.browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(env.url);
  return { context, page, errors };
}

// What the page shows of each stream: standard output, standard error and
// the player's echoed lines.
export async function screenText(page) {
  return page.evaluate(() => {
    const text = { out: '', err: '', typed: '', all: '' };
    for (const span of document.querySelectorAll('#transcript > span')) {
      text[span.className] += span.textContent;
      text.all += span.textContent;
    }
    return text;
  });
}

// Waits until standard error shows `count` pause prompts in all.
export async function waitForPauses(page, count) {
  await page.waitForFunction((n) => {
    let err = '';
    for (const span of document.querySelectorAll('#transcript > .err')) {
      err += span.textContent;
    }
    return err.split('PARA REANUDAR TECLEA go').length - 1 >= n;
  }, count);
}

// Types a line at the keyboard and presses Enter.
export async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// Waits until the program waits for the player, with everything typed
// read.
export async function waitForInput(page) {
  await page.locator('#screen[data-waiting="true"]').waitFor();
}

export async function waitForEnding(page) {
  await page.locator('#ending').waitFor({ state: 'visible' });
  return page.locator('#ending-text').textContent();
}

// The fatal report on standard error when the program meets the end of its
// input where it reads a command.
export const kEndOfInput = 'fmt: end of file\n' +
  'apparent state: unit 5 (unnamed)\nlast format: (4A5)\n' +
  'lately reading sequential formatted external IO\n';

export function readBytes(path) {
  return readFileSync(path);
}

// The text of a file in code page 850, the game's own bytes, as a UTF-8
// terminal shows it.  Converted by iconv, independently of the program's own
// table.
export function readCp850(path) {
  return fromCp850(readFileSync(path));
}

function fromCp850(bytes) {
  return execFileSync('iconv', ['-f', 'CP850', '-t', 'UTF-8'], {
    input: bytes, encoding: 'utf8',
  });
}

function toCp850(text) {
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP850'], {
    input: text,
  });
}

const quote = (word) => `'${word.replaceAll("'", "'\\''")}'`;

// Plays `lines` with the console program at a terminal (script(1) gives it
// one) in a fresh directory `dir` holding the shipped cave, keeping the game
// in `journal` (relative to `dir`, or absolute).  Its output goes to files,
// so it speaks code page 850, as the golden record does; the texts returned
// are converted.  When the lines run out, the program meets the end of its
// input.  Its last line on standard error, which says where the game is
// kept and how to go on, must be there; it is left out of `err`.
export function playConsole(dir, lines, journal) {
  mkdirSync(dir, { recursive: true });
  copyFileSync(join(top, 'data/grudat31.dat'), join(dir, 'grudat31.dat'));
  const command = `cd ${quote(dir)} && exec ${quote(consoleBinary)} ` +
    `--save ${quote(journal)} >out.txt 2>err.txt`;
  const run = spawnSync('script', ['-q', '-e', '-c', command, '/dev/null'], {
    input: toCp850(lines.map((text) => text + '\n').join('')),
    timeout: 60000,
  });
  if (run.error) throw run.error;
  const err = fromCp850(readFileSync(join(dir, 'err.txt')));
  const kept = `cueva: the game is kept in ${journal}; to go on with it: ` +
    `${consoleBinary} --save ${journal}\n`;
  if (!err.endsWith(kept)) {
    throw new Error(`the console program did not end with ${kept}: ${err}`);
  }
  return {
    status: run.status,
    out: fromCp850(readFileSync(join(dir, 'out.txt'))),
    err: err.slice(0, -kept.length),
  };
}

// The lines of a text, without their line ends.
export function lines(text) {
  const all = text.split('\n');
  if (all[all.length - 1] === '') all.pop();
  return all;
}

// Equal texts, or an error that names the first line that differs.
export function firstDifference(actual, expected) {
  if (actual === expected) return null;
  const got = actual.split('\n');
  const want = expected.split('\n');
  let i = 0;
  while (i < got.length && i < want.length && got[i] === want[i]) ++i;
  return `first difference at line ${i + 1} of ${want.length}\n` +
    `  expected: ${JSON.stringify(want[i])}\n` +
    `  actual:   ${JSON.stringify(got[i])}`;
}
