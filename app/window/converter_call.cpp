#include "app/window/converter_call.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <vector>

namespace selvane {
namespace {

// A converter still running when the program closes is left to finish on its
// own: its QProcess is never destroyed (that would kill it).
std::vector<QProcess*>* abandoned = nullptr;

struct BusyCursor {
    BusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
};

}  // namespace

ConverterOutcome DwgToDxf(const QString& exePath, const QString& dwgPath,
                          const QString& outputFolder, UserPrompts& prompts,
                          const std::function<bool()>& terminating) {
    ConverterOutcome outcome;
    BusyCursor cursor;
    auto* process = new QProcess;
    StartConverter(*process, exePath, dwgPath, outputFolder);
    if (!process->waitForStarted(-1)) {
        delete process;
        prompts.MessageBox(QCoreApplication::translate("DwgToDxf", "エラー"),
                           QCoreApplication::translate("DwgToDxf", "起動に失敗しました．"),
                           BoxIcon::Error);
        return outcome;
    }
    outcome.started = true;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        process->waitForFinished(1);  // the 1 ms pause, and the state read
        if (process->state() == QProcess::NotRunning) break;
        if (terminating && terminating()) break;
    }
    if (process->state() != QProcess::NotRunning) {
        if (!abandoned) abandoned = new std::vector<QProcess*>;
        abandoned->push_back(process);
        return outcome;
    }
    outcome.finished = true;
    outcome.crashed = process->exitStatus() == QProcess::CrashExit;
    outcome.exitCode = outcome.crashed ? -1 : process->exitCode();
    outcome.readerNote = PassOnConverterMessages(*process);
    delete process;
    return outcome;
}

}  // namespace selvane
