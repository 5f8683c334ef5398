// The hero popup of the collection page for owned heroes outside the active team: as the first one, plus
// the use button that starts a team change.
#pragma once

#include <optional>

#include "core/data/HeroSD.h"
#include "heroes/HeroPopupBase.h"

class UIHeroPopup2 : public HeroPopupBase {
public:
    static inline UIHeroPopup2* inst = nullptr;
    ~UIHeroPopup2() override;

    engine::ui::Button* btnUse = nullptr;
    // The hero of the card the popup was opened for.
    std::optional<HeroSD::Record> r;

    void GetOnclickData(const HeroSD::Record& hero, int type, UIHeroSlot* card);
    void SetDetail() override;
    // The use button: the swap overlay opens with this hero.
    void ChangeHeroBtn();

protected:
    void awake() override;
};
