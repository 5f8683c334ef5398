// The window's payment prompt: it registers itself with the test bridge, shows the product over the
// loading box, and each button answers once and closes it.
#include <gtest/gtest.h>

#include <vector>

#include "app/PayConfirmDialog.h"
#include "core/platform/qweqwe.h"
#include "tests/ui/ui_fixture.h"

namespace {

class PayConfirmDialogTest : public ui_test::WidgetTest {
protected:
    void TearDown() override {
        qweqwe::Prompt = nullptr;
        WidgetTest::TearDown();
    }
};

TEST_F(PayConfirmDialogTest, EachButtonAnswersOnceAndCloses) {
    auto* dialog = kept("PayConfirmDialog")->add_component<PayConfirmDialog>();
    step();
    EXPECT_EQ(qweqwe::Prompt, dialog);
    EXPECT_FALSE(dialog->box->active_self());
    struct Case {
        const char* what;
        engine::ui::Button* button;
        bool answer;
    };
    for (const Case c : {Case{"confirm", dialog->mConfirm, true}, Case{"cancel", dialog->mCancel, false}}) {
        std::vector<bool> answers;
        dialog->Ask({"月卡", "30天内每天领取钻石", 3000}, [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(dialog->box->active_self()) << c.what;
        EXPECT_EQ(dialog->mTitle->text(), "月卡") << c.what;
        c.button->on_click().invoke();
        c.button->on_click().invoke();  // a second tap on a closed dialog answers nothing
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.what;
        EXPECT_FALSE(dialog->box->active_self()) << c.what;
    }
    world.destroy(dialog->game_object());
    step();
    EXPECT_EQ(qweqwe::Prompt, nullptr) << "a destroyed dialog is no prompt any more";
}

}  // namespace
