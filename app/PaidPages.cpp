/*
 * Lets the paid-activity pages reach the reward popup, the chest reveal and the lobby without
 * including them. Connect hands one Links object to PaidLinks::pages, and calls made through that
 * seam land here. Each call looks up the live page instance afresh and does nothing, or returns
 * false or 0, when it is absent. The entry calls share button(), which maps an entry to its lobby
 * button.
 */
#include "app/PaidPages.h"

#include <string>

#include "app/UIChangeName.h"
#include "core/platform/channel.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "match/UIfightmainpage.h"
#include "progression/BaoxiangAlert.h"
#include "progression/RecRewards.h"
#include "shop/PaidLinks.h"
#include "ui/kit/Kit.h"

namespace {

class Links final : public PaidLinks::Pages {
public:
    void ShowCoins(int count, PaidLinks::Next next) override {
        // Without a popup, next is dropped and not called.
        if (RecRewards* popup = RecRewards::inst) popup->Set(popup->mCoinSprite, "金币", count, std::move(next));
    }
    void ShowDiamonds(int count, PaidLinks::Next next) override {
        if (RecRewards* popup = RecRewards::inst) popup->Set(popup->mKeySprite, "钻石", count, std::move(next));
    }
    void ShowHero(const Protocal::hero_pd& hero, int count, PaidLinks::Next next) override {
        RecRewards* popup = RecRewards::inst;
        if (!popup) return;
        popup->Set(hero, count);
        // This Set takes no continuation, so next is stored afterwards; an empty next leaves
        // CallBack as Set left it.
        if (next) popup->CallBack = std::move(next);
    }
    bool RevealShown() override { return page::shown(BaoxiangAlert::inst); }
    void ShowEntry(PaidLinks::Entry entry, bool shown) override {
        if (engine::ui::Button* b = button(entry)) b->game_object()->set_active(shown);
    }
    void EntryRedPoint(PaidLinks::Entry entry, bool shown) override {
        engine::ui::Button* b = button(entry);
        if (!b) return;
        engine::GameObject* o = b->game_object();
        engine::GameObject* point = o->find(kPoint);
        // The point is built on first use and found again by name, so repeated calls don't stack
        // points.
        if (!point) point = kit::red_point(o, kPoint, 36).root;
        point->set_active(shown);
    }
    void EntryWindow(PaidLinks::Entry entry, uint64_t end_time) override {
        UIfightmainpage* lobby = UIfightmainpage::inst;
        if (!lobby) return;
        // The other two entries have no window to pass on and are ignored.
        if (entry == PaidLinks::Entry::buy_active) lobby->get_activity_time(end_time);
        else if (entry == PaidLinks::Entry::cumulative) lobby->start_leiji(end_time);
    }
    // Returns 0 for an unknown creation time: no bridge, no stored key for this uid, or text that
    // std::stoull rejects or finds too large.
    uint64_t AccountCreated() override {
        const channel* bridge = channel::inst;
        if (!bridge) return 0;
        const std::string key = bridge->uid() + std::string(UIChangeName::kCreateTimeSuffix);
        const engine::Prefs& prefs = bridge->world().prefs();
        if (!prefs.has(key)) return 0;
        try {
            return std::stoull(prefs.get_string(key));
        } catch (const std::exception&) {
            return 0;
        }
    }

private:
    static constexpr const char* kPoint = "paid_redpoint";
    static engine::ui::Button* button(PaidLinks::Entry entry) {
        UIfightmainpage* lobby = UIfightmainpage::inst;
        if (!lobby) return nullptr;
        switch (entry) {
            case PaidLinks::Entry::first_pay: return lobby->mFirstPayPage_btn;
            case PaidLinks::Entry::buy_active: return lobby->btn_buy_active;
            case PaidLinks::Entry::cumulative: return lobby->leijiPay_btn;
            case PaidLinks::Entry::new_cumulative: return lobby->mNewLeichong_btn;
        }
        return nullptr;
    }
};

}  // namespace

void PaidPages::Connect() {
    static Links links;
    PaidLinks::pages.fill(links);
}
