// The co-op daily page: tries left (never wrapping past three played), the buttons' refusals, and the
// reset countdown around midnight.
#include <gtest/gtest.h>

#include <string>

#include "social/PveSecondPage.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Drives one PveSecondPage through Setdata, AdTry and Sweep and compares its counter, label and
// toasts with a table of expected results. The page is built once in SetUp and reused for each
// row, so Setdata has to replace what the row before left. The countdown text is a static function
// of the time, so its test needs no fixture.
class CoopDailyTest : public ui_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        connect();
        coop = kept("PveSecondPage")->add_component<PveSecondPage>();
        page::hide(coop);
        step();
    }
    PveSecondPage* coop = nullptr;
};

TEST_F(CoopDailyTest, TriesAndSweepRules) {
    struct Case {
        const char* what;
        ps_get_list data;
        uint32_t left;
        const char* ad_try;  // the toast, or "" when an ad starts
        const char* sweep;
    } cases[] = {
        {"none played", {40, 400, 0, 2, 0}, 3, "次数已满", ""},
        {"all played, ad tries left", {40, 400, 3, 2, 0}, 0, "", "剩余次数不足"},
        {"more played than three", {40, 400, 5, 0, 0}, 0, "剩余次数不足", "剩余次数不足"},
        {"a record of 29", {29, 290, 1, 2, 0}, 2, "", "条件未达成"},
        {"a record of 30", {30, 300, 1, 2, 0}, 2, "", ""},
    };
    for (const Case& c : cases) {
        coop->Setdata(c.data);
        // Three minus the third field, held at 0: five played give 0, where an unsigned 3 - 5
        // would wrap.
        EXPECT_EQ(coop->counts, c.left) << c.what;
        EXPECT_EQ(coop->mAllCount->text(), "剩余次数：" + std::to_string(c.left)) << c.what;
        // Clears the toast left by the step before, so that an expected "" proves the button
        // showed none.
        MessageAlert::Show("");
        coop->AdTry();
        EXPECT_EQ(MessageAlert::shown(), c.ad_try) << c.what << ": ad try";
        MessageAlert::Show("");
        coop->Sweep();
        EXPECT_EQ(MessageAlert::shown(), c.sweep) << c.what << ": sweep";
    }
}

TEST(CoopDailyTexts, TheResetCountdown) {
    struct Case {
        uint64_t now;
        const char* text;
    } cases[] = {
        {86400ull * 20000 - 30, "刷新时间剩余：0小时0分钟30秒"},
        {86400ull * 20000, "刷新时间剩余：24小时0分钟0秒"},
        {86400ull * 20000 + 3725, "刷新时间剩余：22小时57分钟55秒"},
    };
    // The reset falls on multiples of 86400. Midnight itself reads as a full 24 hours, and 3725 s
    // later 82675 s are left: 22 h 57 min 55 s.
    for (const Case& c : cases) EXPECT_EQ(PveSecondPage::ResetText(c.now), c.text) << c.now;
}

}  // namespace
