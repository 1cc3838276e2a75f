// The thread the tool's command runs on.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <stdexcept>

#include "cli/CommandThread.h"

namespace {

using vesk::cli::CommandThread;

// On a thread of Qt's pool, where Qt hands no part of a fill or conversion
// to other threads; with a pool thread still free for what the command's
// own threads ask of Qt.
TEST(CommandThread, RunsTheCommandOnAThreadOfQtsPool) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);  // as on a single core
    CommandThread thread;
    bool onPool = false;
    const int result = thread.Run([&] {
        onPool = pool->contains(QThread::currentThread());
        QSemaphore ran;
        pool->start([&] { ran.release(); });  // as Qt would from the command
        return ran.tryAcquire(1, 5000) ? 7 : -1;
    });
    EXPECT_TRUE(onPool);
    EXPECT_EQ(result, 7);
    pool->waitForDone();
}

// A thread that cannot begin (here: every pool thread is busy) leaves the
// command to the caller, never waiting for it for good; once it begins it
// does nothing.
TEST(CommandThread, ACommandThreadThatNeverBeginsLeavesTheCommandToTheCaller) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount() + 1));
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i) pool->start([&] { release.acquire(); });
    int runs = 0;
    bool here = false;
    {
        CommandThread thread;  // queued behind the busy threads
        const int result = thread.Run(
            [&] {
                ++runs;
                here = !pool->contains(QThread::currentThread());
                return 3;
            },
            0.05);
        EXPECT_EQ(result, 3);
        release.release(pool->maxThreadCount());
        EXPECT_TRUE(pool->waitForDone(5000));
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(here);
}

// What the command throws comes out of Run; a thread never given a command
// stops once its CommandThread is gone.
TEST(CommandThread, ErrorsComeOutOfRunAndAnUnusedThreadStops) {
    QThreadPool* pool = QThreadPool::globalInstance();
    {
        CommandThread thread;
        EXPECT_THROW(thread.Run([]() -> int { throw std::runtime_error("no"); }), std::runtime_error);
    }
    { CommandThread unused; }
    EXPECT_TRUE(pool->waitForDone(5000));
}

}  // namespace
