#include "match/UIjiesuanxietong.h"

#include "battle/UIatking.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "engine/log.h"
#include "match/Settlement.h"
#include "match/UIfightmainpage.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/Widgets.h"

namespace {

std::array<Protocal::hero_pd, 5> team_of(const std::vector<Protocal::battle_restore_req::res::hero>& heros) {
    std::array<Protocal::hero_pd, 5> out{};
    for (size_t i = 0; i < out.size() && i < heros.size(); ++i) out[i] = {heros[i].sid, heros[i].lvl, 0};
    return out;
}

}  // namespace

void UIjiesuanxietong::awake() {
    engine::SingleInstance<UIjiesuanxietong>::awake();
    widgets::ensure_canvas(game_object(), 60);
    btnSure = widgets::button(game_object(), "btnSure", "确定", {360, 120}, {0, -730});
}

void UIjiesuanxietong::start() {
    btnSure->on_click().add_listener([this] { OnSure(); });
}

void UIjiesuanxietong::SetData(const Protocal::battle_enter_req::res& res) {
    mPartnerName = res.o_nick;
    for (size_t i = 0; i < mPartnerSlots.size(); ++i) mPartnerSlots[i] = {res.o_heros[i].sid, res.o_heros[i].lvl, 0};
}

void UIjiesuanxietong::SetData(const Protocal::battle_restore_req::res& res) {
    for (const auto* player : {&res.player1, &res.player2}) {
        if (player->pid == UILogin::loginRes.pid) {
            mMyName = player->nick;
            mMyExp = player->exp;
            mMySlots = team_of(player->heros);
        } else {
            mPartnerName = player->nick;
            mPartnerSlots = team_of(player->heros);
        }
    }
}

void UIjiesuanxietong::SetData(const Protocal::battle_result_nt& res, NetSession* ns) {
    mResult = res;
    mLive = ns != nullptr;
    mRounds = res.sd.rounds;
    mPoints = res.sd.pve_points_add;
    mPartnerName = res.sd.o_nick;
    if (ns) {
        if (UIfightmainpage::inst) UIfightmainpage::inst->OnJifenUpdate(static_cast<int>(res.sd.pve_points), true);
        Playerdata::RefreshRound_max(static_cast<int>(res.sd.rounds));
    }
    engine::Log::info("co-op settlement: rounds ", res.sd.rounds, ns ? "" : " (replay)");
}

void UIjiesuanxietong::OnSure() {
    if (AudioMgr* audio = AudioMgr::inst) audio->PlayUIBtnDownSound();
    settlement::ReturnToLobby();
    page::hide(UIatking::inst);
    page::hide(this);
    if (UIfightmainpage::inst) UIfightmainpage::inst->setAlerttip();
}
