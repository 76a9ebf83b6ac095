// The whole window in a temporary folder of its own: its settings file and
// folders there, prompts answered from a script, and drawings written there
// by name.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/window/form.h"
#include "window_test_support.h"

namespace selvane::testing {

struct WindowRig {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    AppPaths paths;
    std::unique_ptr<TForm1> form;

    WindowRig() {
        QDir().mkpath(dir.filePath("prog"));
        paths = AppPaths::InFolders(dir.filePath("prog/selvane.ini"), dir.filePath("prog"),
                                    dir.filePath("prog"));
    }
    // The window shown, with `converter` as its bundled converter (none by
    // default, so that a DWG test says which converter it runs).
    TForm1& Open(const QString& converter = QString()) {
        form = std::make_unique<TForm1>(paths);
        form->SetPrompts(&prompts);
        form->SetBundledConverter(converter);
        form->show();
        return *form;
    }
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        WriteFile(path, bytes);
        return path;
    }
    // Picks a drawing through the picker's dialog.
    void Pick(int slot, const QString& file) {
        prompts.answers << file;
        if (slot == 1)
            form->SpeedButton1Click();
        else
            form->SpeedButton2Click();
    }
};

}  // namespace selvane::testing
