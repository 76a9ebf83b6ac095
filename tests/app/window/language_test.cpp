// The window in each language: its controls' texts, its message boxes (its
// own and the reader's) and the comparison's result, and that the texts fit
// their controls. With SELVANE_SCREENSHOT_DIR set, a picture of the window in
// each language is left there to be looked at.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/common/ui_language.h"
#include "app/window/compare_command.h"
#include "app/window/form.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

Q_DECLARE_METATYPE(selvane::UiLanguage)

class LanguageTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { UseLanguage(UiLanguage::Japanese); }
    void windowSpeaksTheLanguageChosen_data();
    void windowSpeaksTheLanguageChosen();
};

void LanguageTest::windowSpeaksTheLanguageChosen_data() {
    QTest::addColumn<UiLanguage>("language");
    QTest::addColumn<QStringList>("buttons");  // Button1, Button2
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("loadError");  // caption, text after the file name
    QTest::addColumn<QString>("cutShort");       // the reader's box, after the file name
    QTest::addColumn<QString>("badPair");        // the reader's box for a bad pair, ditto
    QTest::addColumn<QString>("noEndMarker");    // ... for a file cut after a section
    QTest::newRow("ja") << UiLanguage::Japanese << QStringList{"比較", "中止"}
                        << QString("図面１：3\r図面２：12")
                        << QStringList{"情報", "\r 読み込みエラーです"}
                        << QString("\nファイルが途中で終わっています（ENDSEC がありません）．")
                        << QString("\n17 行=10\n18 行=%1…")
                        << QString("\nファイルが途中で終わっています（EOF がありません）．");
    QTest::newRow("en") << UiLanguage::English << QStringList{"Compare", "Stop"}
                        << QString("Drawing 1: 3\rDrawing 2: 12")
                        << QStringList{"Information", "\r could not be read"}
                        << QString("\nThe file ends early (ENDSEC is missing).")
                        << QString("\nline 17: 10\nline 18: %1…")
                        << QString("\nThe file ends early (EOF is missing).");
}

void LanguageTest::windowSpeaksTheLanguageChosen() {
    QFETCH(UiLanguage, language);
    QFETCH(QStringList, buttons);
    QFETCH(QString, result);
    QFETCH(QStringList, loadError);
    QFETCH(QString, cutShort);
    QFETCH(QString, badPair);
    QFETCH(QString, noEndMarker);
    QVERIFY(UseLanguage(language));

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    const AppPaths paths = AppPaths::InFolders(dir.filePath("selvane.ini"), dir.path(), dir.path());
    TForm1 form(paths);
    form.SetPrompts(&prompts);
    form.show();
    QApplication::processEvents();

    QCOMPARE(Button1(form)->text(), buttons[0]);
    QCOMPARE(Button2(form)->text(), buttons[1]);
    QCOMPARE(Control<QLabel>(form, "Label2")->text(), QString("File: 1"));
    QCOMPARE(Control<QTabWidget>(form, "PageControl1")->tabText(0), QString("Compare"));
    QCOMPARE(CompareCommand::ResultText(3, 12), result);
    for (const char* name : {"Button1", "Button2", "Label1", "Label2", "Label3"}) {
        const QWidget* w = Control<QWidget>(form, name);
        QVERIFY2(w->width() >= w->sizeHint().width(), name);
    }

    // A file with nothing of DXF in it, and one that ends inside a section.
    const QString junk = dir.filePath("junk.dxf");
    static constexpr char kPicture[] = "\x89PNG\r\n\x1a\n not a drawing";
    WriteFile(junk, QByteArray(kPicture, sizeof kPicture - 1));
    QVERIFY(!form.OpenDrawing(1, junk));
    QCOMPARE(prompts.boxes.size(), std::size_t{1});
    QCOMPARE(prompts.boxes[0].caption, loadError[0]);
    QCOMPARE(prompts.boxes[0].text, junk + loadError[1]);
    const QString cut = dir.filePath("cut.dxf");
    WriteFile(cut, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n");
    form.OpenDrawing(2, cut);
    QCOMPARE(prompts.boxes.size(), std::size_t{2});
    QCOMPARE(prompts.boxes[1].caption, QString("DxfReport"));
    QCOMPARE(prompts.boxes[1].text, QString("cut.dxf") + cutShort);
    // A value line of 300 "図" (900 bytes) is cut at a character boundary.
    const QString bad = dir.filePath("bad.dxf");
    WriteFile(bad,
              "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n"
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n" +
                  QString(300, QChar(0x56F3)).toUtf8() + "\n0\nENDSEC\n0\nEOF\n");
    form.OpenDrawing(1, bad);
    QCOMPARE(prompts.boxes.size(), std::size_t{3});
    QCOMPARE(prompts.boxes[2].caption, QString("DxfReport"));
    QCOMPARE(prompts.boxes[2].text, QString("bad.dxf") + badPair.arg(QString(85, QChar(0x56F3))));
    const QString noEof = dir.filePath("noeof.dxf");
    WriteFile(noEof,
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
              "0\nENDSEC\n");
    form.OpenDrawing(2, noEof);
    QCOMPARE(prompts.boxes.size(), std::size_t{4});
    QCOMPARE(prompts.boxes[3].text, QString("noeof.dxf") + noEndMarker);

    const QByteArray folder = qgetenv("SELVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        const QString file = QDir(QString::fromLocal8Bit(folder))
                                 .filePath(QString("window_%1.png").arg(QTest::currentDataTag()));
        QVERIFY(form.grab().save(file));
    }
}

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
