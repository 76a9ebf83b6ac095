#include "app/cli/load_warnings.h"

#include "dxf/reader_report.h"

namespace selvane {

std::vector<std::string> LoadWarnings(const std::string& fileName, const LoadResult& result) {
    std::vector<std::string> lines;
    if (result.status != LoadStatus::Ok) return lines;
    if (result.read.end == ReadEnd::CutShort)
        lines.push_back(fileName +
                        ": the file ends inside a section (no ENDSEC); only what it holds is "
                        "compared");
    else if (result.read.end == ReadEnd::BadPair)
        lines.push_back(fileName + ": reading stopped at a bad value (lines " +
                        PairLinesText(result.read) + "); only what came before it is compared");
    if (result.blocks == BlockExpansion::Partial)
        lines.push_back(fileName +
                        ": the block references could not all be expanded; only what was "
                        "expanded is compared");
    return lines;
}

}  // namespace selvane
