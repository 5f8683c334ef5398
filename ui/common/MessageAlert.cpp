/*
 * Shows one toast at a time by switching a single object off and on, which makes ToastAnim run its
 * sequence from the start. The sequence ends by deactivating the object, so the active state also
 * tells whether a toast is up.
 */
#include "ui/common/MessageAlert.h"

#include "engine/log.h"
#include "engine/world.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

std::string MessageAlert::last_;

namespace {
constexpr int kToastSortOrder = 110;  // over the tips box
}

void ToastAnim::set_alpha(float alpha) {
    if (background) background->set_alpha(alpha);
    if (label) label->set_alpha(alpha);
}

void ToastAnim::on_enable() {
    // A run that was cut short must not go on beside the new one. Scale and alpha are then reset,
    // because the last run may have left the toast faded out.
    show_.kill();
    engine::GameObject* object = game_object();
    object->set_local_scale({0.6f, 0.6f, 1});
    set_alpha(1);
    auto& tweens = world().service<engine::Tweens>();
    show_ = tweens.sequence(this);
    // The pop takes 0.15 s, the stay 1.5 s and the fade 0.35 s, so the toast hides itself after 2
    // s.
    show_.append(engine::scale_to(object, 1.0f, kPopSeconds))
        .append_interval(kStaySeconds)
        .append(tweens.to(this, [] { return 1.0f; }, [this](float a) { set_alpha(a); }, 0.0f, kFadeSeconds)
                    .set_ease(engine::Ease::Linear))
        .append_callback([object] { object->set_active(false); });
    // Shown in real time: a paused game does not keep a toast up.
    show_.set_unscaled(true);
}

void ToastAnim::on_disable() { show_.kill(); }

void MessageAlert::awake() {
    engine::SingleInstance<MessageAlert>::awake();
    widgets::ensure_canvas(game_object(), kToastSortOrder);
    // The band sits below the middle of the screen, under every panel's title.
    kit::ToastBand band = kit::toast_band(game_object(), "toast");
    engine::ui::Image* bg = band.band;
    toast = band.root;
    showTipsText = band.text;
    showTipsText->game_object()->set_name("showTipsText");
    auto* anim = toast->add_component<ToastAnim>();
    anim->background = bg;
    anim->label = showTipsText;
    toast->set_active(false);
}

void MessageAlert::Show(std::string_view text) {
    // The text is stored before the checks, so shown can still report it when there is no live
    // toast.
    last_ = std::string(text);
    engine::Log::info("toast: ", text);
    MessageAlert* alert = inst;
    if (!alert || !alert->alive() || !alert->toast || !alert->toast->alive()) return;
    // Activating an object that is already active would not run on_enable, so it is switched off
    // first.
    alert->toast->set_active(false);
    alert->toast->set_active(true);
    alert->showTipsText->set_text(last_);
}

std::string MessageAlert::shown() {
    MessageAlert* alert = inst;
    if (!alert || !alert->alive() || !alert->toast || !alert->toast->alive()) return last_;
    return alert->toast->active_in_hierarchy() ? alert->showTipsText->text() : std::string();
}
