// The second purchase-activity page.
#pragma once

#include "core/app/PageInst.h"
#include "core/protocol/LoginMsg.h"
#include "shop/buy_active.h"

class New_buy_active : public PageInst<New_buy_active> {
public:
    PayActiveState mState;

    void Login(const Protocal::login::res& answer) {
        mState.set(answer.pay_active_index2, answer.pay_active_first_time2, answer.pay_active_second_time2);
    }
};
