// For tests that run selvane-diff's parts in-process and read their English
// messages: an application object with the English catalogue installed, for
// the scope of one test, whatever the machine's locale.
#pragma once

#include <QCoreApplication>

#include "app/common/ui_language.h"

namespace selvane::test {

class EnglishMessages {
  public:
    EnglishMessages() : app_(argc_, argv_) { ok = UseLanguage(UiLanguage::English); }
    ~EnglishMessages() { UseLanguage(UiLanguage::Japanese); }
    EnglishMessages(const EnglishMessages&) = delete;
    EnglishMessages& operator=(const EnglishMessages&) = delete;
    bool ok = false;

  private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_;
};

}  // namespace selvane::test
