// selvane [DRAWING1 [DRAWING2]] [--compare] [--screenshot FILE] [--lang ja|en]
// selvane --help | --help-all | --version
// Opens the window; the drawings are loaded as if picked, and --compare runs
// the comparison once both are loaded. --screenshot saves a picture of the
// window once that is done and ends the program, without showing any message
// box (its text goes to standard error): for scripts and the user guide.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/converter_run.h"
#include "app/common/output_file.h"
#include "app/common/ui_language.h"
#include "app/qtcanvas/picture_file.h"
#include "app/window/form.h"

namespace {

// The language: --lang, else the settings file's, else the locale's. Asked
// before the help is built, so that the help speaks it too.
selvane::UiLanguage ChosenLanguage(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const QString settingsFile =
        selvane::LocateSettings(QCoreApplication::applicationDirPath()).file;
    return selvane::ChooseLanguage(selvane::LanguageArgument(args),
                                   selvane::SettingsLanguage(settingsFile).toStdString(),
                                   selvane::LocaleVariables::FromEnvironment());
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SELVANE_VERSION));

    QCommandLineParser parser;
    // "-reverse" is one of Qt's options, not -r -e -v (a request for the version).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QString compare = QStringLiteral("compare");
    const QString lang = QStringLiteral("lang");
    const QString screenshot = QStringLiteral("screenshot");
    selvane::UiLanguage language = selvane::UiLanguage::Japanese;

    // Help and version are answered before the window system is opened, so
    // that they work without a display. Qt's own options (-platform, ...) are
    // unknown here; they are taken out by QApplication and checked after it.
    {
        const QCoreApplication probe(argc, argv);
        // The language first, so that the help speaks it too.
        language = ChosenLanguage(argc, argv);
        selvane::UseLanguage(language);
        parser.setApplicationDescription(
            QCoreApplication::translate("main", "2 つの図面の版を比較します．"));
        const QCommandLineOption help = parser.addHelpOption();
        const QCommandLineOption version = parser.addVersionOption();
        const QString drawing = QCoreApplication::translate("main", "DXF または DWG ファイル");
        parser.addPositionalArgument(QStringLiteral("drawing1"), drawing,
                                     QStringLiteral("[DRAWING1"));
        parser.addPositionalArgument(QStringLiteral("drawing2"), drawing,
                                     QStringLiteral("[DRAWING2]]"));
        parser.addOption(QCommandLineOption(
            compare, QCoreApplication::translate("main", "読み込んだ 2 つの図面を比較します．")));
        parser.addOption(QCommandLineOption(
            lang,
            QCoreApplication::translate(
                "main",
                "表示の言語（ja: 日本語，en: 英語）．既定は設定，なければロケールに従います．"),
            QStringLiteral("ja|en")));
        parser.addOption(QCommandLineOption(
            screenshot,
            QCoreApplication::translate(
                "main",
                "図面を読み込み（--compare なら比較し）終えたら，ウィンドウの画像を "
                "<file> に保存して終了します．メッセージは標準エラーに出します．"),
            QStringLiteral("file")));
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(help)) parser.showHelp(0);
        if (parser.isSet(version)) parser.showVersion();
        // The help with Qt's own options needs the window system's plugin,
        // but no screen: the offscreen platform answers it.
        if (parser.isSet(QStringLiteral("help-all")) &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    // Ended by a signal, the window takes a running converter and its copy along.
    selvane::CleanUpConversionsOnSignals();
    selvane::UseLanguage(language);
    parser.process(app);
    if (parser.isSet(lang) && !selvane::LanguageNamed(parser.value(lang).toStdString())) {
        std::fprintf(stderr, "selvane: %s\n",
                     qPrintable(QCoreApplication::translate("main", "--lang は ja か en です")));
        return 1;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 2) {
        std::fprintf(
            stderr, "selvane: %s\n",
            qPrintable(QCoreApplication::translate("main", "比較できる図面は 2 つだけです")));
        return 1;
    }

    const QString picture = parser.value(screenshot);
    // The picture's format by its name; a name of no picture format, or one
    // of the drawings, is refused before anything is written.
    const QByteArray format = QFileInfo(picture).suffix().toLower().toLatin1();
    if (!picture.isEmpty()) {
        std::vector<std::string> inputs;
        for (const QString& file : files) inputs.push_back(QFile::encodeName(file).toStdString());
        QString problem;
        if (selvane::InputWrittenOver(QFile::encodeName(picture).toStdString(), inputs))
            problem = QCoreApplication::translate("main", "比較する図面の上には書き出しません");
        else if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
            problem = QCoreApplication::translate(
                "main", "画像の形式が名前から分かりません（.png などにしてください）");
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "selvane: %s: %s\n", picture.toLocal8Bit().constData(),
                         problem.toLocal8Bit().constData());
            return 1;
        }
    }

    selvane::TForm1 form(selvane::AppPaths::ForExecutable(QApplication::applicationFilePath()));
    selvane::StandardErrorPrompts quietPrompts;
    if (!picture.isEmpty()) form.SetPrompts(&quietPrompts);
    form.show();
    const bool runCompare = parser.isSet(compare);
    if (!picture.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, files, runCompare, picture, format] {
            form.OpenFromCommandLine(files, runCompare);
            // A missing file is said in the status bar, which the picture shows.
            const QString status = form.PanelText(0);
            if (!status.isEmpty()) std::fprintf(stderr, "%s\n", status.toLocal8Bit().constData());
            const QImage shot = form.grab().toImage();
            std::string why;
            // Written whole or not at all: a full disk keeps the old picture.
            const bool saved = selvane::WritePictureFile(shot, format, picture, why);
            if (!saved)
                std::fprintf(stderr, "selvane: cannot write %s: %s\n",
                             picture.toLocal8Bit().constData(), why.c_str());
            form.close();
            QCoreApplication::exit(saved ? 0 : 1);
        });
    } else if (!files.isEmpty() || runCompare) {
        // Once the window is on screen, so that the views have their size.
        QTimer::singleShot(
            0, &form, [&form, files, runCompare] { form.OpenFromCommandLine(files, runCompare); });
    }
    return QApplication::exec();
}
