// The command line of selvane-diff:
//   selvane-diff [--tolerance T] [--json] [--all-kinds] [--geometry-only] [--png FILE [--size WxH]
//   [--overlay]]
//                [--report FILE.html] [--converter PATH] [--converter-timeout SECONDS] [--lang
//                ja|en] DRAWING1 DRAWING2
//   selvane-diff --set [--jobs N] [--json] [--report FOLDER] [options] FOLDER1 FOLDER2
//   selvane-diff --help | --version
//   selvane-diff [options] PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE [NEW-PATH INFO]
// The last form is git's external diff call (GIT_EXTERNAL_DIFF, a diff
// driver's command): seven arguments, nine for a renamed file. /dev/null
// stands for the side where the drawing does not exist (added or deleted).
// Options are described by one table, so that a new one is one more row and
// one more field.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace selvane {

struct CliOptions {
    std::optional<double> tolerance;  // else the settings file's, else kDefaultTolerance
    bool json = false;
    bool allKinds = false;  // every visible kind, not only the compared ones
    // The exit status counts geometry only, not property or table changes.
    bool geometryOnly = false;
    std::string png;  // picture of both views after comparing, when named
    int pngWidth = 1600;
    int pngHeight = 800;
    bool sizeGiven = false;
    bool overlay = false;   // the picture shows both drawings in one view
    std::string report;     // one HTML file with the picture and the differences, when named
    std::string converter;  // for DWG and binary DXF; else the window's, else the bundled one
    // Seconds the converter may take; else the settings file's, else the default.
    std::optional<int> converterTimeout;
    std::string lang;  // "ja" or "en"; the program chooses the language before parsing
    bool help = false;
    bool version = false;
    // Both drawings are folders of a drawing set, compared sheet by sheet;
    // --report then names a folder for the index and the pair reports.
    bool set = false;
    unsigned jobs = 0;  // pairs compared at once; 0: one per core
    std::string drawing1;
    std::string drawing2;
    // Called by git: the drawings are labelled with their paths in the
    // repository, and differences are no failure (git stops the whole diff
    // when its external diff exits with anything but 0).
    bool calledByGit = false;
    std::string label1;  // shown instead of the file name, when set
    std::string label2;
};

// The file name that stands for "no drawing": compared as an empty drawing.
inline constexpr const char* kNoDrawing = "/dev/null";

// Parses the arguments after the program name. False with a message for the
// user on a bad command line. "--name=value" and "--name value" both work;
// "--" ends the options.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The usage text, one option per line.
std::string CliUsage();

}  // namespace selvane
