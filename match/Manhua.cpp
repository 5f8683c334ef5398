/*
 * Builds a page of four pictures and a tip in awake, both hidden, and waits for Play. Play shows
 * the page, restarts the clip time and sets a timer; update then reveals the pictures from that
 * time, and the timer's StartTip shows the tip and lets the ground catch taps. The mEnd flag links
 * the last two steps: OnTap ignores taps until StartTip has set it, then destroys the whole
 * object.
 */
#include "match/Manhua.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace {

// Each panel's plant and where the panel sits (a two-by-two page).
constexpr const char* kPlants[Manhua::kPanels] = {"ui/hero/jinkui", "ui/hero/bohe", "ui/hero/jingjicong",
                                                  "ui/hero/huoyanjiao"};
// Centres are 510 apart across and 680 down, so the 480 by 640 frames leave gaps of 30 and 40.
constexpr engine::Vec2 kPlaces[Manhua::kPanels] = {{-255, 420}, {255, 420}, {-255, -260}, {255, -260}};

}  // namespace

void Manhua::awake() {
    engine::SingleInstance<Manhua>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, kSortOrder);
    auto& resources = world().service<engine::Resources>();
    // Child 0: the page of panels on a dark ground; child 1: the closing tip.
    strip_ = widgets::stretch(root, "strip");
    auto* ground = strip_->add_component<engine::ui::Image>();
    ground->set_color({0.08f, 0.09f, 0.12f, 0.94f});
    for (int i = 0; i < kPanels; ++i) {
        engine::ui::Image* frame = widgets::image(strip_, "panel" + std::to_string(i), {480, 640}, kPlaces[i]);
        frame->set_sprite(resources.load<engine::Sprite>(kit::pictures::kRow));
        engine::ui::Image* plant = widgets::image(frame->game_object(), "plant", {340, 340}, {0, 40});
        plant->set_sprite(resources.load<engine::Sprite>(kPlants[i]));
        plant->set_preserve_aspect(true);
        panels_[i] = frame->game_object();
    }
    tip_ = widgets::stretch(root, "tip");
    engine::ui::Text* text = kit::label(tip_, "text", "点击屏幕继续", {900, 90}, {0, -820}, kit::kBodySize);
    text->set_color(kit::palette::kGold);
    // Has to run after the widgets above are built, because a graphic added later would keep its
    // own raycast setting. StartTip turns the ground back on, and the ground shares its object
    // with the tap listener set below.
    for (auto* g : root->get_components_in_children<engine::ui::Graphic>(true)) g->set_raycast_target(false);
    TouchDownEL::get(strip_)->onClick = [this] { OnTap(); };
    strip_->set_active(false);
    tip_->set_active(false);
}

// Panel i shows once clip_time reaches (19.5 - 3) * i / 4 seconds: 0, 4.125, 8.25 and 12.375. The
// full page then stands for about seven seconds before the tip.
void Manhua::update() {
    if (clip.empty() || !strip_->active_self()) return;
    clip_time += world().clock().delta_time();
    // The panels come one after the other over the first part of the clip.
    for (int i = 0; i < kPanels; ++i) panels_[i]->set_active(clip_time >= (kTipDelay - 3) * i / kPanels);
}

// The null test covers the time before awake has built the page.
bool Manhua::showing() const { return strip_ && strip_->active_in_hierarchy(); }

void Manhua::Login(const Protocal::login::res& answer) {
    if (answer.novice_guild == 1) world().destroy(game_object());
}

void Manhua::Play() {
    ++played;
    clip = "manhua";
    clip_time = 0;
    strip_->set_active(true);
    // A repeated play would otherwise start with panels left on; the first is shown at once
    // instead of at the next update.
    for (engine::GameObject* p : panels_) p->set_active(false);
    panels_[0]->set_active(true);
    invoke("StartTip", kTipDelay, [this] { StartTip(); });
    engine::Log::info("Manhua: play manhua");
}

void Manhua::StartTip() {
    mEnd = true;
    tip_->set_active(true);
    // From now on the comic takes the taps: one closes it.
    if (auto* ground = strip_->get_component<engine::ui::Image>()) ground->set_raycast_target(true);
    engine::Log::info("Manhua: closing tip");
}

void Manhua::OnTap() {
    if (!mEnd) return;
    engine::Log::info("Manhua: closed");
    world().destroy(game_object());
}
