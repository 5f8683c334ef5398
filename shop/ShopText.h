// The texts of the shop page that are worked out from numbers: countdowns, prices and counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shoptext {

// h:m:s without leading zeros (3,725 s: "1:2:5").
std::string Clock(int64_t seconds);

// An amount in hundredths as a decimal number: the single-precision quotient with at most seven significant
// digits and no trailing zeros (600: "6", 599: "5.99", 650: "6.5").
std::string Decimal(int64_t hundredths);

// A real-money price in hundredths: "￥" and the decimal number.
std::string Money(int64_t hundredths);

// The total price text of a daily slot: empty for a free slot (the page shows "免费"), else unit x count as
// a whole number (never wrapping).
std::string SlotTotal(uint32_t unit, uint32_t count);

// "X" and the count.
std::string Times(int64_t count);

}  // namespace shoptext
