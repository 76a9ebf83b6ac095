// The settings file's keys, declared once and read and written through one
// list by the window and selvane-diff: one rule for reading every value, one
// form of writing, and the files of earlier versions read as before.
#include "app/common/settings_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace selvane {
namespace {

// A file of its own for each use: QSettings answers a path it has read from
// its cache.
class SettingsTable : public testing::Test {
  protected:
    QString File(const QByteArray& bytes) {
        const QString path = dir_.filePath(QString("s%1.ini").arg(n_++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir_;
    int n_ = 0;
};

TEST_F(SettingsTable, EveryKindOfValueIsReadByOneRule) {
    const QSettings ini(File("[Form]\n"
                             "Left= 12 \n"
                             "Top=\"-7\"\n"
                             "Width=2147483647\n"
                             "Height=abc\n"
                             "[Param]\n"
                             "g_faz=0,5\n"
                             "AllKinds= 1\n"
                             "Overlay=true\n"
                             "DifferenceList=2\n"
                             "Language=\" en \"\n"
                             "[Teigha]\n"
                             "ExePath=\"/opt/conv \"\n"
                             "[Folders]\n"
                             "Drawing1=/data/a,b\n"
                             "[Recent]\n"
                             "Pair1_Drawing1=/p/a.dxf\n"
                             "Pair1_Drawing2=/p/b,c.dxf\n"),
                        QSettings::IniFormat);
    // Numbers and flags ignore the blanks around them, also when quoted.
    EXPECT_EQ(ReadStored(ini, settings::kLeft), 12);
    EXPECT_EQ(ReadStored(ini, settings::kTop), -7);
    // Beyond the bounds, or no number: missing, the default applies.
    EXPECT_EQ(ReadStored(ini, settings::kWidth), std::nullopt);
    EXPECT_EQ(ReadStored(ini, settings::kHeight), std::nullopt);
    EXPECT_EQ(Read(ini, settings::kWidth), settings::kWidth.fallback);
    // The unquoted decimal comma comes back from QSettings as a list.
    EXPECT_EQ(Read(ini, settings::kTolerance), 0.5);
    EXPECT_EQ(ReadStored(ini, settings::kAllKinds), true);
    EXPECT_EQ(ReadStored(ini, settings::kOverlay), true);
    EXPECT_EQ(ReadStored(ini, settings::kDifferenceList), std::nullopt);
    EXPECT_FALSE(Read(ini, settings::kDifferenceList));
    EXPECT_EQ(Read(ini, settings::kLanguage), QString("en"));
    // Paths stand as stored: a quoted blank is part of the name, and an
    // unquoted comma does not cut it.
    EXPECT_EQ(Read(ini, settings::kConverterPath), QString("/opt/conv "));
    EXPECT_EQ(Read(ini, settings::kDrawing1Folder), QString("/data/a,b"));
    EXPECT_EQ(Read(ini, settings::kRecentPairs, 1, 2), QString("/p/b,c.dxf"));
    EXPECT_EQ(Read(ini, settings::kRecentPairs, 2, 1), QString());
    // Missing keys give the declared defaults.
    EXPECT_EQ(Read(ini, settings::kDrawing2Folder), QString());
    EXPECT_EQ(StoredText(ini, settings::kConverterFolder.key), std::nullopt);
}

TEST_F(SettingsTable, MissingTolerancesAndUnreadableOnesGiveTheDefault) {
    const std::pair<QByteArray, double> cases[] = {{"[Param]\ng_faz=abc\n", 0.1},
                                                   {"[Form]\nLeft=1\n", 0.1},
                                                   {"[Param]\ng_faz=\"0,25\"\n", 0.25},
                                                   {"[Param]\ng_faz=1e-3\n", 0.001}};
    for (const auto& [bytes, tolerance] : cases) {
        const QSettings ini(File(bytes), QSettings::IniFormat);
        EXPECT_EQ(Read(ini, settings::kTolerance), tolerance) << bytes.toStdString();
    }
    EXPECT_EQ(settings::kTolerance.fallback, kDefaultTolerance);
}

// Every value is written as text, in the bytes earlier versions wrote (an
// int and a string gave the same line), and reads back as written.
TEST_F(SettingsTable, WrittenValuesKeepTheFormOfEarlierFilesAndReadBack) {
    const QString file = File("");
    {
        QSettings ini(file, QSettings::IniFormat);
        Write(ini, settings::kLeft, -5);
        Write(ini, settings::kTop, 80);
        Write(ini, settings::kConverterPath, QString("/opt/a b/conv"));
        Write(ini, settings::kTolerance, 0.123456789012345678);
        Write(ini, settings::kAllKinds, true);
        Write(ini, settings::kOverlay, false);
        Write(ini, settings::kLanguage, QString(" ja "));
        Write(ini, settings::kRecentPairs, 1, 1, QString("/p/a.dxf"));
        Write(ini, settings::kRecentPairs, 1, 2, QString("/p/b.dxf"));
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }
    const QByteArray bytes = Bytes(file);
    for (const char* line :
         {"[Form]\nLeft=-5\nTop=80\n", "[Teigha]\nExePath=/opt/a b/conv\n",
          "g_faz=0.123456789012346\n", "AllKinds=1\n", "Overlay=0\n", "Language=ja\n",
          "[Recent]\nPair1_Drawing1=/p/a.dxf\nPair1_Drawing2=/p/b.dxf\n"})
        EXPECT_TRUE(bytes.contains(line)) << line << "\nin\n" << bytes.toStdString();

    const QSettings back(File(bytes), QSettings::IniFormat);
    EXPECT_EQ(Read(back, settings::kLeft), -5);
    EXPECT_EQ(Read(back, settings::kTolerance), 0.123456789012346);
    EXPECT_TRUE(Read(back, settings::kAllKinds));
    EXPECT_FALSE(Read(back, settings::kOverlay));
    EXPECT_EQ(Read(back, settings::kLanguage), QString("ja"));
    EXPECT_EQ(Read(back, settings::kConverterPath), QString("/opt/a b/conv"));

    // The list is removed as a whole.
    QSettings ini(file, QSettings::IniFormat);
    Clear(ini, settings::kRecentPairs);
    EXPECT_EQ(Read(ini, settings::kRecentPairs, 1, 1), QString());
}

}  // namespace
}  // namespace selvane
