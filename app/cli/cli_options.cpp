#include "app/cli/cli_options.h"

#include <cstdio>
#include <functional>

#include "compare/engine.h"

namespace selvane {
namespace {

struct OptionRule {
    const char* name;   // without the leading "--"
    const char* value;  // the value's name in the usage; null for a switch
    const char* help;
    // Takes the value (empty for a switch); false with a message when it is bad.
    std::function<bool(CliOptions&, const std::string&, std::string&)> apply;
};

const std::vector<OptionRule>& Rules() {
    static const std::vector<OptionRule> rules = {
        {"tolerance", "T", "match within T drawing units (default: the window's setting, else 0.1)",
         [](CliOptions& o, const std::string& v, std::string& error) {
             double t = 0;
             if (!ParseDecimal(v, t)) {
                 error = "--tolerance needs a decimal number, not \"" + v + "\"";
                 return false;
             }
             o.tolerance = t;
             return true;
         }},
        {"json", nullptr, "write one JSON document instead of text",
         [](CliOptions& o, const std::string&, std::string&) {
             o.json = true;
             return true;
         }},
        {"png", "FILE", "also draw both views after comparing into a PNG picture",
         [](CliOptions& o, const std::string& v, std::string& error) {
             if (v.empty()) {
                 error = "--png needs a file name";
                 return false;
             }
             o.png = v;
             return true;
         }},
        {"size", "WxH", "the picture's size in pixels (default 1600x800)",
         [](CliOptions& o, const std::string& v, std::string& error) {
             int w = 0, h = 0;
             char x = 0, rest = 0;
             if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 6 ||
                 h < 1 || w > 20000 || h > 20000) {
                 error = "--size needs WIDTHxHEIGHT from 6x1 to 20000x20000, not \"" + v + "\"";
                 return false;
             }
             o.pngWidth = w;
             o.pngHeight = h;
             o.sizeGiven = true;
             return true;
         }},
        {"converter", "PATH", "turn DWG and binary DXF into text DXF with this program",
         [](CliOptions& o, const std::string& v, std::string& error) {
             if (v.empty()) {
                 error = "--converter needs a program";
                 return false;
             }
             o.converter = v;
             return true;
         }},
        {"help", nullptr, "show this help",
         [](CliOptions& o, const std::string&, std::string&) {
             o.help = true;
             return true;
         }},
        {"version", nullptr, "show the program's version",
         [](CliOptions& o, const std::string&, std::string&) {
             o.version = true;
             return true;
         }},
    };
    return rules;
}

bool AllOf(const std::string& text, const char* alphabet) {
    return !text.empty() && text.find_first_not_of(alphabet) == std::string::npos;
}

// git's external diff call: PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX
// NEW-MODE, then NEW-PATH and a note for a rename. A side that does not exist
// has "/dev/null" with "." for its hex and mode.
bool TakeGitArguments(const std::vector<std::string>& files, CliOptions& options,
                      std::string& error) {
    for (const std::size_t i : {2u, 5u}) {
        if (files[i] != "." && !AllOf(files[i], "0123456789abcdef")) {
            error = "seven or nine drawings are read as git's external diff call, but \"" +
                    files[i] + "\" is no object name";
            return false;
        }
    }
    for (const std::size_t i : {3u, 6u}) {
        if (files[i] != "." && !AllOf(files[i], "01234567")) {
            error = "seven or nine drawings are read as git's external diff call, but \"" +
                    files[i] + "\" is no file mode";
            return false;
        }
    }
    const std::string& oldPath = files[0];
    const std::string& newPath = files.size() == 9 ? files[7] : files[0];
    options.calledByGit = true;
    options.drawing1 = files[1];
    options.drawing2 = files[4];
    options.label1 = files[1] == kNoDrawing ? kNoDrawing : "a/" + oldPath;
    options.label2 = files[4] == kNoDrawing ? kNoDrawing : "b/" + newPath;
    return true;
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                error = "unknown option " + arg;
                return false;
            }
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name =
            arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : Rules())
            if (name == r.name) rule = &r;
        if (!rule) {
            error = "unknown option --" + name;
            return false;
        }
        std::string value;
        if (rule->value) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                error = "--" + name + " needs a value";
                return false;
            }
        } else if (eq != std::string::npos) {
            error = "--" + name + " takes no value";
            return false;
        }
        if (!rule->apply(options, value, error)) return false;
    }
    if (options.help || options.version) return true;
    if (options.sizeGiven && options.png.empty()) {
        error = "--size goes with --png";
        return false;
    }
    if (files.size() == 7 || files.size() == 9) return TakeGitArguments(files, options, error);
    if (files.size() != 2) {
        error = files.size() < 2 ? "two drawings are needed" : "only two drawings can be compared";
        return false;
    }
    options.drawing1 = files[0];
    options.drawing2 = files[1];
    return true;
}

std::string CliUsage() {
    std::string text = "usage: selvane-diff [options] DRAWING1 DRAWING2\n";
    text +=
        "       selvane-diff [options] PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n";
    text += "       selvane-diff --help | --version\n\n";
    text += "Compares two revisions of a drawing (DXF, or DWG through the converter)\n";
    text += "and lists what differs.\n";
    text += "A drawing named /dev/null is empty: every primitive of the other is listed.\n";
    text += "Seven arguments (nine for a rename) are git's external diff call, as\n";
    text += "GIT_EXTERNAL_DIFF or a diff driver's command makes it; then differences\n";
    text += "exit with 0, as git needs.\n";
    text += "Exit status: 0 no differences, 1 differences, 2 trouble.\n\noptions:\n";
    for (const OptionRule& r : Rules()) {
        std::string left =
            std::string("  --") + r.name + (r.value ? std::string(" ") + r.value : "");
        if (left.size() < 18) left.resize(18, ' ');
        text += left + "  " + r.help + "\n";
    }
    return text;
}

}  // namespace selvane
