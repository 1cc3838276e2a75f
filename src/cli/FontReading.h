#pragma once
// The system's font configuration, read on a thread of Qt's pool while Qt
// starts and the command begins; the command waits for it only where it
// first needs fonts (a text, or a picture that may hold text).
#include <memory>

namespace vesk::cli {

class FontReading {
public:
    // Starts reading: fontconfig's FcInit, found among the loaded libraries
    // (safe on any thread, and beside Qt reading it too).
    FontReading();
    // A reading that has not begun never begins; one under way finishes.
    ~FontReading();
    FontReading(const FontReading&) = delete;
    FontReading& operator=(const FontReading&) = delete;

    // Qt is running: once the configuration is read, the reading goes on
    // to fill Qt's font database with it.
    void QtStarted();
    // Returns once the configuration is read (and, after QtStarted, Qt's
    // font database filled), or when the reading has not begun within
    // `patience` seconds (Qt then reads the configuration itself). Any
    // thread may call it, any number of times.
    void Wait(double patience = 3.0) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;  // also held by the reading's task
};

}  // namespace vesk::cli
