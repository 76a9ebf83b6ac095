// LoadDxf: reads one DXF text file into the drawing model.
#pragma once

#include <string>

#include "dxf/line_room.h"
#include "dxf/read_outcome.h"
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
// $ACADVER (empty when absent); `outcome` says how the read ended. A failed
// pair gets the message box "DxfReport" with the file name, its line numbers
// and its two lines; a file cut short gets one naming the file; a busy file
// and an error get theirs; a file with no drawing gets none (the caller names
// the file). Whatever was read stays in the tables in every case. Message
// boxes are shown only when `owner` is given. `scope` says which entity kinds
// are read; visible entities of the kinds left unread are counted in
// model.notCompared. `lineRoom`, when given, says how many rows ModelLines
// keeps free for what follows.
std::string LoadDxf(DrawingModel& model, const std::string& fileName, ProgressSink* progress,
                    MessageSink* owner, ReadOutcome& outcome, const TextEncoding& encoding,
                    KindScope scope = KindScope::Compared, const LineRoom& lineRoom = {});

}  // namespace selvane
