// The purchase-activity page. Shown and hidden as an object.
#pragma once

#include <array>
#include <cstdint>

#include "core/protocol/LoginMsg.h"
#include "engine/single_instance.h"

// The state of a purchase activity's two reward groups of five: what was bought (bits 0 to 4 of the index
// for the first group, bits 16 to 20 for the second) and the UTC days of the last purchase of each group.
struct PayActiveState {
    static constexpr int kRewards = 5;
    std::array<std::array<bool, kRewards>, 2> bought{};
    std::array<uint64_t, 2> last_day{};

    void set(uint32_t index, uint64_t first_time, uint64_t second_time);
    // A purchase of the group was made today.
    bool bought_today(int group, uint64_t today) const { return last_day.at(size_t(group)) == today; }
};

class buy_active : public engine::SingleInstance<buy_active> {
public:
    PayActiveState mState;

    void Login(const Protocal::login::res& answer);
};
