// The master-tournament shop.
#pragma once

#include <cstdint>
#include <string>

#include "engine/single_instance.h"

class UIdashiShop : public engine::SingleInstance<UIdashiShop> {
public:
    // The master-tournament coins, and how they show.
    uint32_t mCoin = 0;
    std::string mCoinText = "0";

    void updateCoin(uint32_t n) {
        mCoin = n;
        mCoinText = std::to_string(n);
    }
};
