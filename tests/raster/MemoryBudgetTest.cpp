#include "raster/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vesk {
namespace {

struct MemoryBudgetTest : ::testing::Test {
    std::shared_ptr<MemoryBudget> budget = std::make_shared<MemoryBudget>(100);
    std::shared_ptr<MemoryUser> a = std::make_shared<MemoryUser>(budget, true),
                                b = std::make_shared<MemoryUser>(budget, true);
    MemoryShortfall why;

    // Runs `take` on a thread and returns once it waits for room (or is done
    // without waiting).
    std::thread Waiting(std::function<void()> take) {
        const int before = budget->Waiting();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread t([take = std::move(take), done] {
            take();
            *done = true;
        });
        while (budget->Waiting() == before && !*done) std::this_thread::yield();
        return t;
    }
};

// Holds count against one limit; a user never waits for what it holds
// itself; what a hold lets go of, and what a user holds when it goes, comes
// back.
TEST_F(MemoryBudgetTest, HoldsShareTheLimitAndComeBack) {
    MemoryHold first(a), second(a);
    EXPECT_TRUE(first.Reserve(60, why));
    EXPECT_TRUE(first.Reserve(40, why));  // within what it holds: nothing more taken
    EXPECT_TRUE(second.Reserve(40, why));
    EXPECT_EQ(budget->Used(), 100);
    EXPECT_FALSE(second.Reserve(41, why));
    EXPECT_EQ(why.Wanted, 101);
    EXPECT_EQ(why.Others, 0);
    EXPECT_EQ(why.Limit, 100);
    EXPECT_EQ(second.Bytes(), 40);
    first.Set(10);  // what is held now, smaller
    EXPECT_TRUE(second.Reserve(90, why));
    second.Set(130);  // counted even past the limit
    EXPECT_EQ(budget->Used(), 140);
    EXPECT_FALSE(first.Reserve(11, why));
    { MemoryHold gone = std::move(second); }
    EXPECT_EQ(budget->Used(), 10);
    EXPECT_EQ(a->Held(), 10);
    {
        auto passing = std::make_shared<MemoryUser>(budget);
        MemoryHold scratch(passing);
        ASSERT_TRUE(scratch.Reserve(50, why));
        EXPECT_EQ(budget->Used(), 60);
    }
    EXPECT_EQ(budget->Used(), 10);
}

// A user that does not fit waits while another user that holds memory goes
// on, and gets its room when that one gives it back.
TEST_F(MemoryBudgetTest, AUserWaitsForRoomAnotherGivesBack) {
    MemoryHold first(a), second(b);
    ASSERT_TRUE(first.Reserve(70, why));
    bool granted = false;
    std::thread t = Waiting([&] { granted = second.Reserve(50, why); });
    first.Set(0);
    t.join();
    EXPECT_TRUE(granted);
    EXPECT_EQ(budget->Used(), 50);
    EXPECT_FALSE(b->RefusedBesideOthers());
}

// Nobody waits in a circle: when every other holder waits, the request is
// refused at once (and marked as refused beside others); a request that
// could not fit even alone is refused without waiting and without the mark.
TEST_F(MemoryBudgetTest, NoUserWaitsForAWaiterOrForTheImpossible) {
    MemoryHold first(a), second(b), third(std::make_shared<MemoryUser>(budget));
    ASSERT_TRUE(first.Reserve(60, why));
    ASSERT_TRUE(second.Reserve(30, why));
    EXPECT_FALSE(third.Reserve(20, why));  // a user that may not wait is refused
    EXPECT_EQ(why.Others, 90);
    EXPECT_FALSE(second.Reserve(150, why));  // more than the limit with what it holds
    EXPECT_EQ(why.Others, 0);
    EXPECT_FALSE(b->RefusedBesideOthers());
    bool granted = false;
    std::thread t = Waiting([&] { granted = first.Reserve(90, why); });
    MemoryShortfall mine;
    EXPECT_FALSE(second.Reserve(50, mine));  // the only other holder is waiting
    EXPECT_EQ(mine.Others, 60);
    EXPECT_TRUE(b->RefusedBesideOthers());
    EXPECT_FALSE(a->RefusedBesideOthers());
    second.Set(0);
    t.join();
    EXPECT_TRUE(granted);
    EXPECT_EQ(budget->Used(), 90);
}

TEST(MemoryBudgetSetting, MiBOrTheDefaultOrWhyNot) {
    std::string error;
    const int64_t fallback = DefaultMemoryBudget();
    EXPECT_GT(fallback, 0);
    EXPECT_LE(fallback, kMaxDefaultMemoryBudget);
    EXPECT_EQ(MemoryBudgetFromSetting(nullptr, error), fallback);
    EXPECT_EQ(MemoryBudgetFromSetting("", error), fallback);
    EXPECT_EQ(MemoryBudgetFromSetting("512", error), 512 * kMiB);
    EXPECT_EQ(MemoryBudgetFromSetting("1099511627776", error), (int64_t(1) << 40) * kMiB);
    EXPECT_TRUE(error.empty()) << error;
    for (const char* wrong : {"0", "-5", "12x", " 12", "1.5", "abc", "1099511627777", "99999999999999999999"}) {
        error.clear();
        EXPECT_EQ(MemoryBudgetFromSetting(wrong, error), 0) << wrong;
        EXPECT_NE(error.find("VESK_MEMORY_BUDGET_MB must be a whole number"), std::string::npos) << error;
        EXPECT_NE(error.find(wrong), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vesk
