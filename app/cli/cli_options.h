// The command line of selvane-diff:
//   selvane-diff [--tolerance T] [--json] [--png FILE [--size WxH]] [--converter PATH]
//                [--lang ja|en]
//                DRAWING1 DRAWING2
//   selvane-diff --help | --version
// Options are described by one table, so that a new one is one more row and
// one more field.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace selvane {

struct CliOptions {
    std::optional<double> tolerance;  // else the settings file's, else 0.1
    bool json = false;
    std::string png;  // picture of both views after comparing, when named
    int pngWidth = 1600;
    int pngHeight = 800;
    bool sizeGiven = false;
    std::string converter;  // for DWG and binary DXF; else the window's, else the bundled one
    std::string lang;       // "ja" or "en"; the program chooses the language before parsing
    bool help = false;
    bool version = false;
    std::string drawing1;
    std::string drawing2;
};

// Parses the arguments after the program name. False with a message for the
// user on a bad command line. "--name=value" and "--name value" both work;
// "--" ends the options.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The usage text, one option per line.
std::string CliUsage();

}  // namespace selvane
