/*
 * Turns the stream of group code and value pairs into header settings, table rows and block
 * headers, and passes the contents of blocks and of the ENTITIES section to entities_. Flags kept
 * between calls remember which section, table and row is open, so pairs must arrive in file order.
 * Each pair runs through the checks of TakeFramePair from top to bottom. Their order matters,
 * because one group 0 pair can close a row, open the next and change the section state.
 */
#include "dxf/reader_frame.h"

#include "dxf/number_parse.h"
#include "model/growth.h"
#include "text/ascii_upper.h"

namespace selvane {

void ReaderFrame::TakeFramePair(int code, std::string_view value) {
    // The version: the first group 1 after $ACADVER in the header.
    if (code == 2 && value == "HEADER") header_ = true;
    if (header_ && code == 9 && value == "$ACADVER") versionVariable_ = true;
    // versionVariable_ stays set once $ACADVER is seen, so versionTaken_ is what stops later group
    // 1 texts from replacing the version.
    if (versionVariable_ && !versionTaken_ && code == 1) {
        text_.Assign(value, version_);
        versionTaken_ = true;
    }
    // $DIMTXT: the height TOLERANCE texts are drawn at.
    if (header_ && code == 9) dimTextVariable_ = value == "$DIMTXT";
    // The next group 9 normally ends a variable, but the last one in the header has none after it.
    // Without this reset a group 40 in a later table or entity could be taken for the text height.
    if (code == 0) dimTextVariable_ = false;
    // $LUPREC: the decimals the drawing's lengths are shown with.
    if (header_ && code == 9) precisionVariable_ = value == "$LUPREC";
    // Likewise keeps a group 70 of a later table or entity from being taken for the precision.
    if (code == 0) precisionVariable_ = false;
    std::int64_t precision = 0;
    // Only 0 to 8 is accepted; a 9 or a value that is no integer leaves LinearPrecision as it was.
    if (precisionVariable_ && code == 70 && ParseDxfInteger(value, precision) && precision >= 0 &&
        precision <= 8) {
        model_.LinearPrecision = static_cast<int>(precision);
    }
    // A value that is no number keeps the default: it never fails the read.
    long double dimText = 0;
    // The upper bound matters because a long double can exceed the range of double; below 1e300
    // the cast stays finite.
    if (dimTextVariable_ && code == 40 && ParseDxfReal(value, dimText) && dimText > 0 &&
        dimText < 1e300L) {
        entities_.SetToleranceHeight(static_cast<double>(dimText));
    }

    if (layerTable_) {
        // The open row sees the pair first. On "0 LAYER" it closes itself, and the branch below
        // then appends the next row and sets layerRow_ again.
        if (layerRow_) TakeLayerRow(code, value);
        if (code == 0 && value == "ENDTAB") {
            layerTable_ = layerRow_ = table_ = false;
        } else if (code == 0 && value == "LAYER") {
            model_.LayerTable.push_back(TLayer{});  // colour 7, CONTINUOUS, visible
            layerRow_ = true;
            // An index stays valid when push_back moves the rows, which a pointer or reference
            // would not.
            layerRowIndex_ = model_.LayerTable.size() - 1;
        }
    }

    if (styleTable_) {
        if (styleRow_) TakeStyleRow(code, value);
        if (code == 0 && value == "ENDTAB") {
            styleTable_ = styleRow_ = false;
        } else if (code == 0 && value == "STYLE") {
            model_.StyleTable.emplace_back();
            styleRow_ = true;
        }
    }

    if (viewTable_) {
        if (viewRow_) TakeViewRow(code, value);
        if (code == 0 && value == "VIEW") {
            AppendRow(model_.ViewTable, Pages::Huge);  // centre z and flags 0
            viewRow_ = true;
        } else if (code == 0 && value == "ENDTAB") {
            viewTable_ = viewRow_ = false;
        }
    }

    // In the sequence 0 TABLE, 2 LAYER, 0 LAYER, 2 WALLS, the first pair sets table_, the second
    // opens the layer table here, the third appends a row and the fourth names it.
    if (table_ && code == 2) {
        if (value == "LAYER") {
            layerTable_ = true;
        } else if (value == "VIEW") {
            viewTable_ = true;
        } else if (value == "STYLE") {
            styleTable_ = true;
            table_ = false;  // its rows name fonts, not tables
        }
    }

    if (code == 0) TrackSection(value);

    if (code == 0) {
        if (value == "TABLE") {
            table_ = true;
        } else if (value == "ENDBLK") {
            // Whatever entity is still open at the end of the block is closed here, before
            // inBlock_ is cleared.
            if (inBlock_) entities_.CloseAll();
            inBlock_ = false;
        } else if (value == "ENDSEC") {
            if (inBlock_ || entitiesSection_) entities_.CloseAll();
            blocks_ = entitiesSection_ = inBlock_ = viewRow_ = false;
        }
    }

    // Must come before the entities_ call below. After 0 BLOCK and 2 DOOR, a 0 LINE ends the
    // header and sets inBlock_, and the same pair then reaches entities_ as the start of the line.
    if (blocks_ && blockHeader_) TakeBlockHeader(code, value);

    if (inBlock_ || entitiesSection_) entities_.TakePair(code, value, EntitiesSet());

    // Placed after the header check on purpose: if blockHeader_ were set earlier, this same group
    // 0 pair would end the header at once.
    if (code == 0 && blocks_ && value == "BLOCK") {
        AppendRow(model_.BlockTable, Pages::Huge);
        // A header without group 2 leaves the block unnamed, not named
        // after the block before it.
        blockName_.clear();
        blockHeader_ = true;
    }

    // Sections are known by their group-2 name alone.
    if (code == 2) {
        // The test of blocks_ keeps a block that is itself named BLOCKS from resetting
        // blockHeader_ in the middle of its header.
        if (!blocks_ && value == "BLOCKS") {
            blocks_ = true;
            blockHeader_ = false;
            sawStructure_ = inSection_ = true;
            ended_ = false;
        } else if (!entitiesSection_ && value == "ENTITIES") {
            entitiesSection_ = true;
            sawStructure_ = inSection_ = true;
            ended_ = false;
        }
    }
}

// Describes where the current pair belongs. blockRow is 0 both for the first block and when there
// is none, so inBlock has to be read with it. blockName points at the member, so it follows later
// changes and must not outlive the frame.
EntitySet ReaderFrame::EntitiesSet() const {
    EntitySet set;
    set.inBlock = inBlock_;
    set.blockRow = model_.BlockTable.empty() ? 0 : model_.BlockTable.size() - 1;
    set.blockName = &blockName_;
    return set;
}

// Keeps the state from which the end of the file is judged. A SECTION after an EOF withdraws the
// end marker, so the file must supply another one to count as complete.
void ReaderFrame::TrackSection(std::string_view value) {
    if (value == "SECTION") {
        sawStructure_ = inSection_ = true;
        ended_ = false;
    } else if (value == "EOF") {
        sawStructure_ = true;  // a lone end marker is a whole, empty drawing
        inSection_ = false;
        ended_ = true;
    } else if (value == "ENDSEC") {
        inSection_ = false;
    }
}

void ReaderFrame::TakeLayerRow(int code, std::string_view value) {
    TLayer& row = model_.LayerTable[layerRowIndex_];
    switch (code) {
        case 0:
            layerRow_ = false;
            return;
        case 2: {
            // Only a new name changes which row a name finds; colours are
            // read from the rows themselves, and appended rows are indexed
            // as they come.
            const std::string old = std::move(row.Name);
            text_.Assign(value, row.Name);
            // Called once the row holds its new name, with the old one passed along because the
            // row no longer has it.
            entities_.LayerRenamed(layerRowIndex_, old);
            return;
        }
        case 6:
            text_.Assign(value, row.ltype);
            AsciiUpper(row.ltype);
            return;
        case 70:
            row.code70 = Int16Value(value);
            // Visibility is only ever switched off in this method, so groups 70 and 62 may come in
            // either order: a frozen layer with a positive colour stays hidden.
            if (row.code70 & 1) row.visible = false;  // frozen
            return;
        case 62:
            row.color = Int16Value(value);
            // A value of -3 hides the layer, and the row keeps the negative number as its colour.
            if (row.color < 0) row.visible = false;  // switched off
            return;
        case 290:
            row.plot = Int16Value(value) != 0;
            return;
        case 370:
            row.code370 = Int16Value(value);
            return;
        default:
            return;
    }
}

// Called only while styleRow_ is set, which happens right after a row is appended, so back() is
// the style being read.
void ReaderFrame::TakeStyleRow(int code, std::string_view value) {
    TTextStyle& row = model_.StyleTable.back();
    switch (code) {
        case 0:
            styleRow_ = false;
            return;
        case 2:
            text_.Assign(value, row.name);
            return;
        case 3:
            text_.Assign(value, row.font);
            return;
        case 4:
            text_.Assign(value, row.bigFont);
            return;
        case 40:
            row.height = DoubleValue(value);
            return;
        case 41:
            row.width = DoubleValue(value);
            return;
        default:
            return;
    }
}

// Group 0 has no case here: viewRow_ stays set from one VIEW to the next and is cleared at ENDTAB
// or ENDSEC.
void ReaderFrame::TakeViewRow(int code, std::string_view value) {
    if (model_.ViewTable.empty()) return;
    TViewTbl& row = model_.ViewTable.back();
    switch (code) {
        case 2:
            text_.Assign(value, row.name);
            return;
        case 10:
            row.center.x = RealValue(value);
            return;
        case 20:
            row.center.y = RealValue(value);
            return;
        case 40:
            row.height = DoubleValue(value);
            return;
        case 41:
            row.width = DoubleValue(value);
            return;
        case 70:
            row.code70 = Int16Value(value);
            return;
        default:
            return;
    }
}

void ReaderFrame::TakeBlockHeader(int code, std::string_view value) {
    TBlockBlk& row = model_.BlockTable.back();
    switch (code) {
        case 0:
            // The same pair starts the block's first entity.
            blockHeader_ = false;
            inBlock_ = true;
            return;
        case 2:
            text_.Assign(value, row.name);
            // Copied from the converted row name, so entities_ sees the same text through
            // EntitySet as the block table holds.
            blockName_ = row.name;
            return;
        case 8:
            text_.Assign(value, row.layer);
            return;
        case 6:
            text_.Assign(value, row.ltype);
            AsciiUpper(row.ltype);
            return;
        case 10:
        case 20:
        case 30:
            // Groups 10, 20 and 30 become the offsets 0, 10 and 20, by which Axis picks the
            // coordinate of the base point.
            Axis(row.base, code - 10) = RealValue(value);
            return;
        default:
            return;
    }
}

}  // namespace selvane
