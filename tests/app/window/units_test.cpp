// The window's units without a window: settings file, picker rules and the
// converter call.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTest>

#include "app/window/converter_call.h"
#include "app/window/pickers.h"
#include "app/window/settings.h"
#include "window_test_support.h"

using namespace selvane;
using namespace selvane::testing;

// Calls the settings, path, picker and converter functions directly and compares what they return,
// and what they leave on disk, with fixed expectations. Qt Test runs a slot once for each row of
// the slot that has its name plus _data; the others run once. Slots that touch files make their
// own temporary folders, so they share no files. What they do share is the process environment:
// the per-user folder slots set the XDG variables and later slots run with them. The converter
// slots build on each other: the argument list checked as plain text is later compared with what a
// started script really received.
class UnitsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void missingSettingsCentreTheWindow();
    void settingsKeysAreReadAndBadValuesFallBack_data();
    void settingsKeysAreReadAndBadValuesFallBack();
    void writtenSettingsHoldTheFourKeysAndKeepOthers();
    void settingsLieBesideTheExecutable();
    void unwritableProgramFolderUsesPerUserFolders();
    void installedWindowUsesPerUserFoldersEvenWhereItCouldWrite();
    void toleranceFormats();
    void toleranceIsStoredWithADecimalPointInEveryNumberFormat();
    void drawingFilterDependsOnTheConverter();
    void pickerMatchesExtensionsInAnyCase_data();
    void pickerMatchesExtensionsInAnyCase();
    void converterPickerOffersExecutablesOfAnyName();
    void compareNeedsTwoExistingFiles();
    void converterGetsTheSevenArguments_data();
    void converterGetsTheSevenArguments();
    void convertedCopyName();
    void fakeConverterRecordsArgumentsAndWritesTheCopy();
    void converterThatCannotStartIsReported();
    void converterExitCodeIsReturned();
    void terminatingOrTheTimeLimitEndsTheConverter();
};

void UnitsTest::missingSettingsCentreTheWindow() {
    QTemporaryDir dir;
    // The file is never created, so all values returned here are defaults.
    const WindowSettings s =
        ReadSettings(dir.filePath("none.ini"), QSize(1280, 900), QSize(659, 429));
    // Half the space left over on each axis, in whole pixels: 621 / 2 gives 310 and 471 / 2 gives
    // 235.
    QCOMPARE(s.topLeft, QPoint((1280 - 659) / 2, (900 - 429) / 2));
    QCOMPARE(s.tolerance, 0.1);
    QVERIFY(s.converterPath.isEmpty());
}

void UnitsTest::settingsKeysAreReadAndBadValuesFallBack_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("converter");
    QTest::addColumn<double>("tolerance");
    // Comes to (100, 100). The sizes must be those the test slot passes to ReadSettings, or the
    // rows that expect the fallback fail.
    const QPoint centred((800 - 600) / 2, (600 - 400) / 2);
    QTest::newRow("all keys") << QByteArray(
                                     "[Form]\nLeft=12\nTop=34\n[Teigha]\nExePath=/opt/c\n"
                                     "[Param]\ng_faz=0.5\n")
                              << QPoint(12, 34) << "/opt/c" << 0.5;
    // A negative number is still a number, so it must not be treated as a missing key. The keys
    // absent from this row give the empty path and 0.1.
    QTest::newRow("negative position kept")
        << QByteArray("[Form]\nLeft=-5\nTop=-7\n") << QPoint(-5, -7) << "" << 0.1;
    // Both ways a value can be unusable: text that is no number, and a key with nothing after the
    // equals sign.
    QTest::newRow("unreadable values")
        << QByteArray("[Form]\nLeft=abc\nTop=\n[Param]\ng_faz=x\n") << centred << "" << 0.1;
    // Earlier versions wrote the user's number format; unquoted, QSettings
    // reads "0,5" as a list.
    QTest::newRow("decimal comma") << QByteArray("[Param]\ng_faz=0,5\n") << centred << "" << 0.5;
    // Within quotes QSettings hands over one string, "0,75", and no list, so this row reaches the
    // comma by another way than the row above.
    QTest::newRow("quoted decimal comma")
        << QByteArray("[Param]\ng_faz=\"0,75\"\n") << centred << "" << 0.75;
    // A file that reads well but holds none of the keys must give the same defaults as no file.
    QTest::newRow("missing sections") << QByteArray("[Other]\nk=v\n") << centred << "" << 0.1;
    // The two characters stand in the file as raw UTF-8, three bytes each, and must not come back
    // as one character per byte. The slash after \x9b also ends that escape; a hex digit there
    // would be taken into it.
    QTest::newRow("non-ASCII converter path")
        << QByteArray("[Teigha]\nExePath=/opt/\xe5\xa4\x89\xe6\x8f\x9b/c\n") << centred
        << QString::fromUtf8("/opt/\xe5\xa4\x89\xe6\x8f\x9b/c") << 0.1;
}

void UnitsTest::settingsKeysAreReadAndBadValuesFallBack() {
    QFETCH(QByteArray, ini);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, converter);
    QFETCH(double, tolerance);
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    QVERIFY(WriteFile(file, ini));
    // With a screen of 800 x 600 and a window of 600 x 400 the centred position is the table's
    // (100, 100).
    const WindowSettings s = ReadSettings(file, QSize(800, 600), QSize(600, 400));
    QCOMPARE(s.topLeft, topLeft);
    QCOMPARE(s.converterPath, converter);
    // QCOMPARE allows doubles a tiny relative difference, so a value parsed from text need not
    // match to the last bit.
    QCOMPARE(s.tolerance, tolerance);
}

void UnitsTest::writtenSettingsHoldTheFourKeysAndKeepOthers() {
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    // The old file has a foreign key, which must survive, and an old g_faz, whose 9 must be
    // replaced.
    QVERIFY(WriteFile(file, "[Extra]\nkept=yes\n[Param]\ng_faz=9\n"));
    WindowSettings s;
    s.topLeft = QPoint(70, 80);
    // Blank, quotes and semicolon have a meaning of their own in an INI file, so the path comes
    // back whole only if it is escaped on writing.
    s.converterPath = QStringLiteral("/usr/lib/conv \"q\";x");
    s.tolerance = 2;
    QVERIFY(WriteSettings(file, s));
    // Read with plain QSettings and not ReadSettings: a key misnamed in the same way by reader and
    // writer would otherwise go unnoticed.
    QSettings ini(file, QSettings::IniFormat);
    QCOMPARE(ini.value("Form/Left").toString(), QString("70"));
    QCOMPARE(ini.value("Form/Top").toString(), QString("80"));
    QCOMPARE(ini.value("Teigha/ExePath").toString(), s.converterPath);
    QCOMPARE(ini.value("Param/g_faz").toString(), QString("2"));
    QCOMPARE(ini.value("Extra/kept").toString(), QString("yes"));
    // Nothing but the file itself is left in the folder (no temporary copy).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"selvane.ini"});
    // Read back as written.
    const WindowSettings back = ReadSettings(file, QSize(800, 600), QSize(10, 10));
    // The fallback for these sizes would be (395, 295), so (70, 80) can only come from the file.
    QCOMPARE(back.topLeft, s.topLeft);
    QCOMPARE(back.converterPath, s.converterPath);
    QCOMPARE(back.tolerance, 2.0);
}

void UnitsTest::settingsLieBesideTheExecutable() {
    // In a build tree (the window run where it was built).
    QTemporaryDir dir;
    // Marks the folder as a build tree; an empty file is enough.
    QVERIFY(WriteFile(dir.filePath("CMakeCache.txt"), ""));
    // Opening for writing and closing again creates an empty file. It is never run; ForExecutable
    // is given just its path.
    QFile exe(dir.filePath("selvane"));
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    const AppPaths p = AppPaths::ForExecutable(exe.fileName());
    QCOMPARE(p.settingsFile, dir.filePath("selvane.ini"));
    QCOMPARE(p.outputFolder, QDir::cleanPath(dir.path()));
    QCOMPARE(p.programFolder, QDir::cleanPath(dir.path()));
    // The probe leaves nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"CMakeCache.txt", "selvane"}));
    // A renamed window keeps its own file: the executable's name with ".ini".
    QFile renamed(dir.filePath("selvane-rev2"));
    QVERIFY(renamed.open(QIODevice::WriteOnly));
    renamed.close();
    QCOMPARE(AppPaths::ForExecutable(renamed.fileName()).settingsFile,
             dir.filePath("selvane-rev2.ini"));
}

void UnitsTest::unwritableProgramFolderUsesPerUserFolders() {
    QTemporaryDir dir, home;
    // Root writes into any ordinary folder, but never into /proc.
    QString exe = QStringLiteral("/proc/selvane");
    // Permission bits do not hold root back, so taking the write permission away makes the folder
    // unwritable for other users only.
    if (geteuid() != 0) {
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        exe = dir.filePath("selvane");
    }
    // Must be set before the lookups below, which derive the per-user folders from these
    // variables.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    const AppPaths p = AppPaths::ForExecutable(exe);
    // The one rule selvane-diff follows too.
    const SettingsLocation shared = LocateSettings(QFileInfo(exe).absolutePath());
    // Has to follow both lookups, which must find the folder unwritable, and precede the checks,
    // since a failing QCOMPARE leaves the slot at once and would skip it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(p.settingsFile, home.filePath("config/selvane/selvane.ini"));
    QCOMPARE(p.settingsFile, shared.file);
    QVERIFY(!shared.besidePrograms);
    QCOMPARE(p.outputFolder, home.filePath("cache/selvane"));
    // The slot itself makes no cache folder, so the lookups have to create it, parents included.
    QVERIFY(QFileInfo(p.outputFolder).isDir());
}

void UnitsTest::installedWindowUsesPerUserFoldersEvenWhereItCouldWrite() {
    // A package's /usr/bin/selvane run by root: nothing is written into bin/.
    QTemporaryDir prefix, home;
    QDir(prefix.path()).mkpath("bin");
    const QString exe = prefix.filePath("bin/selvane");
    // The folder is writable but has no CMakeCache.txt, unlike the build tree above; being able to
    // write there must not be reason enough to use it.
    QVERIFY(WriteFile(exe, ""));
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    const AppPaths p = AppPaths::ForExecutable(exe);
    QCOMPARE(p.settingsFile, home.filePath("config/selvane/selvane.ini"));
    QCOMPARE(p.outputFolder, home.filePath("cache/selvane"));
    // Neither a settings file nor a trace of a write probe may lie beside the executable.
    QCOMPARE(QDir(prefix.filePath("bin")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"selvane"});
}

void UnitsTest::toleranceFormats() {
    // The box text has three decimals, filled up with zeros. A decimal point is expected here, so
    // these lines suit a number format that has one.
    QCOMPARE(FormatTolerance(0.1), QString("0.100"));
    QCOMPARE(FormatTolerance(0.5), QString("0.500"));
    QCOMPARE(FormatToleranceForFile(2), QString("2"));
    QCOMPARE(FormatToleranceForFile(0.1), QString("0.1"));
    // The file form drops needless zeros but keeps up to 15 significant digits: the digits after
    // ...012345 round the last 5 up to 6.
    QCOMPARE(FormatToleranceForFile(0.123456789012345678), QString("0.123456789012346"));
    // What the box shows, the one parser reads back.
    for (const double value : {0.1, 0.5, 2.0, 0.001, 12345.0})
        QCOMPARE(ParseTolerance(FormatTolerance(value).toStdString()), std::optional(value));
}

// CTest runs this once more with a German number format (decimal comma), where
// SELVANE_DECIMAL_COMMA says so: the box shows "0,500", the file holds "0.5".
void UnitsTest::toleranceIsStoredWithADecimalPointInEveryNumberFormat() {
    const bool comma = qEnvironmentVariableIsSet("SELVANE_DECIMAL_COMMA");
    // Checks first that the wanted number format is in force; were the German one not available,
    // the comma run would prove nothing.
    QCOMPARE(QLocale::system().decimalPoint(), comma ? QString(",") : QString("."));
    QCOMPARE(FormatTolerance(0.5), comma ? QString("0,500") : QString("0.500"));
    QTemporaryDir dir;
    const QString file = dir.filePath("selvane.ini");
    WindowSettings s;
    s.tolerance = 0.5;
    QVERIFY(WriteSettings(file, s));
    // Looks at the raw bytes, since a reader that accepts both forms would hide a comma. The line
    // end in the pattern rules out "0.500" as well.
    QVERIFY(ReadFile(file).contains("g_faz=0.5\n"));
    QCOMPARE(ReadSettings(file, QSize(800, 600), QSize(10, 10)).tolerance, 0.5);
    // What the user types is read in either form, in every number format.
    QCOMPARE(ParseTolerance("0,25"), std::optional(0.25));
    QCOMPARE(ParseTolerance("0.25"), std::optional(0.25));
    // In the comma run this parses "0,500", which must give 0.5 and not 500: the comma is a
    // decimal mark, not a thousands separator.
    QCOMPARE(ParseTolerance(FormatTolerance(0.5).toStdString()), std::optional(0.5));
}

void UnitsTest::drawingFilterDependsOnTheConverter() {
    QTemporaryDir dir;
    const QString conv = dir.filePath("conv");
    QCOMPARE(DrawingFilter(QString()).label, QString("DXF"));
    QCOMPARE(DrawingFilter(conv).label, QString("DXF"));        // names no file
    QCOMPARE(DrawingFilter(dir.path()).label, QString("DXF"));  // a folder is no converter
    // A plain file is enough for DWG to be offered, though this one has no execute permission set;
    // whether it can be started shows only when it is.
    QVERIFY(WriteFile(conv, "x"));
    const PickerFilter f = DrawingFilter(conv);
    QCOMPARE(f.label, QString("DWG/DXF"));
    QCOMPARE(f.patterns, (QStringList{"*.DWG", "*.DXF"}));
}

void UnitsTest::pickerMatchesExtensionsInAnyCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withConverter");
    QTest::addColumn<bool>("listed");
    QTest::newRow("upper dxf") << "PLAN.DXF" << false << true;
    QTest::newRow("lower dxf") << "plan.dxf" << false << true;
    QTest::newRow("mixed dxf") << "Plan.Dxf" << false << true;
    // The same name as in the next row, so the converter alone decides whether it is listed.
    QTest::newRow("dwg without converter") << "plan.dwg" << false << false;
    QTest::newRow("dwg with converter") << "plan.dwg" << true << true;
    QTest::newRow("DWG with converter") << "PLAN.DWG" << true << true;
    QTest::newRow("other file") << "plan.txt" << true << false;
    // The pattern has to match the whole name: ".dxf" followed by more text does not count.
    QTest::newRow("dxf inside the name only") << "plan.dxf.bak" << true << false;
}

void UnitsTest::pickerMatchesExtensionsInAnyCase() {
    QFETCH(QString, name);
    QFETCH(bool, withConverter);
    QFETCH(bool, listed);
    QTemporaryDir dir;
    const QString conv = dir.filePath("conv");
    QVERIFY(WriteFile(conv, "x"));
    QVERIFY(WriteFile(dir.filePath(name), "x"));
    const PickerFilter f = DrawingFilter(withConverter ? conv : QString());
    // The converter file exists in every row; passing an empty path is what stands for having
    // none.
    QCOMPARE(PickerAccepts(f, QFileInfo(dir.filePath(name))), listed);
    QVERIFY(PickerAccepts(f, QFileInfo(dir.path())));  // folders are always listed
}

void UnitsTest::converterPickerOffersExecutablesOfAnyName() {
    QTemporaryDir dir;
    const QString exe = dir.filePath("dwg-converter");
    // The name fits the filter's label but the file gets no execute permission, and the other way
    // round for dwg-converter: the permission decides, not the name.
    const QString data = dir.filePath("notes.EXE");
    QVERIFY(WriteFile(exe, "#!/bin/sh\n"));
    QVERIFY(WriteFile(data, "x"));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    const PickerFilter f = ConverterFilter();
    QCOMPARE(f.label, QString("EXE"));
    QVERIFY(PickerAccepts(f, QFileInfo(exe)));
    QVERIFY(!PickerAccepts(f, QFileInfo(data)));
}

void UnitsTest::compareNeedsTwoExistingFiles() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.dxf"), b = dir.filePath("b.dxf");
    QVERIFY(WriteFile(a, "x"));
    QVERIFY(!CompareEnabled(a, QString()));
    // Here b is a path without a file. The last check repeats this very pair once the file is
    // written, so its existence alone turns the answer.
    QVERIFY(!CompareEnabled(a, b));
    QVERIFY(!CompareEnabled(a, dir.path()));
    QVERIFY(WriteFile(b, "x"));
    QVERIFY(CompareEnabled(a, b));
}

void UnitsTest::converterGetsTheSevenArguments_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("args");
    // The order is source folder, output folder, four fixed values, then the bare file name. The
    // paths need not exist, as the list is worked out from the text.
    QTest::newRow("dwg") << "/data/plans/a.dwg"
                         << "/opt/tool"
                         << QStringList{"/data/plans", "/opt/tool", "ACAD2000", "DXF",
                                        "0",           "0",         "a.dwg"};
    // The slash at the end of the output folder is dropped, while the file name keeps its upper
    // case.
    QTest::newRow("dxf keeps its extension")
        << "/data/b.DXF"
        << "/opt/tool/" << QStringList{"/data", "/opt/tool", "ACAD2000", "DXF", "0", "0", "b.DXF"};
    // Dropping the slash here too would leave an empty argument in place of the folder.
    QTest::newRow("root folder keeps its delimiter")
        << "/a.dwg"
        << "/" << QStringList{"/", "/", "ACAD2000", "DXF", "0", "0", "a.dwg"};
    // The arguments go to the program as a list and not through a shell, so quoting or escaping
    // them would spoil the names.
    QTest::newRow("blanks quotes and shell characters pass unchanged")
        << "/data/my \"plans\"/$(x) ;a.dwg"
        << "/opt/t t" << QStringList{"/data/my \"plans\"", "/opt/t t", "ACAD2000", "DXF", "0", "0",
                                     "$(x) ;a.dwg"};
}

void UnitsTest::converterGetsTheSevenArguments() {
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QStringList, args);
    QCOMPARE(ConverterArguments(source, output), args);
}

void UnitsTest::convertedCopyName() {
    // The last argument tells whether the source is a DWG. If so, its extension becomes a
    // lower-case ".dxf", whatever its case was; if not, the name stays, as for b.DXF below.
    QCOMPARE(ConvertedCopyPath("/data/plans/a.dwg", "/opt/tool", true), QString("/opt/tool/a.dxf"));
    QCOMPARE(ConvertedCopyPath("/data/plans/A.DWG", "/opt/tool", true), QString("/opt/tool/A.dxf"));
    QCOMPARE(ConvertedCopyPath("/data/b.DXF", "/opt/tool", false), QString("/opt/tool/b.DXF"));
    // Only the last extension is replaced; the ".v2" belongs to the name.
    QCOMPARE(ConvertedCopyPath("/data/x.v2.dwg", "/opt/tool", true), QString("/opt/tool/x.v2.dxf"));
}

void UnitsTest::fakeConverterRecordsArgumentsAndWritesTheCopy() {
    QTemporaryDir src, out, tools;
    // A source folder and name that a shell would take apart.
    QVERIFY(QDir(src.path()).mkpath("my plans"));
    const QString source = src.filePath("my plans/a b;$(x).dwg");
    // DXF text under a .dwg name: the fake converter passes the content on, so the copy can be
    // compared with it at the end.
    QVERIFY(WriteFile(source, SmallDxf()));
    const QString record = tools.filePath("args.txt");
    const QString conv = WriteFakeConverter(tools.path(), record);
    ScriptedPrompts prompts;
    QString folder;
    {
        // Lives in a block of its own, so that it is destroyed before the check that its folder is
        // gone.
        Conversion conversion(QStringLiteral("selvane-test-XXXXXX"));
        // The 0 sets no time limit and the empty braces give no function that could ask for an
        // early end.
        const ConverterOutcome r = DwgToDxf(conv, source, true, conversion, 0, prompts, {});
        QVERIFY(r.started);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(prompts.boxes.empty());
        folder = conversion.Folder();
        QVERIFY(folder.startsWith(QDir::tempPath() + "/selvane-test-"));
        // The script records one argument per line. Skipping empty parts removes the piece after
        // the last line end but would also hide an empty argument, hence the count of 7 below.
        const QStringList got = QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts);
        // Ties the list checked as text in the table to what a started process receives.
        QCOMPARE(got, ConverterArguments(source, folder));
        QCOMPARE(got.size(), 7);
        QCOMPARE(got[6], QString("a b;$(x).dwg"));
        QCOMPARE(r.copy, QDir(folder).filePath("a b;$(x).dxf"));
        QCOMPARE(ReadFile(r.copy), SmallDxf());
    }
    // The folder goes with its conversion.
    QVERIFY(!QFileInfo::exists(folder));
}

void UnitsTest::converterThatCannotStartIsReported() {
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath("conv");
    QVERIFY(WriteFile(notExecutable, "not a program"));
    QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner);
    // Two ways for a start to fail: a file without execute permission and a path with no file.
    for (const QString& exe : {notExecutable, dir.filePath("missing")}) {
        // New for each program, so the count of one box below holds for a single attempt.
        ScriptedPrompts prompts;
        Conversion conversion(QStringLiteral("selvane-test-XXXXXX"));
        const ConverterOutcome r =
            DwgToDxf(exe, dir.filePath("a.dwg"), true, conversion, 0, prompts, {});
        QVERIFY(!r.started);
        QCOMPARE(prompts.boxes.size(), size_t(1));
        QCOMPARE(prompts.boxes[0].caption, QString("エラー"));
        QCOMPARE(prompts.boxes[0].text, QString("起動に失敗しました．"));
        QVERIFY(prompts.boxes[0].icon == BoxIcon::Error);
    }
}

void UnitsTest::converterExitCodeIsReturned() {
    QTemporaryDir dir;
    // The last argument is the exit code the script ends with.
    const QString conv = WriteFakeConverter(dir.path(), dir.filePath("args"), 4);
    ScriptedPrompts prompts;
    Conversion conversion(QStringLiteral("selvane-test-XXXXXX"));
    const ConverterOutcome r =
        DwgToDxf(conv, dir.filePath("a.dwg"), true, conversion, 0, prompts, {});
    // A non-zero exit code is still a finished run, unlike a failed start; the missing copy and
    // the code tell the caller that it went wrong.
    QVERIFY(r.started && r.finished);
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.copy.isEmpty());
}

void UnitsTest::terminatingOrTheTimeLimitEndsTheConverter() {
    QTemporaryDir dir;
    const QString marker = dir.filePath("done");
    const QString conv = dir.filePath("slow");
    // Its child writes the marker: the whole process group must go.
    QVERIFY(WriteFile(conv, QStringLiteral("#!/bin/sh\n(sleep 2; touch '%1') &\nsleep 3\n"
                                           "echo 0 > \"$2/a.dxf\"\n")
                                .arg(marker)
                                .toUtf8()));
    QFile::setPermissions(conv, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first round ends the run through the callback with no time limit; the second has a limit
    // of 1 second and a callback that always says no.
    for (const bool closing : {true, false}) {
        ScriptedPrompts prompts;
        int polls = 0;
        QElapsedTimer clock;
        clock.start();
        Conversion conversion(QStringLiteral("selvane-test-XXXXXX"));
        // The callback is asked again and again during the wait and says yes from its sixth call
        // on, when the script is already running.
        const ConverterOutcome r =
            DwgToDxf(conv, dir.filePath("a.dwg"), true, conversion, closing ? 0 : 1, prompts,
                     [&] { return closing && ++polls > 5; });
        QVERIFY(r.started);
        QVERIFY(!r.finished);
        QCOMPARE(r.timedOut, !closing);
        QVERIFY(r.copy.isEmpty());
        // Both bounds lie below the script's 3 seconds, so the call cannot have waited for it to
        // end by itself.
        QVERIFY(clock.elapsed() < (closing ? 1500 : 2500));
        // Longer than the child's 2 seconds, so a child that survived would have written the
        // marker by the time it is looked for.
        QTest::qWait(3000);
        QVERIFY2(!QFileInfo::exists(marker), "the converter's child outlived it");
    }
}

// Creates the application object before the slots run. The moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(UnitsTest)
#include "units_test.moc"
