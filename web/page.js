// The page: files dropped or picked go, one at a time, to the worker that
// runs the program; each comes back with the files written, the console,
// the verdict and size, and the SVG sheets shown as its preview.
/* global fflate, MIZUHANE_WASM_BASE64, MIZUHANE_WORKER_SOURCE */
'use strict';

const started = performance.now();

// The page's own labels. The program's messages come from the program.
const TEXTS = {
  ja: {
    tagline: 'お絵かきロジックのファイルを変換します。ファイルはこのページの外へ出ません。',
    language: '表示', drop: 'ここにファイル、フォルダ、アーカイブ (.zip .lzh .7z .tar .tgz) をドロップ',
    pickFiles: 'ファイルを選ぶ', pickFolder: 'フォルダを選ぶ', format: '出力形式 (--to=)',
    answer: '解答ファイル', trim: '余白を削る', rotate: '左に回す', fit: '画面に合わせる',
    solve: '解く', timeout: '制限時間 (秒)', convert: 'もう一度変換', cancel: '中止',
    zip: 'すべて .zip で保存', clear: '消去', loading: '準備中…',
    ready: (ms) => `準備できました (${ms} ms)`,
    progress: (done, all, ms) => `${done} / ${all} 個 (${ms} ms)`,
    waiting: '待機中', working: '変換中', ok: '変換しました', failed: '失敗', cancelled: '中止しました',
    size: (w, h) => `横 ${w} × 縦 ${h}`, noOutput: '出力なし', outputs: '出力',
  },
  en: {
    tagline: 'Converts nonogram puzzle files. Your files never leave this page.',
    language: 'Language', drop: 'Drop files, folders or archives (.zip .lzh .7z .tar .tgz) here',
    pickFiles: 'Choose files', pickFolder: 'Choose a folder', format: 'Output format (--to=)',
    answer: 'answer file', trim: 'trim margins', rotate: 'turn left', fit: 'fit the screen',
    solve: 'solve', timeout: 'Time limit (s)', convert: 'Convert again', cancel: 'Cancel',
    zip: 'Save all as .zip', clear: 'Clear', loading: 'Loading…',
    ready: (ms) => `Ready (${ms} ms)`,
    progress: (done, all, ms) => `${done} / ${all} files (${ms} ms)`,
    waiting: 'waiting', working: 'converting', ok: 'converted', failed: 'failed', cancelled: 'cancelled',
    size: (w, h) => `${w} wide × ${h} high`, noOutput: 'no output', outputs: 'outputs',
  },
};

const $ = (id) => document.getElementById(id);
const state = {
  language: (navigator.language || 'ja').startsWith('ja') ? 'ja' : 'en',
  module: null, worker: null, ready: false,
  files: [],   // {id, name, bytes, item, result, state}
  queue: [],   // ids sent to the worker and not yet back
  batchStart: 0, batchSize: 0,
};
let nextId = 1;

const t = (key, ...args) => {
  const v = TEXTS[state.language][key];
  return typeof v === 'function' ? v(...args) : v;
};

function showTexts() {
  document.documentElement.lang = state.language;
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = t(el.dataset.text);
  for (const f of state.files) drawFile(f);
  showStatus();
}

// ---- The worker --------------------------------------------------------------

function decodeBase64(text) {
  const raw = atob(text);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

function startWorker() {
  const url = URL.createObjectURL(new Blob([MIZUHANE_WORKER_SOURCE], { type: 'text/javascript' }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  worker.onmessage = (e) => {
    if (e.data.type === 'ready') {
      if (!state.ready) {
        state.ready = true;
        document.body.dataset.readyMs = String(Math.round(performance.now() - started));
      }
      showStatus();
    } else if (e.data.type === 'taken') {
      answers.get(e.data.id).answer(e.data.takes);
      answers.delete(e.data.id);
    } else if (e.data.type === 'done') {
      finished(e.data.result);
    }
  };
  worker.postMessage({ type: 'start', module: state.module });
  state.worker = worker;
}

// The command line's switches for the chosen options, its messages in the
// page's language.
function switches() {
  const args = ['-y', '-n', `--lang=${state.language}`, `--to=${$('format').value}`];
  for (const id of ['opt-a', 'opt-s', 'opt-r', 'opt-c', 'opt-solve'])
    if ($(id).checked) args.push($(id).value);
  const seconds = Number($('timeout').value);
  if (seconds > 0) args.push(`--timeout=${seconds}`);
  return args;
}

function send(files) {
  const args = switches();
  document.body.dataset.args = args.join(' ');
  delete document.body.dataset.idle;
  if (state.queue.length === 0) {
    state.batchStart = performance.now();
    state.batchSize = 0;
    delete document.body.dataset.batchMs;
  }
  for (const f of files) {
    f.state = 'working';
    forget(f.result);
    f.result = null;
    f.args = args;
    state.queue.push(f.id);
    state.batchSize += 1;
    drawFile(f);
    state.worker.postMessage({ type: 'convert', job: { id: f.id, name: f.name, bytes: f.bytes, args } });
  }
  buttons();
  showStatus();
}

function finished(result) {
  const f = state.files.find((x) => x.id === result.id);
  state.queue = state.queue.filter((id) => id !== result.id);
  if (f) {
    f.result = result;
    f.state = result.status === 0 ? 'ok' : 'failed';
    drawFile(f);
  }
  if (state.queue.length === 0) {
    document.body.dataset.batchMs = String(Math.round(performance.now() - state.batchStart));
    document.body.dataset.idle = 'yes';
  }
  buttons();
  showStatus();
}

// A long solve is stopped by ending its worker; a new one takes over.
function cancel() {
  state.worker.terminate();
  for (const id of state.queue) {
    const f = state.files.find((x) => x.id === id);
    if (f) {
      f.state = 'cancelled';
      drawFile(f);
    }
  }
  state.queue = [];
  document.body.dataset.idle = 'yes';
  startWorker();
  // A question the old worker had not answered goes to the new one.
  for (const [id, { names }] of answers) state.worker.postMessage({ type: 'takes', id, names });
  buttons();
  showStatus();
}

// ---- Files in ------------------------------------------------------------------

async function addFiles(entries) {
  delete document.body.dataset.idle;
  const files = [];
  for (const { name, file } of entries) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const f = { id: nextId++, name, bytes, state: 'waiting', result: null };
    state.files.push(f);
    files.push(f);
    f.item = document.createElement('li');
    f.item.dataset.name = name;
    $('results').append(f.item);
  }
  delete document.body.dataset.idle;
  if (files.length) send(files);
}

// A folder's files, as a walk with -R takes them: readable names and
// archives (the program says which), no names beginning with ".".
let asked = 0;
const answers = new Map();
function wanted(list) {
  const names = list.map((x) => x.name);
  const id = ++asked;
  return new Promise((resolve) => {
    const answer = (takes) => resolve(list.filter((x, i) => takes[i] &&
      !x.name.split('/').some((part) => part.startsWith('.'))));
    answers.set(id, { answer, names });
    state.worker.postMessage({ type: 'takes', id, names });
  });
}

function readEntry(entry, path, out) {
  if (entry.isFile) {
    return new Promise((resolve) => entry.file((file) => { out.push({ name: path, file }); resolve(); },
                                                () => resolve()));
  }
  if (!entry.isDirectory || entry.name.startsWith('.')) return Promise.resolve();
  const reader = entry.createReader();
  const all = [];
  return new Promise((resolve) => {
    const more = () => reader.readEntries((batch) => {
      if (batch.length === 0) {
        all.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
        Promise.all(all.map((e) => readEntry(e, `${path}/${e.name}`, out))).then(resolve);
        return;
      }
      all.push(...batch);
      more();
    }, () => resolve());
    more();
  });
}

async function dropped(dataTransfer) {
  delete document.body.dataset.idle;
  const out = [];
  const items = [...(dataTransfer.items || [])].filter((i) => i.kind === 'file');
  const entries = items.map((i) => (i.webkitGetAsEntry ? i.webkitGetAsEntry() : null));
  if (entries.length && entries.every((e) => e)) {
    for (const e of entries) {
      const mine = [];
      await readEntry(e, e.name, mine);
      out.push(...(e.isDirectory ? await wanted(mine) : mine));
    }
  } else {
    for (const file of dataTransfer.files) out.push({ name: file.name, file });
  }
  await addFiles(out);
}

// ---- Drawing ---------------------------------------------------------------------

// Each output's address, made once a result and let go with it.
function urlOf(o, type) {
  if (!o.url) o.url = URL.createObjectURL(new Blob([o.bytes], { type }));
  return o.url;
}

function forget(result) {
  if (!result) return;
  for (const o of result.outputs.concat(result.previews || [])) if (o.url) URL.revokeObjectURL(o.url);
}

const TYPES = { SVG: 'image/svg+xml', PNG: 'image/png', HTM: 'text/html' };
const typeOf = (path) => TYPES[path.split('.').pop().toUpperCase()] || 'application/octet-stream';

function el(tag, attrs, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (k === 'class') e.className = v;
    else if (k.startsWith('data-')) e.setAttribute(k, v);
    else e[k] = v;
  }
  e.append(...children.filter((c) => c !== null && c !== undefined));
  return e;
}

function drawFile(f) {
  const r = f.result;
  const item = f.item;
  item.className = f.state;
  item.dataset.state = f.state;
  item.replaceChildren();
  const facts = [];
  if (r) {
    for (const p of r.puzzles || []) {
      if (p.width >= 0 && p.height >= 0) facts.push(t('size', p.width, p.height));
      if (p.verdictText) facts.push(p.verdictText);
    }
  }
  item.append(el('div', { class: 'head' },
    el('span', { class: 'name' }, f.name),
    el('span', { class: `state ${f.state}` }, t(f.state)),
    el('span', { class: 'facts' }, facts.join('  ')),
  ));
  if (!r) return;
  if (r.previews && r.previews.length) {
    item.append(el('div', { class: 'previews' },
      ...r.previews.map((p) => {
        const url = urlOf(p, 'image/svg+xml');
        return el('a', { href: url, target: '_blank', title: p.path }, el('img', { src: url, alt: p.path }));
      })));
  }
  item.append(el('pre', { class: 'console' }, r.console));
  const links = r.outputs.map((o) => el('a', {
    href: urlOf(o, typeOf(o.path)), download: o.path.split('/').pop(), 'data-path': o.path,
  }, o.path));
  item.append(el('div', { class: 'downloads' }, `${t('outputs')}: `,
    ...(links.length ? links : [t('noOutput')])));
}

function showStatus() {
  let text = state.ready ? t('ready', document.body.dataset.readyMs) : t('loading');
  if (state.batchSize) {
    const done = state.batchSize - state.queue.length;
    const ms = Math.round((state.queue.length ? performance.now() : state.batchStart + Number(document.body.dataset.batchMs || 0)) - state.batchStart);
    text += ' — ' + t('progress', done, state.batchSize, ms);
  }
  $('status').textContent = text;
}

function buttons() {
  $('convert').disabled = !state.ready || state.files.length === 0 || state.queue.length > 0;
  $('cancel').disabled = state.queue.length === 0;
  $('zip').disabled = !state.files.some((f) => f.result && f.result.outputs.length);
}

// Every output in one .zip, by its path; an output whose path another file's
// output took goes into a folder named after its own input.
function zipAll() {
  const entries = {};
  for (const f of state.files) {
    if (!f.result) continue;
    for (const o of f.result.outputs) {
      const path = entries[o.path] ? `${f.name}/${o.path}` : o.path;
      entries[path] = o.bytes;
    }
  }
  const zip = fflate.zipSync(entries, { level: 6, mtime: new Date('2000-01-01T00:00:00') });
  const url = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
  const a = el('a', { href: url, download: 'mizuhane.zip' });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function clearAll() {
  if (state.queue.length) cancel();
  for (const f of state.files) forget(f.result);
  state.files = [];
  state.batchSize = 0;
  $('results').replaceChildren();
  buttons();
  showStatus();
}

// ---- Start ---------------------------------------------------------------------

function wire() {
  $('language').value = state.language;
  $('language').onchange = () => { state.language = $('language').value; showTexts(); };
  const drop = $('drop');
  drop.ondragover = (e) => { e.preventDefault(); drop.classList.add('over'); };
  drop.ondragleave = () => drop.classList.remove('over');
  // A drop anywhere on the page counts; the zone only shows where.
  document.body.ondragover = (e) => e.preventDefault();
  document.body.ondrop = (e) => { e.preventDefault(); drop.classList.remove('over'); dropped(e.dataTransfer); };
  $('files').onchange = (e) => { delete document.body.dataset.idle; addFiles([...e.target.files].map((file) => ({ name: file.name, file }))); e.target.value = ''; };
  $('folder').onchange = (e) => {
    const list = [...e.target.files].map((file) => ({ name: file.webkitRelativePath || file.name, file }))
      .sort((a, b) => (a.name < b.name ? -1 : 1));
    delete document.body.dataset.idle;
    wanted(list).then(addFiles);
    e.target.value = '';
  };
  $('convert').onclick = () => send(state.files);
  $('cancel').onclick = cancel;
  $('zip').onclick = zipAll;
  $('clear').onclick = clearAll;
}

wire();
showTexts();
WebAssembly.compile(decodeBase64(MIZUHANE_WASM_BASE64)).then((module) => {
  state.module = module;
  startWorker();
  buttons();
});
