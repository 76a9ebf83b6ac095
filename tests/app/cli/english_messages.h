// For tests that run selvane-diff's parts in-process and read their
// messages: an application object speaking one language, for the scope of
// one test, whatever the machine's locale.
#pragma once

#include <QCoreApplication>

#include "app/common/ui_language.h"

namespace selvane::test {

class MessagesIn {
  public:
    explicit MessagesIn(UiLanguage language) : app_(argc_, argv_) { ok = UseLanguage(language); }
    ~MessagesIn() { UseLanguage(UiLanguage::Japanese); }
    MessagesIn(const MessagesIn&) = delete;
    MessagesIn& operator=(const MessagesIn&) = delete;
    bool ok = false;

  private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_;
};

// The English catalogue installed.
class EnglishMessages : public MessagesIn {
  public:
    EnglishMessages() : MessagesIn(UiLanguage::English) {}
};

}  // namespace selvane::test
