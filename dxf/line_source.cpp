#include "dxf/line_source.h"

#include <fcntl.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "dxf/file_open.h"

namespace selvane {
namespace {

// Reads of 1 MiB into one reused buffer: fresh pages are costly to touch.
constexpr std::size_t kBlock = std::size_t{1} << 20;

}  // namespace

LineSource::~LineSource() {
    if (fd_ >= 0) ::close(fd_);
}

LineSource::OpenResult LineSource::Open(const std::string& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer, and O_NOCTTY: a
    // terminal must not become ours; both are refused below anyway.
    fd_ = OpenForReading(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? OpenResult::Missing : OpenResult::IoError;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return OpenResult::IoError;
    if (S_ISDIR(st.st_mode)) return OpenResult::Folder;
    // Devices and pipes could stream forever.
    if (!S_ISREG(st.st_mode)) return OpenResult::OtherError;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    size_ = static_cast<std::uint64_t>(st.st_size);
    cap_ = std::min(kBlock, maxBuffer_);
    buf_.reset(new char[cap_ + 1]);  // + the sentinel
    buf_[0] = '\n';
    return OpenResult::Ok;
}

// Inlined: it runs twice for every pair.
[[gnu::always_inline]] inline bool LineSource::ScanLine(std::size_t start, std::size_t& lineEnd,
                                                        std::size_t& next) {
    const char* const b = buf_.get();
    const char* p = b + start;
    // Lines are a few bytes long on average: a plain loop up to the '\n'
    // sentinel at end_ beats library calls. Most bytes are above CR.
    while (static_cast<unsigned char>(*p) > '\r' || (*p != '\n' && *p != '\r')) ++p;
    const std::size_t r = static_cast<std::size_t>(p - b);
    if (r == end_) {
        if (!eof_) return false;
        lineEnd = next = end_;
        return true;
    }
    lineEnd = r;
    if (*p == '\n') {
        next = r + 1;
        return true;
    }
    if (r + 1 < end_) {  // CR alone or CR LF
        next = p[1] == '\n' ? r + 2 : r + 1;
        return true;
    }
    if (!eof_) return false;  // an LF may follow in the next block
    next = end_;
    return true;
}

// Two vector compares find every line end among the next 32 bytes at once;
// the lines of a pair are a few bytes each. The 33rd byte must be data too,
// so that a CR at the last place can tell whether an LF follows.
[[gnu::always_inline]] inline bool LineSource::ShortPair(std::string_view& code,
                                                         std::string_view& value) {
#ifdef __SSE2__
    if (end_ - pos_ <= 32) return false;
    const char* const p = buf_.get() + pos_;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto lowEnds = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, lf), _mm_cmpeq_epi8(low, cr))));
    const auto highEnds = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(high, lf), _mm_cmpeq_epi8(high, cr))));
    std::uint32_t ends = lowEnds | highEnds << 16;
    if (ends == 0) return false;
    const unsigned codeEnd = static_cast<unsigned>(std::countr_zero(ends));
    // CR LF is one line end; CR alone and LF alone are one each.
    const unsigned valueStart = codeEnd + 1 + (p[codeEnd] == '\r' && p[codeEnd + 1] == '\n');
    if (valueStart >= 32) return false;
    ends &= ~((std::uint32_t{1} << valueStart) - 1);
    if (ends == 0) return false;
    const unsigned valueEnd = static_cast<unsigned>(std::countr_zero(ends));
    const unsigned next = valueEnd + 1 + (p[valueEnd] == '\r' && p[valueEnd + 1] == '\n');
    code = std::string_view(p, codeEnd);
    value = std::string_view(p + valueStart, valueEnd - valueStart);
    pos_ += next;
    return true;
#else
    (void)code;
    (void)value;
    return false;
#endif
}

bool LineSource::Refill(PairResult& failure) {
    char* b = buf_.get();
    if (pos_ > 0) {
        std::memmove(b, b + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == cap_) {
        if (cap_ >= maxBuffer_) {
            failure = PairResult::TooLong;
            return false;
        }
        const std::size_t bigger = std::min(cap_ * 2, std::max(maxBuffer_, cap_ + 1));
        std::unique_ptr<char[]> grown(new char[bigger + 1]);
        std::memcpy(grown.get(), b, end_);
        buf_ = std::move(grown);
        cap_ = bigger;
        b = buf_.get();
    }
    for (;;) {
        const ssize_t got = ::read(fd_, b + end_, cap_ - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            b[end_] = '\n';  // sentinel for ScanLine
            return true;
        }
        if (got == 0) {
            eof_ = true;
            b[end_] = '\n';
            return true;
        }
        if (errno != EINTR) {
            failure = PairResult::Failed;
            b[end_] = '\n';
            return false;
        }
    }
}

bool LineSource::Head(std::size_t size, std::string_view& head) {
    PairResult failure = PairResult::Failed;
    while (end_ - pos_ < size && !eof_) {
        if (!Refill(failure)) return false;
    }
    head = std::string_view(buf_.get() + pos_, std::min(size, end_ - pos_));
    return true;
}

LineSource::PairResult LineSource::NextPair(std::string_view& code, std::string_view& value) {
    if (ShortPair(code, value)) return PairResult::Ok;
    for (;;) {
        if (pos_ == end_ && eof_) return PairResult::End;
        std::size_t e1 = 0, n1 = 0, e2 = 0, n2 = 0;
        if (pos_ < end_ && ScanLine(pos_, e1, n1) && ScanLine(n1, e2, n2)) {
            code = std::string_view(buf_.get() + pos_, e1 - pos_);
            value = std::string_view(buf_.get() + n1, e2 - n1);
            pos_ = n2;
            return PairResult::Ok;
        }
        PairResult failure = PairResult::Failed;
        if (!Refill(failure)) {
            // Hand out what there is, cut to the buffer, and read no more.
            // (Refill may have moved the data, so look for the line end again.)
            const std::string_view rest(buf_.get() + pos_, end_ - pos_);
            const std::size_t cut = std::min(rest.find_first_of("\r\n"), rest.size());
            code = rest.substr(0, cut);
            value = rest.substr(std::min(cut + 1, rest.size()));
            pos_ = end_;
            eof_ = true;
            return failure;
        }
    }
}

}  // namespace selvane
