/*
 * Builds the difference list's dock and translates between table rows and differences. Rows pass
 * from the table model through the filter model to the view, and the combo boxes and check box
 * only set values on the filter. A difference is named outside the panel by drawing and position,
 * read from the row's roles, so sorting and filtering never change what is reported. Row changes
 * go out as DifferenceChosen, except while ShowSelected holds quiet_, which keeps the window's own
 * selection from coming back as a new choice.
 */
#include "app/window/difference_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

#include "app/window/difference_table_model.h"

namespace selvane {

DifferencePanel::DifferencePanel(QWidget* parent) : QDockWidget(tr("差分一覧"), parent) {
    // QMainWindow::saveState and restoreState recognise a dock by its object name, so changing it
    // loses the saved place.
    setObjectName(QStringLiteral("DifferenceDock"));
    setToolTip(tr("F8：次の差分，Shift+F8：前の差分（全種類を一覧の順に）"));
    model_ = new DifferenceTableModel(this);
    filter_ = new DifferenceFilterModel(this);
    filter_->setSourceModel(model_);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* filters = new QHBoxLayout;
    drawingFilter_ = new QComboBox(body);
    drawingFilter_->setObjectName(QStringLiteral("DifferenceDrawingFilter"));
    drawingFilter_->addItems({tr("両図面"), tr("図面１"), tr("図面２")});
    kindFilter_ = new QComboBox(body);
    kindFilter_->setObjectName(QStringLiteral("DifferenceKindFilter"));
    kindFilter_->addItems({tr("全種類"), QStringLiteral("LINE"), QStringLiteral("CIRCLE"),
                           QStringLiteral("ARC"), QStringLiteral("TEXT")});
    classFilter_ = new QComboBox(body);
    classFilter_->setObjectName(QStringLiteral("DifferenceClassFilter"));
    classFilter_->addItem(tr("全分類"));
    // Items follow the class numbers after "全分類", which the handler below relies on when it
    // subtracts one.
    for (int cls = 0; cls < static_cast<int>(kClassCount); ++cls)
        classFilter_->addItem(DifferenceTableModel::ClassWord(cls));
    filters->addWidget(drawingFilter_);
    filters->addWidget(kindFilter_);
    filters->addWidget(classFilter_);
    showHidden_ = new QCheckBox(tr("非表示画層も表示"), body);
    showHidden_->setObjectName(QStringLiteral("DifferenceShowHidden"));
    showHidden_->setToolTip(tr("画層が非表示または凍結の差分も一覧に出す"));
    filters->addWidget(showHidden_);
    count_ = new QLabel(body);
    count_->setObjectName(QStringLiteral("DifferenceCount"));
    count_->setToolTip(tr("表示中の差分 / 全差分"));
    filters->addWidget(count_);
    filters->addStretch(1);
    layout->addLayout(filters);

    table_ = new QTableView(body);
    table_->setObjectName(QStringLiteral("DifferenceTable"));
    table_->setModel(filter_);
    // Enabling sorting sorts at once by the header's current column, so the call with -1 has to
    // come after it.
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // the list's own order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // Rows of one height: the view need not measure 30 000 of them.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Columns as wide as their usual contents, so that the coordinates and
    // texts show in a narrow panel.
    const QFontMetrics metrics = table_->fontMetrics();
    // Sample texts stand in for real contents, so no row is measured. The class column is not
    // here: its words are translated, and its width is worked out below from the words themselves.
    const std::array<std::pair<int, const char*>, 8> widths{
        {{DifferenceTableModel::Drawing, "0000"},
         {DifferenceTableModel::Kind, "CIRCLE0"},
         {DifferenceTableModel::Number, "00000"},
         {DifferenceTableModel::Partner, "CIRCLE 00000"},
         {DifferenceTableModel::X, "-00000.000"},
         {DifferenceTableModel::Y, "-00000.000"},
         {DifferenceTableModel::DX, "-000.000"},
         {DifferenceTableModel::DY, "-000.000"}}};
    for (const auto& [column, sample] : widths)
        table_->setColumnWidth(column, metrics.horizontalAdvance(QLatin1String(sample)) + 8);
    int classWidth = metrics.horizontalAdvance(
        model_->headerData(DifferenceTableModel::Class, Qt::Horizontal, Qt::DisplayRole)
            .toString());
    for (int cls = 0; cls < 4; ++cls)
        classWidth =
            std::max(classWidth, metrics.horizontalAdvance(DifferenceTableModel::ClassWord(cls)));
    table_->setColumnWidth(DifferenceTableModel::Class, classWidth + 16);
    layout->addWidget(table_, 1);
    setWidget(body);

    zoomAction_ = new QAction(tr("差分に拡大"), table_);
    zoomAction_->setObjectName(QStringLiteral("DifferenceZoomAction"));
    table_->addAction(zoomAction_);
    // With this policy the table's own actions form its context menu, so adding the action to the
    // table is enough.
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(zoomAction_, &QAction::triggered, this,
            [this] { RequestZoom(table_->selectionModel()->currentIndex()); });
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& at) { RequestZoom(at); });

    // The item index is the filter value itself: 0 for both drawings, 1 or 2 for one.
    connect(drawingFilter_, &QComboBox::currentIndexChanged, this,
            [this](int i) { filter_->SetDrawing(i); });
    // Item 0 becomes -1, no restriction; "LINE" at 1 becomes kind 0 and "TEXT" at 4 becomes kind
    // 3. Reordering the items would break this.
    connect(kindFilter_, &QComboBox::currentIndexChanged, this,
            [this](int i) { filter_->SetKind(i - 1); });
    connect(classFilter_, &QComboBox::currentIndexChanged, this,
            [this](int i) { filter_->SetClass(i - 1); });
    connect(showHidden_, &QCheckBox::toggled, this,
            [this](bool show) { filter_->SetShowHidden(show); });
    // Filtering and listing both change what is shown.
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] { UpdateCount(); });
    connect(filter_, &QAbstractItemModel::layoutChanged, this, [this] { UpdateCount(); });
    connect(filter_, &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(); });
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateCount(); });
    // No signal has come from the filter yet, so the label gets its first text here.
    UpdateCount();
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CurrentRowChanged(current); });
    // A click on the row already current shows it again.
    connect(table_, &QTableView::clicked, this,
            [this](const QModelIndex& at) { CurrentRowChanged(at); });
}

// The controls are reset first, and their change signals reset the filter, so the new rows are
// judged by the default settings. A control already at its default sends nothing, as the filter
// already agrees with it.
void DifferencePanel::SetDifferences(const CompareSlots& slots, const DiffClasses& classes) {
    for (QComboBox* box : {drawingFilter_, kindFilter_, classFilter_}) box->setCurrentIndex(0);
    showHidden_->setChecked(false);
    model_->SetDifferences(slots, classes);
    UpdateCount();
}

void DifferencePanel::Clear() {
    model_->Clear();
    UpdateCount();
}

QString DifferencePanel::CountText() const {
    return count_->text();
}

void DifferencePanel::UpdateCount() {
    const int shown = filter_->rowCount();
    const int total = model_->rowCount();
    count_->setText(tr("%1 / %2 件").arg(shown).arg(total));
    // A filter that hides rows is not to be missed.
    QFont font = count_->font();
    // With 12 of 15 rows shown the label reads "12 / 15 件" in bold. Equivalent rows are filtered
    // out under "全分類", so it can be bold with all controls at their defaults.
    font.setBold(shown != total);
    count_->setFont(font);
}

// The menu action passes the current index, which is invalid when no row is current; nothing is
// sent then.
void DifferencePanel::RequestZoom(const QModelIndex& at) {
    if (!at.isValid()) return;
    Q_EMIT ZoomRequested(
        at.data(DifferenceTableModel::kDrawingRole).toInt(),
        static_cast<std::size_t>(at.data(DifferenceTableModel::kPositionRole).toULongLong()));
}

// Reached by clicks, keys and Step. Clearing the selection or resetting the model leaves no
// current row, hence the validity test.
void DifferencePanel::CurrentRowChanged(const QModelIndex& current) {
    if (quiet_ || !current.isValid()) return;
    const int which = current.data(DifferenceTableModel::kDrawingRole).toInt();
    const auto position =
        static_cast<std::size_t>(current.data(DifferenceTableModel::kPositionRole).toULongLong());
    Q_EMIT DifferenceChosen(which, position);
}

// RowOf gives the row in the unfiltered model, and mapFromSource its place in the view, or an
// invalid index when the filter hides it. Both branches change the current row, so quiet_ covers
// both and must be lowered again before returning.
void DifferencePanel::ShowSelected(int which, std::size_t position) {
    const int row = model_->RowOf(which, position);
    const QModelIndex at = row < 0 ? QModelIndex() : filter_->mapFromSource(model_->index(row, 0));
    quiet_ = true;
    if (at.isValid()) {
        table_->selectionModel()->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table_->scrollTo(at);
    } else {
        table_->selectionModel()->clear();
    }
    quiet_ = false;
}

// Moves in the order shown, after sorting and filtering. Going back adds rows - 1 instead of
// subtracting one, which keeps the remainder from turning negative: with 5 rows, back from row 0
// gives (0 + 4) % 5 = 4, and forward from row 4 gives 0. With no current row it starts at the
// first or last. quiet_ stays down, so the move is reported through CurrentRowChanged.
void DifferencePanel::Step(bool forward) {
    const int rows = filter_->rowCount();
    if (rows == 0) return;
    const QModelIndex current = table_->selectionModel()->currentIndex();
    int row = forward ? 0 : rows - 1;
    if (current.isValid()) row = (current.row() + (forward ? 1 : rows - 1)) % rows;
    const QModelIndex at = filter_->index(row, 0);
    table_->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(at);
}

}  // namespace selvane
