// The test bridge's payment prompt in a window: a plain panel naming the product, with a confirm and a
// cancel button. No money is taken either way: confirm ends the payment as paid, cancel as cancelled.
// It sits above the loading box that the purchase flow shows during a payment: a kit panel titled by the
// product, its description, confirm and cancel (the close X and a tap beside the panel cancel too).
#pragma once

#include <functional>

#include "core/platform/qweqwe.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

class PayConfirmDialog : public engine::SingleInstance<PayConfirmDialog>, public qweqwe::PayPrompt {
public:
    static constexpr int kSortOrder = 110;  // above the tips box

    engine::GameObject* box = nullptr;
    engine::ui::Text* mTitle = nullptr;
    engine::ui::Text* mDesc = nullptr;
    engine::ui::Button* mConfirm = nullptr;
    engine::ui::Button* mCancel = nullptr;

    // Shows the product; a second request replaces the first, which is never answered.
    void Ask(const qweqwe::PayRequest& request, std::function<void(bool confirmed)> answer) override;

protected:
    void awake() override;
    void on_destroy() override;

private:
    void answer(bool confirmed);

    std::function<void(bool)> answer_;
};
