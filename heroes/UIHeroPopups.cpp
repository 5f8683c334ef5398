#include "heroes/UIHeroPopup.h"
#include "heroes/UIHeroPopup2.h"
#include "heroes/UIHeroSlot.h"

void UIHeroPopup::GetOnclickData(int type, UIHeroSlot* card) {
    Type = type;
    mCurrentSlot = card;
}

void UIHeroPopup2::GetOnclickData(const HeroSD::Record& hero, int type, UIHeroSlot* card) {
    r = hero;
    Type = type;
    mCurrentSlot = card;
}
