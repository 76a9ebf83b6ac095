#include "app/window/recent_pairs.h"

#include <QFileInfo>

namespace selvane {

QList<DrawingPair> RememberPair(QList<DrawingPair> list, const DrawingPair& pair, int kept) {
    if (pair.drawing1.isEmpty() || pair.drawing2.isEmpty()) return list;
    list.removeAll(pair);
    list.prepend(pair);
    while (list.size() > kept) list.removeLast();
    return list;
}

QString PairMenuText(const DrawingPair& pair) {
    return QFileInfo(pair.drawing1).fileName() + QStringLiteral("  ⇔  ") +
           QFileInfo(pair.drawing2).fileName();
}

}  // namespace selvane
