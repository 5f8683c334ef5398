// What the stand-in's services share: their UTC clock, reading a data table into rows, finding a row by
// id, the shop's product tables, and an account's hero record (made at level 1 without cards when the
// account has not the hero yet).
#pragma once

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/EconomyTables.h"
#include "core/data/HeroSD.h"
#include "core/data/dbtable.h"
#include "engine/log.h"
#include "server/Accounts.h"

namespace server::tables {

// UTC seconds: utc_now's when given, else the system clock's.
inline uint64_t utc_seconds(const std::function<uint64_t()>& utc_now) {
    if (utc_now) return utc_now();
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return uint64_t(std::max<int64_t>(s.count(), 0));
}

// Reads Table's rows from dir; a missing or unreadable table leaves none and logs `why` after its name.
template <typename Table>
void load(const std::filesystem::path& dir, std::vector<typename Table::Record>& out, std::string_view why) {
    if (!dbdata::LoadRecords<Table>(dir / (std::string(Table::kName) + ".json"), out))
        engine::Log::info("no ", Table::kName, why);
}

template <typename Record>
const Record* row(const std::vector<Record>& rows, int64_t id) {
    for (const auto& r : rows)
        if (int64_t(r.id) == id) return &r;
    return nullptr;
}

// The tables of what the shop sells for real money and for coins: the shop sells from them, and the paid
// activities price each pay order by them.
struct Products {
    std::vector<HeroSD_Record> heroes;
    std::vector<ShopDiamondSD_Record> diamond_packs;
    std::vector<ShopRestrictSD_Record> offers;
    std::vector<tbox_h_Record> pools;  // the card-pool chests

    // Each table missing or unreadable is logged with `why` after its name.
    void load(const std::filesystem::path& dir, std::string_view why) {
        tables::load<HeroSD>(dir, heroes, why);
        tables::load<ShopDiamondSD>(dir, diamond_packs, why);
        tables::load<ShopRestrictSD>(dir, offers, why);
        tables::load<tbox_h>(dir, pools, why);
    }
};

inline Protocal::hero_pd& hero_of(Account& a, uint32_t sid) {
    for (auto& h : a.heros)
        if (h.sid == sid) return h;
    return a.heros.emplace_back(Protocal::hero_pd{sid, 1, 0});
}

}  // namespace server::tables
