/*
 * Presents both drawings' differences as one table and decides which rows the panel shows. Drawing
 * 1's differences come first and drawing 2's follow, so count1_ separates them, and classes_ and
 * hidden_ are laid out in the same order. The differences themselves are not copied: the model
 * reads them through slots_, which must stay alive until Clear or the next SetDifferences. Each
 * cell has a display form and a sort form; the filter model sorts and filters by the latter.
 */
#include "app/window/difference_table_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "compare/diff_lists.h"
#include "compare/property_changes.h"

namespace selvane {
namespace {

// The class words of the list, by DiffClass.
const std::array<const char*, kClassCount> kClassWords{
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "移動"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "変更"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "削除"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "追加"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "同形")};

// Why an equivalent row is the same shape, by Equivalence.
const std::array<const char*, 3> kEquivalenceWords{
    "", QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "逆向き"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "円弧の点")};

// What a missing value sorts as: before every number.
constexpr double kNoValue = -std::numeric_limits<double>::infinity();

// A type outside 0 to 3 gives an empty name instead of reading past the table.
QString KindName(int typ) {
    return typ >= 0 && typ < 4 ? QString::fromLatin1(kKindNames[typ]) : QString();
}

}  // namespace

DifferenceTableModel::DifferenceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Takes the -1 that ClassOf gives for an unclassified row and answers with an empty word.
QString DifferenceTableModel::ClassWord(int cls) {
    return cls >= 0 && cls < static_cast<int>(kClassWords.size()) ? tr(kClassWords[cls])
                                                                  : QString();
}

// 0.05 gives 2, since 0.1 is too coarse and 0.01 is not; 0.001 gives 3. The small factor keeps
// rounding in pow from adding a decimal when both sides are equal. Zero, negative and non-finite
// tolerances give 1, and the count stops at 10.
int DifferenceTableModel::DecimalsFor(double tolerance) {
    // The fewest decimals whose last place is no coarser than the tolerance.
    int decimals = 1;
    while (decimals < 10 && std::isfinite(tolerance) && tolerance > 0 &&
           std::pow(10.0, -decimals) > tolerance * (1 + 1e-9))
        ++decimals;
    return decimals;
}

// Call again whenever the lists change: the counts, classes and hidden marks are taken here and
// not updated later, so a layer switched off afterwards changes nothing until then.
void DifferenceTableModel::SetDifferences(const CompareSlots& slots, const DiffClasses& classes) {
    beginResetModel();
    slots_ = &slots;
    count1_ = slots.Drawing1Diffs.size();
    count2_ = slots.Drawing2Diffs.size();
    // The drawings' own precision, where finer than the tolerance needs.
    decimals_ = std::max({DecimalsFor(slots.CompareTolerance), slots.Drawing1.linearPrecision,
                          slots.Drawing2.linearPrecision});
    // Classes are taken only when both lists match in length; otherwise all rows stay
    // unclassified, with empty class, partner and offset cells.
    classes_.clear();
    if (classes.drawing1.size() == count1_ && classes.drawing2.size() == count2_) {
        classes_.reserve(count1_ + count2_);
        for (const auto* side : {&classes.drawing1, &classes.drawing2})
            classes_.insert(classes_.end(), side->begin(), side->end());
    }
    // The same rule as selvane-diff's "hidden".
    hidden_.clear();
    hidden_.reserve(count1_ + count2_);
    for (const auto& [drawing, diffs] : {std::pair{&slots.Drawing1, &slots.Drawing1Diffs},
                                         std::pair{&slots.Drawing2, &slots.Drawing2Diffs}}) {
        // Looked up once per drawing, then used for all its differences.
        const DiffLayers layers = DiffLayerIndices(*drawing);
        for (const TDiffAry& d : *diffs)
            hidden_.push_back(OnHiddenLayer(*drawing, layers.Of(d)) ? 1 : 0);
    }
    endResetModel();
}

void DifferenceTableModel::Clear() {
    beginResetModel();
    slots_ = nullptr;
    count1_ = count2_ = 0;
    classes_.clear();
    hidden_.clear();
    endResetModel();
}

// The reverse of the drawing and position roles: with three differences in drawing 1, position 0
// of drawing 2 is row 3. A position past the end gives -1.
int DifferenceTableModel::RowOf(int which, std::size_t position) const {
    if (which == 1) return position < count1_ ? static_cast<int>(position) : -1;
    return position < count2_ ? static_cast<int>(count1_ + position) : -1;
}

// Does no range check: the caller makes sure that the row exists and that the lists still have the
// listed sizes, as data does.
const TDiffAry& DifferenceTableModel::Diff(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return r < count1_ ? slots_->Drawing1Diffs[r] : slots_->Drawing2Diffs[r - count1_];
}

int DifferenceTableModel::ClassOf(std::size_t row) const {
    return row < classes_.size() ? static_cast<int>(classes_[row].cls) : -1;
}

// A partner is a position in the other drawing's list, negative for none. The pointer leads into
// that list, so it is not to be kept across a change to it.
const TDiffAry* DifferenceTableModel::PartnerOf(std::size_t row) const {
    if (row >= classes_.size() || classes_[row].partner < 0) return nullptr;
    const auto at = static_cast<std::size_t>(classes_[row].partner);
    const std::vector<TDiffAry>& other =
        row < count1_ ? slots_->Drawing2Diffs : slots_->Drawing1Diffs;
    return at < other.size() ? &other[at] : nullptr;
}

// A valid parent is a cell, and cells have no children in a flat table.
int DifferenceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(count1_ + count2_);
}

int DifferenceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceTableModel::data(const QModelIndex& index, int role) const {
    if (!slots_ || !index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const int which = row < count1_ ? 1 : 2;
    // Lists changed without listing them again show nothing rather than
    // reading past their end.
    if (slots_->Drawing1Diffs.size() != count1_ || slots_->Drawing2Diffs.size() != count2_)
        return {};
    // The roles for drawing, position and hidden answer on every column, so callers may ask any
    // cell of the row.
    if (role == kDrawingRole) return which;
    if (role == kPositionRole) return static_cast<qulonglong>(which == 1 ? row : row - count1_);
    const bool hidden = row < hidden_.size() && hidden_[row] != 0;
    if (role == kHiddenRole) return hidden;
    if (role != Qt::DisplayRole && role != kSortRole) return {};
    const TDiffAry& d = Diff(index.row());
    const bool sorting = role == kSortRole;
    // Sorting gets the number itself: as text, "10.000" would come before "9.000".
    const auto number = [&](long double value) {
        return sorting ? QVariant(static_cast<double>(value))
                       : QVariant(QString::number(static_cast<double>(value), 'f', decimals_));
    };
    const TDiffAry* partner = PartnerOf(row);
    switch (index.column()) {
        case Drawing:
            return which;
        case Kind:
            if (sorting) return static_cast<int>(d.typ);
            return KindName(d.typ);
        case Number:
            // Counted from 1 for the reader; idx counts from 0.
            return static_cast<qlonglong>(d.idx) + 1;
        case Class: {
            if (sorting) return ClassOf(row);
            QString word = ClassWord(ClassOf(row));
            const auto why =
                row < classes_.size() ? static_cast<std::size_t>(classes_[row].why) : 0;
            // Reason 0 has no word. Reason 1 on an equivalent row gives "同形 (逆向き)", and the
            // hidden-layer note may follow it.
            if (why > 0 && why < kEquivalenceWords.size())
                word += QStringLiteral(" (") + tr(kEquivalenceWords[why]) + QLatin1Char(')');
            if (hidden) word += tr("（非表示画層）");
            return word;
        }
        case Partner:
            // The type fills the high half of the key and idx the low half, so partners sort by
            // kind first: type 1 with idx 4 gives 4294967300, above every type 0 partner. Rows
            // without a partner get -1 and come first.
            if (sorting)
                return partner ? (static_cast<qlonglong>(partner->typ) << 32) + partner->idx : -1;
            return partner ? KindName(partner->typ) + QLatin1Char(' ') +
                                 QString::number(static_cast<qlonglong>(partner->idx) + 1)
                           : QString();
        case X:
            return number(d.pt.x);
        case Y:
            return number(d.pt.y);
        case DX:
            // A partner exists only for a row within classes_, so the offsets below can be read
            // without another check. Without one the cell is blank and sorts before all numbers.
            if (!partner) return sorting ? QVariant(kNoValue) : QVariant(QString());
            return number(classes_[row].dx);
        case DY:
            if (!partner) return sorting ? QVariant(kNoValue) : QVariant(QString());
            return number(classes_[row].dy);
        case Text:
            return QString::fromStdString(DiffPlainText(d));
        default:
            return {};
    }
}

QVariant DifferenceTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Drawing:
            return tr("図面");
        case Kind:
            return tr("種類");
        case Number:
            return tr("番号");
        case Class:
            return tr("分類");
        case Partner:
            return tr("相手");
        case X:
            return QStringLiteral("X");
        case Y:
            return QStringLiteral("Y");
        case DX:
            return QStringLiteral("dX");
        case DY:
            return QStringLiteral("dY");
        case Text:
            return tr("文字");
        default:
            return {};
    }
}

// Without this the proxy would sort by the display texts.
DifferenceFilterModel::DifferenceFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(DifferenceTableModel::kSortRole);
}

// 0 stands for both drawings. The proxy keeps its accepted rows, so this setter and the ones below
// must invalidate the filter to take effect.
void DifferenceFilterModel::SetDrawing(int which) {
    drawing_ = which;
    invalidateFilter();
}

void DifferenceFilterModel::SetKind(int kind) {
    kind_ = kind;
    invalidateFilter();
}

void DifferenceFilterModel::SetClass(int cls) {
    class_ = cls;
    invalidateFilter();
}

void DifferenceFilterModel::SetShowHidden(bool show) {
    showHidden_ = show;
    invalidateFilter();
}

// A row must pass every test. The values compared are sort values, so translated words play no
// part: the drawing is 1 or 2, the kind its type number, the class its DiffClass number.
bool DifferenceFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* m = sourceModel();
    const auto cell = [&](int column, int role) {
        return m->data(m->index(sourceRow, column, sourceParent), role);
    };
    using M = DifferenceTableModel;
    if (!showHidden_ && cell(M::Drawing, M::kHiddenRole).toBool()) return false;
    if (drawing_ != 0 && cell(M::Drawing, M::kSortRole).toInt() != drawing_) return false;
    if (kind_ >= 0 && cell(M::Kind, M::kSortRole).toInt() != kind_) return false;
    // An unclassified row has -1 here: it shows while no class is chosen and drops out as soon as
    // one is.
    const int cls = cell(M::Class, M::kSortRole).toInt();
    // Equivalent rows are no change: shown only when asked for.
    if (class_ < 0 && cls == static_cast<int>(DiffClass::Equivalent)) return false;
    if (class_ >= 0 && cls != class_) return false;
    return true;
}

}  // namespace selvane
