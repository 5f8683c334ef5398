/*
 * Builds the shop page in code and runs its purchases: a tap opens a popup through the Pages seam
 * or sends a request, and the server's answer changes the balances, the hero collection and the
 * tiles. Real-money requests pass PayMgr's gate first, and their answers release it. Static prices
 * and names are filled in on the first frame the page is shown, login data comes through SetEmoji,
 * and the daily slots with the limited offer come with each list answer. The list's version, the
 * month card flag and the countdowns are the state these steps share.
 */
#include "shop/UIshopmainpage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/app/UILogin.h"
#include "core/app/Util.h"
#include "core/data/AccountLvl.h"
#include "core/data/Ctt.h"
#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/SmallTables.h"
#include "core/data/TboxSD.h"
#include "core/net/NetSession.h"
#include "core/platform/channel.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll.h"
#include "ui/common/AdButtonReports.h"
#include "ui/common/TouchDownEL.h"
#include "engine/world.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroSlot.h"
#include "heroes/UIheromainpage.h"
#include "shop/PayMgr.h"
#include "shop/ShopText.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/FlyCoinKey.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

// May be unfilled: the handlers test the pointer from get() and then skip the popup, while
// balances and heroes are still updated.
engine::Seam<UIshopmainpage::Pages> UIshopmainpage::pages{"UIshopmainpage::pages"};

namespace {

// The content: a column of sections, laid out from its top edge down.
constexpr float kContentWidth = 1000;
// Section positions are measured from the content's centre, so half of this height is the top
// edge: y 2200 is the top and y falls as the sections go down.
constexpr float kContentHeight = 4400;
// The viewport between the top bar and the tab bar.
constexpr Vec2 kViewSize{1080, 1480};
constexpr float kViewY = -40;

// A stored pointer can be set while its object is already destroyed, so both null and alive() are
// tested.
bool live(const engine::Component* c) { return c && c->alive(); }
bool live(const GameObject* o) { return o && o->alive(); }

// Null and dead objects are ignored, which lets callers pass the result of a conditional straight
// in.
void show(GameObject* o, bool shown) {
    if (live(o)) o->set_active(shown);
}

// An unchanged text is not written again, which matters for labels refreshed every second.
void set_text(engine::ui::Text* text, const std::string& value) {
    if (live(text) && text->text() != value) text->set_text(value);
}

// A text shown in the current language that keeps its source across language changes.
void set_lg(engine::ui::Text* text, std::string_view source) {
    if (!live(text)) return;
    if (ModifyLanguage* words = ModifyLanguage::get(text->game_object())) words->SetLG(source);
}

// A text that is shown as it is (a price, a number), no longer bound to a source text.
void set_plain(engine::ui::Text* text, const std::string& value) {
    if (!live(text)) return;
    // The stored source is replaced along with the visible text; otherwise the component would
    // still hold the earlier source, such as a button word that has since given way to a price.
    if (auto* words = text->game_object()->get_component<ModifyLanguage>()) words->key = value;
    set_text(text, value);
}

void toast(std::string_view source) { MessageAlert::Show(LocalLanguage::L(source)); }

UIshopmainpage::SpriteRef picture(engine::World& w, const std::string& path) {
    auto sprite = w.service<engine::Resources>().load<engine::Sprite>(path);
    // A picture that does not load becomes a 64 by 64 sprite named after its path, so the callers
    // get a sprite object in both cases.
    if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{path, path, {64, 64}, {}});
    return sprite;
}

engine::ui::Image* picture_image(GameObject* parent, std::string name, const UIshopmainpage::SpriteRef& sprite, Vec2 size,
                                 Vec2 pos) {
    engine::ui::Image* image = widgets::image(parent, std::move(name), size, pos);
    image->set_sprite(sprite);
    // Taps pass through the picture to the button of the tile under it.
    image->set_raycast_target(false);
    return image;
}

// A tile: the row picture as its background, with a button on it when it is tapped as a whole.
GameObject* tile(GameObject* parent, std::string name, Vec2 size, Vec2 pos, engine::ui::Button** button = nullptr) {
    engine::ui::Image* bg = widgets::image(parent, std::move(name), size, pos);
    bg->set_sprite(picture(parent->world(), kit::pictures::kRow));
    // Without a button argument the tile is only a background, as for the large offers that carry
    // their own buttons.
    if (button) {
        *button = bg->game_object()->add_component<engine::ui::Button>();
        (*button)->set_target_graphic(bg);
    }
    return bg->game_object();
}

// Pressing scales the object to 0.96, releasing back to 1.
void press_scale(GameObject* o) {
    TouchDownEL* touch = TouchDownEL::get(o);
    if (!touch) return;
    // The callbacks hold a handle instead of the pointer, so a press or release that arrives after
    // the object is destroyed finds null and does nothing.
    touch->onDown = [h = engine::Handle<GameObject>(o)] {
        if (GameObject* g = h.get()) g->set_local_scale({0.96f, 0.96f, 1});
    };
    touch->onUp = [h = engine::Handle<GameObject>(o)] {
        if (GameObject* g = h.get()) g->set_local_scale({1, 1, 1});
    };
}

// A section's title at the left of its header line.
engine::ui::Text* heading(GameObject* content, std::string name, std::string_view title, float top) {
    // The title's centre lies 40 below top, the middle of the 80-unit header line that y_of(top,
    // 80) gives the widgets beside it. At top 0 that is 2200 - 0 - 40 = 2160.
    engine::ui::Text* t = kit::label(content, std::move(name), title, {520, 70}, {-230, kContentHeight / 2 - top - 40}, kit::kTitleSize);
    t->set_alignment(engine::ui::Alignment::MiddleLeft);
    t->set_color(kit::palette::kSoil);
    return t;
}

// The title at the top left of a section object (650 high).
void section_title(GameObject* section, std::string_view title) {
    engine::ui::Text* t = kit::label(section, "title", title, {520, 70}, {-230, 285}, kit::kTitleSize);
    t->set_alignment(engine::ui::Alignment::MiddleLeft);
    t->set_color(kit::palette::kSoil);
}

// The centre of a rectangle whose top edge lies top below the content's top edge.
float y_of(float top, float height) { return kContentHeight / 2 - top - height / 2; }

const OrderSD::Record* order_row(int id) { return OrderSD::inst ? OrderSD::inst->find(id) : nullptr; }

// Row i of a table in table order (the tables list packs by position).
template <typename Table>
const typename Table::Record* at(size_t i) {
    // A table that is not loaded and a position past its end both give null, which the callers
    // take as "no such pack".
    if (!Table::inst || i >= Table::inst->records.size()) return nullptr;
    return &Table::inst->records[i];
}

// Level 0 and, below, 0 cards stand for a hero page that does not exist yet as well as for what
// that page reports.
uint32_t owned_level(uint32_t sid) { return UIheromainpage::instance ? UIheromainpage::instance->FindHeroLvl(sid) : 0; }
uint32_t owned_cards(uint32_t sid) { return UIheromainpage::instance ? UIheromainpage::instance->FindHeroCards(sid) : 0; }

// A hero record merged into the collection.
void merge_hero(const Protocal::hero_pd& hero) {
    UIheromainpage* heroes = UIheromainpage::instance;
    if (!heroes) return;
    // The record carries the new total, not the gain: the callers add the gained cards to
    // owned_cards before they come here.
    heroes->RefreshUIHeros({hero});
    if (heroes->mView) heroes->mView->RefreshTwoGroupHeros();
}

// With the tab bar present the change goes through it; without it the stored balance is written
// directly. The set functions take a balance the server reports and the add functions a gain, so
// the two must not be swapped for an answer's field.
void set_coins(int64_t v) {
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Set{v});
    else Playerdata::Coins = int(v);
}
void add_coins(int64_t v) {
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshCoins(wallet::Add{v});
    else Playerdata::Coins += int(v);
}
void set_keys(int64_t v) {
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Set{v});
    else Playerdata::Keys = int(v);
}
void add_keys(int64_t v) {
    if (UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Add{v});
    else Playerdata::Keys += int(v);
}

// The flag means hide: true once slot 0 is bought, false when a refresh makes the slots available
// again.
void first_slot_point(bool hide) {
    if (UIselectbtns::inst) UIselectbtns::inst->ShopRedPoint(hide);
}
void recount_badge() {
    if (UIselectbtns::inst) UIselectbtns::inst->re_shop_redpoint();
}

// On this channel the price texts come from the platform bridge by product id; on others they are
// worked out from the tables' rmb.
bool store_prices() { return channel::channelId == 2; }

// Without a bridge the text is empty, and the price label is then blank.
std::string store_text(const std::string& pid) {
    return channel::inst ? channel::inst->get_product_amount(pid) : std::string{};
}

}  // namespace

// ---- a daily slot ----

void ShopEveryDayRewards::SetData(uint32_t type, const std::optional<Protocal::hero_pd>& hero, uint32_t coin,
                                  std::string_view name, std::string_view pz, SpriteRef sprite, uint32_t buy_count,
                                  uint32_t shuliang) {
    mRewardsType = type;
    price = coin;
    count = shuliang;
    // Cleared for both kinds, so a slot that changes from a hero to coins does not keep the old
    // hero for the tap handler.
    mHero.reset();
    const bool resource = type == UIshopmainpage::kCoins || type == UIshopmainpage::kKeys;
    if (resource) {
        // RefreshHeroSlots rebuilds hero slots from hero_sid, so a slot of coins or keys holds 0
        // here.
        hero_sid = 0;
        icon = sprite;
        show(Heroslot ? Heroslot->game_object() : nullptr, false);
        if (live(mIcon)) {
            mIcon->set_sprite(sprite);
            mIcon->game_object()->set_active(true);
        }
        set_lg(mName, name);
        set_lg(mPZ, pz);
    } else {
        show(live(mIcon) ? mIcon->game_object() : nullptr, false);
        mHero = hero;
        hero_sid = hero ? hero->sid : 0;
        if (live(Heroslot)) {
            Heroslot->game_object()->set_active(true);
            // The table row is applied before the player's own record; a hero missing from the
            // table skips the first step and still gets the second.
            if (const HeroSD::Record* r = HeroSD::inst && hero ? HeroSD::inst->find(int(hero->sid)) : nullptr) Heroslot->SetData(*r);
            Heroslot->SetData(hero);
        }
        // Emptied as plain text, so that the name of an earlier coin or key item neither stays
        // visible nor stays stored as the source.
        set_plain(mName, "");
        set_plain(mPZ, "");
    }
    // A unit price of 0 is the free slot: it shows the translated word and hides the coin icon. A
    // unit price of 20 with a count of 5 shows the total, "100".
    if (coin == 0) set_lg(mPrice, "免费");
    else set_plain(mPrice, shoptext::SlotTotal(coin, shuliang));
    show(live(mPriceIcon) ? mPriceIcon->game_object() : nullptr, coin != 0);
    set_plain(mCount, shoptext::Times(shuliang));
    // Only 0 and 1 touch the sold-out overlay. Any other value leaves it as it is, which
    // RefreshHeroSlots relies on when it passes 2.
    if (buy_count == 1) BuyOut(true);
    else if (buy_count == 0) BuyOut(false);
}

void ShopEveryDayRewards::BuyOut(bool out) { show(Gray, out); }

// The overlay's own active flag is the record of the purchase; there is no separate variable to
// keep in step.
bool ShopEveryDayRewards::bought() const { return live(Gray) && Gray->active_self(); }

// ---- building ----

void UIshopmainpage::awake() {
    // The base call comes first because the handlers find the page through inst, and the widgets
    // are built before the handlers are registered, so an answer meets a complete page.
    engine::SingleInstance<UIshopmainpage>::awake();
    ShopBtnStata = true;
    Build();
    RegisterHandlers();
}

void UIshopmainpage::Build() {
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 10);
    engine::World& w = world();
    mCoinSprite = picture(w, kit::icon_path("coin"));
    mKeySprite = picture(w, kit::icon_path("gem"));
    mCoinSmallIcon = mCoinSprite;
    mKeySmallIcon = mKeySprite;
    mSpriteCoin = mCoinSprite;
    mSpriteDiamond = mKeySprite;
    // One material shared by the whole page: Grey assigns this object and Greyed recognises it by
    // identity, so a second equal material would not count as grey.
    mBlackWhite = std::make_shared<engine::ui::Material>(
        engine::ui::Material{"BlackWhite", "ui/grey", engine::ui::Color{0.5f, 0.5f, 0.5f, 1}, nullptr, {}, {1, 1}});

    GameObject* view = widgets::rect(root, "mScrollView", kViewSize, {0, kViewY});
    view->add_component<engine::ui::RectMask>();
    mScroll = view->add_component<engine::ui::ScrollRect>();
    mScroll->set_horizontal(false);
    mScroll->set_movement_type(engine::ui::MovementType::Clamped);
    mScroll->set_viewport(view->get_component<engine::ui::RectTransform>());
    // The content hangs from the viewport's top edge: at local y 0 its top shows, and a larger y scrolls
    // it up.
    GameObject* top_edge = widgets::rect(view, "top", {kViewSize.x, 0}, {0, kViewSize.y / 2});
    mContent = widgets::rect(top_edge, "mContent", {kContentWidth, kContentHeight});
    auto* rect = mContent->get_component<engine::ui::RectTransform>();
    rect->set_pivot({0.5f, 1});
    rect->set_anchored_position({0, 0});
    mScroll->set_content(rect);

    // top is a running distance from the content's top edge. Each builder places its sections
    // there and moves it on, so the order of these calls is the order on the page, and a changed
    // height shifts what follows.
    float top = 0;
    BuildDaily(mContent, top);
    BuildOffers(mContent, top);
    BuildEmojisAndChests(mContent, top);
    BuildPacks(mContent, top);
}

void UIshopmainpage::BuildDaily(GameObject* content, float& top) {
    heading(content, "dailyTitle", "每日商店", top);
    picture_image(content, "timerIcon", picture(world(), kit::icon_path("timer")), {52, 52}, {250, y_of(top, 80)});
    mDjsTime = kit::label(content, "mDjsTime", "", {200, 70}, {390, y_of(top, 80)}, kit::kBodySize, false);
    mDjsTime->set_alignment(engine::ui::Alignment::MiddleLeft);
    mDjsTime->set_color(kit::palette::kInk);
    top += 90;
    for (size_t i = 0; i < kSlots; ++i) {
        // Column i % 3 and row i / 3: slot 0 stands at x = -330, and slot 4 would stand at x =
        // -330 + 330 = 0, one row of 420 further down.
        const Vec2 pos{-330.0f + 330.0f * float(i % 3), y_of(top + 420.0f * float(i / 3), 400)};
        engine::ui::Button* button = nullptr;
        GameObject* slot = tile(content, "slot" + std::to_string(i), {310, 400}, pos, &button);
        auto* s = slot->add_component<ShopEveryDayRewards>();
        // The number travels to the buy popup through OnSlotTap and is the index the list answer
        // uses for the same slot.
        s->mSlotNum = int(i);
        s->mButton = button;
        s->mName = kit::label(slot, "mName", "", {290, 50}, {0, 160}, kit::kSmallSize);
        s->mName->set_color(kit::palette::kSoil);
        s->Heroslot = UIHeroSlot::Make(slot, "Heroslot", {170, 220}, {0, 30}, 0, 0);
        s->mIcon = picture_image(slot, "icon", mCoinSprite, {160, 160}, {0, 40});
        // Icon and hero card share the middle of the slot; SetData decides which of them is
        // visible.
        s->mIcon->game_object()->set_active(false);
        s->mPZ = kit::label(slot, "mPZ", "", {160, 40}, {-60, -100}, kit::kSmallSize);
        s->mPZ->set_color(kit::palette::kInk);
        s->mCount = kit::label(slot, "mCount", "", {120, 44}, {90, -100}, kit::kSmallSize, false);
        s->mCount->set_color(kit::palette::kInk);
        s->mPriceIcon = picture_image(slot, "coin", mCoinSprite, {44, 44}, {-70, -150});
        s->mPrice = kit::label(slot, "mPrice", "", {170, 54}, {30, -150}, kit::kBodySize, false);
        s->mPrice->set_color(kit::palette::kInk);
        engine::ui::Image* gray = widgets::image(slot, "Gray", {310, 400}, {}, kit::palette::kDim);
        // The overlay does not catch taps, so a sold-out slot still reaches OnSlotTap and the
        // server has the last word.
        gray->set_raycast_target(false);
        kit::label(gray->game_object(), "text", "已售罄", {280, 70}, {}, kit::kBodySize);
        s->Gray = gray->game_object();
        s->Gray->set_active(false);
        button->on_click().add_listener([this, i] { OnSlotTap(i); });
        mSlots.push_back(s);
    }
    top += 850;
    btn_shop = kit::labelled_button(content, "btn_shop", "商店初始化", {460, 110}, {-250, y_of(top, 110)}, kit::Tone::Info, "ad");
    btn_shop.button->on_click().add_listener([this] { OnRefreshTap(); });
    btn_shop.button->game_object()->add_component<shopbtn>();
    btn_LGkeys = kit::labelled_button(content, "btn_LGkeys", "免费钻石", {460, 110}, {250, y_of(top, 110)}, kit::Tone::Reward, "gem");
    btn_LGkeys_ad = picture_image(btn_LGkeys.button->game_object(), "ad", picture(world(), kit::icon_path("ad")), {56, 56}, {200, 40})->game_object();
    mSmallRedPoint = kit::red_point(btn_LGkeys.button->game_object(), "mSmallRedPoint", 44);
    // Stays hidden until ShowKeyTries has a count from the server.
    mSmallRedPoint.show(false);
    btn_LGkeys.button->on_click().add_listener([this] { OnKeysTap(); });
    btn_LGkeys.button->game_object()->add_component<shopKeybtn>();
    top += 115;
    LgCountsText = kit::label(content, "LgCountsText", "", {460, 44}, {250, y_of(top, 44)}, kit::kSmallSize, false);
    LgCountsText->set_color(kit::palette::kInk);
    top += 60;
}

void UIshopmainpage::BuildOffers(GameObject* content, float& top) {
    heading(content, "offerTitle", "特惠礼包", top);
    top += 90;
    const Vec2 big{1000, 420};
    // The limited offer and the first-purchase pack share the place: one of them is shown.
    mRestrictedShopObj = tile(content, "mRestrictedShopObj", big, {0, y_of(top, big.y)});
    // The offer's contents sit in their own container, so GreyUnder can grey a bought offer
    // without greying the refresh button, which hangs on the outer object.
    mRestrictedShopBg = widgets::rect(mRestrictedShopObj, "mRestrictedShopBg", big);
    kit::label(mRestrictedShopBg, "title", "限时特惠", {420, 60}, {-250, 165}, kit::kBodySize)->set_color(kit::palette::kSoil);
    mPlantImage = widgets::image(mRestrictedShopBg, "mPlantImage", {230, 290}, {-330, -30}, {1, 0.95f, 0.8f, 1});
    mPlantImage->set_sprite(picture(world(), kit::pictures::kRow));
    mPlantImage->set_raycast_target(false);
    mPlantslot = UIHeroSlot::Make(mRestrictedShopBg, "mPlantslot", {190, 250}, {-330, -30}, UIHeroSlot::kPreview, 0);
    mCoinOrDaimondSprite = picture_image(mRestrictedShopBg, "mCoinOrDaimondSprite", mCoinSprite, {80, 80}, {-110, 40});
    mCount = kit::label(mRestrictedShopBg, "mCount", "", {220, 60}, {40, 40}, kit::kBodySize, false);
    mCount->set_color(kit::palette::kInk);
    picture_image(mRestrictedShopBg, "timer", picture(world(), kit::icon_path("timer")), {44, 44}, {-110, -60});
    mLBtime = kit::label(mRestrictedShopBg, "mLBtime", "", {220, 50}, {40, -60}, kit::kSmallSize, false);
    mLBtime->set_color(kit::palette::kInk);
    mRestrictedPrice = kit::labelled_button(mRestrictedShopBg, "mRestrictedPriceText", "", {300, 100}, {320, -140}, kit::Tone::Reward);
    mRestrictedPrice.button->on_click().add_listener([this] { OnOfferBuyTap(); });
    btn_re_Restrict = kit::labelled_button(mRestrictedShopObj, "btn_re_Restrict", "刷新", {260, 90}, {340, 120}, kit::Tone::Info, "ad");
    // The ad mark is the button's own icon, kept apart so that on_enable can hide it when ads are
    // granted without being played.
    btn_re_Restrict_ad = btn_re_Restrict.icon ? btn_re_Restrict.icon->game_object() : nullptr;
    btn_re_Restrict.button->on_click().add_listener([this] { OnOfferRefreshTap(); });
    // Stays hidden until the first-purchase pack is gone, which SetEmoji learns at login and
    // OnFirstPay during the session.
    mRestrictedShopObj->set_active(false);

    mShouchongObj = tile(content, "mShouchongObj", big, {0, y_of(top, big.y)});
    mShouchongBg = widgets::rect(mShouchongObj, "mShouchongBg", big);
    kit::label(mShouchongBg, "title", "首充礼包", {420, 60}, {-250, 165}, kit::kBodySize)->set_color(kit::palette::kSoil);
    // An empty point at the place of the price button, from which the granted diamonds fly.
    mShouchongFly = widgets::rect(mShouchongBg, "fly", {10, 10}, {320, -140});
    mShouchongHero = UIHeroSlot::Make(mShouchongBg, "hero", {190, 250}, {-330, -30}, 0, 0);
    picture_image(mShouchongBg, "gem", mKeySprite, {80, 80}, {-110, 40});
    kit::label(mShouchongBg, "gems", "X300", {220, 60}, {40, 40}, kit::kBodySize, false)->set_color(kit::palette::kInk);
    hero_info_btn = kit::icon_button(mShouchongBg, "hero_info_btn", "hero", {90, 90}, {-180, -130}).button;
    hero_info_btn->on_click().add_listener([this] { OnFirstPackHeroTap(); });
    mShouchongPrice = kit::labelled_button(mShouchongBg, "mShouchongPriceText", "", {300, 100}, {320, -140}, kit::Tone::Reward);
    mShouchongPrice.button->on_click().add_listener([this] { OnFirstPackTap(); });
    top += big.y + 20;

    const Vec2 half{490, 330};
    // ApplyEdition shows and hides this parent, so the tile inside keeps its own state and its
    // press scaling.
    GameObject* vip_parent = widgets::rect(content, "mVIPParent", half, {-255, y_of(top, half.y)});
    mVIPObj = tile(vip_parent, "mVIPObj", half, {}, &mVIPButton);
    mVIPImage = mVIPObj->get_component<engine::ui::Image>();
    mVIPImage2 = picture_image(mVIPObj, "icon", picture(world(), kit::icon_path("member")), {130, 130}, {0, 40});
    kit::label(mVIPObj, "title", "VIP特权", {440, 56}, {0, 135}, kit::kBodySize)->set_color(kit::palette::kSoil);
    mVipPriceText = kit::label(mVIPObj, "mVipPriceText", "", {300, 56}, {0, -110}, kit::kBodySize, false);
    mVipPriceText->set_color(kit::palette::kInk);
    mVIPButton->on_click().add_listener([this] { OnVipTap(); });
    press_scale(mVIPObj);

    mMonthCardObj = tile(content, "mMonthCardObj", half, {255, y_of(top, half.y)});
    kit::label(mMonthCardObj, "title", "月卡", {440, 56}, {0, 135}, kit::kBodySize)->set_color(kit::palette::kSoil);
    picture_image(mMonthCardObj, "gem", mKeySprite, {70, 70}, {-100, 60});
    kit::label(mMonthCardObj, "daily", "X100", {160, 56}, {20, 60}, kit::kBodySize, false)->set_color(kit::palette::kInk);
    kit::label(mMonthCardObj, "daysLabel", "剩余天数", {220, 48}, {-80, -20}, kit::kSmallSize)->set_color(kit::palette::kInk);
    mDayCount = kit::label(mMonthCardObj, "mDayCount", "0", {120, 48}, {110, -20}, kit::kBodySize, false);
    mDayCount->set_color(kit::palette::kInk);
    btn_RecRewards = kit::labelled_button(mMonthCardObj, "btn_RecRewards", "", {300, 96}, {0, -110}, kit::Tone::Reward);
    btn_RecRewards.button->on_click().add_listener([this] { OnMonthCardTap(); });
    top += half.y + 30;
}

void UIshopmainpage::BuildEmojisAndChests(GameObject* content, float& top) {
    heading(content, "chestTitle", "宝箱", top);
    tbox_tip = kit::label(content, "tbox_tip", "", {300, 60}, {100, y_of(top, 80)}, kit::kSmallSize);
    tbox_tip->set_color(kit::palette::kInk);
    mLook_LG_Obj = kit::labelled_button(content, "mLook_LG_Obj", "宝箱预览", {250, 80}, {370, y_of(top, 80)}, kit::Tone::Info, "chest").button;
    mLook_LG_Obj->on_click().add_listener([this] { OnChestTap(4); });
    top += 90;
    // The position in this list is the number OnChestTap switches on: 0 and 1 are paid in
    // diamonds, 2 and 3 in money.
    ChestTile* tiles[] = {&mFirTbox, &mSecTbox, &mThirTbox, &mFourTbox};
    for (int i = 0; i < 4; ++i) {
        ChestTile& t = *tiles[i];
        GameObject* o = tile(content, "mTbox" + std::to_string(i + 1), {240, 340}, {-375.0f + 250.0f * float(i), y_of(top, 340)}, &t.button);
        t.name = kit::label(o, "name", "", {220, 60}, {0, 130}, kit::kSmallSize);
        t.name->set_color(kit::palette::kSoil);
        picture_image(o, "chest", picture(world(), kit::icon_path("chest")), {150, 150}, {0, 20});
        // A money price has its currency in the text, so the tile has no gem icon and its label is
        // wider and centred; currency is then null.
        const bool money = i >= 2;
        t.currency = money ? nullptr : picture_image(o, "gem", mKeySprite, {44, 44}, {-60, -120});
        t.price = kit::label(o, "price", "", {money ? 220.0f : 130.0f, 54}, {money ? 0.0f : 30.0f, -120}, kit::kBodySize, false);
        t.price->set_color(kit::palette::kInk);
        t.button->on_click().add_listener([this, i] { OnChestTap(i); });
    }
    top += 370;

    heading(content, "emojiTitle", "表情", top);
    top += 90;
    for (size_t i = 0; i < kEmojiTiles; ++i) {
        EmojiTile t;
        t.root = tile(content, "mBQobj" + std::to_string(i), {230, 250},
                      {-375.0f + 250.0f * float(i % 4), y_of(top + 270.0f * float(i / 4), 250)}, &t.button);
        t.picture = picture_image(t.root, "emoji", picture(world(), kit::icon_path("chat")), {140, 140}, {0, 30});
        t.currency = picture_image(t.root, "currency", mKeySmallIcon, {40, 40}, {-50, -90});
        t.price = kit::label(t.root, "price", "", {110, 50}, {25, -90}, kit::kSmallSize, false);
        t.price->set_color(kit::palette::kInk);
        engine::ui::Image* owned = widgets::image(t.root, "owned", {230, 250}, {}, kit::palette::kDim);
        owned->set_raycast_target(false);
        kit::label(owned->game_object(), "text", "已拥有", {210, 60}, {}, kit::kBodySize);
        t.owned = owned->game_object();
        t.owned->set_active(false);
        // Tiles start hidden and without an emote; SetEmoji fills as many as there are emotes for
        // sale.
        t.root->set_active(false);
        t.button->on_click().add_listener([this, i] { OnEmojiTap(i); });
        mBQ.push_back(t);
    }
    top += 550;
}

void UIshopmainpage::BuildPacks(GameObject* content, float& top) {
    mCoinObj = widgets::rect(content, "mCoinObj", {kContentWidth, 650}, {0, y_of(top, 650)});
    section_title(mCoinObj, "金币商店");
    for (size_t i = 0; i < kCoinPacks; ++i) {
        engine::ui::Button* b = nullptr;
        // The same grid as the daily slots, measured from the section's centre: i = 5 would be
        // column 2, row 1, so x = 330 and y = 115 - 280 = -165.
        GameObject* o = tile(mCoinObj, "coin" + std::to_string(i), {310, 260}, {-330.0f + 330.0f * float(i % 3), 115.0f - 280.0f * float(i / 3)}, &b);
        picture_image(o, "coin", mSpriteCoin, {110, 110}, {0, 40});
        mCoin_count.push_back(kit::label(o, "count", "", {280, 50}, {0, -40}, kit::kBodySize, false));
        mCoin_count.back()->set_color(kit::palette::kInk);
        picture_image(o, "gem", mKeySprite, {40, 40}, {-50, -100});
        mPay_diamond_count.push_back(kit::label(o, "price", "", {120, 48}, {25, -100}, kit::kSmallSize, false));
        mPay_diamond_count.back()->set_color(kit::palette::kInk);
        b->on_click().add_listener([this, i] { OnCoinTap(i); });
        press_scale(o);
        // The count, price and button lists grow together, so one index means the same pack in
        // each list and the same position in ShopCoinSD.
        mCoin_slots.push_back(b);
    }
    top += 680;
    mDiamondObj = widgets::rect(content, "mDiamondObj", {kContentWidth, 650}, {0, y_of(top, 650)});
    section_title(mDiamondObj, "钻石商店");
    for (size_t i = 0; i < kDiamondPacks; ++i) {
        engine::ui::Button* b = nullptr;
        GameObject* o = tile(mDiamondObj, "diamond" + std::to_string(i), {310, 260}, {-330.0f + 330.0f * float(i % 3), 115.0f - 280.0f * float(i / 3)}, &b);
        picture_image(o, "gem", mSpriteDiamond, {110, 110}, {0, 40});
        mDiamond_count.push_back(kit::label(o, "count", "", {280, 50}, {0, -40}, kit::kBodySize, false));
        mDiamond_count.back()->set_color(kit::palette::kInk);
        mDiamond_price.push_back(kit::label(o, "price", "", {280, 52}, {0, -100}, kit::kBodySize, false));
        mDiamond_price.back()->set_color(kit::palette::kInk);
        b->on_click().add_listener([this, i] { OnDiamondTap(i); });
        press_scale(o);
        // As with the coin packs, the index in these lists is the row's position in its table;
        // ShowPacks hides a tile whose position has no row.
        mDiamond_slots.push_back(b);
    }
    top += 680;
}

void UIshopmainpage::RegisterHandlers() {
    // Wraps a member function as a message handler. The page is looked up when the answer arrives,
    // not when the handler is registered, so an answer that comes after the page is gone is
    // dropped.
    auto on = [](auto method) {
        return [method](NetSession*, const auto& answer) {
            if (UIshopmainpage* shop = inst) (shop->*method)(answer);
        };
    };
    NetSession::On<shoplist_req::res>(on(&UIshopmainpage::OnShopList));
    NetSession::On<shop_buy_item::res>(on(&UIshopmainpage::OnBuyItem));
    NetSession::On<shop_buy_emojis_req::res>(on(&UIshopmainpage::OnBuyEmoji));
    NetSession::On<shop_ad_refresh::res>(on(&UIshopmainpage::OnAdRefresh));
    NetSession::On<shop_lg_getkey::res>(on(&UIshopmainpage::OnGetKey));
    NetSession::On<shop_getkey_counts::res>(on(&UIshopmainpage::OnKeyCounts));
    NetSession::On<restricted_shops_buy::res>(on(&UIshopmainpage::OnOfferBuy));
    NetSession::On<vip_buy::res>(on(&UIshopmainpage::OnVipBuy));
    NetSession::On<on_shop_diamond::res>(on(&UIshopmainpage::OnDiamondPack));
    NetSession::On<on_shop_coin::res>(on(&UIshopmainpage::OnCoinPack));
    NetSession::On<on_first_pay::res>(on(&UIshopmainpage::OnFirstPay));
    NetSession::On<buy_mc::res>(on(&UIshopmainpage::OnMonthCardBuy));
    NetSession::On<rec_mc::res>(on(&UIshopmainpage::OnMonthCardClaim));
    NetSession::On<restricted_refresh_res>(on(&UIshopmainpage::OnOfferRefresh));
}

// ---- shown and hidden ----

void UIshopmainpage::on_enable() {
    // Levels and cards may have changed while the page was hidden, so the hero slots are drawn
    // again from the collection.
    RefreshHeroSlots();
    if (const AccountLvl::Record* lvl = AccountLvl::GetRecordByExp(Playerdata::Exp))
        set_plain(tbox_tip, std::to_string(lvl->lvl) + LocalLanguage::L("阶宝箱"));
    // Ads granted without playing one: no list refresh, and no ad marks.
    const bool ads_played = !channel::inst || channel::inst->cur_config.adBtn != 1;
    show(btn_shop.button ? btn_shop.button->game_object() : nullptr, ads_played);
    show(btn_LGkeys_ad, ads_played);
    show(btn_re_Restrict_ad, ads_played);
}

void UIshopmainpage::update() {
    // The first time the page stays shown into a frame (the login's show-and-hide does not count).
    if (!mFirstShown) FirstShow();
}

// Only the daily list's countdown is cancelled here; the next list answer starts it again.
void UIshopmainpage::on_disable() { cancel_invoke("PageTopCutTime"); }

// Runs once per page. The flag is set at the start, and the work is left to the first visible
// frame because it reads the tables, the edition and the platform channel.
void UIshopmainpage::FirstShow() {
    mFirstShown = true;
    ApplyEdition();
    SetRefreshLabel("商店初始化");
    for (EmojiTile& t : mBQ)
        if (live(t.currency)) t.currency->set_sprite(Ctt::data_version() == 2 ? mKeySmallIcon : mCoinSmallIcon);
    ShowChestNames();
    ShowPacks();
    if (live(mShouchongHero))
        if (const HeroSD::Record* r = HeroSD::inst ? HeroSD::inst->find(int(kFirstPackHero)) : nullptr) mShouchongHero->SetData(*r);
    // Uses the offer row known so far; SetRestrictedShop calls it again when a list answer names
    // the offer.
    setRestrictMoney(priceId);
}

// Edition 2 has the diamond economy, with coin packs, diamond packs and the VIP tile; edition 1
// hides them. Any other edition leaves the page as it was built.
void UIshopmainpage::ApplyEdition() {
    const int edition = Ctt::data_version();
    if (edition != 1 && edition != 2) return;
    const bool diamonds = edition == 2;
    show(live(mLook_LG_Obj) ? mLook_LG_Obj->game_object() : nullptr, true);
    show(mCoinObj, diamonds);
    show(mDiamondObj, diamonds);
    // Edition 2 does not show the offer here, because whether it or the first-purchase pack is
    // visible depends on the player's purchases.
    if (!diamonds) show(mRestrictedShopObj, false);
    show(mVIPObj ? mVIPObj->parent() : nullptr, diamonds);
}

void UIshopmainpage::ShowChestNames() {
    const auto* chests = TboxSD::inst;
    ChestTile* premium[] = {&mFirTbox, &mSecTbox};
    for (size_t k = 0; k < 2; ++k) {
        // The two premium tiles take their name and diamond price from positions 5 and 6 of the
        // table, by order and not by id. A shorter table leaves the tile's texts as they are.
        const size_t position = 5 + k;
        if (!chests || position >= chests->records.size()) continue;
        const auto& row = chests->records[position];
        set_lg(premium[k]->name, row.name);
        set_plain(premium[k]->price, std::to_string(row.dcount));
    }
    const auto* pools = tbox_h::inst;
    ChestTile* pool[] = {&mThirTbox, &mFourTbox};
    for (size_t k = 0; k < 2; ++k) {
        // Positions 0 and 4: each pool takes its name from the first of a group of four rows.
        // setRestrictMoney reads the price rows from the same positions.
        const size_t position = k * 4;
        if (pools && position < pools->records.size()) set_lg(pool[k]->name, pools->records[position].name);
    }
}

void UIshopmainpage::ShowPacks() {
    for (size_t i = 0; i < mDiamond_count.size(); ++i) {
        // A tile with no row at its position is hidden, so a shorter table never leaves an empty
        // pack that could be tapped.
        const ShopDiamondSD::Record* r = at<ShopDiamondSD>(i);
        show(i < mDiamond_slots.size() && mDiamond_slots[i] ? mDiamond_slots[i]->game_object() : nullptr, r != nullptr);
        if (r) set_plain(mDiamond_count[i], shoptext::Times(r->count));
    }
    for (size_t i = 0; i < mCoin_count.size(); ++i) {
        // Coin packs need two numbers from the row: the coins received and the diamonds they cost.
        const ShopCoinSD::Record* r = at<ShopCoinSD>(i);
        show(i < mCoin_slots.size() && mCoin_slots[i] ? mCoin_slots[i]->game_object() : nullptr, r != nullptr);
        if (!r) continue;
        set_plain(mCoin_count[i], shoptext::Times(r->coin));
        set_plain(mPay_diamond_count[i], std::to_string(r->diamond));
    }
}

void UIshopmainpage::RefreshHeroSlots() {
    for (ShopEveryDayRewards* s : mSlots) {
        if (!live(s)) continue;
        if (s->mRewardsType == kCoins || s->mRewardsType == kKeys) continue;
        // OnShopList fills the slots from the front, so a hero slot that has no id yet ends the
        // pass.
        if (s->hero_sid == 0) break;
        const Protocal::hero_pd hero{s->hero_sid, owned_level(s->hero_sid), owned_cards(s->hero_sid)};
        // The 2 is neither bought nor unbought, so the sold-out overlay survives the redraw. The
        // price and count are the slot's own, and only the hero's level and cards are new.
        s->SetData(s->mRewardsType, hero, s->price, "", "", nullptr, 2, s->count);
    }
}

// ---- prices ----

void UIshopmainpage::setRestrictMoney(int id) {
    if (store_prices()) {
        // One block: the first missing row ends it.
        struct Store {
            int row;
            engine::ui::Text* text;
        };
        // The order matters: the loop stops at the first row that is missing, so the texts after
        // it, the diamond packs and the month card keep what they showed.
        std::vector<Store> rows = {{kVipRow, mVipPriceText},
                                   {kFirstPackRow, mShouchongPrice.label},
                                   {id, mRestrictedPrice.label},
                                   {kPoolRows[0], mThirTbox.price},
                                   {kPoolRows[1], mFourTbox.price}};
        for (const Store& s : rows) {
            const OrderSD::Record* r = order_row(s.row);
            if (!r) {
                Log::error("shop: no OrderSD row ", s.row, "; the store prices stop there");
                return;
            }
            set_plain(s.text, store_text(r->pid));
        }
        // Rows are found by id, counting from 1, while the tiles count from 0: tile 0 shows the
        // product with id 1.
        for (size_t i = 0; i < mDiamond_price.size(); ++i) {
            const ShopDiamondSD::Record* r = ShopDiamondSD::inst ? ShopDiamondSD::inst->find(int(i) + 1) : nullptr;
            if (!r) {
                Log::error("shop: no ShopDiamondSD row ", i + 1, "; the store prices stop there");
                return;
            }
            set_plain(mDiamond_price[i], store_text(r->pid));
        }
        // While a month card runs, its button carries the claim word, and a price must not
        // overwrite it.
        if (!mc_) {
            if (const OrderSD::Record* r = order_row(kMonthCardRow)) SetMonthCardLabel(store_text(r->pid), false);
        }
        return;
    }
    // A missing row leaves its label unchanged and does not stop the others, unlike the store
    // branch above. An rmb of 650 is shown as ￥6.5.
    auto money = [](engine::ui::Text* text, int row) {
        if (const OrderSD::Record* r = order_row(row)) set_plain(text, shoptext::Money(r->rmb));
    };
    money(mVipPriceText, kVipRow);
    money(mShouchongPrice.label, kFirstPackRow);
    // The limited offer and the card pools in the decimal form too: whole units would show ￥6 for ￥6.5.
    money(mRestrictedPrice.label, id);
    const auto* pools = tbox_h::inst;
    ChestTile* pool[] = {&mThirTbox, &mFourTbox};
    // The pool's price row comes from its table entry here, while the store branch uses the fixed
    // kPoolRows.
    for (size_t k = 0; k < 2; ++k) {
        const size_t position = k * 4;
        if (!pools || position >= pools->records.size()) continue;
        if (const OrderSD::Record* r = order_row(pools->records[position].priceId)) set_plain(pool[k]->price, shoptext::Money(r->rmb));
    }
    // The diamond packs get table prices on channel 1 only; on other channels that reach this
    // point their price labels are not written here.
    if (channel::channelId == 1) {
        for (size_t i = 0; i < mDiamond_price.size(); ++i)
            if (const ShopDiamondSD::Record* r = ShopDiamondSD::inst ? ShopDiamondSD::inst->find(int(i) + 1) : nullptr)
                set_plain(mDiamond_price[i], shoptext::Money(r->rmb));
    }
}

// ---- login ----

void UIshopmainpage::SetEmoji(const Protocal::login::res& answer) {
    mOwnedEmojis = answer.emojis;
    size_t k = 0;
    // All tiles are cleared before any is filled, so a second login with fewer emotes leaves no
    // tile of the first one behind.
    for (EmojiTile& t : mBQ) {
        t.sid = 0;
        show(t.root, false);
    }
    if (EmojiSD::inst) {
        for (const auto& row : EmojiSD::inst->records) {
            // A price of 0 marks an emote that is not for sale; it takes no tile.
            if (row.price == 0) continue;
            // More priced emotes than tiles: the rest are not sold here.
            if (k >= mBQ.size()) {
                Log::info("shop: emote ", row.id, " has no tile");
                continue;
            }
            // k moves only for emotes that are shown, so the tiles fill without gaps. With prices
            // 0, 50, 0, 80 the second row gets tile 0 and the fourth tile 1.
            EmojiTile& t = mBQ[k++];
            t.sid = uint32_t(row.id);
            show(t.root, true);
            if (live(t.picture)) t.picture->set_sprite(picture(world(), row.icon));
            set_plain(t.price, std::to_string(row.price));
            const bool owned = std::find(answer.emojis.begin(), answer.emojis.end(), t.sid) != answer.emojis.end();
            show(t.owned, owned);
        }
    }
    // The login answer is not used for the free diamond tries; they come in a separate answer that
    // reaches ShowKeyTries.
    Servers::SendMsg<shop_getkey_counts>();

    Grey(mVIPImage, answer.is_vip == 1);
    Grey(mVIPImage2, answer.is_vip == 1);
    // The two offers share one place, so they are switched together. A player who has not bought
    // the pack keeps the visibility set when the page was built.
    if (answer.firstPay == 1) {
        show(mShouchongObj, false);
        show(mRestrictedShopObj, true);
    }
    // mc_buy counts the days used. A value equal to kMonthCardDays is still a running card and
    // shows 0 days left; a larger one means no card, and the button sells one.
    if (answer.mc_buy <= kMonthCardDays) {
        mc_ = true;
        set_plain(mDayCount, std::to_string(kMonthCardDays - answer.mc_buy));
        SetMonthCardLabel("领取", true);
        Grey(btn_RecRewards.background, answer.mc_rewards_today == 1);
    } else {
        mc_ = false;
        set_plain(mDayCount, "0");
        Grey(btn_RecRewards.background, false);
        // On channel 2 the price is the store's text, which setRestrictMoney writes once mc_ is
        // false.
        if (channel::channelId != 2)
            if (const OrderSD::Record* r = order_row(kMonthCardRow)) SetMonthCardLabel(shoptext::Money(r->rmb), false);
    }
    // Reaching the limit greys the button, as a refused refresh does in OnOfferRefresh.
    GreyOfferRefresh(answer.shop_xg_count >= kOfferRefreshes);
}

// ---- the daily list ----

void UIshopmainpage::OnShopList(const shoplist_req::res& answer) {
    mTimeInTop = answer.remain_refresh_time;
    // The old timer is cancelled first, so repeated list answers do not leave two timers counting
    // the same value down. The direct call shows the time at once instead of a second later.
    cancel_invoke("PageTopCutTime");
    PageTopCutTime();
    invoke_repeating("PageTopCutTime", 1, 1, [this] { PageTopCutTime(); });
    if (answer.remain_ad_refres_time != 0) {
        // A cooldown the server still counts blocks the button as one from a refresh does: an ad played
        // now would be refused.
        StartRefreshCooldown(answer.remain_ad_refres_time);
    }
    // Placed before the error test: the countdown, the cooldown and the offer are taken from an
    // answer whose slot list is refused, and only the slots and the version are then left alone.
    SetRestrictedShop(answer);
    if (answer.error != 0) return;
    // Later purchases and list requests send this number back, so it has to belong to the slots on
    // screen.
    version = answer.version;
    for (size_t i = 0; i < answer.slots.size(); ++i) {
        if (i >= mSlots.size() || !live(mSlots[i])) {
            Log::info("shop: list slot ", i, " has no slot on the page");
            continue;
        }
        const auto& item = answer.slots[i];
        std::optional<Protocal::hero_pd> hero;
        std::string_view name, pz;
        SpriteRef sprite;
        if (item.item_type == kCoins) {
            name = "金币", pz = "普通卡", sprite = mCoinSprite;
        } else if (item.item_type == kKeys) {
            name = "宝石", pz = "普通卡", sprite = mKeySprite;
        } else {
            // The list names only the hero and the amount; level and owned cards come from the
            // local collection. For coins and keys hero stays empty.
            hero = Protocal::hero_pd{item.item_sid, owned_level(item.item_sid), owned_cards(item.item_sid)};
        }
        mSlots[i]->SetData(item.item_type, hero, item.price, name, pz, sprite, item.buy_count, item.item_count);
        // A list that reports slot 0 as bought clears its red point, so the mark is also right
        // after a new login.
        if (i == 0 && item.buy_count == 1) first_slot_point(true);
    }
}

void UIshopmainpage::OnSlotTap(size_t slot) {
    if (slot >= mSlots.size() || !live(mSlots[slot])) return;
    ShopEveryDayRewards* s = mSlots[slot];
    const bool resource = s->mRewardsType == kCoins || s->mRewardsType == kKeys;
    // Kind 1 is a daily slot, with its slot number as the index; the popup gets either a hero or
    // an icon, never both. OnDiamondTap uses kind 3 and OnCoinTap kind 4.
    if (Pages* p = pages.get())
        p->buy_item(1, s->mSlotNum, resource ? std::nullopt : s->mHero, resource ? s->icon : nullptr, s->count, double(s->price));
}

// The version goes with the slot number, because the same number can mean another item in another
// list.
void UIshopmainpage::SendSlotBuy(uint32_t slot) const {
    shop_buy_item req;
    req.version = version;
    req.slot = slot;
    Servers::SendMsg(req);
}

void UIshopmainpage::OnBuyItem(const shop_buy_item::res& answer) {
    switch (answer.error) {
        case 0: break;
        case 1: toast("找不到玩家数据"); return;
        // This refusal is not shown to the player: the list is requested again and its answer
        // redraws the slots.
        case 2: {
            shoplist_req req;
            req.version = version;
            Servers::SendMsg(req);
            return;
        }
        case 3: toast("协议无效"); return;
        case 4: toast("金币不足"); return;
        case 5: MessageAlert::Show(LocalLanguage::L("数据表错误") + "," + LocalLanguage::L("找不到英雄")); return;
        case 6: toast("已经购买过"); return;
        default: return;
    }
    // The slot comes from the answer and not from the last tap, so the right tile is marked even
    // if another was tapped meanwhile. An index outside the page is only logged.
    if (answer.from_slot < mSlots.size() && live(mSlots[answer.from_slot])) mSlots[answer.from_slot]->BuyOut(true);
    else Log::info("shop: bought slot ", answer.from_slot, " has no slot on the page");
    if (answer.from_slot == 0) first_slot_point(true);
    Pages* p = pages.get();
    if (answer.item_type == kKeys) {
        // The answer holds the balance after the purchase, so it is set and not added; the item
        // count goes only to the popup.
        set_keys(answer.cur_damionds);
        if (p) p->reward(mKeySprite, "钥匙", int(answer.item_count));
    } else if (answer.item_type == kCoins) {
        set_coins(answer.cur_coin);
        if (p) p->reward(mCoinSprite, "金币", int(answer.item_count));
    } else {
        // The total is worked out before merge_hero changes the collection, and the popup and the
        // collection receive the same record. 12 cards owned and 5 bought give 17.
        const Protocal::hero_pd hero{answer.item_sid, owned_level(answer.item_sid), owned_cards(answer.item_sid) + answer.item_count};
        if (p) p->reward_hero(hero, int(answer.item_count));
        merge_hero(hero);
        set_coins(answer.cur_coin);
        // Another daily slot may offer the same hero, and its card count has to follow the
        // purchase.
        RefreshHeroSlots();
    }
    // Slots are paid in coins even when they give keys, so the coin balance is set for every kind
    // of item.
    set_coins(answer.cur_coin);
    if (p) p->hide_buy();
}

// ---- countdowns ----

void UIshopmainpage::PageTopCutTime() {
    // Each call shows the remaining time and then takes one second off; at zero the timer cancels
    // itself.
    if (mTimeInTop <= 0) {
        cancel_invoke("PageTopCutTime");
        return;
    }
    set_text(mDjsTime, shoptext::Clock(mTimeInTop));
    --mTimeInTop;
}

// Blocks the button for the given seconds. ShopBtnStata is what stops the tap, and the grey only
// shows it, so both are changed together here and in RefreshLG_btn.
void UIshopmainpage::StartRefreshCooldown(int64_t seconds) {
    mTimeRefreshBtn = seconds;
    ShopBtnStata = false;
    GreyRefreshButton(true);
    cancel_invoke("RefreshLG_btn");
    RefreshLG_btn();
    invoke_repeating("RefreshLG_btn", 1, 1, [this] { RefreshLG_btn(); });
}

// With a cooldown of 2, the direct call shows "0:0:2", the tick after one second "0:0:1", and the
// tick after two seconds restores the label and opens the button.
void UIshopmainpage::RefreshLG_btn() {
    if (mTimeRefreshBtn <= 0) {
        cancel_invoke("RefreshLG_btn");
        SetRefreshLabel("商店初始化");
        ShopBtnStata = true;
        GreyRefreshButton(false);
        return;
    }
    SetRefreshLabel(shoptext::Clock(mTimeRefreshBtn));
    --mTimeRefreshBtn;
}

// Runs like the daily countdown but on the offer's own time, under its own timer name, so that
// cancelling one leaves the other.
void UIshopmainpage::RectictedShopTime() {
    if (mRectictedShopCutTime <= 0) {
        cancel_invoke("RectictedShopTime");
        return;
    }
    set_text(mLBtime, shoptext::Clock(mRectictedShopCutTime));
    --mRectictedShopCutTime;
}

void UIshopmainpage::SetRefreshLabel(std::string_view source) { set_lg(btn_shop.label, source); }

// ---- the refresh ----

void UIshopmainpage::OnRefreshTap() {
    // Tested before the click sound, so a tap during the cooldown gives no response at all.
    if (!ShopBtnStata) return;
    AudioMgr::Click();
    const int edition = Ctt::data_version();
    if (edition != 1 && edition != 2) return;
    // The request leaves only when the ad grants its reward. The slots, the diamonds and the
    // cooldown change later, with the server's answer in OnAdRefresh.
    auto reward = [] {
        shop_ad_refresh req;
        Servers::SendMsg(req);
    };
    if (!channel::inst) return;
    if (edition == 1) {
        channel::inst->ShowAd(reward, "", "");
        return;
    }
    channel::inst->ShowAd(reward, "刷新商店", "刷新商店");
    GameMain::ReportAdStart("刷新商店");
}

void UIshopmainpage::OnAdRefresh(const shop_ad_refresh::res& answer) {
    if (answer.error == 3) {
        toast("钻石不够");
        return;
    }
    if (answer.error != 0) return;
    // The slots are reopened at once with their old items; the list requested below then brings
    // the new ones.
    for (ShopEveryDayRewards* s : mSlots)
        if (live(s)) s->BuyOut(false);
    first_slot_point(false);
    shoplist_req req;
    req.version = version;
    Servers::SendMsg(req);
    set_keys(answer.diamonds);
    // The length comes from the server, so the button's countdown agrees with what the server will
    // accept.
    StartRefreshCooldown(answer.ad_fresh_remain_time);
    if (GameMain::inst) GameMain::inst->ReportAd("刷新商店", "刷新商店", "成功");
}

void UIshopmainpage::GreyRefreshButton(bool grey) {
    // The background and the icon are separate images, and each needs the material.
    Grey(btn_shop.background, grey);
    Grey(btn_shop.icon, grey);
}

// ---- free diamonds ----

void UIshopmainpage::ShowKeyTries(uint32_t remain) {
    // Limited to 1000 before the cast, so a huge unsigned count cannot turn negative on the red
    // point. The text shows the full number.
    mSmallRedPoint.set_count(int(std::min<uint32_t>(remain, 1000)));
    KeyCounts = remain;
    set_plain(LgCountsText, LocalLanguage::L("今日剩余") + " " + std::to_string(remain));
    recount_badge();
}

void UIshopmainpage::OnKeyCounts(const shop_getkey_counts::res& answer) { ShowKeyTries(answer.remain_times); }

void UIshopmainpage::OnKeysTap() {
    // Checked before the ad starts, so the player does not watch one that can give nothing.
    // KeyCounts is 0 when no tries remain.
    if (KeyCounts == 0) {
        MessageAlert::Show(LocalLanguage::L("今日次数不够") + "!");
        return;
    }
    GameMain::ReportAdStart("商店广告宝箱");
    if (channel::inst) channel::inst->ShowAd([] { Servers::SendMsg<shop_lg_getkey>(); }, "商店广告宝箱", "商店广告宝箱");
}

void UIshopmainpage::OnGetKey(const shop_lg_getkey::res& answer) {
    if (answer.error == 1) {
        toast("今日次数不够");
        return;
    }
    if (answer.error != 0) return;
    // The remaining tries come from the answer and are not counted down locally, so the text, the
    // red point and the tap check stay with the server.
    ShowKeyTries(answer.remain_times);
    // No flight for an empty grant; otherwise the diamonds start from the button that was tapped.
    // The balance is raised by the same amount below.
    if (answer.add != 0) FlyCoinKey::OpenFly(FlyCoinKey::kKey, btn_LGkeys.button ? btn_LGkeys.button->game_object() : nullptr, int(answer.add));
    add_keys(answer.add);
    recount_badge();
    if (GameMain::inst) GameMain::inst->ReportAd("商店广告宝箱", "商店广告宝箱", "成功");
}

// ---- emotes ----

void UIshopmainpage::OnEmojiTap(size_t tile) {
    // A sid of 0 marks a tile that SetEmoji gave no emote.
    if (tile >= mBQ.size() || mBQ[tile].sid == 0) return;
    if (Pages* p = pages.get()) p->buy_emoji(mBQ[tile].sid);
}

void UIshopmainpage::SendEmojiBuy(uint32_t sid) {
    // Any edition other than 1 and 2 sends nothing, the same limit OnRefreshTap and ApplyEdition
    // keep.
    const int edition = Ctt::data_version();
    if (edition != 1 && edition != 2) return;
    shop_buy_emojis_req req;
    req.sid = sid;
    Servers::SendMsg(req);  // 198 in the diamond economy
}

void UIshopmainpage::OnBuyEmoji(const shop_buy_emojis_req::res& answer) {
    switch (answer.error) {
        case 0: break;
        case 1: toast("找不到玩家数据"); return;
        case 2: toast("已经购买了该表情"); return;
        case 3: toast("数据表有问题"); return;
        case 4: toast("金币不足"); return;
        case 5: toast("钻石不够"); return;
        default: return;
    }
    // Matched by emote id, as the answer does not name a tile.
    for (EmojiTile& t : mBQ)
        if (t.sid == answer.emoji_sid) show(t.owned, true);
    // The id is added once only, so a repeated answer does not make the owned list grow.
    if (std::find(mOwnedEmojis.begin(), mOwnedEmojis.end(), answer.emoji_sid) == mOwnedEmojis.end())
        mOwnedEmojis.push_back(answer.emoji_sid);
    Pages* p = pages.get();
    if (p) p->add_emoji(answer.emoji_sid);
    // The answer carries both balances after the purchase. Setting both means this handler need
    // not know which currency the edition charges.
    set_coins(answer.cur_coin);
    set_keys(answer.cur_diamond);
    if (p) p->hide_buy();
}

// ---- chests ----

void UIshopmainpage::OnChestTap(int tile) {
    Pages* p = pages.get();
    if (!p) return;
    // Tiles 0 and 1 open chests 6 and 7 and pass the click gate first. Tiles 2 and 3 open pools 1
    // and 2 with the last argument true. Number 4 is the preview button: it opens chest 2 and
    // hides the start button.
    switch (tile) {
        case 0:
        case 1:
            if (!GameMain::PassClickGate()) return;
            p->open_chest(6 + tile, 0, 6 + tile, false);
            return;
        case 2:
        case 3: p->open_chest(tile - 1, 0, tile - 1, true); return;
        case 4:
            p->open_chest(2, 0, 0, false);
            p->hide_chest_start();
            return;
        default: return;
    }
}

// ---- the limited offer ----

void UIshopmainpage::SetRestrictedShop(const shoplist_req::res& answer) {
    // An id or a remaining time of 0 means that no offer runs; the tile, its price and any running
    // countdown then stay untouched.
    if (answer.sr_id_sale == 0 || answer.sr_rt_cd == 0) return;
    const ShopRestrictSD::Record* row = ShopRestrictSD::inst ? ShopRestrictSD::inst->find(int(answer.sr_id_sale)) : nullptr;
    if (!row) {
        Log::info("shop: no ShopRestrictSD row ", answer.sr_id_sale, "; the offer is not shown");
        return;
    }
    // Kept in the member, so that FirstShow writes the same offer's price if the list arrives
    // before the page is first seen.
    priceId = row->priceId;
    setRestrictMoney(priceId);
    if (live(mPlantslot))
        if (const HeroSD::Record* h = HeroSD::inst ? HeroSD::inst->find(row->hero_id) : nullptr) mPlantslot->SetData(*h);
    if (live(mCoinOrDaimondSprite)) {
        // rt names the currency that comes with the cards: 2 diamonds, 1 coins. Another value
        // keeps the picture already there.
        if (row->rt == 2) mCoinOrDaimondSprite->set_sprite(mKeySprite);
        else if (row->rt == 1) mCoinOrDaimondSprite->set_sprite(mCoinSprite);
    }
    set_plain(mCount, shoptext::Times(row->gold));
    // A new offer must lose the grey of a bought one, so 0 clears it explicitly; other values
    // change nothing.
    if (answer.sr_buy_today == 1) GreyUnder(mRestrictedShopBg, true);
    else if (answer.sr_buy_today == 0) GreyUnder(mRestrictedShopBg, false);
    mRectictedShopCutTime = answer.sr_rt_cd;
    cancel_invoke("RectictedShopTime");
    RectictedShopTime();
    invoke_repeating("RectictedShopTime", 1, 1, [this] { RectictedShopTime(); });
}

void UIshopmainpage::OnOfferBuyTap() {
    // The check comes before Begin(), because a gate closed for a purchase that is never sent
    // would block other purchases until the timeout.
    if (OfferBought()) {
        toast("今日已购买，请明日再来");
        return;
    }
    if (!PayMgr::Begin()) return;
    Log::info("XGXG1");
    Servers::SendMsg<restricted_shops_buy>();
}

void UIshopmainpage::OnOfferBuy(const restricted_shops_buy::res& answer) {
    // Called before the error tests, so a refused purchase opens the gate as well. The other
    // answers to real-money purchases on this page begin the same way.
    PayMgr::Done();
    Log::info("XGXG2");
    if (answer.error == 1) {
        toast("已经购买过");
        return;
    }
    if (answer.error != 0) return;
    toast("购买成功");
    // The record is made from the collection as it is before merge_hero, so the gained cards are
    // counted once.
    const Protocal::hero_pd hero{answer.hero_id, owned_level(answer.hero_id), owned_cards(answer.hero_id) + answer.hero_cards};
    if (Pages* p = pages.get()) p->reward_hero(hero, int(answer.hero_cards));
    // The answer gives the gain and not the balance, with the same rt codes as the offer's row, so
    // it is added.
    if (answer.rt == 2) add_keys(answer.coins);
    else if (answer.rt == 1) add_coins(answer.coins);
    merge_hero(hero);
    // Greys the contents container only; the refresh button beside it keeps its look.
    GreyUnder(mRestrictedShopBg, true);
}

void UIshopmainpage::OnOfferRefreshTap() {
    GameMain::ReportAdStart("礼包刷新");
    // As with the list refresh, the server is asked only from the ad's reward callback, and the
    // offer changes when the next list answer arrives.
    if (channel::inst) channel::inst->ShowAd([] { Servers::SendMsg<restricted_refresh_req>(); }, "限购奖励", "刷新");
}

void UIshopmainpage::OnOfferRefresh(const restricted_refresh_res& answer) {
    if (answer.result == 1) {
        toast("次数已用尽");
        GreyOfferRefresh(true);
        return;
    }
    if (answer.result != 0) return;
    version += 2;
    shoplist_req req;
    req.version = version;
    Servers::SendMsg(req);
    if (GameMain::inst) GameMain::inst->ReportAd("礼包刷新", "刷新", "成功");
}

void UIshopmainpage::GreyOfferRefresh(bool grey) {
    Grey(btn_re_Restrict.background, grey);
    Grey(btn_re_Restrict.icon, grey);
}

// ---- VIP ----

void UIshopmainpage::OnVipTap() {
    // The login record is the page's source for this state; OnVipBuy writes 1 into it, so further
    // taps stop here without a new login.
    if (UILogin::loginRes.is_vip != 0) return;
    if (!PayMgr::Begin()) return;
    Servers::SendMsg<vip_buy>();
}

void UIshopmainpage::OnVipBuy(const vip_buy::res& answer) {
    PayMgr::Done();
    // Every error is told to the player as already being VIP, and nothing on the page changes.
    if (answer.error != 0) {
        MessageAlert::Show(LocalLanguage::L("已经是") + "VIP");
        return;
    }
    MessageAlert::Show(LocalLanguage::L("购买") + "VIP" + LocalLanguage::L("成功"));
    if (Pages* p = pages.get()) p->vip_bought();
    UILogin::loginRes.is_vip = 1;
    Grey(mVIPImage, true);
    Grey(mVIPImage2, true);
}

// ---- the month card ----

void UIshopmainpage::SetMonthCardLabel(std::string_view text, bool translate) {
    // A word is stored as a source and follows the language. A price is plain text, so a language
    // change has no earlier word to bring back.
    if (translate) set_lg(btn_RecRewards.label, text);
    else set_plain(btn_RecRewards.label, std::string(text));
}

void UIshopmainpage::OnMonthCardTap() {
    // One button with two meanings: with a running card it claims the day's diamonds, which costs
    // nothing and needs no gate; without one it starts a real-money purchase.
    if (mc_) {
        Servers::SendMsg<rec_mc>();
        return;
    }
    if (!PayMgr::Begin()) return;
    Servers::SendMsg<buy_mc>();
}

void UIshopmainpage::OnMonthCardBuy(const buy_mc::res& answer) {
    PayMgr::Done();
    if (answer.error == 1) {
        toast("已经购买过月卡");
        return;
    }
    if (answer.error != 0) return;
    // The purchase day is claimed at once.
    Servers::SendMsg<rec_mc>();
    if (Pages* p = pages.get()) p->pve_count(int(answer.cur_times), int(answer.max_times));
    // The label and the flag change together, since OnMonthCardTap goes by the flag and the player
    // by the label. The grey and the day count follow with the claim's answer.
    SetMonthCardLabel("领取", true);
    mc_ = true;
}

void UIshopmainpage::OnMonthCardClaim(const rec_mc::res& answer) {
    switch (answer.error) {
        case 0: break;
        case 1:
            toast("未获得月卡");
            // The server knows of no card, so the flag is dropped and the next tap offers a
            // purchase instead of repeating the claim.
            mc_ = false;
            return;
        case 2: toast("今日已经领取过奖励"); return;
        default: return;
    }
    FlyCoinKey::OpenFly(FlyCoinKey::kKey, btn_RecRewards.button ? btn_RecRewards.button->game_object() : nullptr, int(answer.diamonds));
    add_keys(answer.diamonds);
    // Both sides are widened to signed 64 bits first, so the difference cannot wrap as an unsigned
    // one would if days exceeded the limit.
    set_plain(mDayCount, std::to_string(int64_t(kMonthCardDays) - int64_t(answer.days)));
    Grey(btn_RecRewards.background, true);
}

// ---- the first-purchase pack ----

void UIshopmainpage::OnFirstPackTap() {
    // A refused gate sends nothing, so repeated taps make one request while a purchase is in
    // progress.
    if (!PayMgr::Begin()) return;
    Servers::SendMsg<on_first_pay>();
}

void UIshopmainpage::OnFirstPackHeroTap() {
    UIHeroDetail* detail = UIHeroDetail::inst;
    if (!detail) return;
    const Protocal::hero_pd hero{kFirstPackHero, owned_level(kFirstPackHero), owned_cards(kFirstPackHero)};
    const HeroSD::Record* r = HeroSD::inst ? HeroSD::inst->find(int(kFirstPackHero)) : nullptr;
    // Tested before the page is shown, so a hero missing from the table does not open an empty
    // detail page.
    if (!r) return;
    page::show(detail);
    detail->SetData(hero, *r);
    if (UIHeroSlot* card = detail->Card()) {
        // The card takes the table row first and the player's level and cards second, in the order
        // the daily slots use.
        card->SetData(*r);
        card->SetData(std::optional<Protocal::hero_pd>(hero));
    }
    if (GameObject* down = detail->downPage.get(); live(down)) down->set_active(false);
    detail->ChangeDownPageHideorShow(false);
}

void UIshopmainpage::OnFirstPay(const on_first_pay::res& answer) {
    PayMgr::Done();
    if (answer.error == 1) {
        toast("已经购买过首充礼包");
        return;
    }
    if (answer.error != 0) return;
    add_keys(answer.add_diamonds);
    // The hero and the number of cards come from the answer, not from kFirstPackHero, which serves
    // only the preview.
    const Protocal::hero_pd hero{answer.add_sid, owned_level(answer.add_sid), owned_cards(answer.add_sid) + answer.add_herocards};
    if (Pages* p = pages.get()) p->reward_hero(hero, int(answer.add_herocards));
    merge_hero(hero);
    FlyCoinKey::OpenFly(FlyCoinKey::kKey, mShouchongFly, int(answer.add_diamonds));
    // The pack is sold once, and the limited offer takes its place for the rest of the session;
    // SetEmoji makes the same switch at the next login.
    show(mShouchongObj, false);
    show(mRestrictedShopObj, true);
    // From here on there are only reports to the platform; the player has already received
    // everything, so the early returns below lose no reward.
    if (!channel::inst) return;
    channel::inst->firstpay_data();
    // The key begins with the account's uid, so several accounts on one device keep separate
    // creation times.
    const std::string key = channel::inst->uid() + std::string(kCreateTimeKey);
    engine::Prefs& prefs = world().prefs();
    if (!prefs.has(key)) return;
    const std::string created = prefs.get_string(key);
    int64_t at = 0;
    const auto [end, ec] = std::from_chars(created.data(), created.data() + created.size(), at);
    // The whole string has to be a number: for "12a" from_chars succeeds but stops before the "a",
    // so the end test rejects it.
    if (ec != std::errc{} || end != created.data() + created.size()) {
        Log::error("shop: the stored creation time is not a number: '", created, "'");
        return;
    }
    // The limit itself still counts as early: the second report is sent when the age equals
    // kEarlyFirstPaySeconds.
    if (int64_t(Util::GetUTCTimeStamp()) - at <= kEarlyFirstPaySeconds) channel::inst->firstpay_in_sixty_data();
}

// ---- packs ----

void UIshopmainpage::OnDiamondTap(size_t pack) {
    const ShopDiamondSD::Record* r = at<ShopDiamondSD>(pack);
    if (!r) return;
    // A negative count becomes 0 before the unsigned cast instead of a huge number. The price is
    // converted from hundredths, 650 to 6.5.
    if (Pages* p = pages.get()) p->buy_item(3, int(pack), std::nullopt, mSpriteDiamond, uint32_t(std::max(r->count, 0)), double(r->rmb) / 100.0);
}

bool UIshopmainpage::SendDiamondPack(size_t pack) {
    const ShopDiamondSD::Record* r = at<ShopDiamondSD>(pack);
    // The row is tested first, so a missing pack leaves the gate open. False tells the caller that
    // no request was sent.
    if (!r || !PayMgr::Begin()) return false;
    on_shop_diamond req;
    // The tile is found by position, but the server is told the row's id, and the two need not be
    // equal.
    req.sid = uint32_t(r->id);
    Servers::SendMsg(req);
    return true;
}

void UIshopmainpage::OnDiamondPack(const on_shop_diamond::res& answer) {
    PayMgr::Done();
    if (answer.error != 0) return;
    Pages* p = pages.get();
    // This answer names only the diamonds gained, so the same amount goes to the popup and is
    // added to the balance.
    if (p) p->reward(mKeySprite, "钻石", int(answer.add_diamond));
    add_keys(answer.add_diamond);
    if (p) p->hide_buy();
}

void UIshopmainpage::OnCoinTap(size_t pack) {
    const ShopCoinSD::Record* r = at<ShopCoinSD>(pack);
    if (!r) return;
    // The price is in diamonds, a whole number, so unlike the diamond packs it is not divided by
    // 100.
    if (Pages* p = pages.get()) p->buy_item(4, int(pack), std::nullopt, mSpriteCoin, uint32_t(std::max(r->coin, 0)), double(r->diamond));
}

void UIshopmainpage::SendCoinPack(size_t pack) {
    const ShopCoinSD::Record* r = at<ShopCoinSD>(pack);
    // Coins are paid for with diamonds and not through the platform, so the general click gate
    // guards against repeat taps and PayMgr is not involved.
    if (!r || !GameMain::PassClickGate()) return;
    on_shop_coin req;
    req.sid = uint32_t(r->id);
    Servers::SendMsg(req);
    Log::info(LocalLanguage::L("购买金币"), r->id);
}

void UIshopmainpage::OnCoinPack(const on_shop_coin::res& answer) {
    if (answer.error == 1) {
        toast("钻石不够");
        return;
    }
    if (answer.error != 0) return;
    if (channel::inst) channel::inst->buypailgold_data(1);
    Pages* p = pages.get();
    if (p) p->reward(mCoinSprite, "金币", int(answer.add_coin));
    // The two balances are treated differently because the answer gives the coins as a gain and
    // the diamonds as the balance after payment.
    add_coins(answer.add_coin);
    set_keys(answer.cur_diamond);
    if (p) p->hide_buy();
}

// ---- scrolling ----

float UIshopmainpage::CoinSectionScroll() const {
    // Without the section the result is 0, the top of the page.
    if (!live(mCoinObj)) return 0;
    const auto* rect = mCoinObj->get_component<engine::ui::RectTransform>();
    const float half = rect ? rect->size_delta().y / 2 : 0;
    // Turns the section's centre into the distance of its top edge from the content's top. A local
    // y of -1230 with a height of 650 gives 2200 + 1230 - 325 = 3105, which is limited to
    // BottomScroll.
    return std::clamp(kContentHeight / 2 - mCoinObj->local_position().y - half, 0.0f, BottomScroll());
}

// The content's height less the visible part, 4400 - 1480 = 2920: the furthest scroll that still
// fills the viewport.
float UIshopmainpage::BottomScroll() const { return kContentHeight - kViewSize.y; }

// ---- grey ----

void UIshopmainpage::Grey(engine::ui::Image* image, bool grey) const {
    if (!live(image)) return;
    // Null takes the grey off again and leaves the image without a material of its own.
    image->set_material(grey ? mBlackWhite : nullptr);
}

void UIshopmainpage::GreyUnder(GameObject* root, bool grey) const {
    if (!live(root)) return;
    // Only images change; texts keep their colour. The walk goes on through all children, so
    // images nested in buttons and hero cards are reached too.
    if (auto* image = root->get_component<engine::ui::Image>()) Grey(image, grey);
    for (size_t i = 0; i < root->child_count(); ++i) GreyUnder(root->child(i), grey);
}

bool UIshopmainpage::Greyed(const engine::ui::Image* image) const {
    // mBlackWhite is tested as well, because before Build it is null and an image without a
    // material would otherwise count as grey.
    return live(image) && mBlackWhite && const_cast<engine::ui::Image*>(image)->material() == mBlackWhite;
}
