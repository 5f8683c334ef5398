#include "app/TutorialTour.h"

#include "app/Login_bg.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/Manhua.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/XSYD.h"
#include "ui/common/TipsAlert.h"

using engine::Log;

namespace {

bool shown(const engine::GameObject* o) { return o && o->alive() && o->active_in_hierarchy(); }
bool shown(const engine::ui::Button* b) { return b && b->alive() && shown(b->game_object()); }

}  // namespace

bool TutorialTour::tap(const engine::GameObject* object, const char* what) {
    last_tap_ = now();
    Log::info("tutorial tour: ", what);
    if (ui_.tap(object)) return true;
    Log::error("tutorial tour: cannot tap ", what);
    return false;
}

void TutorialTour::frame() {
    if (step_ == Step::done || !UILogin::LoginCmpt) return;
    if (last_tap_ >= 0 && now() - last_tap_ < kTapGap) return;
    if (step_ == Step::login) {
        const GameMain* game = GameMain::inst;
        if (game && shown(game->Login_bg)) {
            tap(game->Login_bg, "login background");
            return;
        }
        if (!page::shown(UIfightmainpage::inst)) return;
        if (!XSYD::running()) {
            Log::info("tutorial tour: no tutorial");
            step_ = Step::done;
            return;
        }
        step_ = Step::guide;
    }
    // The comic takes the taps once its closing tip is up.
    if (Manhua* comic = Manhua::live(); comic && comic->mEnd && comic->showing()) {
        tap(comic->game_object()->child(0), "the comic's end");
        return;
    }
    XSYD* guide = XSYD::running() ? XSYD::inst : nullptr;
    switch (step_) {
        case Step::login:
        case Step::done: return;
        case Step::guide:
            if (!guide) return;
            if (shown(guide->FirstTipObj)) tap(guide->btn_new->game_object(), "new player");
            else if (shown(guide->mBtn_first_step)) tap(guide->mBtn_first_step->game_object(), "step 1");
            else if (shown(guide->mBtn_second_step)) tap(guide->mBtn_second_step->game_object(), "step 2");
            else if (shown(guide->mBtn_third_step)) step_ = Step::battle;
            return;
        case Step::battle: {
            if (page::shown(UIjiesuan::inst)) {
                step_ = Step::settlement;
                return;
            }
            if (guide && shown(guide->mBtn_third_step)) {
                tap(guide->mBtn_third_step->game_object(), ("summon " + std::to_string(++summons_)).c_str());
                summoned_at_ = now();
                return;
            }
            UIatking* hud = UIatking::inst;
            if (TipsAlert* tips = TipsAlert::inst; tips && shown(tips->mBtnTips1)) {
                tap(tips->mBtnTips1->game_object(), "the exit confirmation");
                return;
            }
            // A little of the guide after the summons, then the exit.
            if (summoned_at_ >= 0 && now() - summoned_at_ > 3 && hud && shown(hud->btnExit.get())) {
                tap(hud->btnExit->game_object(), "exit");
                summoned_at_ = -1;
            }
            return;
        }
        case Step::settlement:
            if (UIjiesuan* page = UIjiesuan::inst; page::shown(page) && shown(page->btnFirst)) {
                tap(page->btnFirst->game_object(), "continue");
                return;
            }
            if (UIVictory* victory = UIVictory::inst; victory && shown(victory->btnSure)) {
                tap(victory->btnSure->game_object(), "OK");
                return;
            }
            if (page::shown(UIfightmainpage::inst) && !XSYD::running() && !page::shown(UIjiesuan::inst)) {
                Log::info("tutorial tour: back in the lobby, tutorial over");
                step_ = Step::done;
            }
            return;
    }
}
