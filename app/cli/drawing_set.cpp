/*
 * Lists the drawings of a folder and pairs two such lists sheet by sheet. CollectDrawings gives
 * relative paths with / between the parts, the form in which SheetKey looks for the file name.
 * PairDrawings matches two lists in three passes, from the strictest key to the loosest, so that a
 * drawing reaches a looser match only when no stricter one took it.
 */
#include "app/cli/drawing_set.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Folds ASCII letters only, so the bytes of other UTF-8 characters pass through untouched and the
// result does not depend on the locale.
std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsDrawingName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot at the start is part of the name: a file called just ".dxf" is no drawing.
    if (dot == std::string::npos || dot == 0) return false;
    const std::string extension = Folded(name.substr(dot));
    return extension == ".dxf" || extension == ".dwg";
}

const std::vector<QRegularExpression>& MarkPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> list;
        for (const RevisionMark& mark : kRevisionMarks)
            list.emplace_back(QString::fromUtf8(mark.pattern),
                              QRegularExpression::CaseInsensitiveOption);
        return list;
    }();
    return patterns;
}

}  // namespace

bool CollectDrawings(const std::string& folder, std::vector<std::string>& drawings,
                     std::string& error) {
    drawings.clear();
    std::error_code ec;
    const fs::path root(folder);
    if (!fs::is_directory(root, ec)) {
        error = ec ? ec.message() : "not a folder";
        return false;
    }
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        // An entry whose type cannot be read counts as no regular file and is skipped without
        // ending the walk.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (!IsDrawingName(name)) continue;
        drawings.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(drawings.begin(), drawings.end());
    return true;
}

std::string SheetKey(const std::string& relativePath) {
    // Without a / rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = relativePath.substr(relativePath.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    const QString text = QString::fromUtf8(name);
    for (const QRegularExpression& pattern : MarkPatterns()) {
        const QRegularExpressionMatch match = pattern.match(text);
        // A name that is nothing but a mark keeps it.
        if (match.hasMatch() && match.capturedStart() > 0) {
            // Cut from text, as the match position counts UTF-16 units and not the bytes of name.
            // One mark at most goes: "A-101_B.dxf" becomes "A-101_B", then "A-101", and is
            // returned as "a-101".
            name = text.left(match.capturedStart()).toStdString();
            break;
        }
    }
    return Folded(name);
}

std::vector<SheetPair> PairDrawings(const std::vector<std::string>& drawings1,
                                    const std::vector<std::string>& drawings2) {
    std::vector<std::string> left1 = drawings1, left2 = drawings2;
    std::sort(left1.begin(), left1.end());
    std::sort(left2.begin(), left2.end());
    std::vector<SheetPair> pairs;
    // Each pass pairs what is still unpaired by one key, in sorted order.
    const auto pass = [&](const auto& key) {
        std::multimap<std::string, std::size_t> byKey;
        for (std::size_t j = 0; j < left2.size(); ++j) byKey.emplace(key(left2[j]), j);
        std::vector<bool> used1(left1.size()), used2(left2.size());
        for (std::size_t i = 0; i < left1.size(); ++i) {
            const auto found = byKey.find(key(left1[i]));
            if (found == byKey.end()) continue;
            pairs.push_back({left1[i], left2[found->second]});
            used1[i] = true;
            used2[found->second] = true;
            // A partner leaves the map so that it cannot be paired twice within the pass; the used
            // flags keep both drawings out of the later passes.
            byKey.erase(found);
        }
        const auto keep = [](std::vector<std::string>& list, const std::vector<bool>& used) {
            std::vector<std::string> rest;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!used[i]) rest.push_back(std::move(list[i]));
            list = std::move(rest);
        };
        keep(left1, used1);
        keep(left2, used2);
    };
    pass([](const std::string& path) { return path; });
    pass([](const std::string& path) { return Folded(path); });
    // This key has no folder or extension: "old/A-1_A.dwg" and "A-1_B.dxf" both give "a-1" and are
    // paired here.
    pass([](const std::string& path) { return SheetKey(path); });
    for (std::string& removed : left1) pairs.push_back({std::move(removed), {}});
    for (std::string& added : left2) pairs.push_back({{}, std::move(added)});
    // Removed sheets sort among the rest by their old path, the only one they have.
    std::stable_sort(pairs.begin(), pairs.end(), [](const SheetPair& a, const SheetPair& b) {
        return a.Sheet() != b.Sheet() ? a.Sheet() < b.Sheet() : a.drawing1 < b.drawing1;
    });
    return pairs;
}

}  // namespace selvane
