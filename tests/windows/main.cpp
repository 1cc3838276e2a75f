// The window tests need a QApplication (widgets, fonts, image plugins); they
// run on the offscreen platform unless another one is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Recovery copies and other user data of the windows go to a folder of this run.
    QTemporaryDir data;
    if (qEnvironmentVariableIsEmpty("VESK_TEST_KEEP_DATA_HOME")) qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
