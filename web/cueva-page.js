// SPDX-License-Identifier: MIT
// The page: a terminal for the game compiled to WebAssembly (cueva.js).
//
// The program runs as it runs at a console: it reads standard input, which
// is what the player types here, one line at a time, and writes standard
// output and standard error, which the page shows as text, in the order
// written.  No prompt is shown, only the cursor.  Each game is a new instance
// of the program; when it ends, the page says how and offers a new game.
//
// The program keeps the game in its journal, which the page holds in the
// browser's lasting storage: opened again, the page starts the program on
// the same journal and the game resumes.  The journal can be downloaded, to
// go on with the console program (cueva --save FILE), and a journal of the
// console program uploaded, to go on here.  Deshacer starts the program on
// the journal with --undo, which takes its last line back.
'use strict';

(function () {
  const CAVE = 'grudat31.dat';
  // The name under which the program keeps its journal, and the name of a
  // downloaded journal: the one `make play` gives the journal of the
  // shipped cave, so that a downloaded journal goes on there as it is.
  const JOURNAL = 'grudat31.journal';
  // Where the program keeps the lines it takes back from the journal.
  const UNDONE = `${JOURNAL}.undone`;

  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const transcript = $('transcript');
  const line = $('line');
  const command = $('command');
  const ending = $('ending');
  const endingText = $('ending-text');
  const newGame = $('new-game');
  const back = $('back');
  const notice = $('notice');
  const download = $('download');
  const undo = $('undo');
  const uploadFile = $('upload-file');

  // The browser's lasting storage: each item a string of byte values, so
  // that what the program keeps comes back byte for byte.
  const storage = {
    key: (name) => `cueva:${name}`,

    available() {
      try {
        const probe = 'cueva:probe';
        localStorage.setItem(probe, '');
        localStorage.removeItem(probe);
        return true;
      } catch {
        return false;
      }
    },

    // The item's bytes; an empty array for an item not kept.  Throws when
    // the browser keeps nothing for the page.
    read(name) {
      const kept = localStorage.getItem(storage.key(name)) ?? '';
      const bytes = new Uint8Array(kept.length);
      for (let i = 0; i < kept.length; ++i) bytes[i] = kept.charCodeAt(i);
      return bytes;
    },

    // 0 done, 1 the browser's storage full, 2 no storage for the page.
    write(name, bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      try {
        localStorage.setItem(storage.key(name), text);
        return 0;
      } catch (error) {
        return error?.name === 'QuotaExceededError' ? 1 : 2;
      } finally {
        showKept();
      }
    },

    remove(name) {
      try {
        localStorage.removeItem(storage.key(name));
      } catch {
        // nothing kept
      }
      showKept();
    },
  };

  // A journal is kept by one page at a time, as a journal file by one
  // program: a second tab of the game finds it held and is refused.  Where
  // the browser offers no locks (a page not served from localhost or over
  // https), nothing stops a second tab.
  // The page that this one replaces (a reload) may let go of the journal a
  // moment after this one asks for it: a second tab is one that holds it
  // for longer than that.
  const kLockWait = 2000;
  const held = new Set();
  function hold(name) {
    if (!navigator.locks) {
      held.add(name);
      return Promise.resolve();
    }
    return new Promise((done) => {
      const signal = AbortSignal.timeout(kLockWait);
      navigator.locks.request(storage.key(name), { signal }, () => {
        held.add(name);
        done();
        // Held for as long as the page is open.
        return new Promise(() => {});
      }).catch(done);
    });
  }

  // What the player has typed and the program has not read yet.  A read
  // takes at most the bytes it asks for; the rest waits for the next read.
  // The end of input (Ctrl-D) is a mark in the queue that one read takes.
  class InputQueue {
    constructor() {
      this.chunks = [];
      this.waiting = null;
      this.signal = 0;  // 1 after an interrupt (Ctrl-C)
      this.reads = 0;   // reads that waited for the player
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
      ++this.reads;
      return new Promise((resolve) => {
        this.waiting = { size, resolve };
        this.wake();
      });
    }

    wake() {
      if (this.waiting === null) return;
      const { size, resolve } = this.waiting;
      if (this.signal !== 0) {
        this.answer(resolve, null);
        return;
      }
      if (this.chunks.length === 0) {
        screen.dataset.waiting = 'true';
        return;
      }
      const head = this.chunks[0];
      if (head === null) {
        this.chunks.shift();
        this.answer(resolve, new Uint8Array(0));
      } else if (head.length <= size) {
        this.chunks.shift();
        this.answer(resolve, head);
      } else {
        this.chunks[0] = head.subarray(size);
        this.answer(resolve, head.subarray(0, size));
      }
    }

    answer(resolve, bytes) {
      this.waiting = null;
      screen.dataset.waiting = 'false';
      resolve(bytes);
    }
  }

  // The screen: text appended in the order it comes, each piece marked with
  // where it came from (out: standard output, err: standard error, typed:
  // the player's own lines as the terminal echoes them).
  function show(kind, text) {
    if (text === '') return;
    if (kind === 'out') {
      showOut(text);
    } else {
      wrapped.pending = null;
      append(kind, text);
    }
    keepCursorInView();
  }

  function append(kind, piece) {
    if (piece === '') return;
    const last = transcript.lastElementChild;
    if (last !== null && last.className === kind) {
      last.append(piece);
    } else {
      const span = document.createElement('span');
      span.className = kind;
      span.append(piece);
      transcript.appendChild(span);
    }
  }

  // The game wraps its texts at 72 columns; on a screen narrower than that,
  // each line would wrap again at the screen's edge, raggedly.  So a line
  // end that the game's own wrapping put there (the next word would not
  // have fitted in 72 columns) goes in a span of its own, which such a
  // screen shows as a blank (cueva.css): the browser then wraps the
  // paragraph at its own edge.  The text keeps every line end: a screen
  // reader reads the game's words, and a copy takes its lines (below).
  const kColumns = 72;
  const wrapped = {
    line: 0,        // the characters of standard output's last line so far
    pending: null,  // the last line end, while the next word is unknown
    before: 0,      // the characters of the line before it
    word: 0,        // the characters of the next line's first word so far
  };

  function decide() {
    const { pending, before, word } = wrapped;
    wrapped.pending = null;
    if (before === 0 || word === 0 || before + 1 + word <= kColumns) return;
    const soft = document.createElement('span');
    soft.className = 'soft';
    pending.replaceWith(soft);
    soft.append(pending);
  }

  function showOut(text) {
    let run = '';
    for (const c of text) {
      if (c !== '\n') {
        if (wrapped.pending !== null) {
          if (c === ' ') decide(); else ++wrapped.word;
        }
        run += c;
        ++wrapped.line;
        continue;
      }
      if (wrapped.pending !== null) decide();
      append('out', run);
      run = '';
      const end = document.createTextNode('\n');
      append('out', end);
      Object.assign(wrapped, { pending: end, before: wrapped.line, line: 0,
        word: 0 });
    }
    append('out', run);
  }

  // A copy of the screen takes the text as the program wrote it, line ends
  // and all, however the screen shows it.
  document.addEventListener('copy', (event) => {
    const selection = window.getSelection();
    if (selection.rangeCount === 0) return;
    const range = selection.getRangeAt(0);
    if (!transcript.contains(range.commonAncestorContainer)) return;
    event.clipboardData.setData('text/plain', range.toString());
    event.preventDefault();
  });

  function keepCursorInView() {
    const target = ending.hidden ? line : ending;
    target.scrollIntoView({ block: 'end' });
  }

  function say(text) {
    notice.textContent = text;
    notice.hidden = text === '';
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
  screen.addEventListener('mouseup', () => {
    if (!line.hidden && String(window.getSelection()) === '') command.focus();
  });

  const encoder = new TextEncoder();
  let files = null;    // the cave, fetched once
  let program = null;  // the compiled program, instantiated for each game
  let game = null;     // the running instance
  let firstText = true;
  let stores = false;  // whether the browser keeps anything for the page
  let keeps = false;   // whether it keeps the game for this page

  function describeEnding(status, aborted) {
    if (aborted) return 'El programa terminó de forma anormal.';
    if (status === 0) return 'El programa ha terminado.';
    return `El programa ha terminado con el estado ${status}.`;
  }

  // The end of the program.  A new game forgets the journal; going back,
  // where the browser keeps a game, resumes it.  The button that has the
  // focus is the one that Enter presses.
  function showEnding(message, offerBack = false, preferBack = false) {
    line.hidden = true;
    screen.dataset.waiting = 'false';
    endingText.textContent = message;
    ending.hidden = false;
    newGame.hidden = newGame.dataset.never === 'true';
    back.hidden = !offerBack;
    if (offerBack && (preferBack || newGame.hidden)) {
      back.focus();
    } else if (!newGame.hidden) {
      newGame.focus();
    }
    keepCursorInView();
  }

  // Starts an instance of the program.  After an upload, `restore` holds
  // the journal kept before it: should the program refuse the uploaded one,
  // the game kept before is put back.  With `undoing`, the program takes
  // the journal's last line back before it resumes.
  function start(restore = null, undoing = false) {
    if (keeps) {
      say(!resumes() ? '' : undoing ? 'La partida vuelve una línea atrás.' :
        'La partida sigue donde se dejó.');
    }
    transcript.textContent = '';
    Object.assign(wrapped, { line: 0, pending: null, before: 0, word: 0 });
    ending.hidden = true;
    line.hidden = false;
    command.value = '';
    command.focus();

    const input = new InputQueue();
    const decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    const current = { input };
    game = current;
    const mine = (call) => (...args) => {
      if (game !== current) throw new Error('a game that was left');
      return call(...args);
    };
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
        // The program refused its journal before it read anything.  After
        // an upload, the journal kept before it comes back; a line that
        // could not be taken back leaves it as it was.
        const refused = !aborted && status === 2 && input.reads === 0;
        const restored = refused && restore !== null;
        if (restored) storage.write(JOURNAL, restore);
        const resumable = keeps && resumes() &&
          (!refused || restored || undoing);
        showEnding(describeEnding(status, aborted), resumable, restored);
      },
      storage: {
        // The hold on the journal holds the lines taken back from it too.
        holds: (name) => held.has(name === UNDONE ? JOURNAL : name),
        size(name) {
          try {
            return storage.read(name).length;
          } catch {
            return -2;
          }
        },
        bytes: (name) => storage.read(name),
        truncate: mine((name, size) => {
          try {
            return storage.write(name, storage.read(name).subarray(0, size));
          } catch {
            return 2;
          }
        }),
        append: mine((name, bytes) => {
          try {
            const kept = storage.read(name);
            const all = new Uint8Array(kept.length + bytes.length);
            all.set(kept);
            all.set(bytes, kept.length);
            return storage.write(name, all);
          } catch {
            return 2;
          }
        }),
      },
    };
    const failed = (error) => {
      if (game === current) game = null;
      showEnding(`No se pudo cargar el juego: ${error}`);
    };
    createCueva({
      // The page speaks UTF-8; where the browser keeps nothing, the game is
      // played without a journal.  (Where another tab holds the journal,
      // the program refuses it itself.)
      arguments: !stores ? ['--encoding=utf-8'] :
        ['--encoding=utf-8', '--save', JOURNAL, ...(undoing ? ['--undo'] : [])],
      thisProgram: 'cueva',
      cuevaHost: host,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(program, imports)
          .then((instance) => receive(instance, program), failed);
        return {};
      },
    }).catch(failed);
  }

  // Whether the browser keeps a game, which the program will resume.
  function resumes() {
    try {
      return storage.read(JOURNAL).length > 0;
    } catch {
      return false;
    }
  }

  // The download and Deshacer offer what the browser keeps.
  function showKept() {
    download.disabled = !keeps || !resumes();
    undo.disabled = download.disabled;
  }

  newGame.addEventListener('click', () => {
    storage.remove(JOURNAL);
    start();
  });
  back.addEventListener('click', () => start());
  undo.addEventListener('click', () => start(null, true));

  $('afresh').addEventListener('click', () => {
    if (!window.confirm('¿Empezar una partida nueva? La partida guardada ' +
                        'en el navegador se perderá.')) {
      return;
    }
    storage.remove(JOURNAL);
    start();
  });

  download.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([storage.read(JOURNAL)],
      { type: 'text/plain' }));
    link.download = JOURNAL;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  $('upload').addEventListener('click', () => uploadFile.click());
  uploadFile.addEventListener('change', async () => {
    const file = uploadFile.files[0];
    uploadFile.value = '';
    if (file === undefined) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    let before;
    try {
      before = storage.read(JOURNAL);
    } catch {
      say('Este navegador no guarda nada para esta página: no se puede ' +
          'cargar una partida.');
      return;
    }
    const stored = storage.write(JOURNAL, bytes);
    if (stored !== 0) {
      say(`No se pudo guardar la partida cargada: ${stored === 1 ?
        'el almacenamiento del navegador está lleno' :
        'el navegador no guarda nada para esta página'}.`);
      return;
    }
    start(before);
  });

  async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Compiled while it arrives, where the server names its type.
  function compile(name) {
    return WebAssembly.compileStreaming(fetch(name))
      .catch(() => fetchBytes(name).then((bytes) => WebAssembly.compile(bytes)));
  }

  // The cave, the program and the hold on the journal, all at once.
  async function open() {
    stores = storage.available();
    keeps = stores;
    const [cave, compiled] = await Promise.all([
      fetchBytes(CAVE),
      compile('cueva.wasm'),
      keeps ? hold(JOURNAL) : null,
    ]);
    files = new Map([[CAVE, cave]]);
    program = compiled;
    showKept();
    if (!stores) {
      $('upload').disabled = true;
      say('Este navegador no guarda nada para esta página: la partida no ' +
          'se guardará.');
    }
    if (keeps && !held.has(JOURNAL)) {
      // The program refuses the journal that another tab keeps; nothing
      // here may change it.
      keeps = false;
      for (const button of document.querySelectorAll('nav button')) {
        button.disabled = true;
      }
      newGame.dataset.never = 'true';
      say('La partida está abierta en otra pestaña o ventana: juega allí, o ' +
          'ciérrala y vuelve a abrir esta página.');
    }
    start();
  }

  open().catch((error) => {
    showEnding(`No se pudo cargar el juego: ${error.message}`);
    newGame.hidden = true;
  });
})();
