#include "shop/UIshopmainpage.h"

#include "core/net/NetSession.h"

void UIshopmainpage::awake() {
    engine::SingleInstance<UIshopmainpage>::awake();
    NetSession::On<shoplist_req::res>([](NetSession*, const shoplist_req::res& answer) {
        if (UIshopmainpage::inst) UIshopmainpage::inst->OnShopList(answer);
    });
}

void UIshopmainpage::OnShopList(const shoplist_req::res& answer) {
    if (answer.error != 0) return;
    version = answer.version;
    mList = answer;
}

void UIshopmainpage::SetEmoji(const Protocal::login::res& answer) {
    mOwnedEmojis = answer.emojis;
    mVipGrey = answer.is_vip == 1;
    mLimitedShop = answer.firstPay == 1;
    mMonthCardDays = answer.mc_buy <= 30 ? static_cast<int>(30 - answer.mc_buy) : -1;
    mMonthCardTaken = answer.mc_rewards_today == 1;
    mRefreshEnabled = answer.shop_xg_count < 10;
}
