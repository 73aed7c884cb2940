// The page's worker: the program compiled to WebAssembly, one file at a
// time, so that the page stays responsive through a long solve; the page
// ends the worker to cancel. The compiled module comes from the page.
/* global createMizuhane, mizuhaneCore */
'use strict';

let api = null;
const pending = [];

// The verdict's line of a --check run and the puzzle's size from its report.
function readCheck(text, report) {
  const verdicts = text.split('\n').filter((l) => l.startsWith('\u5224\u5b9a'));
  let puzzles = [];
  try {
    puzzles = JSON.parse(report);
  } catch (e) {
    puzzles = [];
  }
  return puzzles.map((p, i) => ({
    width: p.width, height: p.height, verdict: p.verdict || '',
    verdictText: verdicts[i] || '', error: p.error || '',
  }));
}

function readFile(M, path) {
  try {
    const text = M.FS.readFile(path, { encoding: 'utf8' });
    M.FS.unlink(path);
    return text;
  } catch (e) {
    return '[]';
  }
}

function convertOne(M, job) {
  const started = performance.now();
  const main = api.convert(job.name, job.bytes, job.args);
  const result = {
    id: job.id, status: main.status, console: api.text(main.console),
    consoleBytes: main.console, outputs: main.outputs,
  };
  // The verdict and size, and the SVG sheets to show, each from a run of
  // their own with the same trimming and turning.
  const shape = job.args.filter((a) => a === '-s' || a === '-r' || a === '-c');
  const limit = job.args.filter((a) => a.startsWith('--timeout='));
  const check = api.convert(job.name, job.bytes,
                            ['--check', '--report=/check.json', ...shape, ...limit]);
  result.puzzles = readCheck(api.text(check.console), readFile(M, '/check.json'));
  const isSvg = job.args.includes('--to=svg') && job.args.includes('-a');
  if (isSvg) {
    result.previews = main.outputs.filter((o) => /\.SVG$/i.test(o.path));
  } else {
    // The solution sheet of a puzzle the solver gave up on would only give
    // up again, after as long.
    const solvable = !result.puzzles.some((p) => p.verdict === 'gave up');
    const preview = api.convert(job.name, job.bytes,
                                ['-y', '-n', '--to=svg', ...(solvable ? ['-a'] : []), ...shape, ...limit]);
    result.previews = preview.outputs.filter((o) => /\.SVG$/i.test(o.path));
  }
  result.millis = performance.now() - started;
  return result;
}

function handle(job) {
  let reply;
  try {
    reply = convertOne(api.module, job);
  } catch (e) {
    reply = { id: job.id, status: -1, console: String(e), outputs: [], previews: [], puzzles: [] };
  }
  const transfer = [];
  for (const o of reply.outputs.concat(reply.previews || [])) transfer.push(o.bytes.buffer);
  self.postMessage({ type: 'done', result: reply }, [...new Set(transfer)]);
}

self.onmessage = (event) => {
  const m = event.data;
  if (m.type === 'start') {
    createMizuhane({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(m.module, imports).then((instance) => receive(instance, m.module));
        return {};
      },
      print() {},
      printErr() {},
    }).then((M) => {
      api = mizuhaneCore.bind(M);
      api.module = M;
      self.postMessage({ type: 'ready' });
      while (pending.length) {
        const job = pending.shift();
        if (job.answer) job.answer();
        else handle(job);
      }
    });
  } else if (m.type === 'takes') {
    const answer = () => self.postMessage({ type: 'taken', id: m.id, takes: m.names.map((n) => api.takes(n)) });
    if (api) answer();
    else pending.push({ answer });
  } else if (m.type === 'convert') {
    if (api) handle(m.job);
    else pending.push(m.job);
  }
};
