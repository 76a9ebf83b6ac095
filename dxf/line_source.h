// Reads a DXF text file as pairs of lines (group code line, value line).
//
// The file is read in 1 MiB blocks into one reused buffer; a line may end with CR, LF or CR LF, and
// the last line may lack an end. The lines handed out point into the buffer and stay valid until
// the next call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace selvane {

class LineSource {
  public:
    enum class OpenResult {
        Ok,
        Missing,     // no such file: nothing to read
        Folder,      // a directory: no drawing file either
        IoError,     // the file is there but cannot be opened or read now
        OtherError,  // not a regular file, or anything else
    };
    enum class PairResult {
        Ok,
        End,      // no code line left
        Failed,   // read error; the partial lines are still handed out
        TooLong,  // the pair does not fit the buffer's limit; the lines are cut
    };

    // A pair needs both its lines in the buffer at once; the buffer grows up
    // to this (so a line of up to about half of it reads fine).
    static constexpr std::size_t kMaxBuffer = std::size_t{128} << 20;

    explicit LineSource(std::size_t maxBuffer = kMaxBuffer) : maxBuffer_(maxBuffer) {}
    ~LineSource();
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    OpenResult Open(const std::string& path);
    std::uint64_t Size() const { return size_; }

    // The first `size` bytes of the file (fewer when it is shorter), as they
    // are; false on a read error. Call it before the first NextPair.
    bool Head(std::size_t size, std::string_view& head);

    // The next code and value line, untrimmed. At the end of the file after a
    // code line the value is empty.
    PairResult NextPair(std::string_view& code, std::string_view& value);

  private:
    // Finds the end of the line starting at `start`: its last byte + 1 and
    // where the next line begins. False when more data is needed first.
    bool ScanLine(std::size_t start, std::size_t& lineEnd, std::size_t& next);
    // The pair at pos_ when both its lines end within the next 32 bytes and
    // more data follows (nearly every pair); false: ScanLine's way.
    bool ShortPair(std::string_view& code, std::string_view& value);
    // Moves the unread tail to the front and reads more; false on error or
    // when the buffer may not grow further.
    bool Refill(PairResult& failure);

    std::size_t maxBuffer_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::unique_ptr<char[]> buf_;  // cap_ bytes and a '\n' sentinel after end_
    std::size_t cap_ = 0;
    std::size_t pos_ = 0;  // start of the unread data
    std::size_t end_ = 0;  // end of the valid data
    bool eof_ = false;
};

}  // namespace selvane
