#include "editor/SaveProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace vesk {

namespace {
constexpr int kShowProgressAfterMs = 300;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture: return true;
    default: return false;
    }
}

// Stands between the user and the editor while a save runs: input is
// refused, not held back (so none of it is left over for whatever the save
// shows when it ends), and a request to close the window is dropped (the
// user can close it again once the save is done). Everything else, paints
// and exposes among it, is handled as usual.
class InputRefused : public QObject {
public:
    explicit InputRefused(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputRefused() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == window_) {
            event->ignore();
            return true;
        }
        return IsUserInput(event->type());
    }

private:
    QWidget* window_;
};
}  // namespace

void RunSaveKeepingWindowPainted(QWidget* parent, const std::function<void()>& work) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued: it ends the loop even when the work is done before the loop runs.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        work();  // no thread to be had: the window waits
        return;
    }
    {
        const InputRefused refused(parent ? parent->window() : nullptr);
        std::unique_ptr<QProgressDialog> progress;
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [&] {
            progress =
                std::make_unique<QProgressDialog>(QStringLiteral("Saving the project..."), QString(), 0, 0, parent);
            progress->setWindowTitle(QStringLiteral("Save Project"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
            progress->show();
        });
        later.start(kShowProgressAfterMs);
        loop.exec();
    }  // the progress and the refusal end here, before anything the caller shows
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace vesk
