#include "shop/buy_active.h"

void PayActiveState::set(uint32_t index, uint64_t first_time, uint64_t second_time) {
    for (int i = 0; i < kRewards; ++i) {
        bought[0][size_t(i)] = (index >> i) & 1u;
        bought[1][size_t(i)] = (index >> (16 + i)) & 1u;
    }
    last_day = {first_time, second_time};
}

void buy_active::Login(const Protocal::login::res& answer) {
    mState.set(answer.pay_active_index, answer.pay_active_first_time, answer.pay_active_second_time);
}
