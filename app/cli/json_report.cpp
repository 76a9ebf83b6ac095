/*
 * Builds the whole comparison result as one JSON object and writes it to a stream as indented
 * UTF-8. WriteJsonReport gets the classes of the differences once, then calls Drawing for each
 * side with its own differences and the other side's, and adds the property, layer and style
 * changes and the timings. Kinds, classes and changes are named through tables indexed by their
 * numeric values, so the order of those tables must agree with the values.
 */
#include "app/cli/json_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "compare/diff_lists.h"
#include "compare/property_changes.h"

namespace selvane {
namespace {

// The size is passed along, so a NUL inside the text does not end it; bytes that are not UTF-8
// become U+FFFD.
QString Text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Long double is narrowed first: beyond a double's range it is infinite,
// which the writer turns into null like NaN.
QJsonValue Number(long double value) {
    return static_cast<double>(value);
}

// Dividing by 1000.0 keeps the fraction: 1250 becomes 1.25, where an integer division would give
// 1.
QJsonValue Seconds(std::uint32_t milliseconds) {
    return milliseconds / 1000.0;
}

QJsonObject Drawing(const DrawingSlot& slot, const std::vector<TDiffAry>& diffs,
                    const std::vector<DiffClassing>& classes, const std::vector<TDiffAry>& others) {
    // The order here must follow kKindNames, because k picks both the count and its name.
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
    const DiffLayers layers = DiffLayerIndices(slot);
    for (std::size_t i = 0; i < diffs.size(); ++i) {
        const TDiffAry& d = diffs[i];
        // classes runs parallel to diffs, with the class of a difference at the same index, so it
        // must be at least as long.
        const DiffClassing& c = classes[i];
        // "idx" and "partner" count from 0 (the partner in the other list);
        // "number" and "partner_number" from 1 within the kind, as people
        // read them. "text" is the content as stored, "plain" as read.
        QJsonObject item{{"kind", kKindNames[d.typ]},
                         {"idx", d.idx},
                         {"number", static_cast<qint64>(d.idx) + 1},
                         {"x", Number(d.pt.x)},
                         {"y", Number(d.pt.y)},
                         {"text", Text(d.mes)},
                         {"plain", Text(DiffPlainText(d, "\n"))},
                         {"class", kClassNames[static_cast<int>(c.cls)]}};
        // A negative partner means there is none, and both keys are left out. The partner is a
        // position in others, while its number comes from that entry's idx: partner 3 with
        // others[3].idx 11 gives "partner" 3 and "partner_number" 12.
        if (c.partner >= 0) {
            item["partner"] = static_cast<qint64>(c.partner);
            if (static_cast<std::size_t>(c.partner) < others.size())
                item["partner_number"] =
                    static_cast<qint64>(others[static_cast<std::size_t>(c.partner)].idx) + 1;
        }
        // dx and dy exist only for a moved item, and "why" below only for an equivalent one, so
        // readers of the document must expect these keys to be missing.
        if (c.cls == DiffClass::Moved) {
            item["dx"] = Number(c.dx);
            item["dy"] = Number(c.dy);
        }
        if (c.cls == DiffClass::Equivalent)
            item["why"] = kEquivalenceNames[static_cast<int>(c.why)];
        // Its layer, its space and whether that layer is off or frozen.
        const int layer = layers.Of(d);
        item["layer"] = Text(LayerNameAt(slot, layer));
        item["space"] = "model";
        item["hidden"] = OnHiddenLayer(slot, layer);
        list.append(item);
    }
    const ClassCounts classCounts = CountClasses(classes);
    QJsonObject classTotals;
    // Classes without differences are written as 0, unlike the kinds in "not_compared", which are
    // left out when their count is 0.
    for (std::size_t k = 0; k < kClassCount; ++k)
        classTotals[kClassNames[k]] = static_cast<qint64>(classCounts.count[k]);
    QJsonObject left;
    for (const auto& [kind, count] : slot.notCompared) {
        if (count > 0) left[Text(kind)] = static_cast<qint64>(count);
    }
    return {{"file", Text(slot.fileName)},
            {"not_compared", left},
            {"version", Text(slot.version)},
            {"primitives", primitives},
            {"differences", differences},
            {"classes", classTotals},
            {"list", list}};
}

QJsonObject Changes(const std::vector<FieldChange>& changes) {
    QJsonObject out;
    // Each field becomes an array of its text before and after. The field is the key, so one
    // listed twice would keep the later array.
    for (const FieldChange& f : changes) out[f.field] = QJsonArray{Text(f.before), Text(f.after)};
    return out;
}

// "number1" and "number2" count the primitive within its kind from 1, in
// each drawing: a matched pair is in no list.
QJsonArray Properties(const CompareSlots& slots) {
    QJsonArray out;
    for (const PropertyChange& c : ListPropertyChanges(slots)) {
        out.append(QJsonObject{{"kind", kKindNames[c.typ]},
                               {"number1", static_cast<qint64>(c.row1) + 1},
                               {"number2", static_cast<qint64>(c.row2) + 1},
                               {"x", Number(c.pt.x)},
                               {"y", Number(c.pt.y)},
                               {"space", "model"},
                               {"changes", Changes(c.changes)}});
    }
    return out;
}

// Serves layers and styles alike. With no changed row the array is empty but still written.
QJsonArray Table(const std::vector<TableRowChange>& rows) {
    QJsonArray out;
    for (const TableRowChange& r : rows) {
        out.append(QJsonObject{{"name", Text(r.name)},
                               {"change", kTableChangeNames[static_cast<int>(r.change)]},
                               {"changes", Changes(r.changes)}});
    }
    return out;
}

}  // namespace

void WriteJsonReport(std::ostream& out, const CompareSlots& slots, const RunFigures& figures) {
    // A partner is an index into the other side's list, which is why each Drawing call below gets
    // the opposite list last; with its own list the partner numbers would be wrong.
    const DiffClasses classes = ClassesOf(slots, figures);
    // QJsonObject keeps its keys sorted, so the output follows the key names and not the order
    // written here.
    const QJsonObject root{
        {"tolerance", figures.tolerance},
        {"drawing1",
         Drawing(slots.Drawing1, slots.Drawing1Diffs, classes.drawing1, slots.Drawing2Diffs)},
        {"drawing2",
         Drawing(slots.Drawing2, slots.Drawing2Diffs, classes.drawing2, slots.Drawing1Diffs)},
        {"properties", Properties(slots)},
        {"layers", Table(CompareLayers(slots.Drawing1, slots.Drawing2))},
        {"styles", Table(CompareStyles(slots.Drawing1, slots.Drawing2))},
        {"seconds", QJsonObject{{"load1", Seconds(figures.load1Milliseconds)},
                                {"load2", Seconds(figures.load2Milliseconds)},
                                {"compare", Seconds(figures.compareMilliseconds)}}}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    out.write(bytes.constData(), bytes.size());
}

}  // namespace selvane
