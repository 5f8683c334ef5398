// The hero detail page. Shown and hidden as an object.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "core/data/HeroSD.h"
#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "engine/ui/types.h"

class UIHeroDetail : public engine::SingleInstance<UIHeroDetail> {
public:
    // The object with the page's own hero card, and the lower button area (set in the scene).
    engine::Handle<engine::GameObject> mtSlot;
    engine::Handle<engine::GameObject> downPage;
    // Whether downPage belongs on screen for this opening.
    bool OpenDownPage = false;
    // Colours by quality, 1 first.
    std::vector<engine::ui::Color> QualitiyColors;

    // The hero shown, and its level and cards when the opener gave them.
    std::optional<HeroSD::Record> r;
    std::optional<Protocal::hero_pd> GrowupData;

    void SetData(std::optional<Protocal::hero_pd> pd, const HeroSD::Record& sd) {
        GrowupData = pd;
        r = sd;
    }
    // The colour of quality num, the index clamped to the list (white without colours).
    engine::ui::Color QualityColor(int num) const {
        if (QualitiyColors.empty()) return engine::ui::Color::white();
        const int last = static_cast<int>(QualitiyColors.size()) - 1;
        return QualitiyColors[size_t(std::clamp(num - 1, 0, last))];
    }
};
