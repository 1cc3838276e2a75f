#pragma once
// The memory a process's pictures may take together. One MemoryBudget is made
// when the program starts and shared by everything that draws: every
// document of the editor, every row of a batch. Each party that draws (a
// renderer: the editor's, one batch row's) is a MemoryUser; what it holds is
// counted in MemoryHolds (a document's pictures, a buffer while it is used).
//
// A user that asks for more than is left is refused. A user that may wait
// (a batch row, on a thread of its own) waits instead while another user
// that holds memory is still going (its memory comes back when it is done);
// when every other holder waits too, or nobody else holds any, it is refused
// as well. So users never wait for each other in a circle, and a user never
// waits for memory it holds itself.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace vesk {

inline constexpr int64_t kMiB = int64_t(1) << 20;
// The budget at most, however much memory the machine has.
inline constexpr int64_t kMaxDefaultMemoryBudget = int64_t(4) << 30;

class MemoryBudget {
public:
    explicit MemoryBudget(int64_t limit) : limit_(limit) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    int64_t Limit() const { return limit_; }
    int64_t Used() const;
    // Users waiting for room now.
    int Waiting() const;

private:
    friend class MemoryUser;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    const int64_t limit_;
    int64_t used_ = 0;
    int running_ = 0;  // users that hold memory and are not waiting
    int waiting_ = 0;
};

// The default budget: the smaller of 4 GiB and half the memory the process
// may use (the machine's, or less where a control group limits it).
int64_t DefaultMemoryBudget();

// The budget `setting` names in MiB (the VESK_MEMORY_BUDGET_MB variable), or
// the default when it is unset or empty. A setting that is not a whole number
// from 1 to 2^40 gives 0 and `error` says why.
int64_t MemoryBudgetFromSetting(const char* setting, std::string& error);

// Why a request was refused: what the user would hold with it, what the
// others hold, and the limit.
struct MemoryShortfall {
    int64_t Wanted = 0, Others = 0, Limit = 0;
};

// One party drawing. Thread-safe; a user's holds may be taken and given back
// on any thread. Only a user that `waits` may wait for others: one that
// shares its thread with another user must not.
class MemoryUser {
public:
    explicit MemoryUser(std::shared_ptr<MemoryBudget> budget, bool waits = false)
        : budget_(std::move(budget)), waits_(waits) {}
    MemoryUser(const MemoryUser&) = delete;
    MemoryUser& operator=(const MemoryUser&) = delete;
    ~MemoryUser();

    // Adds `bytes` to what the user holds, waiting for others as above.
    // False (nothing taken, `why` filled) when they cannot be had.
    bool Take(int64_t bytes, MemoryShortfall& why);
    // Adds `bytes` without asking: memory that is held already.
    void Count(int64_t bytes);
    void Give(int64_t bytes);

    int64_t Held() const;
    const MemoryBudget& Budget() const { return *budget_; }
    // True once a request was refused while other users held memory: alone,
    // it might have been granted.
    bool RefusedBesideOthers() const;

private:
    // Sets held_ and waiting_, keeping the budget's counts; under its mutex.
    void Become(int64_t held, bool waiting);

    std::shared_ptr<MemoryBudget> budget_;
    const bool waits_;
    int64_t held_ = 0;
    bool waiting_ = false;
    bool refusedBesideOthers_ = false;
};

// Bytes one holder has of a user: given back when the hold is let go.
class MemoryHold {
public:
    MemoryHold() = default;
    explicit MemoryHold(std::shared_ptr<MemoryUser> user) : user_(std::move(user)) {}
    MemoryHold(MemoryHold&& other) noexcept;
    MemoryHold& operator=(MemoryHold&& other) noexcept;
    ~MemoryHold() { Set(0); }

    const std::shared_ptr<MemoryUser>& User() const { return user_; }
    int64_t Bytes() const { return bytes_; }
    // Grows the hold to at least `bytes` (MemoryUser::Take); false when it
    // cannot. A hold without a user grows at will.
    bool Reserve(int64_t bytes, MemoryShortfall& why);
    // Makes the hold exactly `bytes`: what its holder has now, counted
    // whether it fits or not.
    void Set(int64_t bytes);

private:
    std::shared_ptr<MemoryUser> user_;
    int64_t bytes_ = 0;
};

}  // namespace vesk
