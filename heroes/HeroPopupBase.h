// What the two hero popups of the collection page share: the card they were opened for, its type, the
// information and upgrade buttons, the detail page they open, and keeping themselves inside the list.
#pragma once

#include "engine/object.h"

#include "engine/single_instance.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectable.h"

class UIHeroSlot;

class HeroPopupBase : public engine::Component {
public:
    static constexpr float kMoveSeconds = 0.2f;
    // Above the hero page and below the swap overlay; the body behind the card and the buttons.
    static constexpr int kSortOrder = 13;
    static constexpr engine::Vec2 kBodySize{250, 480};
    // The list is at its top above this scroll value and at its bottom below the other.
    static constexpr float kTopValue = 0.99f;
    static constexpr float kBottomValue = 0.01f;

    engine::ui::Button* btnInformation = nullptr;
    // Its third child holds the coin cost text.
    engine::ui::Button* btnShengji = nullptr;
    // The card the popup was opened for, and its type.
    engine::Handle<UIHeroSlot> mCurrentSlot;
    int Type = 0;
    // The hero page's list content and its scroll view (the list's vertical position: 1 top, 0 bottom).
    engine::GameObject* Content = nullptr;
    engine::ui::ScrollRect* mScrollbar = nullptr;
    // The bounds of the visible list area, and the popup's own upper and lower edge.
    engine::GameObject* firPoint = nullptr;
    engine::GameObject* secPoint = nullptr;
    engine::GameObject* topPoint = nullptr;
    engine::GameObject* downPoint = nullptr;

    // Keeps the popup inside the visible part of the list, scrolling the list along.
    void Angle();
    // The popup's own card (the one it built, else its first child).
    UIHeroSlot* PopupCard() const;

protected:
    engine::Handle<UIHeroSlot> mPopupCard;
    // Builds what the scene did not give; wires the two buttons to SetDetail.
    void Build();
    // Information only, or the upgrade button with its cost.
    void ShowButtons(bool upgrade, uint32_t coins);
    // Fills and opens the detail page for mCurrentSlot: downPage shown or not, the use button shown or not.
    void OpenDetail(bool down_page, bool use_button);
    virtual void SetDetail() = 0;
};
