/*
 * Builds the list and item-slot widgets that the progression pages share, and applies a claim's
 * gains to the hero collection and the wallet bar. A list is made by scroll_list, filled by its
 * page, and then laid out by stack_rows, which has to run again whenever rows are added, hidden or
 * shown. For a received item, receive_item picks the branch by kind, draws the slot if there is
 * one and credits the gain. The state lives in singletons owned elsewhere, and each is checked for
 * null before use, so a page still works while one of them does not exist.
 */
#include "progression/ProgressWidgets.h"

#include <algorithm>

#include "core/data/HeroSD.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "core/text/ModifyLanguage.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UISlotQuality.h"
#include "heroes/UIheromainpage.h"
#include "progression/DjrewardsTip.h"
#include "progression/RecRewards.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

namespace progress {

using engine::GameObject;
using engine::ui::RectTransform;

// The content hangs from the viewport's top edge by its own top edge. Its anchored y is therefore
// the distance scrolled, 0 at the top and growing downwards, and the sign-in page reads and writes
// its offset that way. The content starts as tall as the viewport, and stack_rows gives it its
// real height.
ScrollList scroll_list(GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
    ScrollList list;
    list.viewport = widgets::rect(parent, std::move(name), size, pos);
    list.viewport->add_component<engine::ui::RectMask>();
    // The viewport's own image takes the drags between rows.
    list.viewport->add_component<engine::ui::Image>()->set_color({1, 1, 1, 0});
    list.scroll = list.viewport->add_component<engine::ui::ScrollRect>();
    list.content = widgets::rect(list.viewport, "content", size);
    auto* rt = list.content->get_component<RectTransform>();
    rt->set_anchors({0.5f, 1}, {0.5f, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_anchored_position({0, 0});
    list.scroll->set_content(rt);
    list.scroll->set_viewport(list.viewport->get_component<RectTransform>());
    list.scroll->set_horizontal(false);
    list.scroll->set_movement_type(engine::ui::MovementType::Clamped);
    return list;
}

void stack_rows(const ScrollList& list, float row_height, float gap) {
    if (!list.content) return;
    auto* rt = list.content->get_component<RectTransform>();
    const float view = list.viewport->get_component<RectTransform>()->size_delta().y;
    size_t shown = 0;
    for (size_t i = 0; i < list.content->child_count(); ++i)
        if (list.content->child(i)->active_self()) ++shown;
    // The height must be known before any row is placed, because rows are positioned from the
    // content's centre. With 30 rows of 220 and a gap of 14 the content is 7020 high, and the
    // first row sits at 3510 - 110 - 7 = 3393, the second at 3159. Half a gap stays above the
    // first row. Few rows in a tall viewport still start at the top, since the viewport's height
    // is the minimum.
    const float height = std::max(view, float(shown) * (row_height + gap));
    rt->set_size_delta({rt->size_delta().x, height});
    float y = height / 2 - row_height / 2 - gap / 2;
    for (size_t i = 0; i < list.content->child_count(); ++i) {
        GameObject* row = list.content->child(i);
        // A hidden row takes no space, which matches the count above; counting it in one loop but
        // not the other would shift the rows.
        if (!row->active_self()) continue;
        if (auto* r = row->get_component<RectTransform>()) r->set_anchored_position({0, y});
        y -= row_height + gap;
    }
}

void scroll_to_top(const ScrollList& list) {
    if (list.scroll) list.scroll->set_vertical_normalized_position(1);
}

// Computes the record without storing it. Call it once per gain and pass the result to merge_hero:
// a second call after the merge would add the gain on top of the new total.
Protocal::hero_pd owned_plus(uint32_t sid, uint32_t gained) {
    const UIheromainpage* heroes = UIheromainpage::instance;
    const uint32_t level = heroes ? std::max(heroes->FindHeroLvl(sid), 1u) : 1;
    const uint32_t owned = heroes ? heroes->FindHeroCards(sid) : 0;
    return {sid, level, owned + gained};
}

void merge_hero(const Protocal::hero_pd& hero) {
    if (UIheromainpage* heroes = UIheromainpage::instance) heroes->RefreshUIHeros({hero});
}

void add_coins(int64_t amount) {
    // Add changes the shown amount by a difference and Set replaces it, so a total from the server
    // must go through set_coins or it would be counted on top of the old one. Without the bar the
    // call does nothing.
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(wallet::Add{amount});
}
void add_keys(int64_t amount) {
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Add{amount});
}
void set_coins(int64_t total) {
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshCoins(wallet::Set{total});
}
void set_keys(int64_t total) {
    if (UIselectbtns* bar = UIselectbtns::inst) bar->RefreshDiamonds(wallet::Set{total});
}

SpriteRef coin_sprite() { return RecRewards::inst ? RecRewards::inst->mCoinSprite : nullptr; }
SpriteRef key_sprite() { return RecRewards::inst ? RecRewards::inst->mKeySprite : nullptr; }
SpriteRef dashi_sprite() { return RecRewards::inst ? RecRewards::inst->mDashi : nullptr; }

SpriteRef picture(GameObject* any, const std::string& path) {
    SpriteRef sprite = any ? any->world().service<engine::Resources>().load<engine::Sprite>(path) : nullptr;
    if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    return sprite;
}

SpriteRef quality_cards(GameObject* any, int quality) {
    static constexpr const char* kPaths[] = {"ui/rewards/cards_q1", "ui/rewards/cards_q2", "ui/rewards/cards_q3",
                                             "ui/rewards/cards_q4"};
    // Qualities are 1-based and the array 0-based: quality 3 reads kPaths[2]. The range check
    // comes first, so 0 or 5 does not index the array.
    return picture(any, quality >= 1 && quality <= 4 ? kPaths[quality - 1] : "ui/rewards/cards");
}

void toast(std::string_view source) { MessageAlert::Show(LocalLanguage::L(source)); }

void grey(engine::ui::Image* image, bool on) {
    if (!image) return;
    // The grey material belongs to DjrewardsTip; until that instance exists, a darker tint stands
    // in for it.
    if (!on) image->set_material(nullptr);
    else if (DjrewardsTip::inst) image->set_material(DjrewardsTip::inst->mBlackWhite);
    else image->set_color({0.55f, 0.55f, 0.55f, 1});
}

ItemSlot item_slot(GameObject* parent, std::string name, engine::Vec2 pos) {
    ItemSlot s;
    s.frame = widgets::image(parent, std::move(name), {200, 260}, pos);
    s.frame->set_sprite(picture(parent, "ui/common/frame"));
    s.root = s.frame->game_object();
    s.icon = widgets::image(s.root, "icon", {120, 120}, {0, 40});
    s.name = kit::label(s.root, "name", "", {190, 44}, {0, -50}, kit::kSmallSize, false);
    s.name->game_object()->add_component<ModifyLanguage>();
    s.name->set_color(kit::palette::kInk);
    s.desc = kit::label(s.root, "desc", "", {190, 36}, {0, -86}, kit::kLeastSize + 4, false);
    s.desc->game_object()->add_component<ModifyLanguage>();
    s.desc->set_color(kit::palette::kSoil);
    s.count = kit::label(s.root, "count", "", {190, 44}, {0, -150}, kit::kBodySize, false);
    s.count->set_color(kit::palette::kCream);
    s.hero = UIHeroSlot::Make(s.root, "hero", {190, 250}, {0, 0}, UIHeroSlot::kStays, 0);
    // The hero card is created after the count, so the count is moved behind it in sibling order
    // to be drawn on top.
    s.count->game_object()->set_as_last_sibling();
    // A slot starts hidden and appears when receive_item or its page shows it.
    s.root->set_active(false);
    return s;
}

void ItemSlot::resource(const SpriteRef& sprite, std::string_view source_name, int64_t amount) const {
    if (UISlotQuality* q = UISlotQuality::inst)
        if (auto f = q->SetQualitySlot(1)) frame->set_sprite(f);
    icon->set_sprite(sprite);
    // The same slot may have held a hero before, and hero_card hides these three parts, so they
    // are switched on again here.
    icon->game_object()->set_active(true);
    name->game_object()->set_active(true);
    desc->game_object()->set_active(true);
    if (ModifyLanguage* lg = ModifyLanguage::get(name->game_object())) lg->SetLG(source_name);
    if (ModifyLanguage* lg = ModifyLanguage::get(desc->game_object())) lg->SetLG("资源卡");
    count->set_text("X" + std::to_string(amount));
    hero->game_object()->set_active(false);
}

void ItemSlot::hero_card(const Protocal::hero_pd& record, int64_t amount) const {
    icon->game_object()->set_active(false);
    name->game_object()->set_active(false);
    desc->game_object()->set_active(false);
    hero->game_object()->set_active(true);
    hero->SetData(std::optional<Protocal::hero_pd>(record));
    count->set_text("X" + std::to_string(amount));
}

void ItemSlot::show(bool on) const {
    if (root) root->set_active(on);
}

bool ItemSlot::shown() const { return root && root->active_self(); }

// The gain is credited with or without a slot; a null slot just skips the drawing.
void receive_item(const ItemSlot* slot, Gain gain, uint32_t count, uint32_t hero_sid) {
    if (slot) slot->show(true);
    switch (gain) {
        case Gain::coins:
            if (slot) slot->resource(coin_sprite(), "金币", count);
            add_coins(count);
            return;
        case Gain::keys:
            if (slot) slot->resource(key_sprite(), "钻石", count);
            add_keys(count);
            return;
        case Gain::master_coins:
            if (slot) slot->resource(dashi_sprite(), "四叶草", count);
            if (Lobby* l = lobby.get()) l->add_master_coins(int(count));
            return;
        case Gain::hero: break;
    }
    // A zero id or one the table lacks falls through to the error below and credits nothing. This
    // check comes before owned_plus so that an unknown hero does not enter the collection.
    if (HeroSD::inst && hero_sid != 0 && HeroSD::inst->find(int(hero_sid))) {
        // The record holds the new total while the slot shows the gain: with 12 cards owned and 5
        // received, 17 is merged and the slot reads X5.
        const Protocal::hero_pd hero = owned_plus(hero_sid, count);
        merge_hero(hero);
        if (slot) slot->hero_card(hero, count);
        return;
    }
    // No such hero: nothing to add, and the plain card picture rather than an empty card.
    engine::Log::error("received items: hero ", hero_sid, " is not in the table");
    if (slot) slot->resource(picture(slot->root, "ui/rewards/cards"), "英雄卡", count);
}

}  // namespace progress
