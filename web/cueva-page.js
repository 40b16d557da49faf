// The page: a terminal for the game compiled to WebAssembly (cueva.js).
//
// The program runs as it runs at a console: it reads standard input, which
// is what the player types here, one line at a time, and writes standard
// output and standard error, which the page shows as text, in the order
// written.  No prompt is shown, only the cursor.  Each game is a new instance
// of the program; when it ends, the page says how and offers a new game.
'use strict';

(function () {
  const CAVE = 'grudat31.dat';

  const transcript = document.getElementById('transcript');
  const line = document.getElementById('line');
  const command = document.getElementById('command');
  const ending = document.getElementById('ending');
  const endingText = document.getElementById('ending-text');
  const newGame = document.getElementById('new-game');

  // What the player has typed and the program has not read yet.  A read
  // takes at most the bytes it asks for; the rest waits for the next read.
  // The end of input (Ctrl-D) is a mark in the queue that one read takes.
  class InputQueue {
    constructor() {
      this.chunks = [];
      this.waiting = null;
      this.signal = 0;  // 1 after an interrupt (Ctrl-C)
    }

    push(bytes) {
      this.chunks.push(bytes);
      this.wake();
    }

    end() {
      this.chunks.push(null);
      this.wake();
    }

    interrupt() {
      this.signal = 1;
      this.wake();
    }

    // Resolves with at most `size` bytes, an empty array at the end of
    // input, or null on an interrupt.
    read(size) {
      return new Promise((resolve) => {
        this.waiting = { size, resolve };
        this.wake();
      });
    }

    wake() {
      if (this.waiting === null) return;
      const { size, resolve } = this.waiting;
      if (this.signal !== 0) {
        this.waiting = null;
        resolve(null);
        return;
      }
      if (this.chunks.length === 0) return;
      this.waiting = null;
      const head = this.chunks[0];
      if (head === null) {
        this.chunks.shift();
        resolve(new Uint8Array(0));
      } else if (head.length <= size) {
        this.chunks.shift();
        resolve(head);
      } else {
        this.chunks[0] = head.subarray(size);
        resolve(head.subarray(0, size));
      }
    }
  }

  // The screen: text appended in the order it comes, each piece marked with
  // where it came from (out: standard output, err: standard error, typed:
  // the player's own lines as the terminal echoes them).
  function show(kind, text) {
    if (text === '') return;
    const last = transcript.lastElementChild;
    if (last !== null && last.className === kind) {
      last.textContent += text;
    } else {
      const span = document.createElement('span');
      span.className = kind;
      span.textContent = text;
      transcript.appendChild(span);
    }
    keepCursorInView();
  }

  function keepCursorInView() {
    const target = ending.hidden ? line : ending;
    target.scrollIntoView({ block: 'end' });
  }

  // The line editor: the input field, with the lines typed before kept in a
  // history that the up and down arrows walk through.
  const history = [];
  let historyAt = 0;  // history.length: the line being typed
  let draft = '';

  function recall(step) {
    const to = historyAt + step;
    if (to < 0 || to > history.length) return;
    if (historyAt === history.length) draft = command.value;
    historyAt = to;
    command.value = to === history.length ? draft : history[to];
    const end = command.value.length;
    command.setSelectionRange(end, end);
  }

  function enter() {
    const text = command.value;
    command.value = '';
    draft = '';
    if (text !== '' && history[history.length - 1] !== text) {
      history.push(text);
    }
    historyAt = history.length;
    show('typed', text + '\n');
    if (game !== null) game.input.push(encoder.encode(text + '\n'));
  }

  function nothingSelected() {
    return command.selectionStart === command.selectionEnd &&
      String(window.getSelection()) === '';
  }

  command.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    const ctrl = event.ctrlKey && !event.altKey && !event.metaKey;
    if (event.key === 'Enter') {
      enter();
    } else if (event.key === 'ArrowUp') {
      recall(-1);
    } else if (event.key === 'ArrowDown') {
      recall(1);
    } else if (ctrl && event.key === 'c' && nothingSelected()) {
      // As at a terminal: the line being typed is dropped.
      command.value = '';
      show('typed', '^C\n');
      if (game !== null) game.input.interrupt();
    } else if (ctrl && event.key === 'd' && command.value === '') {
      if (game !== null) game.input.end();
    } else {
      return;
    }
    event.preventDefault();
  });

  // A click on the screen puts the cursor back in the line, unless it
  // selected text to copy.
  document.getElementById('screen').addEventListener('mouseup', () => {
    if (!line.hidden && String(window.getSelection()) === '') command.focus();
  });

  const encoder = new TextEncoder();
  let files = null;  // the cave, fetched once
  let game = null;   // the running instance
  let firstText = true;

  function describeEnding(status, aborted) {
    if (aborted) return 'El programa terminó de forma anormal.';
    if (status === 0) return 'El programa ha terminado.';
    return `El programa ha terminado con el estado ${status}.`;
  }

  function showEnding(message) {
    line.hidden = true;
    endingText.textContent = message;
    ending.hidden = false;
    newGame.focus();
    keepCursorInView();
  }

  function start() {
    transcript.textContent = '';
    ending.hidden = true;
    line.hidden = false;
    command.value = '';
    command.focus();

    const input = new InputQueue();
    const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    const current = { input };
    game = current;
    const host = {
      fileSize(name) {
        const bytes = files.get(name);
        return bytes === undefined ? -1 : bytes.length;
      },
      fileBytes(name) {
        return files.get(name);
      },
      readInput(size) {
        return input.read(size);
      },
      write(stream, bytes) {
        if (firstText) {
          firstText = false;
          performance.mark('cueva-first-text');
        }
        const text = decoders[stream].decode(bytes, { stream: true });
        show(stream === 2 ? 'err' : 'out', text);
      },
      pendingSignal() {
        return input.signal;
      },
      ended(status, aborted) {
        if (game === current) game = null;
        showEnding(describeEnding(status, aborted));
      },
    };
    createCueva({ cuevaHost: host }).catch((error) => {
      if (game === current) game = null;
      showEnding(`No se pudo cargar el juego: ${error}`);
    });
  }

  newGame.addEventListener('click', start);

  fetch(CAVE)
    .then((response) => {
      if (!response.ok) throw new Error(`${CAVE}: ${response.status}`);
      return response.arrayBuffer();
    })
    .then((buffer) => {
      files = new Map([[CAVE, new Uint8Array(buffer)]]);
      start();
    })
    .catch((error) => {
      showEnding(`No se pudo cargar la cueva: ${error.message}`);
      newGame.hidden = true;
    });
})();
