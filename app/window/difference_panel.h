// The dockable panel of the difference list: filters by drawing, kind and
// class above a sortable table. Choosing a row (click, keys, or F8 / Shift+F8
// through all rows as listed) reports the difference; the window shows it
// as "<" and ">" do and tells the panel which difference they showed.
#pragma once

#include <QDockWidget>
#include <cstddef>

#include "compare/diff_classes.h"
#include "model/slots.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace selvane {

class DifferenceTableModel;
class DifferenceFilterModel;

class DifferencePanel : public QDockWidget {
    Q_OBJECT
  public:
    explicit DifferencePanel(QWidget* parent = nullptr);

    // Lists both drawings' differences (after a comparison) with their
    // classes, or none. The filters go back to showing every row but those
    // on hidden layers: a filter chosen for one pair must not hide the next
    // pair's differences.
    void SetDifferences(const CompareSlots& slots, const DiffClasses& classes = {});
    void Clear();
    // Selects the row of a difference shown by other means, without
    // reporting it back; a row the filters hide leaves the selection empty.
    void ShowSelected(int which, std::size_t position);
    // The next (or previous) listed row, wrapping; reported as a choice.
    void Step(bool forward);

    DifferenceTableModel& Model() { return *model_; }
    DifferenceFilterModel& Filter() { return *filter_; }
    QTableView& Table() { return *table_; }
    // The table's context menu item that frames the row under the pointer.
    QAction& ZoomAction() { return *zoomAction_; }
    // Beside the filters: how many rows they show of how many listed.
    QString CountText() const;

  Q_SIGNALS:
    void DifferenceChosen(int which, std::size_t position);
    // A row double-clicked, or "zoom to the difference" from its menu: the
    // row is to be shown and framed.
    void ZoomRequested(int which, std::size_t position);

  private:
    void CurrentRowChanged(const QModelIndex& current);
    void UpdateCount();
    void RequestZoom(const QModelIndex& at);

    DifferenceTableModel* model_;
    DifferenceFilterModel* filter_;
    QTableView* table_;
    QComboBox* drawingFilter_;
    QComboBox* kindFilter_;
    QComboBox* classFilter_;
    QCheckBox* showHidden_;
    QLabel* count_;
    QAction* zoomAction_;
    bool quiet_ = false;  // selection changes made by ShowSelected
};

}  // namespace selvane
