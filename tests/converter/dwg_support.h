// Whether the bundled converter can read DWG here: its JavaScript package,
// which scripts/setup installs from the lock file and which cannot be had
// offline on a fresh machine, and node on PATH. Every test that converts a DWG
// skips with the reason when either is missing; everything else still runs.
// Needs SELVANE_SOURCE_DIR: a build that is not installed runs the converter's
// script from the source tree, with node_modules beside it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace selvane::test {

inline bool DwgSupportInstalled(std::string& reason) {
    const std::filesystem::path module = std::filesystem::path(SELVANE_SOURCE_DIR) /
                                         "tools/converter/node_modules" /
                                         "@mlightcad/libredwg-web/wasm/libredwg-web.js";
    if (!std::filesystem::exists(module)) {
        reason =
            "the DWG converter's packages are not installed: node_modules missing in "
            "tools/converter (run scripts/setup, or npm ci there, with network access)";
        return false;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t end = folders.find(':');
        const std::filesystem::path candidate =
            std::filesystem::path(std::string(folders.substr(0, end))) / "node";
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (end == std::string_view::npos) break;
        folders.remove_prefix(end + 1);
    }
    reason = "node is not on PATH: the DWG converter cannot run";
    return false;
}

}  // namespace selvane::test
