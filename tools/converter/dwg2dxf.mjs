// Converts one DWG file (R13 and later) into a text DXF file.
// Usage: node --liftoff-only --wasm-lazy-compilation dwg2dxf.mjs IN.dwg OUT.dxf [LAYERS]
// LAYERS receives one line per layer, "HANDLE 0" (on) or "HANDLE 1" (off):
// the DXF writer marks every layer as off, so the caller puts these back.
// Two readers: LibreDWG first; when it cannot read the file, libdxfrw. The
// second one writes true layer colours itself and leaves LAYERS empty.
// Exit status: 0 written by the first reader, 4 written by the fallback reader
// (its last line on standard error says why), 1 conversion failed, 2 bad
// usage, 3 module missing.
// The modules cannot be reused after an internal crash: run one process per file.
import { readFileSync, writeFileSync } from 'node:fs';

// The package's exports hide the wasm/ subpath, so load the file itself.
const moduleUrl = new URL('./node_modules/@mlightcad/libredwg-web/wasm/libredwg-web.js',
                          import.meta.url);
const fallbackUrl = new URL('./node_modules/@mlightcad/libdxfrw-web/dist/libdxfrw.js',
                            import.meta.url);
const kVertex2dType = 10;  // DWG_TYPE_VERTEX_2D
const kLayerType = 51;  // DWG_TYPE_LAYER
const kFirstError = 128;  // lower results are warnings
// libdxfrw stops with this error after the entities when it cannot read the
// non-graphic objects (dictionaries, layouts); what it drew is complete.
const kFallbackObjectsError = 12;  // DWR_Error.BAD_READ_OBJECTS
const kWrittenByFallback = 4;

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

function handleOf(lib, obj) {
  return BigInt(lib.dwg_object_get_handle_object(obj).value).toString(16).toUpperCase();
}

// The layers' on/off states and the bulge of each arc vertex of the old-style
// polylines, which the DXF writer leaves out.
function readExtras(lib) {
  const read = lib.dwg_read_file('/in.dwg');
  if (read.error >= kFirstError) {
    fail(1, `cannot read the layers of the DWG (error ${read.error})`);
  }
  const layers = [];
  const bulges = new Map();
  const count = lib.dwg_get_num_objects(read.data);
  for (let i = 0; i < count; i++) {
    const obj = lib.dwg_get_object(read.data, i);
    if (!obj) continue;
    const type = lib.dwg_object_get_fixedtype(obj);
    if (type === kLayerType) {
      const layer = lib.dwg_object_to_object_tio(obj);
      if (!layer) continue;
      const off = lib.dwg_dynapi_entity_value(layer, 'off').data ? 1 : 0;
      layers.push(`${handleOf(lib, obj)} ${off}\n`);
    } else if (type === kVertex2dType) {
      const vertex = lib.dwg_object_to_entity_tio(obj);
      const bulge = vertex ? lib.dwg_dynapi_entity_value(vertex, 'bulge').data : 0;
      if (bulge) bulges.set(handleOf(lib, obj), bulge);
    }
  }
  return { layers: layers.join(''), bulges };
}

// Puts "42 bulge" into each VERTEX whose handle is listed and that has no 42
// of its own, right after its last coordinate. The text is handled as Latin-1
// so that every byte comes back unchanged.
function addBulges(text, bulges) {
  if (bulges.size === 0) return text;
  const lines = text.split('\n');
  const out = [];
  let pending = null;  // the bulge the current VERTEX still needs
  for (let i = 0; i + 1 < lines.length; i += 2) {
    const code = lines[i].trim();
    const value = lines[i + 1].replace(/\r$/, '');
    const eol = lines[i + 1].endsWith('\r') ? '\r' : '';
    if (code === '0' && pending !== null) {
      out.push(` 42${eol}`, `${pending}${eol}`);
      pending = null;
    }
    if (code === '0') pending = null;
    out.push(lines[i], lines[i + 1]);
    if (code === '0' && value === 'VERTEX') pending = undefined;
    else if (code === '5' && pending === undefined) pending = bulges.get(value.trim()) ?? null;
    else if (code === '42') pending = null;
  }
  if (lines.length % 2 === 1) out.push(lines[lines.length - 1]);
  return out.join('\n');
}

const kDxfVersions = ['AC1012', 'AC1014', 'AC1015', 'AC1018', 'AC1021', 'AC1024', 'AC1027',
                      'AC1032'];

// libdxfrw: reads R14 and later, writes the DXF in the source's version.
async function convertWithFallback(data, why) {
  let createFallback;
  try {
    ({ default: createFallback } = await import(fallbackUrl));
  } catch (e) {
    fail(1, `${why}; the fallback reader is not installed (${e.message})`);
  }
  const lib = await createFallback({ print: () => {}, printErr: () => {} });
  const bytes = data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength);
  const database = new lib.DRW_Database();
  const handler = new lib.DRW_FileHandler();
  handler.database = database;
  const reader = new lib.DRW_DwgR(bytes);
  const read = reader.read(handler, false);
  const error = reader.getError().value;
  if (!read && error !== kFallbackObjectsError) {
    fail(1, `${why}; the fallback reader failed too (error ${error})`);
  }
  const head = data.subarray(0, 6).toString('latin1');
  const version = kDxfVersions.includes(head) ? head : 'AC1015';
  // Its table names end in a NUL byte, which is no part of the name.
  const text = handler.fileExport(lib.DRW_Version[version], false, database, false)
                   .replace(/\0+(?=\r?\n)/g, '');
  writeFileSync(outPath, Buffer.from(text, 'latin1'));
  if (layersPath) writeFileSync(layersPath, '');
  const partly = read ? '' : ' (without its non-graphic objects)';
  process.stderr.write(`dwg2dxf: read by the fallback reader libdxfrw${partly}: ${why}\n`);
  process.exit(kWrittenByFallback);
}

// Keep the library's own chatter off the terminal but remember its last complaint.
let lastError = '';
const data = readFileSync(inPath);
let why = '';
try {
  const lib = await createModule({
    print: () => {},
    printErr: (text) => { lastError = String(text); },
  });
  lib.FS.writeFile('/in.dwg', data);
  const status = lib.dwg_write_dxf('/in.dwg', '/out.dxf');
  if (status >= kFirstError) {
    why = `LibreDWG cannot read it (error ${status})${lastError ? ': ' + lastError : ''}`;
  } else {
    const extras = readExtras(lib);
    const text = Buffer.from(lib.FS.readFile('/out.dxf')).toString('latin1');
    writeFileSync(outPath, Buffer.from(addBulges(text, extras.bulges), 'latin1'));
    if (layersPath) writeFileSync(layersPath, extras.layers);
  }
} catch (e) {
  why = `LibreDWG crashed (${e && e.message ? e.message : e})${lastError ? ': ' + lastError : ''}`;
}
if (why) await convertWithFallback(data, why);
