// The shop page.
#pragma once

#include <cstdint>
#include <vector>

#include "core/protocol/LoginMsg.h"
#include "core/protocol/ShopMsg.h"
#include "engine/single_instance.h"

class UIshopmainpage : public engine::SingleInstance<UIshopmainpage> {
public:
    // The shop-list version sent with the next shop-list request 134 (0 asks for the whole list).
    uint32_t version = 0;

    // What the login answer says of the offers: the paid emotes owned, the VIP offer greyed, the limited
    // shop in place of the first-purchase offer, the month card's days left (-1 without a card) and
    // whether today's reward is taken, and whether the limited shop may be refreshed.
    std::vector<uint32_t> mOwnedEmojis;
    bool mVipGrey = false;
    bool mLimitedShop = false;
    int mMonthCardDays = -1;
    bool mMonthCardTaken = false;
    bool mRefreshEnabled = false;

    // The latest daily list (135) without an error: its slots, cooldowns and limited offer, for the page
    // to show.
    shoplist_req::res mList;

    void SetEmoji(const Protocal::login::res& answer);
    // The list answer (135): an answer without an error gives the version and the list.
    void OnShopList(const shoplist_req::res& answer);

protected:
    // Registers the page's answer handlers.
    void awake() override;
};
