// The entity half of the reader: starts entities at their group-0 pairs, fills
// their rows by the field rules, keeps the polyline vertices, and closes them
// (colour from the layer, empty texts dropped).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "dxf/entity_rules.h"
#include "dxf/line_room.h"
#include "dxf/staging_table.h"
#include "dxf/text_encoding.h"
#include "model/drawing_model.h"
#include "model/layer_colour_lookup.h"

namespace selvane {

// The entity tables while they are filled: one staging table for each staged
// table of the model (kModelTables); the model gets them at the end.
class StagedTables {
  public:
    // The staging table of one model table, named by its member.
    template <auto kTable>
    StagingTable<RowOf<kTable>>& Of() {
        return std::get<Staged<kTable>>(tables_);
    }

    // Rows go straight into the model's tables from now on, as far as a file
    // of `fileBytes` bytes calls for it (AddressSpaceRows).
    void WriteInPlace(DrawingModel& model, std::uint64_t fileBytes);

    // Every staged table of the model gets exactly its rows; ModelLines,
    // the last, gets the room `lineRoom` asks for on top (unless written in
    // place).
    void MoveInto(DrawingModel& model, const LineRoom& lineRoom);

  private:
    template <auto kTable>
    struct Staged : StagingTable<RowOf<kTable>> {};

    template <class... Entry>
    static auto StagedOf(const std::tuple<Entry...>&) -> decltype(std::tuple_cat(
        std::declval<std::conditional_t<IsStaged(Entry::role), std::tuple<Staged<Entry::member>>,
                                        std::tuple<>>>()...));

    decltype(StagedOf(kModelTables)) tables_;
};

// Where the pairs being read belong: a block definition or ENTITIES.
struct EntitySet {
    bool inBlock = false;
    std::size_t blockRow = 0;  // BlockTable row of the block being read
    const std::string* blockName = nullptr;
};

class EntityReader final : public RuleContext {
  public:
    EntityReader(DrawingModel& model, TextConverter& text, KindScope scope)
        : model_(model), text_(text), layerColours_(model.LayerTable), scope_(scope) {}

    // One pair inside a block definition or ENTITIES: the open entity takes
    // it, then vertex mode, then a group-0 pair may start an entity.
    // Throws BadValue.
    void TakePair(int code, std::string_view value, const EntitySet& set);
    // The open entity, then vertex mode, take the pair; TakePair adds the
    // start of an entity at group 0. The frame calls this alone for a pair
    // that cannot start one (any code but 0): most of a drawing's pairs,
    // which need not say where they go.
    void TakeField(int code, std::string_view value);

    // The block definition or section ends: every open entity closes as at a
    // group-0 pair, and a POLYLINE whose vertices never came closes too.
    void CloseAll();

    // End of reading: an open text without content is dropped, so no table
    // keeps an empty text; anything else open stays as it was read. Then the
    // rows go to the model's tables (ModelLines with `lineRoom`'s room).
    void Finish(const LineRoom& lineRoom = {});

    // Before the first pair: the size of the file being read.
    void FileSize(std::uint64_t bytes) { staged_.WriteInPlace(model_, bytes); }

    // The header's $DIMTXT: the height of TOLERANCE texts.
    void SetToleranceHeight(double height) { toleranceHeight_ = height; }

    // The reader edited LayerTable rows itself: forget remembered lookups.
    void LayersEdited() { layerColours_.Edited(); }
    // The reader renamed a LayerTable row.
    void LayerRenamed(std::size_t row, std::string_view oldName) {
        layerColours_.Renamed(row, oldName);
    }

    // RuleContext
    void Text(std::string_view raw, std::string& out) override { text_.Assign(raw, out); }
    void AppendText(std::string_view raw, std::string& out) override { text_.Append(raw, out); }
    void StartLwVertex(TLwpBlk& polyline, long double x) override;
    TLwpVer* CurrentLwVertex() override;
    std::int64_t& LeaderIndex() override { return leaderIndex_; }
    CompoundReading& Compound() override { return compound_; }

  private:
    struct Open {
        bool open = false;
        bool inBlock = false;
        void* row = nullptr;       // the record; stable while staged
        std::size_t blockRow = 0;  // INSERT inside a block: the owning block
        std::size_t insert = 0;    // and its place in the block's InsertAry
    };

    template <EntityKind K>
    auto& Row(const Open& o);
    template <EntityKind K>
    void Start(const EntitySet& set);
    template <EntityKind K>
    void Take(int code, std::string_view value);
    template <EntityKind K>
    void Close(std::string_view groupZero);

    void StartKind(EntityKind kind, const EntitySet& set, std::string_view name);
    void TakeByKind(EntityKind kind, int code, std::string_view value);
    void CloseKind(EntityKind kind, std::string_view groupZero);
    void TakeVertexMode(int code, std::string_view value);
    void SetOpen(EntityKind kind, bool open);
    StagingTable<TLwpVer>& Vertices(bool inBlock);
    // The frame's lines go to the model or block lines; false: it has no
    // frame to draw (an underlay without a clip boundary).
    bool AppendFrameLines(const TFrameBlk& frame, bool inBlock);

    // An entity of a kind that is not read: only what decides whether it
    // shows is kept, and it is counted as left out when it ends.
    struct LeftOut {
        bool open = false;
        bool inBlock = false;
        std::string kind;
        std::string block;
        std::string layer;
        bool hidden = false;  // group 60 = 1, or paper space (group 67 = 1)
        // An attribute definition outside blocks shows its tag (group 2);
        // without one, or flagged invisible (group 70 bit 1), nothing.
        bool attdef = false;
        bool tagShown = false;
    };
    void StartLeftOut(std::string_view kind, const EntitySet& set);
    void TakeLeftOut(int code, std::string_view value);
    void CloseLeftOut();

    template <class R>
    void ApplyColourRule(R& row, bool inBlock);

    DrawingModel& model_;
    StagedTables staged_;
    TextConverter& text_;
    LayerColourLookup layerColours_;
    KindScope scope_;
    LeftOut leftOut_;

    std::array<Open, kEntityKindCount> open_{};
    unsigned openMask_ = 0;  // bit k: kind k is open
    static_assert(kEntityKindCount <= 32, "openMask_ has a bit per kind");

    // LWPOLYLINE: its current vertex, if it has one yet.
    TLwpVer* lwVertex_ = nullptr;
    // LEADER: index of the vertex being read.
    std::int64_t leaderIndex_ = -1;
    // HATCH, MLINE, MULTILEADER: where in their nested lists the reading is
    // (only one of them is open at a time: each closes at the next group 0).
    CompoundReading compound_;
    // Classic POLYLINE vertices (between VERTEX and SEQEND).
    bool vertexMode_ = false;
    // Inside an entity's embedded object (group 101 up to the next group 0).
    bool embeddedObject_ = false;
    bool vertexInBlock_ = false;
    int32 vertexOwner_ = 0;
    TLwpVer* vertex_ = nullptr;
    // The next TEXT-kind start: which name it had.
    bool startMText_ = false;
    bool startAttrib_ = false;

    // Read only under KindScope::All.
    bool startRay_ = false;
    bool startUnderlay_ = false;
    std::string frameName_;          // IMAGE, WIPEOUT, PDFUNDERLAY ...
    TFrameBlk frame_;                // the open frame kind's row
    double toleranceHeight_ = 0.18;  // $DIMTXT's default
};

}  // namespace selvane
