/*
 * Builds the two player blocks of the tournament settlement and fills them from stored fields. The
 * SetData overloads and NameEnenmy write strings, teams and outcome flags, and update copies these
 * to the screen each frame, so the blocks lag a setter by at most one update. The own side is read
 * from UIdashiVictory, which has its own SetData overloads and has to be fed separately. awake
 * creates the blocks, so it must run before update or the result overload uses them.
 */
#include "match/UIjiesuandashi.h"

#include "battle/UIatking.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/Settlement.h"
#include "match/UIfightmainpage.h"
#include "progression/LvlUp_tip.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"
#include "ui/kit/Kit.h"

void UIjiesuandashi::awake() {
    engine::SingleInstance<UIjiesuandashi>::awake();
    engine::GameObject* root = game_object();
    widgets::ensure_canvas(root, 60);
    settlement::backdrop(root);
    // Laid out as the versus settlement: the opponent above the badge, the own block (the reward panel's
    // data) below, each with the tournament score where versus shows a win rate.
    mEnemyBlock = settlement::player_block(root, "mEnemyData", {0, 560}, kScoreLabel);
    settlement::versus_badge(root, {0, 200});
    mOwnBlock = settlement::player_block(root, "UIdashiVictory", {0, -200}, kScoreLabel);
    btnFirst = kit::labelled_button(root, "btnFirst", "继续", {380, 130}, {0, -730}).button;
}

// A name given through NameEnenmy wins over eName from the entry or restore answer, whichever came
// first.
void UIjiesuandashi::update() {
    mEnemyBlock.name->set_text(mEnemyName.empty() ? eName : mEnemyName);
    mEnemyBlock.trophies->set_text(mEnemyExp);
    mEnemyBlock.line->set_text(mEnemyJindu);
    mEnemyBlock.ShowTeam(eSlotsData);
    // The opponent's outcome is the own one mirrored, so the flags go in swapped. With fail 1 the
    // opponent's block gets (true, false) and the own block (false, true); before a result both
    // get (false, false).
    mEnemyBlock.ShowOutcome(mMineLose, mMineWin);
    mOwnBlock.ShowOutcome(mMineWin, mMineLose);
    // Without a reward panel instance the own block keeps the texts it last had.
    if (const UIdashiVictory* own = UIdashiVictory::inst) {
        mOwnBlock.name->set_text(own->mName);
        mOwnBlock.trophies->set_text(own->mExp);
        mOwnBlock.line->set_text(own->mJingdu);
        mOwnBlock.ShowTeam(own->mSlotsData);
    }
}

void UIjiesuandashi::start() {
    btnFirst->on_click().add_listener([this] { OnContinue(); });
}

void UIjiesuandashi::on_enable() {
    if (AudioMgr* audio = AudioMgr::inst) audio->StopBgMusic();
    page::show(UIdashiVictory::inst);
}

void UIjiesuandashi::SetData(const Protocal::battle_enter_req::res& res) {
    eName = res.o_nick;
    for (size_t i = 0; i < eSlotsData.size(); ++i) eSlotsData[i] = {res.o_heros[i].sid, res.o_heros[i].lvl, 0};
}

// Both players are visited and the one with the login pid is skipped. If neither pid matched,
// player2 would stay, being written last. A team shorter than five is padded with empty slots, so
// no hero of an earlier opponent remains.
void UIjiesuandashi::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        if (player->pid == UILogin::loginRes.pid) continue;
        eName = player->nick;
        for (size_t i = 0; i < eSlotsData.size(); ++i)
            eSlotsData[i] = i < player->heros.size() ? Protocal::hero_pd{player->heros[i].sid, player->heros[i].lvl, 0}
                                                     : Protocal::hero_pd{};
    }
}

void UIjiesuandashi::SetData(const Protocal::battle_result_nt& tRes, bool Review) {
    mResult = tRes;
    mReview = Review;
    mEnemyExp = std::to_string(tRes.sd.o_exp);
    mEnemyJindu = std::to_string(tRes.o_win_times) + "(+" + std::to_string(tRes.o_fight_times) + ")";
    settlement::CopyRankIcons(mOwnBlock.rank, mEnemyBlock.rank);
    AudioMgr* audio = AudioMgr::inst;
    // A fail value other than 0 or 1 plays no sound and leaves the outcome flags as they were.
    if (tRes.fail == 1) {
        if (audio) audio->PlayLoseSound();
        mMineWin = false;
        mMineLose = true;
    } else if (tRes.fail == 0) {
        if (audio) audio->PlayWinSound();
        mMineWin = true;
        mMineLose = false;
    }
    // The balance is set, not added to, so giving the same live result twice does no harm; a
    // replay leaves the current balance alone.
    if (!Review && UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Set{tRes.sd.cur_diamond});
    engine::Log::info("master settlement: ", tRes.fail == 0 ? "won" : "lost", ", score ", tRes.sd.pve_points,
                      Review ? " (replay)" : "");
}

void UIjiesuandashi::OnContinue() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    // Pressed before a result was stored, this logs type 0.
    engine::Log::info("btnFirst:", mResult ? mResult->sd.type : 0u);
    settlement::ReturnToLobby();
    page::hide(UIatking::inst);
    if (AudioMgr* audio = AudioMgr::inst) audio->StopSplayerMusic();
    page::hide(this);
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
    if (LvlUp_tip* tip = LvlUp_tip::inst) tip->Show(Playerdata::Exp);
}

// ScoreLine(1200, 15) gives "1200(+15)".
std::string UIdashiVictory::ScoreLine(uint32_t points, uint32_t add) {
    return std::to_string(points) + "(+" + std::to_string(add) + ")";
}

void UIdashiVictory::SetData(const Protocal::fight_enter_data_req::res& res) {
    mName = res.data.nick;
    for (size_t i = 0; i < mSlotsData.size(); ++i) mSlotsData[i] = {res.data.heros[i].sid, res.data.heros[i].lvl, 0};
}

// The result is stored first, whatever its outcome; the display lines are then rebuilt only for
// fail 0 or 1.
void UIdashiVictory::SetData(const Protocal::battle_result_nt& res) {
    mResult = res;
    if (res.fail != 0 && res.fail != 1) return;
    mJingdu = ScoreLine(res.sd.pve_points, res.sd.pve_points_add);
    if (res.fail == 1) {
        // A loss shows the trophies taken: cur_exp 500 with fail_exp 20 gives "500(-20)".
        mExp = std::to_string(res.sd.cur_exp) + "(-" + std::to_string(res.fail_exp) + ")";
        return;
    }
    // Trophies and coins each add a base, a keep and an ad part; diamonds have no keep part.
    // Trophy parts 20, 10 and 0 make 30, so cur_exp 530 reads "530(+30)".
    mExpReward = res.reward_exp_base + res.reward_exp_keep + res.reward_exp_ad;
    mCoinReward = res.reward_coin_base + res.reward_coin_keep + res.reward_coin_ad;
    mDiamondReward = res.reward_diamond + res.reward_d_ad;
    mExp = std::to_string(res.sd.cur_exp) + "(+" + std::to_string(mExpReward) + ")";
    // The streak is worked back from the keep part at five trophies a step: 10 gives "2", and
    // integer division drops a remainder, so 12 gives "2" as well.
    mlnum = std::to_string(res.reward_exp_keep / 5);
}
