// The master-tournament shop.
#pragma once

#include <cstdint>
#include <string>

#include "core/app/PageInst.h"

class UIdashiShop : public PageInst<UIdashiShop> {
public:
    // The master-tournament coins, and how they show.
    uint32_t mCoin = 0;
    std::string mCoinText = "0";

    void updateCoin(uint32_t n) {
        mCoin = n;
        mCoinText = std::to_string(n);
    }
};
