// The reward panels of a won battle: UIVictory for versus and random-arena battles, UIdashiVictory for
// the master tournament. They keep what they were given; what they draw comes with their scenes.
#pragma once

#include <cstdint>
#include <optional>

#include "core/app/PageInst.h"
#include "core/protocol/BattleEntryMsg.h"

class UIVictory : public PageInst<UIVictory> {
public:
    // True while the result on the page comes from a replay: closing the page then flies no coins.
    bool Looking_LG = false;

    // The own player record of a restored battle (the one whose pid is the login player's).
    std::optional<Protocal::battle_restore_req::res::player> mSelf;
    // The result the reward panel shows.
    std::optional<Protocal::battle_result_nt> mResult;
    // The chest won, when one was.
    bool mHasBox = false;
    uint32_t mBoxSid = 0;

    void SetData(const Protocal::battle_restore_req::res& res);
    void SetData(const Protocal::battle_result_nt& res);
    // Marks that a chest was won and keeps its kind.
    void GetBox(const Protocal::fight_result_save::res& res);
};

class UIdashiVictory : public PageInst<UIdashiVictory> {
public:
    std::optional<Protocal::battle_result_nt> mResult;

    void SetData(const Protocal::battle_result_nt& res);
};
