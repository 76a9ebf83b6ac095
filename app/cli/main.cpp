// selvane-diff: compares two drawings from the command line, for scripts, CI
// and git difftool. See cli_options.h for the command line.
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSize>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/cli/cli_converter.h"
#include "app/cli/cli_options.h"
#include "app/cli/cli_text.h"
#include "app/cli/json_report.h"
#include "app/cli/run_diff.h"
#include "app/cli/set_run.h"
#include "app/common/converter_contract.h"
#include "app/common/converter_run.h"
#include "app/common/html_report.h"
#include "app/common/settings_file.h"
#include "app/common/ui_language.h"
#include "app/qtcanvas/comparison_picture.h"

int main(int argc, char** argv) {
    // Arguments are taken as the bytes the shell passed (file names need not
    // be valid in any encoding); Qt is only asked where the program lies.
    std::vector<std::string> args(argv + 1, argv + argc);
    selvane::CliOptions options;
    std::string error;
    // Parsed once for the kind of application, and again, once the language is
    // chosen, for the messages.
    selvane::ParseCliOptions(args, options, error);
    // Pictures need fonts, hence a GUI application, which needs no screen on
    // the offscreen platform.
    const bool pictures = !options.png.empty() || !options.report.empty();
    if (pictures && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (!pictures)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString settings = selvane::LocateSettings(programFolder).file;
    selvane::UseLanguage(selvane::ChooseLanguage(selvane::LanguageArgument(args),
                                                 selvane::SettingsLanguage(settings).toStdString(),
                                                 selvane::LocaleVariables::FromEnvironment()));
    options = selvane::CliOptions();
    error.clear();
    const bool parsed = selvane::ParseCliOptions(args, options, error);

    if (!parsed) {
        std::cerr << "selvane-diff: " << error << "\n\n" << selvane::CliUsage();
        return selvane::kExitTrouble;
    }
    if (options.help) {
        std::cout << selvane::CliUsage();
        return selvane::kExitSame;
    }
    if (options.version) {
        std::cout << "selvane-diff " SELVANE_VERSION "\n";
        return selvane::kExitSame;
    }
    // The command line beats the settings file.
    if (!options.tolerance) {
        std::string settingsProblem;
        const double fallback = selvane::settings::kTolerance.fallback;
        options.tolerance = selvane::SettingsTolerance(settings, fallback, &settingsProblem);
        if (!settingsProblem.empty())
            std::cerr << "selvane-diff: "
                      << selvane::FillIn(selvane::SelvaneDiff::tr("警告: %1．許容値 %2 を使います"),
                                         {settingsProblem,
                                          selvane::FormatToleranceForFile(fallback).toStdString()})
                      << "\n";
    }
    try {
        // No converter at all: such files are reported as needing one.
        const QString converterPath = selvane::ChooseConverter(
            QString::fromLocal8Bit(options.converter.c_str()), settings, programFolder);
        selvane::CleanUpConversionsOnSignals();
        // The command line beats the settings file.
        const int timeout =
            options.converterTimeout.value_or(selvane::SettingsConverterTimeout(settings));
        selvane::CliConverter converter(converterPath, std::cerr, timeout);
        selvane::ConvertStep step;
        if (!converterPath.isEmpty()) step = converter.Step();
        const selvane::PictureWriter picture = [](const selvane::CompareSlots& slots,
                                                  const selvane::CliOptions& o, std::string& why) {
            return selvane::WriteComparisonPicture(slots, QSize(o.pngWidth, o.pngHeight), o.png,
                                                   why, o.overlay);
        };
        const selvane::ReportWriter report = [](const selvane::CompareSlots& slots,
                                                const selvane::RunFigures& figures,
                                                const selvane::CliOptions& o, std::string& why) {
            return selvane::WriteHtmlReport(QString::fromLocal8Bit(o.report.c_str()), slots,
                                            figures.tolerance, selvane::ClassesOf(slots, figures),
                                            QSize(o.pngWidth, o.pngHeight), why);
        };
        if (options.set) {
            // Each pair has a converter of its own, whose messages are the
            // pair's; conversions take turns, as the clean-up on a signal knows
            // of one at a time.
            std::mutex converting;
            const selvane::PairRunner runner = [&](const selvane::CliOptions& o, std::ostream& out,
                                                   std::ostream& err,
                                                   const selvane::JsonWriter& json) {
                selvane::CliConverter pairConverter(converterPath, err, timeout);
                selvane::ConvertStep pairStep;
                if (!converterPath.isEmpty())
                    pairStep = [&converting, inner = pairConverter.Step()](
                                   const std::string& source, bool dwgByName, std::string& path) {
                        const std::lock_guard<std::mutex> lock(converting);
                        return inner(source, dwgByName, path);
                    };
                return selvane::RunDiff(o, out, err, false, picture, pairStep, json, report);
            };
            return selvane::RunSet(options, std::cout, std::cerr, isatty(2) == 1, runner);
        }
        return selvane::RunDiff(options, std::cout, std::cerr, isatty(2) == 1, picture, step,
                                selvane::WriteJsonReport, report);
    } catch (const std::exception& e) {
        std::cerr << "selvane-diff: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "selvane-diff: " << selvane::FillIn(selvane::SelvaneDiff::tr("失敗しました"))
                  << "\n";
    }
    return selvane::kExitTrouble;
}
