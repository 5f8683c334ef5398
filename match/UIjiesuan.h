// The settlement page of versus and random-arena battles. Shown and hidden as an object.
#pragma once

#include <optional>

#include "core/app/PageInst.h"
#include "core/protocol/BattleEntryMsg.h"

class UIjiesuan : public PageInst<UIjiesuan> {
public:
    // The result shown, and whether it comes from a replay.
    std::optional<Protocal::battle_result_nt> mResult;
    bool mReview = false;

    // Keeps the result; a replayed one changes nothing but the page.
    void SetData(const Protocal::battle_result_nt& res, bool Review) {
        mResult = res;
        mReview = Review;
    }
};
