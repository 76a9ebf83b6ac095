#include "app/common/output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace selvane {

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return false;
    const fs::path pa = fs::absolute(a, ec).lexically_normal();
    if (ec) return false;
    const fs::path pb = fs::absolute(b, ec).lexically_normal();
    return !ec && pa == pb;
}

const std::string* InputWrittenOver(const std::string& output,
                                    const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (!input.empty() && SameFile(output, input)) return &input;
    return nullptr;
}

bool WriteOutputFile(const QString& path, const OutputWriter& write, std::string& error) {
    std::string why;
    // The file's own reason (a full disk) says more than the writer's; a
    // short write leaves the file without one, or with the default text.
    const auto failed = [&](const QFileDevice& file) {
        if (file.error() != QFileDevice::NoError && file.errorString() != QFile().errorString())
            error = file.errorString().toStdString();
        else if (!why.empty())
            error = why;
        else
            error = "not all of it could be written (is the disk full?)";
        return false;
    };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(file);
        if (!write(file, why) || !file.flush()) return failed(file);
        return true;
    }
    // Unbuffered: a buffered short write (a file size limit, a disk filling
    // up) is not seen by the commit, which would keep a cut file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(file);
    if (!write(file, why)) {
        failed(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return failed(file);
    return true;
}

}  // namespace selvane
