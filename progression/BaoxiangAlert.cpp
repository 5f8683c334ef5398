#include "progression/BaoxiangAlert.h"

#include "engine/log.h"
#include "heroes/UIheromainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

void BaoxiangAlert::awake() {
    engine::SingleInstance<BaoxiangAlert>::awake();
    widgets::ensure_canvas(game_object(), 70);
    mOk = widgets::button(game_object(), "mOk", "确定", {300, 110}, {0, -500});
    mOk->on_click().add_listener([this] {
        AudioMgr::Click();
        page::hide(this);
    });
}

void BaoxiangAlert::OnOpenResult(const Protocal::tbox_open_new_req::res& res, bool pool) {
    mResult = res;
    mPool = pool;
    if (UIheromainpage* heroes = UIheromainpage::instance) {
        UIheromainpage::HeroList gained;
        for (const auto& h : res.rewards.heros)
            gained.push_back({h.sid, heroes->FindHeroLvl(h.sid), heroes->FindHeroCards(h.sid) + h.cards});
        if (!gained.empty()) heroes->RefreshUIHeros(gained);
    }
    page::show(this);
    engine::Log::info("chest reveal: ", res.rewards.coins, " coins, ", res.rewards.diamond, " keys, ",
                      res.rewards.heros.size(), " heroes (from ", res.from, ")");
}
