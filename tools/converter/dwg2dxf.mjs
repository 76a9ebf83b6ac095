// Converts one DWG file (R13 and later) into a text DXF file.
// Usage: node --liftoff-only --wasm-lazy-compilation dwg2dxf.mjs IN.dwg OUT.dxf
// Exit status: 0 written, 1 conversion failed, 2 bad usage, 3 module missing.
// The module cannot be reused after an internal crash: run one process per file.
import { readFileSync, writeFileSync } from 'node:fs';

// The package's exports hide the wasm/ subpath, so load the file itself.
const moduleUrl = new URL('./node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js',
                          import.meta.url);

function fail(status, message) {
  process.stderr.write(`dwg2dxf: ${message}\n`);
  process.exit(status);
}

if (process.argv.length !== 4) fail(2, 'usage: dwg2dxf.mjs IN.dwg OUT.dxf');
const [inPath, outPath] = process.argv.slice(2);

let createModule;
try {
  ({ default: createModule } = await import(moduleUrl));
} catch (e) {
  fail(3, `cannot load the DWG module (${e.message}); run npm ci in its folder`);
}

// Keep the library's own chatter off the terminal but remember its last complaint.
let lastError = '';
try {
  const lib = await createModule({
    print: () => {},
    printErr: (text) => { lastError = String(text); },
  });
  lib.FS.writeFile('/in.dwg', readFileSync(inPath));
  const status = lib.dwg_write_dxf('/in.dwg', '/out.dxf');
  // Codes below 128 are warnings; 128 and above mean the drawing was not read.
  if (status >= 128) fail(1, `cannot read the DWG (error ${status})${lastError ? ': ' + lastError : ''}`);
  writeFileSync(outPath, lib.FS.readFile('/out.dxf'));
} catch (e) {
  fail(1, `conversion crashed (${e && e.message ? e.message : e})${lastError ? ': ' + lastError : ''}`);
}
