/*
 * Builds the whole comparison report as one UTF-8 byte string in memory and then hands it to the
 * output file writer in a single write. The row helpers append to the same buffer in page order:
 * files, tolerance, counts, picture, list. Texts from drawings, file names and translations pass
 * through HtmlEscaped before they join the markup, while kind and class names go in as they stand.
 * Each difference list is walked in step with its list of classes, so the two must have equal
 * lengths; HtmlReport settles that before any row is made.
 */
#include "app/common/html_report.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "app/common/output_file.h"
#include "app/common/ui_language.h"
#include "app/qtcanvas/comparison_picture.h"
#include "compare/diff_lists.h"

namespace selvane {
namespace {

// A heading, marked for the catalogue where it is written.
QByteArray Tr(const char* japanese) {
    // The catalogue is asked at run time, so the heading follows the language in force when the
    // report is built. The translation is escaped too, since it lands directly between tags and in
    // the picture's alt text.
    return HtmlEscaped(Translated("SelvaneDiff", japanese));
}

// General form with ten significant digits: 0.1 + 0.2 shows as 0.3, and 12345678901 as
// 1.23456789e+10. The longest such text, sign and exponent included, stays far below the 64 bytes.
QByteArray Number(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10Lg", v);
    return buffer;
}

QByteArray Count(std::size_t n) {
    return QByteArray::number(static_cast<qulonglong>(n));
}

// Plain, readable at any length: no script, the style inline.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#111}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}"
    "th,td{border:1px solid #bbb;padding:2px 8px;text-align:left}"
    "td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "img{max-width:100%;border:1px solid #888}"
    "tr.moved td{background:#e6f0ff}tr.changed td{background:#fff4d6}"
    "tr.removed td{background:#ffe6e6}tr.added td{background:#e8f7e8}";

void DrawingRow(QByteArray& html, int which, const DrawingSlot& slot) {
    html += "<tr><td>" + QByteArray::number(which) + "</td><td>" + HtmlEscaped(slot.fileName) +
            "</td><td>" + HtmlEscaped(slot.version) + "</td></tr>\n";
}

// The cells must keep the order of the heading row in HtmlReport: drawing, one per kind, the
// total, one per class. A column added here needs its heading there.
void CountRow(QByteArray& html, int which, const std::vector<TDiffAry>& diffs,
              const std::vector<DiffClassing>& classes) {
    const KindCounts kinds = CountKinds(diffs);
    const ClassCounts cls = CountClasses(classes);
    html += "<tr><td>" + QByteArray::number(which) + "</td>";
    for (std::size_t n : kinds.count) html += "<td class=n>" + Count(n) + "</td>";
    html += "<td class=n>" + Count(diffs.size()) + "</td>";
    for (std::size_t n : cls.count) html += "<td class=n>" + Count(n) + "</td>";
    html += "</tr>\n";
}

// Numbered per kind from 1, as the window counts; the partner named by kind
// and number in the other drawing; a text as read, one line per line.
void ListRows(QByteArray& html, int which, const std::vector<TDiffAry>& diffs,
              const std::vector<DiffClassing>& classes, const std::vector<TDiffAry>& others) {
    for (std::size_t i = 0; i < diffs.size(); ++i) {
        const TDiffAry& d = diffs[i];
        const DiffClassing& c = classes[i];
        // The class name serves as both the row's style class and the text of a cell. It is
        // written unquoted and unescaped, so it must stay a single plain word, the same one kStyle
        // uses in its selectors.
        const char* cls = kClassNames[static_cast<int>(c.cls)];
        // A negative partner means there is none, so the sign is tested before the cast to an
        // unsigned index. With three entries in the other list, partner 2 is named, while 3 or -1
        // leaves the partner, dX and dY cells empty.
        const bool paired = c.partner >= 0 && static_cast<std::size_t>(c.partner) < others.size();
        const QByteArray partner =
            paired ? HtmlEscaped(DiffName(others[static_cast<std::size_t>(c.partner)])) : "";
        // Line breaks become tags only after the escaping, or the tags themselves would show as
        // text: "a<b", a line break and "c" give "a&lt;b<br>c". The stored index counts from 0, so
        // idx 0 is shown as number 1.
        html += QByteArray("<tr class=") + cls + "><td>" + QByteArray::number(which) + "</td><td>" +
                kKindNames[d.typ] + "</td><td class=n>" +
                QByteArray::number(static_cast<qlonglong>(d.idx) + 1) + "</td><td>" + cls +
                "</td><td>" + partner + "</td><td class=n>" + Number(d.pt.x) + "</td><td class=n>" +
                Number(d.pt.y) + "</td><td class=n>" + (paired ? Number(c.dx) : "") +
                "</td><td class=n>" + (paired ? Number(c.dy) : "") + "</td><td>" +
                HtmlEscaped(DiffPlainText(d, "\n")).replace("\n", "<br>") + "</td></tr>\n";
    }
}

}  // namespace

// One pass over the decoded text, so an ampersand that was just written is never escaped a second
// time: "<" gives "&lt;" and not "&amp;lt;". A character outside the basic plane arrives as two
// units, which both take the default branch and join again in toUtf8. Both quote signs are
// replaced so that the result can also stand inside an attribute.
QByteArray HtmlEscaped(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '\'':
                out += QStringLiteral("&#39;");
                break;
            default:
                out += ch;
        }
    }
    return out.toUtf8();
}

QByteArray HtmlReport(const CompareSlots& slots, double tolerance, const DiffClasses& given,
                      const QImage& picture) {
    // Only the lengths are compared. Classes of another comparison with equally long lists would
    // be taken as they are, so the caller must pass those made from these slots. If either list
    // differs in length, both are classified anew, which keeps classes[i] in ListRows within
    // range.
    const bool fits = given.drawing1.size() == slots.Drawing1Diffs.size() &&
                      given.drawing2.size() == slots.Drawing2Diffs.size();
    const DiffClasses classes = fits ? given : ClassifyDiffs(slots);
    QByteArray html;
    // Merely a first guess to spare reallocations: 25 differences reserve 9096 bytes. The buffer
    // still grows for long texts and the picture.
    html.reserve(static_cast<qsizetype>(
        4096 + 200 * (slots.Drawing1Diffs.size() + slots.Drawing2Diffs.size())));
    const QByteArray title = Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面比較の報告"));
    html += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title + ": " +
            HtmlEscaped(slots.Drawing1.fileName) + " / " + HtmlEscaped(slots.Drawing2.fileName) +
            "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";

    html += "<table>\n<tr><th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面")) + "</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "ファイル")) + "</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "版")) + "</th></tr>\n";
    DrawingRow(html, 1, slots.Drawing1);
    DrawingRow(html, 2, slots.Drawing2);
    html += "</table>\n<p>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "許容値")) + ": " +
            Number(tolerance) + "</p>\n";

    html += "<h2>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "違いの数")) + "</h2>\n<table>\n<tr><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面")) + "</th>";
    for (const char* kind : kKindNames) html += QByteArray("<th>") + kind + "</th>";
    html += "<th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "合計")) + "</th>";
    for (const char* cls : kClassNames) html += QByteArray("<th>") + cls + "</th>";
    html += "</tr>\n";
    CountRow(html, 1, slots.Drawing1Diffs, classes.drawing1);
    CountRow(html, 2, slots.Drawing2Diffs, classes.drawing2);
    html += "</table>\n";

    // A null picture leaves out the whole section, heading included. Otherwise the PNG is encoded
    // into memory and embedded as base64, whose characters need no escaping within the quoted
    // attribute.
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        html += "<h2>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "比較の画像")) +
                "</h2>\n<p><img alt=\"" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "比較の画像")) +
                "\" src=\"data:image/png;base64," + png.toBase64() + "\"></p>\n";
    }

    html += "<h2>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "違いの一覧")) +
            "</h2>\n<table>\n<thead><tr><th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "図面")) +
            "</th><th>" + Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "種類")) + "</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "番号")) + "</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "分類")) + "</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "相手")) +
            "</th><th>X</th><th>Y</th><th>dX</th><th>dY</th><th>" +
            Tr(QT_TRANSLATE_NOOP("SelvaneDiff", "文字")) + "</th></tr></thead>\n<tbody>\n";
    // A partner index points into the other drawing's list, so the two calls pass the lists
    // crosswise.
    ListRows(html, 1, slots.Drawing1Diffs, classes.drawing1, slots.Drawing2Diffs);
    ListRows(html, 2, slots.Drawing2Diffs, classes.drawing2, slots.Drawing1Diffs);
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

bool WriteHtmlReport(const QString& path, const CompareSlots& slots, double tolerance,
                     const DiffClasses& classes, QSize pictureSize, std::string& error) {
    // The report is complete before the output is opened. A short or failed write makes the byte
    // count differ and the lambda answer false; it gives no reason of its own, so WriteOutputFile
    // supplies the file's error or its default text.
    const QByteArray html =
        HtmlReport(slots, tolerance, classes, ComparisonPicture(slots, pictureSize));
    return WriteOutputFile(
        path,
        [&html](QIODevice& device, std::string&) { return device.write(html) == html.size(); },
        error);
}

}  // namespace selvane
