/*
 * Runs the main bar: it holds the wallet counters, switches the tabs and counts the red points.
 * awake calls Build, which fills in widgets the scene left null; start then reads the tab heights
 * and attaches the listeners. A toggle change reaches OnTab, which does the work special to that
 * tab and leaves highlight, height and page to ToggleOnclick. Wallet changes go to Playerdata
 * first and then to the shown text. Work that belongs to other pages goes through the pages seam,
 * which is checked for null at each use, so the bar also runs without it.
 */
#include "ui/common/UIselectbtns.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/Servers.h"
#include "core/protocol/ShopMsg.h"
#include "core/text/ModifyLanguage.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Menupage.h"
#include "ui/common/TouchDownEL.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

engine::Seam<UIselectbtns::Pages> UIselectbtns::pages("UIselectbtns pages (UIselectbtns::Pages)");

using engine::GameObject;
using engine::Log;

bool wallet::Parse(std::string_view text, int64_t& out) {
    // out is written only on success. "+12" gives 12; "12a" stops before the end and fails, and a
    // value beyond 64 bits comes back as an error code.
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no plus sign; a lone sign is no number.
    if (*first == '+') ++first;
    if (first == last) return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

namespace {

void show_text(engine::ui::Text* text, const std::string& value) {
    if (text && text->alive()) text->set_text(value);
}

// The wallet keeps ints: an amount beyond them stops at the nearest end.
int saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

void shown(GameObject* o, bool on) {
    if (o && o->alive()) o->set_active(on);
}

bool is_shown(const GameObject* o) { return o && o->alive() && o->active_self(); }

engine::AnimationClip shake_clip() {
    return {UIselectbtns::kShakeClip,
            0.2f,
            false,
            {{"", engine::ClipProperty::LocalScale, {{0, {1, 1, 1}}, {0.1f, {1.2f, 1.2f, 1}}, {0.2f, {1, 1, 1}}}}}};
}

}  // namespace

engine::Animation* UIselectbtns::AddShake(GameObject* object) {
    auto* shake = object->get_or_add_component<engine::Animation>();
    // Adding is tied to the clip's name, so repeated calls for one object leave a single clip.
    if (!shake->has(kShakeClip)) shake->add_clip(shake_clip());
    return shake;
}

// ---- wallet ----

void UIselectbtns::ShowCoins() {
    mCoinsShown = std::to_string(Playerdata::Coins);
    show_text(mCoins, mCoinsShown);
}

void UIselectbtns::ShowDiamonds() {
    mDiamondsShown = std::to_string(Playerdata::Keys);
    show_text(mDiamonds, mDiamondsShown);
}

void UIselectbtns::RefreshCoins(wallet::Set a) {
    Playerdata::Coins = saturate(a.amount);
    ShowCoins();
    // The recount depends on the coins, so it comes after the new amount is stored.
    if (Pages* p = pages.get()) p->hero_red_points();
}

void UIselectbtns::RefreshCoins(wallet::Add a) {
    // The change is held to half the 64-bit range so that the sum cannot overflow; saturate then
    // brings it into int. 2147483000 coins plus 1000 end at 2147483647.
    Playerdata::Coins = saturate(int64_t(Playerdata::Coins) + std::clamp<int64_t>(a.amount, INT64_MIN / 2, INT64_MAX / 2));
    ShowCoins();
    if (Pages* p = pages.get()) p->hero_red_points();
}

bool UIselectbtns::RefreshCoins(std::string_view a) {
    int64_t value = 0;
    if (!wallet::Parse(a, value)) {
        Log::error("RefreshCoins: not a number: '", a, "'");
        return false;
    }
    Playerdata::Coins = saturate(value);
    // The text is kept as it came rather than rebuilt from the number: "007" stores 7 coins and
    // shows 007.
    mCoinsShown = std::string(a);
    show_text(mCoins, mCoinsShown);
    return true;
}

void UIselectbtns::RefreshDiamonds(wallet::Set a) {
    Playerdata::Keys = saturate(a.amount);
    ShowDiamonds();
}

void UIselectbtns::RefreshDiamonds(wallet::Add a) {
    Playerdata::Keys = saturate(int64_t(Playerdata::Keys) + std::clamp<int64_t>(a.amount, INT64_MIN / 2, INT64_MAX / 2));
    ShowDiamonds();
}

bool UIselectbtns::RefreshDiamonds(std::string_view a) {
    int64_t value = 0;
    if (!wallet::Parse(a, value)) {
        Log::error("RefreshDiamonds: not a number: '", a, "'");
        return false;
    }
    Playerdata::Keys = saturate(value);
    mDiamondsShown = std::string(a);
    show_text(mDiamonds, mDiamondsShown);
    return true;
}

// ---- top bar ----

void UIselectbtns::RefreshName(std::string_view a) {
    mNameShown = std::string(a);
    show_text(mName, mNameShown);
}

void UIselectbtns::OnLoginCmpt() {
    // Set up first, so that the version Rec_shopList sends is read from a prepared shop page.
    if (Pages* p = pages.get()) p->prepare_shop();
    Rec_shopList();
}

void UIselectbtns::Rec_shopList() {
    shoplist_req req;
    Pages* p = pages.get();
    req.version = p ? p->shop_version() : 0;
    Servers::SendMsg(req);
}

void UIselectbtns::RefreshFightPageHero() {
    if (Pages* p = pages.get()) p->refresh_lobby_team();
}

void UIselectbtns::ShopRedPoint(bool a) {
    shown(mShopSmallredPoint2, !a);
    // Must follow the line above, as the recount reads whether that point is shown.
    re_shop_redpoint();
}

void UIselectbtns::re_shop_redpoint() {
    // The daily slot's point adds one to the shop's own count: with the point shown and
    // shop_key_points at 2 the badge reads 3. At 0 the badge is hidden.
    int count = is_shown(mShopSmallredPoint2) ? 1 : 0;
    if (Pages* p = pages.get()) count += p->shop_key_points();
    GameObject* badge = mShopSmallredPoint;
    if (!badge || !badge->alive()) return;
    if (badge->child_count() > 0)
        if (auto* text = badge->child(0)->get_component<engine::ui::Text>()) text->set_text(std::to_string(count));
    badge->set_active(count != 0);
}

void UIselectbtns::RecNewMail() {
    shown(mMailSmallredPoint, true);
    shown(mMailSmallredPoint2, true);
}

void UIselectbtns::HidePop() {
    shown(ReadMesObj, false);
    shown(ReadMesObj2, false);
}

// ---- tabs ----

engine::ui::Toggle* UIselectbtns::TabToggle(int n) const {
    switch (n) {
        case kShop: return UIshopToggle;
        case kHero: return UIheroToggle;
        case kFight: return UIfightToggle;
        case kActive: return UIActiveToggle;
        case kTeam: return UITeamToggle;
        default: return nullptr;
    }
}

void UIselectbtns::OnTab(int n, bool ison) {
    // Rejects numbers that would index outside kImages and mTabPages below. Leaving a tab comes
    // here too, with ison false: going from shop to heroes gives OnTab(1, false) and OnTab(2,
    // true).
    if (n < 1 || n > kTabs) return;
    if (GameMain* main = GameMain::inst) main->FromPageTo = n;
    if (n == kShop && ison) {
        Rec_shopList();
        // Keeps the x of the content and puts its y back to 0, so the shop tab opens at the same
        // place each time.
        if (Pages* p = pages.get()) p->place_shop_content({p->shop_content_position().x, 0, 0});
    }
    if (n == kFight || n == kActive) RefreshFightPageHero();
    if (ison)
        if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIPageShiftSound();
    // Pointers to members, so one static table serves while the images are read from this object.
    // The order must match Tab, as tab n uses element n - 1: kHero (2) takes element 1.
    static constexpr engine::ui::Image* UIselectbtns::*kImages[] = {
        &UIselectbtns::shopDownImage, &UIselectbtns::heroDownImage, &UIselectbtns::fightDownImage,
        &UIselectbtns::activityDownImage, &UIselectbtns::teamDownImage};
    ToggleOnclick(ison, this->*kImages[n - 1], TabToggle(n), mTabPages[size_t(n - 1)].get());
}

void UIselectbtns::ToggleOnclick(bool ison, engine::ui::Image* image, engine::ui::Toggle* tab, GameObject* page) {
    if (Pages* p = pages.get()) p->hide_tab_overlays();
    if (ison) HidePop();
    if (image && image->alive()) image->set_enabled(ison);
    // The marker heights are filled in by start, so a call before it would not have them.
    const float y = ison ? DownStarposBackpack1.y : DownStarposBackpack2.y;
    if (tab && tab->alive()) {
        GameObject* o = tab->game_object();
        o->set_position({o->position().x, y, kTabZ});
    }
    shown(page, ison);
}

void UIselectbtns::OnCoinAdd() {
    AudioMgr::Click();
    // Switching the tab on can run OnTab, which sets the content to y 0. The placement below
    // therefore comes last.
    if (UIshopToggle) UIshopToggle->set_is_on(true);
    Pages* p = pages.get();
    if (!p) return;
    const float section = p->shop_coin_section_y();
    const int half_screen = static_cast<int>(world().service<engine::ui::Screen>().size().y) / 2;
    // A section at y -3000 on a screen 1920 high gives 3000 - 960 = 2040.
    p->place_shop_content({0, std::abs(section) - float(half_screen), 0});
}

void UIselectbtns::OnDiamondAdd() {
    AudioMgr::Click();
    // Read before the tab is switched on, because that switch may move the content.
    const bool shop_on = UIshopToggle && UIshopToggle->is_on();
    Pages* p = pages.get();
    if (shop_on && p && p->shop_content_position().y > kDiamondSectionY) return;
    if (UIshopToggle) UIshopToggle->set_is_on(true);
    if (p) p->place_shop_content({0, p->shop_content_height(), 0});
}

// ---- life cycle ----

void UIselectbtns::awake() {
    engine::SingleInstance<UIselectbtns>::awake();
    Build();
}

void UIselectbtns::Build() {
    GameObject* root = game_object();
    widgets::ensure_canvas(root, 20);
    auto* group = root->get_or_add_component<engine::ui::ToggleGroup>();
    static constexpr const char* kNames[] = {"UIshopToggle", "UIheroToggle", "UIfightToggle", "UIActiveToggle",
                                             "UITeamToggle"};
    static constexpr const char* kLabels[] = {"商店", "英雄", "对战", "活动", "公会"};
    // Addresses of the fields, so the loop can fill the ones that are null. All four tables share
    // one tab order.
    engine::ui::Toggle** toggles[] = {&UIshopToggle, &UIheroToggle, &UIfightToggle, &UIActiveToggle, &UITeamToggle};
    engine::ui::Image** images[] = {&shopDownImage, &heroDownImage, &fightDownImage, &activityDownImage, &teamDownImage};
    for (int i = 0; i < kTabs; ++i) {
        // A toggle from the scene is left as it is, group and highlight included.
        if (*toggles[i]) continue;
        // Centres lie 216 apart, from -432 for the shop through 0 for the lobby to 432 for the
        // guild.
        GameObject* o = widgets::image(root, kNames[i], {200, 160}, {-432.0f + 216.0f * float(i), -880})->game_object();
        widgets::text(o, "Text", kLabels[i], {200, 160}, {}, 36)->game_object()->add_component<ModifyLanguage>(std::string(kLabels[i]))->RefreshText();
        *toggles[i] = o->add_component<engine::ui::Toggle>();
        (*toggles[i])->set_group(group);
        if (!*images[i]) {
            *images[i] = widgets::image(o, "down", {200, 160}, {}, {1, 1, 0.6f, 1});
            (*images[i])->set_enabled(false);
            // Under the label, which reads over it.
            (*images[i])->game_object()->set_as_first_sibling();
        }
    }
    if (!DownPageStartPos) DownPageStartPos = widgets::rect(root, "DownPageStartPos", {1, 1}, {0, -860});
    if (!DownPageEndPos) DownPageEndPos = widgets::rect(root, "DownPageEndPos", {1, 1}, {0, -880});
    if (!mName) mName = widgets::text(root, "mName", "", {360, 70}, {-330, 890}, 36);
    if (!mCoins) mCoins = widgets::text(root, "mCoins", "0", {200, 70}, {40, 890}, 36);
    if (!mDiamonds) mDiamonds = widgets::text(root, "mDiamonds", "0", {200, 70}, {320, 890}, 36);
    // Needs the counters made just above, as the clip goes on their objects.
    if (!GodShake) GodShake = AddShake(mCoins->game_object());
    if (!KeyShake) KeyShake = AddShake(mDiamonds->game_object());
    // The counters carry their icons; the add buttons and the menu button theirs.
    auto icon = [&](const char* name, const char* picture, engine::Vec2 pos) {
        engine::ui::Image* image = widgets::image(root, name, {56, 56}, pos);
        image->set_sprite(root->world().service<engine::Resources>().load<engine::Sprite>(kit::icon_path(picture)));
        image->set_raycast_target(false);
    };
    icon("coinIcon", "coin", {-70, 890});
    icon("diamondIcon", "gem", {236, 890});
    if (!mCoinAddIcon) mCoinAddIcon = kit::icon_button(root, "mCoinAddIcon", "plus", {60, 60}, {160, 890}).button;
    if (!mDaimondAddIcon) mDaimondAddIcon = kit::icon_button(root, "mDaimondAddIcon", "plus", {60, 60}, {440, 890}).button;
    if (!btnMenu) btnMenu = kit::icon_button(root, "btnMenu", "more", {100, 130}, {470, 760}, "更多").button;
    auto badge = [&](GameObject* parent, const char* name, bool with_text) {
        GameObject* o = widgets::image(parent, name, {40, 40}, {70, 60}, {1, 0, 0, 1})->game_object();
        if (with_text) widgets::text(o, "count", "", {40, 40}, {}, 24);
        o->set_active(false);
        return o;
    };
    // The parents must exist by now: the shop toggle from the loop, btnMenu from just above.
    // mMailSmallredPoint2 is not made here, and RecNewMail passes over it while it is null.
    if (!mShopSmallredPoint) mShopSmallredPoint = badge(UIshopToggle->game_object(), "mShopSmallredPoint", true);
    if (!mShopSmallredPoint2) mShopSmallredPoint2 = badge(UIshopToggle->game_object(), "mShopSmallredPoint2", false);
    if (!mMailSmallredPoint) mMailSmallredPoint = badge(btnMenu->game_object(), "mMailSmallredPoint", false);
    if (!ReadMesObj) ReadMesObj = widgets::rect(root, "ReadMesObj", {400, 200}, {0, -700});
    if (!ReadMesObj2) ReadMesObj2 = widgets::rect(root, "ReadMesObj2", {400, 200}, {0, -700});
    ReadMesObj->set_active(false);
    ReadMesObj2->set_active(false);
    // The lobby is the tab that is on when the bar is made.
    UIfightToggle->set_is_on_without_notify(true);
    // The toggle was set without a notification, so OnTab does not run and the highlight is
    // switched on here.
    if (fightDownImage) fightDownImage->set_enabled(true);
}

void UIselectbtns::start() {
    // World positions, as ToggleOnclick places the tabs in world space. They are read before the
    // listeners are attached, so the first tab change already has them.
    if (DownPageStartPos) DownStarposBackpack1 = DownPageStartPos->position();
    if (DownPageEndPos) DownStarposBackpack2 = DownPageEndPos->position();
    for (int n = 1; n <= kTabs; ++n)
        if (engine::ui::Toggle* tab = TabToggle(n))
            tab->on_value_changed().add_listener([this, n](bool on) { OnTab(n, on); });
    if (btnMenu)
        btnMenu->on_click().add_listener([] {
            AudioMgr::Click();
            page::show(Menupage::inst);
        });
    if (mName) {
        // Texts let pointers through; the name is the profile's button.
        mName->set_raycast_target(true);
        TouchDownEL::get(mName->game_object())->onClick = [] {
            AudioMgr::Click();
            // The seam is read at the tap, so pages registered after start are found too.
            if (Pages* p = pages.get()) p->show_profile();
        };
    }
    if (mCoinAddIcon) mCoinAddIcon->on_click().add_listener([this] { OnCoinAdd(); });
    if (mDaimondAddIcon) mDaimondAddIcon->on_click().add_listener([this] { OnDiamondAdd(); });
}
