// The second purchase-activity page.
#pragma once

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"
#include "shop/buy_active.h"

class New_buy_active : public engine::SingleInstance<New_buy_active> {
public:
    PayActiveState mState;

    void Login(const Protocal::login::res& answer) {
        mState.set(answer.pay_active_index2, answer.pay_active_first_time2, answer.pay_active_second_time2);
    }
};
