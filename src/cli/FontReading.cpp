#include "cli/FontReading.h"

#include <dlfcn.h>
#include <malloc.h>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "render/TextFont.h"

namespace vesk::cli {

struct FontReading::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    enum class Stage { Waiting, Reading, Read, Done } stage = Stage::Waiting;
    bool qtStarted = false;
    bool abandoned = false;  // the FontReading is gone, or a wait gave up on it
    std::atomic<bool> done{false};

    bool Settled() const { return stage == Stage::Done || (stage == Stage::Read && !qtStarted); }

    void Work() {
        std::unique_lock lock(mutex);
        if (abandoned) return;
        stage = Stage::Reading;
        lock.unlock();
        changed.notify_all();
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
        lock.lock();
        stage = Stage::Read;
        changed.notify_all();
        changed.wait(lock, [this] { return qtStarted || abandoned; });
        if (qtStarted) {
            lock.unlock();
            try {
                ResolveFamily(std::string());  // fills the database, as a text's first face would
            } catch (...) {
                // out of memory: the command's first text fills it instead
            }
            lock.lock();
        }
        stage = Stage::Done;
        done = true;
        lock.unlock();
        changed.notify_all();
        // What reading the configuration freed goes back to the system: the
        // command's peak memory comes later, and this thread's memory pool
        // is not the command's to reuse.
        malloc_trim(0);
    }
};

FontReading::FontReading() : shared_(std::make_shared<Shared>()) {
    QThreadPool::globalInstance()->start([shared = shared_] { shared->Work(); });
}

FontReading::~FontReading() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
    }
    shared_->changed.notify_all();
}

void FontReading::QtStarted() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->qtStarted = true;
    }
    shared_->changed.notify_all();
}

void FontReading::Wait(double patience) const {
    Shared& s = *shared_;
    if (s.done) return;
    std::unique_lock lock(s.mutex);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
    if (!s.changed.wait_until(lock, limit, [&s] { return s.stage != Shared::Stage::Waiting || s.abandoned; })) {
        s.abandoned = true;  // later calls go on at once, and the reading never begins
        return;
    }
    s.changed.wait(lock, [&s] { return s.Settled() || s.abandoned; });
}

}  // namespace vesk::cli
