// The window's controls at the design size, at a larger font and in a small
// window: no two visible controls cover each other, every text fits its
// control, the window opens at a share of the screen and at least its design
// size, and the tab order is kept.
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app/window/form.h"
#include "app/window/prompts.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

namespace {

// The controls the user sees; containers (GroupBox1, PageControl1, Panel1)
// hold some of them and are left out.
const char* const kControls[] = {
    "Label1",       "Edit3",        "SpeedButton3", "Label2",       "Edit1",
    "SpeedButton1", "Label3",       "Edit2",        "SpeedButton2", "Label4",
    "Edit4",        "Button1",      "Button2",      "StaticText1",  "ComboBox1",
    "SpeedButton4", "SpeedButton5", "StaticText2",  "ComboBox2",    "SpeedButton6",
    "SpeedButton7", "Image1",       "Image2",       "ProgressBar1", "StatusBar1"};

// The part of a control the window shows, in window coordinates: its
// rectangle cut by every parent's.
QRect ShownRect(const QWidget* w, const QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// A text that does not fit is cut (labels, buttons, selectors); an edit box
// scrolls its text but must be high enough for one line.
bool TextFits(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w)) return w->height() >= w->minimumSizeHint().height();
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QComboBox*>(w)) {
        const QSize hint = w->sizeHint();
        return w->width() >= hint.width() && w->height() >= hint.height();
    }
    return true;
}

struct Rig {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form;
    TForm1& Open(double fontScale) {
        const AppPaths paths =
            AppPaths::InFolders(dir.filePath("selvane.ini"), dir.path(), dir.path());
        form = std::make_unique<TForm1>(paths);
        form->SetPrompts(&prompts);
        QFont font = form->font();
        font.setPointSizeF(font.pointSizeF() * fontScale);
        form->setFont(font);
        form->show();
        QApplication::processEvents();
        return *form;
    }
};

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensAtAShareOfTheScreen_data();
    void opensAtAShareOfTheScreen();
    void controlsNeitherOverlapNorCutTheirTexts_data();
    void controlsNeitherOverlapNorCutTheirTexts();
    void tabOrderIsKept();
    void decimalPointIsNoComma();
    void messageBoxLeavesRoomForItsCaption();
};

void LayoutTest::opensAtAShareOfTheScreen_data() {
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a usual screen: four fifths") << QSize(1600, 1000) << QSize(1280, 800);
    QTest::newRow("a small screen: the design size") << QSize(800, 500) << QSize(659, 429);
    QTest::newRow("smaller than the design: the room") << QSize(600, 400) << QSize(600, 400);
}

// Without a stored size the window opens at four fifths of the screen's free
// room, and at least at its design size where that fits.
void LayoutTest::opensAtAShareOfTheScreen() {
    QFETCH(QSize, room);
    QFETCH(QSize, size);
    QCOMPARE(FirstWindowSize(room, QSize(659, 429)), size);
    Rig rig;
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    QCOMPARE(rig.Open(1.0).size(), FirstWindowSize(available, QSize(659, 429)));
}

void LayoutTest::controlsNeitherOverlapNorCutTheirTexts_data() {
    QTest::addColumn<double>("fontScale");
    QTest::addColumn<QSize>("size");  // empty: as opened
    QTest::newRow("design size") << 1.0 << QSize();
    QTest::newRow("font 1.5 times larger") << 1.5 << QSize();
    QTest::newRow("small window") << 1.0 << QSize(200, 150);
    QTest::newRow("small window, larger font") << 1.5 << QSize(200, 150);
    QTest::newRow("large window, larger font") << 1.5 << QSize(1400, 900);
}

void LayoutTest::controlsNeitherOverlapNorCutTheirTexts() {
    QFETCH(double, fontScale);
    QFETCH(QSize, size);
    Rig rig;
    TForm1& f = rig.Open(fontScale);
    if (size.isValid()) {
        f.resize(size);
        QApplication::processEvents();
    }
    std::vector<std::pair<QString, QRect>> shown;
    for (const char* name : kControls) {
        const QWidget* w = Control<QWidget>(f, name);
        QVERIFY2(w->isVisible(), name);
        QVERIFY2(TextFits(w), name);
        const QRect r = ShownRect(w, &f);
        QVERIFY2(!r.isEmpty(), name);
        for (const auto& [other, rect] : shown)
            QVERIFY2(!r.intersects(rect), qPrintable(QString("%1 covers %2").arg(name, other)));
        shown.emplace_back(QString::fromLatin1(name), r);
    }
    QCOMPARE(shown.size(), std::size(kControls));
}

// Tab goes through the file boxes, the tolerance, the page and the commands.
void LayoutTest::tabOrderIsKept() {
    Rig rig;
    TForm1& f = rig.Open(1.0);
    QStringList order;
    QWidget* w = &f;
    for (int i = 0; i < 40; ++i) {
        w = w->nextInFocusChain();
        if (w == &f) break;
        const QString name = w->objectName();
        const bool ours = std::ranges::any_of(
            kControls, [&](const char* control) { return name == QLatin1String(control); });
        if ((w->focusPolicy() & Qt::TabFocus) && (ours || name == QLatin1String("PageControl1")))
            order << name;
    }
    QCOMPARE(order, (QStringList{"Edit3", "Edit1", "Edit2", "Edit4", "PageControl1", "Button1",
                                 "Button2"}));
}

namespace {

// Rows of ink a character leaves below the baseline, drawn in `font`.
int InkBelowBaseline(const QFont& font, QChar c) {
    const QFontMetrics metrics(font);
    QImage image(metrics.height() * 2, metrics.height() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int baseline = metrics.ascent() + 2;
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, baseline), QString(c));
    }
    int rows = 0;
    for (int y = baseline; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width(); ++x) ink = ink || qGray(image.pixel(x, y)) < 250;
        rows += ink;
    }
    return rows;
}

}  // namespace

// In the window's font a decimal point sits on the baseline while a comma
// reaches below it: "0.100" and "0,100" must not look alike in the tolerance
// and the file names.
void LayoutTest::decimalPointIsNoComma() {
    Rig rig;
    TForm1& f = rig.Open(1.0);
    for (const char* name : {"Edit4", "Label2", "Edit1"}) {
        const QFont font = Control<QWidget>(f, name)->font();
        QVERIFY2(InkBelowBaseline(font, QLatin1Char(',')) > 0, name);
        QVERIFY2(InkBelowBaseline(font, QLatin1Char('.')) == 0, name);
    }
}

// The comparison's short result ("図面１：5", "図面２：0") made a box so narrow
// that a title bar cut its caption "比較結果" to "比…果".
void LayoutTest::messageBoxLeavesRoomForItsCaption() {
    QWidget parent;
    parent.show();
    QtUserPrompts prompts(&parent);
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        width = box->width();
        title = box->windowTitle();
        box->accept();
    });
    prompts.MessageBox(QStringLiteral("比較結果"), QStringLiteral("図面１：5\r図面２：0"),
                       BoxIcon::Information);
    QCOMPARE(title, QString("比較結果"));
    const int least = MessageBoxLeastWidth(title, parent.font());
    QVERIFY(least > kTitleBarReserve);
    QVERIFY2(width >= least, qPrintable(QString("%1 < %2").arg(width).arg(least)));
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
