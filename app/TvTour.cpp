/*
 * Leads from the login to a running replay in steps, one tap or step change at most per frame()
 * call and none before the tap gap has passed. The page step is driven by the answer counter of
 * the TV page: answers_seen_ holds the count already dealt with, so a page is read once and the
 * next tap waits for a new answer.
 */
#include "app/TvTour.h"


#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/BattleReview.h"
#include "match/UIfightmainpage.h"
#include "match/ZhiwuTVpage.h"
#include "progression/QiandaoPage.h"
#include "ui/common/Menupage.h"
#include "ui/common/UIselectbtns.h"

using engine::Log;

void TvTour::frame() {
    if (step_ == Step::done || !UILogin::LoginCmpt) return;
    if (!taps_.ready()) return;
    ZhiwuTVpage* tv = ZhiwuTVpage::inst;
    switch (step_) {
        case Step::login: {
            const GameMain* game = GameMain::inst;
            if (game && TourTaps::shown(game->Login_bg)) {
                taps_.tap(game->Login_bg, "login background");
                return;
            }
            // The day's sign-in opens by itself over the lobby: closed first, as a player would.
            if (QiandaoPage* sign = QiandaoPage::inst; page::shown(sign) && sign->Close_btn) {
                taps_.tap(sign->Close_btn->game_object(), "the sign-in page's close");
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
                // Noted before the tap, so that the answer to opening the page counts as new. With
                // 2 answers so far, the page step waits at 2 and reads the rows at 3.
                answers_seen_ = tv ? tv->answers : 0;
                taps_.tap(menu->ZhiwuTV_btn->game_object(), "TV");
            } else if (UIselectbtns* bar = UIselectbtns::inst) taps_.tap(bar->btnMenu->game_object(), "menu");
            return;
        case Step::page: {
            if (!tv || tv->answers == answers_seen_) return;  // the page's answer is on its way
            answers_seen_ = tv->answers;
            Log::info("tv tour: page ", tv->mPageIndex, " '", ZhiwuTVpage::ArenaLabel(tv->mPageIndex), "': ",
                      tv->AllGroup.size(), " battles");
            if (!tv->AllGroup.empty()) {
                ZhiwuTVgroup* row = tv->AllGroup.front();
                const std::string what = "play " + std::to_string(row->video_pid) + "_" + std::to_string(row->video_fight_times);
                taps_.tap(row->btn_Playmovie->game_object(), what);
                step_ = Step::watching;
                return;
            }
            // The right arrow stops at kTopIndex; an empty page there ends the tour, while an
            // empty page below it leads one page further.
            if (tv->mPageIndex >= ZhiwuTVpage::kTopIndex) {
                Log::info("tv tour: nothing to watch");
                step_ = Step::done;
                return;
            }
            taps_.tap(tv->btn_Right->game_object(), "right arrow");
            return;
        }
        case Step::watching: {
            const BattleReview* review = BattleReview::inst;
            const GameMain* game = GameMain::inst;
            // The replay flag alone is not enough: the battle scene and its page must be up and
            // the battle routine finished before the tour ends.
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
