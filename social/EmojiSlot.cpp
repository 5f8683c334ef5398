/*
 * Fills an emote cell from the emote table and sends the emote when the cell is tapped. Make
 * builds the cell and wires its tap to OnTap; Set stores the id, looks up the record and then
 * shows the icon or places an animated instance under mEmojiPoint. Those instances come from
 * templates that RegisterTemplates derives from the table, and EmojiPulse scales them.
 */
#include "social/EmojiSlot.h"

#include <cmath>
#include <numbers>

#include "core/app/GameMain.h"
#include "core/app/Servers.h"
#include "core/data/EmojiSD.h"
#include "core/protocol/BattleMsg.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"

namespace {

// Null both before the table is loaded and for an id it lacks, so Set treats the two alike.
const EmojiSD_Record* record(int id) { return EmojiSD::inst ? EmojiSD::inst->find(id) : nullptr; }

}  // namespace

bool EmojiSlot::Set(int id, int kind) {
    mEmoji_sid = id;
    const EmojiSD_Record* r = record(id);
    if (!r) return false;
    if (kind == kIcon && mIcon)
        mIcon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(r->icon));
    if (kind == kAnimation) {
        engine::GameObject* at = mEmojiPoint ? mEmojiPoint : game_object();
        // The tables come after the page: the templates are made on first use.
        if (!world().service<engine::Resources>().has_template(r->anipath)) RegisterTemplates(world());
        if (engine::GameObject* made = world().service<engine::Resources>().instantiate(r->anipath, at)) mEmoji = made;
    }
    if (mPrice) mPrice->set_text(std::to_string(r->price));
    return true;
}

void EmojiSlot::OnTap() {
    if (ShowBox || !GameMain::PassClickGate()) return;
    battle_emoji_req req;
    req.emoji_sid = static_cast<uint32_t>(mEmoji_sid);
    Servers::SendMsg(req);
}

void EmojiSlot::DestroyInstances() {
    engine::GameObject* at = mEmojiPoint ? mEmojiPoint : game_object();
    // Counts down from the last child, so the indexes still to visit stay valid even if a child
    // leaves the list as it is destroyed.
    for (size_t i = at->child_count(); i-- > 0;) world().destroy(at->child(i));
    mEmoji = nullptr;
}

EmojiSlot* EmojiSlot::Make(engine::GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
    engine::GameObject* cell = widgets::rect(parent, std::move(name), size, pos);
    auto* slot = cell->add_component<EmojiSlot>();
    slot->mEmojiPoint = widgets::rect(cell, "mEmojiPoint", size);
    TouchDownEL::get(cell)->onClick = [slot] { slot->OnTap(); };
    return slot;
}

void EmojiSlot::RegisterTemplates(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    if (!EmojiSD::inst) return;
    for (const EmojiSD_Record& r : EmojiSD::inst->records) {
        if (r.anipath.empty() || resources.has_template(r.anipath)) continue;
        // The icon path is copied into the closure because the builder runs later, when an
        // instance is made; resources is held by reference and must outlive the template.
        resources.register_template(r.anipath, [icon = r.icon, &resources](engine::GameObject& root) {
            auto* rect = root.get_or_add_component<engine::ui::RectTransform>();
            rect->set_size_delta({120, 120});
            auto* image = root.add_component<engine::ui::Image>();
            image->set_sprite(resources.load<engine::Sprite>(icon));
            image->set_raycast_target(false);
            root.add_component<EmojiPulse>();
        });
    }
}

void EmojiPulse::update() {
    t_ += world().clock().delta_time();
    // The scale swings between 0.88 and 1.12: with a period of 0.8 s it peaks at 0.2 s and is
    // smallest at 0.6 s.
    const float s = 1.0f + 0.12f * float(std::sin(t_ * 2 * std::numbers::pi / kPeriod));
    game_object()->set_local_scale({s, s, 1});
}
