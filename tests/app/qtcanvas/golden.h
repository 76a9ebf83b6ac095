// Comparing a rendered picture with a stored one. A pixel counts as changed
// when one of its channels is off by more than kChannelTolerance; the picture
// passes while at most kMaxChangedShare of its pixels changed (text edges
// move a little between font engine versions). On failure NAME.actual.png and
// NAME.diff.png (changed pixels red over a dimmed copy) go to the build
// folder. Run with SELVANE_UPDATE_GOLDEN=1 to store the actual pictures.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

namespace selvane::golden {

inline constexpr int kChannelTolerance = 40;
inline constexpr double kMaxChangedShare = 0.005;

inline QString OutPath(const std::string& file) {
    QDir().mkpath(SELVANE_GOLDEN_OUT_DIR);
    return QString(SELVANE_GOLDEN_OUT_DIR) + "/" + QString::fromStdString(file);
}

inline ::testing::AssertionResult MatchesGolden(const QImage& picture, const std::string& name) {
    const QImage actual = picture.convertToFormat(QImage::Format_RGB32);
    const QString goldenPath =
        QString(SELVANE_GOLDEN_DIR) + "/" + QString::fromStdString(name) + ".png";
    const char* update = std::getenv("SELVANE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        if (!actual.save(goldenPath, "png")) {
            return ::testing::AssertionFailure() << "cannot store " << goldenPath.toStdString();
        }
        return ::testing::AssertionSuccess() << "stored";
    }
    const QImage golden(goldenPath);
    const QString actualPath = OutPath(name + ".actual.png");
    if (golden.isNull()) {
        actual.save(actualPath, "png");
        return ::testing::AssertionFailure()
               << "no stored picture " << name << ".png; the actual one is in "
               << actualPath.toStdString() << " (SELVANE_UPDATE_GOLDEN=1 stores it)";
    }
    const QImage expected = golden.convertToFormat(QImage::Format_RGB32);
    if (expected.size() != actual.size()) {
        actual.save(actualPath, "png");
        return ::testing::AssertionFailure()
               << name << ": size " << actual.width() << "x" << actual.height() << ", stored "
               << expected.width() << "x" << expected.height();
    }
    QImage diff(actual.size(), QImage::Format_RGB32);
    long changed = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const bool off = std::abs(qRed(a[x]) - qRed(e[x])) > kChannelTolerance ||
                             std::abs(qGreen(a[x]) - qGreen(e[x])) > kChannelTolerance ||
                             std::abs(qBlue(a[x]) - qBlue(e[x])) > kChannelTolerance;
            if (off) ++changed;
            const int grey = qGray(e[x]) / 3;
            d[x] = off ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
        }
    }
    const double share = static_cast<double>(changed) / (actual.width() * actual.height());
    if (share <= kMaxChangedShare) return ::testing::AssertionSuccess();
    actual.save(actualPath, "png");
    const QString diffPath = OutPath(name + ".diff.png");
    diff.save(diffPath, "png");
    return ::testing::AssertionFailure()
           << name << ": " << changed << " pixels changed (" << share * 100 << " %, at most "
           << kMaxChangedShare * 100 << " % allowed); see " << actualPath.toStdString() << " and "
           << diffPath.toStdString();
}

}  // namespace selvane::golden
