/*
 * Connects the progression and ad-task pages to the lobby, the hero page and the shared reward
 * popup. Connect fills both seams with function-local statics, which outlive the call and stay the
 * same objects when it runs again. Page instances are looked up at each call, and a missing one is
 * mostly skipped.
 */
#include "app/ProgressHooks.h"

#include "heroes/UIheromainpage.h"
#include "match/UIfightmainpage.h"
#include "progression/DengjiBaoxiang.h"
#include "progression/RecRewards.h"
#include "core/text/LocalLanguage.h"
#include "shop/AdTask.h"
#include "ui/common/UIselectbtns.h"

namespace ProgressHooks {

namespace {

class RoadLobby final : public DengjiBaoxiang::Lobby {
public:
    void show_lobby() override {
        page::show(UIselectbtns::inst);
        page::show(UIfightmainpage::inst);
    }
    void remind() override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->setAlerttip();
    }
};

// The ad-task page's rewards go through the shared popup; its red point sits on the lobby's ad button.
class AdTaskNeighbours final : public AdTask::Neighbours {
public:
    void show_resource(int type, int amount) override {
        RecRewards* popup = RecRewards::inst;
        if (!popup) return;
        // Type 1 is coins; every other value is shown as diamonds.
        if (type == 1) popup->Set(popup->mCoinSprite, LocalLanguage::L("金币"), amount);
        else popup->Set(popup->mKeySprite, LocalLanguage::L("钻石"), amount);
    }
    void show_hero_card(uint32_t sid) override {
        if (!RecRewards::inst) return;
        Protocal::hero_pd hero{sid, 1, 1};
        if (UIheromainpage* heroes = UIheromainpage::inst) {
            hero.lvl = heroes->FindHeroLvl(sid);
            // Counts the card just won: if FindHeroCards gives 4, hero.cards becomes 5 while the
            // popup is still told 1. The hero page is refreshed with the same record. Without that
            // page, level and cards stay at 1.
            hero.cards = heroes->FindHeroCards(sid) + 1;
            RecRewards::inst->Set(hero, 1);
            heroes->RefreshUIHeros({hero});
            return;
        }
        RecRewards::inst->Set(hero, 1);
    }
    void set_red_point(bool shown) override {
        UIfightmainpage* lobby = UIfightmainpage::inst;
        if (!lobby || !lobby->ad_btn) return;
        // The point is made on first use and again once its root is no longer alive.
        if (!point_.root || !point_.root->alive()) point_ = kit::red_point(lobby->ad_btn->game_object(), "ad_redpoint", 36);
        point_.show(shown);
    }
    void start_countdown() override {
        if (UIfightmainpage* lobby = UIfightmainpage::inst) lobby->start_Ad_task();
    }

private:
    kit::RedPoint point_;
};

}  // namespace

void Connect() {
    static RoadLobby road;
    static AdTaskNeighbours ads;
    DengjiBaoxiang::lobby.fill(road);
    AdTask::neighbours.fill(ads);
}

}  // namespace ProgressHooks
