// The difference list of the window: one row per difference of both
// drawings (drawing 1's list first, then drawing 2's, each in the order the
// counters number them), and the sorting and filtering view over it.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <vector>

#include "model/slots.h"

namespace selvane {

class DifferenceTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The class column is filled once differences are classed (moved,
    // changed, removed, added); until then it stays empty.
    enum Column { Drawing, Kind, Number, Class, X, Y, Text, ColumnCount };
    // The value a column sorts by: numbers as numbers, not as their texts.
    static constexpr int kSortRole = Qt::UserRole;
    // The row's place: drawing (1, 2) and position in that drawing's list.
    static constexpr int kDrawingRole = Qt::UserRole + 1;
    static constexpr int kPositionRole = Qt::UserRole + 2;

    explicit DifferenceTableModel(QObject* parent = nullptr);

    // Lists the differences of both drawings; the rows point into `slots`,
    // which must outlive them or be listed again (Clear after a change).
    void SetDifferences(const CompareSlots& slots);
    void Clear();
    // The model row of difference `position` of drawing `which`, or -1.
    int RowOf(int which, std::size_t position) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const TDiffAry& Diff(int row) const;

    const CompareSlots* slots_ = nullptr;
    std::size_t count1_ = 0;  // rows of drawing 1; drawing 2's follow
    std::size_t count2_ = 0;
};

// Filters by drawing, kind and class and sorts by the kSortRole values.
class DifferenceFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit DifferenceFilterModel(QObject* parent = nullptr);

    void SetDrawing(int which);          // 1 or 2; 0 for both
    void SetKind(int kind);              // 0 LINE ... 3 TEXT; -1 for all
    void SetClass(const QString& name);  // empty for all

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    int drawing_ = 0;
    int kind_ = -1;
    QString class_;
};

}  // namespace selvane
