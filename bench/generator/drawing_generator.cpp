/*
 * Streams a complete DXF file through one DxfTextWriter: header, tables and blocks first, then the
 * entities supplied by a callback, then the objects and the end mark. Plain drawings and revisions
 * share that frame and differ only in the callback. Both ask MakeEntity for stream 0 with the same
 * recipe, which is why an untouched entity comes out identical in the two files and no drawing is
 * ever held in memory. The file forms wrap the stream forms and turn stream failures into a false
 * result.
 */
#include "bench/generator/drawing_generator.h"

#include <cmath>
#include <fstream>

#include "bench/generator/dxf_text_writer.h"
#include "bench/generator/entity_maker.h"

namespace selvane::gen {
namespace {

// Handles: tables and blocks low, entity i at kEntityHandles + i (a revision
// keeps the handles of the entities it keeps), added entities after them.
constexpr std::uint64_t kModelSpace = 0x1F;
// Blocks counts up from here: four handles for the two spaces, then nine per block (BLOCK, seven
// entities, ENDBLK). The default 16 blocks end at 0x193, far below kEntityHandles.
constexpr std::uint64_t kBlockHandles = 0x100;
constexpr std::uint64_t kEntityHandles = 0x100000;
// Combined with the revision seed to name the stream of added entities. It keeps them off stream
// 0, where they would repeat the originals, as long as the seed is not this same value.
constexpr std::uint64_t kAddedStream = 0xADDED;

// Tables writes the count 4 and picks a layer's linetype with i % 4, so both must change with this
// list.
constexpr const char* kLinetypes[] = {"CONTINUOUS", "HIDDEN", "CENTER", "DASHED"};

// The extents are the recipe's nominal square and not measured bounds, because the header goes out
// before the first entity is made. Geometry near the border may reach a little outside it.
void Header(DxfTextWriter& w, const DrawingRecipe& recipe) {
    w.Text(0, "SECTION");
    w.Text(2, "HEADER");
    w.Text(9, "$ACADVER");
    w.Text(1, "AC1027");
    w.Text(9, "$DWGCODEPAGE");
    w.Text(3, "ANSI_932");
    w.Text(9, "$INSUNITS");
    w.Int(70, 4);
    w.Text(9, "$EXTMIN");
    w.Real(10, 0);
    w.Real(20, 0);
    w.Real(30, 0);
    w.Text(9, "$EXTMAX");
    w.Real(10, recipe.extent);
    w.Real(20, recipe.extent);
    w.Real(30, 0);
    w.Text(0, "ENDSEC");
}

void Tables(DxfTextWriter& w, const DrawingRecipe& recipe) {
    w.Text(0, "SECTION");
    w.Text(2, "TABLES");
    w.Text(0, "TABLE");
    w.Text(2, "LTYPE");
    w.Handle(5, 5);
    w.Int(70, 4);
    // Linetypes take 0x40 to 0x43 and layers start at 0x60, which leaves room for 160 layers
    // before kBlockHandles.
    std::uint64_t handle = 0x40;
    for (const char* name : kLinetypes) {
        w.Text(0, "LTYPE");
        w.Handle(5, handle++);
        w.Text(100, "AcDbSymbolTableRecord");
        w.Text(100, "AcDbLinetypeTableRecord");
        w.Text(2, name);
        w.Int(70, 0);
        w.Text(3, name);
        w.Int(72, 65);
        // No dash elements and a pattern length of zero: the linetypes differ in name only and
        // describe no dashes.
        w.Int(73, 0);
        w.Real(40, 0);
    }
    w.Text(0, "ENDTAB");
    w.Text(0, "TABLE");
    w.Text(2, "LAYER");
    w.Handle(5, 2);
    w.Int(70, recipe.layers);
    for (int i = 0; i < recipe.layers; ++i) {
        w.Text(0, "LAYER");
        w.Handle(5, 0x60 + static_cast<std::uint64_t>(i));
        w.Text(100, "AcDbSymbolTableRecord");
        w.Text(100, "AcDbLayerTableRecord");
        w.Text(2, LayerName(i));
        // With the default 24 layers these are layers 10 and 21.
        w.Int(70, i % 11 == 10 ? 1 : 0);                     // a few frozen layers
        // DXF marks a layer as off by a negative colour. Layer 12 gets 1 + 12 % 7 = 6, written as
        // -6.
        w.Int(62, i % 13 == 12 ? -(1 + i % 7) : 1 + i % 7);  // and a few off
        w.Text(6, kLinetypes[i % 4]);
    }
    w.Text(0, "ENDTAB");
    w.Text(0, "ENDSEC");
}

void EntityStart(DxfTextWriter& w, const char* name, std::uint64_t handle, std::uint64_t owner,
                 const std::string& layer, int color) {
    w.Text(0, name);
    w.Handle(5, handle);
    w.Handle(330, owner);
    w.Text(100, "AcDbEntity");
    w.Text(8, layer);
    // Colour 0 leaves the pair out, which DXF readers take as BYLAYER.
    if (color != 0) w.Int(62, color);
}

// DXF keeps the coordinates of a point ten codes apart: code 11 gives 11, 21 and 31. The drawings
// are flat, so z is 0.
void Point(DxfTextWriter& w, int code, double x, double y) {
    w.Real(code, x);
    w.Real(code + 10, y);
    w.Real(code + 20, 0);
}

// The one place where a GenEntity becomes text, for block contents and the ENTITIES section alike.
// Only the fields of the entity's kind are written; leftovers from another kind do no harm, and
// Blocks relies on that when it reuses one object.
void Entity(DxfTextWriter& w, const GenEntity& e, std::uint64_t handle, std::uint64_t owner) {
    using K = GenEntity::Kind;
    const std::string layer = LayerName(e.layer);
    switch (e.kind) {
        case K::Line:
            EntityStart(w, "LINE", handle, owner, layer, e.color);
            w.Text(100, "AcDbLine");
            Point(w, 10, e.x, e.y);
            Point(w, 11, e.x1, e.y1);
            return;
        case K::Circle:
            EntityStart(w, "CIRCLE", handle, owner, layer, e.color);
            w.Text(100, "AcDbCircle");
            Point(w, 10, e.x, e.y);
            w.Real(40, e.radius);
            return;
        case K::Arc:
            EntityStart(w, "ARC", handle, owner, layer, e.color);
            // An arc carries two subclass markers: centre and radius belong to the circle part,
            // the angles in degrees to the arc part.
            w.Text(100, "AcDbCircle");
            Point(w, 10, e.x, e.y);
            w.Real(40, e.radius);
            w.Text(100, "AcDbArc");
            w.Real(50, e.start);
            w.Real(51, e.end);
            return;
        case K::LwPolyline:
            EntityStart(w, "LWPOLYLINE", handle, owner, layer, e.color);
            w.Text(100, "AcDbPolyline");
            w.Int(90, e.vertexCount);
            w.Int(70, e.closed ? 1 : 0);
            w.Real(43, 0);
            for (int i = 0; i < e.vertexCount; ++i) {
                const GenVertex& v = e.vertices[static_cast<std::size_t>(i)];
                w.Real(10, v.x);
                w.Real(20, v.y);
                // A bulge belongs to the vertex written just before it and bends the segment that
                // starts there. Left out, it counts as 0, a straight segment.
                if (v.bulge != 0) w.Real(42, v.bulge);
            }
            return;
        case K::Text:
            EntityStart(w, "TEXT", handle, owner, layer, e.color);
            w.Text(100, "AcDbText");
            Point(w, 10, e.x, e.y);
            w.Real(40, e.height);
            w.Text(1, e.text);
            if (e.rotation != 0) w.Real(50, e.rotation);
            // TEXT has its AcDbText marker twice in DXF; the second opens the vertical alignment
            // part, which stays empty here.
            w.Text(100, "AcDbText");
            return;
        case K::MText:
            EntityStart(w, "MTEXT", handle, owner, layer, e.color);
            w.Text(100, "AcDbMText");
            Point(w, 10, e.x, e.y);
            w.Real(40, e.height);
            w.Real(41, 60);
            w.Int(71, 1);
            w.Int(72, 5);
            w.Text(1, e.text);
            w.Int(73, 1);
            w.Real(44, 1);
            return;
        case K::Insert:
            EntityStart(w, "INSERT", handle, owner, layer, e.color);
            w.Text(100, "AcDbBlockReference");
            w.Text(2, BlockName(e.block));
            Point(w, 10, e.x, e.y);
            // A missing scale reads as 1, so only scaled references carry the three factors.
            if (e.scale != 1) {
                w.Real(41, e.scale);
                w.Real(42, e.scale);
                w.Real(43, e.scale);
            }
            if (e.rotation != 0) w.Real(50, e.rotation);
            return;
    }
}

// A symbol: an outline, a circle, an arc and a label, different per block.
void Blocks(DxfTextWriter& w, const DrawingRecipe& recipe) {
    w.Text(0, "SECTION");
    w.Text(2, "BLOCKS");
    std::uint64_t handle = kBlockHandles;
    for (const char* name : {"*Model_Space", "*Paper_Space"}) {
        w.Text(0, "BLOCK");
        w.Handle(5, handle++);
        w.Text(100, "AcDbEntity");
        w.Text(8, "0");
        w.Text(100, "AcDbBlockBegin");
        w.Text(2, name);
        w.Int(70, 0);
        Point(w, 10, 0, 0);
        w.Text(3, name);
        w.Text(0, "ENDBLK");
        w.Handle(5, handle++);
        w.Text(100, "AcDbEntity");
        w.Text(8, "0");
        w.Text(100, "AcDbBlockEnd");
    }
    for (int b = 0; b < recipe.blocks; ++b) {
        const std::string name = BlockName(b);
        // Taken before handle moves on, so it equals the handle written for this BLOCK, and the
        // entities inside name it as their owner.
        const std::uint64_t owner = handle;
        w.Text(0, "BLOCK");
        w.Handle(5, handle++);
        w.Text(100, "AcDbEntity");
        w.Text(8, "0");
        w.Text(100, "AcDbBlockBegin");
        w.Text(2, name);
        w.Int(70, 0);
        Point(w, 10, 0, 0);
        w.Text(3, name);
        const double size = 2 + b % 5;
        // One object serves the seven entities, so values carry over from step to step: the arc
        // keeps the circle's centre and colour, and the text has to set the colour back to 0. For
        // b = 4 the square is 6 wide, the circle has its centre at (3, 3), radius 2 and colour 5,
        // and the arc has radius 1.5 and runs from 0 to 130 degrees.
        GenEntity e;
        e.kind = GenEntity::Kind::Line;
        const double corners[5][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            e.x = corners[i][0];
            e.y = corners[i][1];
            e.x1 = corners[i + 1][0];
            e.y1 = corners[i + 1][1];
            Entity(w, e, handle++, owner);
        }
        e.kind = GenEntity::Kind::Circle;
        e.x = e.y = size / 2;
        e.radius = size / 3;
        e.color = b % 3 == 0 ? 0 : 1 + b % 7;  // BYBLOCK or a colour of its own
        Entity(w, e, handle++, owner);
        e.kind = GenEntity::Kind::Arc;
        e.radius = size / 4;
        e.start = 0;
        e.end = 90 + 10.0 * b;
        Entity(w, e, handle++, owner);
        e.kind = GenEntity::Kind::Text;
        e.color = 0;
        e.layer = b % (recipe.layers > 0 ? recipe.layers : 1);
        e.x = 0;
        e.y = -1;
        e.height = 1;
        e.text = name;
        Entity(w, e, handle++, owner);
        w.Text(0, "ENDBLK");
        w.Handle(5, handle++);
        w.Text(100, "AcDbEntity");
        w.Text(8, "0");
        w.Text(100, "AcDbBlockEnd");
    }
    w.Text(0, "ENDSEC");
}

void Objects(DxfTextWriter& w) {
    w.Text(0, "SECTION");
    w.Text(2, "OBJECTS");
    w.Text(0, "DICTIONARY");
    w.Handle(5, 0xC);
    // Owner 0 marks the root dictionary, which has no parent.
    w.Handle(330, 0);
    w.Text(100, "AcDbDictionary");
    w.Int(281, 1);
    w.Text(0, "ENDSEC");
    w.Text(0, "EOF");
}

// The writer lives only inside this function. Its destructor hands the last buffered text to out
// on return, so a caller may check the stream only afterwards, as ToFile does.
template <class Body>
void Drawing(const DrawingRecipe& recipe, std::ostream& out, Body&& entities) {
    DxfTextWriter w(out, recipe.crlf);
    Header(w, recipe);
    Tables(w, recipe);
    Blocks(w, recipe);
    w.Text(0, "SECTION");
    w.Text(2, "ENTITIES");
    entities(w);
    w.Text(0, "ENDSEC");
    Objects(w);
}

template <class Write>
bool ToFile(const std::string& path, std::string* error, Write&& write) {
    // Binary mode keeps the line ends as the writer made them; text mode could turn LF into CR LF
    // on some platforms.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error != nullptr) *error = "cannot create " + path;
        return false;
    }
    write(out);
    // The stream buffers too, so a full disk may show only at this flush. Without it the check
    // below could report success too early. After a failure the partly written file stays behind.
    out.flush();
    if (!out) {
        if (error != nullptr) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

void WriteDrawing(const DrawingRecipe& recipe, std::ostream& out) {
    Drawing(recipe, out, [&](DxfTextWriter& w) {
        for (std::size_t i = 0; i < recipe.entities; ++i) {
            Entity(w, MakeEntity(recipe, 0, i), kEntityHandles + i, kModelSpace);
        }
    });
}

RevisionStats WriteRevision(const DrawingRecipe& recipe, const RevisionRecipe& revision,
                            std::ostream& out) {
    RevisionStats stats;
    Drawing(recipe, out, [&](DxfTextWriter& w) {
        // Added entities are numbered after the last original: with 10000 entities the first one
        // gets 0x102710.
        std::uint64_t nextHandle = kEntityHandles + recipe.entities;
        for (std::size_t i = 0; i < recipe.entities; ++i) {
            GenEntity e = MakeEntity(recipe, 0, i);
            const std::uint64_t handle = kEntityHandles + i;
            // A generator per index makes the choice for entity i independent of its neighbours.
            // With the same seed, a larger fraction touches the same entities and some more, since
            // the first draw stays the same.
            Random r(revision.seed, 1, i);
            // Unit() stays below 1, so a fraction of 0 touches nothing and 1 touches every entity.
            if (r.Unit() >= revision.fraction) {
                Entity(w, e, handle, kModelSpace);
                continue;
            }
            const bool isText = e.kind == GenEntity::Kind::Text || e.kind == GenEntity::Kind::MText;
            switch (r.Below(4)) {
                case 1:
                    ++stats.removed;
                    // Continues the for loop, not the switch, and so skips the write at the
                    // bottom. The removed entity's handle is not given to another one.
                    continue;
                case 2:
                    Entity(w, e, handle, kModelSpace);
                    Entity(w, MakeEntity(recipe, kAddedStream ^ revision.seed, i), nextHandle++,
                           kModelSpace);
                    ++stats.added;
                    stats.entities += 2;
                    continue;
                case 3:
                    if (isText) {
                        e.text = OtherText(e.text, r);
                        ++stats.retexted;
                        break;
                    }
                    // An entity without text is moved instead, so such entities move in two of the
                    // four cases and texts in one.
                    [[fallthrough]];
                default: {
                    // The direction is random but the distance is exactly revision.shift, up to
                    // rounding.
                    const double angle = r.Range(0, 2 * M_PI);
                    e.Shift(revision.shift * std::cos(angle), revision.shift * std::sin(angle));
                    ++stats.moved;
                    break;
                }
            }
            Entity(w, e, handle, kModelSpace);
            ++stats.entities;
        }
        // Kept entities that were not touched.
        stats.entities += recipe.entities - stats.touched();
    });
    return stats;
}

bool WriteDrawingFile(const DrawingRecipe& recipe, const std::string& path, std::string* error) {
    return ToFile(path, error, [&](std::ostream& out) { WriteDrawing(recipe, out); });
}

bool WriteRevisionFile(const DrawingRecipe& recipe, const RevisionRecipe& revision,
                       const std::string& path, RevisionStats* stats, std::string* error) {
    return ToFile(path, error, [&](std::ostream& out) {
        const RevisionStats s = WriteRevision(recipe, revision, out);
        // Filled in before ToFile's last check, so stats may be set although the call returns
        // false; they count only when it returns true.
        if (stats != nullptr) *stats = s;
    });
}

}  // namespace selvane::gen
