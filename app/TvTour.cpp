#include "app/TvTour.h"

#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/BattleReview.h"
#include "match/UIfightmainpage.h"
#include "match/ZhiwuTVpage.h"
#include "ui/common/Menupage.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

namespace {

bool shown(const engine::GameObject* o) { return o && o->alive() && o->active_in_hierarchy(); }

}  // namespace

bool TvTour::tap(const engine::GameObject* object, const char* what) {
    last_tap_ = now();
    Log::info("tv tour: ", what);
    if (ui_.tap(object)) return true;
    Log::error("tv tour: cannot tap ", what);
    return false;
}

void TvTour::frame() {
    if (step_ == Step::done || !UILogin::LoginCmpt) return;
    if (last_tap_ >= 0 && now() - last_tap_ < kTapGap) return;
    ZhiwuTVpage* tv = ZhiwuTVpage::inst;
    switch (step_) {
        case Step::login: {
            const GameMain* game = GameMain::inst;
            if (game && shown(game->Login_bg)) {
                tap(game->Login_bg, "login background");
                return;
            }
            if (page::shown(UIfightmainpage::inst)) step_ = Step::menu;
            return;
        }
        case Step::menu:
            if (page::shown(tv)) {
                step_ = Step::page;
                return;
            }
            if (Menupage* menu = Menupage::inst; page::shown(menu)) {
                answers_seen_ = tv ? tv->answers : 0;
                tap(menu->ZhiwuTV_btn->game_object(), "TV");
            } else if (UIselectbtns* bar = UIselectbtns::inst) tap(bar->btnMenu->game_object(), "menu");
            return;
        case Step::page: {
            if (!tv || tv->answers == answers_seen_) return;  // the page's answer is on its way
            answers_seen_ = tv->answers;
            Log::info("tv tour: page ", tv->mPageIndex, " '", ZhiwuTVpage::ArenaLabel(tv->mPageIndex), "': ",
                      tv->AllGroup.size(), " battles");
            if (!tv->AllGroup.empty()) {
                ZhiwuTVgroup* row = tv->AllGroup.front();
                const std::string what = "play " + std::to_string(row->video_pid) + "_" + std::to_string(row->video_fight_times);
                tap(row->btn_Playmovie->game_object(), what.c_str());
                step_ = Step::watching;
                return;
            }
            if (tv->mPageIndex >= ZhiwuTVpage::kTopIndex) {
                Log::info("tv tour: nothing to watch");
                step_ = Step::done;
                return;
            }
            tap(tv->btn_Right->game_object(), "right arrow");
            return;
        }
        case Step::watching: {
            const BattleReview* review = BattleReview::inst;
            const GameMain* game = GameMain::inst;
            if (review && review->bplaying && scenesManager::inst && page::shown(UIatking::inst) && game &&
                !game->battle_routine_running()) {
                Log::info("tv tour: watching the replay");
                step_ = Step::done;
            }
            return;
        }
        case Step::done: return;
    }
}
