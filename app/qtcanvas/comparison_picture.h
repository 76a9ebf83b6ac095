// A picture of a comparison as the window shows it right after comparing:
// drawing 1's view on the left, drawing 2's on the right, both over the view
// that fits drawing 2, matched rows grey and the others red (left) or yellow
// (right) on black.
#pragma once

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "compare/diff_classes.h"
#include "model/slots.h"
#include "render/renderer.h"

namespace selvane {

// Gap between the two views, as between the window's images.
inline constexpr int kViewGap = 4;

QImage ComparisonPicture(const CompareSlots& slots, QSize size);
// Both drawings in one view over the same fitted view, as the window's
// overlay shows them: matched grey, drawing 1's own red, drawing 2's cyan,
// equivalent differences in the quiet colour and a magenta connector for
// each moved pair (classed here).
QImage OverlayPicture(const CompareSlots& slots, QSize size);

// One connector per moved pair of the classes: from the drawing-1
// difference's point to its partner's, in drawing 1's list order. Classes
// that do not fit the lists give none.
std::vector<Connector> MovedConnectors(const CompareSlots& slots, const DiffClasses& classes);

// The rows of the equivalent differences of both drawings, which the overlay
// draws quietly. Classes that do not fit the lists give none.
std::vector<SlotRow> EquivalentRows(const CompareSlots& slots, const DiffClasses& classes);

// Writes the picture (the overlay when asked) as PNG. On failure returns
// false and says why in `error`.
bool WriteComparisonPicture(const CompareSlots& slots, QSize size, const std::string& path,
                            std::string& error, bool overlay = false);

}  // namespace selvane
