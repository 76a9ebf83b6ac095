// The short list of drawing pairs opened lately, newest first, that the
// window's history menu offers again.
#pragma once

#include <QList>
#include <QString>

#include "app/common/settings_table.h"

namespace selvane {

struct DrawingPair {
    QString drawing1;
    QString drawing2;
    bool operator==(const DrawingPair&) const = default;
};

inline constexpr int kRecentPairsKept = settings::kRecentPairs.most;

// The list with `pair` in front: the same pair further down moves up instead
// of appearing twice, and the oldest fall off beyond `kept`. A pair with an
// empty side is not remembered.
QList<DrawingPair> RememberPair(QList<DrawingPair> list, const DrawingPair& pair,
                                int kept = kRecentPairsKept);

// The menu text of a pair: both file names, the folders left to the tooltip.
QString PairMenuText(const DrawingPair& pair);

}  // namespace selvane
