// Converts one DWG file (R13 and later) into a text DXF file.
// Usage: node --liftoff-only --wasm-lazy-compilation dwg2dxf.mjs IN.dwg OUT.dxf [LAYERS]
// LAYERS receives one line per layer, "HANDLE 0" (on) or "HANDLE 1" (off):
// the DXF writer marks every layer as off, so the caller puts these back.
// Two readers: LibreDWG first; when it cannot read the file, libdxfrw. The
// second one writes true layer colours itself and leaves LAYERS empty.
// What the DWG holds and the copy does not is named in a comment at the head
// of the copy: "999" and "selvane-convert: not converted: KIND COUNT, ...".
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

const kSupertypeEntity = 0;
const kFirstClassType = 500;  // types from here on are the drawing's own classes
const kEntityClassId = 0x1F2;  // a class of entities (0x1F3: of objects)
// DWG_TYPE_*: block brackets, SEQEND and the vertices, which are parts of
// other entities; the objects the reader could not decode.
const kPartTypes = new Set([4, 5, 6, 10, 11, 12, 13, 14]);
const kUnknownEntityType = 65534;
const kUnknownObjectType = 65535;
const kTextType = 1;
const kMTextType = 44;
const k3dFaceType = 28;
const kArcDimensionType = 526;
const kTableType = 721;
const kLeaderType = 45;
const isDimensionType = (type) => (type >= 20 && type <= 26) || type === 652;
// Parts of other entities and block brackets: not counted as kinds.
const kNotKinds = new Set(['BLOCK', 'ENDBLK', 'SEQEND', 'VERTEX']);
const kUnknownKind = 'UNKNOWN';
const kLossPrefix = 'selvane-convert: not converted: ';

// The DXF name of a DWG entity: the reader names the variants of dimensions,
// polylines and vertices apart.
function dxfKind(name) {
  if (name.startsWith('DIMENSION_')) return 'DIMENSION';
  if (name.startsWith('POLYLINE_')) return 'POLYLINE';
  if (name.startsWith('VERTEX_')) return 'VERTEX';
  return name;
}

// Counts one entity by kind. An object that the reader could not decode is
// named by its class; where the class list itself is damaged nothing tells
// entity from non-graphic object, and it counts as UNKNOWN.
function countKind(lib, data, obj, type, kinds) {
  if (kPartTypes.has(type)) return;
  const unknown = type === kUnknownEntityType || type === kUnknownObjectType;
  if (!unknown && lib.dwg_object_get_supertype(obj) !== kSupertypeEntity) return;
  let name = lib.dwg_object_get_dxfname(obj);
  if (unknown || name.startsWith('UNKNOWN')) {
    const raw = lib.dwg_object_get_type(obj);
    const cls = raw >= kFirstClassType ? lib.dwg_get_class(data, raw - kFirstClassType) : null;
    if (cls && /^[A-Z][A-Z0-9_]*$/.test(cls.dxfname ?? '')) {
      if (cls.item_class_id !== kEntityClassId) return;
      name = cls.dxfname;
    } else {
      name = kUnknownKind;
    }
  }
  const kind = dxfKind(name);
  if (!kNotKinds.has(kind)) kinds.set(kind, (kinds.get(kind) ?? 0) + 1);
}

const hex = (value) => BigInt(value).toString(16).toUpperCase();

// Tables and arc dimensions draw through an anonymous block. R13 and R14 DXF
// have no such entities, and the DXF writer leaves them out: what the saving
// program writes in their place is a reference to that block.
function blockReferenceOf(lib, obj) {
  const name = lib.dwg_object_get_dxfname(obj);
  if (name !== 'ACAD_TABLE' && name !== 'ARC_DIMENSION') return null;
  const tio = lib.dwg_object_to_entity_tio(obj);
  const entity = lib.dwg_object_to_entity(obj);
  if (!tio || !entity) return null;
  const value = (field) => lib.dwg_dynapi_entity_value(tio, field);
  const block = value(name === 'ACAD_TABLE' ? 'block_header' : 'block');
  if (!block.success || !block.data) return null;
  const table = name === 'ACAD_TABLE';
  const at = table ? value('ins_pt').data : { x: 0, y: 0, z: 0 };
  const scale = table ? value('scale').data : { x: 1, y: 1, z: 1 };
  return {
    kind: name,
    handle: handleOf(lib, obj),
    block: hex(lib.dwg_ref_get_handle_absolute_ref(block.data)),
    layer: hex(lib.dwg_object_entity_get_layer_object_ref(entity).absolute_ref),
    paper: lib.dwg_dynapi_common_value(tio, 'entmode').data === 1,
    owned: lib.dwg_dynapi_common_value(tio, 'entmode').data !== 0,
    at: at ?? { x: 0, y: 0, z: 0 },
    scale: scale ?? { x: 1, y: 1, z: 1 },
    rotation: table ? (value('rotation').data ?? 0) : 0,
  };
}

// The name of the layer an entity lies on, from the first reader's tables.
function layerNameOf(lib, data, entity) {
  const ref = lib.dwg_object_entity_get_layer_object_ref(entity);
  const layer = ref && ref.absolute_ref ? lib.dwg_resolve_handle(data, BigInt(ref.absolute_ref)) : 0;
  const tio = layer ? lib.dwg_object_to_object_tio(layer) : 0;
  const name = tio ? lib.dwg_dynapi_entity_value(tio, 'name') : null;
  return name && name.success && name.data ? String(name.data) : '0';
}

// Dimensions and 3D faces of the drawing and its layouts, which the fallback
// reader does not read: what is needed to write them into its copy.
function fallbackEntityOf(lib, data, obj) {
  const name = dxfKind(lib.dwg_object_get_dxfname(obj));
  if (name !== 'DIMENSION' && name !== '3DFACE') return null;
  const tio = lib.dwg_object_to_entity_tio(obj);
  const entity = lib.dwg_object_to_entity(obj);
  if (!tio || !entity) return null;
  const mode = lib.dwg_dynapi_common_value(tio, 'entmode').data;
  if (mode !== 1 && mode !== 2) return null;  // inside a block
  const value = (field) => {
    const v = lib.dwg_dynapi_entity_value(tio, field);
    return v && v.success ? v.data : null;
  };
  const common = { kind: name, layer: layerNameOf(lib, data, entity), paper: mode === 1 };
  if (name === '3DFACE') {
    const corners = ['corner1', 'corner2', 'corner3', 'corner4'].map(value);
    if (corners.some((c) => !c)) return null;
    return { ...common, corners, invisible: value('invis_flags') ?? 0 };
  }
  const at = value('def_pt');
  if (!at) return null;
  // Points the dimension's block marks: the first one written as group 10.
  const marks = ['def_pt', 'xline1_pt', 'xline2_pt', 'feature_location_pt', 'leader_endpt',
                 'first_arc_pt', 'center_pt']
                    .map(value)
                    .filter((p) => p && typeof p.x === 'number');
  return { ...common, at, marks, flag: value('flag') ?? 0, text: value('text_midpt') };
}

// A TEXT's or MTEXT's insertion point and text, as the first reader reads it.
function textOf(lib, obj) {
  const name = lib.dwg_object_get_dxfname(obj);
  if (name !== 'TEXT' && name !== 'MTEXT') return null;
  const tio = lib.dwg_object_to_entity_tio(obj);
  if (!tio) return null;
  const at = lib.dwg_dynapi_entity_value(tio, 'ins_pt');
  const text = lib.dwg_dynapi_entity_value(tio, name === 'TEXT' ? 'text_value' : 'text');
  if (!at.success || !at.data || !text.success || typeof text.data !== 'string') return null;
  return { at: at.data, text: text.data };
}

// Text in DXF's own escapes: every character beyond ASCII as \U+XXXX, so
// that no code page is involved.
function escapedText(text) {
  let out = '';
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) out += ch;
    else if (code <= 0xFFFF) out += `\\U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
    else out += '?';
  }
  return out;
}

// The fallback reader garbles text beyond ASCII (it writes the degree sign
// as another character). Each TEXT and MTEXT of its copy that holds such a
// byte takes the first reader's text instead, found by its insertion point;
// returns the text and how many were put right and how many stay garbled.
function mendFallbackTexts(text, texts) {
  const lines = text.split('\n');
  const eol = lines[0].endsWith('\r') ? '\r' : '';
  const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
  let mended = 0;
  let garbled = 0;
  let record = '';
  let x = null;
  let y = null;
  let valueLines = [];  // indexes of the 1 and 3 value lines of this record
  const close = () => {
    if (record !== 'TEXT' && record !== 'MTEXT') return;
    if (!valueLines.some((i) => /[^\x00-\x7f]/.test(lines[i]))) return;
    const found = texts.filter((t) => x !== null && y !== null && near(t.at.x, x) && near(t.at.y, y));
    if (found.length !== 1) {
      garbled++;
      return;
    }
    const last = valueLines[valueLines.length - 1];
    for (const i of valueLines) lines[i] = null;
    lines[last] = `${escapedText(found[0].text)}${eol}`;
    lines[last - 1] = `  1${eol}`;
    mended++;
  };
  for (const [i, code, value] of pairsOf(lines)) {
    if (code === '0') {
      close();
      record = value;
      x = y = null;
      valueLines = [];
    } else if (code === '10') {
      x = Number(value);
    } else if (code === '20') {
      y = Number(value);
    } else if (code === '1' || code === '3') {
      valueLines.push(i + 1);
    }
  }
  close();
  // A value line set to null drops its pair (the code line before it too).
  const out = [];
  for (let i = 0; i < lines.length; i++) {
    if (i + 1 < lines.length && lines[i + 1] === null) {
      i++;
      continue;
    }
    out.push(lines[i]);
  }
  return { text: out.join('\n'), mended, garbled };
}

// Block name -> the POINTs of its definition, from a text DXF.
function blockPoints(lines) {
  const points = new Map();
  let section = '';
  let block = null;
  let record = '';
  let x = null;
  for (const [i, code, value] of pairsOf(lines)) {
    if (code === '0') {
      if (value === 'SECTION') section = (lines[i + 3] ?? '').trim();
      record = value;
      if (value === 'BLOCK') block = '';
      if (value === 'ENDBLK') block = null;
      x = null;
    } else if (section === 'BLOCKS' && record === 'BLOCK' && code === '2' && block === '') {
      block = value;
      points.set(block, []);
    } else if (block && record === 'POINT' && code === '10') {
      x = Number(value);
    } else if (block && record === 'POINT' && code === '20' && x !== null) {
      points.get(block).push([x, Number(value)]);
    }
  }
  return points;
}

// The anonymous block that shows a dimension: the one whose definition has
// points at most of the dimension's own points (its definition point, the
// ends of its extension lines ...). Null when none, or several tie.
function dimensionBlock(points, marks, used) {
  const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
  let found = null;
  let best = 0;
  let tie = false;
  for (const [name, list] of points) {
    if (!name.startsWith('*') || used.has(name)) continue;
    const score = marks.filter((m) => list.some((p) => near(p[0], m.x) && near(p[1], m.y))).length;
    if (score > best) {
      best = score;
      found = name;
      tie = false;
    } else if (score === best && score > 0) {
      tie = true;
    }
  }
  return best > 0 && !tie ? found : null;
}

// Writes the dimensions and 3D faces the fallback reader left out into its
// copy's ENTITIES section, from the first reader's reading of the file.
// Returns the text and how many it wrote per kind.
function addFromFirstReader(text, entities) {
  const placed = new Map();
  if (!entities.length) return { text, placed };
  const lines = text.split('\n');
  const eol = lines[0].endsWith('\r') ? '\r' : '';
  let end = -1;
  let section = '';
  for (const [i, code, value] of pairsOf(lines)) {
    if (code === '0' && value === 'SECTION') section = (lines[i + 3] ?? '').trim();
    else if (code === '0' && value === 'ENDSEC' && section === 'ENTITIES') end = i;
  }
  if (end < 0) return { text, placed };
  const points = blockPoints(lines);
  const used = new Set();
  const added = [];
  const pair = (code, value) => added.push(`${String(code).padStart(3)}${eol}`, `${value}${eol}`);
  const point = (code, p) => {
    pair(code, p.x);
    pair(code + 10, p.y);
    pair(code + 20, p.z ?? 0);
  };
  for (const e of entities) {
    let block = null;
    if (e.kind === 'DIMENSION') {
      block = dimensionBlock(points, e.marks, used);
      if (!block) continue;
      used.add(block);
    }
    pair(0, e.kind);
    pair(100, 'AcDbEntity');
    if (e.paper) pair(67, 1);
    pair(8, e.layer);
    if (e.kind === '3DFACE') {
      pair(100, 'AcDbFace');
      e.corners.forEach((c, k) => point(10 + k, c));
      if (e.invisible) pair(70, e.invisible);
    } else {
      pair(100, 'AcDbDimension');
      pair(2, block);
      point(10, e.at);
      if (e.text) point(11, e.text);
      pair(70, e.flag);
    }
    placed.set(e.kind, (placed.get(e.kind) ?? 0) + 1);
  }
  lines.splice(end, 0, ...added);
  return { text: lines.join('\n'), placed };
}

// A LEADER with a hook line ends in a short horizontal stroke into its text,
// one arrowhead size long. The DWG keeps the leader's points without the
// stroke's start, which the DXF writer therefore leaves out; the saving
// program writes it as the vertex before the last.
function leaderHookOf(lib, data, obj, version) {
  const tio = lib.dwg_object_to_entity_tio(obj);
  if (!tio) return null;
  const value = (field) => {
    const v = lib.dwg_dynapi_entity_value(tio, field);
    return v && v.success ? v.data : null;
  };
  const count = value('num_points');
  if (!(count >= 2)) return null;
  const points = value('points') ? lib.dwg_ptr_to_point3d_array(value('points'), count) : null;
  const direction = value('x_direction');
  const style = value('dimstyle');
  if (!points || points.length !== count || !direction || !style) return null;
  const styleObject = lib.dwg_resolve_handle(data, BigInt(lib.dwg_ref_get_handle_absolute_ref(style)));
  const styleTio = styleObject ? lib.dwg_object_to_object_tio(styleObject) : 0;
  if (!styleTio) return null;
  const size = lib.dwg_dynapi_entity_value(styleTio, 'DIMASZ').data;
  const scale = lib.dwg_dynapi_entity_value(styleTio, 'DIMSCALE').data || 1;
  if (!(size > 0)) return null;
  // The stroke runs into the annotation: its start lies on the side of the
  // last point away from the text. (The stored direction flag reads the
  // other way round in 2010 and later files than before.)
  const last = points[count - 1];
  const annotation = value('associated_annotation');
  const annotationRef = annotation ? lib.dwg_ref_get_handle_absolute_ref(annotation) : 0;
  const text = annotationRef ? lib.dwg_resolve_handle(data, BigInt(annotationRef)) : 0;
  const textTio = text ? lib.dwg_object_to_entity_tio(text) : 0;
  const textAt = textTio ? lib.dwg_dynapi_entity_value(textTio, 'ins_pt').data : null;
  if (!textAt) return null;
  const side = (textAt.x - last.x) * direction.x + (textAt.y - last.y) * direction.y;
  const length = size * scale * Math.sign(side);
  const at = value('hookline_on') && side !== 0
                 ? { x: last.x - length * direction.x, y: last.y - length * direction.y,
                     z: (last.z ?? 0) - length * (direction.z ?? 0) }
                 : null;
  // The annotation's size, which 2010 and later files keep only with the
  // MTEXT: the leader's own reads 0 there. In 2018 files the reader gives
  // the MTEXT's width and height the other way round (seen on one drawing,
  // so not guessed at): left as it is there.
  let box = null;
  if (version !== 'AC1032' && !value('box_width') && !value('box_height') &&
      lib.dwg_object_get_fixedtype(text) === kMTextType) {
    const width = lib.dwg_dynapi_entity_value(textTio, 'extents_width').data;
    const height = lib.dwg_dynapi_entity_value(textTio, 'extents_height').data;
    if (width > 0 && height > 0) box = { width, height };
  }
  if (!at && !box) return null;
  return { handle: handleOf(lib, obj), count, at, box };
}

// Puts each listed LEADER's hook vertex before its last vertex, where the
// copy has exactly the DWG's points, and its annotation's size where it has
// none; returns the text and how many hook vertices.
// A 2018 ATTRIB or ATTDEF ends in the part of its embedded text
// (subclass AcDbXrecord), whose 70 says single or multiple lines. Readers
// take the record's last 70 as the attribute's flags, where 1 means
// invisible: the writer's part hid every single-line attribute. Its 70s are
// dropped; the attribute's own flags come before it. Returns the text and
// how many were dropped.
function dropEmbeddedFlags(text, version) {
  if (version !== 'AC1032') return { text, dropped: 0 };
  const cuts = [];  // [start, end) of each dropped pair
  let attribute = false;
  let embedded = false;
  forEachPair(text, (code, start, end, codeStart) => {
    if (code === 0) {
      const record = text.slice(start, end).trim();
      attribute = record === 'ATTRIB' || record === 'ATTDEF';
      embedded = false;
    } else if (attribute && code === 100) {
      embedded = text.slice(start, end).trim() === 'AcDbXrecord';
    } else if (embedded && code === 70) {
      cuts.push([codeStart, Math.min(end + 1, text.length)]);
    }
  });
  if (!cuts.length) return { text, dropped: 0 };
  let out = '';
  let at = 0;
  for (const [start, end] of cuts) {
    out += text.slice(at, start);
    at = end;
  }
  return { text: out + text.slice(at), dropped: cuts.length };
}

function addLeaderHooks(text, hooks) {
  if (!hooks.size) return { text, added: 0 };
  const eol = text.includes('\r\n') ? '\r' : '';
  const edits = [];  // [start, end, replacement], in the text's order
  let added = 0;
  let leader = false;
  let hook = null;
  let count = null;  // [start, end] of the value of 76
  let height = null;
  let width = null;
  let lastVertex = -1;
  let vertices = 0;
  const close = () => {
    if (hook && hook.box && height && width) {
      edits.push([...height, `${hook.box.height}${eol}`], [...width, `${hook.box.width}${eol}`]);
    }
    if (hook && hook.at && vertices === hook.count && count && lastVertex >= 0) {
      edits.push([...count, `${hook.count + 1}${eol}`]);
      const pair = (code, value) => `${String(code).padStart(3)}${eol}\n${value}${eol}\n`;
      edits.push([lastVertex, lastVertex,
                  pair(10, hook.at.x) + pair(20, hook.at.y) + pair(30, hook.at.z)]);
      added++;
    }
    hook = null;
  };
  forEachPair(text, (code, start, end, codeStart) => {
    if (code === 0) {
      close();
      leader = text.slice(start, end).trim() === 'LEADER';
      count = height = width = null;
      lastVertex = -1;
      vertices = 0;
    } else if (!leader) {
      // nothing of other records
    } else if (code === 5) {
      hook = hooks.get(text.slice(start, end).trim().toUpperCase()) ?? null;
    } else if (code === 76) {
      count = [start, end];
    } else if (code === 40) {
      height = [start, end];
    } else if (code === 41) {
      width = [start, end];
    } else if (code === 10) {
      lastVertex = codeStart;
      vertices++;
    }
  });
  close();
  if (!edits.length) return { text, added };
  edits.sort((a, b) => a[0] - b[0]);
  let out = '';
  let at = 0;
  for (const [start, end, replacement] of edits) {
    out += text.slice(at, start) + replacement;
    at = end;
  }
  return { text: out + text.slice(at), added };
}

// Handle of each block record and of each layer to its name, from the tables
// and blocks of a text DXF the first reader wrote (it keeps the handles).
function namesByHandle(text) {
  const blocks = new Map();
  const layers = new Map();
  let record = '';
  let handle = '';
  let owner = '';
  forEachPair(text, (code, start, end) => {
    if (code === 0) {
      record = text.slice(start, end).trim();
      handle = owner = '';
    } else if (record !== 'BLOCK' && record !== 'LAYER') {
      // nothing of these
    } else if (code === 5) {
      handle = text.slice(start, end).trim().toUpperCase();
    } else if (code === 330 && !owner) {
      owner = text.slice(start, end).trim().toUpperCase();
    } else if (code === 2) {
      const name = text.slice(start, end).trim();
      if (record === 'BLOCK' && owner) blocks.set(owner, name);
      if (record === 'LAYER' && handle) layers.set(handle, name);
    }
  });
  return { blocks, layers };
}

// Puts the block references of tables and arc dimensions into the ENTITIES
// section of an R13 or R14 copy; returns the text and how many per kind.
function addBlockReferences(text, references, version) {
  const placed = new Map();
  if (version !== 'AC1012' && version !== 'AC1014') return { text, placed };
  const wanted = references.filter((r) => r.owned);
  if (!wanted.length) return { text, placed };
  const eol = text.includes('\r\n') ? '\r' : '';
  const names = namesByHandle(text);
  const present = new Set();
  let end = -1;
  let section = '';
  let sectionNameNext = false;
  forEachPair(text, (code, start, valueEnd, codeStart) => {
    if (code === 0) {
      const value = text.slice(start, valueEnd).trim();
      sectionNameNext = value === 'SECTION';
      if (value === 'ENDSEC' && section === 'ENTITIES') end = codeStart;
      if (value === 'ENDSEC') section = '';
    } else if (code === 2 && sectionNameNext) {
      section = text.slice(start, valueEnd).trim();
      sectionNameNext = false;
    } else if (code === 5 && section === 'ENTITIES') {
      present.add(text.slice(start, valueEnd).trim().toUpperCase());
    }
  });
  if (end < 0) return { text, placed };
  const added = [];
  const pair = (code, value) => added.push(`${String(code).padStart(3)}${eol}`, `${value}${eol}`);
  for (const r of wanted) {
    const block = names.blocks.get(r.block);
    if (!block || present.has(r.handle)) continue;
    pair(0, 'INSERT');
    pair(5, r.handle);
    pair(100, 'AcDbEntity');
    if (r.paper) pair(67, 1);
    pair(8, names.layers.get(r.layer) ?? '0');
    pair(100, 'AcDbBlockReference');
    pair(2, block);
    pair(10, r.at.x);
    pair(20, r.at.y);
    pair(30, r.at.z ?? 0);
    if (r.scale.x !== 1) pair(41, r.scale.x);
    if (r.scale.y !== 1) pair(42, r.scale.y);
    if ((r.scale.z ?? 1) !== 1) pair(43, r.scale.z);
    if (r.rotation) pair(50, (r.rotation * 180) / Math.PI);
    placed.set(r.kind, (placed.get(r.kind) ?? 0) + 1);
  }
  const insert = added.map((line) => `${line}\n`).join('');
  return { text: text.slice(0, end) + insert + text.slice(end), placed };
}

// The layers' on/off states and the bulge of each arc vertex of the old-style
// polylines, which the DXF writer leaves out.
// With forFallback, also what the fallback reader's copy needs from it.
function readExtras(lib, forFallback = false) {
  const read = lib.dwg_read_file('/in.dwg');
  if (read.error >= kFirstError) return null;
  const version = Buffer.from(lib.FS.readFile('/in.dwg').subarray(0, 6)).toString('latin1');
  const layers = [];
  const bulges = new Map();
  const kinds = new Map();
  const references = [];
  const hooks = new Map();  // LEADER handle -> its hook line's start, annotation size
  const entities = [];  // what the fallback reader leaves out, as first read
  const texts = [];  // every TEXT and MTEXT: the fallback reader garbles non-ASCII text
  const count = lib.dwg_get_num_objects(read.data);
  for (let i = 0; i < count; i++) {
    const obj = lib.dwg_get_object(read.data, i);
    if (!obj) continue;
    const type = lib.dwg_object_get_fixedtype(obj);
    countKind(lib, read.data, obj, type, kinds);
    if (type === kLayerType) {
      const layer = lib.dwg_object_to_object_tio(obj);
      if (!layer) continue;
      const off = lib.dwg_dynapi_entity_value(layer, 'off').data ? 1 : 0;
      layers.push(`${handleOf(lib, obj)} ${off}\n`);
    } else if (type === kVertex2dType) {
      const vertex = lib.dwg_object_to_entity_tio(obj);
      const bulge = vertex ? lib.dwg_dynapi_entity_value(vertex, 'bulge').data : 0;
      if (bulge) bulges.set(handleOf(lib, obj), bulge);
    } else if (type === kTableType || type === kArcDimensionType) {
      const ref = blockReferenceOf(lib, obj);
      if (ref) references.push(ref);
    } else if (type === kLeaderType) {
      const hook = leaderHookOf(lib, read.data, obj, version);
      if (hook) hooks.set(hook.handle, hook);
    }
    if (!forFallback) continue;
    if (type === k3dFaceType || isDimensionType(type)) {
      const entity = fallbackEntityOf(lib, read.data, obj);
      if (entity) entities.push(entity);
    } else if (type === kTextType || type === kMTextType) {
      const written = textOf(lib, obj);
      if (written) texts.push(written);
    }
  }
  return { layers: layers.join(''), bulges, kinds, references, hooks, entities, texts };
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

// The pairs of the reader's text: [line index, code, value]. A line that
// stands where a group code belongs but is none continues the value before
// it (the reader writes stray line breaks into some damaged texts), as the
// mending of the copy takes it.
function* pairsOf(lines) {
  for (let i = 0; i + 1 < lines.length;) {
    const code = lines[i].trim();
    if (!/^-?[0-9]+$/.test(code)) {
      i++;
      continue;
    }
    yield [i, code, lines[i + 1].replace(/\r$/, '').trim()];
    i += 2;
  }
}

// The group code on text[start, end): a number, or NaN when the line is none.
function codeOf(text, start, end) {
  let j = start;
  let code = 0;
  let digits = 0;
  let negative = false;
  while (j < end && text.charCodeAt(j) === 32) j++;
  if (j < end && text.charCodeAt(j) === 45) {
    negative = true;
    j++;
  }
  for (; j < end; j++, digits++) {
    const c = text.charCodeAt(j);
    if (c < 48 || c > 57) break;
    code = code * 10 + (c - 48);
  }
  for (; j < end; j++) {
    const c = text.charCodeAt(j);
    if (c !== 32 && c !== 9 && c !== 13) return NaN;
  }
  return digits ? (negative ? -code : code) : NaN;
}

// Calls visit(code, valueStart, valueEnd, codeStart) for each pair of the
// text, without splitting it; a line that stands where a group code belongs
// but is none continues the value before it (the reader writes stray line
// breaks into some damaged texts), as the mending of the copy takes it.
function forEachPair(text, visit) {
  const length = text.length;
  for (let pos = 0; pos < length;) {
    const codeEnd = text.indexOf('\n', pos);
    if (codeEnd < 0) break;
    const code = codeOf(text, pos, codeEnd);
    if (Number.isNaN(code)) {
      pos = codeEnd + 1;
      continue;
    }
    let valueEnd = text.indexOf('\n', codeEnd + 1);
    if (valueEnd < 0) valueEnd = length;
    visit(code, codeEnd + 1, valueEnd, pos);
    pos = valueEnd + 1;
  }
}

// Entities per kind in the BLOCKS and ENTITIES sections of a text DXF; a
// SPLINE without control points is not counted (for one defined by fit
// points the DWG keeps none and neither reader computes them, so nothing of
// it is drawn). Walks the text without splitting it: this runs on every copy.
function countDxfKinds(text) {
  const kinds = new Map();
  let section = '';
  let sectionNameNext = false;
  let spline = false;  // in a SPLINE that has no control point yet
  const close = () => {
    if (spline) kinds.set('SPLINE', kinds.get('SPLINE') - 1);
    spline = false;
  };
  forEachPair(text, (code, start, valueEnd) => {
    if (code === 10) {
      spline = false;
    } else if (code === 2 && sectionNameNext) {
      section = text.slice(start, valueEnd).trim();
      sectionNameNext = false;
    } else if (code === 0) {
      close();
      const value = text.slice(start, valueEnd).trim();
      sectionNameNext = value === 'SECTION';
      if (value === 'ENDSEC') {
        section = '';
      } else if ((section === 'BLOCKS' || section === 'ENTITIES') && !kNotKinds.has(value)) {
        kinds.set(value, (kinds.get(value) ?? 0) + 1);
        spline = value === 'SPLINE';
      }
    }
  });
  close();
  return kinds;
}

// What the DWG holds and the copy lacks, kind by kind: "KIND COUNT, ...".
function lossesOf(dwgKinds, text, placed) {
  const copied = countDxfKinds(text);
  for (const [kind, count] of placed) copied.set(kind, (copied.get(kind) ?? 0) + count);
  const lost = [];
  for (const [kind, count] of [...dwgKinds].sort()) {
    const missing = count - (copied.get(kind) ?? 0);
    if (missing > 0) lost.push(`${kind} ${missing}`);
  }
  return lost.join(', ');
}

// The loss comment goes first, so that a reader finds it in the first line.
function withLossComment(text, losses) {
  if (!losses) return text;
  const eol = text.includes('\r\n') ? '\r\n' : '\n';
  return `999${eol}${kLossPrefix}${losses}${eol}${text}`;
}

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
  const partly = read ? '' : ' (without its non-graphic objects)';
  return { text, note: `read by the fallback reader libdxfrw${partly}: ${why}` };
}

// LibreDWG's reading of the file alone, in a fresh module: after a crash of
// its DXF writer the reading itself may still succeed and say what the
// drawing holds. Null when it fails too.
async function readWithFreshModule(data) {
  try {
    const lib = await createModule({ print: () => {}, printErr: () => {} });
    lib.FS.writeFile('/in.dwg', data);
    return readExtras(lib, true);
  } catch (e) {
    return null;
  }
}

// Keep the library's own chatter off the terminal but remember its last complaint.
let lastError = '';
const data = readFileSync(inPath);
let why = '';
let text = '';
let extras = null;
let placed = new Map();  // entities written in another form, by kind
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
    extras = readExtras(lib);
    if (!extras) fail(1, 'cannot read the layers of the DWG');
    text = addBulges(Buffer.from(lib.FS.readFile('/out.dxf')).toString('latin1'), extras.bulges);
    ({ text, placed } = addBlockReferences(text, extras.references,
                                           data.subarray(0, 6).toString('latin1')));
    text = addLeaderHooks(text, extras.hooks).text;
    text = dropEmbeddedFlags(text, data.subarray(0, 6).toString('latin1')).text;
  }
} catch (e) {
  why = `LibreDWG crashed (${e && e.message ? e.message : e})${lastError ? ': ' + lastError : ''}`;
}
let note = '';
if (why) {
  ({ text, note } = await convertWithFallback(data, why));
  extras = await readWithFreshModule(data);
  if (!extras) {
    note += '; what else the drawing holds is not known';
  } else {
    // These are of their own kinds in the copy: counted there as copied.
    const added = addFromFirstReader(text, extras.entities);
    text = added.text;
    const taken = [...added.placed].map(([kind, count]) => `${kind} ${count}`).join(', ');
    if (taken) note += `; LibreDWG read ${taken} of it, libdxfrw the rest`;
    const texts = mendFallbackTexts(text, extras.texts);
    text = texts.text;
    if (texts.mended) note += `; LibreDWG gave ${texts.mended} text(s) libdxfrw garbles`;
    if (texts.garbled) note += `; ${texts.garbled} text(s) beyond ASCII may be garbled`;
  }
}
const losses = extras ? lossesOf(extras.kinds, text, placed) : '';
writeFileSync(outPath, Buffer.from(withLossComment(text, losses), 'latin1'));
// The fallback reader writes true layer colours itself: nothing to put back.
if (layersPath) writeFileSync(layersPath, why ? '' : extras.layers);
if (why) {
  process.stderr.write(`dwg2dxf: ${note}\n`);
  process.exit(kWrittenByFallback);
}
