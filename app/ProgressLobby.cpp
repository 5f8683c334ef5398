/*
 * Carries calls that arrive through progress::lobby on to the fight main page and the shop. Each
 * override looks its page up at the moment of the call and does nothing when there is none, so a
 * call made before the page exists is dropped, not kept for later.
 */
#include "app/ProgressLobby.h"

#include <algorithm>
#include <cstdint>

#include "match/UIfightmainpage.h"
#include "progression/ProgressWidgets.h"
#include "social/UIdashiShop.h"

namespace ProgressLobby {
namespace {

void shown(engine::ui::Button* b, bool on) {
    // Calls set_active only when the state really changes, so repeating a call is harmless.
    if (b && b->alive() && b->game_object()->active_self() != on) b->game_object()->set_active(on);
}

class Lobby final : public progress::Lobby {
public:
    void add_master_coins(int amount) override {
        if (UIdashiShop* shop = UIdashiShop::inst) shop->addCoin(amount);
    }
    void wheel_button(bool on) override {
        if (UIfightmainpage* l = UIfightmainpage::inst) shown(l->turntable_btn, on);
    }
    void wheel_red_point(bool on) override {
        if (UIfightmainpage* l = UIfightmainpage::inst) l->turntable_rp.show(on);
    }
    void wheel_window(uint64_t end_time) override {
        if (UIfightmainpage* l = UIfightmainpage::inst) l->start_turntable(end_time);
    }
    void growth_buttons(bool on) override {
        if (UIfightmainpage* l = UIfightmainpage::inst) {
            shown(l->mGrowplan_btn, on);
            shown(l->mFirstPayPage_btn, on);
        }
    }
    void growth_red_point(bool on) override {
        if (UIfightmainpage* l = UIfightmainpage::inst) l->mGrowthplan_redpoint.show(on);
    }
    void growth_countdown(uint64_t created) override {
        // The clamp keeps the cast in range: a value above INT64_MAX would turn negative without
        // it.
        if (UIfightmainpage* l = UIfightmainpage::inst) l->Star_GrowthPlanTime(int64_t(std::min<uint64_t>(created, INT64_MAX)));
    }
};

}  // namespace

void Connect() {
    // Static, so the object still exists for the calls that come after Connect returns.
    static Lobby lobby;
    progress::lobby.fill(lobby);
}

}  // namespace ProgressLobby
