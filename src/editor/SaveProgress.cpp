#include "editor/SaveProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace vesk {

namespace {
constexpr int kShowProgressAfterMs = 300;

// Keeps a window open while its save runs: the request to close is dropped
// (the user can close it again once the save is done).
class CloseHeld : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        return true;
    }
};
}  // namespace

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
    CloseHeld held;
    if (parent) parent->window()->installEventFilter(&held);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    while (!done) {
        if (!progress && clock.elapsed() >= kShowProgressAfterMs) {
            progress =
                std::make_unique<QProgressDialog>(QStringLiteral("Saving the project..."), QString(), 0, 0, parent);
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
