/*
 * Compares two folders of drawings pair by pair on several threads and reports the outcome as text
 * or JSON, plus an HTML index when a report folder is given. RunSet lists and pairs the drawings
 * and hands the pairs to CompareSheets, whose workers draw pair numbers from a shared atomic
 * counter and call RunOnePair. A worker writes only to the result slot of the pair it drew, so the
 * results keep the order of the pairs however the threads finish. The summary, the index and the
 * exit status are made after the workers have joined.
 */
#include "app/cli/set_run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>

#include "app/cli/cli_text.h"
#include "app/common/html_report.h"
#include "app/common/output_file.h"
#include "compare/diff_classes.h"

namespace selvane {
namespace {

std::string Joined(const std::string& folder, const std::string& relative) {
    // An empty relative path means that the pair lacks this drawing, and it must stay empty rather
    // than turn into the folder's own path. "a" and "a/" both give "a/b.dxf" for "b.dxf"; an empty
    // folder adds no slash, which would make the path absolute.
    if (relative.empty()) return {};
    return folder.empty() || folder.back() == '/' ? folder + relative : folder + "/" + relative;
}

// What the run said, one message after the other, without the program's name.
std::string Reason(const std::string& said) {
    std::istringstream lines(said);
    std::string line, reason;
    const std::string prefix = "selvane-diff: ";
    // Blank lines are dropped and the rest joined: "selvane-diff: x\n\ny\n" becomes "x; y", which
    // fits in one table cell or one result line.
    while (std::getline(lines, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
        if (line.empty()) continue;
        if (!reason.empty()) reason += "; ";
        reason += line;
    }
    return reason;
}

// A file name for the pair's report that is safe in a link and on any disk;
// the number keeps names apart that differ only in the characters replaced.
std::string ReportName(std::size_t index, const std::string& sheet) {
    std::string name = std::to_string(index + 1);
    // Pads to three digits, so index 0 gives "001" and index 1233 gives "1234". The size test
    // keeps the unsigned subtraction from wrapping for numbers longer than three digits.
    name.insert(0, name.size() < 3 ? 3 - name.size() : 0, '0');
    name += '_';
    // Works byte by byte, so a UTF-8 character outside ASCII becomes one underscore per byte.
    // Index 0 with the sheet "a/b c" gives "001_a_b_c.html".
    for (const char c : sheet) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        name += safe ? c : '_';
    }
    return name + ".html";
}

void RunOnePair(SheetResult& result, const CliOptions& options, const PairRunner& runner,
                const std::string& reportFolder, std::size_t index) {
    CliOptions o = options;
    // The copy describes a run of two files. JSON is switched on whatever the user chose, because
    // the figures come back through the writer `take`, and the PNG path is cleared because the
    // pairs would otherwise share one path.
    o.set = false;
    o.json = true;
    o.png.clear();
    o.drawing1 = Joined(options.drawing1, result.pair.drawing1);
    o.drawing2 = Joined(options.drawing2, result.pair.drawing2);
    // options.report names a folder here, while the pair's run needs a file path or nothing, so
    // the folder must not be passed on.
    o.report.clear();
    if (!reportFolder.empty()) {
        result.report = ReportName(index, result.pair.Sheet());
        o.report = Joined(reportFolder, result.report);
    }
    // Set only when the run has delivered its figures. Without it, a run that returned a good
    // status but never called the writer would be reported with four zero counts as if it had been
    // compared.
    bool compared = false;
    const JsonWriter take = [&](std::ostream&, const CompareSlots& slots,
                                const RunFigures& figures) {
        const DiffClasses classes = ClassesOf(slots, figures);
        const ClassCounts c1 = CountClasses(classes.drawing1);
        const ClassCounts c2 = CountClasses(classes.drawing2);
        // Moved and changed pairs count once, as the two-file run counts them.
        result.classes = {c1.count[0], c1.count[1], c1.count[2], c2.count[3]};
        compared = true;
    };
    // What the run writes to `out` is dropped, since the figures arrive through `take`; `err` is
    // kept because it becomes the reason if the pair fails.
    std::ostringstream out, err;
    // Stays at trouble when the runner throws before returning, which leads to the Failed branch
    // below.
    int status = kExitTrouble;
    // Nothing may escape from here: an exception that leaves a std::thread's function ends the
    // whole program, and the other pairs with it.
    try {
        status = runner(o, out, err, take);
    } catch (const std::bad_alloc&) {
        err << "out of memory\n";
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    } catch (...) {
        err << FillIn(SelvaneDiff::tr("失敗しました")) << "\n";
    }
    if (status == kExitSame && compared) {
        result.status = SheetStatus::Unchanged;
    } else if (status == kExitDifferent && compared) {
        result.status = SheetStatus::Changed;
    } else {
        result.status = SheetStatus::Failed;
        result.reason = Reason(err.str());
        // A failed sheet carries some reason even when the run said nothing.
        if (result.reason.empty()) result.reason = FillIn(SelvaneDiff::tr("失敗しました"));
    }
    // A report is linked only when the run got as far as writing it.
    if (!result.report.empty() && !QFile::exists(QString::fromLocal8Bit(o.report.c_str())))
        result.report.clear();
}

QJsonValue PathValue(const std::string& folder, const std::string& relative) {
    // A missing drawing is null in the JSON, so that scripts can tell it from a path.
    if (relative.empty()) return QJsonValue::Null;
    return QString::fromUtf8(Joined(folder, relative));
}

// The order of the index page, which differs from the enum's own order, where Unchanged comes
// first. Smaller ranks come higher up.
int StatusRank(SheetStatus s) {
    switch (s) {
        case SheetStatus::Changed:
            return 0;
        case SheetStatus::Added:
            return 1;
        case SheetStatus::Removed:
            return 2;
        case SheetStatus::Failed:
            return 3;
        case SheetStatus::Unchanged:
            return 4;
    }
    return 5;
}

QByteArray Tr(const char* text) {
    return SelvaneDiff::tr(text).toUtf8();
}

// The row classes are the words of kSheetStatusNames, so a status renamed there needs the same
// change here or its rows lose their colour. Unchanged rows have no rule and stay plain.
constexpr const char kIndexStyle[] =
    "body{font-family:sans-serif;margin:1em}table{border-collapse:collapse}"
    "td,th{border:1px solid #999;padding:2px 6px;text-align:left}td.n{text-align:right}"
    "tr.changed td{background:#fff3c4}tr.failed td{background:#f8c8c8}"
    "tr.added td,tr.removed td{background:#e4ecf8}";

}  // namespace

std::vector<SheetResult> CompareSheets(const std::vector<SheetPair>& pairs,
                                       const CliOptions& options, const PairRunner& runner,
                                       unsigned threads, const std::string& reportFolder,
                                       const std::function<void(int, int)>& done) {
    // Sized once, before a thread starts: the workers hold references into this vector, and
    // growing it later would leave them dangling.
    std::vector<SheetResult> results(pairs.size());
    std::vector<std::size_t> toCompare;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        results[i].pair = pairs[i];
        // Sheets found in one folder only are settled here without a run. They keep their place in
        // the results, and report names follow that place: of three pairs with the second one
        // added, the reports are numbered 001 and 003.
        if (pairs[i].drawing1.empty())
            results[i].status = SheetStatus::Added;
        else if (pairs[i].drawing2.empty())
            results[i].status = SheetStatus::Removed;
        else
            toCompare.push_back(i);
    }
    // hardware_concurrency() may return 0 when the number of cores is not known, hence the floor
    // of one.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // More threads than pairs would have nothing to do. With no pair to compare this gives 0, no
    // thread is started, and the call to work() below returns at once.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, toCompare.size()));
    std::atomic<std::size_t> next{0};
    std::mutex tell;
    int finished = 0, failed = 0;
    const auto work = [&] {
        // fetch_add hands out each number once, so no two workers get the same pair. With three
        // pairs and two threads, the numbers 0, 1 and 2 are compared, and 3 and 4 end the two
        // loops.
        for (std::size_t k; (k = next.fetch_add(1)) < toCompare.size();) {
            const std::size_t i = toCompare[k];
            RunOnePair(results[i], options, runner, reportFolder, i);
            // Taken after the comparison, so the slow part runs in parallel, and held during
            // `done`, so the counts it is told never go backwards and the callback needs no lock
            // of its own. A slow callback holds up the other workers.
            const std::lock_guard<std::mutex> lock(tell);
            ++finished;
            if (results[i].status == SheetStatus::Failed) ++failed;
            if (done) done(finished, failed);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is itself a worker.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must have ended before it
    // returns; joining also makes what they wrote visible to the caller.
    for (std::thread& t : pool) t.join();
    return results;
}

QByteArray SetIndexHtml(const std::vector<SheetResult>& results, const std::string& folder1,
                        const std::string& folder2) {
    // Pointers are sorted instead of the results, which stay as the caller ordered them. The
    // stable sort keeps that order among sheets of the same status.
    std::vector<const SheetResult*> rows;
    for (const SheetResult& r : results) rows.push_back(&r);
    std::stable_sort(rows.begin(), rows.end(), [](const SheetResult* a, const SheetResult* b) {
        return StatusRank(a->status) < StatusRank(b->status);
    });
    const QByteArray title = Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面セットの比較"));
    QByteArray html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                      "</title>\n<style>" + kIndexStyle + "</style>\n</head>\n<body>\n<h1>" +
                      title + "</h1>\n<table>\n<tr><th>" +
                      Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "フォルダ")) + " 1</th><td>" +
                      HtmlEscaped(folder1) + "</td></tr>\n<tr><th>" +
                      Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "フォルダ")) + " 2</th><td>" +
                      HtmlEscaped(folder2) + "</td></tr>\n</table>\n<p>";
    std::array<int, 5> totals{};
    // The enum's value is the index, so the totals line up with kSheetStatusNames only as long as
    // both list the statuses in the same order.
    for (const SheetResult& r : results) ++totals[static_cast<std::size_t>(r.status)];
    for (std::size_t s = 0; s < totals.size(); ++s)
        html +=
            QByteArray(s ? ", " : "") + kSheetStatusNames[s] + " " + QByteArray::number(totals[s]);
    html += "</p>\n<table>\n<tr><th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "シート")) +
            "</th><th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "状態")) + "</th>";
    for (const char* cls : kClassNames) html += QByteArray("<th>") + cls + "</th>";
    html += "<th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面")) + " 1</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面")) + " 2</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "理由")) + "</th></tr>\n";
    for (const SheetResult* r : rows) {
        const char* status = kSheetStatusNames[static_cast<int>(r->status)];
        html += QByteArray("<tr class=") + status + "><td>";
        const QByteArray sheet = HtmlEscaped(r->pair.Sheet());
        // The link is the bare file name, which works because RunSet puts index.html in the same
        // folder as the reports.
        if (r->report.empty())
            html += sheet;
        else
            html += "<a href=\"" + HtmlEscaped(r->report) + "\">" + sheet + "</a>";
        html += QByteArray("</td><td>") + status + "</td>";
        // Added, removed and failed sheets get empty cells, since a zero would read as a
        // comparison that found nothing.
        const bool counted =
            r->status == SheetStatus::Changed || r->status == SheetStatus::Unchanged;
        for (const std::size_t n : r->classes)
            html += "<td class=n>" + (counted ? QByteArray::number(qulonglong(n)) : "") + "</td>";
        html += "<td>" + HtmlEscaped(r->pair.drawing1) + "</td><td>" +
                HtmlEscaped(r->pair.drawing2) + "</td><td>" + HtmlEscaped(r->reason) +
                "</td></tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    return html;
}

int RunSet(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
           const PairRunner& runner) {
    std::vector<std::string> drawings[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& folder = i == 0 ? options.drawing1 : options.drawing2;
        std::string why;
        if (!CollectDrawings(folder, drawings[i], why)) {
            err << "selvane-diff: " << folder << ": "
                << FillIn(SelvaneDiff::tr("フォルダを読めません（%1）"), {why}) << "\n";
            return kExitTrouble;
        }
    }
    const std::string& reportFolder = options.report;
    // Done before any pair is compared, so that an unusable report path ends the run early. mkpath
    // also succeeds when the folder is already there.
    if (!reportFolder.empty() && !QDir().mkpath(QString::fromLocal8Bit(reportFolder.c_str()))) {
        err << "selvane-diff: " << reportFolder << ": "
            << FillIn(SelvaneDiff::tr("報告のフォルダを作れません")) << "\n";
        return kExitTrouble;
    }
    const std::vector<SheetPair> pairs = PairDrawings(drawings[0], drawings[1]);
    std::size_t toCompare = 0;
    // Adds 1 for a pair with both drawings, the same condition by which CompareSheets picks its
    // work, so the progress count ends at exactly this total.
    for (const SheetPair& p : pairs) toCompare += !p.drawing1.empty() && !p.drawing2.empty();
    // Runs on the worker threads under the lock in CompareSheets, which keeps the lines from
    // mixing. '\r' goes back to the start of the line, and "\033[K" erases what is left of a
    // longer one.
    const auto progress = [&](int done, int failed) {
        err << '\r'
            << FillIn(SelvaneDiff::tr("比較中: %1/%2 組（失敗 %3）"),
                      {std::to_string(done), std::to_string(toCompare), std::to_string(failed)})
            << "\033[K" << std::flush;
    };
    const std::vector<SheetResult> results =
        CompareSheets(pairs, options, runner, options.jobs, reportFolder,
                      showProgress ? std::function<void(int, int)>(progress) : nullptr);
    // Wipes the progress line, so that later messages start on an empty one.
    if (showProgress && toCompare > 0) err << "\r\033[K" << std::flush;

    std::array<int, 5> totals{};
    for (const SheetResult& r : results) ++totals[static_cast<std::size_t>(r.status)];
    if (options.json) {
        QJsonArray sheets;
        for (const SheetResult& r : results) {
            QJsonObject sheet;
            sheet["sheet"] = QString::fromUtf8(r.pair.Sheet());
            sheet["status"] = kSheetStatusNames[static_cast<int>(r.status)];
            sheet["drawing1"] = PathValue(options.drawing1, r.pair.drawing1);
            sheet["drawing2"] = PathValue(options.drawing2, r.pair.drawing2);
            // Keys appear only where they mean something: classes for compared sheets, reason for
            // failed ones, report when its file was found.
            if (r.status == SheetStatus::Changed || r.status == SheetStatus::Unchanged) {
                QJsonObject classes;
                for (int c = 0; c < 4; ++c)
                    classes[kClassNames[c]] = static_cast<qint64>(r.classes[std::size_t(c)]);
                sheet["classes"] = classes;
            }
            if (r.status == SheetStatus::Failed) sheet["reason"] = QString::fromUtf8(r.reason);
            if (!r.report.empty()) sheet["report"] = QString::fromUtf8(r.report);
            sheets.append(sheet);
        }
        QJsonObject totalsObject;
        for (std::size_t s = 0; s < totals.size(); ++s)
            totalsObject[kSheetStatusNames[s]] = totals[s];
        QJsonObject document;
        document["folder1"] = QString::fromUtf8(options.drawing1);
        document["folder2"] = QString::fromUtf8(options.drawing2);
        document["sheets"] = sheets;
        document["totals"] = totalsObject;
        out << QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
    } else {
        // English in every language: the result lines are for scripts.
        for (const SheetResult& r : results) {
            out << kSheetStatusNames[static_cast<int>(r.status)] << ' ' << r.pair.Sheet();
            // When the two drawings of a pair have different relative paths, the line names the
            // first one in brackets as well.
            if (!r.pair.drawing1.empty() && !r.pair.drawing2.empty() &&
                r.pair.drawing1 != r.pair.drawing2)
                out << " (" << r.pair.drawing1 << ")";
            if (r.status == SheetStatus::Failed) {
                out << ": " << r.reason;
            } else if (r.status == SheetStatus::Changed || r.status == SheetStatus::Unchanged) {
                out << ':';
                for (int c = 0; c < 4; ++c) out << ' ' << kClassNames[c] << ' ' << r.classes[c];
            }
            out << "\n";
        }
        out << "sheets " << results.size();
        // Gives a line such as "sheets 3: unchanged 1, changed 2, added 0, removed 0, failed 0".
        for (std::size_t s = 0; s < totals.size(); ++s)
            out << (s ? ", " : ": ") << kSheetStatusNames[s] << ' ' << totals[s];
        out << "\n";
    }
    // The stream may buffer, so a full disk or a closed pipe can show only at the flush; the state
    // is tested after it. The index page is still written after such an error, and only the exit
    // status tells of it.
    out.flush();
    bool trouble = !out;
    if (trouble) err << "selvane-diff: " << FillIn(SelvaneDiff::tr("結果を書き出せません")) << "\n";
    if (!reportFolder.empty()) {
        const QString index =
            QDir(QString::fromLocal8Bit(reportFolder.c_str())).filePath("index.html");
        const QByteArray html = SetIndexHtml(results, options.drawing1, options.drawing2);
        std::string why;
        // A short write counts as a failure too, hence the comparison with the full size.
        if (!WriteOutputFile(
                index,
                [&](QIODevice& device, std::string&) { return device.write(html) == html.size(); },
                why)) {
            err << "selvane-diff: " << index.toLocal8Bit().toStdString() << ": " << why << "\n";
            trouble = true;
        }
    }
    // Trouble outranks differences: nine unchanged sheets and one failed give kExitTrouble, nine
    // unchanged and one added give kExitDifferent. Two folders without drawings give kExitSame, as
    // 0 equals 0.
    if (trouble || totals[static_cast<std::size_t>(SheetStatus::Failed)] > 0) return kExitTrouble;
    return totals[static_cast<std::size_t>(SheetStatus::Unchanged)] ==
                   static_cast<int>(results.size())
               ? kExitSame
               : kExitDifferent;
}

}  // namespace selvane
