#include "app/window/difference_table_model.h"

#include <array>

#include "compare/diff_lists.h"

namespace selvane {
namespace {

// The class words of the list, by DiffClass.
const std::array<const char*, 4> kClassWords{
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "移動"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "変更"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "削除"),
    QT_TRANSLATE_NOOP("selvane::DifferenceTableModel", "追加")};

QString CoordinateText(long double value) {
    return QString::number(static_cast<double>(value), 'f', 1);
}

}  // namespace

DifferenceTableModel::DifferenceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QString DifferenceTableModel::ClassWord(int cls) {
    return cls >= 0 && cls < static_cast<int>(kClassWords.size()) ? tr(kClassWords[cls])
                                                                  : QString();
}

void DifferenceTableModel::SetDifferences(const CompareSlots& slots, const DiffClasses& classes) {
    beginResetModel();
    slots_ = &slots;
    count1_ = slots.Drawing1Diffs.size();
    count2_ = slots.Drawing2Diffs.size();
    classes_.clear();
    if (classes.drawing1.size() == count1_ && classes.drawing2.size() == count2_) {
        classes_.reserve(count1_ + count2_);
        for (const auto* side : {&classes.drawing1, &classes.drawing2})
            for (const DiffClassing& c : *side) classes_.push_back(c.cls);
    }
    endResetModel();
}

void DifferenceTableModel::Clear() {
    beginResetModel();
    slots_ = nullptr;
    count1_ = count2_ = 0;
    classes_.clear();
    endResetModel();
}

int DifferenceTableModel::RowOf(int which, std::size_t position) const {
    if (which == 1) return position < count1_ ? static_cast<int>(position) : -1;
    return position < count2_ ? static_cast<int>(count1_ + position) : -1;
}

const TDiffAry& DifferenceTableModel::Diff(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return r < count1_ ? slots_->Drawing1Diffs[r] : slots_->Drawing2Diffs[r - count1_];
}

int DifferenceTableModel::ClassOf(std::size_t row) const {
    return row < classes_.size() ? static_cast<int>(classes_[row]) : -1;
}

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
    if (role == kDrawingRole) return which;
    if (role == kPositionRole) return static_cast<qulonglong>(which == 1 ? row : row - count1_);
    if (role != Qt::DisplayRole && role != kSortRole) return {};
    const TDiffAry& d = Diff(index.row());
    const bool sorting = role == kSortRole;
    switch (index.column()) {
        case Drawing:
            return which;
        case Kind:
            if (sorting) return static_cast<int>(d.typ);
            return d.typ >= 0 && d.typ < 4 ? QString::fromLatin1(kKindNames[d.typ]) : QString();
        case Number:
            return static_cast<qlonglong>(d.idx) + 1;
        case Class:
            return sorting ? QVariant(ClassOf(row)) : QVariant(ClassWord(ClassOf(row)));
        case X:
            return sorting ? QVariant(static_cast<double>(d.pt.x)) : CoordinateText(d.pt.x);
        case Y:
            return sorting ? QVariant(static_cast<double>(d.pt.y)) : CoordinateText(d.pt.y);
        case Text:
            return QString::fromStdString(d.mes);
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
        case X:
            return QStringLiteral("X");
        case Y:
            return QStringLiteral("Y");
        case Text:
            return tr("文字");
        default:
            return {};
    }
}

DifferenceFilterModel::DifferenceFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(DifferenceTableModel::kSortRole);
}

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

bool DifferenceFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* m = sourceModel();
    const auto cell = [&](int column, int role) {
        return m->data(m->index(sourceRow, column, sourceParent), role);
    };
    using M = DifferenceTableModel;
    if (drawing_ != 0 && cell(M::Drawing, M::kSortRole).toInt() != drawing_) return false;
    if (kind_ >= 0 && cell(M::Kind, M::kSortRole).toInt() != kind_) return false;
    if (class_ >= 0 && cell(M::Class, M::kSortRole).toInt() != class_) return false;
    return true;
}

}  // namespace selvane
