// Compares a DWG's converted copy with the text DXF the same program saved of
// the same drawing, entity by entity: both keep the drawing's handles, so
// every entity of the blocks and of the drawing is paired by its handle.
// Lists, per entity kind, what the copy lacks, what it has that the twin has
// not, and which entities differ (with the first groups that differ).
// Usage: node twin_diff.mjs [--tolerance T] [--all] COPY.dxf TWIN.dxf
// Exit status: 0 no difference, 1 differences, 2 bad usage or unreadable file.
import { readFileSync } from 'node:fs';

const args = process.argv.slice(2);
let tolerance = 1e-6;
let listAll = false;
const files = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--tolerance' && i + 1 < args.length) tolerance = Number(args[++i]);
  else if (args[i] === '--all') listAll = true;
  else files.push(args[i]);
}
if (files.length !== 2 || !(tolerance >= 0)) {
  process.stderr.write('usage: twin_diff.mjs [--tolerance T] [--all] COPY.dxf TWIN.dxf\n');
  process.exit(2);
}

// Groups that say where an entity is kept or how the file is laid out, not
// what it draws: owners, reactors, subclass markers, extension data.
function ignoredCode(code) {
  return code === 5 || code === 330 || code === 360 || code === 100 || code === 102 ||
         code === 1001 || (code >= 1000 && code <= 1071) || code === 347 || code === 348 ||
         code === 390 || code === 340 || code === 350 || code === 67 || code === 410 ||
         code === 160 || code === 92 || code === 310;
}

function isNumberCode(code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
         (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
         (code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
         (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
         (code >= 400 && code <= 409) || (code >= 420 && code <= 459);
}

// Entities of the BLOCKS and ENTITIES sections: {kind, handle, block, groups}.
function readEntities(path) {
  let text;
  try {
    text = readFileSync(path).toString('latin1');
  } catch (e) {
    process.stderr.write(`twin_diff: cannot read ${path}: ${e.message}\n`);
    process.exit(2);
  }
  const lines = text.split(/\r?\n/);
  const entities = [];
  let section = '';
  let block = '';
  let current = null;
  let anonymous = 0;
  for (let i = 0; i + 1 < lines.length; i += 2) {
    const code = Number(lines[i].trim());
    const value = lines[i + 1].trim();
    if (code === 0) {
      current = null;
      if (value === 'SECTION' || value === 'ENDSEC' || value === 'EOF') {
        if (value !== 'SECTION') section = '';
        else if (i + 3 < lines.length) section = lines[i + 3].trim();
        continue;
      }
      if (section !== 'BLOCKS' && section !== 'ENTITIES') continue;
      if (value === 'BLOCK' || value === 'ENDBLK') {
        if (value === 'BLOCK') {
          // The block's name follows as group 2.
          for (let j = i + 2; j + 1 < lines.length && lines[j].trim() !== '0'; j += 2) {
            if (lines[j].trim() === '2') {
              block = lines[j + 1].trim();
              break;
            }
          }
        } else {
          block = '';
        }
        continue;
      }
      current = {kind: value, handle: `#${++anonymous}`, block: section === 'ENTITIES' ? '' : block,
                 groups: []};
      entities.push(current);
      continue;
    }
    if (!current) continue;
    if (code === 5) current.handle = value.toUpperCase();
    else if (!ignoredCode(code)) current.groups.push([code, value]);
  }
  return entities;
}

// VERTEX, ATTRIB and SEQEND belong to the entity before them: compare them as
// part of it, so that a lost vertex shows on its polyline.
function fold(entities) {
  const out = [];
  for (const e of entities) {
    if ((e.kind === 'VERTEX' || e.kind === 'SEQEND' || e.kind === 'ATTRIB') && out.length) {
      const owner = out[out.length - 1];
      owner.groups.push([0, e.kind], ...e.groups);
      owner.parts = (owner.parts ?? 0) + 1;
    } else {
      out.push(e);
    }
  }
  return out;
}

function sameValue(code, a, b) {
  if (a === b) return true;
  if (!isNumberCode(code)) return false;
  const x = Number(a);
  const y = Number(b);
  return Number.isFinite(x) && Number.isFinite(y) && Math.abs(x - y) <= tolerance;
}

// Groups that decide what an entity draws: its texts and block names,
// coordinates, sizes and angles, flags and counts. Colours, styles and the
// like are left to the loader's own tests.
function drawingCode(code) {
  return (code >= 1 && code <= 3) || (code >= 10 && code <= 59) || (code >= 70 && code <= 78) ||
         code === 90 || code === 91 || code === 93 || code === 0;
}

// Values per group code, in order; the two writers order the groups
// differently and leave out different defaults, so codes are compared one by
// one and a code that only one side has counts only where its value is not 0.
function byCode(groups) {
  const map = new Map();
  for (const [code, value] of groups) {
    if (!drawingCode(code)) continue;
    if (!map.has(code)) map.set(code, []);
    map.get(code).push(value);
  }
  return map;
}

// The first places where the two entities differ, described briefly.
function differences(a, b) {
  const x = byCode(a);
  const y = byCode(b);
  const found = [];
  const show = (v) => (v === undefined ? 'none' : v.slice(0, 40));
  for (const code of [...new Set([...x.keys(), ...y.keys()])].sort((p, q) => p - q)) {
    const u = x.get(code) ?? [];
    const v = y.get(code) ?? [];
    const zero = (list) => list.every((s) => isNumberCode(code) && Number(s) === 0);
    if ((!u.length && zero(v)) || (!v.length && zero(u))) continue;
    for (let i = 0; i < Math.max(u.length, v.length); i++) {
      if (i < u.length && i < v.length && sameValue(code, u[i], v[i])) continue;
      const count = u.length !== v.length ? ` (${u.length} vs ${v.length})` : '';
      found.push(`${code}: copy ${show(u[i])} twin ${show(v[i])}${count}`);
      break;
    }
    if (found.length >= 3) break;
  }
  return found;
}

const copy = fold(readEntities(files[0]));
const twin = fold(readEntities(files[1]));
const byHandle = (list) => new Map(list.filter((e) => !e.handle.startsWith('#'))
                                       .map((e) => [e.handle, e]));
const copyByHandle = byHandle(copy);
const twinByHandle = byHandle(twin);

const kinds = new Map();  // kind -> {copy, twin, missing: [], extra: [], changed: []}
function kindEntry(kind) {
  if (!kinds.has(kind)) kinds.set(kind, {copy: 0, twin: 0, missing: [], extra: [], changed: []});
  return kinds.get(kind);
}
const where = (e) => (e.block ? `${e.handle} in ${e.block}` : e.handle);
for (const e of copy) kindEntry(e.kind).copy++;
for (const e of twin) {
  const entry = kindEntry(e.kind);
  entry.twin++;
  const other = copyByHandle.get(e.handle);
  if (!other) {
    entry.missing.push(where(e));
  } else if (other.kind !== e.kind) {
    entry.changed.push(`${where(e)}: copy has ${other.kind}`);
  } else {
    const d = differences(other.groups, e.groups);
    if (d.length) entry.changed.push(`${where(e)}: ${d.join('; ')}`);
  }
}
for (const e of copy) {
  if (!twinByHandle.has(e.handle)) kindEntry(e.kind).extra.push(where(e));
}

let differ = false;
const limit = listAll ? Infinity : 8;
const list = (items) => items.slice(0, limit).join(', ') +
                        (items.length > limit ? `, ... (${items.length - limit} more)` : '');
for (const [kind, e] of [...kinds].sort()) {
  if (!e.missing.length && !e.extra.length && !e.changed.length) continue;
  differ = true;
  process.stdout.write(`${kind}: copy ${e.copy}, twin ${e.twin}\n`);
  if (e.missing.length) process.stdout.write(`  missing ${e.missing.length}: ${list(e.missing)}\n`);
  if (e.extra.length) process.stdout.write(`  extra ${e.extra.length}: ${list(e.extra)}\n`);
  for (const c of e.changed.slice(0, limit)) process.stdout.write(`  changed ${c}\n`);
  if (e.changed.length > limit) {
    process.stdout.write(`  changed ... (${e.changed.length - limit} more)\n`);
  }
}
process.exit(differ ? 1 : 0);
