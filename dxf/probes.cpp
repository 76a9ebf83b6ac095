#include "dxf/probes.h"

#include <cstddef>

#include "dxf/line_source.h"
#include "dxf/pair_text.h"
#include "text/ascii_upper.h"
#include "text/iconv_converter.h"

namespace selvane {
namespace {

enum class Opened { kOk, kMissing, kFailed };

// A folder counts as no file, like a missing one. Other special files (FIFOs,
// devices) could block or never end, so they are refused as unreadable.
Opened OpenForProbe(const std::string& fileName, LineSource& file) {
    switch (file.Open(fileName)) {
        case LineSource::OpenResult::Ok:
            return Opened::kOk;
        case LineSource::OpenResult::Missing:
        case LineSource::OpenResult::Folder:
            return Opened::kMissing;
        case LineSource::OpenResult::IoError:
        case LineSource::OpenResult::OtherError:
            break;
    }
    return Opened::kFailed;
}

// A pair of two lines of 1 MiB at the most: no header line is that long, and
// a file without line breaks must not be pulled into memory whole.
constexpr std::size_t kProbeBuffer = std::size_t{2} << 20;

// The pairs as the reader takes them. False at the end of the file, on a read
// error, on a pair too long and on a code line that is not an integer: each of
// these ends the scan quietly.
class PairReader {
  public:
    explicit PairReader(LineSource& lines) : lines_(lines) {}

    bool Next(int& code, std::string_view& value) {
        std::string_view codeLine;
        if (lines_.NextPair(codeLine, value) != LineSource::PairResult::Ok) return false;
        // Some writers start the file with a UTF-8 byte-order mark.
        if (first_ && codeLine.starts_with("\xEF\xBB\xBF")) codeLine.remove_prefix(3);
        first_ = false;
        code = GroupCode(TrimPairLine(codeLine));
        value = TrimPairLine(value);
        return code != kNoCode;
    }

  private:
    LineSource& lines_;
    bool first_ = true;
};

// Scans from the start of the file up to the first BLOCKS or ENTITIES section
// for $ACADVER. When a code page is wanted too, the scan goes on after the
// version up to the end of the HEADER for $DWGCODEPAGE; the version found is the
// same either way.
void ScanHeader(LineSource& lines, std::string& version, std::string* codePage) {
    PairReader pairs(lines);
    bool inHeader = false;
    bool versionDone = false;
    bool codePageDone = codePage == nullptr;
    enum class Expect { kNothing, kVersion, kCodePage } expect = Expect::kNothing;
    int code = 0;
    std::string_view value;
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
    LineSource file(kProbeBuffer);
    // No file to look at is no failure; one that cannot be read is.
    if (const Opened opened = OpenForProbe(fileName, file); opened != Opened::kOk) {
        return opened == Opened::kMissing;
    }
    ScanHeader(file, version, codePage);
    return true;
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
    return IconvConverter("UTF-8", name.c_str()).ok();
}

}  // namespace

bool ProbeFileHead(const std::string& fileName, std::string& head) {
    head.clear();
    LineSource file;
    // No file to look at is no failure; one that cannot be read is.
    if (const Opened opened = OpenForProbe(fileName, file); opened != Opened::kOk) {
        return opened == Opened::kMissing;
    }
    constexpr std::size_t kHeadSize = 6;
    std::string_view bytes;
    if (!file.Head(kHeadSize, bytes)) return false;
    if (bytes.size() == kHeadSize) head.assign(bytes.substr(0, bytes.find('\0')));
    return true;
}

bool ProbeDxfVersion(const std::string& fileName, std::string& version) {
    return ProbeVersion(fileName, version, nullptr);
}

bool ProbeDxfVersion(const std::string& fileName, std::string& version, std::string& codePage) {
    return ProbeVersion(fileName, version, &codePage);
}

std::string IconvNameForCodePage(std::string_view dwgCodePage) {
    std::string page(dwgCodePage);
    AsciiUpper(page);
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
