// The hero popup of the collection page for team members and heroes not owned yet: the information button,
// or the upgrade button with its coin cost when the hero can be levelled up.
#pragma once

#include "engine/single_instance.h"
#include "heroes/HeroPopupBase.h"

class UIHeroPopup : public HeroPopupBase {
public:
    static inline UIHeroPopup* inst = nullptr;
    ~UIHeroPopup() override;

    void GetOnclickData(int type, UIHeroSlot* card);
    void SetDetail() override;

protected:
    void awake() override;
};
