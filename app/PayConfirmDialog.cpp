#include "app/PayConfirmDialog.h"

#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "ui/common/Widgets.h"

void PayConfirmDialog::awake() {
    engine::SingleInstance<PayConfirmDialog>::awake();
    widgets::ensure_canvas(game_object(), kSortOrder);
    box = widgets::stretch(game_object(), "box");
    box->add_component<engine::ui::Image>()->set_color({0, 0, 0, 0.5f});
    engine::GameObject* panel = widgets::image(box, "panel", {760, 480}, {}, {0.96f, 0.92f, 0.80f, 1})->game_object();
    mTitle = widgets::text(panel, "mTitle", "", {700, 80}, {0, 150}, 44);
    mDesc = widgets::text(panel, "mDesc", "", {700, 160}, {0, 20});
    mConfirm = widgets::button(panel, "mConfirm", "确定", {260, 90}, {-170, -170});
    mCancel = widgets::button(panel, "mCancel", "取消", {260, 90}, {170, -170});
    mConfirm->on_click().add_listener([this] { answer(true); });
    mCancel->on_click().add_listener([this] { answer(false); });
    box->set_active(false);
    qweqwe::Prompt = this;
}

void PayConfirmDialog::on_destroy() {
    if (qweqwe::Prompt == this) qweqwe::Prompt = nullptr;
}

void PayConfirmDialog::Ask(const qweqwe::PayRequest& request, std::function<void(bool confirmed)> answer) {
    answer_ = std::move(answer);
    mTitle->set_text(LocalLanguage::L(request.productname));
    mDesc->set_text(LocalLanguage::L(request.productdesc));
    box->set_active(true);
}

void PayConfirmDialog::answer(bool confirmed) {
    box->set_active(false);
    engine::Log::info("pay dialog: ", confirmed ? "confirmed" : "cancelled");
    auto cb = std::move(answer_);
    answer_ = nullptr;
    if (cb) cb(confirmed);
}
