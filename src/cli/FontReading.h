#pragma once
// The system's font configuration, read on a thread of Qt's pool while Qt
// starts and the command begins; the command waits for it only where it
// first needs fonts (a text, or a picture that may hold text).
#include <functional>
#include <memory>

namespace vesk::cli {

class FontReading {
public:
    // Starts reading: fontconfig's FcInit, found among the loaded libraries
    // (safe on any thread, and beside Qt reading it too); once Qt has
    // started, Qt's font database is filled from it. A reading that has not
    // begun `patience` seconds from now is given up: waits no longer wait
    // for it, and Qt reads the configuration itself where it needs it.
    explicit FontReading(double patience = 3.0);
    // The same with other steps, for tests: `read` in place of FcInit,
    // `fill` in place of filling Qt's font database.
    FontReading(std::function<void()> read, std::function<void()> fill, double patience);
    // A reading that has not begun never begins. One under way is not
    // waited for: its task holds what it uses.
    ~FontReading();
    FontReading(const FontReading&) = delete;
    FontReading& operator=(const FontReading&) = delete;

    // Qt is running: once the configuration is read, the reading goes on
    // to fill Qt's font database with it.
    void QtStarted();
    // Returns once the configuration is read (and, after QtStarted, Qt's
    // font database filled), or at once when the reading was given up. Any
    // thread may call it, any number of times.
    void Wait() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;  // also held by the reading's task
};

}  // namespace vesk::cli
