#include "social/EmojiPage.h"

#include "battle/UIatking.h"
#include "core/data/EmojiSD.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleMsg.h"

namespace {

UIatking* Hud() { return UIatking::inst && UIatking::inst->alive() ? UIatking::inst : nullptr; }

}  // namespace

void EmojiPage::awake() {
    engine::SingleInstance<EmojiPage>::awake();
    NetSession::On<battle_conv_req::res>([](NetSession*, const battle_conv_req::res& res) {
        if (res.error != 0) return;
        if (UIatking* hud = Hud()) hud->SetConversation(2, res.content);
    });
    NetSession::On<battle_conv_req::nt>([](NetSession*, const battle_conv_req::nt& nt) {
        if (UIatking* hud = Hud()) hud->SetConversation(1, nt.content);
    });
}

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
