#include "app/cli/json_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "compare/diff_lists.h"

namespace selvane {
namespace {

QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Long double is narrowed first: beyond a double's range it is infinite,
// which the writer turns into null like NaN.
QJsonValue Number(long double value) {
    return static_cast<double>(value);
}

QJsonValue Seconds(std::uint32_t milliseconds) {
    return milliseconds / 1000.0;
}

QJsonObject Drawing(const DrawingSlot& slot, const std::vector<TDiffAry>& diffs) {
    const std::size_t rows[] = {slot.Lines.size(), slot.Circles.size(), slot.Arcs.size(),
                                slot.Texts.size()};
    QJsonObject primitives, differences;
    const KindCounts counts = CountKinds(diffs);
    for (int k = 0; k < 4; ++k) {
        primitives[kKindNames[k]] = static_cast<qint64>(rows[k]);
        differences[kKindNames[k]] = static_cast<qint64>(counts.count[k]);
    }
    differences["total"] = static_cast<qint64>(diffs.size());
    QJsonArray list;
    for (const TDiffAry& d : diffs) {
        list.append(QJsonObject{{"kind", kKindNames[d.typ]},
                                {"idx", d.idx},
                                {"x", Number(d.pt.x)},
                                {"y", Number(d.pt.y)},
                                {"text", Text(d.mes)}});
    }
    QJsonObject left;
    for (const auto& [kind, count] : slot.notCompared) {
        if (count > 0) left[Text(kind)] = static_cast<qint64>(count);
    }
    return {{"file", Text(slot.fileName)},   {"not_compared", left},
            {"version", Text(slot.version)}, {"primitives", primitives},
            {"differences", differences},    {"list", list}};
}

}  // namespace

void WriteJsonReport(std::ostream& out, const CompareSlots& slots, const RunFigures& figures) {
    const QJsonObject root{
        {"tolerance", figures.tolerance},
        {"drawing1", Drawing(slots.Drawing1, slots.Drawing1Diffs)},
        {"drawing2", Drawing(slots.Drawing2, slots.Drawing2Diffs)},
        {"seconds", QJsonObject{{"load1", Seconds(figures.load1Milliseconds)},
                                {"load2", Seconds(figures.load2Milliseconds)},
                                {"compare", Seconds(figures.compareMilliseconds)}}}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    out.write(bytes.constData(), bytes.size());
}

}  // namespace selvane
