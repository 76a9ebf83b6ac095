// selvane [DRAWING1 [DRAWING2]] [--compare]
// Opens the window; the drawings are loaded as if picked, and --compare runs
// the comparison once both are loaded.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "app/window/form.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("selvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Compares two revisions of a 2-D drawing."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("drawing1"), QStringLiteral("DXF or DWG file"),
                                 QStringLiteral("[DRAWING1"));
    parser.addPositionalArgument(QStringLiteral("drawing2"), QStringLiteral("DXF or DWG file"),
                                 QStringLiteral("[DRAWING2]]"));
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("Compare the two drawings once loaded."));
    parser.addOption(compare);
    parser.process(app);

    selvane::TForm1 form(selvane::AppPaths::ForExecutable(QApplication::applicationFilePath()));
    form.show();
    const QStringList files = parser.positionalArguments();
    const bool runCompare = parser.isSet(compare);
    if (!files.isEmpty() || runCompare) {
        // Once the window is on screen, so that the views have their size.
        QTimer::singleShot(
            0, &form, [&form, files, runCompare] { form.OpenFromCommandLine(files, runCompare); });
    }
    return QApplication::exec();
}
