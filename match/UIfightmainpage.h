// The lobby page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/PageInst.h"
#include "core/protocol/LoginMsg.h"

class UIfightmainpage : public PageInst<UIfightmainpage> {
public:
    // The four chest-slot objects of the lobby, each carrying a BaoxiangSlot.
    std::vector<engine::GameObject*> mTboxs;

    static constexpr int kJifenFull = 40;

    // What the lobby shows: the account level, the experience line, the co-op tries left, the co-op points,
    // the level of the level background and the season's end.
    int mLvl = 1;
    std::string mExpText;
    std::string mPveCountText;
    int mJifen = 0;
    std::string mJifenText;
    bool mRedPoint2 = false;
    int mMiddleBgLvl = 1;
    std::string mSeasonText;
    // The active team shown on the lobby's five team cards (an empty card where a place has no hero).
    std::array<std::optional<Protocal::hero_pd>, Protocal::enter_war_max_num> mTeamShown{};

    // Stores the experience total in Playerdata (raising Exp_max) and shows its level and the next level's
    // experience.
    void OnExpUpdate(int CurExp);
    // Shows maxcount - curcount, "/" and maxcount.
    void refreshPveCount(int curcount, int maxcount);
    // Fills the chest slot of the same index for each chest of the answer whose static id is not 0.
    void InitTbox(const Protocal::login::res& answer);
    // Sets (or adds to) the co-op points; the red point shows once the bar of 40 is full.
    void OnJifenUpdate(int currentJifen, bool isAdd);
    void RefreshMiddleBgIcon();
    // Puts the normal icon back on the fight button.
    void Pvp_Pve_btn_return() { mFightBtnNormal = true; }
    bool mFightBtnNormal = true;
    // "赛季结束：" and the local date of sEndtime (seconds since 1970).
    void SetTimeInSeason(uint64_t sEndtime);
};
