// Helpers of the reader tests: DXF text written to a temporary file, recording
// progress and message sinks, and one call that loads a fixture.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf/reader.h"
#include "tests/support/outcome_word.h"

namespace selvane::testing {

// A file in a fresh temporary folder, removed with the object.
class TempFile {
  public:
    explicit TempFile(std::string_view content, std::string_view name = "drawing.dxf") {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("selvane-reader-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / std::string(name)).string();
        std::ofstream out(path_, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::string path_;
};

class RecordingProgress : public ProgressSink {
  public:
    void SetMax(int max) override { calls.push_back("max " + std::to_string(max)); }
    void SetPosition(int position) override {
        position_ = position;
        calls.push_back("pos " + std::to_string(position));
    }
    int Position() const override { return position_; }
    void StepIt() override {
        ++position_;
        ++steps;
    }
    std::vector<std::string> calls;  // SetMax and SetPosition in order
    int steps = 0;

  private:
    int position_ = 0;
};

class RecordingMessages : public MessageSink {
  public:
    void Show(const std::string& title, const std::string& text) override {
        shown.emplace_back(title, text);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

struct Loaded {
    DrawingModel model;
    std::string version;
    ReadOutcome outcome;
    std::string status;  // OutcomeWord(outcome)
    RecordingMessages messages;
};

inline void LoadFile(Loaded& out, const std::string& path,
                     const TextEncoding& encoding = TextEncoding::Utf8(),
                     ProgressSink* progress = nullptr) {
    out.version = LoadDxf(out.model, path, progress, &out.messages, out.outcome, encoding);
    out.status = OutcomeWord(out.outcome);
}

// Loads DXF text (returned through `out`: DrawingModel is big, keep it in one
// place).
inline void LoadText(Loaded& out, std::string_view dxf,
                     const TextEncoding& encoding = TextEncoding::Utf8()) {
    TempFile file(dxf);
    LoadFile(out, file.path(), encoding);
}

// The pairs of an ENTITIES section around `body`.
inline std::string InEntities(std::string_view body) {
    return std::string("0\nSECTION\n2\nENTITIES\n") + std::string(body) + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace selvane::testing
