// The tool's reading of the font configuration beside Qt's start.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "cli/FontReading.h"

namespace {

using vesk::cli::FontReading;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A wait on its own thread, and whether it has ended.
struct Waiter {
    explicit Waiter(const FontReading& fonts)
        : thread([this, &fonts] {
              fonts.Wait();
              ended = true;
          }) {}
    ~Waiter() { thread.join(); }
    std::atomic<bool> ended{false};
    std::thread thread;
};

// Long enough for a wait that should go on to have ended if it were wrong.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// Steps that hold until released, counting their runs.
struct Steps {
    QSemaphore readGo, fillGo;
    std::atomic<int> reads{0}, fills{0};
    FontReading Start(double patience = 30.0) {
        const auto read = [this] {
            ++reads;
            readGo.acquire();
        };
        const auto fill = [this] {
            ++fills;
            fillGo.acquire();
        };
        return FontReading(read, fill, patience);
    }
};

// Waits last until the configuration is read; once Qt has started, until
// Qt's font database is filled from it as well.
TEST(FontReading, WaitsLastUntilTheConfigurationIsReadAndTheDatabaseFilled) {
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    Steps steps;
    FontReading fonts = steps.Start();
    {
        Waiter before(fonts), alsoBefore(fonts);
        Pause();
        EXPECT_FALSE(before.ended);
        steps.readGo.release();
    }
    EXPECT_EQ(steps.fills, 0);  // not before Qt has started
    fonts.QtStarted();
    {
        Waiter after(fonts);
        Pause();
        EXPECT_FALSE(after.ended);
        steps.fillGo.release();
    }
    EXPECT_EQ(steps.reads, 1);
    EXPECT_EQ(steps.fills, 1);
    const auto start = Clock::now();
    fonts.Wait();
    EXPECT_LT(SecondsSince(start), 1.0);
}

// The real reading, without Qt: it ends for every thread that waits.
TEST(FontReading, TheSystemsConfigurationIsRead) {
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    FontReading fonts;
    { Waiter a(fonts), b(fonts), c(fonts); }
    fonts.Wait();
}

// A reading that cannot begin (every pool thread is busy) is given up at
// its deadline, counted from its start: every wait ends then, a first wait
// after it at once, and the reading never runs, nor one whose FontReading
// is gone before it began.
TEST(FontReading, AReadingThatCannotBeginIsGivenUpAtItsDeadline) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int usual = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i) pool->start([&] { release.acquire(); });
    Steps steps, late, gone;
    {
        const auto start = Clock::now();
        FontReading fonts = steps.Start(0.2);
        { Waiter a(fonts), b(fonts), c(fonts); }
        EXPECT_GE(SecondsSince(start), 0.15);
        EXPECT_LT(SecondsSince(start), 2.0);

        FontReading waitedForLate = late.Start(0.2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto later = Clock::now();
        waitedForLate.Wait();
        EXPECT_LT(SecondsSince(later), 0.1);

        { FontReading unused = gone.Start(); }
        release.release(pool->maxThreadCount());
        EXPECT_TRUE(pool->waitForDone(5000));
    }
    EXPECT_EQ(steps.reads + late.reads + gone.reads, 0);
    pool->setMaxThreadCount(usual);
}

}  // namespace
