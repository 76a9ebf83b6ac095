// The short list of drawing pairs opened lately, newest first, that the
// window's history menu offers again.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// The menu texts of a whole list, in its order: PairMenuText, except that
// pairs whose texts would be the same get as many of their last folders
// before each name as it takes to tell them apart ("revA/a.dxf  ⇔  revA/b.dxf").
QStringList PairMenuTexts(const QList<DrawingPair>& pairs);

}  // namespace selvane
