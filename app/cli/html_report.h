// The report --report writes: one self-contained HTML file to share (no
// script, no style sheet or picture outside it): both files and versions,
// the tolerance, the differences per kind and per class, the comparison
// picture as an embedded PNG and a plain table with one row per difference.
// Every text from a drawing or a file name is escaped; the file is UTF-8.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "app/cli/run_diff.h"

namespace selvane {

// The document, with `picture` embedded (none when it is null).
QByteArray HtmlReport(const CompareSlots& slots, const RunFigures& figures, const QImage& picture);

// Text with &, <, >, " and ' as character references; bytes that are not
// UTF-8 become U+FFFD.
QByteArray HtmlEscaped(const std::string& utf8);

// Renders the picture at the --size the options give and writes the report
// to options.report, replacing the file only once it is complete. False with
// a reason.
bool WriteHtmlReport(const CompareSlots& slots, const RunFigures& figures,
                     const CliOptions& options, std::string& error);

}  // namespace selvane
