// The panel over the detail page after a level-up: the hero's card at its new level and up to three rows,
// each stat's value before the level-up with the gain it added. Heromessage is a plain information panel
// that only closes.
#pragma once

#include <string>

#include "engine/single_instance.h"
#include "core/data/SkillsSD.h"
#include "core/protocol/LoginMsg.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/kit/Kit.h"

class UIHeroSlot;

class HeroLvlupPage : public engine::SingleInstance<HeroLvlupPage> {
public:
    // Above the detail page (and above whatever opens it, see Set).
    static constexpr int kSortOrder = 35;
    static constexpr engine::Vec2 kPanelSize{900, 960};
    static constexpr engine::Vec2 kRowSize{800, 110};
    // The middle of the rows, between the card and the main action (panel coordinates).
    static constexpr float kRowsCentreY = -120;

    engine::GameObject* Bg = nullptr;
    UIHeroSlot* mSlot = nullptr;
    engine::ui::Text *mFir_name = nullptr, *mFir_num = nullptr, *mFir_num_add = nullptr;
    engine::ui::Image* mFir_icon = nullptr;
    engine::ui::Text *mSec_name = nullptr, *mSec_num = nullptr, *mSec_num_add = nullptr;
    engine::ui::Image* mSec_icon = nullptr;
    engine::ui::Text *mThird_num = nullptr, *mThird_num_add = nullptr;
    engine::GameObject *mFirstGroup = nullptr, *mSecondGroup = nullptr, *mThirdGroup = nullptr;
    engine::ui::Button* CloseBtn = nullptr;

    // Shows the panel for hero, whose lvl is the level just reached.
    void Set(const Protocal::hero_pd& hero);
    // Fills one skill row. A rule without its per-level gain (fewer than three parts) is no gain: the row
    // hides.
    void SetSkills(const SkillsSD::Record& skill_sd, const Protocal::hero_pd& hero, engine::ui::Text* name,
                   engine::ui::Image* icon, engine::ui::Text* num, engine::ui::Text* num_add);

protected:
    void awake() override;

private:
    kit::Popup popup_;
    // Places the shown rows one under the other.
    void StackRows();
};

class Heromessage : public engine::SingleInstance<Heromessage> {
public:
    engine::ui::Button* CloseBtn = nullptr;

    void ClosePage();

protected:
    void awake() override;
};
