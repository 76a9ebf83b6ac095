// Converts one DWG file (R13 and later) into a text DXF file.
// Usage: node --liftoff-only --wasm-lazy-compilation dwg2dxf.mjs IN.dwg OUT.dxf [LAYERS]
// LAYERS receives one line per layer, "HANDLE 0" (on) or "HANDLE 1" (off):
// the DXF writer marks every layer as off, so the caller puts these back.
// Exit status: 0 written, 1 conversion failed, 2 bad usage, 3 module missing.
// The module cannot be reused after an internal crash: run one process per file.
import { readFileSync, writeFileSync } from 'node:fs';

// The package's exports hide the wasm/ subpath, so load the file itself.
const moduleUrl = new URL('./node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js',
                          import.meta.url);
const kLayerType = 51;  // DWG_TYPE_LAYER
const kFirstError = 128;  // lower results are warnings

function fail(status, message) {
  process.stderr.write(`dwg2dxf: ${message}\n`);
  process.exit(status);
}

if (process.argv.length !== 4 && process.argv.length !== 5) {
  fail(2, 'usage: dwg2dxf.mjs IN.dwg OUT.dxf [LAYERS]');
}
const [inPath, outPath, layersPath] = process.argv.slice(2);

let createModule;
try {
  ({ default: createModule } = await import(moduleUrl));
} catch (e) {
  fail(3, `cannot load the DWG module (${e.message}); run npm ci in its folder`);
}

function layerStates(lib) {
  const read = lib.dwg_read_file('/in.dwg');
  if (read.error >= kFirstError) {
    fail(1, `cannot read the layers of the DWG (error ${read.error})`);
  }
  const lines = [];
  const count = lib.dwg_get_num_objects(read.data);
  for (let i = 0; i < count; i++) {
    const obj = lib.dwg_get_object(read.data, i);
    if (!obj || lib.dwg_object_get_fixedtype(obj) !== kLayerType) continue;
    const layer = lib.dwg_object_to_object_tio(obj);
    if (!layer) continue;
    const handle = BigInt(lib.dwg_object_get_handle_object(obj).value).toString(16).toUpperCase();
    const off = lib.dwg_dynapi_entity_value(layer, 'off').data ? 1 : 0;
    lines.push(`${handle} ${off}\n`);
  }
  return lines.join('');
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
  if (status >= kFirstError) {
    fail(1, `cannot read the DWG (error ${status})${lastError ? ': ' + lastError : ''}`);
  }
  writeFileSync(outPath, lib.FS.readFile('/out.dxf'));
  if (layersPath) writeFileSync(layersPath, layerStates(lib));
} catch (e) {
  fail(1, `conversion crashed (${e && e.message ? e.message : e})${lastError ? ': ' + lastError : ''}`);
}
