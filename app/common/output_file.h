// Writing what the programs make (pictures, reports) without harming what is
// already there: never over a drawing being compared, and through a
// temporary file that is renamed into place once complete, so that a failed
// write (a full disk, a picture format unknown) leaves the old file as it was.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace selvane {

// Whether two names are one file: the same file on disk (also through a link
// or another name of it), or, when they do not both exist, the same absolute
// path once cleaned.
bool SameFile(const std::string& a, const std::string& b);

// The first of `inputs` that `output` would write over, or null.
const std::string* InputWrittenOver(const std::string& output,
                                    const std::vector<std::string>& inputs);

// Calls `write` on a temporary file beside `path` and renames it over `path`
// once `write` returned true and everything reached the disk. An existing
// file that is not a regular one (a pipe, a device such as /dev/stdout) is
// written directly. False with the reason in `error`: the one `write` gave
// in its second argument, else the file's.
using OutputWriter = std::function<bool(QIODevice& device, std::string& why)>;
bool WriteOutputFile(const QString& path, const OutputWriter& write, std::string& error);

}  // namespace selvane
