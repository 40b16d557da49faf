// SPDX-License-Identifier: MIT
// Whether the browser tests can run here: a server on the loopback network
// that a connection reaches, and Chromium started and shown a page from it,
// as the tests start them.  Prints why not and exits 1 when they cannot.
import { connect } from 'node:net';

import { serve } from '../../web/serve.mjs';
import { openBrowser } from './page.mjs';

// Connects to the port on the loopback address.
function reach(port) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1', () => {
      socket.end();
      done();
    });
    socket.once('error', fail);
  });
}

async function whyNot() {
  const server = await serve('.');
  try {
    await reach(server.address().port);
  } catch (error) {
    return `no loopback network (${error.code ?? error.message})`;
  } finally {
    server.close();
  }
  let env;
  try {
    env = await openBrowser();
    const page = await env.browser.newPage();
    await page.goto(env.url);
    return null;
  } catch (error) {
    return `chromium cannot be used: ${error.message.split('\n')[0]}`;
  } finally {
    await env?.close();
  }
}

const why = await whyNot();
if (why !== null) {
  console.log(why);
  process.exit(1);
}
