// LoadDxf: reads one DXF text file into the drawing model.
#pragma once

#include <string>

#include "model/drawing_model.h"

namespace selvane {

// A progress indicator (the window's progress bar; tests record it).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void SetMax(int max) = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Position() const = 0;
    // Called at each progress step; the window repaints here.
    virtual void StepIt() { SetPosition(Position() + 1); }
};

// Shows a modal message box (title, text) to the user.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& title, const std::string& text) = 0;
};

// Text encoding of the file: UTF-8, or a legacy code page for iconv
// ("CP932", "CP1252" ...).
struct TextEncoding {
    bool utf8 = true;
    std::string codePage = "CP932";
    static TextEncoding Utf8() { return {}; }
    static TextEncoding Ansi(std::string cp) { return {false, std::move(cp)}; }
};

// Returns $ACADVER (empty when absent). status: empty on success or missing
// file, "123:10/124:1,5" for a failing pair, "busy" or "error".
std::string LoadDxf(DrawingModel& model, const std::string& fileName, ProgressSink* progress,
                    MessageSink* owner, std::string& status, const TextEncoding& encoding);

}  // namespace selvane
