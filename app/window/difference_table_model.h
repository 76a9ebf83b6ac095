// The difference list of the window: one row per difference of both
// drawings (drawing 1's list first, then drawing 2's, each in the order the
// counters number them), and the sorting and filtering view over it.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstddef>
#include <vector>

#include "compare/diff_classes.h"
#include "model/slots.h"

namespace selvane {

class DifferenceTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The class column names each difference moved, changed, removed or
    // added, as ClassifyDiffs gave it; empty while no classes fit the lists.
    // A moved or changed row names its partner in the other drawing by kind
    // and number ("LINE 3") and gives the displacement to it. Coordinates
    // show as many decimals as the tolerance needs (at least one), so that
    // places further apart than the tolerance read differently, or as the
    // drawings' $LUPREC gives, when that is more.
    enum Column { Drawing, Kind, Number, Class, Partner, X, Y, DX, DY, Text, ColumnCount };
    // The value a column sorts by: numbers as numbers, not as their texts.
    static constexpr int kSortRole = Qt::UserRole;
    // The row's place: drawing (1, 2) and position in that drawing's list.
    static constexpr int kDrawingRole = Qt::UserRole + 1;
    static constexpr int kPositionRole = Qt::UserRole + 2;
    // Whether the row's layer is off or frozen in its own drawing.
    static constexpr int kHiddenRole = Qt::UserRole + 3;

    explicit DifferenceTableModel(QObject* parent = nullptr);

    // Lists the differences of both drawings with their classes (one per
    // listed difference, in list order; classes that do not fit leave the
    // column empty). The rows point into `slots`, which must outlive them or
    // be listed again (Clear after a change); the classes are copied.
    void SetDifferences(const CompareSlots& slots, const DiffClasses& classes = {});
    void Clear();
    // The model row of difference `position` of drawing `which`, or -1.
    int RowOf(int which, std::size_t position) const;
    // The list's word for a class (a DiffClass as a number), translated;
    // empty for -1.
    static QString ClassWord(int cls);
    // The decimals coordinates show with at a tolerance.
    static int DecimalsFor(double tolerance);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const TDiffAry& Diff(int row) const;

    // The class of a row, or -1 when none is known.
    int ClassOf(std::size_t row) const;
    // The partner of a moved or changed row, or null.
    const TDiffAry* PartnerOf(std::size_t row) const;

    const CompareSlots* slots_ = nullptr;
    std::vector<DiffClassing> classes_;  // by row, drawing 1's first; empty when unknown
    std::vector<char> hidden_;           // by row: on a layer off or frozen
    int decimals_ = 1;
    std::size_t count1_ = 0;  // rows of drawing 1; drawing 2's follow
    std::size_t count2_ = 0;
};

// Filters by drawing, kind and class and sorts by the kSortRole values.
class DifferenceFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit DifferenceFilterModel(QObject* parent = nullptr);

    void SetDrawing(int which);  // 1 or 2; 0 for both
    void SetKind(int kind);      // 0 LINE ... 3 TEXT; -1 for all
    void SetClass(int cls);      // a DiffClass as a number; -1 for all but equivalent
    // Rows on layers off or frozen in their drawing are left out unless asked for.
    void SetShowHidden(bool show);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    int drawing_ = 0;
    int kind_ = -1;
    int class_ = -1;
    bool showHidden_ = false;
};

}  // namespace selvane
