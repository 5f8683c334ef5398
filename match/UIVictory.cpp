#include "match/UIVictory.h"

#include "core/app/UILogin.h"

void UIVictory::SetData(const Protocal::battle_restore_req::res& res) {
    const uint64_t own = UILogin::loginRes.pid;
    if (res.player1.pid == own) mSelf = res.player1;
    else if (res.player2.pid == own) mSelf = res.player2;
}

void UIVictory::SetData(const Protocal::battle_result_nt& res) { mResult = res; }

void UIVictory::GetBox(const Protocal::fight_result_save::res& res) {
    mHasBox = true;
    mBoxSid = res.sid;
}

void UIdashiVictory::SetData(const Protocal::battle_result_nt& res) { mResult = res; }
