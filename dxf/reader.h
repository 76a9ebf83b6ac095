// LoadDxf: reads one DXF text file into the drawing model.
#pragma once

#include <string>

#include "dxf/text_encoding.h"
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

// Empties every table of `model` and fills them from the file. Returns
// $ACADVER (empty when absent). status: empty when the file was read to its
// end or does not exist; "123:10/124:1,5" for a pair that failed (line
// numbers and the two lines; the message box "DxfReport" says the same with
// the file name); "cut short" when the file ends inside a section (the box
// names the file); "no drawing" when no pair was DXF structure, no section
// and no end marker (random bytes, a picture, an empty file; no box: the
// caller names the file); "busy" when the file cannot be opened or read;
// "error" for anything else (not a regular file, a code page iconv does not
// know). Whatever was read stays in the tables in every case. Message boxes
// are shown only when `owner` is given.
std::string LoadDxf(DrawingModel& model, const std::string& fileName, ProgressSink* progress,
                    MessageSink* owner, std::string& status, const TextEncoding& encoding);

}  // namespace selvane
