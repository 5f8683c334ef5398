// The sprites and effect templates that every hero card shares: the quality frames, the progress-bar
// sprites, the random-hero cards and the two quality effect sets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/single_instance.h"

class UISlotQuality : public engine::SingleInstance<UISlotQuality> {
public:
    using SpriteRef = std::shared_ptr<const engine::Sprite>;

    static constexpr int kQualities = 4;

    // Effect templates by quality 1 to 4 (element quality - 1); an empty path is no effect.
    std::array<std::string, kQualities> mZslot_effects1{};
    std::array<std::string, kQualities> mZslot_effects2{};
    // The progress bar while cards are missing, and when they suffice or the hero is at the top level.
    SpriteRef mYellowSprite;
    SpriteRef mGreenSprite;
    // The card frame of quality 1 to 4.
    std::array<SpriteRef, kQualities> mAllQualitySlots{};
    // The random-hero cards, numbered from 1.
    std::vector<SpriteRef> mRandHeroCards;

    // The frame of quality num; nullptr outside 1 to 4.
    SpriteRef SetQualitySlot(int num) const;
    // Random-hero card num (from 1); nullptr outside the list.
    SpriteRef SetRandHeroCards(int num) const;
    // The effect template of set type (1 or 2) for quality num; empty for another set or quality.
    std::string SetSlotEffect(int num, int type) const;
};
