#pragma once
// The thread the tool's command runs on: one of Qt's global pool, started
// before Qt itself so that it is awake when the command starts.
//
// Qt splits large fills and image conversions into parts for the threads of
// its global pool, unless it is called from one of them. For pictures of a
// banner's size, waking those threads costs more than the parts save, so
// the command runs on a pool thread and Qt draws everything in one piece.
#include <functional>
#include <memory>

namespace vesk::cli {

class CommandThread {
public:
    // Starts the thread, which waits for the command.
    CommandThread();
    // A thread still waiting for a command (Run was never called) stops.
    ~CommandThread();
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;

    // Runs `command` on the thread and returns its result, or throws what
    // it threw. A thread that has not begun within `patience` seconds leaves
    // the command to the caller's own thread (so that it is never lost), and
    // does nothing if it begins later; unless no thread can start at all:
    // then Run throws std::system_error ("cannot start a thread: ...")
    // without running the command. Call it once.
    int Run(const std::function<int()>& command, double patience = 3.0);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;  // also held by the thread's task
};

}  // namespace vesk::cli
