#include "progression/JueseInfromation.h"

#include <cmath>
#include <cstdio>

#include "core/app/UILogin.h"
#include "core/data/HeroSD.h"
#include "core/net/NetSession.h"
#include "core/text/LocalLanguage.h"
#include "engine/log.h"
#include "ui/common/AudioMgr.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/UIselectbtns.h"
#include "ui/common/Widgets.h"

void JueseInfromation::awake() {
    engine::SingleInstance<JueseInfromation>::awake();
    NetSession::On<account_rn::res>(&JueseInfromation::OnRenameAnswer);
}

void JueseInfromation::start() {
    widgets::ensure_canvas(game_object(), 20);
    if (!mRename_btn) mRename_btn = widgets::button(game_object(), "mRename_btn", "改名", {200, 80}, {0, -300});
    mRename_btn->on_click().add_listener([] {
        if (AudioMgr::inst) AudioMgr::inst->PlayUIBtnDownSound();
        if (Pages* p = pages.get()) p->open_rename();
    });
}

std::string JueseInfromation::WinRate(uint32_t wins, uint32_t battles) {
    if (battles == 0) return "0%";
    const double rate = std::round(double(wins) * 100.0 / double(battles) * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rate);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s + "%";
}

void JueseInfromation::SetInformationData(const Protocal::login::res& answer) {
    mId = "ID :" + std::to_string(answer.pid);
    mNick = answer.nick;
    mWins = std::to_string(answer.fight_win_times);
    // A server that counts more wins than battles gives no negative losses.
    const uint32_t losses = answer.fight_times >= answer.fight_win_times ? answer.fight_times - answer.fight_win_times : 0;
    mLosses = std::to_string(losses);
    mWinRate = WinRate(answer.fight_win_times, answer.fight_times);
    mExpMax = std::to_string(answer.exp_max);
    mRoundsMax = std::to_string(answer.pvp_rounds_max);
    const size_t table = HeroSD::inst ? HeroSD::inst->records.size() : 0;
    mHeros = std::to_string(answer.heros.size()) + "/" + std::to_string(table);
}

void JueseInfromation::OnRenameAnswer(NetSession*, const account_rn::res& res) {
    switch (res.error) {
        case 0:
            if (inst) inst->mNick = res.nick;
            if (Pages* p = pages.get()) p->close_rename();
            MessageAlert::Show(LocalLanguage::L("改名成功"));
            if (UIselectbtns::inst) {
                UIselectbtns::inst->RefreshName(res.nick);
                UIselectbtns::inst->RefreshDiamonds(wallet::Set{res.cur_daimonds});
            }
            UILogin::loginRes.nick = res.nick;
            break;
        case 1: MessageAlert::Show(LocalLanguage::L("名字长度有问题")); break;
        case 2: MessageAlert::Show(LocalLanguage::L("名称和以前的一样")); break;
        case 3: MessageAlert::Show(LocalLanguage::L("名称重复")); break;
        case 4: MessageAlert::Show(LocalLanguage::L("钻石不够")); break;
        default: engine::Log::info("rename answer ", res.error, " ignored"); break;
    }
}

void JueseInfromation::RefreshData(const Protocal::battle_result_nt& res) {
    const Protocal::fight_result_save_datas& sd = res.sd;
    mExp = std::to_string(sd.cur_exp);
    mWins = std::to_string(sd.fight_win_times);
    mLosses = std::to_string(sd.fight_times >= sd.fight_win_times ? sd.fight_times - sd.fight_win_times : 0);
    mWinRate = WinRate(sd.fight_win_times, sd.fight_times);
    if (sd.rounds > UILogin::loginRes.pvp_rounds_max) mRoundsMax = std::to_string(sd.rounds);
    if (sd.cur_exp > UILogin::loginRes.exp_max) mExpMax = std::to_string(sd.cur_exp);
}
