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
    if (result.blocksTooLarge)
        lines.push_back(fileName +
                        ": the block references nested in block definitions would make more "
                        "lines than a drawing may hold; the nesting beyond two references is "
                        "left out");
    else if (result.blocks == BlockExpansion::Partial)
        lines.push_back(fileName +
                        ": the block references could not all be expanded; only what was "
                        "expanded is compared");
    if (result.blockCyclesCut > 0)
        lines.push_back(fileName + ": block \"" + result.firstCycleBlock +
                        "\" places itself (directly or through other blocks); it is placed " +
                        "once and the cycle is cut (" + std::to_string(result.blockCyclesCut) +
                        (result.blockCyclesCut == 1 ? " reference)" : " references)"));
    return lines;
}

}  // namespace selvane
