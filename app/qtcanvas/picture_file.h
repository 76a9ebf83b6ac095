// A picture written to a file whole or not at all, in any format the image
// library writes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

namespace selvane {

// Encodes `picture` as `format` in memory first, then writes the bytes
// through WriteOutputFile. The encoder never meets a failing device: its
// error path (a full disk in the middle of a PNG) leaks what it allocated.
// False with the reason in `error`.
bool WritePictureFile(const QImage& picture, const QByteArray& format, const QString& path,
                      std::string& error);

}  // namespace selvane
