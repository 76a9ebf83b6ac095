// The difference list (its table model, sorting and filters, and how choosing
// a row and stepping keep each other in step) and the overlay view (its
// picture, the blink and the remembered mode), offscreen.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <memory>

#include "app/qtcanvas/qt_canvas.h"
#include "app/window/difference_panel.h"
#include "app/window/difference_table_model.h"
#include "app/window/form.h"
#include "render/renderer.h"
#include "render/view.h"
#include "window_rig.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

namespace {

TDiffAry Diff(int typ, int idx, double x, double y, const char* mes = "") {
    TDiffAry d;
    d.typ = static_cast<int16>(typ);
    d.idx = idx;
    d.pt = {x, y, 0};
    d.mes = mes;
    return d;
}

// Drawing 1: LINE 1-2, CIRCLE 1, TEXT 1; drawing 2: ARC 1, TEXT 1.
void FillLists(CompareSlots& slots) {
    slots.Drawing1Diffs = {Diff(0, 0, 30, 5), Diff(0, 1, -4, 8), Diff(1, 0, 12, -3),
                           Diff(3, 0, 7, 7, "A-101")};
    slots.Drawing2Diffs = {Diff(2, 0, 50, 1), Diff(3, 0, 7.5, 7, "A-102")};
}

// A column of the filtered view, top to bottom.
QStringList Column(const QAbstractItemModel& m, int column) {
    QStringList cells;
    for (int r = 0; r < m.rowCount(); ++r) cells << m.index(r, column).data().toString();
    return cells;
}

struct Rig : WindowRig {
    // Both drawings opened and compared.
    TForm1& Compared(const QByteArray& one, const QByteArray& two) {
        TForm1& f = Open();
        f.OpenDrawing(1, File("one.dxf", one));
        f.OpenDrawing(2, File("two.dxf", two));
        f.Button1Click();
        return f;
    }
};

// What the window shows of the difference in view: counters, panels, centres
// and both pictures.
struct Shown {
    QString counter1, counter2;
    std::array<QString, 4> panels;
    double x1, y1, x2, y2;
    QImage image1, image2;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(TForm1& f) {
    return {StaticText1(f)->text(),
            StaticText2(f)->text(),
            {f.PanelText(0), f.PanelText(1), f.PanelText(2), f.PanelText(3)},
            static_cast<double>(f.Views().views[0].centre.x),
            static_cast<double>(f.Views().views[0].centre.y),
            static_cast<double>(f.Views().views[1].centre.x),
            static_cast<double>(f.Views().views[1].centre.y),
            Image1(f)->Picture().copy(),
            Image2(f)->Picture().copy()};
}

// The list position of the selected row, as (drawing, position); (0, 0) for none.
std::pair<int, qulonglong> SelectedRow(TForm1& f) {
    const QModelIndex at = f.DifferenceList().Table().selectionModel()->currentIndex();
    if (!at.isValid() || !f.DifferenceList().Table().selectionModel()->isRowSelected(at.row()))
        return {0, 0};
    return {at.data(DifferenceTableModel::kDrawingRole).toInt(),
            at.data(DifferenceTableModel::kPositionRole).toULongLong()};
}

void ChooseRow(TForm1& f, int proxyRow) {
    QTableView& table = f.DifferenceList().Table();
    table.selectionModel()->setCurrentIndex(
        table.model()->index(proxyRow, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace

class DifferenceListTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void modelListsBothDrawingsAsTheCountersNumberThem();
    void partnerAndDisplacementAtTheTolerancesDecimals_data();
    void partnerAndDisplacementAtTheTolerancesDecimals();
    void mtextShowsAsReadInListAndStatusBar();
    void sortsEachColumnByItsValue_data();
    void sortsEachColumnByItsValue();
    void filtersByDrawingAndKind_data();
    void filtersByDrawingAndKind();
    void choosingARowShowsItExactlyAsStepping_data();
    void choosingARowShowsItExactlyAsStepping();
    void steppingSelectsTheMatchingRow();
    void f8StepsThroughAllKindsInListOrder();
    void aComparisonListsEveryDifference();
    void classColumnAndFilterFollowTheComparison_data();
    void classColumnAndFilterFollowTheComparison();
    void filtersStartOverWithEachComparisonAndCountWhatTheyShow();
    void rowsOnHiddenLayersAreMarkedAndLeftOutUntilAskedFor();
    void reportMenuItemWritesTheSharedReport();
    void reportIsNeverWrittenOverADrawing();
    void populatingThirtyThousandRows();
    void overlayDrawsBothDrawingsInOneView();
    void overlayDrawsEquivalentDifferencesQuietly();
    void blinkShowsTheDrawingsInTurn();
    void overlayIsRememberedInTheSettings();
    void steppingAndZoomWorkInTheOverlay();
    void shownDifferenceIsHighlightedAndFramedByKeyAndList();
    void keysZoomFitAndGoBack();
};

void DifferenceListTest::modelListsBothDrawingsAsTheCountersNumberThem() {
    CompareSlots slots;
    FillLists(slots);
    DifferenceTableModel m;
    m.SetDifferences(slots);
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(Column(m, DifferenceTableModel::Drawing), (QStringList{"1", "1", "1", "1", "2", "2"}));
    QCOMPARE(Column(m, DifferenceTableModel::Kind),
             (QStringList{"LINE", "LINE", "CIRCLE", "TEXT", "ARC", "TEXT"}));
    QCOMPARE(Column(m, DifferenceTableModel::Number), (QStringList{"1", "2", "1", "1", "1", "1"}));
    QCOMPARE(Column(m, DifferenceTableModel::Class), (QStringList{"", "", "", "", "", ""}));
    QCOMPARE(Column(m, DifferenceTableModel::X),
             (QStringList{"30.0", "-4.0", "12.0", "7.0", "50.0", "7.5"}));
    QCOMPARE(Column(m, DifferenceTableModel::Text),
             (QStringList{"", "", "", "A-101", "", "A-102"}));
    QCOMPARE(m.RowOf(2, 1), 5);
    QCOMPARE(m.RowOf(2, 2), -1);
    m.Clear();
    QCOMPARE(m.rowCount(), 0);
}

// Drawing 1: a line moved by 0.02 in drawing 2, a line removed, an MTEXT
// edited in place (0.0004 away); each partner is named by kind and number.
void FillPairedLists(CompareSlots& slots, DiffClasses& classes, double tolerance) {
    slots.Drawing1Diffs = {Diff(0, 0, 10, 20), Diff(0, 1, 3.5, 0),
                           Diff(3, 0, 7, 7, "{\\fArial;Floor}\\PPlan")};
    slots.Drawing1Diffs[2].mtext = true;
    slots.Drawing2Diffs = {Diff(0, 0, 10.02, 20), Diff(3, 0, 7.0004, 7, "A-102")};
    slots.CompareTolerance = tolerance;
    classes.drawing1 = {{DiffClass::Moved, 0, 0.02L, 0},
                        {DiffClass::Removed, -1, 0, 0},
                        {DiffClass::Changed, 1, 0.0004L, 0}};
    classes.drawing2 = {{DiffClass::Moved, 0, 0.02L, 0}, {DiffClass::Changed, 2, 0.0004L, 0}};
}

void DifferenceListTest::partnerAndDisplacementAtTheTolerancesDecimals_data() {
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("precision");  // drawing 2's $LUPREC; drawing 1 gives none
    QTest::addColumn<QStringList>("xs");
    QTest::addColumn<QStringList>("dxs");
    QTest::newRow("0.1") << 0.1 << -1 << QStringList{"10.0", "3.5", "7.0", "10.0", "7.0"}
                         << QStringList{"0.0", "", "0.0", "0.0", "0.0"};
    QTest::newRow("0.02") << 0.02 << -1 << QStringList{"10.00", "3.50", "7.00", "10.02", "7.00"}
                          << QStringList{"0.02", "", "0.00", "0.02", "0.00"};
    QTest::newRow("0.001") << 0.001 << -1
                           << QStringList{"10.000", "3.500", "7.000", "10.020", "7.000"}
                           << QStringList{"0.020", "", "0.000", "0.020", "0.000"};
    QTest::newRow("0.0001") << 0.0001 << -1
                            << QStringList{"10.0000", "3.5000", "7.0000", "10.0200", "7.0004"}
                            << QStringList{"0.0200", "", "0.0004", "0.0200", "0.0004"};
    QTest::newRow("5") << 5.0 << -1 << QStringList{"10.0", "3.5", "7.0", "10.0", "7.0"}
                       << QStringList{"0.0", "", "0.0", "0.0", "0.0"};
    QTest::newRow("not a number") << std::nan("") << -1
                                  << QStringList{"10.0", "3.5", "7.0", "10.0", "7.0"}
                                  << QStringList{"0.0", "", "0.0", "0.0", "0.0"};
    // The drawings' own precision ($LUPREC) where finer than the tolerance.
    QTest::newRow("0.1, drawing 2 at 3 decimals")
        << 0.1 << 3 << QStringList{"10.000", "3.500", "7.000", "10.020", "7.000"}
        << QStringList{"0.020", "", "0.000", "0.020", "0.000"};
    QTest::newRow("0.0001, drawing 2 at 2 decimals")
        << 0.0001 << 2 << QStringList{"10.0000", "3.5000", "7.0000", "10.0200", "7.0004"}
        << QStringList{"0.0200", "", "0.0004", "0.0200", "0.0004"};
}

// Coordinates and displacements show as finely as the tolerance compares,
// so a move just beyond it reads as one; moved and changed rows name their
// partner as the list numbers it.
void DifferenceListTest::partnerAndDisplacementAtTheTolerancesDecimals() {
    QFETCH(double, tolerance);
    QFETCH(int, precision);
    QFETCH(QStringList, xs);
    QFETCH(QStringList, dxs);
    CompareSlots slots;
    DiffClasses classes;
    FillPairedLists(slots, classes, tolerance);
    slots.Drawing2.linearPrecision = precision;
    DifferenceTableModel m;
    m.SetDifferences(slots, classes);
    QCOMPARE(Column(m, DifferenceTableModel::X), xs);
    QCOMPARE(Column(m, DifferenceTableModel::DX), dxs);
    QCOMPARE(Column(m, DifferenceTableModel::DY).count(QString()), 1);
    QCOMPARE(Column(m, DifferenceTableModel::Partner),
             (QStringList{"LINE 1", "", "TEXT 1", "LINE 1", "TEXT 1"}));
    QCOMPARE(Column(m, DifferenceTableModel::Text),
             (QStringList{"", "", "Floor\u23CEPlan", "", "A-102"}));
    QCOMPARE(m.headerData(DifferenceTableModel::Partner, Qt::Horizontal).toString(),
             QString("相手"));
    // Partners sort by kind, then number; rows without one first.
    DifferenceFilterModel view;
    view.setSourceModel(&m);
    view.sort(DifferenceTableModel::Partner, Qt::DescendingOrder);
    QCOMPARE(Column(view, DifferenceTableModel::Partner),
             (QStringList{"TEXT 1", "TEXT 1", "LINE 1", "LINE 1", ""}));
    view.sort(DifferenceTableModel::DX, Qt::AscendingOrder);
    QCOMPARE(Column(view, DifferenceTableModel::DX).first(), QString());
}

// An MTEXT difference shows its text as read, not its codes: in the list,
// and in the status bar when chosen.
void DifferenceListTest::mtextShowsAsReadInListAndStatusBar() {
    const auto drawing = [](const QByteArray& content) -> QByteArray {
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n"
               "0\nSECTION\n2\nENTITIES\n"
               "0\nMTEXT\n8\n0\n10\n20\n20\n20\n30\n0\n40\n2.5\n41\n40\n71\n1\n1\n" +
               content + "\n0\nENDSEC\n0\nEOF\n";
    };
    Rig rig;
    TForm1& f = rig.Compared(drawing("{\\fArial|b1;Room}\\P\\H2.5x;101"),
                             drawing("{\\fArial|b1;Room}\\P\\H2.5x;102"));
    const QAbstractItemModel& shown = *f.DifferenceList().Table().model();
    QCOMPARE(Column(shown, DifferenceTableModel::Text),
             (QStringList{"Room\u23CE101", "Room\u23CE102"}));
    ChooseRow(f, 1);
    QCOMPARE(f.PanelText(3), QString("Room\u23CE102"));
}

void DifferenceListTest::sortsEachColumnByItsValue_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("xs");  // the X column after sorting
    QTest::newRow("X up, as numbers") << int(DifferenceTableModel::X) << int(Qt::AscendingOrder)
                                      << QStringList{"-4.0", "7.0", "7.5", "12.0", "30.0", "50.0"};
    QTest::newRow("Y down") << int(DifferenceTableModel::Y) << int(Qt::DescendingOrder)
                            << QStringList{"-4.0", "7.0", "7.5", "30.0", "50.0", "12.0"};
    QTest::newRow("kind down") << int(DifferenceTableModel::Kind) << int(Qt::DescendingOrder)
                               << QStringList{"7.0", "7.5", "50.0", "12.0", "30.0", "-4.0"};
    QTest::newRow("drawing down") << int(DifferenceTableModel::Drawing) << int(Qt::DescendingOrder)
                                  << QStringList{"50.0", "7.5", "30.0", "-4.0", "12.0", "7.0"};
    QTest::newRow("number down") << int(DifferenceTableModel::Number) << int(Qt::DescendingOrder)
                                 << QStringList{"-4.0", "30.0", "12.0", "7.0", "50.0", "7.5"};
    QTest::newRow("text up") << int(DifferenceTableModel::Text) << int(Qt::AscendingOrder)
                             << QStringList{"30.0", "-4.0", "12.0", "50.0", "7.0", "7.5"};
}

void DifferenceListTest::sortsEachColumnByItsValue() {
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, xs);
    CompareSlots slots;
    FillLists(slots);
    DifferenceTableModel m;
    DifferenceFilterModel view;
    view.setSourceModel(&m);
    m.SetDifferences(slots);
    view.sort(column, static_cast<Qt::SortOrder>(order));
    QCOMPARE(Column(view, DifferenceTableModel::X), xs);
}

void DifferenceListTest::filtersByDrawingAndKind_data() {
    QTest::addColumn<int>("drawing");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cls");
    QTest::addColumn<QStringList>("xs");
    QTest::newRow("all") << 0 << -1 << -1
                         << QStringList{"30.0", "-4.0", "12.0", "7.0", "50.0", "7.5"};
    QTest::newRow("drawing 2") << 2 << -1 << -1 << QStringList{"50.0", "7.5"};
    QTest::newRow("TEXT") << 0 << 3 << -1 << QStringList{"7.0", "7.5"};
    QTest::newRow("drawing 1 LINE") << 1 << 0 << -1 << QStringList{"30.0", "-4.0"};
    QTest::newRow("drawing 2 CIRCLE") << 2 << 1 << -1 << QStringList{};
    // Nothing is classed yet: a class filter leaves no row.
    QTest::newRow("class moved") << 0 << -1 << int(DiffClass::Moved) << QStringList{};
}

void DifferenceListTest::filtersByDrawingAndKind() {
    QFETCH(int, drawing);
    QFETCH(int, kind);
    QFETCH(int, cls);
    QFETCH(QStringList, xs);
    CompareSlots slots;
    FillLists(slots);
    DifferenceTableModel m;
    DifferenceFilterModel view;
    view.setSourceModel(&m);
    m.SetDifferences(slots);
    view.SetDrawing(drawing);
    view.SetKind(kind);
    view.SetClass(cls);
    QCOMPARE(Column(view, DifferenceTableModel::X), xs);
}

void DifferenceListTest::choosingARowShowsItExactlyAsStepping_data() {
    QTest::addColumn<int>("row");        // in the list's own order
    QTest::addColumn<int>("view");       // whose buttons step
    QTest::addColumn<int>("kind");       // selector item
    QTest::addColumn<int>("steps");      // ">" presses from the kind's first difference
    QTest::addColumn<int>("elsewhere");  // a row of the same drawing chosen first
    QTest::newRow("drawing 1 LINE 2") << 1 << 1 << 0 << 1 << 2;
    QTest::newRow("drawing 1 CIRCLE 1") << 2 << 1 << 1 << 1 << 0;  // wraps 1/1 -> 1/1
    QTest::newRow("drawing 1 TEXT 1") << 3 << 1 << 3 << 1 << 1;
    QTest::newRow("drawing 2 TEXT 1") << 5 << 2 << 3 << 1 << 4;
}

// The same update, in the same unit, gives the same window: counters, status
// panels, centres, and the marked pictures with their text boxes.
void DifferenceListTest::choosingARowShowsItExactlyAsStepping() {
    QFETCH(int, row);
    QFETCH(int, view);
    QFETCH(int, kind);
    QFETCH(int, steps);
    QFETCH(int, elsewhere);
    Rig rig;
    TForm1& f = rig.Open();
    FillLists(f.drawings);
    f.DifferenceList().SetDifferences(f.drawings);

    QComboBox* box = view == 1 ? ComboBox1(f) : ComboBox2(f);
    box->setCurrentIndex(kind);
    view == 1 ? f.ComboBox1Change() : f.ComboBox2Change();
    for (int i = 0; i < steps; ++i) (view == 1 ? SpeedButton5(f) : SpeedButton7(f))->click();
    const Shown stepped = ShownBy(f);

    // Elsewhere first, so that the row has something to change.
    ChooseRow(f, elsewhere);
    QVERIFY(box->currentIndex() != kind || ShownBy(f).panels != stepped.panels);
    ChooseRow(f, row);
    const Shown chosen = ShownBy(f);
    QCOMPARE(box->currentIndex(), kind);
    QCOMPARE(chosen.counter1, stepped.counter1);
    QCOMPARE(chosen.counter2, stepped.counter2);
    QCOMPARE(chosen.panels, stepped.panels);
    QCOMPARE(chosen.x1, stepped.x1);
    QCOMPARE(chosen.y2, stepped.y2);
    QVERIFY(chosen.image1 == stepped.image1);
    QVERIFY(chosen.image2 == stepped.image2);
}

void DifferenceListTest::steppingSelectsTheMatchingRow() {
    Rig rig;
    TForm1& f = rig.Open();
    FillLists(f.drawings);
    f.DifferenceList().SetDifferences(f.drawings);
    ComboBox1(f)->setCurrentIndex(0);
    f.ComboBox1Change();
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(1, 0)));
    SpeedButton5(f)->click();
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(1, 1)));
    ComboBox2(f)->setCurrentIndex(3);
    f.ComboBox2Change();
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(2, 1)));
    // Sorted, the same difference is selected where it now stands.
    f.DifferenceList().Table().sortByColumn(DifferenceTableModel::X, Qt::AscendingOrder);
    SpeedButton4(f)->click();  // LINE 2 of drawing 1, at x -4: the first row
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(1, 0)));
    SpeedButton4(f)->click();
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(1, 1)));
    QCOMPARE(f.DifferenceList().Table().selectionModel()->currentIndex().row(), 0);
    // A row the filters hide: nothing selected.
    f.DifferenceList().Filter().SetDrawing(2);
    SpeedButton5(f)->click();
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(0, 0)));
}

void DifferenceListTest::f8StepsThroughAllKindsInListOrder() {
    Rig rig;
    TForm1& f = rig.Open();
    FillLists(f.drawings);
    f.DifferenceList().SetDifferences(f.drawings);
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.DifferenceList().toolTip().contains("F8"));
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(&f, Qt::Key_F8);
        seen << QString("%1 %2 %3|%4 %5")
                    .arg(ComboBox1(f)->currentText(), StaticText1(f)->text())
                    .arg(f.PanelText(0))
                    .arg(ComboBox2(f)->currentText(), StaticText2(f)->text());
    }
    const QStringList expected{
        "LINE 1/2 0: 0: 30.0, 5.0|LINE ",    "LINE 2/2 0: 1: -4.0, 8.0|LINE ",
        "CIRCLE 1/1 1: 0: 12.0, -3.0|LINE ", "TEXT 1/1 3: 0: 7.0, 7.0|LINE ",
        "TEXT 1/1 2:0:50.0,1.0|ARC 1/1",     "TEXT 1/1 3:0:7.5,7.0|TEXT 1/1",
        "LINE 1/2 0: 0: 30.0, 5.0|TEXT 1/1"};
    QCOMPARE(seen, expected);
    QTest::keyClick(&f, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(2, 1)));
    QCOMPARE(StaticText2(f)->text(), QString("1/1"));
    QCOMPARE(ComboBox2(f)->currentText(), QString("TEXT"));
}

void DifferenceListTest::aComparisonListsEveryDifference() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    const std::size_t diffs = f.drawings.Drawing1Diffs.size() + f.drawings.Drawing2Diffs.size();
    QCOMPARE(diffs, std::size_t(2));  // the lines; the circle matched
    QCOMPARE(f.DifferenceList().Model().rowCount(), 2);
    // The selectors showed their first rows last: drawing 2's line is selected.
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(2, 0)));
    // A new drawing empties the list.
    f.OpenDrawing(1, rig.File("three.dxf", SmallDxf(9)));
    QCOMPARE(f.DifferenceList().Model().rowCount(), 0);
}

// Drawing 1: a line, a circle and a text; drawing 2: the line moved by
// (3, 4), the text edited in place and an arc. ClassifyDiffs calls them moved,
// removed, changed and added.
// With `reversed`, also a line drawn the other way round in the second.
QByteArray ClassedDxf(bool second, bool reversed = false) {
    const QByteArray same = !reversed ? ""
                            : second  ? "0\nLINE\n8\n0\n10\n110\n20\n100\n11\n100\n21\n100\n"
                                      : "0\nLINE\n8\n0\n10\n100\n20\n100\n11\n110\n21\n100\n";
    const QByteArray entities =
        same + (second ? "0\nLINE\n8\n0\n10\n3\n20\n4\n30\n0\n11\n13\n21\n4\n31\n0\n"
                         "0\nTEXT\n8\n0\n10\n20\n20\n20\n30\n0\n40\n2.5\n1\nB\n"
                         "0\nARC\n8\n0\n10\n80\n20\n80\n30\n0\n40\n3\n50\n0\n51\n90\n"
                       : "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                         "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n30\n0\n40\n5\n"
                         "0\nTEXT\n8\n0\n10\n20\n20\n20\n30\n0\n40\n2.5\n1\nA\n");
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

void DifferenceListTest::classColumnAndFilterFollowTheComparison_data() {
    QTest::addColumn<int>("filterItem");    // of the class filter: 0 all, then by DiffClass
    QTest::addColumn<QStringList>("rows");  // drawing, kind and class of each row shown
    QTest::newRow("all") << 0 << QStringList{"1 LINE 移動", "1 CIRCLE 削除", "1 TEXT 変更",
                                             "2 LINE 移動", "2 ARC 追加",    "2 TEXT 変更"};
    QTest::newRow("moved") << 1 << QStringList{"1 LINE 移動", "2 LINE 移動"};
    QTest::newRow("changed") << 2 << QStringList{"1 TEXT 変更", "2 TEXT 変更"};
    QTest::newRow("removed") << 3 << QStringList{"1 CIRCLE 削除"};
    QTest::newRow("added") << 4 << QStringList{"2 ARC 追加"};
    // Hidden from "all": the same shape in the same place is no change.
    QTest::newRow("equivalent") << 5 << QStringList{"1 LINE 同形 (逆向き)", "2 LINE 同形 (逆向き)"};
}

// The window classes the lists once per comparison and the list shows each
// class in its words; the class filter beside the drawing and kind filters
// keeps that class only. A new drawing forgets the classes.
void DifferenceListTest::classColumnAndFilterFollowTheComparison() {
    QFETCH(int, filterItem);
    QFETCH(QStringList, rows);
    Rig rig;
    TForm1& f = rig.Compared(ClassedDxf(false, true), ClassedDxf(true, true));
    QCOMPARE(f.diffClasses.drawing1.size(), std::size_t(4));
    QCOMPARE(f.diffClasses.drawing2.size(), std::size_t(4));
    QComboBox* classes = Control<QComboBox>(f, "DifferenceClassFilter");
    QCOMPARE(classes->count(), 6);
    QCOMPARE(classes->itemText(1), QString("移動"));
    classes->setCurrentIndex(filterItem);
    const QAbstractItemModel& shown = *f.DifferenceList().Table().model();
    QStringList seen;
    for (int r = 0; r < shown.rowCount(); ++r)
        seen << QString("%1 %2 %3")
                    .arg(shown.index(r, DifferenceTableModel::Drawing).data().toString(),
                         shown.index(r, DifferenceTableModel::Kind).data().toString(),
                         shown.index(r, DifferenceTableModel::Class).data().toString());
    QCOMPARE(seen, rows);
    QVERIFY(!f.DifferenceList().Table().isColumnHidden(DifferenceTableModel::Class));
    f.OpenDrawing(1, rig.File("three.dxf", SmallDxf(9)));
    QVERIFY(f.diffClasses.drawing1.empty());
    QCOMPARE(shown.rowCount(), 0);
}

// A filter left from one pair would hide the next pair's differences without
// a word: each comparison lists every row again, and the count beside the
// filters says how many of how many rows are shown.
void DifferenceListTest::filtersStartOverWithEachComparisonAndCountWhatTheyShow() {
    Rig rig;
    TForm1& f = rig.Compared(ClassedDxf(false), ClassedDxf(true));
    QLabel* count = f.DifferenceList().findChild<QLabel*>("DifferenceCount");
    QVERIFY(count);
    QCOMPARE(count->text(), QString("6 / 6 件"));
    QVERIFY(!count->font().bold());
    QComboBox* classes = Control<QComboBox>(f, "DifferenceClassFilter");
    QComboBox* kinds = Control<QComboBox>(f, "DifferenceKindFilter");
    QComboBox* drawing = Control<QComboBox>(f, "DifferenceDrawingFilter");
    classes->setCurrentIndex(3);  // removed: drawing 1's circle only
    QCOMPARE(count->text(), QString("1 / 6 件"));
    QVERIFY(count->font().bold());
    kinds->setCurrentIndex(1);  // LINE: none removed
    drawing->setCurrentIndex(2);
    QCOMPARE(count->text(), QString("0 / 6 件"));

    // The next pair has only moved lines: the old filters would show none.
    f.OpenDrawing(1, rig.File("three.dxf", SmallDxf(0)));
    QCOMPARE(count->text(), QString("0 / 0 件"));
    f.OpenDrawing(2, rig.File("four.dxf", SmallDxf(5)));
    f.Button1Click();
    QCOMPARE(classes->currentIndex(), 0);
    QCOMPARE(kinds->currentIndex(), 0);
    QCOMPARE(drawing->currentIndex(), 0);
    QCOMPARE(f.DifferenceList().Table().model()->rowCount(), 2);
    QCOMPARE(count->text(), QString("2 / 2 件"));
}

// Drawing 2 adds a line on layer Off (switched off: negative colour) and one
// on layer On: the first is selvane-diff's "hidden" and listed only on request.
QByteArray LayeredDxf(bool second) {
    const QByteArray layers =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
        "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
        "0\nLAYER\n2\nOff\n70\n0\n62\n-3\n6\nCONTINUOUS\n"
        "0\nLAYER\n2\nOn\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n";
    const QByteArray entities =
        second ? "0\nLINE\n8\nOff\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
                 "0\nLINE\n8\nOn\n10\n0\n20\n50\n30\n0\n11\n10\n21\n50\n31\n0\n"
               : "";
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + layers +
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

void DifferenceListTest::rowsOnHiddenLayersAreMarkedAndLeftOutUntilAskedFor() {
    Rig rig;
    TForm1& f = rig.Compared(LayeredDxf(false), LayeredDxf(true));
    QLabel* count = f.DifferenceList().findChild<QLabel*>("DifferenceCount");
    QCheckBox* showHidden = Control<QCheckBox>(f, "DifferenceShowHidden");
    QVERIFY(count && showHidden);
    QVERIFY(!showHidden->isChecked());
    const QAbstractItemModel& shown = *f.DifferenceList().Table().model();
    QCOMPARE(count->text(), QString("1 / 2 件"));
    QVERIFY(count->font().bold());
    QCOMPARE(Column(shown, DifferenceTableModel::Y), QStringList({"50.0"}));
    QCOMPARE(Column(shown, DifferenceTableModel::Class), QStringList({"追加"}));
    // The counter still counts both of drawing 2's differences.
    QCOMPARE(StaticText2(f)->text(), QString("1/2"));

    showHidden->setChecked(true);
    QCOMPARE(count->text(), QString("2 / 2 件"));
    QCOMPARE(Column(shown, DifferenceTableModel::Y), QStringList({"0.0", "50.0"}));
    QCOMPARE(Column(shown, DifferenceTableModel::Class),
             QStringList({"追加（非表示画層）", "追加"}));
    QCOMPARE(shown.index(0, 0).data(DifferenceTableModel::kHiddenRole).toBool(), true);
    QCOMPARE(shown.index(1, 0).data(DifferenceTableModel::kHiddenRole).toBool(), false);

    // The next comparison starts hidden rows left out again.
    f.Button1Click();
    QVERIFY(!showHidden->isChecked());
    QCOMPARE(count->text(), QString("1 / 2 件"));
}

// The report the menu item writes is selvane-diff's: read back, one row per
// difference with its class, and the comparison picture decodes.
void DifferenceListTest::reportMenuItemWritesTheSharedReport() {
    Rig rig;
    TForm1& f = rig.Open();
    QAction* item = f.findChild<QAction*>("ReportAction");
    QVERIFY(item);
    QVERIFY(!item->isEnabled());  // nothing compared yet
    const QString path = rig.dir.filePath("shared.html");
    QVERIFY(!f.ExportReport(path));
    QCOMPARE(rig.prompts.boxes.size(), std::size_t(1));
    QVERIFY(!QFile::exists(path));

    f.OpenDrawing(1, rig.File("one.dxf", ClassedDxf(false)));
    f.OpenDrawing(2, rig.File("two.dxf", ClassedDxf(true)));
    f.Button1Click();
    QVERIFY(item->isEnabled());
    QVERIFY(f.ExportReport(path));
    // Saying where it went, in the status bar.
    QCOMPARE(f.PanelText(0),
             QString("報告を書き出しました：%1").arg(QDir::toNativeSeparators(path)));
    const QByteArray html = ReadFile(path);
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("one.dxf"));
    QVERIFY(html.contains("two.dxf"));
    const std::size_t diffs = f.drawings.Drawing1Diffs.size() + f.drawings.Drawing2Diffs.size();
    QCOMPARE(diffs, std::size_t(6));
    QCOMPARE(static_cast<std::size_t>(html.count("<tr class=")), diffs);
    QCOMPARE(html.count("<tr class=moved>"), 2);
    QCOMPARE(html.count("<tr class=changed>"), 2);
    QCOMPARE(html.count("<tr class=removed>"), 1);
    QCOMPARE(html.count("<tr class=added>"), 1);
    const QByteArray prefix = "src=\"data:image/png;base64,";
    const qsizetype start = html.indexOf(prefix);
    QVERIFY(start >= 0);
    const qsizetype from = start + prefix.size();
    QImage picture;
    QVERIFY(picture.loadFromData(
        QByteArray::fromBase64(html.mid(from, html.indexOf('"', from) - from)), "PNG"));
    QCOMPARE(picture.size(), QSize(1600, 800));

    // The menu item asks where, starting beside drawing 2 with both names.
    const QString chosen = rig.dir.filePath("chosen.html");
    rig.prompts.saveAnswers << chosen << QString();
    const std::size_t boxes = rig.prompts.boxes.size();  // the comparison's own too
    item->trigger();
    QCOMPARE(rig.prompts.saveStarts.last(), rig.dir.filePath("one_two.html"));
    QCOMPARE(ReadFile(chosen).count("<tr class="), 6);
    item->trigger();  // cancelled: nothing written, nothing said
    QCOMPARE(rig.prompts.boxes.size(), boxes);
    // A folder that does not exist: said, with the file's name.
    QVERIFY(!f.ExportReport(rig.dir.filePath("no/such/folder/r.html")));
    QCOMPARE(rig.prompts.boxes.size(), boxes + 1);
    QCOMPARE(rig.prompts.boxes.back().icon, BoxIcon::Error);
    QVERIFY(rig.prompts.boxes.back().text.contains("r.html"));
    // A new drawing: nothing to report until compared again.
    f.OpenDrawing(1, rig.File("three.dxf", SmallDxf(9)));
    QVERIFY(!item->isEnabled());
}

// Not an assertion on time: the figure is printed for the record.
// The report's file dialog may be given a drawing's name, or a link to it:
// the report is refused with the reason and the drawing stays as it was.
void DifferenceListTest::reportIsNeverWrittenOverADrawing() {
    Rig rig;
    TForm1& f = rig.Compared(ClassedDxf(false), ClassedDxf(true));
    const QString one = rig.dir.filePath("one.dxf");
    const QString two = rig.dir.filePath("two.dxf");
    QVERIFY(QFile::link(two, rig.dir.filePath("two.html")));
    const QByteArray before1 = ReadFile(one), before2 = ReadFile(two);
    for (const QString& path :
         {one, rig.dir.filePath("./sub/../two.dxf"), rig.dir.filePath("two.html")}) {
        rig.prompts.boxes.clear();
        QVERIFY(!f.ExportReport(path));
        QCOMPARE(rig.prompts.boxes.size(), std::size_t(1));
        QCOMPARE(rig.prompts.boxes[0].caption, QString("エラー"));
        QVERIFY2(rig.prompts.boxes[0].text.contains("比較する図面の上には書き出しません"),
                 qPrintable(rig.prompts.boxes[0].text));
    }
    QCOMPARE(ReadFile(one), before1);
    QCOMPARE(ReadFile(two), before2);
    QVERIFY(f.ExportReport(rig.dir.filePath("report.html")));
}

void DifferenceListTest::populatingThirtyThousandRows() {
    Rig rig;
    TForm1& f = rig.Open();
    for (int i = 0; i < 15000; ++i) {
        f.drawings.Drawing1Diffs.push_back(Diff(i % 4, i / 4, i * 0.5, -i * 0.25, "T"));
        f.drawings.Drawing2Diffs.push_back(Diff(i % 4, i / 4, -i * 0.5, i * 0.25));
    }
    f.DifferenceList().show();
    f.DifferenceList().Table().sortByColumn(DifferenceTableModel::X, Qt::AscendingOrder);
    QElapsedTimer clock;
    clock.start();
    f.DifferenceList().SetDifferences(f.drawings);
    QCoreApplication::processEvents();  // the table lays its rows out and paints
    const qint64 ms = clock.elapsed();
    qInfo("30000 differences listed, sorted by X and shown in %lld ms", static_cast<long long>(ms));
    QCOMPARE(f.DifferenceList().Table().model()->rowCount(), 30000);
}

void DifferenceListTest::overlayDrawsBothDrawingsInOneView() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    QVERIFY(!f.Overlay());  // side by side by default
    const int sideBySideWidth = Image1(f)->width();
    Control<QToolButton>(f, "OverlayButton")->click();
    QVERIFY(f.Overlay());
    QVERIFY(!Image2(f)->isVisible());
    QCOMPARE(Image1(f)->width(), 2 * sideBySideWidth + 4);
    const QImage overlay = Image1(f)->Picture().copy();
    overlay.save(QDir::temp().filePath("selvane_overlay.png"));  // to look at
    QVERIFY(CountColour(overlay, 0x808080) > 0);                 // the matched circle
    QVERIFY(CountColour(overlay, 0xFF0000) > 0);                 // drawing 1's line (as RGB)
    QVERIFY(CountColour(overlay, 0x00FFFF) > 0);                 // drawing 2's line, cyan
    QCOMPARE(CountColour(overlay, 0xFFFF00), 0);                 // no yellow
    // The line moved by 5 units along x: one magenta connector between the
    // two lines' middles, over the lines.
    QCOMPARE(f.Views().connectors.size(), std::size_t(1));
    QVERIFY(CountColour(overlay, 0xFF00FF) > 0);
    f.findChild<QAction*>("OverlayAction")->trigger();  // the menu item turns it off
    QVERIFY(!f.Overlay());
    QVERIFY(Image2(f)->isVisible());
    QCOMPARE(Image1(f)->width(), sideBySideWidth);
}

// The line drawn the other way round takes the quiet colour in the overlay;
// the real changes keep red and cyan, and side by side it stays red and yellow.
void DifferenceListTest::overlayDrawsEquivalentDifferencesQuietly() {
    Rig rig;
    TForm1& f = rig.Compared(ClassedDxf(false, true), ClassedDxf(true, true));
    const int sideBySideQuiet = CountColour(Image1(f)->Picture(), 0x7080A0);
    QCOMPARE(sideBySideQuiet, 0);
    Control<QToolButton>(f, "OverlayButton")->click();
    QVERIFY(f.Overlay());
    QCOMPARE(f.Views().quietRows.size(), std::size_t(2));  // one row of each drawing
    // The window's own overlay drawing, without the navigation's highlight
    // (which covers the first difference, the reversed line).
    QImage overlay(400, 300, QImage::Format_RGB32);
    {
        QtCanvas canvas(overlay);
        FillCanvas(canvas, 400, 300, kBackgroundColour);
        const TExtents& e = f.drawings.Drawing2.Extents;
        f.Views().drawSlot(1, canvas, ViewOfExtents(e.min, e.max), 400, 300, Culling::None,
                           Thinning::None);
        canvas.Flush();
    }
    overlay.save(QDir::temp().filePath("selvane_overlay_quiet.png"));  // to look at
    QVERIFY(CountColour(overlay, 0x7080A0) > 5);                       // the reversed line
    QVERIFY(CountColour(overlay, 0xFF0000) > 0);  // drawing 1's own (the circle, as RGB)
    QVERIFY(CountColour(overlay, 0x00FFFF) > 0);  // drawing 2's own (the arc)
    f.OpenDrawing(1, rig.File("three.dxf", SmallDxf(9)));
    QVERIFY(f.Views().quietRows.empty());  // a new drawing forgets them
}

void DifferenceListTest::blinkShowsTheDrawingsInTurn() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    QAction* blink = f.findChild<QAction*>("BlinkAction");
    QVERIFY(!blink->isEnabled());  // only in the overlay
    f.SetOverlay(true);
    QVERIFY(blink->isEnabled());
    blink->trigger();
    const auto colours = [&] {
        const QImage p = Image1(f)->Picture();
        return std::pair<bool, bool>(CountColour(p, 0xFF0000) > 0, CountColour(p, 0x00FFFF) > 0);
    };
    QCOMPARE(colours(), (std::pair<bool, bool>(true, false)));  // drawing 1
    Image1(f)->Picture().save(QDir::temp().filePath("selvane_blink1.png"));
    QTRY_COMPARE_WITH_TIMEOUT(colours(), (std::pair<bool, bool>(false, true)), 3000);  // drawing 2
    Image1(f)->Picture().save(QDir::temp().filePath("selvane_blink2.png"));
    QTRY_COMPARE_WITH_TIMEOUT(colours(), (std::pair<bool, bool>(true, false)), 3000);
    blink->trigger();
    QCOMPARE(colours(), (std::pair<bool, bool>(true, true)));
    blink->trigger();
    f.SetOverlay(false);  // ends the blink
    QVERIFY(!blink->isChecked());
}

void DifferenceListTest::overlayIsRememberedInTheSettings() {
    Rig rig;
    {
        TForm1& f = rig.Open();
        QVERIFY(f.DifferenceList().isHidden());  // shown on demand
        f.SetOverlay(true);
        f.findChild<QAction*>("ListAction")->trigger();
        f.close();
        QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
        QCOMPARE(ini.value("Param/Overlay").toString(), QString("1"));
        QCOMPARE(ini.value("Param/DifferenceList").toString(), QString("1"));
    }
    TForm1& f = rig.Open();
    QVERIFY(f.Overlay());
    QVERIFY(!f.DifferenceList().isHidden());
    QVERIFY(f.findChild<QAction*>("OverlayAction")->isChecked());
    QVERIFY(!Image2(f)->isVisible());
    f.SetOverlay(false);
    f.DifferenceList().hide();
    f.close();
    QSettings ini(rig.paths.settingsFile, QSettings::IniFormat);
    QCOMPARE(ini.value("Param/Overlay").toString(), QString("0"));
    QCOMPARE(ini.value("Param/DifferenceList").toString(), QString("0"));
}

void DifferenceListTest::steppingAndZoomWorkInTheOverlay() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    f.SetOverlay(true);
    ComboBox2(f)->setCurrentIndex(0);
    f.ComboBox2Change();
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 55.0);  // drawing 2's line
    QCOMPARE(SelectedRow(f), (std::pair<int, qulonglong>(2, 0)));
    // A window zoom over the one view narrows what it shows.
    const double before = f.Views().views[0].width;
    f.Image1MouseDown(Qt::LeftButton, 20, 20);
    f.Image1MouseMove(120, 80);
    f.Image1MouseUp(Qt::LeftButton, 120, 80);
    QVERIFY(f.Views().views[0].width < before / 2);
    // A wheel step over where drawing 2's view stood zooms the overlay.
    const double zoomed = f.Views().views[0].width;
    const QPoint right = Image1(f)->mapToGlobal(QPoint(Image1(f)->width() - 10, 30));
    QVERIFY(f.FormMouseWheelUp(right));
    QCOMPARE(f.Views().views[0].width, zoomed / 2);
}

// The difference the window shows stands out in its own view (the halo's
// colour appears there only) and stays so after a wheel step; Z and the
// list's menu item frame it, a double click on a row shows and frames that row.
void DifferenceListTest::shownDifferenceIsHighlightedAndFramedByKeyAndList() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QRgb halo = qRgb(kHighlightHaloColour & 0xFF, (kHighlightHaloColour >> 8) & 0xFF,
                           (kHighlightHaloColour >> 16) & 0xFF);
    // The comparison ended on drawing 2's line.
    QVERIFY(f.Views().Shown().has_value());
    QCOMPARE(f.Views().Shown()->which, 2);
    QVERIFY(CountColour(Image2(f)->Picture(), halo) > 0);
    QCOMPARE(CountColour(Image1(f)->Picture(), halo), 0);
    const QPoint inside = Image2(f)->mapToGlobal(QPoint(20, 20));
    QVERIFY(f.FormMouseWheelDown(inside));
    QVERIFY(CountColour(Image2(f)->Picture(), halo) > 0);

    // Z: the line (5, 0)-(105, 50) with a quarter of its width on each side.
    QTest::keyClick(&f, Qt::Key_Z);
    QCOMPARE(f.Views().views[0].width, 150.0);
    QCOMPARE(f.Views().views[1].height, 100.0);
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), 55.0);

    // Drawing 1's line from the list: double-clicked, and from the menu.
    QTableView& table = f.DifferenceList().Table();
    const QModelIndex first = table.model()->index(0, 0);
    QCOMPARE(first.data(DifferenceTableModel::kDrawingRole).toInt(), 1);
    f.Views().ZoomCentre(2.0);
    QSignalSpy zoomed(&f.DifferenceList(), &DifferencePanel::ZoomRequested);
    Q_EMIT table.doubleClicked(first);
    QCOMPARE(zoomed.count(), 1);
    QCOMPARE(f.Views().Shown()->which, 1);
    QCOMPARE(f.Views().views[0].width, 150.0);
    QCOMPARE(static_cast<double>(f.Views().views[0].centre.x), 50.0);
    QVERIFY(CountColour(Image1(f)->Picture(), halo) > 0);
    QCOMPARE(CountColour(Image2(f)->Picture(), halo), 0);
    f.Views().ZoomCentre(2.0);
    f.DifferenceList().ZoomAction().trigger();
    QCOMPARE(f.Views().views[1].width, 150.0);
    QVERIFY(table.actions().contains(&f.DifferenceList().ZoomAction()));
}

// +, - and Home zoom both views about their centre and fit both drawings;
// Backspace goes back through them.
void DifferenceListTest::keysZoomFitAndGoBack() {
    Rig rig;
    TForm1& f = rig.Compared(SmallDxf(0), SmallDxf(5));
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const ViewState start = f.Views().views[0];
    QTest::keyClick(&f, Qt::Key_Plus);
    QCOMPARE(f.Views().views[0].width, start.width / 2);
    QCOMPARE(f.Views().views[1].width, start.width / 2);
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), static_cast<double>(start.centre.x));
    QTest::keyClick(&f, Qt::Key_Minus);
    QTest::keyClick(&f, Qt::Key_Minus);
    QCOMPARE(f.Views().views[0].width, start.width * 2);
    QTest::keyClick(&f, Qt::Key_Home);  // both lines: x from 0 to 105, y from 0 to 50
    QCOMPARE(f.Views().views[0].width, 105.0);
    QCOMPARE(f.Views().views[1].height, 50.0);
    QCOMPARE(static_cast<double>(f.Views().views[1].centre.x), 52.5);
    const std::array<double, 4> back{start.width * 2, start.width, start.width / 2, start.width};
    for (double width : back) {
        QTest::keyClick(&f, Qt::Key_Backspace);
        QCOMPARE(f.Views().views[0].width, width);
        QCOMPARE(f.Views().views[1].width, width);
    }
}

QTEST_MAIN(DifferenceListTest)
#include "difference_list_test.moc"
