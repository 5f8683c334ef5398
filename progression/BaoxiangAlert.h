// The chest reveal, in its least form: it takes the result of an opened chest, shows itself with what the
// chest gave (coins, keys, hero cards) and hands the hero cards to the collection; its OK hides it.
#pragma once

#include <optional>

#include "engine/single_instance.h"
#include "core/protocol/HeroMsg.h"
#include "engine/ui/selectable.h"

class BaoxiangAlert : public engine::SingleInstance<BaoxiangAlert> {
public:
    // The lobby slot whose chest is revealed (its model is shown).
    int TboxIndex = 0;
    // The result on show, and whether it came from the card pool.
    std::optional<Protocal::tbox_open_new_req::res> mResult;
    bool mPool = false;
    engine::ui::Button* mOk = nullptr;

    void OnOpenResult(const Protocal::tbox_open_new_req::res& res, bool pool);

protected:
    void awake() override;
};
