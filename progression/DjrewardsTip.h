// The trophy road's row popup: a reward row's two rewards with a get button (the free reward) and a
// double button (the second reward after a rewarded ad). A tap on a reward row's background opens it. It
// also holds the grey material that many pages put on their images.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/single_instance.h"
#include "engine/ui/graphic.h"
#include "progression/ProgressWidgets.h"
#include "ui/kit/Kit.h"

class DjrewardsTip : public engine::SingleInstance<DjrewardsTip> {
public:
    std::shared_ptr<engine::ui::Material> mBlackWhite = std::make_shared<engine::ui::Material>(
        engine::ui::Material{"BlackWhite", "ui/grey", engine::ui::Color{0.5f, 0.5f, 0.5f, 1}, nullptr, {}, {1, 1}});

    // The row shown, the trophies it needs and its received flags (free, second).
    int tRow = 0;
    int rewardsNeedExp = 0;
    std::array<bool, 2> open{};

    kit::Popup mPopup;
    kit::Panel mPanel;
    std::array<progress::ItemSlot, 2> mSlots{};
    kit::LabelButton mGetBtn, mDoubleGetBtn;
    // The double button's marks: the ad mark (economy 1) and the VIP mark (economy 2).
    engine::GameObject* mAdMark = nullptr;
    engine::GameObject* mVipMark = nullptr;

    // Shows the popup for a row: per slot a hero (type 5) or coins / keys (0 / 1) with its count; other
    // types leave the slot as it was. A received reward's button is greyed. Shorter arrays count as
    // type -1 and count 0 for the missing slots.
    void Set(int row, const std::vector<int>& count, const std::vector<int>& type, const std::vector<int>& herosid,
             int needExp, std::array<bool, 2> received);
    // The get and double buttons.
    void OnGet();
    void OnDouble();

protected:
    void awake() override;
    void start() override;
};
