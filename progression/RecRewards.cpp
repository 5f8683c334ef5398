/*
 * Shows one received reward at a time in a popup, either a hero card or a resource picture with
 * name and count. Each way in shows the page, stores the content in members and then calls Draw,
 * which copies them to the views built in awake. The hero overloads differ: the one taking a full
 * record just displays it, while the one taking an id and a number of cards also updates the hero
 * collection. OnOk closes the popup and runs at most one waiting callback, which lets callers
 * chain several popups.
 */
#include "progression/RecRewards.h"

#include "core/data/Ctt.h"
#include "core/data/HeroSD.h"
#include "core/text/LocalLanguage.h"
#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

namespace {

void card_sound() {
    if (AudioMgr* audio = AudioMgr::inst) audio->GetCardsSound();
}

RecRewards::SpriteRef icon(engine::World& w, const std::string& path) {
    auto sprite = w.service<engine::Resources>().load<engine::Sprite>(path);
    // A named placeholder replaces a picture that fails to load, so the shared icons handed to
    // other pages are not null.
    return sprite ? sprite : std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
}

}  // namespace

void RecRewards::awake() {
    engine::SingleInstance<RecRewards>::awake();
    widgets::ensure_canvas(game_object(), 80);
    mBtn = widgets::button(game_object(), "mBtn", "确定", {300, 110}, {0, -300});
    mBtn->on_click().add_listener([this] { OnOk(); });
    engine::GameObject* card = widgets::rect(game_object(), "Heroslot", {200, 260}, {0, 250});
    Heroslot = card->add_component<UIHeroSlot>();
    heroType = widgets::rect(card, "heroType", {60, 60}, {-70, 100});
    heroCards = widgets::rect(card, "heroCards", {180, 30}, {0, -150});
    mImageView = widgets::image(game_object(), "mImage", {160, 160}, {0, 250});
    mNameView = widgets::text(game_object(), "mName", "", {500, 60}, {0, 60});
    mDescView = widgets::text(game_object(), "mDesc", "", {500, 50}, {0, -10}, 28);
    mCountView = widgets::text(game_object(), "mCount", "", {300, 60}, {0, -120});
    mCoinSprite = icon(world(), "ui/rewards/coin");
    mKeySprite = icon(world(), "ui/rewards/key");
    mPointSprite = icon(world(), "ui/rewards/points");
    mDashi = icon(world(), "ui/rewards/dashi");
    mPveCountsSprite = icon(world(), "ui/rewards/pvecount");
}

void RecRewards::Draw() {
    // The count is the last view awake creates, so once it is set the others exist as well.
    if (!mCountView) return;
    if (Heroslot) Heroslot->SetData(std::optional<Protocal::hero_pd>(mHero));
    heroType->set_active(mShowsHero);
    heroCards->set_active(mShowsHero);
    mImageView->game_object()->set_active(!mShowsHero);
    mImageView->set_sprite(mImage);
    mNameView->set_text(mName);
    mDescView->set_text(mDesc);
    mCountView->set_text(mCount);
}

// The number is the gain and the record already holds the new total; merging the record is left to
// the caller.
void RecRewards::Set(const Protocal::hero_pd& hero, int num) {
    card_sound();
    page::show(this);
    mShowsHero = true;
    mHero = hero;
    mCount = "X" + std::to_string(num);
    Draw();
}

void RecRewards::Set(const Protocal::tbox_reward::hero& hero) { Set(int(hero.sid), int(hero.cards)); }

void RecRewards::Set(int herosid, int cards) {
    card_sound();
    page::show(this);
    mShowsHero = true;
    // Negative input becomes 0, since a plain cast would turn -1 into a huge id or card count.
    const uint32_t sid = herosid < 0 ? 0 : uint32_t(herosid);
    const uint32_t gained = cards < 0 ? 0 : uint32_t(cards);
    UIheromainpage* heroes = UIheromainpage::instance;
    const uint32_t level = heroes ? heroes->FindHeroLvl(sid) : 1;
    const uint32_t owned = heroes ? heroes->FindHeroCards(sid) : 0;
    // With 30 cards owned and 5 gained, the record carries 35 and goes to the collection, while
    // the popup reads X5.
    mHero = {sid, level, owned + gained};
    if (heroes) heroes->RefreshUIHeros({mHero});
    mCount = "X" + std::to_string(gained);
    Draw();
}

void RecRewards::ShowResource(SpriteRef sprite, const std::string& name, int num) {
    // Draw hands mHero to the card slot even for a resource, so a table hero at level 0 replaces
    // the one shown before.
    if (HeroSD* table = HeroSD::inst)
        if (const auto* first = table->find(1)) mHero = {uint32_t(first->id), 0, 0};
    page::show(this);
    mShowsHero = false;
    mImage = std::move(sprite);
    mName = LocalLanguage::L(name);
    mCount = "X" + std::to_string(num);
    mDesc = LocalLanguage::L("资源卡");
    Draw();
}

void RecRewards::Set(SpriteRef sprite, const std::string& name, int num, Callback cb, Callback cb2) {
    card_sound();
    const bool diamonds = name == "钥匙" && Ctt::data_version() == 2;
    ShowResource(std::move(sprite), diamonds ? std::string("钻石") : name, num);
    // A null callback leaves an earlier one in place; Reset is what drops both.
    if (cb) CallBack = std::move(cb);
    if (cb2) CallBack2 = std::move(cb2);
}

void RecRewards::get_points(int num) { ShowResource(mPointSprite, "豆子", num); }

void RecRewards::get_pveCount(int num) { ShowResource(mPveCountsSprite, "协同次数", num); }

void RecRewards::OnOk() {
    // Hiding comes first: a callback may show this same popup again with the next reward, and
    // hiding afterwards would close it.
    page::hide(this);
    // Each callback runs once: it is taken out before it runs (it may show the next popup).
    if (CallBack) {
        Callback cb = std::exchange(CallBack, nullptr);
        cb();
        return;
    }
    // Reached when no first callback was waiting. With both set, the first OK runs CallBack and
    // the next one CallBack2; the click sound and the closing of the hero popups wait for an OK
    // with neither.
    if (CallBack2) {
        Callback cb = std::exchange(CallBack2, nullptr);
        cb();
        return;
    }
    AudioMgr::Click();
    page::hide(UIHeroPopup::inst);
    page::hide(UIHeroPopup2::inst);
}

void RecRewards::Reset() {
    CallBack = nullptr;
    CallBack2 = nullptr;
}
