#include "dxf/entity_reader.h"

#include <bit>
#include <exception>
#include <type_traits>

#include "dxf/scope_kinds.h"
#include "model/common_attributes.h"
#include "model/layers.h"

namespace selvane {
namespace {

using K = EntityKind;

// A kind whose rules do not depend on the row.
template <auto kMake>
struct FixedRules {
    template <class R>
    static const KindRules<R>& Of(const R&) {
        static const KindRules<R> rules = kMake();
        return rules;
    }
};

struct TextOrAttribRules {
    static const KindRules<TTextBlk>& Of(const TTextBlk& row) {
        static const KindRules<TTextBlk> text = TextRules();
        static const KindRules<TTextBlk> attrib = AttribRules();
        return row.atflag ? attrib : text;
    }
};

struct ImageOrUnderlayRules {
    static const KindRules<TFrameBlk>& Of(const TFrameBlk& row) {
        static const KindRules<TFrameBlk> image = ImageRules();
        static const KindRules<TFrameBlk> underlay = UnderlayRules();
        return row.underlay ? underlay : image;
    }
};

// Per kind, from its row of SELVANE_ENTITY_KINDS: its record, its model
// table, its block-set table (nullptr: skipped inside block definitions) and
// its rules.
template <K kind>
struct Traits;

#define SELVANE_KIND_TRAITS(KIND, RECORD, MODEL, BLOCK, RULES)                              \
    template <>                                                                             \
    struct Traits<K::KIND> {                                                                \
        using Record = RECORD;                                                              \
        static constexpr auto kModel = MODEL;                                               \
        static constexpr auto kBlock = BLOCK;                                               \
        static const KindRules<RECORD>& Rules(const RECORD& row) { return RULES::Of(row); } \
    };
SELVANE_ENTITY_KINDS(SELVANE_KIND_TRAITS)
#undef SELVANE_KIND_TRAITS

// INSERT and ACAD_TABLE: references, which inside a block belong to its row.
template <K kind>
constexpr bool kReference = kind == K::Insert || kind == K::Table;

template <K kind>
constexpr bool kSkippedInBlocks = !kReference<kind> && Traits<kind>::kBlock == nullptr;

// Kinds of the compared set that the block pass places only when every
// visible kind is compared: in the compared scope they stay left out inside
// blocks, as that scope has always shown them.
template <K kind>
constexpr bool kBlockContentOfAllKinds =
    kind == K::Face || kind == K::Leader || kind == K::Spline || kind == K::Dimension;

// The kinds whose rows are texts (the TEXT defaults, dropped when empty).
template <K kind>
constexpr bool kTextRow = std::is_same_v<typename Traits<kind>::Record, TTextBlk>;

template <class F>
void VisitKind(K kind, F&& f) {
    switch (kind) {
#define SELVANE_VISIT_KIND(KIND, ...) \
    case K::KIND:                     \
        return f(std::integral_constant<K, K::KIND>{});
        SELVANE_ENTITY_KINDS(SELVANE_VISIT_KIND)
#undef SELVANE_VISIT_KIND
    }
}

// Defaults of a starting entity beyond the zeroed row.
template <class R>
void LayerDefaults(R& row) {
    row.layer = "0";
    row.ltype = "BYLAYER";
    row.color = 256;
}

template <K kind, class R>
void SetDefaults(R& row) {
    if constexpr (kTextRow<kind>) {
        // A fresh row, so zero and empty are already there. A text without
        // group 8 lies on layer "0" like every other entity.
        row.layer = "0";
        row.color = 256;
        row.code41 = 1;
        row.code44 = 1;
        row.code210 = kDefaultExtrusion;
    } else {
        LayerDefaults(row);
        if constexpr (kReference<kind> || kind == K::Frame) row.scale = TAcadPoint{1, 1, 1};
        if constexpr (kind == K::Face) row.count = 3;
        if constexpr (requires { row.code210; }) {
            if constexpr (kind != K::Spline) row.code210 = kDefaultExtrusion;
        }
    }
}

bool LeaderKeepsOpen(int code) {
    return code == 6 || code == 8 || code == 41 || code == 60 || code == 76;
}

}  // namespace

template <K kind>
auto& EntityReader::Row(const Open& o) {
    using R = typename Traits<kind>::Record;
    if constexpr (kReference<kind>) {
        if (o.inBlock) return model_.BlockTable[o.blockRow].InsertAry[o.insert];
    }
    return *static_cast<R*>(o.row);
}

StagingTable<TLwpVer>& EntityReader::Vertices(bool inBlock) {
    return inBlock ? staged_.Of<&DrawingModel::BlockLwVertices>()
                   : staged_.Of<&DrawingModel::ModelLwVertices>();
}

void EntityReader::SetOpen(K kind, bool open) {
    const auto k = static_cast<unsigned>(kind);
    open_[k].open = open;
    if (open) {
        openMask_ |= 1u << k;
    } else {
        openMask_ &= ~(1u << k);
    }
}

template <class R>
void EntityReader::ApplyColourRule(R& row, bool inBlock) {
    if constexpr (requires { row.written.code62 = row.color; }) row.written.code62 = row.color;
    if (row.color == 256) row.color = layerColours_.Colour(row.layer);
    // Inside a block, layer 0 and BYBLOCK entities take their layer's colour.
    if (inBlock && (row.layer == "0" || row.color == 0))
        row.color = layerColours_.Colour(row.layer);
}

template <K kind>
void EntityReader::Start(const EntitySet& set) {
    using Tr = Traits<kind>;
    using R = typename Tr::Record;
    Open o;
    o.open = true;
    o.inBlock = set.inBlock;
    R* row;
    if constexpr (kind == K::Frame) {
        frame_ = TFrameBlk{};
        row = &frame_;
        if (set.inBlock && set.blockName != nullptr) row->bname = *set.blockName;
        row->underlay = startUnderlay_;
    } else if constexpr (kReference<kind>) {
        if (set.inBlock) {
            // A reference inside a block belongs to the block's row.
            if (set.blockRow >= model_.BlockTable.size()) return;
            std::vector<TInsertBlk>& inserts = model_.BlockTable[set.blockRow].InsertAry;
            row = &inserts.emplace_back();
            o.blockRow = set.blockRow;
            o.insert = inserts.size() - 1;
            if (set.blockName != nullptr) row->dimBlkName = *set.blockName;
        } else {
            row = &staged_.Of<Tr::kModel>().Append();
        }
    } else {
        StagingTable<R>* table = &staged_.Of<Tr::kModel>();
        if constexpr (!kSkippedInBlocks<kind>) {
            if (set.inBlock) table = &staged_.Of<Tr::kBlock>();
        }
        row = &table->Append();
        if (set.inBlock && set.blockName != nullptr) row->bname = *set.blockName;
        if constexpr (kind == K::LwPolyline || kind == K::Polyline) {
            row->ihand = static_cast<int32>(table->size() - 1);  // its own row
        }
    }
    o.row = row;
    SetDefaults<kind>(*row);
    if constexpr (kind == K::LwPolyline) lwVertex_ = nullptr;
    if constexpr (kind == K::Leader) leaderIndex_ = -1;
    if constexpr (kind == K::Hatch || kind == K::MLine || kind == K::MLeader) compound_ = {};
    if constexpr (kind == K::Text) {
        row->mtflag = startMText_;
        row->atflag = startAttrib_;
    }
    open_[static_cast<unsigned>(kind)] = o;
    SetOpen(kind, true);
}

template <K kind>
void EntityReader::Close(std::string_view groupZero) {
    Open& o = open_[static_cast<unsigned>(kind)];
    auto& row = Row<kind>(o);
    if constexpr (kind == K::Tolerance) ShapeTolerance(row, toleranceHeight_);
    if constexpr (kind == K::Attdef) {
        if ((row.code70 & 1) != 0) row.str.clear();  // invisible: nothing shows
    }
    if constexpr (kTextRow<kind>) {
        if (row.str.empty()) {
            // Dropped: the next text of the set takes the row. An open text
            // is always the last one of its set.
            StagingTable<TTextBlk>& texts = o.inBlock ? staged_.Of<&DrawingModel::BlockTexts>()
                                                      : staged_.Of<&DrawingModel::ModelTexts>();
            texts.DropLast();
            SetOpen(kind, false);
            return;
        }
    }
    if constexpr (kind != K::LwPolyline) ApplyColourRule(row, o.inBlock);
    if constexpr (kind == K::Point) ShapePoint(row);
    if constexpr (kind == K::Xline) ShapeXline(row, startRay_);
    if constexpr (kind == K::Frame) {
        if (!AppendFrameLines(row, o.inBlock)) ++model_.notCompared[frameName_];
    }
    if constexpr (kind == K::Polyline) {
        // A POLYLINE ends at its first VERTEX or at SEQEND, nowhere else.
        if (groupZero == "VERTEX") {
            vertexMode_ = true;
            vertexInBlock_ = o.inBlock;
            vertexOwner_ = row.ihand;
            vertex_ = nullptr;
        } else if (groupZero != "SEQEND") {
            return;
        }
    }
    SetOpen(kind, false);
}

template <K kind>
void EntityReader::Take(int code, std::string_view value) {
    if (code == 0) {
        Close<kind>(value);
        return;
    }
    auto& row = Row<kind>(open_[static_cast<unsigned>(kind)]);
    if constexpr (kind == K::Leader) {
        // After its last vertex a LEADER ends at the first group that is not
        // one of its own settings.
        if (leaderIndex_ >= 0 && leaderIndex_ >= row.code76 && !LeaderKeepsOpen(code)) {
            Close<kind>({});
            return;
        }
    }
    if (const auto* rule = Traits<kind>::Rules(row).Find(code)) {
        ApplyFieldRule(*rule, code, value, row, *this);
    }
}

void EntityReader::StartKind(K kind, const EntitySet& set, std::string_view name) {
    VisitKind(kind, [&](auto k) {
        constexpr K kk = decltype(k)::value;
        if constexpr (kSkippedInBlocks<kk> || kBlockContentOfAllKinds<kk>) {
            // Read in ENTITIES only: inside a block it is left out, except
            // an attribute definition, which is the template of its
            // references' ATTRIBs and shows nothing of its own there.
            if (set.inBlock && (kSkippedInBlocks<kk> || scope_ != KindScope::All)) {
                if (IsGraphicKind(name)) StartLeftOut(name, set);
                return;
            }
        }
        // The same kind still open (its group-0 pair went to a kind before it):
        // close it now so that it is not left half-done.
        if (open_[static_cast<unsigned>(kk)].open) {
            Close<kk>(name);
            SetOpen(kk, false);
        }
        if constexpr (kk == K::Text) {
            startMText_ = name == "MTEXT";
            startAttrib_ = name == "ATTRIB";
        }
        if constexpr (kk == K::Xline) startRay_ = name == "RAY";
        if constexpr (kk == K::Frame) {
            startUnderlay_ = name != "IMAGE" && name != "WIPEOUT";
            frameName_ = name;
        }
        Start<kk>(set);
    });
}

void EntityReader::TakeByKind(K kind, int code, std::string_view value) {
    VisitKind(kind, [&](auto k) { Take<decltype(k)::value>(code, value); });
}

void EntityReader::CloseKind(K kind, std::string_view groupZero) {
    VisitKind(kind, [&](auto k) { Close<decltype(k)::value>(groupZero); });
}

void EntityReader::TakeField(int code, std::string_view value) {
    // Newer MTEXT carries an embedded object after group 101 that repeats
    // groups 10, 11, 40 ... with other meanings; they must not overwrite the
    // entity's own insertion point, height or content. Group 0 ends it.
    if (code == 101) embeddedObject_ = true;
    if (embeddedObject_) return;
    if (leftOut_.open) TakeLeftOut(code, value);
    if (openMask_ != 0) {
        TakeByKind(static_cast<K>(std::countr_zero(openMask_)), code, value);
    }
    if (vertexMode_) TakeVertexMode(code, value);
}

void EntityReader::TakePair(int code, std::string_view value, const EntitySet& set) {
    if (code == 0) embeddedObject_ = false;
    TakeField(code, value);
    if (code != 0) return;
    if (const auto kind = FindEntityKind(value, scope_)) {
        StartKind(*kind, set, value);
    } else if (!vertexMode_ && (IsGraphicKind(value) || (value == "ATTDEF" && !set.inBlock))) {
        // Outside blocks an attribute definition shows its tag.
        StartLeftOut(value, set);
    }
}

void EntityReader::StartLeftOut(std::string_view kind, const EntitySet& set) {
    leftOut_.open = true;
    leftOut_.inBlock = set.inBlock;
    leftOut_.kind.assign(kind);
    if (set.inBlock && set.blockName != nullptr) {
        leftOut_.block = *set.blockName;
    } else {
        leftOut_.block.clear();
    }
    leftOut_.layer.assign("0");
    leftOut_.hidden = false;
    leftOut_.attdef = kind == "ATTDEF";
    leftOut_.tagShown = false;
}

void EntityReader::TakeLeftOut(int code, std::string_view value) {
    switch (code) {
        case 0:
            CloseLeftOut();
            return;
        case 8:
            text_.Assign(value, leftOut_.layer);
            return;
        case 60:
        case 67: {
            // The kind is not read: a value that does not parse stops nothing.
            std::int64_t flag = 0;
            if (ParseDxfInteger(value, flag) && flag != 0) leftOut_.hidden = true;
            return;
        }
        case 2:
            if (leftOut_.attdef && !value.empty()) leftOut_.tagShown = true;
            return;
        case 70: {
            std::int64_t flag = 0;
            if (leftOut_.attdef && ParseDxfInteger(value, flag) && (flag & 1) != 0) {
                leftOut_.hidden = true;
            }
            return;
        }
        default:
            return;
    }
}

// Counted as the comparison would show it: hidden and paper-space entities
// and those on a layer that is off or frozen are not. Inside a block, layer 0
// takes the layer of each reference, so it is decided per placement.
void EntityReader::CloseLeftOut() {
    LeftOut& e = leftOut_;
    e.open = false;
    if (e.hidden || (e.attdef && !e.tagShown)) return;
    if (!e.inBlock) {
        if (LayerVisible(model_.LayerTable, e.layer)) ++model_.notCompared[e.kind];
        return;
    }
    BlockNotCompared& block = model_.blocksNotCompared[e.block];
    if (e.layer == "0") {
        ++block.inheriting[e.kind];
    } else if (LayerVisible(model_.LayerTable, e.layer)) {
        ++block.own[e.kind];
    }
}

void EntityReader::TakeVertexMode(int code, std::string_view value) {
    switch (code) {
        case 0:
            if (value == "SEQEND") vertexMode_ = false;
            return;
        case 10: {
            const long double x = RealValue(value);
            vertex_ = &Vertices(vertexInBlock_).Append();
            vertex_->ihand = vertexOwner_;
            vertex_->code10.x = x;
            return;
        }
        case 20:
        case 30: {
            const long double c = RealValue(value);
            if (vertex_ != nullptr) Axis(vertex_->code10, code - 10) = c;
            return;
        }
        case 42: {
            const double bulge = DoubleValue(value);
            if (vertex_ != nullptr) vertex_->code42 = bulge;
            return;
        }
        default:
            return;
    }
}

void EntityReader::StartLwVertex(TLwpBlk& polyline, long double x) {
    const Open& o = open_[static_cast<unsigned>(K::LwPolyline)];
    // The polyline's colour is settled at its vertices.
    ApplyColourRule(polyline, o.inBlock);
    lwVertex_ = &Vertices(o.inBlock).Append();
    lwVertex_->ihand = polyline.ihand;
    lwVertex_->code10 = TAcadPoint{x, 0, polyline.code38};
}

bool EntityReader::AppendFrameLines(const TFrameBlk& frame, bool inBlock) {
    const std::vector<TAcadPoint> outline = FrameOutline(frame);
    if (outline.empty()) return false;
    StagingTable<TAcadLineBlk>& lines =
        inBlock ? staged_.Of<&DrawingModel::BlockLines>() : staged_.Of<&DrawingModel::ModelLines>();
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        TAcadLineBlk& line = lines.Append();
        CopyCommonAttributes(frame, line, Extrusion::Copied);
        line.st = outline[i];
        line.ed = outline[i + 1];
    }
    return true;
}

TLwpVer* EntityReader::CurrentLwVertex() {
    return lwVertex_;
}

void EntityReader::CloseAll() {
    if (leftOut_.open) CloseLeftOut();
    while (openMask_ != 0) {
        const auto kind = static_cast<K>(std::countr_zero(openMask_));
        CloseKind(kind, {});
        SetOpen(kind, false);
    }
    vertexMode_ = false;
}

void EntityReader::Finish(const LineRoom& lineRoom) {
    if (leftOut_.open) CloseLeftOut();
    Open& o = open_[static_cast<unsigned>(K::Text)];
    if (o.open && Row<K::Text>(o).str.empty()) Close<K::Text>({});
    openMask_ = 0;
    open_ = {};
    lwVertex_ = vertex_ = nullptr;
    vertexMode_ = false;
    embeddedObject_ = false;
    staged_.MoveInto(model_, lineRoom);
}

namespace {

template <auto kTable>
constexpr bool kModelLines = false;
template <>
constexpr bool kModelLines<&DrawingModel::ModelLines> = true;

}  // namespace

void StagedTables::WriteInPlace(DrawingModel& m, std::uint64_t fileBytes) {
    ForEachTable(m, [this, fileBytes](auto& table, const auto& entry) {
        using Entry = std::remove_cvref_t<decltype(entry)>;
        if constexpr (IsStaged(Entry::role)) {
            using Row = typename Entry::Row;
            Of<Entry::member>().WriteInPlace(table, AddressSpaceRows(fileBytes, sizeof(Row)));
        }
    });
}

void StagedTables::MoveInto(DrawingModel& m, const LineRoom& lineRoom) {
    constexpr auto kLines = &DrawingModel::ModelLines;
    ForEachTable(m, [this](auto& table, const auto& entry) {
        using Entry = std::remove_cvref_t<decltype(entry)>;
        if constexpr (IsStaged(Entry::role) && !kModelLines<Entry::member>) {
            Of<Entry::member>().MoveInto(table);
        }
    });
    // Lines written in place have their reserve of address space for room.
    std::size_t room = 0;
    if (lineRoom && !Of<kLines>().InPlace()) {
        try {
            room = lineRoom(m);
        } catch (const std::exception&) {
            room = 0;  // no room asked for: the lines move again later
        }
    }
    Of<kLines>().MoveInto(m.ModelLines, room);
}

}  // namespace selvane
