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

namespace {

void ReadFontConfiguration() {
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
}

void FillFontDatabase() {
    ResolveFamily(std::string());  // fills the database, as a text's first face would
}

}  // namespace

struct FontReading::Shared {
    std::function<void()> read, fill;
    std::chrono::steady_clock::time_point deadline;  // for the reading to begin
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
        Run(read);
        lock.lock();
        stage = Stage::Read;
        changed.notify_all();
        changed.wait(lock, [this] { return qtStarted || abandoned; });
        if (qtStarted) {
            lock.unlock();
            Run(fill);
            lock.lock();
        }
        const bool filled = qtStarted;
        stage = Stage::Done;
        done = true;
        lock.unlock();
        changed.notify_all();
        // What reading the configuration freed goes back to the system before
        // the command reaches its peak (every pool of the heap is trimmed),
        // once nobody waits for the reading any more.
        if (filled) malloc_trim(0);
    }

    // A step that fails (out of memory) leaves its work to Qt, where the
    // command first needs fonts; nothing escapes into the pool's thread.
    static void Run(const std::function<void()>& step) {
        try {
            step();
        } catch (...) {}
    }
};

FontReading::FontReading(double patience) : FontReading(ReadFontConfiguration, FillFontDatabase, patience) {}

FontReading::FontReading(std::function<void()> read, std::function<void()> fill, double patience)
    : shared_(std::make_shared<Shared>()) {
    shared_->read = std::move(read);
    shared_->fill = std::move(fill);
    shared_->deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(patience));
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

void FontReading::Wait() const {
    Shared& s = *shared_;
    if (s.done) return;
    std::unique_lock lock(s.mutex);
    if (!s.changed.wait_until(lock, s.deadline, [&s] { return s.stage != Shared::Stage::Waiting || s.abandoned; })) {
        s.abandoned = true;  // later waits go on at once, and the reading never begins
        lock.unlock();
        s.changed.notify_all();
        return;
    }
    s.changed.wait(lock, [&s] { return s.Settled() || s.abandoned; });
}

}  // namespace vesk::cli
