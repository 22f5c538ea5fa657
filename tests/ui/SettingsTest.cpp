// The settings store: where the file lives and how odd stored values read.
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder as its config home, so the settings path and the
    // file under it belong to that test alone.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, TheKeyBecomesAFileUnderTheConfigFolder) {
    EXPECT_EQ(platform::IniSettings::FilePathForKey(platform::kSettingsKey),
              dir.path() + "/Veltrane/KasoNT/2.3F Limited Edition.ini");
    platform::IniSettings settings(platform::kSettingsKey);
    settings.WriteInteger("Comm", "Baudrate", 9600);
    settings.WriteBool("Prm", "Guide", false);
    // Flush is called before a second instance opens the key, so that instance reads what was
    // written to the file.
    settings.Flush();
    const platform::IniSettings again(platform::kSettingsKey);
    EXPECT_EQ(again.ReadInteger("Comm", "Baudrate", 1200), 9600);
    EXPECT_FALSE(again.ReadBool("Prm", "Guide", true));
    // A key absent from the file reads as the given default.
    EXPECT_EQ(again.ReadInteger("Comm", "Parity", 1), 1);
}

TEST_F(SettingsTest, ValuesThatAreNoNumbersReadAsTheDefault) {
    QDir().mkpath(dir.path() + "/Veltrane/KasoNT");
    QFile file(platform::IniSettings::FilePathForKey(platform::kSettingsKey));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file mixes a non-number, a number with blanks around it, and a word that is no boolean.
    file.write("[Comm]\nBaudrate=fast\nParity= 2 \n[Prm]\nGuide=maybe\n");
    file.close();
    const platform::IniSettings settings(platform::kSettingsKey);
    EXPECT_EQ(settings.ReadInteger("Comm", "Baudrate", 1200), 1200);
    // The blanks around " 2 " are ignored, so it reads as 2.
    EXPECT_EQ(settings.ReadInteger("Comm", "Parity", 1), 2);
    EXPECT_TRUE(settings.ReadBool("Prm", "Guide", true));
}

// The failure names the file and the system's reason.
TEST_F(SettingsTest, AnUnwritableFileIsReported) {
    const QString path = dir.path() + "/Veltrane/KasoNT/2.3F Limited Edition.ini";
    // A folder is made at the settings file's own path, so the file can neither be read as a file
    // nor replaced.
    QDir().mkpath(path); // a folder in the way
    platform::IniSettings settings(platform::kSettingsKey);
    // Opening the key already reports the folder, before anything is written.
    EXPECT_EQ(settings.State(), platform::IniSettings::FileState::NotRegular);
    settings.WriteInteger("Comm", "Baudrate", 9600);
    try {
        // The failure shows up only when Flush tries to replace the file, so the write before it
        // succeeds.
        settings.Flush();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), ("設定ファイルを保存できませんでした。\n" + path +
                                          "\ncannot replace " + path + ": Is a directory")
                                             .toStdString());
    }
}

} // namespace
