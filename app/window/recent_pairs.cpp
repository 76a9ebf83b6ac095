/*
 * Keeps a history of drawing pairs and words it for a menu. RememberPair works on its own copy of
 * the list, so the caller has to store the result. PairMenuTexts starts from the bare names of
 * PairMenuText and lengthens only the entries that collide.
 */
#include "app/window/recent_pairs.h"

#include <QDir>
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

namespace {

// The file's name with its last `folders` folders before it, '/' between.
QString NameWithFolders(const QString& file, int folders) {
    // "/d/revA/a.dxf" splits into d, revA and a.dxf; with one folder, from is 3 - 1 - 1 = 1, which
    // gives "revA/a.dxf".
    const QStringList parts =
        QDir::fromNativeSeparators(file).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype from = qMax<qsizetype>(0, parts.size() - 1 - folders);
    return QStringList(parts.mid(from)).join(QLatin1Char('/'));
}

QString PairText(const DrawingPair& pair, int folders) {
    return NameWithFolders(pair.drawing1, folders) + QStringLiteral("  ⇔  ") +
           NameWithFolders(pair.drawing2, folders);
}

// No path has more folders than separators, so this bounds the search in PairMenuTexts.
int Depth(const QString& file) {
    return static_cast<int>(QDir::fromNativeSeparators(file).count(QLatin1Char('/')));
}

}  // namespace

QStringList PairMenuTexts(const QList<DrawingPair>& pairs) {
    QStringList texts;
    for (const DrawingPair& pair : pairs) texts << PairMenuText(pair);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        QList<qsizetype> same;
        // Compares bare names, since earlier entries of texts may already carry folders.
        for (qsizetype j = 0; j < pairs.size(); ++j)
            if (PairMenuText(pairs[j]) == PairMenuText(pairs[i])) same << j;
        if (same.size() < 2) continue;
        int deepest = 0;
        for (qsizetype j : same)
            deepest = qMax(deepest, qMax(Depth(pairs[j].drawing1), Depth(pairs[j].drawing2)));
        // The fewest folders that tell this pair from each of the others.
        for (int folders = 1; folders <= deepest; ++folders) {
            bool apart = true;
            for (qsizetype j : same)
                if (j != i && PairText(pairs[j], folders) == PairText(pairs[i], folders))
                    apart = false;
            // Stored on each round, so that pairs which never come apart end with their longest
            // form.
            texts[i] = PairText(pairs[i], folders);
            if (apart) break;
        }
    }
    return texts;
}

}  // namespace selvane
