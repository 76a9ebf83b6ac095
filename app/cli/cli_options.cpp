/*
 * Turns the argument list into a CliOptions and builds the usage text, both from one static table
 * of options. ParseCliOptions walks the arguments once, looks up each option's row and lets the
 * row's function check and store the value, while other arguments gather as file names. Only after
 * the walk are combinations of options checked and the file names given their meaning: two
 * drawings or folders, or the seven or nine arguments of a git call. The first problem ends
 * parsing with a message in error.
 */
#include "app/cli/cli_options.h"

#include <cstdio>
#include <functional>

#include "app/cli/cli_text.h"
#include "app/common/converter_run.h"
#include "model/tolerance.h"

namespace selvane {
namespace {

// One row drives both parsing and help. ParseCliOptions looks at value to decide whether an
// argument is needed, so the apply function of a switch can ignore its text.
struct OptionRule {
    const char* name;   // without the leading "--"
    const char* value;  // the value's name in the usage; null for a switch
    const char* help;   // translated when shown
    // Takes the value (empty for a switch); false with a message when it is bad.
    std::function<bool(CliOptions&, const std::string&, std::string&)> apply;
};

// Built on the first call and kept for the rest of the run, so pointers to rows stay valid. The
// help strings are only marked for translation here; CliUsage looks them up when it builds its
// text, in the language set by then.
const std::vector<OptionRule>& Rules() {
    static const std::vector<OptionRule> rules = {
        {"tolerance", "T",
         QT_TRANSLATE_NOOP(
             "SelvaneDiff",
             "図面単位で T 以内を一致とみなす（既定: ウィンドウの設定，なければ 0.1）"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             const std::optional<double> t = ParseTolerance(v);
             if (!t) {
                 error = FillIn(
                     SelvaneDiff::tr(
                         "--tolerance には小数を指定してください（\"%1\" は数ではありません）"),
                     {v});
                 return false;
             }
             o.tolerance = *t;
             return true;
         }},
        {"json", nullptr,
         QT_TRANSLATE_NOOP("SelvaneDiff", "テキストの代わりに JSON 文書を 1 つ出力する"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.json = true;
             return true;
         }},
        {"all-kinds", nullptr,
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "ハッチ，点，マルチ引出線なども含め，見えるすべての図形を比較する"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.allKinds = true;
             return true;
         }},
        {"geometry-only", nullptr,
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "終了状態を形状の違いだけで決める（属性と画層・文字スタイルの変更は 1 "
                           "にしない）"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.geometryOnly = true;
             return true;
         }},
        {"overlay", nullptr,
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "--png の画像を両図面を重ねた 1 つの表示にする（一致は灰色，図面 1 "
                           "のみ赤，図面 2 のみシアン）"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.overlay = true;
             return true;
         }},
        {"png", "FILE", QT_TRANSLATE_NOOP("SelvaneDiff", "比較後の両方の表示を PNG 画像にも描く"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             // An empty name is refused because the checks in ParseCliOptions take an empty png to
             // mean that the option was not given.
             if (v.empty()) {
                 error = FillIn(SelvaneDiff::tr("--png にはファイル名が必要です"));
                 return false;
             }
             o.png = v;
             return true;
         }},
        {"report", "FILE",
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "比較結果を 1 つの HTML ファイル（画像と違いの表）にも書き出す"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             if (v.empty()) {
                 error = FillIn(SelvaneDiff::tr("--report にはファイル名が必要です"));
                 return false;
             }
             o.report = v;
             return true;
         }},
        {"size", "WxH", QT_TRANSLATE_NOOP("SelvaneDiff", "画像の大きさ（ピクセル，既定 1600x800）"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             int w = 0, h = 0;
             char x = 0, rest = 0;
             // Exactly three conversions mean a number, an x and a number with nothing after them:
             // "1600x800" gives 3, "1600x" gives 2 and "1600x800px" gives 4, because rest catches
             // the p. The size is stored only once all of it is good.
             if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 6 ||
                 h < 1 || w > 20000 || h > 20000) {
                 error = FillIn(SelvaneDiff::tr("--size には 6x1 から 20000x20000 までの 幅x高さ "
                                                "を指定してください（\"%1\" は使えません）"),
                                {v});
                 return false;
             }
             o.pngWidth = w;
             o.pngHeight = h;
             // Records that --size was given, which the values cannot show: 1600x800 may be typed
             // or the default.
             o.sizeGiven = true;
             return true;
         }},
        {"converter", "PATH",
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "DWG とバイナリ DXF をこのプログラムでテキスト DXF に変換する"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             if (v.empty()) {
                 error = FillIn(SelvaneDiff::tr("--converter にはプログラムが必要です"));
                 return false;
             }
             o.converter = v;
             return true;
         }},
        // The help names the default.
        {"converter-timeout", "SECONDS",
         QT_TRANSLATE_NOOP("SelvaneDiff", "変換プログラムを止めるまでの秒数（既定: 300）"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             int seconds = 0;
             char rest = 0;
             // One conversion means the number stood alone: "90" gives 1, "90s" gives 2 and an
             // empty value gives EOF.
             if (std::sscanf(v.c_str(), "%d%c", &seconds, &rest) != 1 || seconds < 1 ||
                 seconds > kMostConverterTimeoutSeconds) {
                 error = FillIn(SelvaneDiff::tr("--converter-timeout には 1 から %1 までの秒数を"
                                                "指定してください（\"%2\" は使えません）"),
                                {std::to_string(kMostConverterTimeoutSeconds), v});
                 return false;
             }
             o.converterTimeout = seconds;
             return true;
         }},
        {"lang", "ja|en",
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "メッセージの言語（既定: ウィンドウの設定，なければロケール）"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             // Only the name is checked and kept. Parsing does not switch the language, so the
             // messages here come in the one already chosen.
             if (!LanguageNamed(v)) {
                 error =
                     FillIn(SelvaneDiff::tr(
                                "--lang には ja か en を指定してください（\"%1\" は使えません）"),
                            {v});
                 return false;
             }
             o.lang = v;
             return true;
         }},
        {"set", nullptr,
         QT_TRANSLATE_NOOP("SelvaneDiff",
                           "2 つのフォルダの図面をシートごとに組にして比較する（--report "
                           "はフォルダ）"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.set = true;
             return true;
         }},
        {"jobs", "N",
         QT_TRANSLATE_NOOP("SelvaneDiff", "--set で同時に比較する組の数（既定: コアの数）"),
         [](CliOptions& o, const std::string& v, std::string& error) {
             int jobs = 0;
             char rest = 0;
             // Zero is refused since jobs == 0 stands for one pair per core and, in
             // ParseCliOptions, for an option that was not given.
             if (std::sscanf(v.c_str(), "%d%c", &jobs, &rest) != 1 || jobs < 1 || jobs > 1024) {
                 error = FillIn(SelvaneDiff::tr("--jobs には 1 から 1024 までの数を"
                                                "指定してください（\"%1\" は使えません）"),
                                {v});
                 return false;
             }
             o.jobs = static_cast<unsigned>(jobs);
             return true;
         }},
        {"help", nullptr, QT_TRANSLATE_NOOP("SelvaneDiff", "このヘルプを表示する"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.help = true;
             return true;
         }},
        {"version", nullptr, QT_TRANSLATE_NOOP("SelvaneDiff", "プログラムの版を表示する"),
         [](CliOptions& o, const std::string&, std::string&) {
             o.version = true;
             return true;
         }},
    };
    return rules;
}

// False for empty text, so TakeGitArguments refuses an empty hex or mode.
bool AllOf(const std::string& text, const char* alphabet) {
    return !text.empty() && text.find_first_not_of(alphabet) == std::string::npos;
}

// git's external diff call: PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX
// NEW-MODE, then NEW-PATH and a note for a rename. A side that does not exist
// has "/dev/null" with "." for its hex and mode.
bool TakeGitArguments(const std::vector<std::string>& files, CliOptions& options,
                      std::string& error) {
    // The caller guarantees seven or nine entries, so indexes up to 6 exist. Checking the hex
    // fields, and the modes below, tells a git call from a plain command line with too many
    // drawings, which would otherwise have its second and fifth names compared.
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
    // Entry 7 exists only in the nine-argument form; the note in entry 8 is not used.
    const std::string& newPath = files.size() == 9 ? files[7] : files[0];
    options.calledByGit = true;
    options.drawing1 = files[1];
    options.drawing2 = files[4];
    // The labels are built from the repository path, not from the file that is read. For a newly
    // added plan.dxf, OLD-FILE is /dev/null, so label1 is "/dev/null" and label2 is "b/plan.dxf".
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
        // Empty text, a lone "-" and whatever follows "--" count as file names. A single dash with
        // more after it, such as "-v", is an unknown option unless "--" came first, which is how a
        // file named "-v" can be passed.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
                error = FillIn(SelvaneDiff::tr("不明なオプション %1"), {arg});
                return false;
            }
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The first = splits name from value, so later ones belong to the value: for
        // "--png=a=b.png" eq is 5, the name is the three characters from index 2, "png", and the
        // value is "a=b.png".
        const std::size_t eq = arg.find('=');
        const std::string name =
            arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        // Names must match in full; a shortened "--tol" is unknown.
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : Rules())
            if (name == r.name) rule = &r;
        if (!rule) {
            error = FillIn(SelvaneDiff::tr("不明なオプション %1"), {"--" + name});
            return false;
        }
        std::string value;
        if (rule->value) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--png --json" names a
                // file "--json". Advancing i keeps it from being read again as an option or a
                // file.
                value = args[++i];
            } else {
                error = FillIn(SelvaneDiff::tr("--%1 には値が必要です"), {name});
                return false;
            }
        } else if (eq != std::string::npos) {
            error = FillIn(SelvaneDiff::tr("--%1 は値を取りません"), {name});
            return false;
        }
        // Values are stored as they are read: a repeated option keeps the last one, and after a
        // false return options may already hold those before the bad one.
        if (!rule->apply(options, value, error)) return false;
    }
    // Help and version need no drawings, so they skip the checks below. A bad option in the walk
    // still fails first, even beside --help.
    if (options.help || options.version) return true;
    // Combinations are checked after the walk so that the order of the options does not matter.
    // --overlay with --set cannot pass: this asks for --png, which --set refuses below.
    if (options.overlay && options.png.empty()) {
        error = FillIn(SelvaneDiff::tr("--overlay は --png と一緒に使います"));
        return false;
    }
    // --report counts as well, since the report's picture is drawn at this size.
    if (options.sizeGiven && options.png.empty() && options.report.empty()) {
        error = FillIn(SelvaneDiff::tr("--size は --png と一緒に使います"));
        return false;
    }
    if (options.set && !options.png.empty()) {
        error =
            FillIn(SelvaneDiff::tr("--set には --png は使えません（--report を使ってください）"));
        return false;
    }
    if (!options.set && options.jobs) {
        error = FillIn(SelvaneDiff::tr("--jobs は --set と一緒に使います"));
        return false;
    }
    // With --set the count must be two, so seven folders are an error and not a git call.
    if (!options.set && (files.size() == 7 || files.size() == 9))
        return TakeGitArguments(files, options, error);
    if (files.size() != 2) {
        error = FillIn(files.size() < 2 ? SelvaneDiff::tr("図面が 2 つ必要です")
                                        : SelvaneDiff::tr("比較できる図面は 2 つだけです"));
        return false;
    }
    options.drawing1 = files[0];
    options.drawing2 = files[1];
    return true;
}

// The 300 is written into the help text in Rules, so a new default needs a new text there as well
// as a new number here.
static_assert(kDefaultConverterTimeoutSeconds == 300, "--converter-timeout's help names it");

// The synopsis lines are plain literals in any language; the prose and the option help are
// translated, so the language must be set before the call. Options appear in table order.
std::string CliUsage() {
    std::string text = "usage: selvane-diff [options] DRAWING1 DRAWING2\n";
    text += "       selvane-diff --set [options] FOLDER1 FOLDER2\n";
    text +=
        "       selvane-diff [options] PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n";
    text += "       selvane-diff --help | --version\n\n";
    text += FillIn(
        SelvaneDiff::tr("図面の 2 つの版（DXF，または変換プログラムを通した DWG）を比較し，\n"
                        "違いを一覧にします．\n"
                        "終了コード: 0 違いなし，1 違いあり，2 問題あり．\n"));
    text += FillIn(SelvaneDiff::tr(
        "/dev/null という図面は空です：もう一方の図形がすべて一覧になります．\n"
        "引数が 7 つ（名前の変更では 9 つ）なら，GIT_EXTERNAL_DIFF または diff ドライバの\n"
        "command による git の外部 diff の呼び出しです．そのときは，git のために，\n"
        "違いがあっても終了コードは 0 です．\n"));
    text += "\n" + FillIn(SelvaneDiff::tr("オプション:")) + "\n";
    for (const OptionRule& r : Rules()) {
        std::string left =
            std::string("  --") + r.name + (r.value ? std::string(" ") + r.value : "");
        // Short entries are padded to 18 so that the help texts line up: "  --json" grows from 8
        // characters to 18. The test is needed because resize would cut a longer entry, such as
        // the 29 characters of "  --converter-timeout SECONDS", whose help simply starts further
        // right.
        if (left.size() < 18) left.resize(18, ' ');
        text += left + "  " + Translated("SelvaneDiff", r.help) + "\n";
    }
    return text;
}

}  // namespace selvane
