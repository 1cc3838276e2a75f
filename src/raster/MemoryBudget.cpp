/*
 * Every change to a user's held bytes or waiting state goes through Become under the budget's
 * mutex, which keeps used_, running_ and waiting_ consistent and wakes waiters when room frees or
 * a holder stops running. Take loops on the condition variable, re-deciding each wake-up whether
 * to grant, refuse or keep waiting. MemoryHold forwards its growth and shrinkage to its user. The
 * default budget comes from sysconf and the cgroup memory limit.
 */
#include "raster/MemoryBudget.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <utility>

namespace vesk {

namespace {

// 2^40 MiB times kMiB is 2^60 bytes, within int64.
constexpr int64_t kMaxSettingMiB = int64_t(1) << 40;

// The memory the process may use: the machine's, or its control group's
// limit where that is smaller.
int64_t UsableMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // When sysconf fails, the assumed memory is twice the maximum default, so the default budget
    // becomes that maximum.
    int64_t usable = pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 2 * kMaxDefaultMemoryBudget;
    std::ifstream group("/sys/fs/cgroup/memory.max");
    int64_t limit = 0;
    if (group >> limit && limit > 0) usable = std::min(usable, limit);  // "max" reads as no number
    return usable;
}

}  // namespace

int64_t MemoryBudget::Used() const {
    std::lock_guard lock(mutex_);
    return used_;
}

int MemoryBudget::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

int64_t DefaultMemoryBudget() { return std::min(kMaxDefaultMemoryBudget, UsableMemory() / 2); }

int64_t MemoryBudgetFromSetting(const char* setting, std::string& error) {
    if (!setting || !*setting) return DefaultMemoryBudget();
    const char* end = setting + std::strlen(setting);
    int64_t mib = 0;
    const auto [stop, fault] = std::from_chars(setting, end, mib);
    // Rejects trailing text such as "12x", zero, negatives and values from_chars cannot hold.
    if (fault != std::errc() || stop != end || mib < 1 || mib > kMaxSettingMiB) {
        error = "VESK_MEMORY_BUDGET_MB must be a whole number of MiB from 1 to " + std::to_string(kMaxSettingMiB) +
                ", not \"" + setting + "\"";
        return 0;
    }
    return mib * kMiB;
}

MemoryUser::~MemoryUser() {
    // Gives everything back and leaves the waiting count, so waiters re-check.
    std::lock_guard lock(budget_->mutex_);
    Become(0, false);
}

void MemoryUser::Become(int64_t held, bool waiting) {
    MemoryBudget& b = *budget_;
    // A user is running only while it holds bytes and is not waiting.
    const bool wasGoing = held_ > 0 && !waiting_, going = held > 0 && !waiting;
    // Starting to wait counts as freeing, since others may now find nobody running.
    const bool freed = held < held_ || (wasGoing && !going);
    b.used_ += held - held_;
    b.running_ += int(going) - int(wasGoing);
    b.waiting_ += int(waiting) - int(waiting_);
    held_ = held;
    waiting_ = waiting;
    // Waiters look again: room may be free, or nobody left to wait for.
    if (freed) b.changed_.notify_all();
}

bool MemoryUser::Take(int64_t bytes, MemoryShortfall& why) {
    if (bytes <= 0) return true;
    MemoryBudget& b = *budget_;
    std::unique_lock lock(b.mutex_);
    for (;;) {
        if (bytes <= b.limit_ - b.used_) {
            Become(held_ + bytes, false);
            return true;
        }
        const int64_t others = b.used_ - held_;
        const bool fitsAlone = bytes <= b.limit_ - held_;
        // running_ includes this user when it is itself running. With running_ = 1 and this user
        // running, nobody else is going.
        const bool othersGoing = b.running_ > (held_ > 0 && !waiting_ ? 1 : 0);
        // Refuses without waiting when waiting is not allowed, the request exceeds the limit even
        // alone, no one else holds memory, or no other holder runs.
        if (!waits_ || !fitsAlone || others <= 0 || !othersGoing) {
            // Leaves the waiting state before returning, keeping the budget's waiting count right.
            if (waiting_) Become(held_, false);
            if (fitsAlone && others > 0) refusedBesideOthers_ = true;
            // Others count in the answer only where, without them, it might have fitted.
            why = MemoryShortfall{held_ + bytes, fitsAlone ? others : 0, b.limit_};
            return false;
        }
        // Spurious wake-ups only repeat the checks above.
        if (!waiting_) Become(held_, true);
        b.changed_.wait(lock);
    }
}

void MemoryUser::Count(int64_t bytes) {
    if (bytes <= 0) return;
    std::lock_guard lock(budget_->mutex_);
    // Counts without checking the limit, so used_ can exceed it.
    Become(held_ + bytes, waiting_);
}

void MemoryUser::Give(int64_t bytes) {
    if (bytes <= 0) return;
    std::lock_guard lock(budget_->mutex_);
    // Giving back more than is held stops at zero.
    Become(std::max<int64_t>(0, held_ - bytes), waiting_);
}

int64_t MemoryUser::Held() const {
    std::lock_guard lock(budget_->mutex_);
    return held_;
}

bool MemoryUser::RefusedBesideOthers() const {
    std::lock_guard lock(budget_->mutex_);
    return refusedBesideOthers_;
}

MemoryHold::MemoryHold(MemoryHold&& other) noexcept
    : user_(std::move(other.user_)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryHold& MemoryHold::operator=(MemoryHold&& other) noexcept {
    if (this != &other) {
        // Returns this hold's bytes to its old user before taking over the other's.
        Set(0);
        user_ = std::move(other.user_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

bool MemoryHold::Reserve(int64_t bytes, MemoryShortfall& why) {
    // Reserve only grows; a smaller request succeeds without change.
    if (bytes <= bytes_) return true;
    if (user_ && !user_->Take(bytes - bytes_, why)) return false;
    bytes_ = bytes;
    return true;
}

void MemoryHold::Set(int64_t bytes) {
    bytes = std::max<int64_t>(bytes, 0);
    if (user_) {
        if (bytes > bytes_)
            user_->Count(bytes - bytes_);
        else
            user_->Give(bytes_ - bytes);
    }
    bytes_ = bytes;
}

}  // namespace vesk
