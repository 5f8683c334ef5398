/*
 * Builds and fills the widgets of a self-select chest dialog, whose state lives in the View the
 * dialog owns. Build must run first: it creates the widgets and hooks up the two callbacks, and
 * Fill does nothing on a View without a panel. Each Fill throws away the cards and the chest
 * picture of the last one, then lays out new cards from the ids Heroes picks in the hero table.
 * The choice itself is not kept here; the dialog records it and moves the mark.
 */
#include "heroes/SelfSelectAlerts.h"

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/Widgets.h"

namespace self_select {

namespace {

constexpr int kColumns = 5;
constexpr engine::Vec2 kCard{160, 200};
constexpr float kGap = 12;

// Gathers the children first and destroys them afterwards, so the index loop does not walk a list
// that is changing under it.
void clear_children(engine::GameObject* parent) {
    if (!parent) return;
    std::vector<engine::GameObject*> old;
    for (size_t i = 0; i < parent->child_count(); ++i) old.push_back(parent->child(i));
    for (engine::GameObject* o : old) o->world().destroy(o);
}

}  // namespace

View Build(engine::GameObject* root, std::function<void()> open, std::function<void()> close) {
    View v;
    v.popup = kit::make_popup(root, 60);
    v.panel = kit::panel(root, "panel", "自选宝箱", {980, 1380}, {}, {.close_hides = false});
    v.panel.close->on_click().add_listener(std::move(close));
    engine::GameObject* c = v.panel.content;
    v.mModle = widgets::rect(c, "mModle", {150, 150}, {0, 525});
    v.pre_pos = widgets::rect(c, "pre_pos", {kColumns * (kCard.x + kGap), 860}, {0, -20});
    v.effect = widgets::image(c, "effect", {kCard.x + 16, kCard.y + 16}, {}, {1.0f, 0.81f, 0.24f, 0.55f})->game_object();
    // The mark lies over the chosen card and would otherwise take the taps meant for it.
    v.effect->get_component<engine::ui::Image>()->set_raycast_target(false);
    v.effect->set_active(false);
    v.btn_open = kit::labelled_button(c, "btn_open", "打开", {360, 110}, {0, -540}, kit::Tone::Reward, "chest");
    v.btn_open.button->on_click().add_listener(std::move(open));
    return v;
}

std::vector<int> Heroes(int type) {
    std::vector<int> out;
    if (!HeroSD::inst) return out;
    for (const auto& r : HeroSD::inst->records)
        if ((type == 1 ? r.superSelect : r.select) == 1) out.push_back(r.id);
    return out;
}

void Fill(View& v, int type, int boxid, bool rec) {
    if (!v.panel.root) return;
    ModifyLanguage::get(v.btn_open.label->game_object())->SetLG(rec ? "已领取" : "打开");
    clear_children(v.pre_pos);
    if (v.modle) {
        v.modle->world().destroy(v.modle);
        v.modle = nullptr;
    }
    // A negative boxid is caught before the cast, which would turn it into a huge unsigned id.
    const auto pool = tbox_h::inst && boxid >= 0 ? tbox_h::inst->findByBoxId(uint32_t(boxid))
                                                 : std::vector<const tbox_h::Record*>{};
    if (pool.empty()) {
        engine::Log::info("self-select chest: no pool row for box ", boxid, ", no model");
    } else {
        engine::ui::Image* picture = widgets::image(v.mModle, "modle", {150, 150});
        picture->set_sprite(v.mModle->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path("chest")));
        picture->set_raycast_target(false);
        v.modle = picture->game_object();
    }
    ModifyLanguage::get(v.panel.title->game_object())->SetLG(type == 1 ? "超级自选宝箱" : "自选宝箱");
    const std::vector<int> heroes = Heroes(type);
    // Rounds up: 7 heroes give (7 + 4) / 5 = 2 rows.
    const int rows = (int(heroes.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < heroes.size(); ++i) {
        const HeroSD::Record* r = HeroSD::inst->find(heroes[i]);
        if (!r) continue;
        const int col = int(i) % kColumns, row = int(i) / kColumns;
        // Centres the grid on pre_pos: column 0 sits at -2 * 172 = -344; with two rows, row 0 sits
        // at 0.5 * 212 = 106 and row 1 at -106.
        const engine::Vec2 pos{(float(col) - (kColumns - 1) / 2.0f) * (kCard.x + kGap),
                               (float(rows - 1) / 2.0f - float(row)) * (kCard.y + kGap)};
        UIHeroSlot* card = UIHeroSlot::Make(v.pre_pos, "hero" + std::to_string(r->id), kCard, pos, UIHeroSlot::kSelfSelect, 0);
        card->SetData(*r);
    }
    v.effect->set_active(false);
}

void NoChoice() { MessageAlert::Show(LocalLanguage::L("请选择一个英雄")); }

}  // namespace self_select
