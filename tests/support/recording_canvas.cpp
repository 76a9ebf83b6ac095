/*
 * Turns canvas calls into a list that tests can compare as text. Each setter stores its value for
 * the getters and then passes it to Record, while the drawing methods only record. Log renders the
 * list through ToString, in call order.
 */
#include "tests/support/recording_canvas.h"

#include <algorithm>
#include <utility>

namespace selvane {

// Empty text adds nothing after the numbers, but an empty font face still adds its space, giving
// two in a row.
std::string ToString(const CanvasCall& call) {
    // A font reads face first; text comes last after the pixel it is written at.
    std::string s = call.op;
    const bool faceFirst = call.op == "Font";
    if (faceFirst) s += ' ' + call.text;
    for (long long a : call.args) s += ' ' + std::to_string(a);
    if (!faceFirst && !call.text.empty()) s += ' ' + call.text;
    return s;
}

// Sets the face directly rather than through SetFont, so the log starts empty.
RecordingCanvas::RecordingCanvas() {
    font_.face = "Test";
}

std::vector<std::string> RecordingCanvas::Log() const {
    std::vector<std::string> out;
    out.reserve(calls.size());
    for (const CanvasCall& c : calls) out.push_back(ToString(c));
    return out;
}

// The result keeps the order of the calls, not of ops; an empty ops selects nothing.
std::vector<std::string> RecordingCanvas::Log(const std::vector<std::string>& ops) const {
    std::vector<std::string> out;
    for (const CanvasCall& c : calls) {
        if (std::find(ops.begin(), ops.end(), c.op) != ops.end()) out.push_back(ToString(c));
    }
    return out;
}

void RecordingCanvas::Record(std::string op, std::vector<long long> args, std::string text) {
    calls.push_back({std::move(op), std::move(args), std::move(text)});
}

// Like the other setters, logs a call even when the value is unchanged, so tests can see redundant
// ones.
void RecordingCanvas::SetPenColor(TColor colour) {
    penColor_ = colour;
    Record("PenColor", {colour});
}

void RecordingCanvas::SetPenWidth(int width) {
    penWidth_ = width;
    Record("PenWidth", {width});
}

void RecordingCanvas::SetPenStyle(TPenStyle style) {
    penStyle_ = style;
    // Enums are logged as their numeric values, so reordering the enumerators changes the expected
    // strings.
    Record("PenStyle", {static_cast<long long>(style)});
}

void RecordingCanvas::SetPenMode(TPenMode mode) {
    penMode_ = mode;
    Record("PenMode", {static_cast<long long>(mode)});
}

void RecordingCanvas::SetBrushStyle(TBrushStyle style) {
    brushStyle_ = style;
    Record("BrushStyle", {static_cast<long long>(style)});
}

void RecordingCanvas::SetBrushColor(TColor colour) {
    brushColor_ = colour;
    Record("BrushColor", {colour});
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Record("Rectangle", {x1, y1, x2, y2});
}

void RecordingCanvas::MoveTo(int x, int y) {
    Record("MoveTo", {x, y});
}

void RecordingCanvas::LineTo(int x, int y) {
    Record("LineTo", {x, y});
}

void RecordingCanvas::SetPixel(int x, int y, TColor colour) {
    Record("SetPixel", {x, y, colour});
}

void RecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Record("Arc", {x1, y1, x2, y2, x3, y3, x4, y4});
}

// Font() returns the whole description, but only these three numbers and the face reach the log.
void RecordingCanvas::SetFont(const TFontDescription& font) {
    font_ = font;
    Record("Font", {font.height, font.width, font.escapement}, font.face);
}

void RecordingCanvas::SetFontColor(TColor colour) {
    fontColor_ = colour;
    Record("FontColor", {colour});
}

// The text is copied, so the entry outlives the caller's buffer.
void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    Record("TextOut", {x, y}, std::string(text));
}

// Leaves no entry in the log. UTF-8 continuation bytes (10xxxxxx) are not counted: the bytes C3 A9
// 31 are two code points, and at height 13 and width 0 each is 6 wide, 12 in all.
int RecordingCanvas::TextWidth(std::string_view text) {
    int codePoints = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++codePoints;
    }
    const int each = font_.width > 0 ? font_.width : font_.height / 2;
    return codePoints * each;
}

}  // namespace selvane
