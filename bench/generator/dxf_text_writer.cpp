/*
 * Collects group-code lines in a string and passes them to the stream in blocks of about 1 MiB.
 * The typed methods write the code line first, then the value line, and EndLine decides when to
 * flush. What remains goes out in the destructor or by an explicit Flush.
 */
#include "bench/generator/dxf_text_writer.h"

#include <charconv>
#include <cstring>

#include "text/ascii_upper.h"

namespace selvane::gen {

void DxfTextWriter::Code(int code) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, code);
    const std::size_t n = static_cast<std::size_t>(r.ptr - digits);
    // Code 5 becomes "  5"; 330 needs no padding.
    if (n < 3) buffer_.append(3 - n, ' ');
    buffer_.append(digits, n);
    EndLine();
}

void DxfTextWriter::EndLine() {
    buffer_ += end_;
    if (buffer_.size() >= kFlushAt) Flush();
}

void DxfTextWriter::Text(int code, std::string_view value) {
    Code(code);
    buffer_ += value;
    EndLine();
}

void DxfTextWriter::Real(int code, double value) {
    Code(code);
    if (value == 0) value = 0;  // no "-0.0"
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const std::string_view s(digits, static_cast<std::size_t>(r.ptr - digits));
    buffer_ += s;
    // The shortest form of 100000 is "1e+05", which must not get a ".0"; 5 becomes "5.0".
    if (s.find_first_of(".e") == std::string_view::npos) buffer_ += ".0";
    EndLine();
}

void DxfTextWriter::Int(int code, long long value) {
    Code(code);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const std::size_t n = static_cast<std::size_t>(r.ptr - digits);
    if (n < 6) buffer_.append(6 - n, ' ');
    buffer_.append(digits, n);
    EndLine();
}

void DxfTextWriter::Handle(int code, std::uint64_t handle) {
    Code(code);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, handle, 16);
    // std::to_chars writes hexadecimal in lower case.
    for (char* p = digits; p != r.ptr; ++p) *p = AsciiUpper(*p);
    buffer_.append(digits, static_cast<std::size_t>(r.ptr - digits));
    EndLine();
}

// Empties this buffer only. The stream keeps its own buffer and error state, which the caller must
// check.
void DxfTextWriter::Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace selvane::gen
