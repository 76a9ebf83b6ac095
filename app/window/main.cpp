// selvane [DRAWING1 [DRAWING2]] [--compare] [--screenshot FILE]
// selvane --help | --help-all | --version
// Opens the window; the drawings are loaded as if picked, and --compare runs
// the comparison once both are loaded. --screenshot saves a picture of the
// window once that is done and ends the program, without showing any message
// box (its text goes to standard error): for scripts and the user guide.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "app/window/form.h"

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SELVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Compares two revisions of a 2-D drawing."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("drawing1"), QStringLiteral("DXF or DWG file"),
                                 QStringLiteral("[DRAWING1"));
    parser.addPositionalArgument(QStringLiteral("drawing2"), QStringLiteral("DXF or DWG file"),
                                 QStringLiteral("[DRAWING2]]"));
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("Compare the two drawings once loaded."));
    parser.addOption(compare);
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the window into <file> once the drawings are loaded "
                       "(and compared), then quit; messages go to standard error."),
        QStringLiteral("file"));
    parser.addOption(screenshot);
    // "-reverse" is one of Qt's options, not -r -e -v (a request for the version).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // Help and version are answered before the window system is opened, so
    // that they work without a display. Qt's own options (-platform, ...) are
    // unknown here; they are taken out by QApplication and checked after it.
    {
        const QCoreApplication probe(argc, argv);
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
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 2) {
        std::fprintf(stderr, "selvane: only two drawings can be compared\n");
        return 1;
    }

    selvane::TForm1 form(selvane::AppPaths::ForExecutable(QApplication::applicationFilePath()));
    selvane::StandardErrorPrompts quietPrompts;
    const QString picture = parser.value(screenshot);
    if (!picture.isEmpty()) form.SetPrompts(&quietPrompts);
    form.show();
    const bool runCompare = parser.isSet(compare);
    if (!picture.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, files, runCompare, picture] {
            form.OpenFromCommandLine(files, runCompare);
            // A missing file is said in the status bar, which the picture shows.
            const QString status = form.PanelText(0);
            if (!status.isEmpty()) std::fprintf(stderr, "%s\n", status.toLocal8Bit().constData());
            const bool saved = form.grab().save(picture);
            if (!saved)
                std::fprintf(stderr, "selvane: cannot write %s\n",
                             picture.toLocal8Bit().constData());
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
