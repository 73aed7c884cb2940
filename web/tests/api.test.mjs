// The C API in node: every sample (and corpus puzzles, when ../shared is
// there) converted under each switch set gives the files, the console bytes
// and the exit status the Linux program gives for the same file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { CORE, ROOT, corpus, runProgram, samples, switchSets } from './common.mjs';

const require = createRequire(import.meta.url);
const fflate = require(join(ROOT, 'web/node_modules/fflate'));
const createMizuhane = require(join(CORE, 'mizuhane.js'));
const core = require(join(ROOT, 'web/core.js'));
const api = core.bind(await createMizuhane({
  wasmBinary: readFileSync(join(CORE, 'mizuhane.wasm')), print() {}, printErr() {},
}));

function expectSame(file, args) {
  const bytes = readFileSync(file.path);
  const want = runProgram(file.name, bytes, args);
  const got = api.convert(file.name, bytes, args);
  const what = `${file.name} ${args.join(' ')}`;
  assert.equal(got.status, want.status, `${what}: exit status`);
  assert.deepEqual(Buffer.from(got.console), want.console, `${what}: console`);
  assert.deepEqual(got.outputs.map((o) => o.path), [...want.outputs.keys()], `${what}: files written`);
  for (const o of got.outputs)
    assert.ok(Buffer.from(o.bytes).equals(want.outputs.get(o.path)), `${what}: ${o.path} differs`);
}

test('every sample under every switch set, as the program converts it', () => {
  for (const file of samples())
    for (const args of switchSets()) expectSame(file, args);
});

test('corpus puzzles to every format, as the program converts them', (t) => {
  const { files, skip } = corpus(50);
  if (skip) return t.skip(skip);
  for (const file of files)
    for (const args of switchSets().slice(0, 14)) expectSame(file, args);
});

test('a file in a folder, a name no reader takes, and bytes no reader can read', () => {
  const fish = { name: 'old/disk/fish.mlo', path: join(ROOT, 'samples/fish.mlo') };
  expectSame(fish, ['-y', '-n', '--to=non']);
  expectSame({ name: 'notes.doc', path: join(ROOT, 'samples/fish.mlo') }, ['-y', '-n']);
  expectSame({ name: 'broken.puz', path: join(ROOT, 'README.md') }, ['-y', '-n', '-v']);
  assert.equal(api.takes('A.PUZ'), true);
  assert.equal(api.takes('disk.lzh'), true);
  assert.equal(api.takes('README.md'), false);
});

test('console text comes out as UTF-8 with code page 932', () => {
  assert.equal(api.text(Uint8Array.from([0x81, 0x60, 0x41, 0x82, 0xa0])), '\uff5eA\u3042');
});

test('an archive: its members converted into a folder named after it', () => {
  const zip = fflate.zipSync({
    'disk1/SMILE.NNO': readFileSync(join(ROOT, 'samples/smile.nno')),
    'disk1/kasa.txt': readFileSync(join(ROOT, 'samples/kasa.txt')),
    'readme.doc': new Uint8Array([0x41]),
  }, { mtime: new Date('2000-01-01T00:00:00') });
  const dir = mkdtempSync(join(tmpdir(), 'mizuhane-zip-'));
  try {
    writeFileSync(join(dir, 'old.zip'), zip);
    expectSame({ name: 'old.zip', path: join(dir, 'old.zip') }, ['-y', '-n', '--to=non', '-a']);
    // A tar.gz as the tar command makes it, a member's folder and all.
    mkdirSync(join(dir, 'DISK2'));
    writeFileSync(join(dir, 'DISK2/HOSHI.PUZ'), readFileSync(join(ROOT, 'samples/hoshi.puz')));
    execFileSync('tar', ['czf', 'disk2.tgz', '--owner=0', '--group=0', '--mtime=2000-01-01', 'DISK2'], { cwd: dir });
    expectSame({ name: 'disk2.tgz', path: join(dir, 'disk2.tgz') }, ['-y', '-n', '--to=xml']);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
