#include "cli/CommandThread.h"

#include <sys/resource.h>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace vesk::cli {

struct CommandThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Who runs the command; Nobody once the CommandThread is gone unused.
    enum class Claim { Open, Thread, Caller, Nobody } claim = Claim::Open;
    const std::function<int()>* command = nullptr;  // handed over by Run
    bool done = false;
    int result = 0;
    std::exception_ptr error;  // what the command threw, thrown again by Run

    void Work() {
        std::unique_lock lock(mutex);
        if (claim != Claim::Open) return;  // the caller ran it, or nobody will
        claim = Claim::Thread;
        lock.unlock();
        changed.notify_all();
        lock.lock();
        changed.wait(lock, [this] { return command != nullptr || claim == Claim::Nobody; });
        if (!command) return;
        lock.unlock();
        int value = 0;
        std::exception_ptr thrown;
        try {
            value = (*command)();
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        result = value;
        error = thrown;
        done = true;
        lock.unlock();
        changed.notify_all();
    }
};

CommandThread::CommandThread() : shared_(std::make_shared<Shared>()) {
    QThreadPool* pool = QThreadPool::globalInstance();
    // One thread more than usual: the command holds one for its whole run
    // (and the reading of the font configuration another for its first
    // milliseconds), and what its own threads hand Qt's pool must still
    // find one.
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount() + 1));
    // The stack a main thread gets: its soft limit, from 8 MiB to 1 GiB
    // (256 MiB where there is no limit).
    rlimit stack{};
    rlim_t size = rlim_t(256) << 20;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY) size = stack.rlim_cur;
    pool->setStackSize(uint(std::clamp<rlim_t>(size, rlim_t(8) << 20, rlim_t(1) << 30)));
    pool->start([shared = shared_] { shared->Work(); });
}

CommandThread::~CommandThread() {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (s.command) return;  // Run has waited for it
    s.claim = Shared::Claim::Nobody;
    lock.unlock();
    s.changed.notify_all();
}

int CommandThread::Run(const std::function<int()>& command, double patience) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
    if (!s.changed.wait_until(lock, limit, [&s] { return s.claim != Shared::Claim::Open; })) {
        s.claim = Shared::Claim::Caller;
        lock.unlock();
        // Where no thread can start at all, Qt's pool would never run the
        // parts of a fill it hands out, and the command would wait for them
        // for good.
        try {
            std::thread([] {}).join();
        } catch (const std::system_error& e) {
            throw std::system_error(e.code(), "cannot start a thread");
        }
        return command();
    }
    s.command = &command;
    lock.unlock();
    s.changed.notify_all();
    lock.lock();
    s.changed.wait(lock, [&s] { return s.done; });
    if (s.error) std::rethrow_exception(s.error);
    return s.result;
}

}  // namespace vesk::cli
