// Helpers shared by the window tests: answering prompts, temporary files and
// a fake converter that records its arguments.
#pragma once

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/window/drawing_view.h"
#include "app/window/prompts.h"

namespace selvane::testing {

// A control of the window by its object name; a missing one ends the test
// program, since every test after it would read a null control.
template <class T>
T* Control(const QWidget& form, const char* name) {
    T* control = form.findChild<T*>(QLatin1String(name));
    if (!control) qFatal("the window has no control %s", name);
    return control;
}

inline QPushButton* Button1(const QWidget& form) {
    return Control<QPushButton>(form, "Button1");
}
inline QPushButton* Button2(const QWidget& form) {
    return Control<QPushButton>(form, "Button2");
}
inline QComboBox* ComboBox1(const QWidget& form) {
    return Control<QComboBox>(form, "ComboBox1");
}
inline QComboBox* ComboBox2(const QWidget& form) {
    return Control<QComboBox>(form, "ComboBox2");
}
inline QLineEdit* Edit1(const QWidget& form) {
    return Control<QLineEdit>(form, "Edit1");
}
inline QLineEdit* Edit2(const QWidget& form) {
    return Control<QLineEdit>(form, "Edit2");
}
inline QLineEdit* Edit3(const QWidget& form) {
    return Control<QLineEdit>(form, "Edit3");
}
inline QLineEdit* Edit4(const QWidget& form) {
    return Control<QLineEdit>(form, "Edit4");
}
inline DrawingView* Image1(const QWidget& form) {
    return Control<DrawingView>(form, "Image1");
}
inline DrawingView* Image2(const QWidget& form) {
    return Control<DrawingView>(form, "Image2");
}
inline QWidget* Panel1(const QWidget& form) {
    return Control<QWidget>(form, "Panel1");
}
inline QProgressBar* ProgressBar1(const QWidget& form) {
    return Control<QProgressBar>(form, "ProgressBar1");
}
inline QToolButton* SpeedButton1(const QWidget& form) {
    return Control<QToolButton>(form, "SpeedButton1");
}
inline QToolButton* SpeedButton4(const QWidget& form) {
    return Control<QToolButton>(form, "SpeedButton4");
}
inline QToolButton* SpeedButton5(const QWidget& form) {
    return Control<QToolButton>(form, "SpeedButton5");
}
inline QToolButton* SpeedButton7(const QWidget& form) {
    return Control<QToolButton>(form, "SpeedButton7");
}
inline QLabel* StaticText1(const QWidget& form) {
    return Control<QLabel>(form, "StaticText1");
}
inline QLabel* StaticText2(const QWidget& form) {
    return Control<QLabel>(form, "StaticText2");
}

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
    QStringList answers;      // files to pick, "" = cancel
    QStringList starts;       // where each dialog was asked to start
    QStringList saveAnswers;  // where to save, "" = cancel
    QStringList saveStarts;   // where each save dialog was asked to start

    void MessageBox(const QString& caption, const QString& text, BoxIcon icon) override {
        boxes.push_back({caption, text, icon});
    }
    QString OpenFile(const PickerFilter& filter, const QString& startFile) override {
        filters.push_back(filter);
        starts << startFile;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString SaveFile(const PickerFilter& filter, const QString& startFile) override {
        filters.push_back(filter);
        saveStarts << startFile;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
};

// The pixels of a picture in a colour, alpha aside.
inline int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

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
