// What the web tests share: the Linux program run on one file as the page
// runs it, the inputs (the samples and, when ../shared is there, the first
// puzzles of the corpus), and the switch sets compared.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const BIN = process.env.MIZUHANE_BIN || join(ROOT, 'build/mizuhane');
export const PAGE = process.env.MIZUHANE_PAGE || join(ROOT, 'build-web/page');
export const CORE = process.env.MIZUHANE_CORE || join(ROOT, 'build-web/core');
export const CORPUS = join(ROOT, '../shared/corpus');

export const FORMATS = ['nno', 'txt', 'lpa', 'htm', 'non', 'xml', 'nin', 'mk', 'g',
                        'cwd', 'lp', 'pbm', 'png', 'svg'];

// Every file below `dir`, its path from there, in byte order.
export function walk(dir, below = '') {
  const out = [];
  for (const name of readdirSync(join(dir, below)).sort()) {
    const rel = below ? `${below}/${name}` : name;
    if (statSync(join(dir, rel)).isDirectory()) out.push(...walk(dir, rel));
    else out.push(rel);
  }
  return out;
}

export function samples() {
  const dir = join(ROOT, 'samples');
  return readdirSync(dir).sort().map((name) => ({ name, path: join(dir, name) }));
}

// The first `count` puzzles of the corpus in path order, or none (with the
// reason) when it is absent.
export function corpus(count) {
  if (!existsSync(CORPUS)) return { files: [], skip: `no corpus at ${CORPUS}` };
  // A page is given files by name alone: one puzzle of each name.
  const seen = new Set();
  const files = [];
  for (const p of walk(CORPUS).filter((x) => /\.(non|nin)$/i.test(x))) {
    const name = p.split('/').pop();
    if (files.length === count || seen.has(name.toUpperCase())) continue;
    seen.add(name.toUpperCase());
    files.push({ name, path: join(CORPUS, p) });
  }
  return { files };
}

// The program on `name` (bytes `bytes`) with `args`, in a folder of its
// own, as the page runs it: the exit status, the console bytes and each
// file it wrote, by its path in the folder.
export function runProgram(name, bytes, args) {
  const dir = mkdtempSync(join(tmpdir(), 'mizuhane-web-'));
  try {
    const input = join(dir, name);
    mkdirSync(dirname(input), { recursive: true });
    writeFileSync(input, bytes);
    const before = statSync(input).ino;
    const r = spawnSync(BIN, [...args, '--', name], {
      cwd: dir, env: { ...process.env, LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'pipe'],
    });
    const outputs = new Map();
    for (const p of walk(dir)) {
      if (p === name && statSync(input).ino === before) continue;
      outputs.set(p, readFileSync(join(dir, p)));
    }
    return { status: r.status, console: r.stdout, outputs };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The switch sets a conversion is compared under: every format alone, and
// the other switches of the page with some of them.
export function switchSets() {
  const sets = FORMATS.map((f) => ['-y', '-n', `--to=${f}`]);
  for (const f of ['nno', 'non', 'svg', 'png', 'xml'])
    sets.push(['-y', '-n', `--to=${f}`, '-a', '-s', '--solve'], ['-y', '-n', `--to=${f}`, '-r', '-c']);
  sets.push(['--check']);
  return sets;
}
