// The player profile page; it also takes the answer to a rename.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/LoginMsg.h"
#include "engine/seam.h"
#include "engine/single_instance.h"
#include "engine/ui/selectable.h"
#include "ui/kit/Kit.h"

class NetSession;
class ByteStream;

class JueseInfromation : public engine::SingleInstance<JueseInfromation> {
public:
    // The nickname page in rename mode, registered at start-up by app/.
    class Pages {
    public:
        // The rename button opens it; a rename accepted closes it.
        virtual void open_rename() = 0;
        virtual void close_rename() = 0;

    protected:
        ~Pages() = default;
    };
    static inline engine::Seam<Pages> pages{"JueseInfromation pages (JueseInfromation::Pages)"};

    // What the page shows.
    std::string mId;        // "ID :" and the player id
    std::string mNick;
    std::string mWins;
    std::string mLosses;
    std::string mWinRate;   // percent, two decimals at most, then "%"
    std::string mExpMax;
    std::string mRoundsMax;
    std::string mHeros;     // owned heroes "/" heroes of the table
    std::string mExp;       // trophies
    // The counts behind them: wins, losses, the best experience and the best battle round shown.
    uint32_t wintimes = 0, losetimes = 0, mMostExp = 0, mMostRounds = 0;

    // Opens the nickname page in rename mode (made with the page when none is set).
    engine::ui::Button* mRename_btn = nullptr;
    // The panel and its value texts, in the order of kLines.
    kit::Panel mPanel;
    static constexpr const char* kLines[] = {"胜场", "败场", "胜率", "最高奖杯", "最高回合", "英雄收集"};
    std::array<engine::ui::Text*, std::size(kLines)> mValues{};
    engine::ui::Text* mIdText = nullptr;
    engine::ui::Text* mName_text = nullptr;

    void SetInformationData(const Protocal::login::res& answer);
    // The experience, wins and losses after a battle; the bests when the result beats the login's.
    void RefreshData(const Protocal::battle_result_nt& res);
    // The trophies after a settlement's ad bonus.
    // The trophies after a settlement's ad bonus; a new best is kept as the best too.
    void RefreshExp_on_AdResult(uint32_t exp);

    // "0%" without battles.
    static std::string WinRate(uint32_t wins, uint32_t battles);

    // The answer 169 to a rename.
    static void OnRenameAnswer(NetSession* ns, const account_rn::res& res);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void refreshBroad();
};
