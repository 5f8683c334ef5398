/*
 * Plays the game unattended through its own pages, deciding anew each frame from what is shown.
 * frame() first clears whatever may cover the screen (naming, sign-in, first-run prompts,
 * level-up), then runs the one handler that step_ selects. The steps go from lobby through
 * matching and battle to the settlement and end there, or with a review go on to the history, a
 * replay, a second settlement and the chest. Taps go through tap(), whose time stamp spaces them,
 * so a handler usually makes one tap, returns and lets a later frame see the effect.
 */
#include "app/HeadlessPlayer.h"

#include <charconv>
#include <string>

#include "app/TourActions.h"
#include "app/UIChangeName.h"
#include "battle/SpCollect.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/app/Servers.h"
#include "core/protocol/BattleEntryMsg.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/single_instance.h"
#include "engine/ui/input_field.h"
#include "core/app/Util.h"
#include "match/AlertFightType.h"
#include "match/BattleReview.h"
#include "match/BoardDigest.h"
#include "match/Combatlog.h"
#include "progression/QiandaoPage.h"
#include "match/Manhua.h"
#include "match/XSYD.h"
#include "progression/BaoxiangAlert.h"
#include "progression/BaoxiangSlot.h"
#include "progression/LvlUp_tip.h"
#include "ui/common/Menupage.h"
#include "ui/common/UIselectbtns.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "social/UIdashiMain.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "ui/common/TipsAlert.h"

using engine::Log;

namespace {

using namespace tour;

// The summon cost on the HUD's button label, when it reads as a number.
std::optional<uint32_t> summon_cost(const UIatking& hud) {
    const engine::GameObject* button = hud.btnCreatHero.get();
    const engine::GameObject* label = button ? button->find("Text") : nullptr;
    const auto* text = label ? label->get_component<engine::ui::Text>() : nullptr;
    if (!text) return std::nullopt;
    const std::string& s = text->text();
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole label has to be a number: "30" gives 30, while "30/50" stops at the slash and
    // gives none, as does a value too big for uint32_t.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// True in a replay as well as in a fight, since both use this scene and HUD; callers tell them
// apart by step_.
bool battle_ready() {
    const GameMain* game = GameMain::inst;
    return scenesManager::inst && page::shown(UIatking::inst) && game && !game->battle_routine_running();
}

}  // namespace

// A negative last_tap_ means nothing was tapped yet, so the first tap does not wait.
bool HeadlessPlayer::tap_ready() const { return last_tap_ < 0 || now() - last_tap_ >= kTapGap; }

bool HeadlessPlayer::tap(const engine::GameObject* object, const char* what) {
    // Stamped before the attempt, so a tap that fails also starts the gap and is not repeated,
    // with its error line, on each frame.
    last_tap_ = now();
    if (!ui_.tap(object)) {
        Log::error("headless player: cannot tap ", what);
        return false;
    }
    return true;
}

// True means the naming page holds the frame, even when nothing was tapped because the name is
// still empty or the last tap too recent. A rename returns false and is left alone.
bool HeadlessPlayer::confirm_name() {
    UIChangeName* naming = UIChangeName::inst;
    if (!page::shown(naming) || naming->renaming() || !naming->btn_Sure || !naming->mInputName) return false;
    const std::string& name = naming->mInputName->text();
    // At most once a second, so a refused name is not hammered.
    if (name.empty() || (last_tap_ >= 0 && now() - last_tap_ < 1.0)) return true;
    Log::info("headless player: confirms the name '", name, "'");
    tap(naming->btn_Sure->game_object(), "the name confirmation");
    return true;
}

// True ends the frame. For the comic that includes the frames between taps, so that no handler
// acts on a page behind it; a comic that has not reached its end returns false and play goes on.
bool HeadlessPlayer::first_run_prompts() {
    // A new player: the tutorial's question is answered "new" (its guide then leads through the first
    // battle), and the intro comic is closed once its closing tip asks for a tap.
    if (XSYD::running() && shown(XSYD::inst->FirstTipObj) && shown(XSYD::inst->btn_new) && tap_ready()) {
        Log::info("headless player: a new player");
        tap(XSYD::inst->btn_new->game_object(), "the tutorial's new-player answer");
        return true;
    }
    Manhua* comic = Manhua::live();
    if (!comic || !comic->mEnd || !comic->showing()) return false;
    if (tap_ready()) {
        Log::info("headless player: the comic's end");
        tap(comic->game_object()->child(0), "the comic");
    }
    return true;
}

// The order of the checks is their priority. Naming comes ahead of the login test, so it is
// answered even while LoginCmpt is not set; everything after that waits for the login.
void HeadlessPlayer::frame() {
    if (confirm_name()) return;
    if (!UILogin::LoginCmpt) return;
    // The sign-in page opens by itself after a login, over whatever shows: it is closed first.
    if (QiandaoPage* sign = QiandaoPage::inst; page::shown(sign) && sign->Close_btn && tap_ready()) {
        Log::info("headless player: closes the sign-in page");
        tap(sign->Close_btn->game_object(), "the sign-in page's close");
        return;
    }
    if (first_run_prompts()) return;
    // Called on each frame because BattleReview may not exist yet; once the hook is set the call
    // does nothing.
    watch_results();
    // The level-up popup covers whatever comes after a result: its OK first.
    if (LvlUp_tip* tip = LvlUp_tip::inst; page::shown(tip) && tip->mClose_btn) {
        // With the close already scheduled a second tap is left out, but the return below still
        // holds the steps back until the popup is gone.
        if (tap_ready() && !tip->is_invoking("InvokeClose")) {
            Log::info("headless player: level-up OK");
            tap(tip->mClose_btn->game_object(), "the level-up OK");
        }
        return;
    }
    // A battle that starts, or one restored at launch, takes over from the lobby.
    if ((step_ == Step::lobby || step_ == Step::matching) && !settlement_shown() && battle_ready()) {
        // Only the lobby and matching steps lead here. In the replay step battle_ready() turns
        // true too, and taking that for a battle would make the player summon and exit in it. The
        // switch below runs in_battle() in this same frame.
        step_ = Step::battle;
        battle_since_ = now();
        summons_ = 0;
        // The chests present at the first battle are kept as one bit per slot, so that at_chest()
        // can tell a new one: chests in slots 0 and 2 give 1 | 4 = 5. Later battles leave the mask
        // as it is. The limit of 32 slots keeps the shift within an unsigned int.
        if (!battle_seen_) {
            battle_seen_ = true;
            if (UIfightmainpage* lobby = UIfightmainpage::inst)
                for (size_t i = 0; i < lobby->mTboxs.size() && i < 32; ++i)
                    if (BaoxiangSlot* slot = lobby->Slot(i); slot && slot->mBoxModel) chests_before_ |= 1u << i;
        }
        const UIatking& hud = *UIatking::inst;
        Log::info("headless player: in battle (sp ", SpCollect::CurTextSp(), ", cost ", summon_cost(hud).value_or(0), ")");
    }
    // Leaving shares the battle's handler, as a result may arrive before the exit is confirmed.
    // Done does nothing, yet the prompts above are still answered.
    switch (step_) {
        case Step::lobby: in_lobby(); break;
        case Step::matching: in_matching(); break;
        case Step::battle:
        case Step::leaving: in_battle(); break;
        case Step::settlement: in_settlement(); break;
        case Step::history: in_history(); break;
        case Step::replay: in_replay(); break;
        case Step::chest: at_chest(); break;
        case Step::reveal: in_reveal(); break;
        case Step::done: break;
    }
}

// Needs script_.pause to be set, which both callers check. paused_ makes it happen once in a run,
// whichever place the script names.
void HeadlessPlayer::pause_app(const char* where) {
    paused_ = true;
    Log::info("headless player: pause ", script_.pause->seconds, " s in the ", where);
    // Read before the pause, so that a login counted during or after it shows as a higher number
    // in awaiting_login().
    logins_before_pause_ = UILogin::inst ? UILogin::inst->LoginOnce : 0;
    engine::Platform& platform = world_.service<engine::Platform>();
    platform.set_paused(true);
    // The whole pause passes as a single step of the world, and it has to run between the two
    // set_paused() calls for the game to spend that time paused.
    world_.step(script_.pause->seconds);
    platform.set_paused(false);
    // A pause long enough to break the logic session is followed by a new login; a shorter one by none.
    const NetSession* logic = Servers::inst ? Servers::inst->logicServer() : nullptr;
    awaiting_login_ = logic && logic->mStat != NetSession::NetStat::allright;
}

// With one login counted before the pause, this stays true until the count reads 2, then clears
// itself. Only the lobby asks, so no new battle is entered on a session that is still being
// replaced.
bool HeadlessPlayer::awaiting_login() {
    if (!awaiting_login_) return false;
    if (UILogin::inst && UILogin::inst->LoginOnce > logins_before_pause_) {
        Log::info("headless player: logged in again");
        awaiting_login_ = false;
    }
    return awaiting_login_;
}

// Works toward a battle one tap at a time. No position in the dialogs is stored: what is shown
// picks the next tap, so a lost tap or a dialog that closed is simply tried again.
void HeadlessPlayer::in_lobby() {
    UIfightmainpage* lobby = UIfightmainpage::inst;
    if (awaiting_login()) return;
    // The master tournament page stands over the lobby: its start button enters the battle.
    if (script_.play == 3 && page::shown(UIdashiMain::inst) && tap_ready() && TipsAlert::shown().empty()) {
        if (!AlertFight::inst) return;
        Log::info("headless player: master entry");
        tap(UIdashiMain::inst->start ? UIdashiMain::inst->start->game_object() : nullptr, "the master start button");
        // Taken whether or not the tap landed: if no entry begins, in_matching() finds nothing
        // under way and returns to the lobby step.
        start_matching();
        return;
    }
    if (!page::shown(lobby) || !tap_ready() || !TipsAlert::shown().empty()) return;
    // A battle that ran when the app last stopped is being restored: its answer comes first.
    const GameMain* game = GameMain::inst;
    if ((UILogin::inst && UILogin::inst->LaunchRestoreAhead()) || (game && game->battle_routine_running())) return;
    if (script_.pause && script_.pause->where == ClientOptions::Pause::Where::lobby && !paused_) {
        pause_app("lobby");
        return;
    }
    if (script_.play == 3) {
        // The master tournament: its page from the lobby, then its entry.
        if (!page::shown(UIdashiMain::inst)) {
            Log::info("headless player: master button");
            tap(lobby->dashiBtn ? lobby->dashiBtn->game_object() : nullptr, "the master button");
            return;
        }
        if (!AlertFight::inst) return;
        Log::info("headless player: master entry");
        last_tap_ = now();
        AlertFight::inst->EnterBattle(AlertFight::kMaster, 0);
        start_matching();
        return;
    }
    // Play 1 takes Dialog(1) and the co-op button. Other values that get here take Dialog(0) and
    // the fight button, as 3 has returned above.
    const bool coop = script_.play == 1;
    AlertFight* dialog = AlertFightType::inst ? AlertFightType::inst->Dialog(coop ? 1 : 0) : nullptr;
    if (!dialog) return;
    if (!page::shown(dialog)) {
        Log::info(coop ? "headless player: co-op button" : "headless player: fight button");
        engine::ui::Button* button = coop ? lobby->xietongBtn : lobby->fightBtn;
        tap(button ? button->game_object() : nullptr, coop ? "the co-op button" : "the fight button");
        return;
    }
    // The friend's room is reached in stages, each known by the buttons it shows. Creating takes
    // two taps (friend, create) and joining three (friend, join, then the confirmation with the
    // number filled in). When no stage matches, the return at the end waits instead of falling
    // through to quick match.
    if (script_.create_room || script_.join_room) {
        if (shown(dialog->withpartnerBtn) && shown(dialog->duizhanmoshi)) {
            Log::info("headless player: with a friend");
            tap(dialog->withpartnerBtn->game_object(), "the friend button");
            return;
        }
        if (script_.create_room && shown(dialog->CreatRoomBtn)) {
            Log::info("headless player: create room");
            if (tap(dialog->CreatRoomBtn->game_object(), "create room")) start_matching();
            return;
        }
        if (script_.join_room && shown(dialog->JoinRoomBtn)) {
            Log::info("headless player: join a room");
            tap(dialog->JoinRoomBtn->game_object(), "join room");
            return;
        }
        if (script_.join_room && shown(dialog->PipeiSendMSG) && dialog->joininputText) {
            Log::info("headless player: join room ", *script_.join_room);
            // The number is set straight into the field, in the same frame as the confirming tap,
            // so the field cannot be empty when the button reacts.
            dialog->joininputText->set_text(std::to_string(*script_.join_room));
            if (tap(dialog->PipeiSendMSG->game_object(), "the join button")) start_matching();
        }
        return;
    }
    if (!shown(dialog->PipeiBtn)) return;
    Log::info("headless player: quick match");
    // A tap that fails leaves the step at lobby, and the button is tried again after the gap.
    if (tap(dialog->PipeiBtn->game_object(), "quick match")) start_matching();
}

void HeadlessPlayer::start_matching() {
    step_ = Step::matching;
    matching_since_ = now();
    // Clears the idle time of an earlier entry; left over, it would already exceed kEntryIdle and
    // end the new entry at its first quiet frame.
    idle_since_ = -1;
}

// Handles only the ways out that lead to no battle. A battle that begins is noticed by frame()
// before this is called.
void HeadlessPlayer::in_matching() {
    // The match box: left by its cancel once the match takes longer than any answer may.
    TipsAlert* tips = TipsAlert::inst;
    if (tips && shown(tips->mBtnPipeiCancle)) {
        idle_since_ = -1;
        const double patience = Servers::AnswerWait;
        // The second test spaces the cancels: if the box stays open after one, the next follows
        // only after another full AnswerWait.
        if (now() - matching_since_ >= patience && now() - last_cancel_ >= patience && tap_ready()) {
            Log::info("headless player: cancel the match");
            last_cancel_ = now();
            tap(tips->mBtnPipeiCancle->game_object(), "the match cancel");
        }
        return;
    }
    // The entry ended without a battle (refused, given up, cancelled): the lobby is the player's again.
    const AlertFight* dialog = AlertFight::inst;
    const GameMain* game = GameMain::inst;
    // One sign is enough to show that the entry is still going on: an open tip, the battle
    // routine, the dialog's waiting mark or an unanswered request for either entry message.
    const bool busy = !TipsAlert::shown().empty() || (game && game->battle_routine_running()) ||
                      (dialog && shown(dialog->waiting)) ||
                      Servers::Awaiting(Protocal::fight_enter_data_req::res::id) ||
                      Servers::Awaiting(Protocal::battle_enter_req::res::id);
    if (busy) {
        idle_since_ = -1;
        return;
    }
    // The quiet has to last kEntryIdle without a break, because any busy frame sets the start back
    // to -1. A short gap between one answer and the next request therefore does not end the entry.
    if (idle_since_ < 0) idle_since_ = now();
    if (now() - idle_since_ < kEntryIdle) return;
    Log::info("headless player: the entry ended without a battle");
    // in_lobby() then starts a new attempt, so entries are repeated until a battle begins.
    step_ = Step::lobby;
}

// Any of the three result pages counts. A replay ends on one of them too, so in_replay() relies on
// this as well.
bool HeadlessPlayer::settlement_shown() {
    return page::shown(UIjiesuan::inst) || page::shown(UIjiesuanxietong::inst) || page::shown(UIjiesuandashi::inst);
}

// Serves both the battle and leaving steps. The result is looked for first and without regard to
// the tap gap, since it can come at any moment, also while the exit question is open.
void HeadlessPlayer::in_battle() {
    if (settlement_shown()) {
        step_ = Step::settlement;
        return;
    }
    UIatking* hud = UIatking::inst;
    const GameMain* game = GameMain::inst;
    if (!scenesManager::inst && page::shown(UIfightmainpage::inst) && !page::shown(hud) && TipsAlert::shown().empty() &&
        !(game && game->battle_routine_running())) {
        // The battle ended while its result was lost (restored as over): the lobby is the player's again.
        Log::info("headless player: back in the lobby without a settlement");
        step_ = Step::lobby;
        return;
    }
    if (!scenesManager::inst || !page::shown(hud) || !tap_ready()) return;
    // Left out in the leaving step, so the pause cannot fall between the exit tap and its
    // confirmation.
    if (script_.pause && script_.pause->where == ClientOptions::Pause::Where::battle && !paused_ &&
        step_ == Step::battle && now() - battle_since_ >= kPauseInBattle) {
        pause_app("battle");
        return;
    }
    // From here on nothing is summoned. mBtnTips1 is the question's yes, tapped again after each
    // gap for as long as it shows; the result page then ends the step.
    if (step_ == Step::leaving) {
        TipsAlert* tips = TipsAlert::inst;
        if (tips && shown(tips->mBtnTips1)) tap(tips->mBtnTips1->game_object(), "the exit confirmation");
        return;
    }
    // The time limit also ends a battle in which the SP never suffices for kSummons summons. With
    // stay_in_battle neither limit applies and the battle runs to its own result.
    const bool long_enough = summons_ >= kSummons || now() - battle_since_ >= kBattleSeconds;
    // A layout without the exit button (the master tournament's) plays on to the battle's end.
    engine::ui::Button* exit = hud->btnExit.get();
    if (long_enough && !script_.stay_in_battle && shown(exit)) {
        Log::info("headless player: exit");
        step_ = Step::leaving;
        tap(exit->game_object(), "the exit button");
        return;
    }
    const engine::GameObject* button = hud->btnCreatHero.get();
    const auto cost = summon_cost(*hud);
    // Compares the two figures the HUD shows, as a player would. SP equal to the cost is enough:
    // 30 at a cost of 30 goes ahead, 29 waits.
    if (!shown(button) || !cost || SpCollect::CurTextSp() < *cost) return;
    // The last summon is still on its way while its cost shows unchanged: a second tap would be refused
    // by the SP the server counts, or take the next hero at a cost the player has not seen.
    if (summons_ > 0 && *cost == summoned_at_cost_ && now() - summoned_at_ < kSummonAnswerWait) return;
    Log::info("headless player: summon (sp ", SpCollect::CurTextSp(), ", cost ", *cost, ")");
    if (tap(button, "the summon button")) {
        ++summons_;
        // A changed cost is the sign that the summon was answered. After a tap at cost 10, a label
        // of 20 allows the next one once the tap gap is over, while a label still at 10 holds it
        // back until kSummonAnswerWait has passed.
        summoned_at_cost_ = *cost;
        summoned_at_ = now();
    }
}

// Closes the result pages of the battle and, in a review, those of the replay as well.
void HeadlessPlayer::in_settlement() {
    UIjiesuan* page = UIjiesuan::inst;
    if (!settlement_shown()) {
        if (page::shown(UIfightmainpage::inst)) {
            Log::info("headless player: back in the lobby (trophies ", Playerdata::Exp, ")");
            // Reached twice in a review: after the battle replayed_ is false and the history comes
            // next, after the replay it is true and the chest follows. Without a review the run
            // ends here the first time. Until the lobby shows, the step stays as it is.
            step_ = !script_.review ? Step::done : replayed_ ? Step::chest : Step::history;
        }
        return;
    }
    if (!tap_ready()) return;
    // A question still open from the battle (the exit confirmation when the result came first) is answered
    // no: it stands in front of the settlement.
    if (TipsAlert* tips = TipsAlert::inst; tips && shown(tips->mBtnTips2)) {
        Log::info("headless player: no");
        tap(tips->mBtnTips2->game_object(), "the question's no");
        return;
    }
    // These two result pages are left by a single OK. The third, handled below, needs its continue
    // button first and then the OK of UIVictory.
    for (engine::ui::Button* sure : {UIjiesuanxietong::inst ? UIjiesuanxietong::inst->btnFirst : nullptr,
                                     UIjiesuandashi::inst ? UIjiesuandashi::inst->btnFirst : nullptr}) {
        if (!shown(sure)) continue;
        Log::info("headless player: OK");
        tap(sure->game_object(), "OK");
        return;
    }
    if (!page::shown(page)) return;
    if (shown(page->btnFirst)) {
        Log::info("headless player: continue");
        tap(page->btnFirst->game_object(), "continue");
        return;
    }
    UIVictory* victory = UIVictory::inst;
    if (victory && shown(victory->btnSure)) {
        Log::info("headless player: OK");
        tap(victory->btnSure->game_object(), "OK");
    }
}

// ---- the review ----

void HeadlessPlayer::watch_results() {
    // A hook that is already there is kept, so this sets it at most once for a given BattleReview
    // object.
    BattleReview* review = BattleReview::inst;
    if (!script_.review || !review || review->mResultTap) return;
    // Captures nothing, so it does not depend on this player still existing when it is called. The
    // battle and its replay each log a digest of the board, which lets the two lines be compared.
    review->mResultTap = [](bool replayed) {
        Log::info(replayed ? "headless player: board at the replayed result: " : "headless player: board at the result: ",
                  BoardDigest::Take().text());
    };
}

// Goes from the lobby to the menu, the history and its first row. The page furthest along is
// tested first, because the pages before it may still show behind it and would otherwise be tapped
// again.
void HeadlessPlayer::in_history() {
    if (!tap_ready() || !TipsAlert::shown().empty()) return;
    if (Combatlog* history = Combatlog::inst; page::shown(history)) {
        const auto& records = history->mAllInformations;
        Log::info("headless player: history lists ", records.size(), " battles, the newest '",
                  records.empty() ? std::string() : records[0].ReviewName, "'");
        CombatlogGroup* row = history->mAllGroups.empty() ? nullptr : history->mAllGroups[0];
        if (!row || !shown(row->ReviewBtn)) {
            Log::error("headless player: no row to replay");
            // Without a row there is nothing to replay, so the review stops here and the chest is
            // not looked at.
            step_ = Step::done;
            return;
        }
        Log::info("headless player: replay '", row->mData.ReviewName, "'");
        if (tap(row->ReviewBtn->game_object(), "the replay button")) {
            // replayed_ sends the next settlement on to the chest, and clearing replay_board_ lets
            // the start of this replay be logged once.
            replayed_ = true;
            replay_board_ = false;
            step_ = Step::replay;
        }
        return;
    }
    if (Menupage* menu = Menupage::inst; page::shown(menu)) {
        Log::info("headless player: battle history");
        tap(menu->ZhandouJL_btn ? menu->ZhandouJL_btn->game_object() : nullptr, "the history entry");
        return;
    }
    if (!page::shown(UIfightmainpage::inst)) return;
    Log::info("headless player: menu");
    UIselectbtns* bar = UIselectbtns::inst;
    tap(bar && bar->btnMenu ? bar->btnMenu->game_object() : nullptr, "the menu button");
}

// Only watches: it makes no tap, and the step ends when the replay brings up its result page.
void HeadlessPlayer::in_replay() {
    if (settlement_shown()) {
        step_ = Step::settlement;
        return;
    }
    if (!replay_board_ && battle_ready()) {
        replay_board_ = true;
        Log::info("headless player: watching the replay");
    }
}

void HeadlessPlayer::at_chest() {
    UIfightmainpage* lobby = UIfightmainpage::inst;
    if (!page::shown(lobby) || !tap_ready() || !TipsAlert::shown().empty()) return;
    // Looks for the first chest in a slot that was empty before the first battle. With a mask of
    // 5, slot 1 is taken as new (5 & 2 is 0) and slot 2 is passed over (5 & 4 is 4).
    for (size_t i = 0; i < lobby->mTboxs.size() && i < 32; ++i) {
        BaoxiangSlot* slot = lobby->Slot(i);
        if (!slot || !slot->mBoxModel || (chests_before_ & (1u << i))) continue;
        // Logs a waiting chest once instead of on each pass. A negative value means that no new
        // chest has been seen, which the test after the loop uses.
        if (chest_reported_ != int(i)) {
            chest_reported_ = int(i);
            static constexpr const char* kViews[] = {"empty", "locked", "counting", "ready"};
            Log::info("headless player: chest in slot ", i, " (view ", kViews[int(slot->mView)], ")");
        }
        // The slot's own test: a tap before it passes opens the chest page instead.
        const bool ready = slot->StartType == 1 && slot->mStartTime != 0 &&
                           BaoxiangSlot::Elapsed(Util::GetUTCTimeStamp(), slot->mStartTime) > slot->opent &&
                           slot->CurrentTime <= 0;
        // Stays in this step and looks again on a later frame. The elapsed time must exceed opent:
        // with opent at 60, 60 still waits and 61 passes, provided CurrentTime has run down to 0
        // too.
        if (!ready) return;
        Log::info("headless player: open the chest in slot ", i);
        if (tap(slot->game_object(), "the chest")) step_ = Step::reveal;
        return;
    }
    if (chest_reported_ < 0) {
        Log::info("headless player: no chest");
        step_ = Step::done;
    }
}

void HeadlessPlayer::in_reveal() {
    BaoxiangAlert* reveal = BaoxiangAlert::inst;
    if (!page::shown(reveal)) {
        // revealed_ tells a page that has not opened yet, as right after the tap on the slot, from
        // one that has been closed again. Only the second ends the run.
        if (!revealed_) return;
        Log::info("headless player: review done");
        step_ = Step::done;
        return;
    }
    if (!revealed_) Log::info("headless player: chest revealed");
    revealed_ = true;
    // Item by item, then the summary, then closed; the reveal takes a tap only after its own gap.
    if (!tap_ready() || reveal->t <= BaoxiangAlert::kTapGap) return;
    // The taps are not counted: the background is tapped until the page closes, however many items
    // the chest holds.
    tap(reveal->mBg, "the reveal");
}
