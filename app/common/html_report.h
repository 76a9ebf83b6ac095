// The report to share that selvane-diff --report and the window's menu item
// write: one self-contained HTML file (no script, no style sheet or picture
// outside it): both files and versions, the tolerance, the differences per
// kind and per class, the comparison picture as an embedded PNG and a plain
// table with one row per difference. Every text from a drawing or a file name
// is escaped; the file is UTF-8. Its headings are selvane-diff's texts.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <string>

#include "compare/diff_classes.h"
#include "model/slots.h"

namespace selvane {

// The picture's size when none is asked for, as selvane-diff's --size.
inline constexpr QSize kReportPictureSize{1600, 800};

// The document, with `picture` embedded (none when it is null). `classes`
// are those of the slots' lists (ClassifyDiffs); ones that do not fit are
// worked out again.
QByteArray HtmlReport(const CompareSlots& slots, double tolerance, const DiffClasses& classes,
                      const QImage& picture);

// Text with &, <, >, " and ' as character references; bytes that are not
// UTF-8 become U+FFFD.
QByteArray HtmlEscaped(const std::string& utf8);

// Renders the comparison picture at `pictureSize` and writes the report to
// `path`, replacing the file only once it is complete. False with a reason.
bool WriteHtmlReport(const QString& path, const CompareSlots& slots, double tolerance,
                     const DiffClasses& classes, QSize pictureSize, std::string& error);

}  // namespace selvane
