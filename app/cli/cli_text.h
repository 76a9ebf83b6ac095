// The texts selvane-diff says to its user go through Qt's translation under
// this one context; its output for scripts (the result lines and the JSON
// document) is never translated.
#pragma once

#include <QCoreApplication>

#include "app/common/ui_language.h"

namespace selvane {

struct SelvaneDiff {
    Q_DECLARE_TR_FUNCTIONS(SelvaneDiff)
};

}  // namespace selvane
