#include "social/EmojiPage.h"

#include "core/data/EmojiSD.h"

void EmojiPage::LoginSetFiveSlots(const Protocal::login::res& answer) {
    mSlots.clear();
    if (EmojiSD::inst)
        for (const auto& r : EmojiSD::inst->records)
            if (r.price == 0) mSlots.push_back(static_cast<uint32_t>(r.id));
    mSlots.insert(mSlots.end(), answer.emojis.begin(), answer.emojis.end());
}

void EmojiPage::OpenSelectPage() {
    if (!mOpenPage) return;
    mOpenPage->set_active(!mOpenPage->active_self());
}

void EmojiPage::result_nt() {
    if (mOpenPage) mOpenPage->set_active(false);
}
