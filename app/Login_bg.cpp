/*
 * Shows the login screen's background with its text and notice buttons, and a separate box for a
 * failed connection that counts down above a quit button. build() makes the widgets once, called
 * by start() or by OpenLoginbgTip(), whichever comes first. The box is no child of the background,
 * so the enable, disable and destroy callbacks keep it in step by hand. update() does its work
 * only while the box is open.
 */
#include "app/Login_bg.h"

#include <algorithm>

#include "app/showNotice.h"
#include "core/platform/channel.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "progression/DjrewardsTip.h"
#include "social/Notice.h"
#include "ui/common/Widgets.h"

void Login_bg::build() {
    // Tip is the mark that everything was built. Widgets whose fields are already set are kept;
    // only the absent ones are made.
    if (Tip) return;
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, kSortOrder);
    if (!root->get_component<engine::ui::RectTransform>()) {
        auto* rect = root->add_component<engine::ui::RectTransform>();
        // Anchored to all four corners with no extra size, the picture fills its parent whatever
        // the screen's shape.
        rect->set_anchors({0, 0}, {1, 1});
        rect->set_size_delta({0, 0});
    }
    // The background picture, which also takes the taps on the login screen.
    if (!root->get_component<engine::ui::Image>()) root->add_component<engine::ui::Image>();
    if (!mTiptext) mTiptext = widgets::text(root, "mTiptext", "点击屏幕进入游戏", {900, 60}, {0, -700}, 36);
    if (!btn_gg) {
        btn_gg = widgets::button(root, "btn_gg", "公告", {160, 100}, {420, 800});
        btn_gg->game_object()->set_active(false);  // the login notice shows it
    }
    if (!shownotice) shownotice = widgets::button(root, "shownotice", "说明", {160, 100}, {420, 680});
    // The tip goes over the busy box, whose panel would take the taps of its quit button: a root object of
    // its own, drawn above it, shown and hidden with the login background.
    Tip = world().create("Login_bg.Tip");
    // As a root object it would not follow the background through a scene load or its destruction;
    // on_destroy() removes it.
    world().keep_across_loads(Tip);
    Tip->add_component<engine::ui::RectTransform>()->set_size_delta({800, 500});
    widgets::ensure_canvas(Tip, kTipSortOrder);
    // The callbacks go through this holder, which is empty before build() and after the box was
    // destroyed, so they can run at either time.
    tip_holder_ = Tip;
    widgets::image(Tip, "bg", {800, 500}, {}, {0, 0, 0, 0.85f});
    widgets::text(Tip, "text", "无法连接服务器，请检查网络后重新进入游戏", {760, 200}, {0, 100}, 36);
    if (!Tip_btn) Tip_btn = widgets::button(Tip, "Tip_btn", "退出游戏", {300, 100}, {0, -150});
    if (!mNumText) mNumText = widgets::text(Tip, "mNumText", "3", {100, 100}, {200, -150}, 48);
    Tip->set_active(false);
}

void Login_bg::start() {
    build();
    btn_gg->on_click().add_listener([] {
        if (Notice::inst) page::show(Notice::inst);
    });
    Tip_btn->on_click().add_listener([w = &world()] { w->service<engine::Platform>().quit(); });
    // Checked once, at the start; the text does not follow the network afterwards.
    if (!world().service<engine::Platform>().internet_reachable())
        ModifyLanguage::get(mTiptext->game_object())->SetLG("当前网络不可用，请检查网络设置");
    img = game_object()->get_component<engine::ui::Image>();
    if (img && channel::inst && channel::channelId == 1) {
        const int bg = channel::inst->cur_config.bgId;
        // bgId counts from 1 and spr from 0, so bgId 2 takes spr[1]. With a shorter list or an
        // empty entry the picture stays as it was.
        if ((bg == 1 || bg == 2) && spr.size() >= size_t(bg) && spr[size_t(bg - 1)]) img->set_sprite(spr[size_t(bg - 1)]);
    }
    shownotice->on_click().add_listener([] {
        engine::Log::info("1");
        if (showNotice::inst) page::show(showNotice::inst);
    });
}

void Login_bg::on_enable() {
    // Coming back to the login screen starts without the box; only OpenLoginbgTip() brings it up.
    if (engine::GameObject* tip = tip_holder_.get()) tip->set_active(false);
}

void Login_bg::on_disable() {
    if (engine::GameObject* tip = tip_holder_.get()) tip->set_active(false);
}

void Login_bg::on_destroy() {
    if (engine::GameObject* tip = tip_holder_.get()) world().destroy(tip);
}

void Login_bg::OpenLoginbgTip() {
    // May be called before start(), when the widgets below do not exist yet.
    build();
    Tip->set_active(true);
    mNumText->game_object()->set_active(true);
    mNumText->set_text("3");
    if (auto* image = Tip_btn->game_object()->get_component<engine::ui::Image>())
        if (DjrewardsTip::inst) image->set_material(DjrewardsTip::inst->mBlackWhite);
    // Time since the opening, in the unit of kCountdown; zeroing it makes a repeated opening count
    // from the start again.
    mins = 0;
    engine::Log::info("login quit tip shown");
}

void Login_bg::update() {
    if (!tip_open()) return;
    // The cast drops the fraction: 2.4 left shows 2, and 0.6 left shows 0. A last frame that
    // overshoots by less than 1 still shows 0, not a negative number.
    if (mins < kCountdown) {
        mins += static_cast<float>(world().clock().delta_time());
        // Counts 3, 2, 1, 0; a frame without game time (time scale 0) keeps the 3 of the opening.
        mNumText->set_text(std::to_string(std::min(3, static_cast<int>(kCountdown - mins))));
    } else {
        // Runs on each frame after the countdown while the box stays open; repeating it changes
        // nothing. Clearing the material undoes the look set at the opening.
        mNumText->game_object()->set_active(false);
        if (auto* image = Tip_btn->game_object()->get_component<engine::ui::Image>()) image->set_material(nullptr);
    }
}
