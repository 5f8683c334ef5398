/*
 * Fills, decorates and builds a hero card, and decides what a press and a tap on it do. Growth
 * data enters through the optional overload of SetData, which looks up the hero's record, passes
 * it to the record overload for picture, name, quality and effects, and then works out level, card
 * progress and price. RefreshRedPoint relies on those results, so it runs after them. A press
 * closes open popups and the tap then acts by Types: popup, team swap, detail page or chest
 * choice. Make builds a card whose child order the filling code depends on.
 */
#include "heroes/UIHeroSlot.h"

#include <algorithm>
#include <climits>

#include "core/app/Playerdata.h"
#include "core/data/HeroUpSD.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/single_instance.h"
#include "engine/ui/slider.h"
#include "heroes/UIChangeHero.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UISlotQuality.h"
#include "heroes/UIheromainpage.h"
#include "heroes/SelfSelectAlerts.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

using engine::GameObject;
using engine::Log;

namespace {

constexpr uint32_t kMaxLvl = UIheromainpage::Max_Lvl;
// The level at which a card of type kPreview opens the detail page.
constexpr uint32_t kPreviewLvl = 7;

constexpr engine::ui::Color kQualityBand{0.1f, 0.11f, 0.14f, 0.72f};

// Qualities count from 1 and the effect arrays from 0, so a quality that passes here may be used
// as index quality - 1.
bool quality_ok(int quality) { return quality >= 1 && quality <= UIHeroSlot::kEffects; }

// Shows text on an element through its ModifyLanguage, so that it follows language changes.
void bind_text(engine::ui::Text* text, std::string_view source) {
    if (!text) return;
    if (ModifyLanguage* lg = ModifyLanguage::get(text->game_object())) lg->SetLG(source);
}

// Passes null through, so calls can be nested to walk several levels down without a test at each
// step.
GameObject* child_of(GameObject* object, size_t index) {
    return object && index < object->child_count() ? object->child(index) : nullptr;
}

// Hands the choice to the first self-select chest dialog that is shown; false when none is.
template <typename First, typename... Rest>
bool choose_in_dialog(GameObject* card, int sid) {
    // The order of the template arguments is the order of precedence when more than one dialog is
    // shown.
    if (First* dialog = First::inst; dialog && page::shown(dialog)) {
        dialog->Set_effect(card, sid);
        return true;
    }
    // Ends the recursion at compile time: with no type left in Rest, the call could not be
    // instantiated.
    if constexpr (sizeof...(Rest) > 0) return choose_in_dialog<Rest...>(card, sid);
    return false;
}

void play(void (AudioMgr::*sound)()) {
    if (AudioMgr* audio = AudioMgr::inst) (audio->*sound)();
}

}  // namespace

// ---- data ----

void UIHeroSlot::SetData(const HeroSD::Record& hero) {
    GameObject* self = game_object();
    // Brings back a card that update or a failed lookup had switched off.
    self->set_active(true);
    heroStaticDatas = hero;

    if (engine::ui::Image* icon = heroIcon.get()) {
        icon->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(hero.icon));
        icon->set_enabled(true);
    }
    bind_text(heroName.get(), hero.name);
    if (engine::ui::Text* label = quailtyDirc.get()) {
        bind_text(label, Quality(hero.quality));
        // The quality colours live on the detail page; without that page the label keeps the
        // colour it has.
        if (UIHeroDetail* detail = UIHeroDetail::inst) label->set_color(detail->QualityColor(hero.quality));
    }
    if (engine::ui::Image* slot_type = HeroSlotType.get()) {
        slot_type->game_object()->set_active(true);
        static constexpr const char* kTypeIcons[] = {"HeroSlotType/zhiye_01", "HeroSlotType/zhiye_02",
                                                     "HeroSlotType/zhiye_03"};
        // Type 2 uses index 1, "zhiye_02". Types outside 1 to 3 would index past the array, so
        // they keep the present sprite.
        if (hero.slotType >= 1 && hero.slotType <= 3)
            slot_type->set_sprite(world().service<engine::Resources>().load<engine::Sprite>(kTypeIcons[hero.slotType - 1]));
    }
    if (engine::ui::Image* frame = self->get_component<engine::ui::Image>())
        frame->set_sprite(UISlotQuality::inst ? UISlotQuality::inst->SetQualitySlot(hero.quality) : nullptr);

    // ShowEffects merely switches existing effects on and off, so they have to be made first.
    MakeEffects();
    ShowEffects(hero.quality);
}

void UIHeroSlot::MakeEffects() {
    GameObject* point = mSlotEffectPoint.get();
    // The effects are made once per card, however often its hero changes. A card without an effect
    // point is not marked as done.
    if (mEffectsMade || !point) return;
    mEffectsMade = true;
    const UISlotQuality* shared = UISlotQuality::inst;
    if (!shared) return;
    auto& resources = world().service<engine::Resources>();
    auto make = [&](const std::string& path, bool at_zero) -> GameObject* {
        if (path.empty() || !resources.has_template(path)) return nullptr;
        GameObject* effect = resources.instantiate(path, point);
        if (!effect) return nullptr;
        // Starts switched off, so nothing is visible until ShowEffects picks the one that fits the
        // quality.
        effect->set_active(false);
        if (at_zero) effect->set_local_position({});
        return effect;
    };
    for (size_t i = 0; i < size_t(kEffects); ++i) {
        SlotBg_effect[i] = make(shared->mZslot_effects1[i], false);
        SlotBg2_effect[i] = make(shared->mZslot_effects2[i], true);
    }
}

void UIHeroSlot::ShowEffects(int quality) {
    // Quality 3 selects index 2. An invalid quality gives -1, which matches no index, so the loops
    // turn every effect off.
    const int shown = quality_ok(quality) ? quality - 1 : -1;
    if (NeedSlotEff)
        for (int i = 0; i < kEffects; ++i)
            if (GameObject* e = SlotBg_effect[size_t(i)].get()) e->set_active(i == shown);
    if (!NeedSlotEff2) return;
    for (int i = 0; i < kEffects; ++i) {
        GameObject* e = SlotBg2_effect[size_t(i)].get();
        if (!e) continue;
        if (i != shown) {
            e->set_active(false);
        } else if (NeesllotEff2Invike) {
            // Here the effect is only remembered; Invoke_Eff starts it after the delay. The handle
            // is read again then, so an effect destroyed in between is skipped.
            mCurrentEffct = e;
            invoke("Invoke_Eff", kEffDelay, [this] { Invoke_Eff(); });
        } else {
            e->set_active(true);
        }
    }
}

void UIHeroSlot::SetData(const std::optional<Protocal::hero_pd>& hero) {
    heroGrowupDatas = hero;
    // Must precede RefreshRedPoint, which reads the mBarValue and mGradeUpCoins worked out here.
    UpdateHeroDyncData();
    RefreshRedPoint();
    if (GameObject* tip = mNewTip.get()) tip->set_active(false);
}

void UIHeroSlot::UpdateHeroDyncData() {
    // Without growth data the card keeps its present face, so passing an empty value does not
    // clear it; deleteData does that.
    if (!heroGrowupDatas) return;
    const Protocal::hero_pd hero = *heroGrowupDatas;
    const HeroSD::Record* found = nullptr;
    // The table is keyed by int. A sid above INT_MAX would turn into a different, negative key,
    // and 0 stands for no hero, so neither is looked up.
    if (hero.sid != 0 && hero.sid <= uint32_t(INT_MAX) && HeroSD::inst)
        found = HeroSD::inst->find(static_cast<int>(hero.sid));
    if (!found) {
        Log::error("UIHeroSlot: hero ", hero.sid, " is not in the hero table; card cleared");
        // This also resets heroGrowupDatas, so the RefreshRedPoint that follows in SetData stops
        // at its first test.
        deleteData();
        game_object()->set_active(false);
        return;
    }
    const HeroSD::Record record = *found;
    // Chooses the record overload, which fills the face and does not come back here.
    SetData(record);

    const bool top = hero.lvl >= kMaxLvl;
    if (GameObject* cards = mCards.get()) {
        uint32_t need = 0, coins = 0;
        if (HeroUpSD::inst) HeroUpSD::inst->GetLevelUpConsume(uint32_t(std::max(record.quality, 0)), hero.lvl, need, coins);
        // Capped before the cast, so a price beyond the int range stays a large positive number
        // instead of turning negative.
        mGradeUpCoins = static_cast<int>(std::min<uint32_t>(coins, INT_MAX));
        // A hero without cards that is still at its record's olevel counts as needing one card: it
        // shows "0/1" and an empty bar.
        if (hero.cards == 0 && int64_t(hero.lvl) == int64_t(record.olevel)) need = 1;

        if (GameObject* count = child_of(cards, 1))
            if (auto* text = count->get_component<engine::ui::Text>())
                text->set_text(top ? std::to_string(hero.cards) + "/--"
                                   : std::to_string(hero.cards) + "/" + std::to_string(need));

        // 12 of 20 cards give 0.6. The top level and a need of 0 give a full bar, the latter also
        // avoiding a division by zero. The value is not capped: 30 of 20 is 1.5, which
        // RefreshRedPoint accepts as enough.
        mBarValue = need != 0 && !top ? static_cast<float>(hero.cards) / static_cast<float>(need) : 1.0f;
        GameObject* bar = child_of(cards, 0);
        if (bar)
            if (auto* slider = bar->get_component<engine::ui::Slider>()) slider->set_value(mBarValue);
        // Follows the structure Make builds: child 1 of the bar is the fill area, and its child 0
        // is the fill image.
        if (GameObject* fill = child_of(child_of(bar, 1), 0))
            if (auto* image = fill->get_component<engine::ui::Image>())
                if (const UISlotQuality* shared = UISlotQuality::inst)
                    image->set_sprite(hero.cards >= need || top ? shared->mGreenSprite : shared->mYellowSprite);
    }

    if (engine::ui::Text* lvl = heroLvl.get()) lvl->set_text(Types == kLevelOne ? std::string("Lv.1") : "Lv." + std::to_string(hero.lvl));
}

// Returns whether the hero can be levelled up, which is not the same as the red point being
// visible: an active new tip keeps the point from being switched on, yet the result is still true.
bool UIHeroSlot::RefreshRedPoint() {
    if (!heroGrowupDatas || !mCards) return false;
    const bool can_level = heroGrowupDatas->lvl < kMaxLvl && mBarValue >= 1.0f && mGradeUpCoins < Playerdata::Coins;
    GameObject* red = RedPoint.get();
    if (can_level) {
        GameObject* tip = mNewTip.get();
        if (red && !(tip && tip->active_self())) red->set_active(true);
        return true;
    }
    if (red) red->set_active(false);
    return false;
}

std::string UIHeroSlot::Quality(int num) {
    switch (num) {
        case 1: return LocalLanguage::L("普通卡");
        case 2: return LocalLanguage::L("稀有卡");
        case 3: return LocalLanguage::L("史诗卡");
        case 4: return LocalLanguage::L("传说卡");
        default: return LocalLanguage::L("错误");
    }
}

void UIHeroSlot::deleteData() {
    heroStaticDatas.reset();
    // With the static data gone, update switches the card off on its next run, unless its type is
    // kStays or kRewardStays.
    heroGrowupDatas.reset();
    if (engine::ui::Image* icon = heroIcon.get()) {
        icon->set_sprite(nullptr);
        icon->set_enabled(false);
    }
    for (engine::ui::Text* text : {heroName.get(), heroLvl.get()}) {
        if (!text) continue;
        // The key goes as well as the text, otherwise a language change could write the old name
        // back.
        if (ModifyLanguage* lg = text->game_object()->get_component<ModifyLanguage>()) lg->key.clear();
        text->set_text("");
    }
}

// ---- delayed calls ----

void UIHeroSlot::Invoke_Eff() {
    if (GameObject* e = mCurrentEffct.get()) {
        // Off and on again, so that an effect which is already active starts anew.
        e->set_active(false);
        e->set_active(true);
    }
}

void UIHeroSlot::InvokeSound() { play(&AudioMgr::PlayHeroPlaceSound); }

void UIHeroSlot::InvokeScrollViewSlider() {
    if (UIheromainpage* page = UIheromainpage::instance) page->SetListScrolling(true);
}

// ---- press and tap ----

void UIHeroSlot::start() {
    TouchDownEL* touch = TouchDownEL::get(game_object());
    // The press hides the old popup and the tap opens the new one; opening on the press would mix
    // the two.
    touch->onDown = [this] { OnPress(); };
    touch->onClick = [this] { OnTap(); };
}

void UIHeroSlot::update() {
    if (!heroStaticDatas && Types != kStays && Types != kRewardStays) game_object()->set_active(false);
}

void UIHeroSlot::OnPress() {
    page::hide(UIHeroPopup::inst);
    page::hide(UIHeroPopup2::inst);
    if (UIheromainpage* page = UIheromainpage::instance)
        if (GameObject* crits = page->res_GlobalCrits.get()) crits->set_active(false);
}

// Runs once the swap has gone through. The overlay goes at once, while the sound and the return of
// list scrolling follow after their own delays.
void UIHeroSlot::OnChangeAccepted() {
    page::hide(UIChangeHero::inst);
    invoke("InvokeSound", kPlaceSoundDelay, [this] { InvokeSound(); });
    invoke("InvokeScrollViewSlider", kScrollBackDelay, [this] { InvokeScrollViewSlider(); });
}

void UIHeroSlot::ChangeHero() {
    UIheromainpage* page = UIheromainpage::instance;
    if (!page) return;
    // The callback may come after the card has been destroyed, so it holds a handle and does
    // nothing when that is empty.
    page->ChangeHero(this, [self = engine::Handle<UIHeroSlot>(this)] {
        if (UIHeroSlot* card = self.get()) card->OnChangeAccepted();
    });
}

void UIHeroSlot::XSYD_changehero() { ChangeHero(); }

void UIHeroSlot::OpenDetail(const Protocal::hero_pd& record) {
    UIHeroDetail* detail = UIHeroDetail::inst;
    if (!detail || !heroStaticDatas) return;
    detail->SetData(record, *heroStaticDatas);
    page::show(detail);
    if (GameObject* slot = detail->mtSlot.get())
        if (UIHeroSlot* card = slot->get_component<UIHeroSlot>()) card->SetData(record);
    if (GameObject* down = detail->downPage.get()) down->set_active(false);
    detail->OpenDownPage = false;
}

void UIHeroSlot::OnTap() {
    UIheromainpage* page = UIheromainpage::instance;
    // Taps are ignored on an empty card and while the page is changing heroes, so no second action
    // starts in the middle of a swap.
    if (!heroStaticDatas || (page && page->changing)) return;
    if (GameObject* tip = mNewTip.get(); tip && tip->active_self()) {
        // The tip has to be off before the refresh, because RefreshRedPoint does not switch the
        // red point on while the tip is active.
        tip->set_active(false);
        RefreshRedPoint();
    }
    const int id = heroStaticDatas->id;
    const uint32_t sid = static_cast<uint32_t>(std::max(id, 0));
    // The popup opens mPosYoffset below the card's own position; a negative offset would put it
    // above.
    const engine::Vec3 popup_at = game_object()->position() - engine::Vec3{0, mPosYoffset, 0};
    switch (Types) {
        case kTeam:
        case kNotOwned: {
            UIChangeHero* overlay = UIChangeHero::inst;
            // While the swap overlay is open, a tap on such a card means "swap here" and no popup
            // appears.
            if (page::shown(overlay) && overlay->mCheckSlot) {
                ChangeHero();
                return;
            }
            play(&AudioMgr::PlayHeroInfoSound);
            if (UIHeroPopup* popup = UIHeroPopup::inst) {
                // Show, place, fill, then Angle: Angle measures where the popup's edges are and
                // would correct the wrong place if it ran before set_position.
                page::show(popup);
                popup->game_object()->set_position(popup_at);
                popup->GetOnclickData(Types, this);
                popup->Angle();
            }
            break;
        }
        case kOwned:
            play(&AudioMgr::PlayHeroInfoSound);
            if (UIHeroPopup2* popup = UIHeroPopup2::inst) {
                page::show(popup);
                popup->game_object()->set_position(popup_at);
                popup->GetOnclickData(*heroStaticDatas, Types, this);
                popup->Angle();
            }
            break;
        case kDetail: {
            play(&AudioMgr::PlayUIBtnDownSound);
            // The level and cards come from the page's current heroes; without the page the hero
            // is shown at its base level with no cards.
            const Protocal::hero_pd record{sid, page ? page->FindHeroLvl(sid) : UIheromainpage::BaseLevel(sid),
                                           page ? page->FindHeroCards(sid) : 0};
            OpenDetail(record);
            break;
        }
        case kSelfSelect:
            // The dialogs are tried in this order; when none is shown the tap has no effect.
            choose_in_dialog<buy_active_alert, buy_active_alert_new, Buy_active_alert2, Buy_active_alert3>(game_object(), id);
            break;
        case kPreview:
            play(&AudioMgr::PlayUIBtnDownSound);
            OpenDetail({sid, kPreviewLvl, 1});
            break;
        default: break;
    }
}

// ---- template ----

UIHeroSlot* UIHeroSlot::Make(GameObject* parent, std::string name, engine::Vec2 size, engine::Vec2 pos, int type,
                             float popup_offset) {
    // The card's root is itself an image, because SetData puts the quality frame on it.
    GameObject* o = widgets::image(parent, std::move(name), size, pos)->game_object();
    auto* card = o->add_component<UIHeroSlot>();
    card->Types = type;
    card->mPosYoffset = popup_offset;
    // Top to bottom: the level, the icon, the quality, the name (fitted to its line), the card progress.
    const float side = std::min(size.x * 0.72f, size.y * 0.5f);
    card->heroIcon = widgets::image(o, "icon", {side, side}, {0, size.y * 0.1f});
    card->heroName = kit::label(o, "name", "", {size.x - 8, size.y * 0.13f}, {0, -size.y * 0.31f}, 24, false);
    card->heroLvl = widgets::text(o, "lvl", "", {size.x, size.y * 0.1f}, {0, size.y * 0.42f}, 22);
    // The quality's colours (white, blue, purple, gold) read on a dark band, not on the card's green.
    GameObject* band = widgets::image(o, "qualityBand", {size.x * 0.86f, size.y * 0.1f}, {0, -size.y * 0.2f},
                                      kQualityBand)->game_object();
    card->quailtyDirc = kit::label(band, "quality", "", {size.x - 8, size.y * 0.1f}, {}, 20, false);
    // The order of creation matters from here on: UpdateHeroDyncData takes the bar as child 0 and
    // the count as child 1 of this object, and inside the bar the fill area as child 1.
    GameObject* cards = widgets::rect(o, "cards", {size.x, 30}, {0, -size.y * 0.45f});
    GameObject* bar = widgets::rect(cards, "bar", {size.x, 20});
    bar->add_component<engine::ui::Slider>();
    widgets::rect(bar, "background", {size.x, 20});
    widgets::image(widgets::rect(bar, "fillArea", {size.x, 20}), "fill", {size.x, 20});
    widgets::text(cards, "count", "", {size.x, 30}, {}, 20);
    card->mCards = cards;
    GameObject* red = widgets::image(o, "red", {30, 30}, {size.x * 0.4f, size.y * 0.4f}, {1, 0, 0, 1})->game_object();
    red->set_active(false);
    card->RedPoint = red;
    // An empty parent for the quality effects; MakeEffects puts them in when the first hero record
    // is set.
    card->mSlotEffectPoint = widgets::rect(o, "effects", size);
    return card;
}
