#include "match/UIfightmainpage.h"

#include <ctime>

#include "core/app/Playerdata.h"
#include "core/data/AccountLvl.h"
#include "progression/BaoxiangSlot.h"

void UIfightmainpage::OnExpUpdate(int CurExp) {
    Playerdata::Exp = CurExp;
    Playerdata::RefreshExp_max(CurExp);
    mLvl = AccountLvl::GetRecordByExp(CurExp)->lvl;
    mExpText = std::to_string(CurExp) + " / " + std::to_string(AccountLvl::GetNeedExpByLvl(mLvl + 1));
}

void UIfightmainpage::refreshPveCount(int curcount, int maxcount) {
    mPveCountText = std::to_string(maxcount - curcount) + "/" + std::to_string(maxcount);
}

void UIfightmainpage::InitTbox(const Protocal::login::res& answer) {
    for (size_t i = 0; i < answer.tboxs.size() && i < mTboxs.size(); ++i) {
        const Protocal::tbox& box = answer.tboxs[i];
        if (box.sid == 0 || !mTboxs[i] || !mTboxs[i]->alive()) continue;
        if (auto* slot = mTboxs[i]->get_component<BaoxiangSlot>()) {
            slot->sid = box.sid;
            slot->mStartTime = box.opentime;
        }
    }
}

void UIfightmainpage::OnJifenUpdate(int currentJifen, bool isAdd) {
    mJifen = isAdd ? mJifen + currentJifen : currentJifen;
    mJifenText = std::to_string(mJifen) + "/" + std::to_string(kJifenFull);
    if (mJifen >= kJifenFull) mRedPoint2 = true;
}

void UIfightmainpage::RefreshMiddleBgIcon() { mMiddleBgLvl = AccountLvl::GetRecordByExp(Playerdata::Exp)->lvl; }

void UIfightmainpage::SetTimeInSeason(uint64_t sEndtime) {
    const std::time_t t = static_cast<std::time_t>(sEndtime);
    std::tm local{};
    localtime_r(&t, &local);
    mSeasonText = "赛季结束：" + std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
                  std::to_string(local.tm_mday);
}
