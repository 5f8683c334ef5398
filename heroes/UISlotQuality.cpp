/*
 * Turns a quality or card number counted from 1 into the shared art at index number - 1; a number
 * outside the range gives null or an empty path, so callers need no range check.
 */
#include "heroes/UISlotQuality.h"

namespace {

bool quality_ok(int num) { return num >= 1 && num <= UISlotQuality::kQualities; }

}  // namespace

UISlotQuality::SpriteRef UISlotQuality::SetQualitySlot(int num) const {
    return quality_ok(num) ? mAllQualitySlots[size_t(num - 1)] : nullptr;
}

UISlotQuality::SpriteRef UISlotQuality::SetRandHeroCards(int num) const {
    if (num < 1 || size_t(num) > mRandHeroCards.size()) return nullptr;
    return mRandHeroCards[size_t(num - 1)];
}

std::string UISlotQuality::SetSlotEffect(int num, int type) const {
    if (!quality_ok(num)) return {};
    if (type == 1) return mZslot_effects1[size_t(num - 1)];
    if (type == 2) return mZslot_effects2[size_t(num - 1)];
    return {};
}
