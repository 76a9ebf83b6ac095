// Exit statuses of selvane-convert; the window shows them when no copy appears.
#pragma once

namespace selvane::converter {

enum ExitCode : int {
    kConverted = 0,         // the copy is in the output folder
    kBadArguments = 2,      // not the seven arguments, a name with a folder, no output folder
    kMissingSource = 3,     // the source file does not exist or cannot be opened
    kUnsupportedInput = 4,  // not DWG or DXF, or a DWG older than R13
    kConversionFailed = 5,  // the DWG reader or the binary DXF transcoder failed
    kOutputExists = 6,      // a file of the copy's name is already there (the source itself too)
};

}  // namespace selvane::converter
