#include "app/cli/cli_converter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <string>

#include "app/cli/cli_text.h"
#include "app/common/converter_contract.h"

namespace selvane {

QString ChooseConverter(const QString& commandLine, const QString& settingsFile,
                        const QString& programFolder) {
    if (!commandLine.isEmpty()) return commandLine;
    const QString configured = SettingsConverterPath(settingsFile);
    if (!configured.isEmpty() && QFileInfo(configured).isFile()) return configured;
    return BundledConverterPath(programFolder);
}

CliConverter::CliConverter(QString exePath, std::ostream& err)
    : exePath_(std::move(exePath)), err_(err) {}

ConvertStep CliConverter::Step() {
    return [this](const std::string& source, bool dwgByName, std::string& convertedPath) {
        return Convert(source, dwgByName, convertedPath);
    };
}

ConvertAnswer CliConverter::Convert(const std::string& source, bool dwgByName,
                                    std::string& convertedPath) {
    if (exePath_.isEmpty()) return ConvertAnswer::NotAvailable;
    const std::string name = "selvane-diff: " + source;
    if (!copies_)
        copies_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/selvane-diff-XXXXXX");
    if (!copies_->isValid()) {
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("変換したコピーのための一時フォルダーがありません: %1"),
                       {copies_->errorString().toStdString()})
             << "\n";
        return ConvertAnswer::Failed;
    }
    // One folder per conversion: both drawings may have the same name.
    const QString folder = QDir(copies_->path()).filePath(QString::number(++runs_));
    if (!QDir().mkpath(folder)) {
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("変換したコピーのためのフォルダーを作れません")) << "\n";
        return ConvertAnswer::Failed;
    }
    const QString sourcePath = QString::fromLocal8Bit(source.c_str());
    QProcess process;
    StartConverter(process, exePath_, sourcePath, folder);
    if (!process.waitForStarted(-1)) {
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("変換プログラム %1 を起動できません: %2"),
                       {exePath_.toStdString(), process.errorString().toStdString()})
             << "\n";
        return ConvertAnswer::Failed;
    }
    process.waitForFinished(-1);
    const QString readerNote = PassOnConverterMessages(process);
    const QString copy = ConvertedCopyPath(sourcePath, folder, dwgByName);
    // As in the window, a copy that is there is read whatever the status; the
    // status is passed on, since the copy may lack what the converter could not do.
    const bool crashed = process.exitStatus() == QProcess::CrashExit;
    const std::string ending =
        crashed ? FillIn(SelvaneDiff::tr("変換プログラムが異常終了しました"))
                : FillIn(SelvaneDiff::tr("変換プログラムが終了コード %1 で終わりました"),
                         {std::to_string(process.exitCode())});
    if (!QFileInfo(copy).isFile()) {
        err_ << name << ": " << FillIn(SelvaneDiff::tr("%1（DXF のコピーはありません）"), {ending})
             << "\n";
        return ConvertAnswer::Failed;
    }
    if (crashed || process.exitCode() != 0)
        err_ << name << ": "
             << FillIn(SelvaneDiff::tr("警告: %1．DXF のコピーを比較します"), {ending}) << "\n";
    if (!readerNote.isEmpty())
        err_ << name << ": " << FillIn(SelvaneDiff::tr("警告: %1"), {readerNote.toStdString()})
             << "\n";
    convertedPath = copy.toLocal8Bit().toStdString();
    return ConvertAnswer::Converted;
}

}  // namespace selvane
