// A long save keeps the window's events flowing and shows its progress; a
// short one shows nothing.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <thread>

#include "editor/SaveProgress.h"

namespace vesk {
namespace {

TEST(SaveProgress, ALongSaveKeepsTheWindowServedAndShowsProgress) {
    QWidget window;
    window.show();
    int ticks = 0;
    bool shownDuringTheSave = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        const auto* progress = window.findChild<QProgressDialog*>();
        shownDuringTheSave = shownDuringTheSave || (progress && progress->isVisible());
        window.close();  // held until the save is done
    });
    timer.start(20);
    bool ran = false;
    RunSaveKeepingWindowPainted(&window, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_GE(ticks, 10);  // events were handled while the save ran
    EXPECT_TRUE(shownDuringTheSave);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);  // gone with the save
    EXPECT_TRUE(window.isVisible());
    timer.stop();

    shownDuringTheSave = false;
    RunSaveKeepingWindowPainted(&window, [] {});
    EXPECT_FALSE(shownDuringTheSave);
}

}  // namespace
}  // namespace vesk
