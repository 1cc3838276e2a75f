// The tool's reading of the font configuration beside Qt's start.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <thread>
#include <vector>

#include "cli/FontReading.h"

namespace {

using vesk::cli::FontReading;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Without Qt started, waiting ends once the configuration is read, for
// every thread that waits, as often as it waits.
TEST(FontReading, WaitingEndsOnceTheConfigurationIsRead) {
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    FontReading fonts;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) waiters.emplace_back([&fonts] { fonts.Wait(); });
    for (std::thread& t : waiters) t.join();
    const auto start = Clock::now();
    fonts.Wait();
    EXPECT_LT(SecondsSince(start), 1.0);
}

// A reading that cannot begin (every pool thread is busy) holds nobody up
// beyond the patience given, and later waits go on at once; when a thread
// frees up, the reading never begins.
TEST(FontReading, AReadingThatNeverBeginsHoldsNobodyUp) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(2);
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i) pool->start([&] { release.acquire(); });
    {
        FontReading fonts;  // queued behind the busy threads
        auto start = Clock::now();
        fonts.Wait(0.05);
        EXPECT_LT(SecondsSince(start), 2.0);
        start = Clock::now();
        fonts.Wait(10.0);
        EXPECT_LT(SecondsSince(start), 2.0);
        release.release(pool->maxThreadCount());
        EXPECT_TRUE(pool->waitForDone(5000));
    }
    // Gone before it began: its task, still queued, does nothing.
    pool->setMaxThreadCount(1);
    pool->start([&] { release.acquire(); });
    { FontReading unused; }
    release.release();
    EXPECT_TRUE(pool->waitForDone(5000));
}

}  // namespace
