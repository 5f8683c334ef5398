// The settlement page of co-op battles. Shown and hidden as an object.
#pragma once

#include <optional>

#include "core/app/PageInst.h"
#include "core/protocol/BattleEntryMsg.h"

class NetSession;

class UIjiesuanxietong : public PageInst<UIjiesuanxietong> {
public:
    // True while the result on the page comes from a replay.
    bool Looking_LG = false;

    // The result shown, and whether it came live (on a session).
    std::optional<Protocal::battle_result_nt> mResult;
    bool mLive = false;

    // Keeps the result; ns is the session a live result came on, null for a replay.
    void SetData(const Protocal::battle_result_nt& res, NetSession* ns) {
        mResult = res;
        mLive = ns != nullptr;
    }
};
