// The frame of the reader: sections, the HEADER version, the LAYER and VIEW
// tables, block headers, and which set of tables the entity pairs go to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/entity_reader.h"
#include "dxf/text_encoding.h"
#include "model/drawing_model.h"

namespace selvane {

class ReaderFrame {
  public:
    ReaderFrame(DrawingModel& model, TextConverter& text, KindScope scope)
        : model_(model), text_(text), entities_(model, text, scope) {}

    // One trimmed pair; the code is -999 for a code line that is not an
    // integer. Throws BadValue for a value its group cannot take.
    void TakePair(int code, std::string_view value) {
        // Nearly every pair is a field of an entity: none of the frame's own
        // groups (0, 1, 2, 9, $DIMTXT's 40, $LUPREC's 70) and no table row or
        // block header open. Kept inline, so that they skip the frame's own work.
        if (code > 2 && code != 9 && !(code == 40 && dimTextVariable_) &&
            !(code == 70 && precisionVariable_) && !layerTable_ && !styleTable_ && !viewTable_ &&
            !blockHeader_) {
            if (inBlock_ || entitiesSection_) entities_.TakeField(code, value);
            return;
        }
        TakeFramePair(code, value);
    }

    // Before the first pair: the size of the file being read.
    void FileSize(std::uint64_t bytes) { entities_.FileSize(bytes); }

    // End of reading (also after a failure).
    void Finish(const LineRoom& lineRoom) { entities_.Finish(lineRoom); }

    const std::string& Version() const { return version_; }

    // Whether any pair so far was DXF structure: a section or the end marker.
    // Bytes that are no DXF at all (a picture renamed .dxf) give none.
    bool SawStructure() const { return sawStructure_; }
    // Whether a section is open: the file ended here, it was cut short.
    bool InSection() const { return inSection_; }
    // Whether the end marker came after the last section opened.
    bool Ended() const { return ended_; }

  private:
    // Where the entity pairs go now: the block being read or ENTITIES.
    EntitySet EntitiesSet() const;
    // A pair of the frame's own groups, or one while a table or block header
    // is open.
    void TakeFramePair(int code, std::string_view value);
    void TrackSection(std::string_view value);
    void TakeLayerRow(int code, std::string_view value);
    void TakeStyleRow(int code, std::string_view value);
    void TakeViewRow(int code, std::string_view value);
    void TakeBlockHeader(int code, std::string_view value);

    DrawingModel& model_;
    TextConverter& text_;
    EntityReader entities_;

    bool header_ = false;
    bool versionVariable_ = false;
    bool versionTaken_ = false;
    bool dimTextVariable_ = false;
    bool precisionVariable_ = false;
    std::string version_;

    bool table_ = false;
    bool layerTable_ = false;
    bool layerRow_ = false;
    std::size_t layerRowIndex_ = 0;
    bool styleTable_ = false;
    bool styleRow_ = false;
    bool viewTable_ = false;
    bool viewRow_ = false;

    bool sawStructure_ = false;
    bool inSection_ = false;
    bool ended_ = false;

    bool blocks_ = false;
    bool blockHeader_ = false;
    bool inBlock_ = false;
    std::string blockName_;
    bool entitiesSection_ = false;
};

}  // namespace selvane
