// Writes group-code pairs as DXF text the way CAD programs do: codes right
// aligned in three columns, integers in six, reals in their shortest exact form with ".0" for
// whole numbers, handles in upper-case hexadecimal.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace selvane::gen {

class DxfTextWriter {
  public:
    DxfTextWriter(std::ostream& out, bool crlf) : out_(out), end_(crlf ? "\r\n" : "\n") {
        buffer_.reserve(kFlushAt + 4096);
    }
    ~DxfTextWriter() { Flush(); }
    DxfTextWriter(const DxfTextWriter&) = delete;
    DxfTextWriter& operator=(const DxfTextWriter&) = delete;

    void Text(int code, std::string_view value);
    void Real(int code, double value);
    void Int(int code, long long value);
    void Handle(int code, std::uint64_t handle);
    void Flush();

  private:
    static constexpr std::size_t kFlushAt = std::size_t{1} << 20;
    void Code(int code);
    void EndLine();

    std::ostream& out_;
    std::string_view end_;
    std::string buffer_;
};

}  // namespace selvane::gen
