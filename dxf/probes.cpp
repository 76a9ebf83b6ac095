#include "dxf/probes.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <vector>

#include "dxf/file_open.h"

namespace selvane {
namespace {

class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    void reset(int fd) { fd_ = fd; }

  private:
    int fd_ = -1;
};

enum class Opened { kOk, kMissing, kFailed };

// A folder counts as no file, like a missing one. Other special files (FIFOs,
// devices) could block or never end, so they are refused as unreadable.
Opened OpenForProbe(const std::string& fileName, FileHandle& file) {
    const int fd = OpenForReading(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Opened::kMissing : Opened::kFailed;
    file.reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Opened::kFailed;
    if (S_ISDIR(st.st_mode)) return Opened::kMissing;
    if (!S_ISREG(st.st_mode)) return Opened::kFailed;
    return Opened::kOk;
}

// Reads up to `size` bytes; -1 on a read error.
long ReadFully(int fd, char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

// Text lines ended by LF, CR or CR LF. A line longer than kMaxLine ends the
// reading like a read error: no DXF line is that long, and a file without line
// breaks must not be pulled into memory whole.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd), buffer_(64 * 1024) {}

    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == len_ && !Fill()) return any && !failed_;
            if (skipLf_) {
                skipLf_ = false;
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            any = true;
            const char* begin = buffer_.data() + pos_;
            const char* end = buffer_.data() + len_;
            const char* p = begin;
            while (p != end && *p != '\n' && *p != '\r') ++p;
            line.append(begin, p);
            if (line.size() > kMaxLine) return false;
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            if (p != end) {
                skipLf_ = *p == '\r';
                ++pos_;
                return true;
            }
        }
    }

  private:
    static constexpr std::size_t kMaxLine = 1 << 20;

    bool Fill() {
        if (eof_ || failed_) return false;
        const ssize_t n = ReadSome();
        if (n < 0) {
            failed_ = true;
            return false;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
        return true;
    }

    ssize_t ReadSome() {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n >= 0 || errno != EINTR) return n;
        }
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool skipLf_ = false;
    bool eof_ = false;
    bool failed_ = false;
};

bool IsTrimmed(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

void Trim(std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
    s.assign(s, b, e - b);
}

bool ParseCode(const std::string& s, int& code) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        if (value > INT_MAX) return false;
    }
    code = static_cast<int>(negative ? -value : value);
    return true;
}

class PairReader {
  public:
    explicit PairReader(int fd) : lines_(fd) {}

    // False at the end of the file, on a read error and on a code line that is
    // not a decimal integer: each of these ends the scan quietly.
    bool Next(int& code, std::string& value) {
        std::string codeLine;
        if (!lines_.Next(codeLine)) return false;
        // Some writers start the file with a UTF-8 byte-order mark.
        if (first_ && codeLine.starts_with("\xEF\xBB\xBF")) codeLine.erase(0, 3);
        first_ = false;
        Trim(codeLine);
        if (!ParseCode(codeLine, code)) return false;
        if (!lines_.Next(value)) return false;
        Trim(value);
        return true;
    }

  private:
    LineReader lines_;
    bool first_ = true;
};

// Scans from the start of the file up to the first BLOCKS or ENTITIES section
// for $ACADVER. When a code page is wanted too, the scan goes on after the
// version up to the end of the HEADER for $DWGCODEPAGE; the version found is the
// same either way.
void ScanHeader(int fd, std::string& version, std::string* codePage) {
    PairReader pairs(fd);
    bool inHeader = false;
    bool versionDone = false;
    bool codePageDone = codePage == nullptr;
    enum class Expect { kNothing, kVersion, kCodePage } expect = Expect::kNothing;
    int code = 0;
    std::string value;
    while (pairs.Next(code, value)) {
        if (expect == Expect::kVersion) {
            expect = Expect::kNothing;
            versionDone = true;
            if (code == 1) version = value;
            if (codePageDone) return;
            if (code == 1) continue;
        } else if (expect == Expect::kCodePage) {
            expect = Expect::kNothing;
            if (code == 3) {
                *codePage = value;
                codePageDone = true;
                if (versionDone) return;
                continue;
            }
        }
        if (inHeader && !versionDone && value == "$ACADVER") {
            expect = Expect::kVersion;
            continue;
        }
        if (inHeader && !codePageDone && code == 9 && value == "$DWGCODEPAGE") {
            expect = Expect::kCodePage;
            continue;
        }
        if (code == 2) {
            if (value == "HEADER") inHeader = true;
            if (value == "ENTITIES" || value == "BLOCKS") return;
        }
        if (versionDone && code == 0 && value == "ENDSEC") return;
    }
}

bool ProbeVersion(const std::string& fileName, std::string& version, std::string* codePage) {
    version.clear();
    if (codePage != nullptr) codePage->clear();
    FileHandle file;
    switch (OpenForProbe(fileName, file)) {
        case Opened::kMissing:
            return true;
        case Opened::kFailed:
            return false;
        case Opened::kOk:
            break;
    }
    ScanHeader(file.fd(), version, codePage);
    return true;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// The digits after `prefix`, or empty when the rest is not all digits.
std::string DigitsAfter(const std::string& s, std::string_view prefix) {
    if (!s.starts_with(prefix) || s.size() == prefix.size() || s.size() > prefix.size() + 5) {
        return {};
    }
    for (std::size_t i = prefix.size(); i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return {};
    }
    return s.substr(prefix.size());
}

bool IconvKnows(const std::string& name) {
    const iconv_t cd = ::iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(cd);
    return true;
}

}  // namespace

bool ProbeFileHead(const std::string& fileName, std::string& head) {
    head.clear();
    FileHandle file;
    switch (OpenForProbe(fileName, file)) {
        case Opened::kMissing:
            return true;
        case Opened::kFailed:
            return false;
        case Opened::kOk:
            break;
    }
    char bytes[7];
    const long got = ReadFully(file.fd(), bytes, sizeof bytes);
    if (got < 0) return false;
    if (got >= 6) {
        std::size_t n = 0;
        while (n < 6 && bytes[n] != '\0') ++n;
        head.assign(bytes, n);
    }
    return true;
}

bool ProbeDxfVersion(const std::string& fileName, std::string& version) {
    return ProbeVersion(fileName, version, nullptr);
}

bool ProbeDxfVersion(const std::string& fileName, std::string& version, std::string& codePage) {
    return ProbeVersion(fileName, version, &codePage);
}

std::string IconvNameForCodePage(std::string_view dwgCodePage) {
    const std::string page = Upper(dwgCodePage);
    // Only names built here from digits reach iconv, never the file's text.
    std::string name;
    if (std::string digits = DigitsAfter(page, "ANSI_"); !digits.empty()) {
        name = "CP" + digits;
    } else if (std::string dos = DigitsAfter(page, "DOS"); !dos.empty()) {
        name = "CP" + dos;
    } else if (std::string iso = DigitsAfter(page, "ISO8859-"); !iso.empty()) {
        name = "ISO-8859-" + iso;
    } else if (page == "BIG5") {
        name = "BIG5";
    } else if (page == "GB2312") {
        name = "GB2312";
    } else if (page == "KSC5601") {
        name = "CP949";
    } else if (page == "JOHAB") {
        name = "JOHAB";
    } else if (page == "MACINTOSH" || page == "MAC-ROMAN") {
        name = "MACINTOSH";
    }
    if (name.empty() || !IconvKnows(name)) return "CP932";
    return name;
}

bool NeedsUtf8(const std::string& version) {
    return version.compare("AC1021") >= 0;
}

}  // namespace selvane
