#include "match/UIjiesuandashi.h"

#include "battle/UIatking.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/Settlement.h"
#include "match/UIfightmainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

void UIjiesuandashi::awake() {
    engine::SingleInstance<UIjiesuandashi>::awake();
    widgets::ensure_canvas(game_object(), 60);
    btnSure = widgets::button(game_object(), "btnSure", "确定", {360, 120}, {0, -730});
}

void UIjiesuandashi::start() {
    btnSure->on_click().add_listener([this] { OnSure(); });
}

void UIjiesuandashi::SetData(const Protocal::battle_enter_req::res& res) {
    eName = res.o_nick;
    for (size_t i = 0; i < eSlotsData.size(); ++i) eSlotsData[i] = {res.o_heros[i].sid, res.o_heros[i].lvl, 0};
}

void UIjiesuandashi::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        if (player->pid == UILogin::loginRes.pid) continue;
        eName = player->nick;
        for (size_t i = 0; i < eSlotsData.size(); ++i)
            eSlotsData[i] = i < player->heros.size() ? Protocal::hero_pd{player->heros[i].sid, player->heros[i].lvl, 0}
                                                     : Protocal::hero_pd{};
    }
}

void UIjiesuandashi::SetData(const Protocal::battle_result_nt& res, bool Review) {
    mResult = res;
    mReview = Review;
    if (!Review && UIselectbtns::inst) UIselectbtns::inst->RefreshDiamonds(wallet::Set{res.sd.cur_diamond});
}

void UIjiesuandashi::OnSure() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    settlement::ReturnToLobby();
    page::hide(UIatking::inst);
    page::hide(this);
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
}

void UIdashiVictory::SetData(const Protocal::fight_enter_data_req::res& res) {
    mName = res.data.nick;
    for (size_t i = 0; i < mSlotsData.size(); ++i) mSlotsData[i] = {res.data.heros[i].sid, res.data.heros[i].lvl, 0};
}

void UIdashiVictory::SetData(const Protocal::battle_result_nt& res) {
    mResult = res;
    mExpReward = res.reward_exp_base + res.reward_exp_keep + res.reward_exp_ad;
    mCoinReward = res.reward_coin_base + res.reward_coin_keep + res.reward_coin_ad;
    mDiamondReward = res.reward_diamond + res.reward_d_ad;
}
