/*
 * Picks the converter program and wraps one conversion as a callable for the loader. Step hands
 * out the callable, which forwards to Convert; Convert runs the program, turns each way it can end
 * into an answer with its messages on err_, and gives back the path of the copy on success. The
 * copy lives in the folder held by last_, so a path given out by one call must be read before the
 * next call.
 */
#include "app/cli/cli_converter.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <string>

#include "app/cli/cli_text.h"
#include "app/common/converter_contract.h"

namespace selvane {

QString ChooseConverter(const QString& commandLine, const QString& settingsFile,
                        const QString& programFolder) {
    if (!commandLine.isEmpty()) return commandLine;
    // A configured path that is no existing file is passed over silently in favour of the bundled
    // converter. The command line's path above is returned unchecked, so a mistyped one is not
    // replaced by another converter.
    const QString configured = SettingsConverterPath(settingsFile);
    if (!configured.isEmpty() && QFileInfo(configured).isFile()) return configured;
    return BundledConverterPath(programFolder);
}

CliConverter::CliConverter(QString exePath, std::ostream& err, int timeoutSeconds)
    : exePath_(std::move(exePath)), err_(err), timeoutSeconds_(timeoutSeconds) {}

ConvertStep CliConverter::Step() {
    // The callable captures this, so the CliConverter must stay alive and in place for as long as
    // the callable may be called.
    return [this](const std::string& source, bool dwgByName, std::string& convertedPath) {
        return Convert(source, dwgByName, convertedPath);
    };
}

ConvertAnswer CliConverter::Convert(const std::string& source, bool dwgByName,
                                    std::string& convertedPath) {
    if (exePath_.isEmpty()) return ConvertAnswer::NotAvailable;
    const std::string name = "selvane-diff: " + source;
    // The previous drawing has been read: its copy goes before the next is made.
    last_.reset();
    last_ = std::make_unique<Conversion>(QStringLiteral("selvane-diff-XXXXXX"));
    const QString sourcePath = QString::fromLocal8Bit(source.c_str());
    const ConverterRun run = last_->Run(exePath_, sourcePath, dwgByName, timeoutSeconds_);
    // The converter's own output goes to std::cerr even when err_ is another stream, and ahead of
    // the messages below.
    std::cerr.write(run.messages.constData(), run.messages.size());
    std::cerr.flush();
    if (run.end == ConverterEnd::NotStarted) {
        if (run.noFolder)
            err_ << name << ": "
                 << FillIn(SelvaneDiff::tr("変換したコピーのための一時フォルダーがありません: %1"),
                           {run.startProblem.toStdString()})
                 << "\n";
        else
            err_ << name << ": "
                 << FillIn(SelvaneDiff::tr("変換プログラム %1 を起動できません: %2"),
                           {exePath_.toStdString(), run.startProblem.toStdString()})
                 << "\n";
        return ConvertAnswer::Failed;
    }
    if (run.end == ConverterEnd::TimedOut || run.end == ConverterEnd::Stopped) {
        // What it wrote so far is not read: it may be cut anywhere.
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("変換プログラムが %1 秒で終わらなかったので止めました"),
                       {std::to_string(timeoutSeconds_)})
             << "\n";
        return ConvertAnswer::Failed;
    }
    // As in the window, a copy that is there is read whatever the status; the
    // status is passed on, since the copy may lack what the converter could not do.
    const bool crashed = run.end == ConverterEnd::Crashed;
    const std::string ending =
        crashed ? FillIn(SelvaneDiff::tr("変換プログラムが異常終了しました"))
                : FillIn(SelvaneDiff::tr("変換プログラムが終了コード %1 で終わりました"),
                         {std::to_string(run.exitCode)});
    // Checked before the exit code: status 0 without a copy is still a failure, while status 3
    // with a copy is a success with a warning.
    if (run.copy.isEmpty()) {
        err_ << name << ": " << FillIn(SelvaneDiff::tr("%1（DXF のコピーはありません）"), {ending})
             << "\n";
        return ConvertAnswer::Failed;
    }
    if (crashed || run.exitCode != 0)
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("警告: %1．DXF のコピーを比較します"), {ending}) << "\n";
    const QString readerNote = FallbackReaderNote(run.messages);
    if (!readerNote.isEmpty())
        err_ << name << ": " << FillIn(SelvaneDiff::tr("警告: %1"), {readerNote.toStdString()})
             << "\n";
    // Set on success only; the failing returns above leave the caller's string as it was.
    convertedPath = run.copy.toLocal8Bit().toStdString();
    return ConvertAnswer::Converted;
}

}  // namespace selvane
