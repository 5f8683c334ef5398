// The shell of the main pages: the bottom bar of five tabs (shop, heroes, fight, activities, guild) and the
// top bar with the player's name, the coin and diamond counters with their add buttons, the more-menu
// button and the red points of the shop tab and of the mail. It is the one writer of the shown wallet.
//
// Wallet amounts say what they mean: RefreshCoins(wallet::Set{n}) sets, RefreshCoins(wallet::Add{n}) adds
// (negative for a spend), and the text forms set from a decimal text. A bare number does not compile, so a
// literal never picks the wrong meaning.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/animation.h"
#include "engine/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace wallet {
// An absolute amount (what the server says the player now holds).
struct Set {
    int64_t amount;
};
// A change (what a claim granted; negative for a spend).
struct Add {
    int64_t amount;
};
// A decimal integer, optionally signed, that fits 64 bits; nothing else (no spaces, no trailing text).
bool Parse(std::string_view text, int64_t& out);
}  // namespace wallet

class UIselectbtns : public engine::SingleInstance<UIselectbtns> {
public:
    // Tab numbers, as GameMain::FromPageTo keeps them.
    enum Tab { kShop = 1, kHero = 2, kFight = 3, kActive = 4, kTeam = 5 };
    static constexpr int kTabs = 5;
    static constexpr float kTabZ = -7.8f;
    // The diamond button does nothing more while the shop tab is on and the shop content is above this.
    static constexpr float kDiamondSectionY = 5650;
    static constexpr const char* kShakeClip = "doshake";

    // What the bar does in the pages, registered at start-up by app/.
    class Pages {
    public:
        // OnLoginCmpt: the shop page shown and hidden again at once, so that its set-up runs.
        virtual void prepare_shop() = 0;
        // The shop's list version (0 without a shop page).
        virtual uint32_t shop_version() = 0;
        // RefreshFightPageHero: the lobby's team cards show the active team.
        virtual void refresh_lobby_team() = 0;
        // The hero page recounts its tab badge (the upgrade red points depend on the coins).
        virtual void hero_red_points() = 0;
        // Every tab change hides the swap overlay, the purchase dialog, the random-arena pages and the guild page.
        virtual void hide_tab_overlays() = 0;
        // The shop content: its local position, and setting it.
        virtual engine::Vec3 shop_content_position() = 0;
        virtual void place_shop_content(engine::Vec3) = 0;
        // The local y of the shop's coin section, and the height of the shop content's rectangle.
        virtual float shop_coin_section_y() = 0;
        virtual float shop_content_height() = 0;
        // The shop's own key red point: KeyCounts while it is shown, else 0.
        virtual int shop_key_points() = 0;
        // A tap on the name opens the profile page.
        virtual void show_profile() = 0;

    protected:
        ~Pages() = default;
    };
    static engine::Seam<Pages> pages;

    // The five tabs (one toggle group), their highlights and the pages they show (set in the scene;
    // awake builds what the scene did not give).
    engine::ui::Toggle* UIshopToggle = nullptr;
    engine::ui::Toggle* UIheroToggle = nullptr;
    engine::ui::Toggle* UIfightToggle = nullptr;
    engine::ui::Toggle* UIActiveToggle = nullptr;
    engine::ui::Toggle* UITeamToggle = nullptr;
    engine::ui::Image* shopDownImage = nullptr;
    engine::ui::Image* heroDownImage = nullptr;
    engine::ui::Image* fightDownImage = nullptr;
    engine::ui::Image* activityDownImage = nullptr;
    engine::ui::Image* teamDownImage = nullptr;
    // The page object of each tab, element tab - 1 (set by the scene).
    std::array<engine::Handle<engine::GameObject>, kTabs> mTabPages{};
    // Markers of the raised and the lowered tab height, and their world positions taken at the first start.
    engine::GameObject* DownPageStartPos = nullptr;
    engine::GameObject* DownPageEndPos = nullptr;
    engine::Vec3 DownStarposBackpack1{};
    engine::Vec3 DownStarposBackpack2{};
    // Two popups of the bar, hidden whenever a tab is switched on.
    engine::GameObject* ReadMesObj = nullptr;
    engine::GameObject* ReadMesObj2 = nullptr;

    engine::ui::Button* btnMenu = nullptr;
    // The player's name and the coin and diamond counters (may be absent).
    engine::ui::Text* mName = nullptr;
    engine::ui::Text* mCoins = nullptr;
    engine::ui::Text* mDiamonds = nullptr;
    engine::ui::Button* mCoinAddIcon = nullptr;
    engine::ui::Button* mDaimondAddIcon = nullptr;
    // The counters' shake ("doshake"), played by the reward animation.
    engine::Animation* GodShake = nullptr;
    engine::Animation* KeyShake = nullptr;
    // A counter's shake: an animation on object with the clip "doshake" (made once).
    static engine::Animation* AddShake(engine::GameObject* object);
    // The shop tab's badge (its first child holds the count text) and the first daily slot's red point.
    engine::GameObject* mShopSmallredPoint = nullptr;
    engine::GameObject* mShopSmallredPoint2 = nullptr;
    // The mail red points of the top bar and of the more-menu's mail button.
    engine::GameObject* mMailSmallredPoint = nullptr;
    engine::GameObject* mMailSmallredPoint2 = nullptr;

    // What the top bar shows (also without its texts).
    std::string mNameShown;
    std::string mCoinsShown;
    std::string mDiamondsShown;

    // Coins: set or add, shown in decimal, hero red points recounted.
    void RefreshCoins(wallet::Set a);
    void RefreshCoins(wallet::Add a);
    // Coins set from a decimal text that is shown as it is; no recount. False (logged, nothing changed)
    // for a text that is not a decimal integer.
    bool RefreshCoins(std::string_view a);
    // Diamonds (Playerdata::Keys): set or add, shown in decimal.
    void RefreshDiamonds(wallet::Set a);
    void RefreshDiamonds(wallet::Add a);
    // Diamonds set from a decimal text, parsed first: on failure nothing changes (logged) and false.
    bool RefreshDiamonds(std::string_view a);
    // A bare number says neither set nor add.
    template <typename T>
        requires std::is_arithmetic_v<T>
    void RefreshCoins(T) = delete;
    template <typename T>
        requires std::is_arithmetic_v<T>
    void RefreshDiamonds(T) = delete;

    // Shows a as the player's name.
    void RefreshName(std::string_view a);
    // After the login: shows the shop page and hides it again at once, so that its set-up runs, then asks
    // for the shop list.
    void OnLoginCmpt();
    // Sends the shop-list request 134 with the shop's version.
    void Rec_shopList();
    // The lobby's team cards show the active team.
    void RefreshFightPageHero();
    // The first daily slot is taken (true) or not; then the badge is recounted.
    void ShopRedPoint(bool a);
    void re_shop_redpoint();
    // Mail waits: both mail red points shown.
    void RecNewMail();
    void HidePop();

    // The tab handler of tab n (1 to 5) for a change to ison.
    void OnTab(int n, bool ison);
    // The add buttons.
    void OnCoinAdd();
    void OnDiamondAdd();

    engine::ui::Toggle* TabToggle(int n) const;

protected:
    void awake() override;
    void start() override;

private:
    void Build();
    void ToggleOnclick(bool ison, engine::ui::Image* image, engine::ui::Toggle* tab, engine::GameObject* page);
    void ShowCoins();
    void ShowDiamonds();
};
