// The page's side of the C API (src/wasm/api.cpp), for the worker and for
// node: a file's bytes and name with the command line's switches in, the
// files written and the console bytes (Shift_JIS, as the program prints
// into a pipe) out.
(function (root) {
  'use strict';

  function bind(Module) {
    const convert = Module.cwrap('mizuhane_convert', 'number',
                                 ['string', 'number', 'number', 'string']);
    const api = {};
    const c = (name, ret, args) => Module.cwrap(name, ret, args || []);
    const consoleData = c('mizuhane_console', 'number');
    const consoleSize = c('mizuhane_console_size', 'number');
    const outputCount = c('mizuhane_output_count', 'number');
    const outputPath = c('mizuhane_output_path', 'string', ['number']);
    const outputBytes = c('mizuhane_output_bytes', 'number', ['number']);
    const outputSize = c('mizuhane_output_size', 'number', ['number']);
    const copy = (at, size) => Module.HEAPU8.slice(at, at + size);
    const toUtf8 = c('mizuhane_sjis_to_utf8', 'string', ['number', 'number']);

    const takes = c('mizuhane_takes', 'number', ['string']);
    // Whether a folder's walk takes the file: a reader's extension, or an
    // archive's.
    api.takes = (name) => takes(name) !== 0;

    // Console bytes (Shift_JIS) as text, as the program converts them.
    api.text = function (sjis) {
      const at = Module._malloc(Math.max(sjis.length, 1));
      Module.HEAPU8.set(sjis, at);
      try {
        return toUtf8(at, sjis.length);
      } finally {
        Module._free(at);
      }
    };

    // name: the path as dropped ("dir/A.PUZ"); bytes: a Uint8Array;
    // args: the switches, as on the command line.
    api.convert = function (name, bytes, args) {
      const at = Module._malloc(Math.max(bytes.length, 1));
      Module.HEAPU8.set(bytes, at);
      let status;
      try {
        status = convert(name, at, bytes.length, args.join('\n'));
      } finally {
        Module._free(at);
      }
      const outputs = [];
      for (let i = 0, n = outputCount(); i < n; ++i)
        outputs.push({ path: outputPath(i), bytes: copy(outputBytes(i), outputSize(i)) });
      return { status, console: copy(consoleData(), consoleSize()), outputs };
    };
    return api;
  }

  const exported = { bind };
  if (typeof module !== 'undefined' && module.exports) module.exports = exported;
  else root.mizuhaneCore = exported;
})(typeof self !== 'undefined' ? self : this);
