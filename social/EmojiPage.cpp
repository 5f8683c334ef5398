#include "social/EmojiPage.h"

#include "core/data/EmojiSD.h"

void EmojiPage::LoginSetFiveSlots(const Protocal::login::res& answer) {
    mSlots.clear();
    if (EmojiSD::inst)
        for (const auto& r : EmojiSD::inst->records)
            if (r.price == 0) mSlots.push_back(static_cast<uint32_t>(r.id));
    mSlots.insert(mSlots.end(), answer.emojis.begin(), answer.emojis.end());
}
