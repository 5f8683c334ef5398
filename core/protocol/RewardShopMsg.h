// Bodies that the reward and shop pages read field by field: first purchase, limited-offer refresh,
// lucky-wheel ad counts and the paid-activity box counts.
#pragma once

#include <cstdint>

#include "core/protocol/Catalogue.h"
#include "core/protocol/Record.h"

// 251, unrequested: a first purchase was paid.
struct first_pay_nt {
    static constexpr uint32_t id = 251;

    uint32_t flag = 0;    // 1: report the purchase to the platform
    uint32_t amount = 0;  // hundredths of the currency unit

    template <typename IO>
    void io(IO& io) {
        io(flag);
        io(amount);
    }

    friend bool operator==(const first_pay_nt&, const first_pay_nt&) = default;
};

// 255, the first-purchase state (answer to the bodiless 254).
struct FPget_data_list {
    static constexpr uint32_t id = 255;

    uint64_t paymoney_all = 0;  // hundredths of the currency unit
    uint32_t process = 0;       // bit k (1-6): gift k claimed
    uint64_t first_time = 0;    // start of tier 1, UTC seconds
    uint64_t second_time = 0;   // start of tier 2, UTC seconds

    template <typename IO>
    void io(IO& io) {
        io(paymoney_all);
        io(process);
        io(first_time);
        io(second_time);
    }

    friend bool operator==(const FPget_data_list&, const FPget_data_list&) = default;
};

// 278, the answer to the limited-offer refresh 277.
struct restricted_refresh_res {
    static constexpr uint32_t id = 278;

    uint32_t result = 0;  // 0 refreshed, 1 no refreshes left

    template <typename IO>
    void io(IO& io) {
        io(result);
    }

    friend bool operator==(const restricted_refresh_res&, const restricted_refresh_res&) = default;
};

// 285, the answer to 284: the lucky wheel's ad draws.
struct flower_ad_counts {
    static constexpr uint32_t id = 285;

    uint32_t ad_draws_left = 0;
    uint32_t draws_today = 0;

    template <typename IO>
    void io(IO& io) {
        io(ad_draws_left);
        io(draws_today);
    }

    friend bool operator==(const flower_ad_counts&, const flower_ad_counts&) = default;
};

// 336 (newer page) and 337 (first page): the top-chest counts, answered on the request's id.
struct pay_active_box_counts {
    static constexpr uint32_t id = 336;
    static constexpr std::array<uint32_t, 1> alt_ids{337};

    uint32_t first = 0;   // shown by sy_box_count
    uint32_t second = 0;  // shown by hm_box_count

    template <typename IO>
    void io(IO& io) {
        io(first);
        io(second);
    }

    friend bool operator==(const pay_active_box_counts&, const pay_active_box_counts&) = default;
};

// One call per message: the record type (via a tag), its id, its name, and who sends it.
template <typename F>
void for_each_reward_shop_message(F&& f) {
    TD_MESSAGE(f, first_pay_nt, to_client);
    TD_MESSAGE(f, FPget_data_list, to_client);
    TD_MESSAGE(f, restricted_refresh_res, to_client);
    TD_MESSAGE(f, flower_ad_counts, to_client);
    TD_MESSAGE(f, pay_active_box_counts, to_client);
}
