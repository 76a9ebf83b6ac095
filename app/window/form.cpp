/*
 * Runs the main window: it builds the controls, loads two drawings, has them compared, steps
 * through the differences and keeps the settings between runs. A path from a picker, a typed
 * field, a drop, the history or the command line reaches the loader through PickDrawing and
 * LoadSlot, which fill the shared slots and views. Button1Click then runs the comparison, which
 * reports back through FormCompareHost. Selector and counter together hold the current difference,
 * and ShownPosition reads it back from them. Loads and comparisons process events while they run,
 * so the commands that start them test Busy first.
 */
#include "app/window/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/common/html_report.h"
#include "app/common/output_file.h"
#include "app/qtcanvas/comparison_picture.h"
#include "app/window/compare_command.h"
#include "app/window/converter_call.h"
#include "app/window/difference_panel.h"
#include "app/window/drawing_view.h"
#include "app/window/pickers.h"
#include "app/window/qt_view_image.h"
#include "compare/diff_lists.h"
#include "compare/navigation.h"

namespace selvane {
namespace {

// BuildControls gives the window this size, and FormCreate hands the resulting size to
// FirstWindowSize as the least first size.
constexpr int kDesignWidth = 659;
constexpr int kDesignHeight = 429;
constexpr int kProgressHeight = 10;
constexpr int kCounterWidth = 65;
// Panel1Resize's place of the views: below the toolbar, at least this far
// down, and as high as the panel less this much.
constexpr int kViewsTop = 30;
// Counted with the views at kViewsTop: a panel 400 high gives views 376 high. Panel1Resize takes
// off more when the toolbar pushes them further down.
constexpr int kViewsHeightLess = 24;
constexpr int kViewsLeastHeight = 64;
constexpr int kViewsGap = 4;  // between the toolbar and the views, and between the views
// The blink of the overlay shows each drawing this long: about 2 changes a second.
constexpr int kBlinkMilliseconds = 500;
constexpr int kListWidth = 300;  // the difference list's first width beside the views

// Without a stored size the window opens at this share of the screen's free
// room (the design size shows each drawing in a few hundred pixels), never
// below the design size unless the room is smaller.
constexpr int kFirstSizePercent = 80;

}  // namespace

QSize FirstWindowSize(const QSize& room, const QSize& design) {
    const QSize share(room.width() * kFirstSizePercent / 100,
                      room.height() * kFirstSizePercent / 100);
    // The order decides which limit wins: the room beats the design size, and the last step keeps
    // both sides at 1 or more. With a design of 659 x 429, a room of 1920 x 1040 gives 1536 x 832;
    // a room of 800 x 600 gives 640 x 480, widened to 659 x 480; a room of 640 x 400 is filled
    // whole.
    return share.expandedTo(design).boundedTo(room).expandedTo(QSize(1, 1));
}

namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Other;
    }
}

// Every control carries its declared name as its object name.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* SmallButton(const QString& text, QWidget* parent, const char* name) {
    auto* b = Named(new QToolButton(parent), name);
    b->setText(text);
    // A click on the button leaves the keyboard where it was, so the zoom keys go on working in
    // the views.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Counter(QWidget* parent, const char* name) {
    auto* l = Named(new QLabel(parent), name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(kCounterWidth);
    return l;
}

QComboBox* KindSelector(QWidget* parent, const char* name) {
    auto* c = Named(new QComboBox(parent), name);
    c->addItems({QStringLiteral("LINE"), QStringLiteral("CIRCLE"), QStringLiteral("ARC"),
                 QStringLiteral("TEXT")});
    c->setCurrentIndex(0);
    c->setFocusPolicy(Qt::NoFocus);
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return c;
}

}  // namespace

// Holds the loading commands back while a load runs: the converter's wait
// processes the window's messages, and no other load may start meanwhile.
class LoadingHold {
  public:
    // Holds nest by counting. OpenRecentPair holds over both of its loads while PickDrawing takes
    // a hold of its own for each, and the commands are switched off by the outermost one alone.
    explicit LoadingHold(TForm1& form) : form_(form) {
        if (form_.loading_++ == 0) {
            form_.SetPickersEnabled(false);
            form_.Button1->setEnabled(false);
        }
    }
    ~LoadingHold() {
        // An inner hold changes nothing here. The outermost one renews the file watch, since the
        // fields may name other files by now, and sets the compare button last from what is
        // loaded, as the constructor had switched it off regardless.
        if (--form_.loading_ > 0) return;
        form_.SetPickersEnabled(true);
        form_.WatchFiles();
        form_.UpdateCompareButton();
    }
    // A copy would lower the count a second time and release the commands while a load still runs.
    LoadingHold(const LoadingHold&) = delete;
    LoadingHold& operator=(const LoadingHold&) = delete;

  private:
    TForm1& form_;
};

// The window as the loader sees it.
class FormLoaderHost : public LoaderHost, public ProgressSink {
  public:
    explicit FormLoaderHost(TForm1& form) : form_(form) {}
    void SetPanel(int panel, const QString& text) override {
        form_.SetPanelText(panel, text);
        // The loader goes straight on to long work without returning to the event loop, so the
        // text is painted at once instead of at the next pass.
        form_.StatusBar1->repaint();
    }
    QSize ImageSize(int slot) override { return View(slot)->size(); }
    void SetPicture(int slot, const QImage& bitmap) override { View(slot)->SetPicture(bitmap); }
    // Both kinds of failed load end in the same black picture here; what tells the user about it
    // is the notice LoadSlot puts over the view.
    void EmptyPicture(int slot) override { View(slot)->ClearPicture(); }
    void PaintBlack(int slot) override { View(slot)->ClearPicture(); }
    ProgressSink* Progress() override { return this; }
    bool Terminating() override { return form_.Terminating(); }
    QString ConverterPath() override { return form_.EffectiveConverter(); }

    void SetMax(int max) override { form_.ProgressBar1->setMaximum(max); }
    void SetPosition(int position) override {
        form_.ProgressBar1->setValue(position);
        // Show the bar moving, but take no user command in the middle of a read.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    int Position() const override { return form_.ProgressBar1->value(); }

  private:
    DrawingView* View(int slot) { return slot == 1 ? form_.Image1 : form_.Image2; }
    TForm1& form_;
};

// The window as the compare command sees it.
class FormCompareHost : public CompareHost {
  public:
    explicit FormCompareHost(TForm1& form) : form_(form) {}
    void SetCommandButtons(bool compareEnabled, bool stopEnabled) override {
        form_.Button1->setEnabled(compareEnabled);
        form_.Button2->setEnabled(stopEnabled);
    }
    void SetPickersEnabled(bool enabled) override { form_.SetPickersEnabled(enabled); }
    // Qt stacks override cursors, so each call with true has to be followed by one with false, or
    // the busy cursor stays.
    void SetBusyCursor(bool busy) override {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }
    void ProgressStart(int max) override {
        form_.ProgressBar1->setRange(0, max);
        form_.ProgressBar1->setValue(0);
    }
    // Unlike SetPosition during a load, this lets user input through, so handlers of this window
    // can run in the middle of a comparison. That is how Button2Click and closeEvent get to clear
    // CompareRunning, and why other handlers have to test for a running comparison.
    void ProgressStep() override {
        form_.ProgressBar1->setValue(form_.ProgressBar1->value() + 1);
        // The stop button is handled here.
        QCoreApplication::processEvents();
    }
    void ProgressReset() override { form_.ProgressBar1->setValue(0); }
    void SetPanel(int panel, const QString& text) override { form_.SetPanelText(panel, text); }
    void RedrawCompared() override { form_.Views().RedrawBothCompared(); }
    void SetSelector(int view, int index) override {
        (view == 1 ? form_.ComboBox1 : form_.ComboBox2)->setCurrentIndex(index);
    }
    void SetCounter(int view, const QString& text) override {
        (view == 1 ? form_.StaticText1 : form_.StaticText2)->setText(text);
    }
    void Inform(const QString& caption, const QString& text) override {
        form_.Prompts().MessageBox(caption, text, BoxIcon::Information);
    }
    void DifferencesListed() override { form_.DifferencesListed(); }
    // SetSelector changes the box from code, which does not emit the activated signal the handlers
    // are connected to, so the comparison asks for the handler's work here.
    void SelectorChanged(int view) override {
        if (view == 1)
            form_.ComboBox1Change();
        else
            form_.ComboBox2Change();
    }
    bool Terminating() override { return form_.Terminating(); }

  private:
    TForm1& form_;
};

// The order of construction matters. The view images wrap the widgets BuildControls makes, the
// view controller takes the images, and the loader takes the controller, its host and the prompts
// by reference. FormCreate comes last because restoring the settings toggles controls whose
// handlers already use the controller and the loader.
TForm1::TForm1(const AppPaths& appPaths, QWidget* parent) : QWidget(parent), paths(appPaths) {
    ownPrompts_ = std::make_unique<QtUserPrompts>(this);
    prompts_ = ownPrompts_.get();
    BuildControls();
    viewImage1_ = std::make_unique<QtViewImage>(Image1);
    viewImage2_ = std::make_unique<QtViewImage>(Image2);
    views_ = std::make_unique<ViewController>(drawings, *viewImage1_, *viewImage2_);
    views_->status = [this](int panel, const std::string& text) {
        SetPanelText(panel, QString::fromStdString(text));
    };
    loaderHost_ = std::make_unique<FormLoaderHost>(*this);
    compareHost_ = std::make_unique<FormCompareHost>(*this);
    loader_ = std::make_unique<DrawingLoader>(drawings, *views_, *loaderHost_, *prompts_, paths);
    bundledConverter_ = BundledConverterPath(paths.programFolder);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(AllKindsBox, &QCheckBox::toggled, this, &TForm1::AllKindsToggled);
    // Each keystroke counts: as soon as a field no longer names the drawing loaded from it, the
    // compare button goes off, and it comes back when the name is restored.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::UpdateCompareButton);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::UpdateCompareButton);
    // Sent on Return and also when the field loses the focus, so PathTyped has to tell a real edit
    // from a mere change of focus.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { PathTyped(1); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { PathTyped(2); });
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TForm1::FileChanged);
    // activated reports the user's choices alone. LoadSlot and DifferenceChosen can therefore set
    // the index from code without starting a navigation step.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    // One handler per drawing; it tells "<" from ">" by the sender.
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm1::SpeedButton7Click);
    connect(Image1, &DrawingView::MouseDown, this, &TForm1::Image1MouseDown);
    connect(Image1, &DrawingView::MouseMove, this, &TForm1::Image1MouseMove);
    connect(Image1, &DrawingView::MouseUp, this, &TForm1::Image1MouseUp);
    connect(Image2, &DrawingView::MouseDown, this, &TForm1::Image2MouseDown);
    connect(Image2, &DrawingView::MouseMove, this, &TForm1::Image2MouseMove);
    connect(Image2, &DrawingView::MouseUp, this, &TForm1::Image2MouseUp);
    // The cross-hair is drawn in xor, so erasing one that went away with the old picture would
    // draw it instead.
    connect(Image1, &DrawingView::PictureReplaced, this, [this] { views_->ForgetCrosshair(1); });
    connect(Image2, &DrawingView::PictureReplaced, this, [this] { views_->ForgetCrosshair(2); });
    connect(Image1, &DrawingView::FilesDropped, this,
            [this](const QStringList& files) { DropFiles(1, files); });
    connect(Image2, &DrawingView::FilesDropped, this,
            [this](const QStringList& files) { DropFiles(2, files); });

    connect(DifferenceDock, &DifferencePanel::DifferenceChosen, this, &TForm1::DifferenceChosen);
    connect(DifferenceDock, &DifferencePanel::ZoomRequested, this,
            [this](int which, std::size_t position) {
                // Choosing comes first: it passes through ApplyNavigation, which tells the
                // controller which difference is shown, and the zoom works on that one.
                DifferenceChosen(which, position);
                ZoomToDifference();
            });
    // One key pair steps through the differences of all kinds, as listed.
    for (const auto& [key, forward] : {std::pair{QKeySequence(Qt::Key_F8), true},
                                       std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F8), false}}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        // A plain copy, because a lambda cannot portably capture a structured binding before
        // C++20.
        const bool f = forward;
        connect(shortcut, &QShortcut::activated, this, [this, f] { DifferenceDock->Step(f); });
    }
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(kBlinkMilliseconds);
    connect(blinkTimer_, &QTimer::timeout, this, [this] {
        // SetBlink starts with drawing 1 on show, so the first timeout changes to drawing 2. Any
        // state other than Drawing1 leads back to Drawing1.
        views_->overlayLayers = views_->overlayLayers == OverlayLayers::Drawing1
                                    ? OverlayLayers::Drawing2
                                    : OverlayLayers::Drawing1;
        views_->Redraw(1, views_->views[0]);
    });

    FormCreate();
}

TForm1::~TForm1() {
    // A closed window has written its settings in closeEvent already; this covers one that is
    // destroyed without having been closed.
    if (!destroyed_) FormDestroy();
}

// The controls are created in the window's tab order and placed by layouts,
// so that a larger font or a smaller window moves them instead of stacking them.
void TForm1::BuildControls() {
    setWindowTitle(QStringLiteral("Selvane Ver.2024.03.17"));
    // Latin text in a Latin face, Japanese from the faces after it. The
    // Japanese faces' decimal point at 8 points bleeds below the baseline
    // and reads as a comma: where they draw the Latin text too, 9 points.
    QFont font;
    const QStringList latin{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")};
    font.setFamilies(latin +
                     QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(8);
    if (!latin.contains(QFontInfo(font).family())) font.setPointSize(9);
    setFont(font);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addLayout(BuildFileRows());

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    TabSheet1 = Named(new QWidget, "TabSheet1");
    PageControl1->addTab(TabSheet1, tr("Compare"));
    auto* sheetLayout = new QVBoxLayout(TabSheet1);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    // An inner main window, so that the difference list docks beside the views.
    ViewsArea = Named(new QMainWindow(TabSheet1), "ViewsArea");
    // QMainWindow makes itself a top-level window even when it has a parent; this flag turns it
    // back into a child that the sheet's layout can place.
    ViewsArea->setWindowFlags(Qt::Widget);
    ViewsArea->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    sheetLayout->addWidget(ViewsArea);
    Panel1 = Named(new QWidget(ViewsArea), "Panel1");
    ViewsArea->setCentralWidget(Panel1);

    // The views lie in no layout, so the panel's resize events are caught in eventFilter and lead
    // to Panel1Resize, which places them by hand.
    Panel1->installEventFilter(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(BuildToolbar());
    DifferenceDock = new DifferencePanel(ViewsArea);
    ViewsArea->addDockWidget(Qt::RightDockWidgetArea, DifferenceDock);
    // Shown on demand: the side-by-side views keep the whole width.
    DifferenceDock->hide();
    ViewsArea->resizeDocks({DifferenceDock}, {kListWidth}, Qt::Horizontal);
    // Has to follow the creation of the tab control and of the dock, because the menu takes over
    // the dock's own toggle action and the buttons go into the tab row.
    BuildViewMenu();
    // The views' room, where Panel1Resize places them.
    panel->addItem(
        new QSpacerItem(0, kViewsLeastHeight, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    window->addWidget(PageControl1, 1);

    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setFixedHeight(kProgressHeight);
    window->addWidget(ProgressBar1);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {200, 200, 200, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }
    // The panels keep their widths and are cut at the window's right edge,
    // as before; they do not set the window's least width.
    StatusBar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    window->addWidget(StatusBar1);
    resize(kDesignWidth, kDesignHeight);
}

// The view menu and the overlay's toggle, in the tab row's free corner so
// that the toolbar keeps its width.
void TForm1::BuildViewMenu() {
    ViewButton = SmallButton(tr("表示"), PageControl1, "ViewButton");
    ViewButton->setPopupMode(QToolButton::InstantPopup);
    ViewMenu = Named(new QMenu(ViewButton), "ViewMenu");
    ViewButton->setMenu(ViewMenu);
    // The dock supplies this action and keeps its check mark in step, also when the user closes
    // the list by its own title bar.
    ListAction = DifferenceDock->toggleViewAction();
    ListAction->setText(tr("差分一覧"));
    ListAction->setObjectName(QStringLiteral("ListAction"));
    ListAction->setToolTip(DifferenceDock->toolTip());
    ViewMenu->addAction(ListAction);
    OverlayAction = ViewMenu->addAction(tr("重ね合わせ表示"));
    OverlayAction->setObjectName(QStringLiteral("OverlayAction"));
    OverlayAction->setCheckable(true);
    OverlayAction->setToolTip(
        tr("両図面を一つのビューに重ねて表示：一致は灰色，図面１のみ赤，図面２のみシアン"));
    BlinkAction = ViewMenu->addAction(tr("点滅"));
    BlinkAction->setObjectName(QStringLiteral("BlinkAction"));
    BlinkAction->setCheckable(true);
    // Blinking alternates the two layers of the overlay, so SetOverlay enables this action and
    // switches it off again.
    BlinkAction->setEnabled(false);
    OverlayButton = SmallButton(QString(), PageControl1, "OverlayButton");
    // Button and menu entry share one action, so they show the same checked state and lead to the
    // same handler.
    OverlayButton->setDefaultAction(OverlayAction);
    OverlayAction->setIconText(tr("重ね"));  // the button's short text
    connect(OverlayAction, &QAction::toggled, this, &TForm1::SetOverlay);
    connect(BlinkAction, &QAction::toggled, this, &TForm1::SetBlink);
    ViewMenu->addSeparator();
    // The zoom by keys; the actions live on the window too, so that their
    // keys work wherever the focus is in it.
    const auto zoomItem = [this](const QString& text, const char* name,
                                 const QList<QKeySequence>& keys, auto&& run) {
        QAction* action = ViewMenu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    ZoomShownAction = zoomItem(tr("差分に拡大"), "ZoomShownAction", {QKeySequence(Qt::Key_Z)},
                               [this] { ZoomToDifference(); });
    ZoomShownAction->setToolTip(tr("表示中の差分を周囲とともに両ビューに拡大"));
    // The factor applies to the area shown, not to the picture's scale: enlarging passes 0.5 and
    // shrinking 2.0. The plain equals key is bound as well because on many keyboards plus is its
    // shifted form.
    zoomItem(tr("拡大"), "ZoomInAction",
             {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal), QKeySequence::ZoomIn},
             [this] { views_->ZoomCentre(0.5); });
    zoomItem(tr("縮小"), "ZoomOutAction", {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut},
             [this] { views_->ZoomCentre(2.0); });
    zoomItem(tr("全体表示"), "FitAction", {QKeySequence(Qt::Key_Home)},
             [this] { views_->FitBoth(); });
    zoomItem(tr("前の表示に戻す"), "ZoomBackAction", {QKeySequence(Qt::Key_Backspace)},
             [this] { views_->ZoomBack(); });
    ViewMenu->addSeparator();
    ReloadAction = ViewMenu->addAction(tr("図面を読み直す"));
    ReloadAction->setObjectName(QStringLiteral("ReloadAction"));
    ReloadAction->setShortcut(QKeySequence(Qt::Key_F5));
    ReloadAction->setShortcutContext(Qt::WindowShortcut);
    ReloadAction->setToolTip(tr("両方の図面をファイルから読み直します（表示範囲はそのまま）"));
    connect(ReloadAction, &QAction::triggered, this, [this] { ReloadDrawings(); });
    addAction(ReloadAction);  // the key works while the menu is closed
    ReportAction = ViewMenu->addAction(tr("報告を書き出す..."));
    ReportAction->setObjectName(QStringLiteral("ReportAction"));
    ReportAction->setToolTip(
        tr("比較結果を 1 つの HTML ファイル（画像と違いの表）に書き出す．ブラウザーで開けます"));
    ReportAction->setEnabled(false);  // until a comparison has ended
    connect(ReportAction, &QAction::triggered, this, &TForm1::ExportReportClick);
    // A tab widget takes a single widget for a corner, so both buttons are moved into one holder.
    auto* corner = new QWidget(PageControl1);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(kViewsGap);
    ViewButton->setParent(corner);
    OverlayButton->setParent(corner);
    row->addWidget(OverlayButton);
    row->addWidget(ViewButton);
    PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
}

// The converter and the two drawings, each a label, an edit box and a
// picker; the tolerance box beside the drawings.
QLayout* TForm1::BuildFileRows() {
    auto* rows = new QGridLayout;
    rows->setContentsMargins(8, 3, 4, 4);
    rows->setHorizontalSpacing(6);
    rows->setVerticalSpacing(3);
    Label1 = Named(new QLabel(tr("DWG->DXF"), this), "Label1");
    Edit3 = Named(new QLineEdit(this), "Edit3");
    SpeedButton3 = SmallButton(QStringLiteral("..."), this, "SpeedButton3");
    Label2 = Named(new QLabel(tr("File: 1"), this), "Label2");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    SpeedButton1 = SmallButton(QStringLiteral("..."), this, "SpeedButton1");
    Label3 = Named(new QLabel(tr("File: 2"), this), "Label3");
    Edit2 = Named(new QLineEdit(this), "Edit2");
    SpeedButton2 = SmallButton(QStringLiteral("..."), this, "SpeedButton2");
    const std::array<std::array<QWidget*, 3>, 3> fileRows{{{Label1, Edit3, SpeedButton3},
                                                           {Label2, Edit1, SpeedButton1},
                                                           {Label3, Edit2, SpeedButton2}}};
    for (int r = 0; r < 3; ++r) {
        rows->addWidget(fileRows[r][0], r, 0, Qt::AlignRight);
        rows->addWidget(fileRows[r][1], r, 1);
        rows->addWidget(fileRows[r][2], r, 2);
    }
    rows->setColumnStretch(1, 1);

    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    auto* tolerance = new QHBoxLayout(GroupBox1);
    tolerance->setContentsMargins(6, 2, 6, 2);
    tolerance->setSpacing(2);
    Label4 = Named(new QLabel(QStringLiteral("±"), GroupBox1), "Label4");
    QFont big = font();
    big.setPointSize(10);
    Label4->setFont(big);
    Edit4 = Named(new QLineEdit(GroupBox1), "Edit4");
    Edit4->setAlignment(Qt::AlignRight);
    // Room for the tolerance's usual few digits at any font.
    Edit4->setMinimumWidth(Edit4->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 8);
    Edit4->setMaximumWidth(Edit4->minimumWidth() * 2);
    tolerance->addWidget(Label4);
    tolerance->addWidget(Edit4);
    AllKindsBox = Named(new QCheckBox(tr("すべての種類を比較"), GroupBox1), "AllKindsBox");
    AllKindsBox->setToolTip(
        tr("ハッチ，点，マルチ引出線なども比較します（切り替えると図面を読み直します）"));
    tolerance->addSpacing(6);
    tolerance->addWidget(AllKindsBox);
    rows->addWidget(GroupBox1, 1, 3, 2, 1, Qt::AlignBottom);
    return rows;
}

// Compare and stop, then each view's kind selector, counter, "<" and ">",
// right-aligned over that view.
QLayout* TForm1::BuildToolbar() {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(kViewsGap);
    Button1 = Named(new QPushButton(tr("比較"), Panel1), "Button1");
    Button2 = Named(new QPushButton(tr("中止"), Panel1), "Button2");
    RecentButton = SmallButton(tr("履歴"), Panel1, "RecentButton");
    RecentButton->setPopupMode(QToolButton::InstantPopup);
    RecentMenu = Named(new QMenu(RecentButton), "RecentMenu");
    RecentMenu->setToolTipsVisible(true);
    RecentButton->setMenu(RecentMenu);
    StaticText1 = Counter(Panel1, "StaticText1");
    ComboBox1 = KindSelector(Panel1, "ComboBox1");
    SpeedButton4 = SmallButton(QStringLiteral("<"), Panel1, "SpeedButton4");
    SpeedButton5 = SmallButton(QStringLiteral(">"), Panel1, "SpeedButton5");
    StaticText2 = Counter(Panel1, "StaticText2");
    ComboBox2 = KindSelector(Panel1, "ComboBox2");
    SpeedButton6 = SmallButton(QStringLiteral("<"), Panel1, "SpeedButton6");
    SpeedButton7 = SmallButton(QStringLiteral(">"), Panel1, "SpeedButton7");
    // The two views are children of the panel but are added to no layout; Panel1Resize sets their
    // geometry.
    Image1 = Named(new DrawingView(Panel1), "Image1");
    Image2 = Named(new DrawingView(Panel1), "Image2");

    // Two halves of equal width and the views' gap between them.
    auto* half1 = new QHBoxLayout;
    half1->setSpacing(kViewsGap);
    half1->addWidget(Button1);
    half1->addWidget(Button2);
    half1->addWidget(RecentButton);
    half1->addStretch(1);
    auto* half2 = new QHBoxLayout;
    half2->setSpacing(kViewsGap);
    half2->addStretch(1);
    const std::array<std::array<QWidget*, 4>, 2> selectors{
        {{ComboBox1, StaticText1, SpeedButton4, SpeedButton5},
         {ComboBox2, StaticText2, SpeedButton6, SpeedButton7}}};
    for (int v = 0; v < 2; ++v)
        for (QWidget* w : selectors[v]) (v == 0 ? half1 : half2)->addWidget(w);
    bar->addLayout(half1, 1);
    bar->addLayout(half2, 1);
    toolbar_ = bar;
    return bar;
}

int TForm1::ViewsTop() const {
    // A toolbar with a height hint of 24 needs 28 with the gap, so the views stay at 30; one of 32
    // moves them to 36. This keeps a larger font from pushing the buttons over the views.
    return qMax(kViewsTop, toolbar_->sizeHint().height() + kViewsGap);
}

QString TForm1::PanelText(int panel) const {
    return StatusPanels.at(panel)->text();
}

void TForm1::SetPanelText(int panel, const QString& text) {
    StatusPanels.at(panel)->setText(text);
}

void TForm1::SetBundledConverter(const QString& path) {
    bundledConverter_ = path;
    Edit3->setPlaceholderText(path);
}

QString TForm1::EffectiveConverter() const {
    // A converter that was picked or came from the settings wins over the bundled one. The bundled
    // path appears just as placeholder text and is not stored by FormDestroy, so it is looked up
    // again at each start.
    return converterPath_.isEmpty() ? bundledConverter_ : converterPath_;
}

// ---------------------------------------------------------------- start, close

void TForm1::FormCreate() {
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    StaticText1->clear();
    StaticText2->clear();
    drawings.CompareTolerance = kDefaultTolerance;

    // These sizes stand in when Qt reports no primary screen.
    QSize screen(1024, 768);
    QSize room = screen;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        screen = s->geometry().size();
        room = s->availableGeometry().size();
    }
    // The window still has the size BuildControls gave it, which is what FirstWindowSize gets as
    // its design size.
    const WindowSettings settings =
        ReadSettings(paths.settingsFile, screen, FirstWindowSize(room, size()));
    resize(settings.size);
    // A stored place off every screen (one unplugged since) is moved onto one.
    QList<QRect> screens;
    // The primary screen goes in first, and the loop below leaves it out so that it is not listed
    // twice.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (const QScreen* other : QGuiApplication::screens())
        if (other != QGuiApplication::primaryScreen()) screens << other->availableGeometry();
    move(KeepOnScreen(QRect(settings.topLeft, settings.size), screens));
    for (int p = 0; p < kPickerCount; ++p) pickerFolders_[p] = settings.pickerFolders[p];
    recentPairs_ = settings.recentPairs;
    RebuildRecentMenu();
    drawings.CompareTolerance = settings.tolerance;
    // FormDestroy falls back on this value when the tolerance box holds no number at the end.
    keptTolerance_ = settings.tolerance;
    Edit4->setText(FormatTolerance(settings.tolerance));
    // When this changes the box, AllKindsToggled runs and gives the loader its kinds. It stops
    // there, as no drawing is loaded yet.
    AllKindsBox->setChecked(settings.allKinds);
    converterPath_ = settings.converterPath;
    Edit3->setText(converterPath_);
    Edit3->setPlaceholderText(bundledConverter_);

    // Checking the action runs SetOverlay, which does the actual switch, so the controller has to
    // exist by now.
    OverlayAction->setChecked(settings.overlay);
    DifferenceDock->setVisible(settings.differenceList);
    // With the overlay off nothing above has to have placed the views, so this does not wait for a
    // resize event.
    Panel1Resize();
    // The keyboard starts in the views, where the zoom keys act, not in the
    // converter's field.
    Image1->setFocus();
}

void TForm1::FormDestroy() {
    // Set before anything else, so that closeEvent and the destructor between them write the
    // settings once, even if the error box below lets further events in.
    destroyed_ = true;
    WindowSettings settings;
    settings.topLeft = pos();
    settings.size = size();
    settings.converterPath = converterPath_;
    for (int p = 0; p < kPickerCount; ++p) settings.pickerFolders[p] = pickerFolders_[p];
    settings.recentPairs = recentPairs_;
    // A box that holds no number keeps the last tolerance that was one, not
    // the 1.0 a comparison used in its place.
    settings.tolerance = ParseTolerance(Edit4->text().toStdString()).value_or(keptTolerance_);
    settings.allKinds = AllKindsBox->isChecked();
    settings.overlay = Overlay();
    // Asks whether the list itself was hidden. isVisible would also be false when just the window
    // around it is not on screen, and the list would then be stored as closed.
    settings.differenceList = !DifferenceDock->isHidden();
    // The run's settings are lost otherwise: say so while the user can act.
    QString why;
    if (!WriteSettings(paths.settingsFile, settings, &why))
        prompts_->MessageBox(tr("エラー"), why, BoxIcon::Error);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A running comparison or converter wait ends here; the settings are
    // written once.
    terminating_ = true;
    drawings.CompareRunning = false;
    if (!destroyed_) FormDestroy();
    event->accept();
}

// ---------------------------------------------------------------- pickers

// Every command that loads a drawing, or changes what the next load reads.
void TForm1::SetPickersEnabled(bool enabled) {
    SpeedButton1->setEnabled(enabled);
    SpeedButton2->setEnabled(enabled);
    SpeedButton3->setEnabled(enabled);
    RecentButton->setEnabled(enabled);
    ReloadAction->setEnabled(enabled);
    AllKindsBox->setEnabled(enabled);
    // Read-only instead of disabled, so that the paths can still be selected and copied during a
    // load.
    Edit1->setReadOnly(!enabled);
    Edit2->setReadOnly(!enabled);
}

bool TForm1::PairLoaded() const {
    // Compares the field texts with the paths that loaded, character for character. A slot whose
    // load failed has an empty path here, so a pair with a failed drawing does not count, and
    // neither does one whose field has been edited since.
    return !loaded_[0].isEmpty() && !loaded_[1].isEmpty() && loaded_[0] == Edit1->text() &&
           loaded_[1] == Edit2->text();
}

void TForm1::UpdateCompareButton() {
    Button1->setEnabled(!Busy() && PairLoaded() && CompareEnabled(Edit1->text(), Edit2->text()));
}

bool TForm1::LoadSlot(int slot, const QString& file) {
    // The loader keeps a pointer of its own, so it is given the window's present prompts before
    // each load.
    loader_->SetPrompts(*prompts_);
    // A new drawing has not been compared with its partner: no colours,
    // lists or counters of the last comparison stay.
    views_->ForgetComparison();
    ForgetDifferences();
    drawings.Drawing1Diffs.clear();
    drawings.Drawing2Diffs.clear();
    StaticText1->clear();
    StaticText2->clear();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    // Taken before the load, so that the slot records the kinds it was read with. Button1Click
    // hands them to the comparison, whatever the check box says by then.
    const KindScope kinds = loader_->kinds;
    const bool ok = loader_->MakeDxfZoomer(file, slot);
    // A failed load leaves this empty, which makes PairLoaded false and so keeps the pair from
    // being compared.
    loaded_[slot - 1] = ok ? file : QString();
    failed_[slot - 1] = !ok;
    loadedKinds_[slot - 1] = kinds;
    converterNotes_[slot - 1] = ok ? loader_->ConverterNotes() : QStringList();
    changedOnDisk_[slot - 1] = false;
    (slot == 1 ? Image1 : Image2)->SetNotice(ok ? QString() : tr("読み込めませんでした"));
    // A conversion that produced nothing keeps its notice in panel 0.
    if (!ok && !loader_->ConverterFailed())
        SetPanelText(0, tr("読み込めませんでした：%1").arg(QDir::toNativeSeparators(file)));
    return ok;
}

void TForm1::RedrawAfterLoad(int slot) {
    // The loader painted the picture of its own slot alone, yet a load can move the other view
    // too: drawing 2 sets both views to its area, and EmptySlot copies the other view's area.
    // After a load into slot 2 the other view is view 1, which the overlay uses, so one redraw is
    // enough; after slot 1 the overlay needs the second.
    const int other = slot == 1 ? 2 : 1;
    views_->Redraw(other, views_->views[other - 1]);
    // The overlay shows both slots in view 1.
    if (views_->overlay && other != 1) views_->Redraw(1, views_->views[0]);
}

bool TForm1::PickDrawing(int slot, const QString& file) {
    QLineEdit* edit = slot == 1 ? Edit1 : Edit2;
    bool ok = true;
    // An empty name means that the dialog was cancelled: panel 0 is cleared, the drawings stay as
    // they are, and the result is true.
    if (!file.isEmpty()) {
        LoadingHold hold(*this);
        edit->setText(file);
        edit->setModified(false);
        SetPanelText(0, QString());
        // Loads the text as the field holds it, because PairLoaded later compares the stored path
        // with that field exactly.
        ok = LoadSlot(slot, edit->text());
        if (ok && slot == 1) {
            // Drawing 2 is asked for again; the slot's old drawing goes with
            // its name.
            Edit2->clear();
            // Has to come after drawing 1 was read: EmptySlot gives view 2 the area of view 1,
            // which by now is that of the new drawing. RedrawAfterLoad then paints the emptied
            // view.
            loader_->EmptySlot(2);
            loaded_[1].clear();
            failed_[1] = false;
            Image2->SetNotice(QString());
        } else if (ok) {
            // Drawing 2 is what completes a pair, since a successful load of drawing 1 has just
            // emptied the second name. The menu is rebuilt at once because its items refer to the
            // list by index.
            recentPairs_ = RememberPair(recentPairs_, {Edit1->text(), Edit2->text()});
            RebuildRecentMenu();
        }
        if (ok) loader_->DeleteTempDxf();
        RedrawAfterLoad(slot);
    } else {
        SetPanelText(0, QString());
    }
    UpdateCompareButton();
    return ok;
}

bool TForm1::ReloadDrawings() {
    const QString files[2] = {Edit1->text(), Edit2->text()};
    if (Busy() || (files[0].isEmpty() && files[1].isEmpty())) return false;
    LoadingHold hold(*this);
    // Copied before the loads, as each of them sets views to the extents of what it read, and
    // drawing 2 sets both.
    const std::array<ViewState, 2> kept = views_->views;
    SetPanelText(0, QString());
    bool ok = true;
    for (int slot = 1; slot <= 2; ++slot) {
        // LoadSlot stands before ok on purpose: the other way round, a failure of drawing 1 would
        // skip the reload of drawing 2.
        if (!files[slot - 1].isEmpty()) ok = LoadSlot(slot, files[slot - 1]) && ok;
    }
    loader_->DeleteTempDxf();
    // The area shown stays where the user left it.
    for (int v = 0; v < 2; ++v) {
        // A view with no width and no height had not been set before, so it keeps the area the
        // load gave it.
        if (kept[v].width != 0 || kept[v].height != 0) views_->views[v] = kept[v];
    }
    // The loader painted the pictures at the drawings' full extents, so both are painted again for
    // the areas just restored.
    views_->Redraw(1, views_->views[0]);
    views_->Redraw(2, views_->views[1]);
    // After a failure the panel is left alone, as it holds the reason put there by LoadSlot or by
    // the converter.
    if (ok) SetPanelText(0, tr("図面を読み直しました"));
    return ok;
}

void TForm1::PathTyped(int slot) {
    QLineEdit* edit = slot == 1 ? Edit1 : Edit2;
    // Only a text the user changed; a focus change alone loads nothing.
    if (!edit->isModified() || Busy()) return;
    // Cleared before the load begins: a message box that takes the focus can end the editing
    // again, and the same text would then be loaded twice.
    edit->setModified(false);
    QString path = edit->text().trimmed();
    if (path.isEmpty()) return;
    // mid(1) drops the tilde and keeps the slash, so "~/a.dxf" becomes the home folder followed by
    // "/a.dxf". A form such as "~name/a.dxf" is left as typed.
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    // Another spelling of the drawing already loaded, such as a relative path, causes no new read.
    // The field gets the stored spelling back, because PairLoaded would not match the other one.
    if (QFileInfo(path).absoluteFilePath() == loaded_[slot - 1]) {
        edit->setText(loaded_[slot - 1]);
        return;
    }
    OpenDrawing(slot, path);
}

void TForm1::WatchFiles() {
    // The watch list is built anew from the fields. Qt prints a warning when it is asked to remove
    // an empty list, hence the test.
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    for (const QString& file : {Edit1->text(), Edit2->text()}) {
        if (!file.isEmpty() && QFileInfo(file).isFile()) watcher_->addPath(file);
    }
}

void TForm1::FileChanged(const QString& path) {
    // Saving by writing a new file and renaming it ends the watch of the old one.
    if (QFileInfo(path).isFile() && !watcher_->files().contains(path)) watcher_->addPath(path);
    // The marks last until LoadSlot clears them. A change to drawing 2 that follows one to drawing
    // 1 therefore gives the message for both, and one file named in both fields sets both marks at
    // once.
    if (path == Edit1->text()) changedOnDisk_[0] = true;
    if (path == Edit2->text()) changedOnDisk_[1] = true;
    if (changedOnDisk_[0] && changedOnDisk_[1])
        SetPanelText(0, tr("両方の図面のファイルが変わりました（F5 で読み直します）"));
    else if (changedOnDisk_[0])
        SetPanelText(0, tr("図面１のファイルが変わりました（F5 で読み直します）"));
    else if (changedOnDisk_[1])
        SetPanelText(0, tr("図面２のファイルが変わりました（F5 で読み直します）"));
}

void TForm1::AllKindsToggled(bool on) {
    // Set before the early return, so that the next load takes in the right kinds even when there
    // is nothing to read again now.
    loader_->kinds = on ? KindScope::All : KindScope::Compared;
    // The drawings shown are read again with the new kinds, and compared
    // again when they had been.
    if (Busy() || (loaded_[0].isEmpty() && loaded_[1].isEmpty())) return;
    // Asked before the reload, because LoadSlot forgets the comparison and the answer would then
    // be lost.
    const bool compared = views_->ComparisonShown();
    if (ReloadDrawings() && compared && PairLoaded()) Button1Click();
}

QString TForm1::PickerStart(Picker picker, const QString& field) const {
    if (!field.isEmpty()) return field;
    const QString& folder = pickerFolders_[static_cast<int>(picker)];
    // The folder with a closing separator: the dialog opens the folder of the
    // file it is given, and this names the folder itself.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
}

QString TForm1::PickWith(Picker picker, const PickerFilter& filter, const QString& field) {
    const QString file = prompts_->OpenFile(filter, PickerStart(picker, field));
    // Each picker remembers its own folder, and a cancelled dialog leaves it unchanged. The empty
    // name is passed on for the caller to recognise.
    if (!file.isEmpty()) pickerFolders_[static_cast<int>(picker)] = QFileInfo(file).absolutePath();
    return file;
}

void TForm1::SpeedButton1Click() {
    if (Busy()) return;
    PickDrawing(1, PickWith(Picker::Drawing1, DrawingFilter(EffectiveConverter()), Edit1->text()));
}

void TForm1::SpeedButton2Click() {
    if (Busy()) return;
    PickDrawing(2, PickWith(Picker::Drawing2, DrawingFilter(EffectiveConverter()), Edit2->text()));
}

void TForm1::SpeedButton3Click() {
    if (Busy()) return;
    const QString file = PickWith(Picker::Converter, ConverterFilter(), Edit3->text());
    if (file.isEmpty()) return;
    // Nothing is read again here: the loader asks for the converter at each conversion, so the new
    // path takes effect with the next one.
    Edit3->setText(file);
    converterPath_ = Edit3->text();
}

bool TForm1::OpenDrawing(int slot, const QString& file) {
    if (Busy()) return false;
    // OpenDrawingNow leaves the test for Busy to its callers. OpenRecentPair needs that, since it
    // holds the loading commands itself while both drawings are opened.
    return OpenDrawingNow(slot, file);
}

bool TForm1::OpenDrawingNow(int slot, const QString& file) {
    if (file.isEmpty()) return false;
    const QFileInfo info(file);
    if (!info.exists()) {
        // Said in the status bar; the views and fields keep what they show.
        SetPanelText(0, tr("ファイルがありません：%1").arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // The absolute path goes into the field, the history and the comparison with loaded_, so none
    // of them depends on the working folder. A slot other than 1 counts as 2.
    return PickDrawing(slot == 1 ? 1 : 2, info.absoluteFilePath());
}

bool TForm1::OpenRecentPair(int index) {
    if (Busy() || index < 0 || index >= recentPairs_.size()) return false;
    // A copy, not a reference: loading the second drawing assigns a new list to recentPairs_ while
    // this pair is still in use.
    const DrawingPair pair = recentPairs_[index];
    LoadingHold hold(*this);
    // Drawing 2 is not tried when drawing 1 fails, so no half of the pair is shown beside an
    // unrelated drawing.
    return OpenDrawingNow(1, pair.drawing1) && OpenDrawingNow(2, pair.drawing2);
}

void TForm1::RebuildRecentMenu() {
    RecentMenu->clear();
    if (recentPairs_.isEmpty()) {
        RecentMenu->addAction(tr("（履歴なし）"))->setEnabled(false);
        return;
    }
    const QStringList texts = PairMenuTexts(recentPairs_);
    // An item carries the index of its pair, so this menu has to be rebuilt after each change of
    // recentPairs_. OpenRecentPair checks the range once more, since it runs later from the event
    // loop.
    for (int i = 0; i < recentPairs_.size(); ++i) {
        const DrawingPair& pair = recentPairs_[i];
        QAction* item = RecentMenu->addAction(texts[i]);
        item->setToolTip(QDir::toNativeSeparators(pair.drawing1) + QLatin1Char('\n') +
                         QDir::toNativeSeparators(pair.drawing2));
        // Queued: opening rebuilds this menu, which deletes the item.
        connect(item, &QAction::triggered, this,
                [this, i] { QTimer::singleShot(0, this, [this, i] { OpenRecentPair(i); }); });
    }
}

void TForm1::DropFiles(int view, const QStringList& files) {
    // Two or more files fill both slots in the order given, whichever view they were dropped on,
    // and those after the second are ignored. A single file goes into the view under the pointer.
    if (files.size() >= 2) {
        if (OpenDrawing(1, files[0])) OpenDrawing(2, files[1]);
    } else if (!files.isEmpty()) {
        OpenDrawing(view, files[0]);
    }
}

void TForm1::OpenFromCommandLine(const QStringList& files, bool compare) {
    if (!files.isEmpty() && !OpenDrawing(1, files[0])) return;
    if (files.size() >= 2 && !OpenDrawing(2, files[1])) return;
    // The button is enabled when both fields name loaded drawings, so a request to compare with
    // fewer than two files does nothing. A failed load has returned above.
    if (compare && Button1->isEnabled()) Button1Click();
}

// ---------------------------------------------------------------- compare, stop

void TForm1::Button1Click() {
    // This is also called straight from AllKindsToggled and OpenFromCommandLine, so it does not
    // rely on the state of the button.
    if (Busy() || !PairLoaded()) return;
    // The marks are cleared first; until the end they are not the pair's.
    views_->ForgetComparison();
    ForgetDifferences();
    // Nothing may describe a difference of the last comparison.
    SetPanelText(0, QString());
    // Run works through to the end of the comparison before it returns. Meanwhile the host's
    // ProgressStep processes events, so other handlers of this window run inside this call.
    CompareCommand command(drawings, *compareHost_);
    // The kinds and notes are those recorded when each drawing was read, so the two sides can
    // differ.
    command.kinds1 = loadedKinds_[0];
    command.kinds2 = loadedKinds_[1];
    command.converterNotes1 = converterNotes_[0];
    command.converterNotes2 = converterNotes_[1];
    const ToleranceReading tolerance = command.Run(Edit4->text());
    // A text that is no number leaves the last good tolerance in place, which FormDestroy may
    // still need.
    if (tolerance.isNumber) keptTolerance_ = tolerance.value;
}

void TForm1::Button2Click() {
    // This handler runs inside the comparison's own event processing, so it can do no more than
    // lower the flag; the comparison goes on after it returns and ends by itself.
    drawings.CompareRunning = false;
    QCoreApplication::processEvents();
    Button2->setEnabled(false);
}

// ---------------------------------------------------------------- navigation

void TForm1::ComboBox1Change() {
    SelectorChanged(1);
}
void TForm1::ComboBox2Change() {
    SelectorChanged(2);
}
void TForm1::SpeedButton5Click() {
    // "<" is recognised by its button and everything else steps forward. A direct call has no
    // sender and so steps forward too.
    StepDifference(1, sender() != SpeedButton4);
}
void TForm1::SpeedButton7Click() {
    StepDifference(2, sender() != SpeedButton6);
}

void TForm1::ApplyNavigation(int view, const NavigationUpdate& update) {
    // The counter has to be written first, because ShownPosition below reads it back from the
    // label to find the place in the list.
    if (update.setCounter)
        (view == 1 ? StaticText1 : StaticText2)->setText(QString::fromStdString(update.counter));
    if (!update.showDifference) return;
    SetPanelText(0, QString::fromStdString(update.status0));
    SetPanelText(3, QString::fromStdString(update.status3));
    // Panel 2 keeps its former text when the update brings none for it, while panels 0 and 3 are
    // replaced each time.
    if (update.setStatus2) SetPanelText(2, QString::fromStdString(update.status2));
    const long long position = ShownPosition(view);
    if (position >= 0) {
        const std::vector<TDiffAry>& list =
            view == 1 ? drawings.Drawing1Diffs : drawings.Drawing2Diffs;
        std::vector<std::size_t>& rows = diffRows_[view - 1];
        // The rows are worked out at the first difference shown and kept for later steps. The size
        // test alone could not tell another comparison with equally many differences, so
        // ForgetDifferences has to empty them whenever the lists change.
        if (rows.size() != list.size())
            rows = DiffRows(view == 1 ? drawings.Drawing1 : drawings.Drawing2);
        const auto at = static_cast<std::size_t>(position);
        if (at < rows.size()) views_->ShowDifference({view, list[at].typ, rows[at], update.panPt});
    }
    Pan(update.panPt, update.msg1, update.msg2);
}

long long TForm1::ShownPosition(int view) const {
    const int kind = (view == 1 ? ComboBox1 : ComboBox2)->currentIndex();
    const std::vector<TDiffAry>& list = view == 1 ? drawings.Drawing1Diffs : drawings.Drawing2Diffs;
    long long cur = 0, total = 0;
    if (kind < 0 || kind > 3 ||
        !ParseCounter((view == 1 ? StaticText1 : StaticText2)->text().toStdString(), cur, total))
        return -1;
    // The counter counts from 1 within its kind, and the base is where that kind begins in the
    // list. If ARC begins at 7 and the counter stands at 3, the position is 7 + 3 - 1 = 9.
    const long long position = static_cast<long long>(CountKinds(list).Base(kind)) + cur - 1;
    // Label and list are separate states, so a counter that does not fit the present list gives -1
    // instead of a place outside it.
    return position >= 0 && position < static_cast<long long>(list.size()) ? position : -1;
}

void TForm1::SelectorChanged(int view) {
    const QComboBox* box = view == 1 ? ComboBox1 : ComboBox2;
    ApplyNavigation(view, SelectKind(drawings, view, box->currentIndex()));
    // Comes after the navigation, because the row is found from the counter that has just been
    // updated.
    SelectListedRow(view);
}

void TForm1::StepDifference(int view, bool forward) {
    const QComboBox* box = view == 1 ? ComboBox1 : ComboBox2;
    const QLabel* counter = view == 1 ? StaticText1 : StaticText2;
    // The namespace is named because the member function hides the free function of the same name.
    ApplyNavigation(view, selvane::StepDifference(drawings, view, box->currentIndex(),
                                                  counter->text().toStdString(), forward));
    SelectListedRow(view);
}

void TForm1::SelectListedRow(int view) {
    const long long position = ShownPosition(view);
    if (position >= 0) DifferenceDock->ShowSelected(view, static_cast<std::size_t>(position));
}

void TForm1::DifferenceChosen(int view, std::size_t position) {
    // The lists may be changing under a running comparison, so a row of the list cannot be trusted
    // to name a difference in them.
    if (drawings.CompareRunning) return;
    const std::vector<TDiffAry>& list = view == 1 ? drawings.Drawing1Diffs : drawings.Drawing2Diffs;
    if (position >= list.size()) return;
    (view == 1 ? ComboBox1 : ComboBox2)->setCurrentIndex(list[position].typ);
    // The way from the list to the views. The selector was set to the row's kind first, since
    // ShownPosition combines it with the new counter. SelectListedRow is not called, as the row is
    // already the one chosen in the list.
    ApplyNavigation(view, SelectDifference(drawings, view, position));
}

bool TForm1::ZoomToDifference() {
    if (drawings.CompareRunning) return false;
    return views_->ZoomToShown();
}

void TForm1::DifferencesListed() {
    // Everything after this is derived from the classes: the list's class column, the lines that
    // connect moved pairs and the rows the overlay treats as equivalent. They have to be made
    // again together whenever the lists change.
    diffClasses = ClassifyDiffs(drawings);
    DifferenceDock->SetDifferences(drawings, diffClasses);
    views_->connectors = MovedConnectors(drawings, diffClasses);
    views_->quietRows = EquivalentRows(drawings, diffClasses);
    ReportAction->setEnabled(views_->ComparisonShown());
    // The views were drawn before the lists were classed.
    if (views_->overlay && (!views_->connectors.empty() || !views_->quietRows.empty()))
        views_->Redraw(1, views_->views[0]);
}

void TForm1::ForgetDifferences() {
    // The list's rows point into the slots, so it has to let go of them before the difference
    // lists are cleared or filled again. LoadSlot and Button1Click both call this before they
    // touch the lists.
    DifferenceDock->Clear();
    for (std::vector<std::size_t>& rows : diffRows_) rows.clear();
    diffClasses = {};
    views_->connectors.clear();
    views_->quietRows.clear();
    ReportAction->setEnabled(false);
}

// ---------------------------------------------------------------- report

QString TForm1::ReportFileName() const {
    const QFileInfo one(Edit1->text());
    const QFileInfo two(Edit2->text());
    // The report is proposed beside drawing 2, and just the last suffix of a name is cut off:
    // "/a/old.dxf" and "/b/new.v2.dxf" give "/b/old_new.v2.html".
    return QDir(two.absolutePath())
        .filePath(one.completeBaseName() + QStringLiteral("_") + two.completeBaseName() +
                  QStringLiteral(".html"));
}

void TForm1::ExportReportClick() {
    const QString path =
        prompts_->SaveFile({tr("HTML ファイル"), {QStringLiteral("*.html")}}, ReportFileName());
    if (!path.isEmpty()) ExportReport(path);
}

bool TForm1::ExportReport(const QString& path) {
    if (!views_->ComparisonShown() || drawings.CompareRunning) {
        prompts_->MessageBox(tr("情報"), tr("先に比較してください．"), BoxIcon::Information);
        return false;
    }
    std::string why;
    // The fields may have been edited since the load, so the names kept in the slots are tested as
    // well as those in the fields.
    const std::vector<std::string> inputs{QFile::encodeName(Edit1->text()).toStdString(),
                                          QFile::encodeName(Edit2->text()).toStdString(),
                                          drawings.Drawing1.fileName, drawings.Drawing2.fileName};
    // The test stands before the writing, so a path that names an input never reaches
    // WriteHtmlReport. Both ways of failing leave their reason in why and share the box below.
    if (InputWrittenOver(QFile::encodeName(path).toStdString(), inputs)) {
        why = tr("比較する図面の上には書き出しません").toStdString();
    } else if (WriteHtmlReport(path, drawings, drawings.CompareTolerance, diffClasses,
                               kReportPictureSize, why)) {
        SetPanelText(0, tr("報告を書き出しました：%1").arg(QDir::toNativeSeparators(path)));
        return true;
    }
    prompts_->MessageBox(
        tr("エラー"),
        path + QChar(13) + tr("報告を書き出せません: %1").arg(QString::fromStdString(why)),
        BoxIcon::Error);
    return false;
}

// ---------------------------------------------------------------- overlay

bool TForm1::Overlay() const {
    return views_->overlay;
}

void TForm1::SetOverlay(bool on) {
    // When the call does not come from the action, setChecked emits toggled and enters this
    // function again. That inner call does the work, and the outer one then finds the overlay
    // already as wanted and returns on the next line.
    if (OverlayAction->isChecked() != on) OverlayAction->setChecked(on);  // toggles back here
    if (views_->overlay == on) return;
    views_->overlay = on;
    BlinkAction->setEnabled(on);
    // Goes through SetBlink, which stops the timer; without this the timeouts would go on changing
    // the layers after the overlay has ended.
    if (!on) BlinkAction->setChecked(false);
    views_->overlayLayers = OverlayLayers::Both;
    Image2->setVisible(!on);
    // The panel itself keeps its size here, so no resize event would come to give view 1 its new
    // width.
    Panel1Resize();
}

void TForm1::SetBlink(bool on) {
    if (BlinkAction->isChecked() != on) BlinkAction->setChecked(on);
    // Blinking needs the overlay; without it a request to blink counts as a request to stop.
    on = on && views_->overlay;
    // The call that setChecked above may have caused has done the work already, and the timer
    // shows it.
    if (on == blinkTimer_->isActive()) return;
    // The first drawing appears at once through the redraw below, not after the first timeout.
    // Stopping brings both layers back, whichever one was on show.
    views_->overlayLayers = on ? OverlayLayers::Drawing1 : OverlayLayers::Both;
    if (on)
        blinkTimer_->start();
    else
        blinkTimer_->stop();
    views_->Redraw(1, views_->views[0]);
}

// ---------------------------------------------------------------- views

void TForm1::Image1MouseDown(Qt::MouseButton button, int x, int y) {
    views_->MouseDown(1, ButtonOf(button), x, y);
}
void TForm1::Image1MouseMove(int x, int y) {
    views_->MouseMove(1, x, y);
}
void TForm1::Image1MouseUp(Qt::MouseButton button, int x, int y) {
    views_->MouseUp(1, ButtonOf(button), x, y);
}
void TForm1::Image2MouseDown(Qt::MouseButton button, int x, int y) {
    views_->MouseDown(2, ButtonOf(button), x, y);
}
void TForm1::Image2MouseMove(int x, int y) {
    views_->MouseMove(2, x, y);
}
void TForm1::Image2MouseUp(Qt::MouseButton button, int x, int y) {
    views_->MouseUp(2, ButtonOf(button), x, y);
}

void TForm1::Panel1Resize() {
    views_->ForgetCrosshair(1);
    views_->ForgetCrosshair(2);
    const int top = ViewsTop();
    // For a panel 659 wide this is 329 - 2 = 327: view 2 starts at 331 and ends at 658, and the
    // single view of the overlay is 2 * 327 + 4 = 658 wide.
    const int iw = qMax(1, Panel1->width() / 2 - 2);
    // What a taller toolbar adds to the top is taken off the height, so the lower edge of the
    // views does not move. In a panel 400 high, a top of 30 gives 376 and a top of 36 gives 370.
    const int ih = qMax(1, Panel1->height() - kViewsHeightLess - (top - kViewsTop));
    // The overlay's one view takes both views' room.
    Image1->setGeometry(0, top, views_->overlay ? 2 * iw + kViewsGap : iw, ih);
    Image2->setGeometry(iw + kViewsGap, top, iw, ih);
    // A view whose size changed gets a new black picture here, so ResizeRedraw has to follow to
    // draw the content again.
    Image1->FitPictureToSize();
    Image2->FitPictureToSize();
    views_->ResizeRedraw();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The panel already has its new size when this event arrives. The event is not consumed, so
    // the panel still handles it afterwards.
    if (watched == Panel1 && event->type() == QEvent::Resize) Panel1Resize();
    return QWidget::eventFilter(watched, event);
}

int TForm1::ViewAtScreen(const QPoint& globalPos) const {
    for (int v = 1; v <= 2; ++v) {
        const DrawingView* image = v == 1 ? Image1 : Image2;
        // The hidden widget keeps the geometry Panel1Resize gave it, which lies over the right
        // half of the widened view 1, and would otherwise claim the pointer there.
        if (v == 2 && views_->overlay) continue;  // not shown in the overlay
        const QPoint p = image->mapFromGlobal(globalPos);
        if (p.x() >= 0 && p.x() < image->width() && p.y() >= 0 && p.y() < image->height()) return v;
    }
    return 0;
}

bool TForm1::FormMouseWheel(const QPoint& globalPos, double factor) {
    // Returns false outside both views, so that a caller can tell the wheel was not used. Inside
    // one, the step gets the pointer's place in that view's own pixels.
    const int v = ViewAtScreen(globalPos);
    if (v == 0) return false;
    const QPoint p = (v == 1 ? Image1 : Image2)->mapFromGlobal(globalPos);
    views_->WheelStep(v, p.x(), p.y(), factor);
    return true;
}

void TForm1::wheelEvent(QWheelEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (ViewAtScreen(global) == 0) {
        // Part of a notch turned outside the views is dropped, so that it does not add to the next
        // turn inside one.
        wheelRemainder_ = 0;
        event->ignore();
        return;
    }
    event->accept();
    // One step per notch; a smooth wheel adds up to a notch first.
    wheelRemainder_ += event->angleDelta().y();
    // Qt reports 120 for a full notch. Three smooth moves of 50 reach 150, which makes one step
    // and leaves 30 for later; a single -240 makes two steps the other way. Turning back first
    // uses up what is left over.
    while (wheelRemainder_ >= 120 || wheelRemainder_ <= -120) {
        if (wheelRemainder_ > 0) {
            wheelRemainder_ -= 120;
            FormMouseWheelUp(global);
        } else {
            wheelRemainder_ += 120;
            FormMouseWheelDown(global);
        }
    }
}

void TForm1::Pan(const TAcadPoint& PanPt, const std::string& msg1, const std::string& msg2) {
    views_->Pan(PanPt, msg1, msg2);
}

}  // namespace selvane
