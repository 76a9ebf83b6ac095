// The main window. Its handlers keep the names the window has always had
// (FormCreate, Button1Click, Image1MouseDown ...) and stay thin: each hands
// its work to a unit that tests drive without a window.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "app/window/drawing_loader.h"
#include "app/window/prompts.h"
#include "app/window/settings.h"
#include "app/window/view_controller.h"
#include "compare/diff_classes.h"
#include "model/slots.h"

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QMainWindow;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace selvane {

class DrawingView;
class DifferencePanel;
class QtViewImage;
class FormLoaderHost;
class FormCompareHost;
struct NavigationUpdate;

// The size the window first opens at on a screen with `room` free.
QSize FirstWindowSize(const QSize& room, const QSize& design);

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(const AppPaths& paths, QWidget* parent = nullptr);
    ~TForm1() override;

    // Tests answer the message boxes and dialogs; the window owns the real ones.
    void SetPrompts(UserPrompts* prompts) { prompts_ = prompts ? prompts : ownPrompts_.get(); }
    UserPrompts& Prompts() { return *prompts_; }

    // The converter used when the settings name none (selvane-convert).
    QString BundledConverter() const { return bundledConverter_; }
    void SetBundledConverter(const QString& path);
    // The settings' converter, else the bundled one.
    QString EffectiveConverter() const;

    // Loads a drawing as if picked into slot 1 or 2 (command line, drops).
    bool OpenDrawing(int slot, const QString& file);
    // The command line: selvane [DRAWING1 [DRAWING2]] [--compare].
    void OpenFromCommandLine(const QStringList& files, bool compare);
    // The pairs the history menu offers, newest first; opening one loads both.
    const QList<DrawingPair>& RecentPairs() const { return recentPairs_; }
    bool OpenRecentPair(int index);

    // Whether a load or a comparison is running: the loading commands wait.
    bool Busy() const { return loading_ > 0 || drawings.CompareRunning; }
    // Whether both slots hold what File: 1 and File: 2 name, read without
    // failure: only then can the pair be compared.
    bool PairLoaded() const;
    // Whether the last load of a slot (1, 2) could not read its file.
    bool LoadFailed(int slot) const { return failed_.at(slot - 1); }
    // Reads both named drawings again from their files; the views keep the
    // area they show. False when a drawing could not be read or nothing ran.
    bool ReloadDrawings();

    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);

    // State the handlers share.
    CompareSlots drawings;  // the two comparison slots and the difference lists
    // The class of every listed difference, worked out once per comparison
    // (the list, the overlay's connectors and the report read it).
    DiffClasses diffClasses;
    AppPaths paths;
    // The converter the settings name ("Teigha"/"ExePath"); Edit3 only shows
    // it, and text typed there does not change it.
    QString ConverterPath() const { return converterPath_; }
    void SetConverterPath(const QString& path) { converterPath_ = path; }
    ViewController& Views() { return *views_; }
    DrawingLoader& Loader() { return *loader_; }
    bool Terminating() const { return terminating_; }

  public Q_SLOTS:
    void FormCreate();
    void FormDestroy();
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void SpeedButton5Click();  // "<" and ">" of drawing 1
    void SpeedButton7Click();  // "<" and ">" of drawing 2
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void Image2MouseDown(Qt::MouseButton button, int x, int y);
    void Image2MouseMove(int x, int y);
    void Image2MouseUp(Qt::MouseButton button, int x, int y);
    void Panel1Resize();
    // factor 2: a step toward the user (FormMouseWheelDown), 0.5 away (Up).
    bool FormMouseWheel(const QPoint& globalPos, double factor);
    bool FormMouseWheelDown(const QPoint& globalPos) { return FormMouseWheel(globalPos, 2.0); }
    bool FormMouseWheelUp(const QPoint& globalPos) { return FormMouseWheel(globalPos, 0.5); }
    void Pan(const TAcadPoint& PanPt, const std::string& msg1, const std::string& msg2);
    // A row of the difference list chosen: shown as "<" and ">" show it,
    // with that drawing's selector and counter set to it.
    void DifferenceChosen(int view, std::size_t position);
    // Frames the difference shown last in both views, with a margin (the
    // key Z, the list's menu); false when none is shown.
    bool ZoomToDifference();
    // Both drawings in one view (Image1) instead of side by side.
    void SetOverlay(bool on);
    bool Overlay() const;
    // In the overlay: the two drawings shown in turn, about twice a second.
    void SetBlink(bool on);
    DifferencePanel& DifferenceList() { return *DifferenceDock; }
    // The menu item: asks where (starting with a name made of both drawings'
    // names) and writes the report selvane-diff --report writes.
    void ExportReportClick();
    // Writes that report of the last comparison to `path`; false, after
    // saying why in a message box, when there is none or it cannot be
    // written.
    bool ExportReport(const QString& path);
    // The name the save dialog starts with, beside drawing 2.
    QString ReportFileName() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FormLoaderHost;
    friend class FormCompareHost;
    friend class LoadingHold;

    void BuildControls();
    QLayout* BuildFileRows();
    QLayout* BuildToolbar();
    // The views below the toolbar, at the place Panel1Resize gives them.
    int ViewsTop() const;
    bool PickDrawing(int slot, const QString& file);
    // OpenDrawing inside a command that holds the loading commands already.
    bool OpenDrawingNow(int slot, const QString& file);
    // One load of a slot, and what the window keeps of it; no other field
    // or slot changes.
    bool LoadSlot(int slot, const QString& file);
    // The other view after a load: its own colours, the area both show.
    void RedrawAfterLoad(int slot);
    void UpdateCompareButton();
    // A field's path typed and confirmed (Enter, or the focus leaving it).
    void PathTyped(int slot);
    void WatchFiles();
    void FileChanged(const QString& path);
    void AllKindsToggled(bool on);
    // Where a picker's dialog starts: at its field's file, else in the folder
    // it last picked from.
    QString PickerStart(Picker picker, const QString& field) const;
    QString PickWith(Picker picker, const PickerFilter& filter, const QString& field);
    void RebuildRecentMenu();
    void DropFiles(int view, const QStringList& files);
    // The view (1, 2) whose image holds the screen point, or 0.
    int ViewAtScreen(const QPoint& globalPos) const;
    void SetPickersEnabled(bool enabled);
    void StepDifference(int view, bool forward);
    void SelectorChanged(int view);
    void ApplyNavigation(int view, const NavigationUpdate& update);
    // The list row of the difference a selector or button just showed.
    void SelectListedRow(int view);
    // That difference's position in its drawing's list, from the selector
    // and the counter; -1 when the counter shows none.
    long long ShownPosition(int view) const;
    void BuildViewMenu();
    // After a comparison: the differences classed once, listed, and the
    // overlay's connectors drawn from them.
    void DifferencesListed();
    // A new drawing or comparison: the list, classes and connectors go.
    void ForgetDifferences();

    // Controls, under the names the window declares; each is also its object
    // name, by which tests find it.
    QLabel* Label1;
    QLineEdit* Edit3;
    QToolButton* SpeedButton3;
    QLabel* Label2;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QLabel* Label3;
    QLineEdit* Edit2;
    QToolButton* SpeedButton2;
    QGroupBox* GroupBox1;
    QLabel* Label4;
    QLineEdit* Edit4;
    // Compare every visible kind from the next load on ("Param"/"AllKinds").
    QCheckBox* AllKindsBox;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QToolButton* RecentButton;  // the history menu of drawing pairs
    QMenu* RecentMenu;
    QToolButton* ViewButton;  // the view menu: list, overlay, blink
    QMenu* ViewMenu;
    QToolButton* OverlayButton;
    QAction* ListAction;
    QAction* OverlayAction;
    QAction* BlinkAction;
    QAction* ReportAction;
    QAction* ZoomShownAction;
    QAction* ReloadAction;   // F5: both drawings read again
    QMainWindow* ViewsArea;  // holds Panel1 and the dockable list beside it
    DifferencePanel* DifferenceDock;
    QLabel* StaticText1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QLabel* StaticText2;
    QComboBox* ComboBox2;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;
    DrawingView* Image1;
    DrawingView* Image2;
    QProgressBar* ProgressBar1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 4> StatusPanels{};

    std::unique_ptr<UserPrompts> ownPrompts_;
    UserPrompts* prompts_ = nullptr;
    std::unique_ptr<QtViewImage> viewImage1_;
    std::unique_ptr<QtViewImage> viewImage2_;
    std::unique_ptr<ViewController> views_;
    std::unique_ptr<FormLoaderHost> loaderHost_;
    std::unique_ptr<FormCompareHost> compareHost_;
    std::unique_ptr<DrawingLoader> loader_;
    QLayout* toolbar_ = nullptr;
    QString converterPath_;
    // The last tolerance in use that was a number: what the settings keep
    // when the box holds none.
    double keptTolerance_ = kDefaultTolerance;
    QString bundledConverter_;
    QString pickerFolders_[kPickerCount];
    QList<DrawingPair> recentPairs_;
    // Each listed difference's row in its kind's slot table, worked out when
    // the first difference is shown.
    std::array<std::vector<std::size_t>, 2> diffRows_;
    // The file each slot holds (empty: none), whether its last load failed,
    // and the kinds it was read with.
    std::array<QString, 2> loaded_;
    std::array<bool, 2> failed_{};
    std::array<KindScope, 2> loadedKinds_{};
    std::array<QStringList, 2> converterNotes_;  // what each slot's converter said of its copy
    int loading_ = 0;                            // loading commands running (nested)
    QFileSystemWatcher* watcher_ = nullptr;
    std::array<bool, 2> changedOnDisk_{};
    bool terminating_ = false;
    bool destroyed_ = false;
    int wheelRemainder_ = 0;
    QTimer* blinkTimer_ = nullptr;
};

}  // namespace selvane
