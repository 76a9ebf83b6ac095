// One iconv(3) conversion descriptor, opened once and closed with its owner.
#pragma once

#include <iconv.h>

#include <cstddef>

namespace selvane {

class IconvConverter {
  public:
    // From and to are iconv's encoding names ("CP932", "UTF-8" ...).
    IconvConverter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~IconvConverter() {
        if (ok()) ::iconv_close(cd_);
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // False when iconv does not know one of the two names.
    bool ok() const { return cd_ != kNone; }

    // Back to the initial shift state, before a new text.
    void Reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // One call of iconv(3): converts what fits and moves the four arguments
    // on; (std::size_t)-1 with errno set where it stopped early.
    std::size_t Convert(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        return ::iconv(cd_, &in, &inLeft, &out, &outLeft);
    }

  private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t cd_;
};

}  // namespace selvane
