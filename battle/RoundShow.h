// The round banners of the battle HUD: RoundShow, shown at each round start in its versus or co-op
// variant for 1.3 s, and RoundBoss, a boss banner that repeats its animation while its parent is shown.
#pragma once

#include <cstdint>

#include "engine/single_instance.h"
#include "engine/object.h"
#include "engine/ui/text.h"

class RoundShow : public engine::SingleInstance<RoundShow> {
public:
    static constexpr double kShownSeconds = 1.3;

    engine::Handle<engine::GameObject> pvp, pve;
    engine::Handle<engine::ui::Text> mPveTitle;

    // Shows the banner: a = 1 the co-op variant, a = 0 the versus one; any other a keeps both as they are.
    void OpenRoundShow(int a);
    // "ROUND " and the round.
    void SetPveTitle(uint32_t a);
    void Hide();

protected:
    void on_enable() override;
};

class RoundBoss : public engine::Component {
public:
    static constexpr double kShownSeconds = 2.0, kHiddenSeconds = 0.5;

    engine::Handle<engine::GameObject> QuesetionMark, Heros;
    int A = 0;  // which of the five hero positions to show

    // Moves Heros to the position of a (1..5) over 1.5 s and the question mark over 1 s.
    void Set(int a);

protected:
    void on_enable() override;
    void on_disable() override;
};
