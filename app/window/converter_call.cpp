/*
 * Runs the converter through Conversion::Run and turns the result into a ConverterOutcome, keeping
 * window events flowing during the wait and passing the converter's messages on to standard error.
 */
#include "app/window/converter_call.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <iostream>

namespace selvane {
namespace {

// Wait cursor for the lifetime of the object, so the early return restores it too. Without a
// QGuiApplication the cast gives null and the cursor is left alone.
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

ConverterOutcome DwgToDxf(const QString& exePath, const QString& dwgPath, bool dwgSource,
                          Conversion& conversion, int timeoutSeconds, UserPrompts& prompts,
                          const std::function<bool()>& terminating) {
    ConverterOutcome outcome;
    BusyCursor cursor;
    // Processes events, then tells whether to give up; an empty terminating function counts as "go
    // on".
    const auto poll = [&terminating] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return terminating && terminating();
    };
    const ConverterRun run = conversion.Run(exePath, dwgPath, dwgSource, timeoutSeconds, poll, 1);
    std::cerr.write(run.messages.constData(), run.messages.size());
    std::cerr.flush();
    if (run.end == ConverterEnd::NotStarted) {
        prompts.MessageBox(QCoreApplication::translate("DwgToDxf", "エラー"),
                           QCoreApplication::translate("DwgToDxf", "起動に失敗しました．"),
                           BoxIcon::Error);
        return outcome;
    }
    outcome.started = true;
    outcome.timedOut = run.end == ConverterEnd::TimedOut;
    // A crash counts as finished as well: test crashed before relying on exitCode. A run stopped
    // at the time limit leaves finished false.
    outcome.finished = run.end == ConverterEnd::Finished || run.end == ConverterEnd::Crashed;
    outcome.crashed = run.end == ConverterEnd::Crashed;
    outcome.exitCode = run.exitCode;
    outcome.copy = run.copy;
    outcome.readerNote = FallbackReaderNote(run.messages);
    outcome.reason = ConverterReason(run.messages);
    outcome.warnings = ConverterWarnings(run.messages);
    return outcome;
}

}  // namespace selvane
