/*
 * Encodes a picture into memory and passes the finished bytes on, so an encoding error is reported
 * before WriteOutputFile is called.
 */
#include "app/qtcanvas/picture_file.h"

#include <QBuffer>
#include <QImageWriter>

#include "app/common/output_file.h"

namespace selvane {

bool WritePictureFile(const QImage& picture, const QByteArray& format, const QString& path,
                      std::string& error) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(picture)) {
            error = writer.errorString().toStdString();
            return false;
        }
    }
    // The callback reports failure when fewer bytes were written than were encoded.
    return WriteOutputFile(
        path,
        [&bytes](QIODevice& device, std::string&) { return device.write(bytes) == bytes.size(); },
        error);
}

}  // namespace selvane
