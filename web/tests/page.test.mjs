// The page in Debian's chromium, headless: the samples dropped and corpus
// puzzles picked, converted to every format, every download compared byte
// for byte with the Linux program's output for the same file and switches;
// no request leaves the page; a long solve is cancelled and the page goes
// on; the same page from a static server; the README's screenshot. The
// figures (ready, 100 files, page weight) are printed, not asserted.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, extname } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { PAGE, ROOT, corpus, runProgram, samples } from './common.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const fflate = require('fflate');

// Each format with some of the page's switches, so every switch is used.
const RUNS = [
  ['nno', []], ['txt', ['-a']], ['lpa', ['-s']], ['htm', ['-r']], ['non', ['-a', '--solve']],
  ['xml', ['-a', '-s']], ['nin', ['-c']], ['mk', ['-r', '-s']], ['g', []], ['cwd', ['--solve']],
  ['lp', []], ['pbm', []], ['png', ['-a']], ['svg', ['-a']],
];
const SWITCH_BOXES = { '-a': '#opt-a', '-s': '#opt-s', '-r': '#opt-r', '-c': '#opt-c', '--solve': '#opt-solve' };

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return null;
}

let browser;
const figures = {};

before(async () => {
  const executablePath = chromiumPath();
  if (!executablePath) return;
  browser = await chromium.launch({
    executablePath,
    // Root may not sandbox; anyone else keeps the sandbox.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
  });
});

after(async () => {
  if (browser) await browser.close();
  if (Object.keys(figures).length) console.log(`# figures: ${JSON.stringify(figures)}`);
});

// A page whose every request is kept, to check that none left it.
async function open(url) {
  const page = await browser.newPage({ acceptDownloads: true });
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready-ms]');
  return { page, requests, errors };
}

function expectLocal(requests, origin) {
  const outside = requests.filter((u) => !u.startsWith(origin) && !u.startsWith('blob:') && !u.startsWith('data:'));
  assert.deepEqual(outside, [], 'requests that left the page');
}

async function idle(page, timeout = 120000) {
  await page.waitForSelector('body[data-idle]', { timeout });
}

async function choose(page, format, switches) {
  await page.selectOption('#format', format);
  for (const [flag, box] of Object.entries(SWITCH_BOXES)) await page.setChecked(box, switches.includes(flag));
}

// The samples as a drop of files onto the drop zone.
async function dropFiles(page, files) {
  const list = files.map((f) => ({ name: f.name, data: readFileSync(f.path).toString('base64') }));
  await page.evaluate((list) => {
    const dt = new DataTransfer();
    for (const f of list) {
      const raw = atob(f.data);
      const bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
      dt.items.add(new File([bytes], f.name));
    }
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true }));
  }, list);
}

// Every download link of the page: the input, the output's path, its bytes.
async function links(page) {
  return (await page.$$eval('#results > li', (items) => Promise.all(items.map(async (li) => ({
    input: li.dataset.name,
    outputs: await Promise.all([...li.querySelectorAll('a[data-path]')].map(async (a) => {
      const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
      let s = '';
      for (const b of bytes) s += String.fromCharCode(b);
      return { path: a.dataset.path, data: btoa(s) };
    })),
  }))))).map((x) => ({ ...x, outputs: x.outputs.map((o) => ({ path: o.path, bytes: Buffer.from(o.data, 'base64') })) }));
}

test('in chromium: every download as the program writes it, and nothing leaves the page', async (t) => {
  if (!browser) return t.skip('no chromium on PATH');
  const { page, requests, errors } = await open(pathToFileURL(join(PAGE, 'index.html')).href);
  figures.readyMs = Number(await page.getAttribute('body', 'data-ready-ms'));
  // The samples and an archive of two of them, in folders.
  const archiveDir = mkdtempSync(join(tmpdir(), 'mizuhane-drop-'));
  t.after(() => rmSync(archiveDir, { recursive: true, force: true }));
  writeFileSync(join(archiveDir, 'disk.zip'), fflate.zipSync({
    'PUZ/HOUSE.PLG': readFileSync(join(ROOT, 'samples/house.plg')),
    'PUZ/OLD/YACHT.DA2': readFileSync(join(ROOT, 'samples/yacht.da2')),
  }, { mtime: new Date('2000-01-01T00:00:00') }));
  const inputs = [...samples(), { name: 'disk.zip', path: join(archiveDir, 'disk.zip') }];
  await dropFiles(page, inputs);
  await idle(page);
  const picked = corpus(50);
  if (picked.skip) t.diagnostic(`corpus puzzles skipped: ${picked.skip}`);
  if (picked.files.length) {
    await page.setInputFiles('#files', picked.files.map((f) => f.path));
    await idle(page);
    inputs.push(...picked.files);
  }
  const byName = new Map(inputs.map((f) => [f.name, readFileSync(f.path)]));
  assert.equal(await page.locator('#results > li').count(), inputs.length);
  let compared = 0;
  for (const [format, switches] of RUNS) {
    await choose(page, format, switches);
    await page.click('#convert');
    await idle(page);
    const args = (await page.getAttribute('body', 'data-args')).split(' ');
    assert.ok(args.includes(`--to=${format}`));
    const shown = await links(page);
    const zipEntries = {};
    for (const { input, outputs } of shown) {
      const want = runProgram(input, byName.get(input), args);
      const what = `${input} ${args.join(' ')}`;
      assert.deepEqual(outputs.map((o) => o.path), [...want.outputs.keys()], `${what}: outputs`);
      for (const o of outputs) {
        assert.ok(o.bytes.equals(want.outputs.get(o.path)), `${what}: ${o.path} differs`);
        zipEntries[zipEntries[o.path] ? `${input}/${o.path}` : o.path] = o.bytes;
        compared += 1;
      }
      const shownConsole = await page.locator(`#results > li[data-name="${input}"] pre.console`).textContent();
      assert.equal(shownConsole, new TextDecoder('shift_jis').decode(want.console), `${what}: console`);
    }
    // The one .zip of them all, as saved.
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#zip')]);
    const unzipped = fflate.unzipSync(readFileSync(await download.path()));
    assert.deepEqual(Object.keys(unzipped).sort(), Object.keys(zipEntries).sort(), `${format}: .zip members`);
    for (const [path, bytes] of Object.entries(unzipped))
      assert.ok(Buffer.from(bytes).equals(zipEntries[path]), `${format}: .zip ${path} differs`);
  }
  // One output saved through its own link.
  const first = page.locator('#results > li a[data-path]').first();
  const [one] = await Promise.all([page.waitForEvent('download'), first.click()]);
  assert.equal(one.suggestedFilename(), (await first.getAttribute('data-path')).split('/').pop());
  t.diagnostic(`${compared} downloads compared`);
  expectLocal(requests, 'file://');
  assert.deepEqual(errors, []);
  await page.close();
});

test('in chromium: a folder picked gives the files a walk with -R takes, by their paths', async (t) => {
  if (!browser) return t.skip('no chromium on PATH');
  const dir = mkdtempSync(join(tmpdir(), 'mizuhane-folder-'));
  try {
    mkdirSync(join(dir, 'DISK/SUB'), { recursive: true });
    mkdirSync(join(dir, 'DISK/.cache'));
    writeFileSync(join(dir, 'DISK/SUB/hoshi.puz'), readFileSync(join(ROOT, 'samples/hoshi.puz')));
    writeFileSync(join(dir, 'DISK/tree.mk'), readFileSync(join(ROOT, 'samples/tree.mk')));
    writeFileSync(join(dir, 'DISK/README.DOC'), 'read me');
    writeFileSync(join(dir, 'DISK/.cache/kasa.txt'), readFileSync(join(ROOT, 'samples/kasa.txt')));
    const { page, errors } = await open(pathToFileURL(join(PAGE, 'index.html')).href);
    await choose(page, 'non', ['-a']);
    await page.setInputFiles('#folder', join(dir, 'DISK'));
    await page.waitForSelector('#results > li[data-state="ok"]');
    await idle(page);
    const args = (await page.getAttribute('body', 'data-args')).split(' ');
    const shown = await links(page);
    assert.deepEqual(shown.map((s) => s.input), ['DISK/SUB/hoshi.puz', 'DISK/tree.mk']);
    for (const { input, outputs } of shown) {
      const want = runProgram(input, readFileSync(join(dir, input)), args);
      assert.deepEqual(outputs.map((o) => o.path), [...want.outputs.keys()]);
      for (const o of outputs) assert.ok(o.bytes.equals(want.outputs.get(o.path)), `${input}: ${o.path}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('in chromium: the page as one file works from the disk alone', async (t) => {
  if (!browser) return t.skip('no chromium on PATH');
  const { page, requests, errors } = await open(pathToFileURL(join(PAGE, '../mizuhane.html')).href);
  await choose(page, 'png', ['-a']);
  const kasa = samples().filter((f) => f.name === 'kasa.lpa');
  await dropFiles(page, kasa);
  await page.waitForSelector('#results > li[data-state="ok"]');
  await idle(page);
  const [{ outputs }] = await links(page);
  const want = runProgram('kasa.lpa', readFileSync(kasa[0].path),
                          (await page.getAttribute('body', 'data-args')).split(' '));
  assert.deepEqual(outputs.map((o) => o.path), [...want.outputs.keys()]);
  for (const o of outputs) assert.ok(o.bytes.equals(want.outputs.get(o.path)), o.path);
  assert.deepEqual(requests.filter((u) => !u.startsWith('blob:')), [pathToFileURL(join(PAGE, '../mizuhane.html')).href]);
  assert.deepEqual(errors, []);
  await page.close();
});

// A clue-only random 60x60 picture: the solver works on it for a long time.
function hardPuzzle() {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const n = 60;
  const grid = Array.from({ length: n }, () => Array.from({ length: n }, () => next() < 0.5));
  const runs = (line) => {
    const r = [];
    let c = 0;
    for (const x of line) {
      if (x) c += 1;
      else if (c) { r.push(c); c = 0; }
    }
    if (c) r.push(c);
    return (r.length ? r : [0]).join(',');
  };
  const rows = grid.map(runs);
  const cols = grid[0].map((_, j) => runs(grid.map((row) => row[j])));
  return `width ${n}\nheight ${n}\n\nrows\n${rows.join('\n')}\n\ncolumns\n${cols.join('\n')}\n`;
}

test('in chromium: a long solve is cancelled and the page goes on', async (t) => {
  if (!browser) return t.skip('no chromium on PATH');
  const { page, errors } = await open(pathToFileURL(join(PAGE, 'index.html')).href);
  await choose(page, 'svg', ['-a']);
  await page.setInputFiles('#files', [{ name: 'hard.non', mimeType: 'text/plain', buffer: Buffer.from(hardPuzzle()) }]);
  await page.waitForSelector('#results > li[data-state="working"]');
  await page.waitForTimeout(500);
  assert.equal(await page.isEnabled('#cancel'), true);
  await page.click('#cancel');
  await page.waitForSelector('#results > li[data-state="cancelled"]', { timeout: 5000 });
  // The page answers, and a new worker converts the next file.
  await page.selectOption('#format', 'non');
  await page.setInputFiles('#files', [join(ROOT, 'samples/fish.g')]);
  await page.waitForSelector('#results > li[data-name="fish.g"][data-state="ok"]', { timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
});

test('from a static server, 100 files, and the README screenshot', async (t) => {
  if (!browser) return t.skip('no chromium on PATH');
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = createServer((req, res) => {
    const name = req.url === '/' ? 'index.html' : decodeURIComponent(req.url.slice(1));
    if (!readdirSync(PAGE).includes(name)) { res.writeHead(404).end(); return; }
    res.writeHead(200, { 'content-type': types[extname(name)] || 'application/octet-stream' });
    res.end(readFileSync(join(PAGE, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    const { page, requests, errors } = await open(`${origin}/`);
    figures.readyMsServed = Number(await page.getAttribute('body', 'data-ready-ms'));
    const many = corpus(100);
    if (many.files.length === 100) {
      await choose(page, 'non', []);
      await page.setInputFiles('#files', many.files.map((f) => f.path));
      await idle(page);
      figures.hundredFilesMs = Number(await page.getAttribute('body', 'data-batch-ms'));
      assert.equal(await page.locator('#results > li[data-state="ok"]').count(), 100);
      await page.click('#clear');
    } else {
      t.diagnostic('100 files not timed: fewer corpus puzzles');
    }
    await choose(page, 'svg', ['-a']);
    await page.selectOption('#language', 'ja');
    await dropFiles(page, samples().filter((f) => ['smile.nno', 'kasa.lpa', 'hoshi.puz'].includes(f.name)));
    await idle(page);
    mkdirSync(join(ROOT, 'build-web'), { recursive: true });
    await page.setViewportSize({ width: 1100, height: 900 });
    await page.screenshot({ path: join(ROOT, 'build-web/screenshot.png') });
    expectLocal(requests, origin);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    server.close();
  }
  figures.pageBytes = readdirSync(PAGE).reduce((n, f) => n + readFileSync(join(PAGE, f)).length, 0);
  figures.pageGzipBytes = readdirSync(PAGE).reduce((n, f) => n + gzipSync(readFileSync(join(PAGE, f)), { level: 9 }).length, 0);
});
