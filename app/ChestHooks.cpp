/*
 * Lets chest and master shop code act on pages it reaches only through interfaces. Connect() hands
 * one long-lived object to each seam, and a call then looks up the page instances at that moment,
 * so pages may come and go between calls. The two directions of move_out() share a list of shifted
 * pages: the call with true fills it, the call with false undoes the shift and empties it.
 * hide_behind() and show_after() are a similar pair but keep no record, so the caller says which
 * page to bring back.
 */
#include "app/ChestHooks.h"

#include <vector>

#include "core/app/Servers.h"
#include "core/protocol/ProgressionMsg.h"
#include "match/BuyAlert1.h"
#include "match/UIfightmainpage.h"
#include "progression/ChestPages.h"
#include "progression/GrowthplanPage.h"
#include "progression/baoxiangpage.h"
#include "progression/flower_page.h"
#include "shop/AdTask.h"
#include "shop/CumelativePay.h"
#include "shop/FirstPayPage.h"
#include "shop/New_CumelativePay.h"
#include "shop/New_buy_active.h"
#include "shop/PayMgr.h"
#include "shop/UIshopmainpage.h"
#include "shop/buy_active.h"
#include "social/UIdashiShop.h"
#include "ui/common/UIselectbtns.h"

namespace ChestHooks {
namespace {

// How far a page moves out of view while a reveal covers the screen.
constexpr float kOutOfView = 4000;

class Pages final : public ChestPages {
public:
    // Without a lobby instance the level falls back to 1 and, below, the points to 0.
    int lobby_level() override { return UIfightmainpage::inst ? UIfightmainpage::inst->mCurrentLvl : 1; }
    int lobby_points() override { return UIfightmainpage::inst ? UIfightmainpage::inst->mCurrentpve_jifen : 0; }
    void chest_dialog_hidden() override {
        const UIfightmainpage* lobby = UIfightmainpage::inst;
        // The state is requested only while the button is really on screen; active_in_hierarchy()
        // also covers a hidden parent.
        if (lobby && lobby->mGrowplan_btn && lobby->mGrowplan_btn->game_object()->active_in_hierarchy())
            Servers::SendMsg<growthplan_state_req>();
    }
    bool purchase_begin() override { return PayMgr::Begin(); }
    void purchase_done() override { PayMgr::Done(); }
    void move_out(bool move) override {
        // The shown pages go out of view and come back where they were.
        if (move) {
            for (engine::Component* p : std::initializer_list<engine::Component*>{
                     GrowthplanPage::inst, FirstPayPage::inst, CumelativePay::inst, New_CumelativePay::inst,
                     AdTask::inst, flower_page::inst}) {
                // Skipping pages already in the list keeps a repeated move_out(true) from shifting
                // a page twice.
                if (!page::shown(p) || moved(p)) continue;
                engine::GameObject* o = p->game_object();
                // The shift is relative: a page at x = 100 goes to 4100, and subtracting the same
                // amount later gives 100 again, along with whatever movement happened in between.
                o->set_local_position(o->local_position() + engine::Vec3{kOutOfView, 0, 0});
                moved_.emplace_back(p);
            }
            return;
        }
        // A handle whose page is gone yields null and is passed over.
        for (auto& handle : moved_)
            if (engine::Component* p = handle.get()) {
                engine::GameObject* o = p->game_object();
                o->set_local_position(o->local_position() - engine::Vec3{kOutOfView, 0, 0});
            }
        moved_.clear();
    }
    void hide_behind() override {
        page::hide(UIfightmainpage::inst);
        page::hide(UIselectbtns::inst);
        page::hide(UIshopmainpage::inst);
    }
    void show_after(bool from_shop) override {
        // hide_behind() hides both lobby and shop, but only the one the chest was opened from
        // returns.
        if (from_shop) page::show(UIshopmainpage::inst);
        else page::show(UIfightmainpage::inst);
        page::show(UIselectbtns::inst);
    }
    void purchase_pages_rewarded() override {
        reward(buy_active::inst);
        reward(New_buy_active::inst);
    }

private:
    bool moved(const engine::Component* p) const {
        for (const auto& h : moved_)
            if (h.get() == p) return true;
        return false;
    }
    template <typename Page>
    static void reward(Page* p) {
        if (!page::shown(p)) return;
        engine::GameObject* o = p->game_object();
        // Centres the page in x and y and keeps its z, so its depth among the other pages stays
        // the same.
        o->set_position({0, 0, o->position().z});
        // Decided at compile time: a page type without a cb_r member still compiles here and is
        // only repositioned. An empty callback is not called.
        if constexpr (requires { p->cb_r; }) {
            if (p->cb_r) p->cb_r();
        }
    }

    std::vector<engine::Handle<engine::Component>> moved_;
};

// The master shop's card items: an item for master coins, the self-select chest, a chest's preview.
class MasterShopDialogs final : public UIdashiShop::Dialogs {
public:
    void buy(int itemid, int count, int price, int dashiType) override {
        if (BuyAlert1* dialog = BuyAlert1::inst) dialog->SetSlot(itemid, count, price, 6, dashiType);
    }
    void self_select(int itemid) override {
        if (Buy_active_alert6* dialog = Buy_active_alert6::inst) dialog->Init(0, 1, false, itemid);
    }
    void preview(int itemid) override {
        if (baoxiangpage* dialog = baoxiangpage::inst) dialog->InitPage(itemid, 0, itemid, false);
    }
};

}  // namespace

void Connect() {
    // Static, so both objects outlive this call and stay usable through the seams.
    static Pages pages;
    static MasterShopDialogs master_shop;
    ChestPages::seam.fill(pages);
    UIdashiShop::dialogs.fill(master_shop);
}

}  // namespace ChestHooks
