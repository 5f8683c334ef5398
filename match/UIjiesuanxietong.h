// The settlement page of co-op battles: both partners side by side (names, trophies, win rates, teams),
// the co-op points gained and the round reached. Its continue button leads back to the lobby and, after
// a live battle, flies the points gained to the lobby's counter. Shown and hidden as an object.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/protocol/BattleEntryMsg.h"
#include "engine/single_instance.h"
#include "match/Settlement.h"
#include "engine/ui/selectable.h"

class NetSession;

class UIjiesuanxietong : public engine::SingleInstance<UIjiesuanxietong> {
public:
    // True while the result on the page comes from a replay.
    bool Looking_LG = false;
    // The last result, and whether it came live (on a session).
    std::optional<Protocal::battle_result_nt> mResult;
    bool mLive = false;
    // Own side and partner side.
    std::string mName, dName;
    std::string mLvlShenglv, dLvlShenglv;  // win rates
    std::string mExp, dExp;                // trophies
    std::array<Protocal::hero_pd, 5> mSlotsData{}, eSlotsData{};
    // "X" + the points gained, the localised "回合" + " " + the round reached, and the points gained.
    std::string mJifenText, mRoundCounts;
    int jf_num = 0;
    engine::ui::Button* btnFirst = nullptr;

    // The own win rate and team from the fight data (live and replayed).
    void SetData(const Protocal::fight_enter_data_req::res& res);
    // The partner's name and team from the entry answer; both sides from a restore.
    void SetData(const Protocal::battle_enter_req::res& res);
    void SetData(const Protocal::battle_restore_req::res& res);
    // The result; with a session (a live result) the lobby's co-op points become the result's total and
    // the best round is raised.
    void SetData(const Protocal::battle_result_nt& tRes, NetSession* ns);
    // Continue: back to the lobby; after a live result the points gained fly to the counter.
    void OnContinue();

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    // Shows the fields on the two blocks and the outcome strip.
    void update() override;

private:
    settlement::PlayerBlock mOwnBlock, mPartnerBlock;
    engine::ui::Text* mJifen = nullptr;
    engine::ui::Text* mRounds = nullptr;
};
