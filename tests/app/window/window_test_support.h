// Helpers shared by the window tests: answering prompts, temporary files and
// a fake converter that records its arguments.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "app/window/prompts.h"

namespace selvane::testing {

// Answers the dialogs from a queue and records every message box.
class ScriptedPrompts : public UserPrompts {
  public:
    struct Box {
        QString caption;
        QString text;
        BoxIcon icon;
    };
    std::vector<Box> boxes;
    std::vector<PickerFilter> filters;
    QStringList answers;  // files to pick, "" = cancel

    void MessageBox(const QString& caption, const QString& text, BoxIcon icon) override {
        boxes.push_back({caption, text, icon});
    }
    QString OpenFile(const PickerFilter& filter, const QString&) override {
        filters.push_back(filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A converter that keeps the seven-argument contract: it writes its arguments,
// one per line, to `record` and copies the source into the output folder
// (".dxf" for a DWG source). exitCode other than 0: it writes nothing.
inline QString WriteFakeConverter(const QString& folder, const QString& record, int exitCode = 0) {
    const QString path = QDir(folder).filePath(QStringLiteral("fake-convert"));
    QString script =
        QStringLiteral(
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > '%1'\n"
            "[ %2 -ne 0 ] && exit %2\n"
            "name=\"$7\"\n"
            "case \"$name\" in *.[dD][wW][gG]) out=\"${name%.*}.dxf\";; *) out=\"$name\";; esac\n"
            "cp \"$1/$7\" \"$2/$out\"\n")
            .arg(record)
            .arg(exitCode);
    WriteFile(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A small drawing: one line and one circle.
inline QByteArray SmallDxf(double dx = 0) {
    return QStringLiteral(
               "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
               "0\nSECTION\n2\nENTITIES\n"
               "0\nLINE\n8\n0\n10\n%1\n20\n0\n30\n0\n11\n%2\n21\n50\n31\n0\n"
               "0\nCIRCLE\n8\n0\n10\n50\n20\n25\n30\n0\n40\n10\n"
               "0\nENDSEC\n0\nEOF\n")
        .arg(dx)
        .arg(100 + dx)
        .toUtf8();
}

}  // namespace selvane::testing
