// Helpers of the converter tests: temporary folders, running the program,
// and a plain look at the pairs of a text DXF.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/converter/dwg_support.h"

namespace selvane::converter::testing {

std::string CorpusDir();
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view data);

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> Names() const;  // every entry, hidden ones too

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int exitCode = -1;  // -1 when it ended by a signal
    int signal = 0;
    std::string errors;  // its standard error
};

// Runs selvane-convert with these arguments (without the program name).
RunResult RunConverter(const std::vector<std::string>& args);
// The seven arguments for one source file.
std::vector<std::string> ConverterArgs(const std::string& sourceFolder,
                                       const std::string& outputFolder, const std::string& name);

using selvane::test::DwgSupportInstalled;

struct DxfPair {
    int code;
    std::string value;  // trimmed of blanks and the line end
};

// Reads text DXF pairs; false (with the line) when a code line is no integer.
bool ParsePairs(std::string_view text, std::vector<DxfPair>& pairs, std::string& error);

// Entity names per section ("ENTITIES", "BLOCKS") with their counts.
std::map<std::string, std::map<std::string, int>> CountEntities(const std::vector<DxfPair>& pairs);

// The value of $ACADVER, empty when absent.
std::string AcadVer(const std::vector<DxfPair>& pairs);

// Rows per table and primitive kind, and "layer NAME" with the layer's colour
// (negative when the layer is off).
using Counts = std::map<std::string, long>;
inline constexpr long kAbsent = -100000;

struct Loaded {
    std::string status;  // OutcomeWord of LoadDxf's outcome: empty when read to the end
    std::string version;
    Counts counts;
};

// Reads a text DXF as the window does (encoding from its header) and counts
// layer colours, rows per table right after reading, then the four primitive
// kinds after normalisation.
Loaded LoadAndCount(const std::filesystem::path& path);

long ValueOr(const Counts& counts, const std::string& key, long otherwise);

}  // namespace selvane::converter::testing
