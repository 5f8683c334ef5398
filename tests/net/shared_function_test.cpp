// The handler wrapper: copies share one callable, which lives until the last copy and any open
// deferral are gone, and emptiness follows what it was made from.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "core/net/SharedFunction.h"

namespace {

using Fn = net::SharedFunction<int(int)>;

// Counts its live copies: the callable's own lifetime shows in `alive`.
struct Counted {
    std::shared_ptr<int> alive;
    int add = 0;
    int operator()(int x) const { return x + add; }
};

int twice(int x) { return 2 * x; }

TEST(SharedFunction, EmptinessFollowsWhatItWasMadeFrom) {
    int (*null_fn)(int) = nullptr;
    const std::function<int(int)> empty_std;
    const std::function<int(int)> full_std = twice;
    const struct {
        const char* what;
        Fn fn;
        bool full;
    } cases[] = {
        {"default", Fn(), false},
        {"nullptr", Fn(nullptr), false},
        {"null function pointer", Fn(null_fn), false},
        {"empty std::function", Fn(empty_std), false},
        {"function", Fn(twice), true},
        {"std::function", Fn(full_std), true},
        {"lambda", Fn([](int x) { return x; }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bool(c.fn), c.full);
        EXPECT_EQ(c.fn == nullptr, !c.full);
        EXPECT_EQ(c.fn.serial() != 0, c.full);
        if (!c.full) {
            EXPECT_THROW(c.fn(1), std::bad_function_call);
        }
    }
    EXPECT_EQ(Fn(full_std)(4), 8);
}

TEST(SharedFunction, CopiesShareOneCallableThatLivesUntilTheLastGoes) {
    auto alive = std::make_shared<int>(0);
    Fn a = Counted{alive, 3};
    EXPECT_EQ(alive.use_count(), 2);
    Fn b = a;
    Fn c;
    c = b;
    EXPECT_EQ(alive.use_count(), 2);  // no copy of the callable
    EXPECT_EQ(a.serial(), c.serial());
    EXPECT_NE(a.serial(), Fn(Counted{alive, 3}).serial());
    EXPECT_EQ(c(1), 4);
    Fn moved = std::move(a);
    EXPECT_FALSE(a);
    a = nullptr;
    b = nullptr;
    c = Fn(twice);
    EXPECT_EQ(alive.use_count(), 2);
    moved = nullptr;
    EXPECT_EQ(alive.use_count(), 1);
}

// A callable that empties the very wrapper it was called through, then looks at its own state.
TEST(SharedFunction, ACallableThatLetsGoOfItsWrapperRunsToItsEnd) {
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "call_deferred" : "call");
        auto alive = std::make_shared<int>(0);
        std::weak_ptr<int> watch = alive;
        Fn slot;
        slot = [&slot, alive = std::move(alive), watch](int x) {
            slot = nullptr;
            return watch.expired() ? -1 : x + *alive + 1;  // still here
        };
        if (deferred) {
            {
                const Fn::Deferral outer;
                {
                    const Fn::Deferral inner;
                    EXPECT_EQ(slot.call_deferred(5), 6);
                }
                EXPECT_FALSE(watch.expired());  // kept until the outermost deferral closes
            }
        } else {
            EXPECT_EQ(slot(5), 6);
        }
        EXPECT_FALSE(slot);
        EXPECT_TRUE(watch.expired());
    }
}

// A deferred callable whose destruction lets go of another: that one goes at once.
TEST(SharedFunction, ClosingTheDeferralDestroysWhatTheDestroyedOnesHeld) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    Fn inner = Counted{std::move(alive), 0};
    Fn outer = [held = inner](int x) { return held(x); };
    {
        const Fn::Deferral deferral;
        inner = nullptr;
        outer = nullptr;
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

}  // namespace
