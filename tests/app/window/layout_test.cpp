// The window's controls at the design size, at a larger font and in a small
// window: no two visible controls cover each other, every text fits its
// control, the window opens at its design size and the tab order is kept.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app/window/form.h"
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
    void opensAtTheDesignSize();
    void controlsNeitherOverlapNorCutTheirTexts_data();
    void controlsNeitherOverlapNorCutTheirTexts();
    void tabOrderIsKept();
};

void LayoutTest::opensAtTheDesignSize() {
    Rig rig;
    QCOMPARE(rig.Open(1.0).size(), QSize(659, 429));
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

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
