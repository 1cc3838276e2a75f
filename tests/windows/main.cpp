// The window tests need a QApplication (widgets, fonts, image plugins); they
// run on the offscreen platform unless another one is asked for. The user's
// data and settings folders point into a temporary folder, so no test sees
// the real library or settings, and the settings start empty in every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "prompts/Settings.h"

namespace {

struct FreshSettings : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QSettings(QString::fromLatin1(vesk::kSettingsName), QString::fromLatin1(vesk::kSettingsName)).clear();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, recovery copies and the user's library go to folders of this
    // run (a child run started by a test shares its parent's).
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    if (qEnvironmentVariableIsEmpty("VESK_TEST_KEEP_DATA_HOME"))
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"})
            qputenv(name, home.filePath(QString::fromLatin1(name)).toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    return RUN_ALL_TESTS();
}
