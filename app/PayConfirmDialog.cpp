/*
 * Builds the payment prompt hidden and registers it as qweqwe::Prompt. Ask stores the callback and
 * shows the box; every button and the dim end in answer(), which hides the box and reports the
 * choice.
 */
#include "app/PayConfirmDialog.h"

#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

void PayConfirmDialog::awake() {
    engine::SingleInstance<PayConfirmDialog>::awake();
    widgets::ensure_canvas(game_object(), kSortOrder);
    box = widgets::stretch(game_object(), "box");
    // Cancelling is the dim's tap as much as the cancel button's.
    kit::make_popup(box, kSortOrder, [this] { answer(false); });
    kit::Panel panel = kit::panel(box, "panel", " ", {820, 620}, {}, {.close_hides = false, .translate_title = false});
    mTitle = panel.title;
    panel.close->on_click().add_listener([this] { answer(false); });
    mDesc = kit::label(panel.root, "mDesc", "", {720, 200}, {0, 40}, kit::kBodySize, false);
    mConfirm = kit::labelled_button(panel.root, "mConfirm", "确定", {320, 120}, {-180, -200}, kit::Tone::Action, "gift").button;
    mCancel = kit::labelled_button(panel.root, "mCancel", "取消", {320, 120}, {180, -200}, kit::Tone::Info, "back").button;
    mConfirm->on_click().add_listener([this] { answer(true); });
    mCancel->on_click().add_listener([this] { answer(false); });
    box->set_active(false);
    qweqwe::Prompt = this;
}

void PayConfirmDialog::on_destroy() {
    // Clears the pointer only if it is still this dialog, so a prompt registered later stays in
    // place.
    if (qweqwe::Prompt == this) qweqwe::Prompt = nullptr;
}

void PayConfirmDialog::Ask(const qweqwe::PayRequest& request, std::function<void(bool confirmed)> answer) {
    answer_ = std::move(answer);
    mTitle->set_text(LocalLanguage::L(request.productname));
    mDesc->set_text(LocalLanguage::L(request.productdesc));
    box->set_active(true);
}

// The box being active marks an open request: a second tap after the first finds it hidden and
// returns, so a request is answered at most once.
void PayConfirmDialog::answer(bool confirmed) {
    if (!box->active_self()) return;
    box->set_active(false);
    engine::Log::info("pay dialog: ", confirmed ? "confirmed" : "cancelled");
    // The callback is moved out before it runs, so it can call Ask again without its new answer
    // being wiped.
    auto cb = std::move(answer_);
    answer_ = nullptr;
    if (cb) cb(confirmed);
}
