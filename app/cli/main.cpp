// selvane-diff: compares two drawings from the command line, for scripts, CI
// and git difftool. See cli_options.h for the command line.
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_options.h"
#include "app/cli/run_diff.h"
#include "app/cli/settings_file.h"

int main(int argc, char** argv) {
    // Arguments are taken as the bytes the shell passed (file names need not
    // be valid in any encoding); Qt is only asked where the program lies.
    std::vector<std::string> args(argv + 1, argv + argc);
    QCoreApplication app(argc, argv);

    selvane::CliOptions options;
    std::string error;
    if (!selvane::ParseCliOptions(args, options, error)) {
        std::cerr << "selvane-diff: " << error << "\n\n" << selvane::CliUsage();
        return selvane::kExitTrouble;
    }
    if (options.help) {
        std::cout << selvane::CliUsage();
        return selvane::kExitSame;
    }
    double tolerance = 0.1;
    if (!options.tolerance) {
        const QString settings = selvane::SettingsFilePath(QCoreApplication::applicationDirPath());
        tolerance = selvane::SettingsTolerance(settings, 0.1);
    }
    try {
        return selvane::RunDiff(options, tolerance, std::cout, std::cerr, isatty(2) == 1);
    } catch (const std::exception& e) {
        std::cerr << "selvane-diff: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "selvane-diff: failed\n";
    }
    return selvane::kExitTrouble;
}
