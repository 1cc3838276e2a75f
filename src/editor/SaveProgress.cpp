#include "editor/SaveProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace vesk {

namespace {
constexpr int kShowProgressAfterMs = 300;
}

void RunSaveKeepingWindowPainted(QWidget* parent, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            done = true;
        });
    } catch (const std::system_error&) {
        work();  // no thread to be had: the window waits
        return;
    }
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    while (!done) {
        if (!progress && clock.elapsed() >= kShowProgressAfterMs) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Saving the project..."), QString(), 0, 0, parent);
            progress->setWindowTitle(QStringLiteral("Save Project"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

}  // namespace vesk
