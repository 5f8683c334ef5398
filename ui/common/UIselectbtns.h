// The tab bar at the foot of the main pages, with the currency bar.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/single_instance.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class UIselectbtns : public engine::SingleInstance<UIselectbtns> {
public:
    // The tabs of the activity page and of the lobby (set in the scene).
    engine::ui::Toggle* UIActiveToggle = nullptr;
    engine::ui::Toggle* UIfightToggle = nullptr;
    // The player's name and the coin and diamond counters (set in the scene; may be absent).
    engine::ui::Text* mName = nullptr;
    engine::ui::Text* mCoins = nullptr;
    engine::ui::Text* mDiamonds = nullptr;

    // What the bar does in the pages, registered at start-up by app/ (an unset one does nothing).
    struct Hooks {
        // OnLoginCmpt: the shop page shown and hidden again at once, so that its set-up runs.
        std::function<void()> prepare_shop;
        // The shop's list version (0 without a shop page).
        std::function<uint32_t()> shop_version;
        // RefreshFightPageHero: the lobby's team cards show the active team.
        std::function<void()> refresh_lobby_team;
    };
    static Hooks hooks;

    // What the top bar shows.
    std::string mNameShown;
    std::string mCoinsShown;
    std::string mDiamondsShown;

    // Sets the coins (Playerdata::Coins) and shows them.
    void RefreshCoins(uint32_t a);
    // Sets the diamonds (Playerdata::Keys) and shows them.
    void RefreshDiamonds(int a);
    // Shows a as the player's name.
    void RefreshName(std::string_view a);
    // After the login: shows the shop page and hides it again at once, so that its set-up runs, then asks
    // for the shop list.
    void OnLoginCmpt();
    // Sends the shop-list request 134 with the shop's version.
    void Rec_shopList();
    // The lobby's team cards show the active team.
    void RefreshFightPageHero();
};
